/*
 * Turns QML drag events into calls on short-lived delegates, one built for the event and chosen by
 * kind_. A delegate decides from the window's shared MainViewDragState, looking at the field for
 * its own sort of drag, and makes the change through a PhotoDropStore function or, for saved
 * drafts, a callback that becomes the reorderRequested signal. Rows already move while the drag
 * enters them, whereas photos move only on the drop. A handled drop clears its drag field and then
 * calls notifyChanged(), so between events the drag lives in MainViewDragState and not in the
 * delegates.
 */
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"

#include <set>

#include "QuendralMornex/PhotoViewer/MainViewDragState.h"

namespace quendral {

// insert() reports true in `second` only for an id not seen before, so [A, B, A] gives [A, B]. The
// separate vector keeps the drag's order, which the sorted set alone would lose.
std::vector<Uuid> uniqueIDs(const std::vector<Uuid>& ids)
{
    std::vector<Uuid> unique;
    std::set<Uuid> seen;
    for (const Uuid& id : ids)
        if (seen.insert(id).second) unique.push_back(id);
    return unique;
}

namespace {

// An unset isRunningRows counts as no run. The test has to come first, because calling an empty
// std::function throws std::bad_function_call.
bool photoDropRunIsActive(const PhotoDropStore& store) { return store.isRunningRows && store.isRunningRows(); }

} // namespace

// Rows ----------------------------------------------------------------------

bool RowDropDelegate::validateDrop() const { return dragState_.draggedRowID.has_value(); }

// The reordering happens here and not in performDrop(). The dragged id stays set, so the same drag
// can go on to move the row past further targets.
void RowDropDelegate::dropEntered()
{
    // Only while a row of this window is being dragged: the drag state is
    // cleared whenever a drag ends, so a drag from elsewhere finds it empty.
    const auto dragged = dragState_.draggedRowID;
    if (!dragged || *dragged == targetRowID_) return;
    if (store_.moveRow) store_.moveRow(*dragged, targetRowID_);
}

std::optional<DropProposal> RowDropDelegate::dropUpdated() const
{
    // Also proposes a move over the dragged row itself, where dropEntered() changes nothing, so
    // letting go there still ends in performDrop().
    if (!dragState_.draggedRowID) return std::nullopt;
    return DropProposal::move;
}

bool RowDropDelegate::performDrop()
{
    // The row already sits where dropEntered() put it, so a drop has only to end the drag. Without
    // a row drag nothing is cleared or signalled.
    if (!dragState_.draggedRowID) return false;
    dragState_.draggedRowID.reset();
    dragState_.notifyChanged();
    return true;
}

// Photos onto a row -----------------------------------------------------------

bool RowImageDropDelegate::validateDrop() const
{
    // The run is part of the test, so a photo drag can be valid at one moment and refused at the
    // next.
    return dragState_.draggedImageContext.has_value() && !photoDropRunIsActive(store_);
}

std::optional<DropProposal> RowImageDropDelegate::dropUpdated() const
{
    // Asked anew on each call, so a run that starts in the middle of a drag withdraws the
    // proposal.
    if (!validateDrop()) return std::nullopt;
    return DropProposal::move;
}

bool RowImageDropDelegate::performDrop()
{
    // The two refusals are kept apart instead of calling validateDrop(): without a photo drag
    // there is nothing to clear, while a run in progress must still end the drag.
    if (!dragState_.draggedImageContext) return false;
    // A run reads the rows as they are: a drop during one is refused, not
    // reported as handled.
    if (photoDropRunIsActive(store_)) {
        // The refused drag is over as well. Left set, its context would still pass validateDrop()
        // once the run has ended.
        dragState_.draggedImageContext.reset();
        dragState_.notifyChanged();
        return false;
    }
    // Copied, so the ids and the source row stay valid whatever happens to the drag state during
    // the store call.
    const DraggedImageContext context = *dragState_.draggedImageContext;
    const std::vector<Uuid> imageIDs = uniqueIDs(context.imageIDs);
    // A drag that carries no ids makes no store call, yet it still counts as handled and is
    // cleared below.
    if (!imageIDs.empty()) {
        // No source row means the photos come from the pool. Otherwise the source row goes along
        // with the ids, so the store knows which row to take them from.
        if (!context.sourceRowID) {
            if (store_.moveImagesFromPool) store_.moveImagesFromPool(imageIDs, rowID_, targetImageID_);
        } else if (store_.moveImagesFromRow) {
            store_.moveImagesFromRow({.imageIDs = imageIDs,
                                      .sourceRowID = *context.sourceRowID,
                                      .targetRowID = rowID_,
                                      .before = targetImageID_});
        }
    }
    // Reached whether or not a store function was set, so a handled drop leaves no photo drag
    // behind.
    dragState_.draggedImageContext.reset();
    dragState_.notifyChanged();
    return true;
}

// Post-run listing editor gallery ---------------------------------------------

bool ListingEditorImageDropDelegate::validateDrop() const { return dragState_.draggedListingEditorImageID.has_value(); }

std::optional<DropProposal> ListingEditorImageDropDelegate::dropUpdated() const
{
    if (!validateDrop()) return std::nullopt;
    return DropProposal::move;
}

bool ListingEditorImageDropDelegate::performDrop()
{
    // Held as a copy, so the id outlasts the reset below.
    const auto moving = dragState_.draggedListingEditorImageID;
    if (!moving) return false;
    if (store_.reorderRowImage) store_.reorderRowImage(rowID_, *moving, targetImageID_);
    dragState_.draggedListingEditorImageID.reset();
    dragState_.notifyChanged();
    return true;
}

// Saved draft gallery -----------------------------------------------------------

bool SavedDraftImageDropDelegate::validateDrop() const
{
    // Having a drag is not enough here: a photo dragged from draft A over a gallery of draft B is
    // refused, since the ids must match.
    const auto& context = dragState_.draggedSavedDraftImageContext;
    return context && context->draftID == draftID_;
}

std::optional<DropProposal> SavedDraftImageDropDelegate::dropUpdated() const
{
    if (!validateDrop()) return std::nullopt;
    return DropProposal::move;
}

bool SavedDraftImageDropDelegate::performDrop()
{
    // Passing validateDrop() also guarantees that the context is set, which the dereference on the
    // next line relies on. A photo of another draft leaves the drag state as it is.
    if (!validateDrop()) return false;
    const Uuid moving = dragState_.draggedSavedDraftImageContext->imageID;
    // The callback runs before the drag is cleared, so code it reaches directly still finds the
    // drag state set.
    if (onReorder_) onReorder_(moving, targetImageID_);
    dragState_.draggedSavedDraftImageContext.reset();
    dragState_.notifyChanged();
    return true;
}

// QML drop targets --------------------------------------------------------------

std::optional<Uuid> PhotoDropTarget::parsedTargetImageID() const
{
    // Empty text stands for a target that is no particular photo; the handlers then get no
    // `before` id.
    if (targetImageID_.isEmpty()) return std::nullopt;
    return Uuid::parse(targetImageID_.toStdString());
}

bool PhotoDropTarget::withState(bool fallback,
                                const std::function<bool(MainViewDragState&, const PhotoDropStore&)>& step)
{
    // QML sets both pointers as properties, so either can still be null when an event comes in.
    // The actions object is needed for saved drafts too, although their delegate does not use the
    // store.
    if (!dragState_ || !actions_) return fallback;
    return step(*dragState_, actions_->store);
}

bool PhotoDropTarget::validate()
{
    return withState(false, [this](MainViewDragState& state, const PhotoDropStore& store) {
        // Parsed for every kind but not looked at for SavedDraftImage, which therefore works with
        // an empty rowID.
        const auto row = Uuid::parse(rowID_.toStdString());
        switch (kind_) {
        case Row: return row && RowDropDelegate(store, *row, state).validateDrop();
        case RowImage: return row && RowImageDropDelegate(store, *row, parsedTargetImageID(), state).validateDrop();
        case ListingEditorImage:
            return row && ListingEditorImageDropDelegate(store, *row, parsedTargetImageID(), state).validateDrop();
        case SavedDraftImage: {
            const auto draft = Uuid::parse(draftID_.toStdString());
            // The empty callback is enough, because validateDrop() does not call it; only drop()
            // passes a real one.
            return draft && SavedDraftImageDropDelegate(*draft, parsedTargetImageID(), {}, state).validateDrop();
        }
        // `kind` is a plain int property, so QML can set a number outside the enum. Such a target
        // takes no drag.
        default: return false;
        }
    });
}

bool PhotoDropTarget::enter()
{
    return withState(false, [this](MainViewDragState& state, const PhotoDropStore& store) {
        // Row is the one kind that acts on entering: it moves the row first and then reports the
        // proposal. True means that a row drag is on, not that a row has moved.
        if (kind_ == Row) {
            const auto row = Uuid::parse(rowID_.toStdString());
            if (!row) return false;
            RowDropDelegate delegate(store, *row, state);
            delegate.dropEntered();
            return delegate.dropUpdated().has_value();
        }
        // The photo kinds have no step of their own for entering, so it counts as a first update.
        return update();
    });
}

bool PhotoDropTarget::update()
{
    // Nothing is changed here, so it can run for every movement of the drag.
    return withState(false, [this](MainViewDragState& state, const PhotoDropStore& store) {
        const auto row = Uuid::parse(rowID_.toStdString());
        switch (kind_) {
        case Row: return row && RowDropDelegate(store, *row, state).dropUpdated().has_value();
        case RowImage:
            return row && RowImageDropDelegate(store, *row, parsedTargetImageID(), state).dropUpdated().has_value();
        case ListingEditorImage:
            return row &&
                   ListingEditorImageDropDelegate(store, *row, parsedTargetImageID(), state).dropUpdated().has_value();
        case SavedDraftImage: {
            const auto draft = Uuid::parse(draftID_.toStdString());
            return draft &&
                   SavedDraftImageDropDelegate(*draft, parsedTargetImageID(), {}, state).dropUpdated().has_value();
        }
        default: return false;
        }
    });
}

bool PhotoDropTarget::drop()
{
    return withState(false, [this](MainViewDragState& state, const PhotoDropStore& store) {
        const auto row = Uuid::parse(rowID_.toStdString());
        switch (kind_) {
        case Row: return row && RowDropDelegate(store, *row, state).performDrop();
        case RowImage: return row && RowImageDropDelegate(store, *row, parsedTargetImageID(), state).performDrop();
        case ListingEditorImage:
            return row && ListingEditorImageDropDelegate(store, *row, parsedTargetImageID(), state).performDrop();
        case SavedDraftImage: {
            const auto draft = Uuid::parse(draftID_.toStdString());
            if (!draft) return false;
            // The signal goes out from within performDrop(), before the drag is cleared. A missing
            // `before` becomes an empty string, which receivers read as the end of the gallery.
            SavedDraftImageDropDelegate delegate(
                *draft, parsedTargetImageID(),
                [this](Uuid moving, std::optional<Uuid> before) {
                    emit reorderRequested(QString::fromStdString(moving.uuidString()),
                                          before ? QString::fromStdString(before->uuidString()) : QString());
                },
                state);
            return delegate.performDrop();
        }
        default: return false;
        }
    });
}

} // namespace quendral
