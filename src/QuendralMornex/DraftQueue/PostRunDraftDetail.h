#pragma once
// The selected draft of the draft queue as its detail column shows it: the
// row the editor state names (`rowId`), its working listing and readiness
// (the queue card's readiness while the listing is the one the card was
// built from, else evaluated afresh), which sections the column shows at the
// row's load phase, and the editor sections opened for the row.
//
// The reveal: a row's sections appear in two steps, one turn of the event
// loop apart, so that clicking a card answers at once. The editor state's
// row gets its own reveal, cancelled when the row changes or the editor state
// goes; the queue's preparation after a run reveals the selected row through
// `hydratePostRunDetailSections`. A phase once reached stays for the row.
//
// It keeps no listing of its own: everything is read again from the main
// view's state and the store when they change. UI thread only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftSections/DraftPricingSection.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralMornex/SavedDrafts/SavedDraftReadinessStatus.h"
#include "QuendralWorkflowCore/DraftLists/PostRunDetailSectionRules.h"

namespace quendral {

class AppStore;
class CustomItemSpecifics;
class DraftWorkflowController;
class DraftWorkingCopies;
class MainViewState;
struct ImageRow;

class PostRunDraftDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the draft queue's detail.")

    Q_PROPERTY(QString rowId READ rowIdText WRITE setRowId NOTIFY changed)
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString selectedRowId READ selectedRowIdText NOTIFY changed)
    Q_PROPERTY(int detailPhase READ detailPhase NOTIFY changed)
    Q_PROPERTY(QStringList sectionKinds READ sectionKindsText NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
    Q_PROPERTY(quendral::SavedDraftReadinessStatus* readinessStatus READ readinessStatus CONSTANT)
    Q_PROPERTY(quendral::DraftItemSections* itemSections READ itemSections CONSTANT)
    Q_PROPERTY(quendral::DraftPricingSection* pricingSection READ pricingSection CONSTANT)
    Q_PROPERTY(quendral::DraftShippingSection* shippingSection READ shippingSection CONSTANT)
    Q_PROPERTY(QString conditionAndSpecificsLoadingText READ conditionAndSpecificsLoadingText CONSTANT)
    Q_PROPERTY(QString editorSectionsLoadingText READ editorSectionsLoadingText CONSTANT)

public:
    /// Runs `step` on a later turn of the event loop (tests step the turns by hand).
    using TurnScheduler = std::function<void(std::function<void()> step)>;

    /// Everything passed in outlives the detail.
    PostRunDraftDetail(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                       DraftWorkflowController& draftWorkflows, CustomItemSpecifics& customItemSpecifics,
                       QObject* parent = nullptr);
    ~PostRunDraftDetail() override;

    void setTurnScheduler(TurnScheduler scheduler) { turns_ = std::move(scheduler); }

    QString rowIdText() const;
    /// The editor state's row: the running reveal of the previous row is
    /// cancelled and, for a row, a new one starts. "" or an unreadable id: none.
    void setRowId(const QString& rowID);
    const std::optional<Uuid>& rowID() const { return rowID_; }
    bool hasDraft() const { return hasDraft_; }

    /// The queue's selected row: the expanded row while the queue shows it,
    /// else the queue's first; none for an empty queue.
    std::optional<Uuid> selectedPostRunRowID() const;
    QString selectedRowIdText() const;

    int detailPhase() const { return phase_; }
    const std::vector<PostRunDraftDetailSectionKind>& sectionKinds() const { return kinds_; }
    QStringList sectionKindsText() const;
    bool isReady() const { return readiness_.isReady(); }
    const SavedDraftListingReadiness& readiness() const { return readiness_; }

    SavedDraftReadinessStatus* readinessStatus() { return &readinessStatus_; }
    DraftItemSections* itemSections() { return &itemSections_; }
    DraftPricingSection* pricingSection() { return &pricingSection_; }
    DraftShippingSection* shippingSection() { return &shippingSection_; }
    static QString conditionAndSpecificsLoadingText();
    static QString editorSectionsLoadingText();

    /// The row's listing as edited, else as its run made it; empty without a successful result.
    ListingEditorSnapshot workingSnapshot(const Uuid& rowID) const;
    /// The queue card's readiness while the card was built from exactly
    /// `snapshot`; none otherwise (also when the card holds no readiness).
    std::optional<SavedDraftListingReadiness> cachedPostRunListingReadiness(
        const Uuid& rowID, const ListingEditorSnapshot& snapshot) const;
    /// The row's readiness as currently edited: the card's, else evaluated on
    /// the working listing with the seller's marketplace and the row's photos.
    SavedDraftListingReadiness postRunDraftReadiness(const Uuid& rowID) const;

    /// Reveals `rowID`'s sections in two turns as a task of its own (the
    /// queue's preparation calls it for the selected row).
    void hydratePostRunDetailSections(const Uuid& rowID);
    bool shouldContinuePostRunDetailHydration(const Uuid& rowID) const;

    /// Reads everything again; the change signals call it.
    void refresh();

signals:
    /// A value the detail's properties give moved.
    void changed();

private:
    struct HydrationTask {
        Uuid rowID;
        bool isCancelled = false;
    };
    struct ReadinessMemo {
        Uuid rowID;
        ListingEditorSnapshot snapshot;
        std::vector<SavedDraftImage> images;
        SavedDraftListingReadiness readiness;
    };

    std::shared_ptr<HydrationTask> startHydration(const Uuid& rowID);
    /// After a turn: stores `phase` unless the task may not go on, and goes on towards the full phase.
    void continueHydration(const std::shared_ptr<HydrationTask>& task, int phase);
    void storePhase(const Uuid& rowID, int phase);
    void cancelPaneHydration();
    const RowRunResult* runResult(const Uuid& rowID) const;
    const ImageRow* row(const Uuid& rowID) const;
    SavedDraftListingReadiness freshReadiness(const Uuid& rowID, const ListingEditorSnapshot& snapshot) const;
    QString marketplaceID() const;
    bool isCategoryActionDisabled() const;
    void openSections();
    void closeSections();
    void requestCategoryChange(const QString& draftID);

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    DraftWorkflowController& draftWorkflows_;
    TurnScheduler turns_;

    std::optional<Uuid> rowID_;
    bool hasDraft_ = false;
    int phase_ = 0;
    std::vector<PostRunDraftDetailSectionKind> kinds_;
    SavedDraftListingReadiness readiness_;
    std::shared_ptr<HydrationTask> paneHydration_;
    /// The last readiness evaluated afresh: an unchanged draft is not evaluated again.
    mutable std::optional<ReadinessMemo> readinessMemo_;
    /// What the sections were last opened with.
    std::optional<Uuid> openedRowID_;
    QString openedMarketplaceID_;

    /// Every value the detail's properties give, as last announced.
    struct Shown {
        std::optional<Uuid> rowID;
        bool hasDraft = false;
        std::optional<Uuid> selectedRowID;
        int phase = 0;
        std::vector<PostRunDraftDetailSectionKind> kinds;
        bool isReady = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;

    SavedDraftReadinessStatus readinessStatus_;
    DraftItemSections itemSections_;
    DraftPricingSection pricingSection_;
    DraftShippingSection shippingSection_;
};

} // namespace quendral
