#pragma once
// The saved drafts workspace: the seller's saved drafts listed beside the
// editor of the one selected, searchable, filtered by readiness and creation
// date, sorted, and marked in bulk to be published, mass-updated or deleted.
//
// The list's order and every draft's readiness as currently edited are the
// main window's change observation's (worked out once per change, one
// draft's edit judging that draft alone); this backend only reads them, so
// drawing and scrolling judge nothing and filter nothing. Its state lives in
// the main view (the list controls, the selection, the marks, the status
// lines); the confirmations and the mass update sheet are the main window's.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/SharedCache.h"
#include "QuendralMornex/SavedDrafts/SavedDraftCardListModel.h"

namespace quendral {

class AppStore;
class MainViewState;
struct SavedDraftsPaneState;

class SavedDraftsWorkspace : public QObject, public SavedDraftCardSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the saved drafts workspace.")

    Q_PROPERTY(quendral::SavedDraftCardListModel* listModel READ listModel CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QStringList readinessOptions READ readinessOptions CONSTANT)
    Q_PROPERTY(QStringList dateOptions READ dateOptions CONSTANT)
    Q_PROPERTY(QStringList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QString readinessValue READ readinessValue NOTIFY filtersChanged)
    Q_PROPERTY(QString dateValue READ dateValue NOTIFY filtersChanged)
    Q_PROPERTY(QString sortValue READ sortValue NOTIFY filtersChanged)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY filtersChanged)
    Q_PROPERTY(bool canClearFilters READ canClearFilters NOTIFY filtersChanged)
    Q_PROPERTY(QString resultsBadgeText READ resultsBadgeText NOTIFY resultsBadgeChanged)
    Q_PROPERTY(QString resultsBadgeSymbol READ resultsBadgeSymbol NOTIFY resultsBadgeChanged)
    Q_PROPERTY(bool resultsBadgeIsAccent READ hasActiveFilters NOTIFY resultsBadgeChanged)
    Q_PROPERTY(QString selectionBadgeText READ selectionBadgeText NOTIFY bulkActionsChanged)
    Q_PROPERTY(QString selectionBadgeSymbol READ selectionBadgeSymbol NOTIFY bulkActionsChanged)
    Q_PROPERTY(bool selectionBadgeIsAccent READ hasMarkedDrafts NOTIFY bulkActionsChanged)
    Q_PROPERTY(QString selectVisibleTitle READ selectVisibleTitle NOTIFY bulkActionsChanged)
    Q_PROPERTY(QString selectVisibleSymbol READ selectVisibleSymbol NOTIFY bulkActionsChanged)
    Q_PROPERTY(bool canSelectVisible READ canSelectVisible NOTIFY bulkActionsChanged)
    Q_PROPERTY(bool canActOnMarkedDrafts READ canActOnMarkedDrafts NOTIFY bulkActionsChanged)
    Q_PROPERTY(bool isPublishingSelectedDrafts READ isPublishingSelectedDrafts NOTIFY bulkActionsChanged)
    Q_PROPERTY(QString bulkPublishStatusMessage READ bulkPublishStatusMessage NOTIFY statusMessagesChanged)
    Q_PROPERTY(QString massUpdateStatusMessage READ massUpdateStatusMessage NOTIFY statusMessagesChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY contentStateChanged)
    Q_PROPERTY(bool listAwaitsReadiness READ listAwaitsReadiness NOTIFY contentStateChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentStateChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY contentStateChanged)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY contentStateChanged)
    Q_PROPERTY(QString selectedDraftID READ selectedDraftIDText NOTIFY selectedDraftIDChanged)

