#pragma once
// The backend of the live eBay listings workspace and its hero controls. It
// keeps nothing of its own beyond the rows: the search, filters, sort,
// selection, open row menu and open editor live in the main view's operations
// state; the cached listings, the sync flag and the loading details in the
// store.
//
// The filtered rows are worked out once per change (SellerListingsFilterProxy)
// and feed the table, the results badge and the reconciliations. They are
// first made when something needs them (the workspace coming on screen, a
// lookup), not at start-up: a cache of 20,000 listings costs the launch
// nothing while another screen shows. The
// selection follows the rows shown. The open Active Listing Editor follows the
// cache, not the filters: a search that hides the listing being edited keeps
// the editor and its unpublished edits; only a listing gone from the cache
// closes it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralMornex/SellerListings/SellerListingsFilterProxy.h"
#include "QuendralMornex/SellerListings/SellerListingsModel.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsWorkspaceRules.h"

namespace quendral {

class AppStore;
class MainViewState;
class SellerActiveListingEditorHost;
struct DraftOperationsViewState;

class SellerListingsWorkspace : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the live listings workspace.")

    /// The rows shown, in table order.
    Q_PROPERTY(quendral::SellerListingsFilterProxy* rows READ rows CONSTANT)
    /// Whether the rows are made (their first need, or `prepareRows`).
    Q_PROPERTY(bool rowsMade READ rowsMade NOTIFY rowsMadeChanged)

    // Each group of properties has its own signal, sent only when one of its
    // values moved: a search key re-reads the badge and the section, not the
    // header's and hero's lists, which QML would turn into fresh arrays and
    // whose Repeaters would make every delegate again.

    // Hero controls.
    Q_PROPERTY(QString heroLastSyncedText READ heroLastSyncedText NOTIFY heroChanged)
    /// A palette role: "ink" or "mutedInk".
    Q_PROPERTY(QString heroLastSyncedTint READ heroLastSyncedTint NOTIFY heroChanged)
    /// kind, title, systemImage, tint (a palette role), isEmphasized, isEnabled; in order.
    Q_PROPERTY(QVariantList heroButtons READ heroButtons NOTIFY heroChanged)

    // The section.
    Q_PROPERTY(SectionKind sectionKind READ qmlSectionKind NOTIFY sectionChanged)
    Q_PROPERTY(QString emptyStateTitle READ emptyStateTitle NOTIFY sectionChanged)
    Q_PROPERTY(QString emptyStateSystemImage READ emptyStateSystemImage NOTIFY sectionChanged)
    Q_PROPERTY(QString emptyStateDescription READ emptyStateDescription NOTIFY sectionChanged)

    // The filters ribbon.
    Q_PROPERTY(QString resultsBadgeText READ resultsBadgeText NOTIFY resultsBadgeChanged)
    Q_PROPERTY(QString resultsBadgeSystemImage READ resultsBadgeSystemImage NOTIFY resultsBadgeChanged)
    Q_PROPERTY(QString resultsBadgeTint READ resultsBadgeTint NOTIFY resultsBadgeChanged)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY filtersChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(QString customLabelFilterTitle READ customLabelFilterTitle NOTIFY filtersChanged)
    Q_PROPERTY(QString ageFilterTitle READ ageFilterTitle NOTIFY filtersChanged)
    Q_PROPERTY(QStringList customLabelFilterOptions READ customLabelFilterOptions CONSTANT)
    Q_PROPERTY(QStringList ageFilterOptions READ ageFilterOptions CONSTANT)

    // The table.
    /// title, width, isTrailing, isSortable, field, systemImage, isActive; left to right.
    Q_PROPERTY(QVariantList tableHeaders READ tableHeaders NOTIFY tableHeadersChanged)
    /// Empty while no row menu is open.
    Q_PROPERTY(QString actionMenuListingID READ actionMenuListingID NOTIFY actionMenuListingIDChanged)

public:
    enum class SectionKind { SyncRequired, NoActiveListings, NoMatchingListings, Table };
    Q_ENUM(SectionKind)

