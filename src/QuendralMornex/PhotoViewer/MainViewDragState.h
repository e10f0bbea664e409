#pragma once
// What is being dragged inside the main window. Drag sources record it when a
// drag starts; the drop delegates read it and clear it. It is cleared too when
// a drag ends anywhere else, so that a stale value can never steer a later,
// unrelated drag. The main view owns one for the window.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// The photos being dragged onto a row, in drag order; no source row when
/// they come from the photo pool.
struct DraggedImageContext {
    std::vector<Uuid> imageIDs{};
    std::optional<Uuid> sourceRowID{};
    friend bool operator==(const DraggedImageContext&, const DraggedImageContext&) = default;
};

/// A saved draft's photo being dragged within that draft's gallery.
struct DraggedSavedDraftImageContext {
    Uuid draftID{};
    Uuid imageID{};
    friend bool operator==(const DraggedSavedDraftImageContext&, const DraggedSavedDraftImageContext&) = default;
};

class MainViewDragState : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool isDragging READ isDragging NOTIFY changed)
    Q_PROPERTY(bool isRowDragInProgress READ isRowDragInProgress NOTIFY changed)

public:
    /// The MIME type of a dragged row's link and the link's form.
    static QString rowLinkPrefix() { return QStringLiteral("quendral-mornex-row://row/"); }

    explicit MainViewDragState(QObject* parent = nullptr) : QObject(parent) {}

    std::optional<Uuid> draggedRowID;
    std::optional<DraggedImageContext> draggedImageContext;
    std::optional<Uuid> draggedListingEditorImageID;
    std::optional<DraggedSavedDraftImageContext> draggedSavedDraftImageContext;

    bool isDragging() const;
    bool isRowDragInProgress() const { return draggedRowID.has_value(); }

    /// Drag sources (ids in their upper-case text form; a malformed id starts nothing).
    Q_INVOKABLE void beginRowDrag(const QString& rowID);
    /// `sourceRowID` empty: the photos come from the pool.
    Q_INVOKABLE void beginImageDrag(const QStringList& imageIDs, const QString& sourceRowID);
    Q_INVOKABLE void beginListingEditorImageDrag(const QString& imageID);
    Q_INVOKABLE void beginSavedDraftImageDrag(const QString& draftID, const QString& imageID);
    /// The drag is over, dropped on a target or not: nothing is dragged any more.
    Q_INVOKABLE void endDrag();

    /// After a delegate changed one of the members.
    void notifyChanged() { emit changed(); }

signals:
    void changed();
};

} // namespace quendral
