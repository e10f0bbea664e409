#pragma once
// The store's runs: the run contexts and the setup of the next run, the
// seller workspace's run setup templates and last-used setups, the running
// run's flags and texts, and the AI usage reports of every run; with the
// operations that are this area's own: starting, following and stopping a
// run, its results files, the templates and last-used setups, and the run
// workspace of each preset with the fixed-count intake.
//
// Each setter announces its change. What the operations need of the rest of
// the store comes through `RunStoreRoot`; the run wiring (the coordinators'
// bundles, which reach every area) stays with the root.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/AIPricing.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/RunStore/RunStoreRoot.h"

namespace quendral {

class RunFileLogger;
struct RunCoordinators;

class RunStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")

public:
    RunStore(RunStoreRoot& root, QObject* parent = nullptr);

    /// The run contexts found in the contexts folder, in file-name order.
    const std::vector<RunContextDefinition>& runContexts() const { return runContexts_; }
    void setRunContexts(std::vector<RunContextDefinition> value);
    /// The run context chosen for the next run.
    const std::string& selectedRunContextID() const { return selectedRunContextID_; }
    void setSelectedRunContextID(std::string value);
    /// The setup of the next run.
    const RunSessionConfiguration& activeRunConfiguration() const { return activeRunConfiguration_; }
    void setActiveRunConfiguration(RunSessionConfiguration value);
    /// The active setup's additional instructions as edited.
    const std::string& runAdditionalInstructions() const { return runAdditionalInstructions_; }
    void setRunAdditionalInstructions(std::string value);
    /// The current seller workspace's saved run setups.
    const std::vector<RunSetupTemplate>& runSetupTemplates() const { return runSetupTemplates_; }
    void setRunSetupTemplates(std::vector<RunSetupTemplate> value);
    /// The last setup used with each preset.
    const std::map<RunPresetID, LastUsedRunSetupSnapshot>& lastUsedRunSetupSnapshotsByPresetID() const
    {
        return lastUsedRunSetupSnapshotsByPresetID_;
    }
    void setLastUsedRunSetupSnapshotsByPresetID(std::map<RunPresetID, LastUsedRunSetupSnapshot> value);
    /// A run's rows are under way (its preparation is over).
    const bool& isRunningRows() const { return isRunningRows_; }
    void setIsRunningRows(bool value);
    /// A run holds the workspace: from its start, while it prepares, until it
    /// has ended. Its lock is taken at the start and `isRunningRows` waits for
    /// the rows, so either says so. Everything a run refuses, or hides while
    /// it goes on, asks this.
    bool isRunInProgress() const { return isRunningRows_ || activeRunOperationID_.has_value(); }
    /// The seller asked the run to stop after the current row.
    const bool& isStopRunRequested() const { return isStopRunRequested_; }
    void setIsStopRunRequested(bool value);
    /// The progress line of the running run.
    const std::optional<std::string>& runProgressMessage() const { return runProgressMessage_; }
    void setRunProgressMessage(std::optional<std::string> value);
    /// Warnings gathered during the run.
    const std::optional<std::string>& runWarningMessage() const { return runWarningMessage_; }
    void setRunWarningMessage(std::optional<std::string> value);
    /// A warning shown before a run starts.
    const std::optional<std::string>& preRunWarningMessage() const { return preRunWarningMessage_; }
    void setPreRunWarningMessage(std::optional<std::string> value);
    /// The summary of the last finished run.
    const std::optional<std::string>& lastRunSummaryMessage() const { return lastRunSummaryMessage_; }
    void setLastRunSummaryMessage(std::optional<std::string> value);
    /// The last run's log file.
    const std::optional<std::string>& lastRunLogFilePath() const { return lastRunLogFilePath_; }
    void setLastRunLogFilePath(std::optional<std::string> value);
    /// The last run's results file.
    const std::optional<std::string>& lastRunResultsFilePath() const { return lastRunResultsFilePath_; }
    void setLastRunResultsFilePath(std::optional<std::string> value);
    /// The AI usage reports of all runs and actions, once loaded (see
    /// runUsageReportsLoaded); empty until then.
    const std::vector<RunUsageReport>& runUsageReports() const { return *runUsageReports_; }
    /// How many reports there are: the list's size, or, while the list is
    /// not loaded, how many start-up counted in the file.
    std::size_t runUsageReportCount() const { return unloadedRunUsageReportCount_.value_or(runUsageReports_->size()); }
    /// The same, once start-up has counted the file or a list was set; none
    /// before, when the empty list says nothing of the file.
    std::optional<std::size_t> knownRunUsageReportCount() const
    {
        return runUsageReportCountKnown_ ? std::optional(runUsageReportCount()) : std::nullopt;
    }
    /// False while start-up has only counted the reports: the list is read
    /// when something first needs it (the AppStore's requestRunUsageReports).
    bool runUsageReportsLoaded() const { return !unloadedRunUsageReportCount_; }
    /// The count of a list not loaded; a list set later replaces it.
    void setUnloadedRunUsageReportCount(std::size_t count);
    void setRunUsageReports(std::vector<RunUsageReport> value);
    /// The same list, shared: the writer of the reports file hands over the
    /// list it wrote without a copy, and a list let go is freed where its last
    /// holder lets it go.
    const std::shared_ptr<const std::vector<RunUsageReport>>& sharedRunUsageReports() const { return runUsageReports_; }
    void setSharedRunUsageReports(std::shared_ptr<const std::vector<RunUsageReport>> value);
    /// The prices that usage costs are estimated with: the built-in catalog.
    const AIPricingCatalog& aiPricingCatalog() const { return aiPricingCatalog_; }
    /// The running run's operation lock.
    const std::optional<Uuid>& activeRunOperationID() const { return activeRunOperationID_; }
    void setActiveRunOperationID(std::optional<Uuid> value);
    const std::map<std::string, std::size_t>& runContextIndexByID() const { return runContextIndexByID_; }
    /// The element with that id, through the id lookup; null when there is none.
    const RunContextDefinition* runContextWithID(const std::string& id) const;
    /// The first element with that id, searching the list in order; null when there is none.
    const RunSetupTemplate* runSetupTemplateWithID(const Uuid& id) const;
    /// The first element with that id, searching the list in order; null when there is none.
    const RunUsageReport* runUsageReportWithID(const Uuid& id) const;

