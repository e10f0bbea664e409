#pragma once
// The editor side of the saved drafts workspace: which draft it shows (the
// selected one while the list's filters keep it, else the list's first),
// that draft's values as currently edited and its live readiness, the empty
// state when there is nothing to show, the Fill Blank Specifics progress and
// result alert, and the draft editor sections it opens for the draft shown.
//
// It keeps nothing of its own but which draft the editor holds: every value
// is read from the main view's state and the store whenever they change. The
// action bar, readiness card, photo gallery and editor sections follow the
// draft the editor holds (`refreshed`): the one shown, or while the filters
// hide every draft, the one shown last, so that a search key that empties
// the list and the key that brings the draft back do not tear the editor
// down and make it again beneath the empty state.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;
class MainViewState;

class SavedDraftDetail : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the saved draft detail.")

    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(QString draftID READ draftIDText NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY changed)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
    Q_PROPERTY(QString marketplaceID READ marketplaceID NOTIFY changed)

public:
    /// What the detail asks of the editor sections it places.
    struct Wiring {
        /// Opens the title, category, specifics, condition, description,
        /// pricing and shipping cards for the draft, with the marketplace id.
        std::function<void(const Uuid& draftID, const QString& marketplaceID)> openSections;
        std::function<void()> closeSections;
        /// The category card's "Change" is disabled while true.
        std::function<void(bool disabled)> setCategoryActionDisabled;
        /// The list's live readiness rule, for a draft the list has not judged yet.
        std::function<SavedDraftListingReadiness(const SavedListingDraft& draft)> liveReadiness;
    };

    /// All three outlive the detail.
    SavedDraftDetail(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                     QObject* parent = nullptr);

    Wiring& wiring() { return wiring_; }

    /// The stored draft shown; null when the filtered list is empty.
    const SavedListingDraft* shownDraft() const;
    const std::optional<Uuid>& shownDraftID() const { return shownDraftID_; }
    /// The stored draft the editor holds: the one shown, else the one shown
    /// last while the store still has it (hidden behind the empty state).
    const SavedListingDraft* editorDraft() const;
    const std::optional<Uuid>& editorDraftID() const { return openedDraftID_; }
    /// The working snapshot of the draft the editor holds (without the marketplace stamp).
    ListingEditorSnapshot liveSnapshot() const;
    /// The working photo list of the draft the editor holds.
    std::vector<SavedDraftImage> liveImages() const;
    /// The readiness of the draft the editor holds as currently edited, the list's own answer.
    const SavedDraftListingReadiness& readiness() const { return readiness_; }

    bool hasDraft() const { return shownDraftID_.has_value(); }
    QString draftIDText() const;
    QString emptyTitle() const;
    QString emptyDescription() const;
    bool isReady() const { return readiness_.isReady(); }
    QString marketplaceID() const;
    /// While the category changes or the draft is being published.
    bool isCategoryActionDisabled() const;

    /// Reads everything again; the change signals call it.
    void refresh();

signals:
    /// One of the detail's own properties changed.
    void changed();
    /// The detail read everything again: anything the pane shows of the
    /// draft (the action bar, readiness card and gallery follow it) may have
    /// changed.
    void refreshed();

private:
    SavedDraftListingReadiness liveReadiness(const SavedListingDraft& draft) const;
    /// The detail's own properties, as one record.
    struct Shown {
        std::optional<Uuid> draftID;
        QString emptyTitle;
        QString emptyDescription;
        bool isReady = false;
        QString marketplaceID;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    std::optional<Shown> shown_;

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    Wiring wiring_;
    std::optional<Uuid> shownDraftID_;
    /// What the sections were last opened with: the draft the editor holds.
    std::optional<Uuid> openedDraftID_;
    QString openedMarketplaceID_;
    SavedDraftListingReadiness readiness_;
};

} // namespace quendral
