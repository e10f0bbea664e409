#pragma once
// The draft queue a Draft Builder run leaves behind, as the main window shows
// it: the list pane of prepared cards under the pool ribbon (the marked count,
// select all, publish, mass update, save, delete and the last bulk
// operation's status lines), and which state the detail column beside it is
// in (nothing selected, a failed build, the selected draft's editor, or the
// queue still loading).
//
// Two choices are kept apart: the selected draft (the card open in the
// detail column, the main view's expanded row) changes only by a click on a
// card, and the marked rows (what the bulk buttons work on) only by a card's
// toggle or select all. The queue's rows, the marks' rules and the bulk
// operations are the draft workflows'; this backend reads their state, keeps
// the card list in step with the card refresh and hands every button on.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <set>
#include <vector>

#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftQueue/PostRunListingEntriesModel.h"
#include "QuendralMornex/PostRunResults/PostRunResultsModels.h"
#include "QuendralWorkflowCore/DraftLists/PostRunListingEntryRules.h"

namespace quendral {

class AppStore;
class DraftWorkflowController;
class MainViewState;

class DraftQueueWorkspace : public QObject, public PostRunListingCardSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the draft queue.")

    Q_PROPERTY(quendral::PostRunListingEntriesModel* entries READ entries CONSTANT)
    /// Announced only when the selection moves: the views that name their row
    /// from it write state back, which must not announce it again meanwhile.
    Q_PROPERTY(QString selectedRowId READ selectedRowId NOTIFY selectedRowIdChanged)
    Q_PROPERTY(DetailState detailState READ detailState NOTIFY changed)
    Q_PROPERTY(bool hasCompletedRows READ hasCompletedRows NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)
    Q_PROPERTY(QString selectionBadgeText READ selectionBadgeText NOTIFY changed)
    Q_PROPERTY(QString selectionBadgeSymbol READ selectionBadgeSymbol NOTIFY changed)
    Q_PROPERTY(bool selectionBadgeIsAccent READ selectionBadgeIsAccent NOTIFY changed)
    Q_PROPERTY(QString selectAllTitle READ selectAllTitle NOTIFY changed)
    Q_PROPERTY(QString selectAllSymbol READ selectAllSymbol NOTIFY changed)
    Q_PROPERTY(bool canToggleSelectAll READ canToggleSelectAll NOTIFY changed)
    Q_PROPERTY(bool canActOnMarkedRows READ canActOnMarkedRows NOTIFY changed)
    Q_PROPERTY(QString publishTitle READ publishTitle NOTIFY changed)
    Q_PROPERTY(bool showsPublishProgress READ showsPublishProgress NOTIFY changed)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY changed)
    Q_PROPERTY(bool showsSaveProgress READ showsSaveProgress NOTIFY changed)
    Q_PROPERTY(QString bulkPublishStatusMessage READ bulkPublishStatusMessage NOTIFY changed)
    Q_PROPERTY(QString massUpdateStatusMessage READ massUpdateStatusMessage NOTIFY changed)

public:
    /// What the detail column shows.
    enum class DetailState { NoSelection, Failed, Editor, Hydrating };
    Q_ENUM(DetailState)

    /// `viewState`, `store` and `workflows` outlive the workspace.
    DraftQueueWorkspace(MainViewState& viewState, AppStore& store, DraftWorkflowController& workflows,
                        QObject* parent = nullptr);

    PostRunListingEntriesModel* entries() { return &entries_; }

    /// The selected draft: the expanded row while it is in the queue, else
    /// the queue's first row; "" for an empty queue.
    QString selectedRowId() const;
    std::optional<Uuid> selectedRowID() const { return selectedRowID_; }
    DetailState detailState() const;
    /// Some row of the run has a result: the list shows cards, else the empty state.
    bool hasCompletedRows() const;

    bool isBusy() const { return ribbon_.isBusy; }
    QString selectionBadgeText() const;
    QString selectionBadgeSymbol() const;
    bool selectionBadgeIsAccent() const { return ribbon_.selectionBadgeIsAccent; }
    QString selectAllTitle() const;
    QString selectAllSymbol() const;
    bool canToggleSelectAll() const { return ribbon_.canToggleSelectAll; }
    bool canActOnMarkedRows() const { return ribbon_.canActOnMarkedRows; }
    QString publishTitle() const;
    bool showsPublishProgress() const { return ribbon_.showsPublishProgress; }
    QString saveTitle() const;
    bool showsSaveProgress() const { return ribbon_.showsSaveProgress; }
    QString bulkPublishStatusMessage() const;
    QString massUpdateStatusMessage() const;

    // --- What a card shows besides its entry ---
    bool isSelected(const Uuid& rowID) const override { return selectedRowID_ == rowID; }
    bool isMarked(const Uuid& rowID) const override;
    /// "", "queued", "publishing" or "failed".
    QString publishQueueStatusText(const Uuid& rowID) const override;
    QString unsavedReasonText(const Uuid& rowID) const override;
    /// The preview photo's file in the photo folder; empty without a photo or
    /// for a stored name that is not a plain file name (the card shows the placeholder).
    QUrl previewImageURL(const PostRunListingEntry& entry) const override;
    QString runAtText(const PostRunListingEntry& entry) const override;
    /// "checking", "ready" or "notReady".
    QString readinessKind(const PostRunListingEntry& entry) const override;
    QString readinessText(const PostRunListingEntry& entry) const override;

    /// A click on a card: opens that row in the detail column; the marks stay.
    Q_INVOKABLE void selectRow(const QString& rowID);
    /// A card's toggle: marks or unmarks a row whose run succeeded; the selection stays.
    Q_INVOKABLE void toggleMarked(const QString& rowID);
    /// The ribbon's buttons, each refused while it is disabled.
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void publishMarked();
    Q_INVOKABLE void updateMarked();
    Q_INVOKABLE void saveMarked();
    /// Asks the main window's confirmation before the marked rows are removed from the queue.
    Q_INVOKABLE void requestDeleteMarked();
    /// The workspace came on screen: a queue with rows keeps one selected.
    Q_INVOKABLE void appeared();

signals:
    /// A value of the ribbon or the detail column's state moved.
    void changed();
    void selectedRowIdChanged();

private:
    void refresh();
    /// Every value the `changed` properties give, as last announced.
    struct Shown {
        DetailState detailState = DetailState::NoSelection;
        bool hasCompletedRows = false;
        PostRunListingEntryRules::PoolRibbonState ribbon;
        QString bulkPublishStatusMessage;
        QString massUpdateStatusMessage;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkflowController& workflows_;

    std::optional<Uuid> selectedRowID_;
    std::optional<RowRunStatus> selectedRowStatus_;
    std::set<Uuid> markedRowIDs_;
    // Uploading, queued and failed rows, as the cards last showed them.
    std::vector<std::set<Uuid>> publishStates_;
    PostRunListingEntryRules::PoolRibbonState ribbon_;
    bool hasCompletedRows_ = false;

    PostRunListingEntriesModel entries_{*this};
};

} // namespace quendral
