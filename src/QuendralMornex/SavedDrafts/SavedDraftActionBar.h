#pragma once
// The edit action bar of the saved draft the editor holds: its autosave badge and line,
// readiness summary and title, and the draft's actions (publish, convert a
// legacy Trading draft to business policies, restore an earlier version, the
// AI provider, Fill Blank Specifics, the last upload's log) with the rules
// that enable them, and the draft's status line.
//
// Only three actions write the store: the restore, the conversion's save
// (through the same save as every edit, so staged photos become the draft's)
// and nothing else; the rest open confirmations or change view state.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;
class MainViewState;
class SavedDraftAutosave;
class SavedDraftDetail;

class SavedDraftActionBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the saved draft action bar.")

    Q_PROPERTY(bool hasDraft READ hasDraft NOTIFY changed)
    Q_PROPERTY(bool showsAutosaveBadge READ showsAutosaveBadge NOTIFY changed)
    Q_PROPERTY(QString autosaveBadgeText READ autosaveBadgeText NOTIFY changed)
    Q_PROPERTY(QString autosaveBadgeSymbol READ autosaveBadgeSymbol NOTIFY changed)
    Q_PROPERTY(QColor autosaveBadgeTint READ autosaveBadgeTint NOTIFY changed)
    Q_PROPERTY(bool isReady READ isReady NOTIFY changed)
    /// The readiness issues of the draft as edited; the summary shows their count.
    Q_PROPERTY(QStringList readinessIssues READ readinessIssues NOTIFY changed)
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY displayTitleChanged)
    Q_PROPERTY(bool publishEnabled READ publishEnabled NOTIFY changed)
    Q_PROPERTY(bool isPublishing READ isPublishing NOTIFY changed)
    Q_PROPERTY(bool showsConvert READ showsConvert NOTIFY changed)
    Q_PROPERTY(bool convertEnabled READ convertEnabled NOTIFY changed)
    Q_PROPERTY(bool restoreEnabled READ restoreEnabled NOTIFY changed)
    /// [{versionID, label}], newest save first, at most eight. Made again
    /// only when the draft shown or its versions change, not per keystroke.
    Q_PROPERTY(QVariantList restorableVersions READ restorableVersions NOTIFY restorableVersionsChanged)
    /// The stored value of the provider the draft's AI operations use.
    Q_PROPERTY(QString selectedProvider READ selectedProvider NOTIFY changed)
    Q_PROPERTY(bool providerMenuEnabled READ providerMenuEnabled NOTIFY changed)
    Q_PROPERTY(bool fillEnabled READ fillEnabled NOTIFY changed)
    Q_PROPERTY(bool isFilling READ isFilling NOTIFY changed)
    Q_PROPERTY(bool showsAutosaveDetail READ showsAutosaveDetail NOTIFY changed)
    Q_PROPERTY(QString autosaveDetailText READ autosaveDetailText NOTIFY changed)
    Q_PROPERTY(QColor autosaveDetailTint READ autosaveDetailTint NOTIFY changed)
    Q_PROPERTY(bool showsStatusRow READ showsStatusRow NOTIFY changed)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed)
    Q_PROPERTY(bool showsOpenUploadLog READ showsOpenUploadLog NOTIFY changed)
    Q_PROPERTY(bool openUploadLogEnabled READ openUploadLogEnabled NOTIFY changed)

