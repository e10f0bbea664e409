#include "QuendralMornex/RunStore/RunStore.h"

#include <utility>

namespace quendral {

RunStore::RunStore(RunStoreRoot& root, QObject* parent) : QObject(parent), root_(root) {}

void RunStore::setRunContexts(std::vector<RunContextDefinition> value)
{
    runContexts_ = std::move(value);
    runContextIndexByID_.clear();
    for (std::size_t index = 0; index < runContexts_.size(); ++index) {
        runContextIndexByID_.try_emplace(runContexts_[index].id, index);
    }
    emit runContextsChanged();
}

void RunStore::setSelectedRunContextID(std::string value)
{
    if (value == selectedRunContextID_) return;
    selectedRunContextID_ = std::move(value);
    emit selectedRunContextIDChanged();
}

void RunStore::setActiveRunConfiguration(RunSessionConfiguration value)
{
    activeRunConfiguration_ = std::move(value);
    emit activeRunConfigurationChanged();
}

void RunStore::setRunAdditionalInstructions(std::string value)
{
    if (value == runAdditionalInstructions_) return;
    runAdditionalInstructions_ = std::move(value);
    emit runAdditionalInstructionsChanged();
}

void RunStore::setRunSetupTemplates(std::vector<RunSetupTemplate> value)
{
    runSetupTemplates_ = std::move(value);
    emit runSetupTemplatesChanged();
}

void RunStore::setLastUsedRunSetupSnapshotsByPresetID(std::map<RunPresetID, LastUsedRunSetupSnapshot> value)
{
    lastUsedRunSetupSnapshotsByPresetID_ = std::move(value);
    emit lastUsedRunSetupSnapshotsByPresetIDChanged();
}

void RunStore::setIsRunningRows(bool value)
{
    if (value == isRunningRows_) return;
    const bool wasInProgress = isRunInProgress();
    isRunningRows_ = std::move(value);
    emit isRunningRowsChanged();
    if (isRunInProgress() != wasInProgress) emit isRunInProgressChanged();
}

void RunStore::setIsStopRunRequested(bool value)
{
    if (value == isStopRunRequested_) return;
    isStopRunRequested_ = std::move(value);
    emit isStopRunRequestedChanged();
}

void RunStore::setRunProgressMessage(std::optional<std::string> value)
{
    if (value == runProgressMessage_) return;
    runProgressMessage_ = std::move(value);
    emit runProgressMessageChanged();
}

void RunStore::setRunWarningMessage(std::optional<std::string> value)
{
    if (value == runWarningMessage_) return;
    runWarningMessage_ = std::move(value);
    emit runWarningMessageChanged();
}

void RunStore::setPreRunWarningMessage(std::optional<std::string> value)
{
    if (value == preRunWarningMessage_) return;
    preRunWarningMessage_ = std::move(value);
    emit preRunWarningMessageChanged();
}

void RunStore::setLastRunSummaryMessage(std::optional<std::string> value)
{
    if (value == lastRunSummaryMessage_) return;
    lastRunSummaryMessage_ = std::move(value);
    emit lastRunSummaryMessageChanged();
}

void RunStore::setLastRunLogFilePath(std::optional<std::string> value)
{
    if (value == lastRunLogFilePath_) return;
    lastRunLogFilePath_ = std::move(value);
    emit lastRunLogFilePathChanged();
}

void RunStore::setLastRunResultsFilePath(std::optional<std::string> value)
{
    if (value == lastRunResultsFilePath_) return;
    lastRunResultsFilePath_ = std::move(value);
    emit lastRunResultsFilePathChanged();
}

void RunStore::setRunUsageReports(std::vector<RunUsageReport> value)
{
    setSharedRunUsageReports(std::make_shared<const std::vector<RunUsageReport>>(std::move(value)));
}

void RunStore::setSharedRunUsageReports(std::shared_ptr<const std::vector<RunUsageReport>> value)
{
    runUsageReports_ = value ? std::move(value) : std::make_shared<const std::vector<RunUsageReport>>();
    unloadedRunUsageReportCount_.reset();
    runUsageReportCountKnown_ = true;
    emit runUsageReportsChanged();
}

void RunStore::setUnloadedRunUsageReportCount(std::size_t count)
{
    unloadedRunUsageReportCount_ = count;
    runUsageReportCountKnown_ = true;
    emit runUsageReportsChanged();
}

void RunStore::setActiveRunOperationID(std::optional<Uuid> value)
{
    if (value == activeRunOperationID_) return;
    const bool wasInProgress = isRunInProgress();
    activeRunOperationID_ = std::move(value);
    emit activeRunOperationIDChanged();
    if (isRunInProgress() != wasInProgress) emit isRunInProgressChanged();
}

const RunContextDefinition* RunStore::runContextWithID(const std::string& id) const
{
    const auto it = runContextIndexByID_.find(id);
    return it == runContextIndexByID_.end() ? nullptr : &runContexts_[it->second];
}

const RunSetupTemplate* RunStore::runSetupTemplateWithID(const Uuid& id) const
{
    for (const RunSetupTemplate& element : runSetupTemplates_) {
        if (element.id == id) return &element;
    }
    return nullptr;
}

const RunUsageReport* RunStore::runUsageReportWithID(const Uuid& id) const
{
    for (const RunUsageReport& element : *runUsageReports_) {
        if (element.id == id) return &element;
    }
    return nullptr;
}

} // namespace quendral
