#pragma once
// The edit action bar of the draft selected in the draft queue: "Draft
// Editor" with the unsaved-changes badge, the readiness summary and the
// draft's title, and the actions on this one draft (its AI provider, Fill
// Blank Specifics, Publish, Save for Later, Revert) with the upload status of
// its last publish and that upload's log.
//
// It keeps nothing of the draft: every flag is read again from the main
// view's state and the store when either changes, and every action is the
// draft workflows' own (a confirmation, the photo choice, the save, the
// revert). The placing view names the draft through `rowId`.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftEditRules.h"

namespace quendral {

class AppStore;
class DraftWorkflowController;
class MainViewState;

class PostRunDraftEditActionBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the draft queue's action bar.")

    /// The queue row whose draft the bar acts on; empty for none.
    Q_PROPERTY(QString rowId READ rowId WRITE setRowId NOTIFY rowIdChanged)
    /// The row exists and its draft was built.
    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(bool showsUnsavedBadge READ showsUnsavedBadge NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
    /// The readiness issues of the draft as edited; the summary shows their count.
    Q_PROPERTY(QStringList readinessIssues READ readinessIssues NOTIFY changed)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY displayTitleChanged)
    /// The stored value of the provider the draft's AI actions use.
    Q_PROPERTY(QString selectedProvider READ selectedProvider NOTIFY changed)
    Q_PROPERTY(bool providerMenuEnabled READ providerMenuEnabled NOTIFY changed)
    Q_PROPERTY(bool fillEnabled READ fillEnabled NOTIFY changed)
    Q_PROPERTY(bool isFilling READ isFilling NOTIFY changed)
    Q_PROPERTY(bool publishEnabled READ publishEnabled NOTIFY changed)
    Q_PROPERTY(bool isPublishing READ isPublishing NOTIFY changed)
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool revertEnabled READ revertEnabled NOTIFY changed)
    Q_PROPERTY(bool showsStatusRow READ showsStatusRow NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool showsOpenUploadLog READ showsOpenUploadLog NOTIFY changed)
    Q_PROPERTY(bool openUploadLogEnabled READ openUploadLogEnabled NOTIFY changed)

public:
    /// What the main view lends the bar of its other backends.
    struct Wiring {
        /// The draft's working snapshot, else `fallback` (the run's unedited one).
        std::function<ListingEditorSnapshot(const Uuid& rowID, const ListingEditorSnapshot& fallback)> workingSnapshot;
        /// The readiness of the draft with this working snapshot.
        std::function<SavedDraftListingReadiness(const ImageRow& row, const ListingEditorSnapshot& snapshot)> readiness;
        /// Saves these queue drafts with these listings as saved drafts.
        std::function<void(const std::vector<Uuid>& rowIDs, const std::map<Uuid, ListingEditorSnapshot>& snapshots)>
            startDraftSave;
    };

    /// Everything passed in outlives the bar.
    PostRunDraftEditActionBar(MainViewState& viewState, AppStore& store, DraftWorkflowController& workflows,
                              Wiring wiring, QObject* parent = nullptr);

    Wiring& wiring() { return wiring_; }

    QString rowId() const { return rowIdText_; }
    void setRowId(const QString& rowId);

    bool hasDraft() const { return hasDraft_; }
    bool showsUnsavedBadge() const { return controls_.showsUnsavedBadge; }
    bool isReady() const { return readiness_.isReady(); }
    QStringList readinessIssues() const;
    QString displayTitle() const { return displayTitle_; }
    QString selectedProvider() const;
    bool providerMenuEnabled() const { return controls_.providerMenuEnabled; }
    bool fillEnabled() const { return controls_.fillEnabled; }
    bool isFilling() const { return controls_.isFilling; }
    bool publishEnabled() const { return controls_.publishEnabled; }
    bool isPublishing() const { return controls_.isPublishing; }
    bool saveEnabled() const { return controls_.saveEnabled; }
    bool isSaving() const { return controls_.isSaving; }
    bool revertEnabled() const { return controls_.revertEnabled; }
    bool showsStatusRow() const { return controls_.showsStatusRow; }
    QString statusMessage() const { return statusMessage_; }
    bool showsOpenUploadLog() const { return controls_.showsOpenUploadLog; }
    bool openUploadLogEnabled() const { return controls_.openUploadLogEnabled; }
    const PostRunDraftEditRules::ActionBarControls& controls() const { return controls_; }
    const SavedDraftListingReadiness& readiness() const { return readiness_; }

    Q_INVOKABLE void chooseProvider(const QString& provider);
    Q_INVOKABLE void fillBlankSpecifics();
    Q_INVOKABLE void publish();
    /// Saves the draft as it stands at the click (its working snapshot).
    Q_INVOKABLE void saveForLater();
    Q_INVOKABLE void revert();
    /// Opens the last upload's log: only a regular file inside the data
    /// folder's "logs" folder (links resolved); anything else is reported.
    Q_INVOKABLE void openUploadLog();

    /// Reads everything again.
    void refresh();

signals:
    void rowIdChanged();
    void displayTitleChanged();
    /// A value of the bar other than its title moved.
    void changed();

private:
    /// The selected row and its successful result; none when either is missing.
    std::optional<std::pair<ImageRow, RowRunResult>> draft() const;
    /// Tells the view of the values that moved since it was last told.
    void announce();
    /// Every value the bar's properties give but the title, as last announced.
    struct Shown {
        bool hasDraft = false;
        SavedDraftListingReadiness readiness;
        QString selectedProvider;
        QString statusMessage;
        PostRunDraftEditRules::ActionBarControls controls;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkflowController& workflows_;
    Wiring wiring_;
    QString rowIdText_;
    std::optional<Uuid> rowID_;

    bool hasDraft_ = false;
    QString displayTitle_;
    QString statusMessage_;
    SavedDraftListingReadiness readiness_;
    PostRunDraftEditRules::ActionBarControls controls_;
    // The readiness is evaluated again only when the draft it judged changed.
    std::optional<std::pair<ListingEditorSnapshot, std::vector<ImportedImage>>> judged_;
    std::optional<Shown> shown_;
    QString shownTitle_;
};

} // namespace quendral