    // --- Runs: start, progress and stop (RunAllRows.cpp) ----------------------------
    // A run is one job of the root's `jobs()`: its preparation and rows run on
    // a worker, and every closure that reads or changes store state hops to
    // the UI thread. Its token fires only when the store closes; Stop sets the
    // flag the row loop reads before each row.

    /// Starts a run of the current rows. Refused, changing nothing, while a
    /// run holds its lock, preparation included.
    void runAllRows();
    /// The coordinators a run goes through; tests put fakes in their place.
    void setRunCoordinators(RunCoordinators coordinators);
    /// The run's log "run-<yyyyMMdd-HHmmss>.log" in "logs"; null when it cannot be opened.
    std::shared_ptr<RunFileLogger> makeRunLogger(Date startedAt) const;
    /// Asks the running run to stop once the current group is done.
    void requestStopRun();

    // --- Run results files (RunResults.cpp) -------------------------------------------
    // A run's finalisation writes one, also for a stopped run, on the UI
    // thread: "results/run-<stamp>.csv", the stamp of the run's log file.
    // Each returns the file and throws the file system's error; the folder is
    // not created, and a file already there is replaced whole.

    /// A run's rows and the four per-row maps of its loop.
    struct RunResultsCSVRequest {
        Date runStartedAt;
        const std::vector<ImageRow>& rowSnapshot;
        const std::map<Uuid, RowRunResult>& rowRunResultsByRowID;
        const std::map<Uuid, RowQueueStatus>& queueStatusByRowID;
        const std::map<Uuid, Date>& rowRunStartedAtByRowID;
        const std::map<Uuid, Date>& rowRunEndedAtByRowID;
    };
    /// What a run's results file takes from the store, read on the UI thread,
    /// so that the file itself is made and written (and synced) on the run's
    /// worker.
    struct RunResultsFileStoreState {
        std::map<Uuid, RowQueueStatus> queueStatusByRowID;
        std::map<Uuid, std::string> rowNotesByRowID;
        std::filesystem::path resultsFolder;
    };
    RunResultsFileStoreState runResultsFileStoreState() const;
    /// The 62-column Draft Builder file: every row of the snapshot, its status
    /// as the store now holds it ("queued" when none; a queued row gets no
    /// result columns) and its note.
    std::filesystem::path writeRunResultsCSV(const RunResultsCSVRequest& run, const RunContextDefinition& runContext,
                                             const std::string& model);
    /// The same from the store's state as read before; any thread.
    static std::filesystem::path writeRunResultsCSV(const RunResultsCSVRequest& run,
                                                    const RunResultsFileStoreState& store,
                                                    const RunContextDefinition& runContext, const std::string& model);
    /// The Fast ID quick-estimate file: the rows that finished, with
    /// "suggested_category" when the run's setup has category suggestions on.
    std::filesystem::path writeFastIdentificationResultsCSV(const RunResultsCSVRequest& run,
                                                            const RunSessionConfiguration& configuration);
    /// The same into `resultsFolder`; any thread.
    static std::filesystem::path writeFastIdentificationResultsCSV(const RunResultsCSVRequest& run,
                                                                   const RunSessionConfiguration& configuration,
                                                                   const std::filesystem::path& resultsFolder);

    // --- Run setup templates and last-used setups (RunSetups.cpp) ---------------------