public:
    /// What the bar asks of the main view's other backends.
    struct Wiring {
        std::function<void(const Uuid& draftID)> presentPublishConfirmation;
        std::function<LLMProvider(const Uuid& draftID)> draftEditorLLMProvider;
        std::function<void(LLMProvider provider, const Uuid& draftID)> setDraftEditorLLMProvider;
        /// Opens the Fill Blank Specifics photo choice; empty: the choice is
        /// put into the view state with every photo ticked.
        std::function<void(DraftFillPhotoSelectionContext context)> presentDraftFillPhotoSelection;
        /// The autosave line under the bar (text and colour) of a draft.
        std::function<std::pair<QString, QColor>(const SavedListingDraft& draft)> autosaveDetail;
    };

    /// Everything passed in outlives the bar.
    SavedDraftActionBar(MainViewState& viewState, AppStore& store, SavedDraftDetail& detail,
                        DraftWorkingCopies& workingCopies, SavedDraftAutosave& autosave, QObject* parent = nullptr);

    Wiring& wiring() { return wiring_; }

    bool hasDraft() const;
    bool showsAutosaveBadge() const { return hasDraft(); }
    QString autosaveBadgeText() const;
    QString autosaveBadgeSymbol() const;
    QColor autosaveBadgeTint() const;
    bool isReady() const;
    QStringList readinessIssues() const;
    QString displayTitle() const;
    bool publishEnabled() const { return controls_.publishEnabled; }
    bool isPublishing() const { return controls_.isPublishWorking; }
    bool showsConvert() const { return controls_.showsConvert; }
    bool convertEnabled() const { return controls_.convertEnabled; }
    bool restoreEnabled() const { return controls_.restoreEnabled; }
    QVariantList restorableVersions() const;
    QString selectedProvider() const;
    bool providerMenuEnabled() const { return controls_.providerMenuEnabled; }
    bool fillEnabled() const { return controls_.fillEnabled; }
    bool isFilling() const { return controls_.isFillWorking; }
    bool showsAutosaveDetail() const { return hasDraft(); }
    QString autosaveDetailText() const;
    QColor autosaveDetailTint() const;
    bool showsStatusRow() const { return controls_.showsStatusRow; }
    QString statusMessage() const;
    bool showsOpenUploadLog() const { return controls_.showsOpenUploadLog; }
    bool openUploadLogEnabled() const { return controls_.openUploadLogEnabled; }
    const SavedDraftDetailPresenters::ActionBarControls& controls() const { return controls_; }

    Q_INVOKABLE void publish();
    /// Converts the working snapshot to the cached business policies and
    /// saves it; the account is checked again at the click.
    Q_INVOKABLE void convertToBusinessPolicies();
    Q_INVOKABLE void restoreVersion(const QString& versionID);
    Q_INVOKABLE void chooseProvider(const QString& provider);
    Q_INVOKABLE void fillBlankSpecifics();
    /// Opens the last upload's log: only a regular file inside the data
    /// folder's "logs" folder (links resolved); anything else is reported as
    /// "Draft upload log file not found: " and the path.
    Q_INVOKABLE void openUploadLog();

    /// Reads everything again; the detail's change calls it.
    void refresh();

signals:
    void changed();
    /// The title moves on every keystroke of the title field; the rest of the bar seldom does.
    void displayTitleChanged();
    void restorableVersionsChanged();

private:
    SavedDraftDetailPresenters::ActionBarState state() const;
    /// What the Restore Version menu shows is made of: each version's id,
    /// save time and title, and the locale its time is written in.
    struct RestorableVersion {
        Uuid id;
        Date savedAt;
        std::string title;
        friend bool operator==(const RestorableVersion&, const RestorableVersion&) = default;
    };
    struct RestorableVersionsKey {
        std::vector<RestorableVersion> versions;
        std::string localeID;
        friend bool operator==(const RestorableVersionsKey&, const RestorableVersionsKey&) = default;
    };
    RestorableVersionsKey restorableVersionsKey() const;
    /// Every value the bar's properties give, as one record: a refresh that
    /// leaves it as it was tells the view nothing.
    struct Shown {
        bool hasDraft = false;
        QString autosaveBadgeText;
        QString autosaveBadgeSymbol;
        QColor autosaveBadgeTint;
        bool isReady = false;
        QStringList readinessIssues;
        SavedDraftDetailPresenters::ActionBarControls controls;
        QString selectedProvider;
        QString autosaveDetailText;
        QColor autosaveDetailTint;
        QString statusMessage;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() const;
    /// Labels the menu's versions again when what they are made of changed since they were last labelled.
    void updateRestorableVersions() const;

    MainViewState& viewState_;
    AppStore& store_;
    SavedDraftDetail& detail_;
    DraftWorkingCopies& workingCopies_;
    SavedDraftAutosave& autosave_;
    Wiring wiring_;
    SavedDraftDetailPresenters::ActionBarControls controls_;
    std::optional<Shown> shown_;
    std::optional<QString> shownTitle_;
    /// What the versions were made of at the last refresh, and when they were last labelled.
    std::optional<RestorableVersionsKey> announcedVersionsKey_;
    mutable std::optional<RestorableVersionsKey> restorableVersionsKey_;
    mutable QVariantList restorableVersions_;
};

} // namespace quendral
