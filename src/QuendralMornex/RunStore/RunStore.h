#pragma once
// The store's runs: the run contexts and the setup of the next run, the
// seller workspace's run setup templates and last-used setups, the running
// run's flags and texts, and the AI usage reports of every run.
//
// State only: the store's operations (AppStore) read and change it; each
// setter announces its change, and a list with id lookups rebuilds them.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/AIPricing.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class RunStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store owns it.")

public:
    explicit RunStore(QObject* parent = nullptr);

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
    /// The AI usage reports of all runs and actions.
    const std::vector<RunUsageReport>& runUsageReports() const { return *runUsageReports_; }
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
    std::vector<RunContextDefinition> runContexts_;
    std::string selectedRunContextID_;
    RunSessionConfiguration activeRunConfiguration_{RunSessionConfiguration::generalItemIdentification()};
    std::string runAdditionalInstructions_;
    std::vector<RunSetupTemplate> runSetupTemplates_;
    std::map<RunPresetID, LastUsedRunSetupSnapshot> lastUsedRunSetupSnapshotsByPresetID_;
    bool isRunningRows_ = false;
    bool isStopRunRequested_ = false;
    std::optional<std::string> runProgressMessage_;
    std::optional<std::string> runWarningMessage_;
    std::optional<std::string> preRunWarningMessage_;
    std::optional<std::string> lastRunSummaryMessage_;
    std::optional<std::string> lastRunLogFilePath_;
    std::optional<std::string> lastRunResultsFilePath_;
    std::shared_ptr<const std::vector<RunUsageReport>> runUsageReports_{
        std::make_shared<const std::vector<RunUsageReport>>()};
    AIPricingCatalog aiPricingCatalog_{AIPricingCatalog::localDefault()};
    std::optional<Uuid> activeRunOperationID_;
    std::map<std::string, std::size_t> runContextIndexByID_;
};

} // namespace quendral