public:
    /// What the list pane shows below its ribbon.
    enum class ContentState { NoDrafts, NoMatches, List };
    Q_ENUM(ContentState)

    /// What the ribbon's bulk buttons and the list pane's appearance hand to
    /// other parts of the main window; an empty member does nothing.
    struct Wiring {
        /// "Publish": the publish confirmation of the marked drafts.
        std::function<void()> presentBulkPublishConfirmation;
        /// "Update": the mass update sheet for the marked drafts.
        std::function<void()> presentMassUpdateSheet;
        /// The list pane came on screen: the selection and the marks are brought in line with the list.
        std::function<void()> syncListPresentation;
        /// The list's controls (search, filters, sort) moved inside a held
        /// announcement: the change observation lists and selects anew in it,
        /// so the views hear of the controls, the list and the selection that
        /// follows it in one change rather than refreshing once for each.
        std::function<void()> takeListControls;
        /// The readiness of a draft as currently edited, for a draft the
        /// change observation has not judged yet.
        std::function<SavedDraftListingReadiness(const SavedListingDraft&)> liveReadiness;
    };

    /// `viewState` and `store` outlive the workspace.
    SavedDraftsWorkspace(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent = nullptr);

    SavedDraftCardListModel* listModel() { return &listModel_; }

    // --- The list ---
    /// The ids of the drafts listed, in list order, as last filtered.
    const std::vector<Uuid>& filteredSavedDraftIDs() const;
    /// The same ids as a set: what "Select Visible" and the marks go by.
    std::set<Uuid> visibleSavedDraftIDs() const;
    /// The stored draft; null when the store holds none with that id.
    const SavedListingDraft* savedDraftWithID(const Uuid& id) const override;
    /// The draft's readiness as currently edited: the change observation's
    /// cached answer, judged now only when it has none.
    SavedDraftListingReadiness liveSavedDraftReadiness(const SavedListingDraft& draft) const override;
    const std::optional<Uuid>& selectedSavedDraftID() const override;
    bool isMarkedForBulkAction(const Uuid& id) const override;
    /// A legacy-Trading draft while the cached account data says the seller opted in to business policies.
    bool showsLegacyBadge(const SavedListingDraft& draft) const override;
    /// Every listed draft is marked (false while none is listed).
    bool areAllSavedDraftsSelectedForBulkEditing() const;
    /// The saved draft photo folder of the active seller workspace.
    const std::filesystem::path& draftImagesFolder() const override;
    std::uint64_t savedDraftRevision(const Uuid& id) const override;
    std::uint64_t savedDraftsRevision() const override;
    std::optional<Uuid> savedDraftChangedAloneSince(std::uint64_t since) const override;

    // --- The ribbon ---
    QString title() const;
    QString searchPlaceholder() const;
    QString searchText() const;
    void setSearchText(const QString& text);
    QStringList readinessOptions() const;
    QStringList dateOptions() const;
    QStringList sortOptions() const;
    QString readinessValue() const;
    QString dateValue() const;
    QString sortValue() const;
    bool hasActiveFilters() const;
    /// "Clear Filters" is offered while a filter is active and works while no bulk publish runs.
    bool canClearFilters() const;
    /// "12 of 30 shown", or "30 total".
    QString resultsBadgeText() const;
    QString resultsBadgeSymbol() const;
    /// "2 selected".
    QString selectionBadgeText() const;
    QString selectionBadgeSymbol() const;
    QString selectVisibleTitle() const;
    QString selectVisibleSymbol() const;
    /// Something is listed and no bulk publish runs.
    bool canSelectVisible() const;
    bool hasMarkedDrafts() const;
    /// Publish, Update and Delete: something is marked and no bulk publish runs.
    bool canActOnMarkedDrafts() const;
    bool isPublishingSelectedDrafts() const;
    QString bulkPublishStatusMessage() const;
    QString massUpdateStatusMessage() const;
    ContentState contentState() const;
    /// The drafts' readiness is being judged, and the list waits for it: a
    /// first show waits too, so that it puts up the list it makes.
    bool listAwaitsReadiness() const;
    QString emptyTitle() const;
    QString emptySymbol() const;
    QString emptyDescription() const;
    QString selectedDraftIDText() const;

    /// An item of a menu, by its place in that menu's options.
    Q_INVOKABLE void chooseReadinessFilter(int index);
    Q_INVOKABLE void chooseDateFilter(int index);
    Q_INVOKABLE void chooseSortMode(int index);
    /// "Clear Filters": search, menus and sort back to their defaults in one change.
    Q_INVOKABLE void resetSavedDraftListControls();
    /// "Select Visible" / "Deselect Visible"; clears both status lines.
    Q_INVOKABLE void toggleSelectAllSavedDraftsForBulkSelection();
    /// A card's checkbox; clears both status lines. The selection stays.
    Q_INVOKABLE void toggleSavedDraftBulkSelection(const QString& draftID);
    void toggleSavedDraftBulkSelection(const Uuid& draftID);
    /// A click on a card: opens that draft in the detail pane. The marks stay.
    Q_INVOKABLE void selectDraft(const QString& draftID);
    /// The ribbon's bulk buttons, each refused while it is disabled.
    Q_INVOKABLE void publishMarkedDrafts();
    Q_INVOKABLE void updateMarkedDrafts();
    Q_INVOKABLE void requestDeleteMarkedDrafts();
    /// The list pane came on screen.
    Q_INVOKABLE void appeared();

signals:
    // Each group of the ribbon's and list pane's values is told only when one
    // of its values moved: every change of the drafts state (each key of an
    // editor, each key of the search) reaches `refresh`, and a binding told
    // of a value that did not move still reads its text into the QML engine.
    void searchTextChanged();
    void filtersChanged();
    void resultsBadgeChanged();
    void bulkActionsChanged();
    void statusMessagesChanged();
    void contentStateChanged();
    void selectedDraftIDChanged();

private:
    void refresh();
    /// Applies `change` to the list's controls and the list that follows them in one announcement.
    void changeListControls(const std::function<void(SavedDraftsPaneState&)>& change);
    /// Sends the signals of the groups whose values moved since the last time.
    void announce();

    /// What each group last announced.
    struct Announced {
        QString searchText;
        QString readinessValue, dateValue, sortValue;
        bool hasActiveFilters = false;
        bool canClearFilters = false;
        QString resultsBadgeText;
        QString selectionBadgeText;
        bool allMarked = false;
        bool canSelectVisible = false;
        bool canActOnMarkedDrafts = false;
        bool isPublishingSelectedDrafts = false;
        QString bulkPublishStatusMessage, massUpdateStatusMessage;
        ContentState contentState = ContentState::NoDrafts;
        bool listAwaitsReadiness = false;
        QString selectedDraftID;
    };
    Announced announcedNow() const;
    std::optional<Announced> announced_;

    MainViewState& viewState_;
    AppStore& store_;
    Wiring wiring_;

    // What the list last showed, to tell the model only what changed.
    SharedCache<std::vector<Uuid>> seenFiltered_;
    SharedCache<std::map<Uuid, SavedDraftListingReadiness>> seenReadiness_;
    std::optional<Uuid> seenSelectedID_;
    std::set<Uuid> seenMarks_;
    std::optional<bool> seenAccountOptIn_;

    SavedDraftCardListModel listModel_{*this};
};

} // namespace quendral
