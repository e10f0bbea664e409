#include "QuendralMornex/PhotoViewer/MainViewDragState.h"

#include <utility>

namespace quendral {

bool MainViewDragState::isDragging() const
{
    return draggedRowID || draggedImageContext || draggedListingEditorImageID || draggedSavedDraftImageContext;
}

void MainViewDragState::beginRowDrag(const QString& rowID)
{
    const auto id = Uuid::parse(rowID.toStdString());
    if (!id) return;
    draggedRowID = *id;
    emit changed();
}

void MainViewDragState::beginImageDrag(const QStringList& imageIDs, const QString& sourceRowID)
{
    DraggedImageContext context;
    for (const QString& text : imageIDs) {
        const auto id = Uuid::parse(text.toStdString());
        if (!id) return;
        context.imageIDs.push_back(*id);
    }
    if (!sourceRowID.isEmpty()) {
        context.sourceRowID = Uuid::parse(sourceRowID.toStdString());
        if (!context.sourceRowID) return;
    }
    draggedImageContext = std::move(context);
    emit changed();
}

void MainViewDragState::beginListingEditorImageDrag(const QString& imageID)
{
    const auto id = Uuid::parse(imageID.toStdString());
    if (!id) return;
    draggedListingEditorImageID = *id;
    emit changed();
}

void MainViewDragState::beginSavedDraftImageDrag(const QString& draftID, const QString& imageID)
{
    const auto draft = Uuid::parse(draftID.toStdString());
    const auto image = Uuid::parse(imageID.toStdString());
    if (!draft || !image) return;
    draggedSavedDraftImageContext = DraggedSavedDraftImageContext{*draft, *image};
    emit changed();
}

void MainViewDragState::endDrag()
{
    if (!isDragging()) return;
    draggedRowID.reset();
    draggedImageContext.reset();
    draggedListingEditorImageID.reset();
    draggedSavedDraftImageContext.reset();
    emit changed();
}

} // namespace quendral
