#pragma once
// The published history: every listing the seller published from this seller
// workspace, searchable and filtered by environment and publish date, sorted,
// marked in bulk to be copied back into Saved Drafts or deleted, with a
// read-only detail of the record shown. Everything it shows is the store's
// records and the main view's state; the list's order is worked out once per
// change, each record's search text and photos on disk once per store change,
// so a keystroke scans prepared texts and drawing never touches the disk.
//
// Its state lives in the main view (the list controls, the selection, the
// marks, the status line, the confirmations); the confirmations themselves
// are the main window's dialogs.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/PublishedDrafts/PublishedDraftDetail.h"
#include "QuendralMornex/PublishedDrafts/PublishedHistoryListModel.h"
#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"

namespace quendral {

class AppStore;
class MainViewState;

class PublishedDraftsWorkspace : public QObject, public PublishedHistorySource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the published history.")

    Q_PROPERTY(quendral::PublishedHistoryListModel* listModel READ listModel CONSTANT)
    Q_PROPERTY(quendral::PublishedDraftDetail* detail READ detail CONSTANT)
    Q_PROPERTY(quendral::DraftPhotoGallery* gallery READ gallery CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(QStringList environmentOptions READ environmentOptions CONSTANT)
    Q_PROPERTY(QStringList dateOptions READ dateOptions CONSTANT)
    Q_PROPERTY(QStringList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QString environmentValue READ environmentValue NOTIFY changed)
    Q_PROPERTY(QString dateValue READ dateValue NOTIFY changed)
    Q_PROPERTY(QString sortValue READ sortValue NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)
    Q_PROPERTY(QString resultsBadgeText READ resultsBadgeText NOTIFY changed)
    Q_PROPERTY(QString resultsBadgeSymbol READ resultsBadgeSymbol NOTIFY changed)
    Q_PROPERTY(bool resultsBadgeIsAccent READ hasActiveFilters NOTIFY changed)
    Q_PROPERTY(QString selectionBadgeText READ selectionBadgeText NOTIFY changed)
    Q_PROPERTY(QString selectionBadgeSymbol READ selectionBadgeSymbol NOTIFY changed)
    Q_PROPERTY(bool selectionBadgeIsAccent READ hasMarkedRecords NOTIFY changed)
    Q_PROPERTY(QString selectVisibleTitle READ selectVisibleTitle NOTIFY changed)
    Q_PROPERTY(QString selectVisibleSymbol READ selectVisibleSymbol NOTIFY changed)
    Q_PROPERTY(bool canSelectVisible READ canSelectVisible NOTIFY changed)
    Q_PROPERTY(bool hasMarkedRecords READ hasMarkedRecords NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY changed)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY changed)

public:
    /// What the list pane shows below its ribbon.
    enum class ContentState { NoHistory, NoMatches, List };
    Q_ENUM(ContentState)

    /// `viewState` and `store` outlive the workspace.
    PublishedDraftsWorkspace(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);

    PublishedHistoryListModel* listModel() { return &listModel_; }
    PublishedDraftDetail* detail() { return &detail_; }
    DraftPhotoGallery* gallery() { return &gallery_; }

    // --- The list ---
    /// The ids of the records shown, in display order; worked out again only
    /// when the store's records, their photos on disk or a list control changed.
    const std::vector<Uuid>& filteredPublishedDraftIDs();
    /// The same ids as a set (what "Select Visible" and the marks go by).
    const std::set<Uuid>& visiblePublishedDraftIDs();
    /// The record through the store's lookup; null when there is none.
    const PublishedDraftRecord* publishedDraftWithID(const Uuid& id) const override;
    /// The record's photos with a file in the published photo folder, in
    /// stored order, as last looked at (once per store change).
    const std::vector<SavedDraftImage>& publishedDraftImages(const Uuid& id) const override;
    /// The published photo folder of the active seller workspace.
    const std::filesystem::path& imagesFolder() const override;
    const std::optional<Uuid>& selectedRecordID() const override;
    bool isMarkedForBulkAction(const Uuid& id) const override;
    /// The record the detail shows: the selected one while listed, else the first listed.
    std::optional<Uuid> shownRecordID();
    /// Every listed record is marked (false while none is listed).
    bool areAllPublishedDraftsSelectedForBulkEditing();