    /// All three outlive the object.
    SellerListingsWorkspace(MainViewState& viewState, AppStore& store, SellerActiveListingEditorHost& editor,
                            QObject* parent = nullptr);

    SellerListingsFilterProxy* rows();
    const SellerListingsModel& listingsModel() const;
    bool rowsMade() const { return rowsMade_; }
    /// Makes the rows ahead of the workspace's first show, the cached
    /// listings read on a worker first when start-up left them in their file
    /// (a read that fails reads them here). The workspace coming on screen
    /// asks for it too, and reconciles what reads the rows once they are made.
    Q_INVOKABLE void prepareRows();

    /// The cached listings of the workspace's environment, in stored order.
    const std::vector<EbaySellerActiveListing>& allSellerActiveListings() const;
    bool hasSnapshot() const;
    /// The ids of the rows shown, in table order.
    const std::vector<std::string>& filteredListingIDs() const;

    SellerListingsWorkspaceRules::HeroControls heroControls() const;
    SellerListingsWorkspaceRules::SectionKind sectionKind() const;
    SellerListingsWorkspaceRules::ResultsBadge resultsBadge() const;

    QString heroLastSyncedText() const;
    QString heroLastSyncedTint() const;
    QVariantList heroButtons() const;
    SectionKind qmlSectionKind() const;
    QString emptyStateTitle() const;
    QString emptyStateSystemImage() const;
    QString emptyStateDescription() const;
    QString resultsBadgeText() const;
    QString resultsBadgeSystemImage() const;
    QString resultsBadgeTint() const;
    bool hasActiveFilters() const;
    QString searchText() const;
    void setSearchText(const QString& text);
    QString customLabelFilterTitle() const;
    QString ageFilterTitle() const;
    QStringList customLabelFilterOptions() const;
    QStringList ageFilterOptions() const;
    QVariantList tableHeaders() const;
    /// Each column's cell, padding included, in a table `offeredWidth` points wide.
    Q_INVOKABLE static QVariantList tableCellWidths(qreal offeredWidth);
    /// The table's width: the rows show their dates on one line or the date
    /// over the time, as that width gives them room.
    Q_INVOKABLE void setTableWidth(qreal offeredWidth);
    QString actionMenuListingID() const;

    /// The workspace came on screen: the environment (preferring the
    /// effective one), the selection and the open editor reconciled; the
    /// last two once the rows are made, when they are not yet.
    Q_INVOKABLE void appeared();

    // Hero actions.
    /// Runs the button of that kind ("clearCache", "cancelSync", "syncListings") when it is enabled.
    Q_INVOKABLE void pressHeroButton(const QString& kind);
    /// A forced full refresh of the workspace's environment; its outcome is the store's to tell.
    Q_INVOKABLE void syncSellerListings();
    Q_INVOKABLE void cancelSellerListingsSync();
    /// Asks to confirm clearing the cache; the confirmation does the rest.
    Q_INVOKABLE void requestClearCache();

    // Ribbon actions.
    /// By position in `customLabelFilterOptions`.
    Q_INVOKABLE void setCustomLabelFilter(int option);
    /// By position in `ageFilterOptions`.
    Q_INVOKABLE void setAgeFilter(int option);
    /// Search and filters back to all; the sort stays.
    Q_INVOKABLE void resetFilters();

    // Table actions.
    /// A sortable header by its field: the same field flips, another starts ascending.
    Q_INVOKABLE void toggleSort(int field);
    Q_INVOKABLE void selectListing(const QString& listingID);
    Q_INVOKABLE void openActionMenu(const QString& listingID);
    /// Closes the row menu, but only while it still belongs to that listing.
    Q_INVOKABLE void closeActionMenu(const QString& listingID);
    /// The row menu's "Edit": closes the menu, selects the row, opens the editor.
    Q_INVOKABLE void editListing(const QString& listingID);
    /// The row menu's "View on eBay": closes the menu, selects the row, opens the item page.
    Q_INVOKABLE void viewOnEbay(const QString& listingID);