    std::vector<RunSetupTemplate> pinnedRunSetupTemplates() const;
    std::vector<RunSetupTemplate> recentRunSetupTemplates() const;
    /// The saved or updated template; none when the name is blank or the file
    /// could not be written (told in the root's `lastErrorMessage`).
    std::optional<RunSetupTemplate> saveRunSetupTemplate(const std::string& name, bool isPinned,
                                                         const RunSessionConfiguration& configuration,
                                                         const std::optional<Uuid>& updating);
    bool togglePinnedRunSetupTemplate(const Uuid& id);
    std::optional<RunSetupTemplate> renameRunSetupTemplate(const Uuid& id, const std::string& name);
    bool deleteRunSetupTemplate(const Uuid& id);
    void rememberLastUsedRunSetup(const RunSessionConfiguration& configuration,
                                  const std::optional<Uuid>& sourceTemplateID);
    /// Deletes every visible regular file in "logs"; throws the first failure.
    void deleteAllRunLogFiles();
    /// Deletes every visible regular file in "results"; throws the first failure.
    void deleteAllRunResultFiles();

    // --- Run workspaces per preset, fixed-count intake (WorkflowWorkspace.cpp) ---------
    // A false result means the operation did not apply and nothing changed.

    /// Makes the configuration the active one and brings out its preset's workspace.
    void applyRunConfiguration(const RunSessionConfiguration& configuration);
    /// Starts a fresh, empty intake for the configuration; the files of the
    /// workspace it discards are deleted. False while a run is in progress.
    bool beginFixedCountRowBuildWorkflow(const RunSessionConfiguration& configuration);
    // The three intake phase checks live with the root's run gating.
    /// Deletes the selected library photos, files included, during intake.
    bool deleteSelectedFixedCountIntakeImages();
    /// Deletes every library photo, files included, during intake.
    bool emptyFixedCountIntake();
    /// Cuts the library, in name order, into rows of the fixed count for review.
    bool buildFixedCountReviewRows();
    /// Discards one built row and its photo files.
    bool removeFixedCountBuiltRow(const Uuid& rowID);
    bool returnFixedCountBuiltRowsToIntake();
    /// Makes the reviewed rows the run's rows; the build is over.
    bool commitFixedCountBuiltRowsToRun();

signals:
    void runContextsChanged();
    void selectedRunContextIDChanged();
    void activeRunConfigurationChanged();
    void runAdditionalInstructionsChanged();
    void runSetupTemplatesChanged();
    void lastUsedRunSetupSnapshotsByPresetIDChanged();
    void isRunningRowsChanged();
    void isRunInProgressChanged();
    void isStopRunRequestedChanged();
    void runProgressMessageChanged();
    void runWarningMessageChanged();
    void preRunWarningMessageChanged();
    void lastRunSummaryMessageChanged();
    void lastRunLogFilePathChanged();
    void lastRunResultsFilePathChanged();
    void runUsageReportsChanged();
    void activeRunOperationIDChanged();

private:
    /// Removes the library photos and deletes their files.
    bool deleteAvailableImages(const std::set<Uuid>& ids);

    RunStoreRoot& root_;
    /// The run's coordinators; null: the real ones.
    std::shared_ptr<const RunCoordinators> runCoordinators_;
    std::vector<RunContextDefinition> runContexts_;
    std::string selectedRunContextID_;
    RunSessionConfiguration activeRunConfiguration_{RunSessionConfiguration::generalItemIdentification()};
    std::string runAdditionalInstructions_;
    std::vector<RunSetupTemplate> runSetupTemplates_;
    std::map<RunPresetID, LastUsedRunSetupSnapshot> lastUsedRunSetupSnapshotsByPresetID_;
    bool isRunningRows_ = false;
    bool isStopRunRequested_ = false;
    /// Cancelled by the seller's Stop of the current run: a photo's decode
    /// under way for the run ends there, while its calls still finish.
    CancellationToken runStop_;
    std::optional<std::string> runProgressMessage_;
    std::optional<std::string> runWarningMessage_;
    std::optional<std::string> preRunWarningMessage_;
    std::optional<std::string> lastRunSummaryMessage_;
    std::optional<std::string> lastRunLogFilePath_;
    std::optional<std::string> lastRunResultsFilePath_;
    std::shared_ptr<const std::vector<RunUsageReport>> runUsageReports_{
        std::make_shared<const std::vector<RunUsageReport>>()};
    std::optional<std::size_t> unloadedRunUsageReportCount_;
    bool runUsageReportCountKnown_ = false;
    AIPricingCatalog aiPricingCatalog_{AIPricingCatalog::localDefault()};
    std::optional<Uuid> activeRunOperationID_;
    std::map<std::string, std::size_t> runContextIndexByID_;
};

} // namespace quendral