    // --- The ribbon ---
    QString title() const;
    QString searchPlaceholder() const;
    QString searchText() const;
    void setSearchText(const QString& text);
    QStringList environmentOptions() const;
    QStringList dateOptions() const;
    QStringList sortOptions() const;
    QString environmentValue() const;
    QString dateValue() const;
    QString sortValue() const;
    bool hasActiveFilters() const;
    /// "3 of 12 shown", or "12 total".
    QString resultsBadgeText();
    QString resultsBadgeSymbol() const;
    /// "2 selected", counting marks on hidden records too.
    QString selectionBadgeText() const;
    QString selectionBadgeSymbol() const;
    QString selectVisibleTitle();
    QString selectVisibleSymbol();
    bool canSelectVisible();
    bool hasMarkedRecords() const;
    QString statusMessage() const;
    ContentState contentState();
    QString emptyTitle();
    QString emptySymbol();
    QString emptyDescription();

    /// An item of a menu, by its place in that menu's options.
    Q_INVOKABLE void chooseEnvironmentFilter(int index);
    Q_INVOKABLE void chooseDateFilter(int index);
    Q_INVOKABLE void chooseSortMode(int index);
    /// "Clear Filters": search, menus and sort back to their defaults; the
    /// selection, the marks and the status line stay.
    Q_INVOKABLE void resetPublishedDraftListControls();
    /// "Select Visible" / "Deselect Visible"; clears the status line.
    Q_INVOKABLE void toggleSelectAllPublishedDraftsForBulkSelection();
    /// "Duplicate" in the ribbon: the marked records.
    Q_INVOKABLE void duplicateMarkedRecords();
    /// "Duplicate to Saved Draft" in the detail: the record shown alone, whatever is marked.
    Q_INVOKABLE void duplicateShownRecord();
    /// "Delete": raises the delete confirmation while something is marked.
    Q_INVOKABLE void requestDeleteMarkedRecords();
    /// A tap on a card.
    Q_INVOKABLE void selectRecord(const QString& recordID);
    /// A card's mark; clears the status line.
    Q_INVOKABLE void toggleMarked(const QString& recordID);
    /// The list pane came on screen: photos are looked at again and the list's
    /// selection and marks brought in line.
    Q_INVOKABLE void appeared();

    /// The confirmation of copying `targetIDs` (the marked records when none) into Saved Drafts.
    void presentPublishedDraftDuplicateConfirmation(const std::optional<std::vector<Uuid>>& targetIDs);
    /// What brings the selection and marks in line with the list (the main
    /// window's change observation); run when the pane comes on screen.
    void setSyncListPresentation(std::function<void()> sync) { syncListPresentation_ = std::move(sync); }

signals:
    void changed();

private:
    void refresh();
    /// Rebuilds the records' prepared entries and photos when the store's
    /// records or the photo folder changed (or, with `force`, when the
    /// folder's entries may have); true when rebuilt.
    bool ensureRecordCache(bool force = false);
    void ensureFilteredOrder();

    MainViewState& viewState_;
    AppStore& store_;

    // Once per store change.
    std::optional<std::uint64_t> cachedRevision_;
    std::filesystem::path cachedFolder_;
    std::uint64_t recordCacheGeneration_ = 0;
    std::vector<PublishedDraftListEntry> entries_;
    std::map<Uuid, std::vector<SavedDraftImage>> existingImagesByID_;
    /// The photo folder as the last look found it: its last change (none while
    /// it is missing), and whether the folder unchanged since holds the same photos.
    struct PhotoFolderLook {
        std::optional<std::filesystem::file_time_type> changedAt;
        bool settled = false;
    };
    std::optional<PhotoFolderLook> folderLook_;

    // Once per change of the records or a control.
    std::optional<std::pair<std::uint64_t, std::string>> filteredKey_;
    std::vector<Uuid> filteredIDs_;
    std::set<Uuid> visibleIDs_;

    // What the views last saw.
    std::optional<Uuid> seenSelectedID_;
    std::set<Uuid> seenMarks_;

    std::function<void()> syncListPresentation_;

    PublishedHistoryListModel listModel_{*this};
    PublishedDraftDetail detail_;
    /// Over a PublishedDraftPhotoSource.
    DraftPhotoGallery gallery_;
};

} // namespace quendral