    /// Opens the Active Listing Editor for the listing: the editor's tasks
    /// cancelled and its old session discarded first, then the selection, the
    /// editor's values and the sheet, then the load (unless the listing's
    /// detail is loading already).
    void presentSellerActiveListingEditor(const EbaySellerActiveListing& listing);

    void reconcileSellerListingsEnvironmentSelection(bool prefersEffectiveEnvironment);
    void reconcileSellerActiveListingSelection();
    void reconcileSellerActiveListingEditSheetPresentation();

    /// The environment the workspace shows (and the editor publishes to).
    EbayEnvironment resolvedEnvironment() const;

signals:
    void rowsMadeChanged();
    /// Anything the workspace shows may have moved; the groups' own signals follow only those that did.
    void changed();
    void heroChanged();
    void sectionChanged();
    void resultsBadgeChanged();
    void filtersChanged();
    void tableHeadersChanged();
    void actionMenuListingIDChanged();

private:
    const EbaySellerActiveListing* cachedListing(const std::string& listingID) const;
    /// New rows from the store's snapshot, filtered again; reconciles when the rows shown moved.
    void rebuildRows();
    /// Makes the rows the first time they are needed.
    void ensureRows(std::shared_ptr<const SellerActiveListingsPaneIndex> index = nullptr) const;
    /// The rows from the store's snapshot, filtered; nothing reconciled.
    void makeRows(std::shared_ptr<const SellerActiveListingsPaneIndex> index = nullptr);
    /// The prepared rows made (from `index`, or from the listings held when none); reconciled when on screen.
    void rowsPrepared(std::shared_ptr<const SellerActiveListingsPaneIndex> index);
    bool isOnScreen() const;
    void refilterRows();
    void reconcileAfterRowsMoved();
    void observeOperationsState(const DraftOperationsViewState& previous);
    /// Sends the signals of the groups whose values moved since the last time, then `changed`.
    void announce();
    void observeProfile();

    MainViewState& viewState_;
    AppStore& store_;
    SellerActiveListingEditorHost& editor_;
    SellerListingsModel model_;
    SellerListingsFilterProxy rows_{model_};
    /// Until the first need, the snapshot's rows are not made at all.
    mutable bool rowsMade_ = false;
    /// The rows' index is being made on a worker (`prepareRows`).
    bool preparingRows_ = false;
    /// The store's worker reads the listings the rows are made from (`prepareRows`).
    bool waitingForRead_ = false;
    /// Moves with every change of the listings the rows are made from, so that an index made meanwhile is dropped.
    std::uint64_t listingsGeneration_ = 0;

    struct ObservedProfile {
        bool isDeveloperModeEnabled = false;
        EbayEnvironment ebayEnvironment = EbayEnvironment::production;
        std::optional<SellerWorkspaceID> activeProductionSellerWorkspaceID;
        std::optional<SellerWorkspaceID> activeSandboxSellerWorkspaceID;
        friend bool operator==(const ObservedProfile&, const ObservedProfile&) = default;
    };
    ObservedProfile observedProfile() const;
    ObservedProfile lastProfile_;

    /// What each group last announced. The section and the badge are known
    /// only once the rows are made: before that nothing has read them.
    struct Announced {
        SellerListingsWorkspaceRules::HeroControls hero;
        std::optional<SellerListingsWorkspaceRules::SectionKind> section;
        std::optional<SellerListingsWorkspaceRules::ResultsBadge> resultsBadge;
        SellerActiveListingsPaneState pane;
        std::optional<std::string> actionMenuListingID;
    };
    std::optional<Announced> announced_;
};

} // namespace quendral
