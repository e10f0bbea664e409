#pragma once
// The drop handlers of rows and photo galleries. They read only the window's
// drag state (never the dragged data), decide whether to take the drop, and
// make the move through the store's operations, which they are given.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

class MainViewDragState;

/// The store operations the drop handlers use.
struct PhotoDropStore {
    std::function<bool()> isRunningRows;
    std::function<void(Uuid draggedRowID, Uuid targetRowID)> moveRow;
    std::function<void(const std::vector<Uuid>& imageIDs, Uuid toRow, std::optional<Uuid> before)> moveImagesFromPool;
    struct RowMove {
        std::vector<Uuid> imageIDs;
        Uuid sourceRowID;
        Uuid targetRowID;
        std::optional<Uuid> before;
    };
    std::function<void(const RowMove&)> moveImagesFromRow;
    std::function<void(Uuid rowID, Uuid movingImageID, std::optional<Uuid> before)> reorderRowImage;
};

/// What a handler proposes while a drag moves over its target.
enum class DropProposal { move };

/// The ids without repeats, first occurrence first.
std::vector<Uuid> uniqueIDs(const std::vector<Uuid>& ids);

/// Rows of the intake workspace, reordered while a row is dragged over them.
class RowDropDelegate {
public:
    RowDropDelegate(const PhotoDropStore& store, Uuid targetRowID, MainViewDragState& dragState)
        : store_(store), targetRowID_(targetRowID), dragState_(dragState)
    {
    }
    /// Only a row drag of this window counts.
    bool validateDrop() const;
    void dropEntered();
    std::optional<DropProposal> dropUpdated() const;
    bool performDrop();

private:
    const PhotoDropStore& store_;
    Uuid targetRowID_;
    MainViewDragState& dragState_;
};

/// Photos from the pool or another row dropped onto a row.
class RowImageDropDelegate {
public:
    RowImageDropDelegate(const PhotoDropStore& store, Uuid rowID, std::optional<Uuid> targetImageID,
                         MainViewDragState& dragState)
        : store_(store), rowID_(rowID), targetImageID_(targetImageID), dragState_(dragState)
    {
    }
    /// No photo drag of this window, or a run in progress: refused.
    bool validateDrop() const;
    std::optional<DropProposal> dropUpdated() const;
    bool performDrop();

private:
    const PhotoDropStore& store_;
    Uuid rowID_;
    std::optional<Uuid> targetImageID_;
    MainViewDragState& dragState_;
};

/// A photo moved within the post-run listing editor's gallery.
class ListingEditorImageDropDelegate {
public:
    ListingEditorImageDropDelegate(const PhotoDropStore& store, Uuid rowID, std::optional<Uuid> targetImageID,
                                   MainViewDragState& dragState)
        : store_(store), rowID_(rowID), targetImageID_(targetImageID), dragState_(dragState)
    {
    }
    bool validateDrop() const;
    std::optional<DropProposal> dropUpdated() const;
    bool performDrop();

private:
    const PhotoDropStore& store_;
    Uuid rowID_;
    std::optional<Uuid> targetImageID_;
    MainViewDragState& dragState_;
};

/// A photo moved within one saved draft's gallery; the caller reorders.
class SavedDraftImageDropDelegate {
public:
    using Reorder = std::function<void(Uuid movingImageID, std::optional<Uuid> before)>;
    SavedDraftImageDropDelegate(Uuid draftID, std::optional<Uuid> targetImageID, Reorder onReorder,
                                MainViewDragState& dragState)
        : draftID_(draftID), targetImageID_(targetImageID), onReorder_(std::move(onReorder)), dragState_(dragState)
    {
    }
    /// Only a photo of this same draft.
    bool validateDrop() const;
    std::optional<DropProposal> dropUpdated() const;
    bool performDrop();

private:
    Uuid draftID_;
    std::optional<Uuid> targetImageID_;
    Reorder onReorder_;
    MainViewDragState& dragState_;
};

/// The store operations for QML drop targets; the main view fills them in
/// from the store it owns.
class PhotoDropActions : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PhotoDropActions(QObject* parent = nullptr) : QObject(parent) {}
    PhotoDropStore store;
};

/// One drop target in QML: a DropArea hands its entered, moved and dropped
/// events here, and this runs the handler of its kind.
class PhotoDropTarget : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int kind MEMBER kind_ NOTIFY configurationChanged)
    Q_PROPERTY(quendral::MainViewDragState* dragState MEMBER dragState_ NOTIFY configurationChanged)
    Q_PROPERTY(quendral::PhotoDropActions* actions MEMBER actions_ NOTIFY configurationChanged)
    Q_PROPERTY(QString rowID MEMBER rowID_ NOTIFY configurationChanged)
    Q_PROPERTY(QString targetImageID MEMBER targetImageID_ NOTIFY configurationChanged)
    Q_PROPERTY(QString draftID MEMBER draftID_ NOTIFY configurationChanged)

public:
    enum Kind { Row, RowImage, ListingEditorImage, SavedDraftImage };
    Q_ENUM(Kind)

    explicit PhotoDropTarget(QObject* parent = nullptr) : QObject(parent) {}

    /// Whether the target takes the drag at all (checked on entering).
    Q_INVOKABLE bool validate();
    /// The drag entered the target; true when it proposes a move.
    Q_INVOKABLE bool enter();
    /// The drag moved over the target; true when it proposes a move.
    Q_INVOKABLE bool update();
    /// The drag was dropped; true when the drop was handled.
    Q_INVOKABLE bool drop();

signals:
    void configurationChanged();
    /// A saved draft's photo is to move before `targetImageID` (empty: to the end).
    void reorderRequested(const QString& movingImageID, const QString& targetImageID);

private:
    /// Runs `step` with the drag state and store, or gives `fallback` while unset.
    bool withState(bool fallback, const std::function<bool(MainViewDragState&, const PhotoDropStore&)>& step);
    std::optional<Uuid> parsedTargetImageID() const;

    int kind_ = Row;
    MainViewDragState* dragState_ = nullptr;
    PhotoDropActions* actions_ = nullptr;
    QString rowID_;
    QString targetImageID_;
    QString draftID_;
};

} // namespace quendral
