// Run setup templates and last-used setups in the store: saving, pinning,
// renaming, deleting and listing templates, remembering the last setup used
// with each preset, and deleting run logs and results.

#include "QuendralMornex/RunStore/RunStore.h"

#include <utility>

#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateListCoordinator.h"

namespace quendral {

namespace {

RunSetupTemplateListCoordinator::Lists runSetupListsOf(const RunStore& runs)
{
    return {.templates = runs.runSetupTemplates(), .lastUsed = runs.lastUsedRunSetupSnapshotsByPresetID()};
}

RunSetupTemplateListCoordinator::Context runSetupListContext(const RunStoreRoot& store)
{
    return {.templatesFilePath = store.backings().runSetupTemplatesFilePath,
            .lastUsedFilePath = store.backings().lastRunSetupSnapshotFilePath,
            .normalizeConfiguration =
                [&store](const RunSessionConfiguration& configuration) {
                    return store.normalizedRunSessionConfiguration(configuration);
                },
            .now = store.now(),
            // A file the store did not read holds setups it does not show: never written over.
            .beforeWrite =
                [&store](const std::filesystem::path& file) {
                    const SellerFileReads& reads = store.sellerFileReads();
                    SellerFileReads::requireRead(file == store.backings().runSetupTemplatesFilePath
                                                     ? reads.runSetupTemplates
                                                     : reads.lastRunSetup,
                                                 file);
                }};
}

/// Publishes what changed and what the operation says of the error message.
void applyRunSetupLists(RunStoreRoot& store, RunStore& runs, const RunSetupTemplateListCoordinator::Lists& lists,
                        const RunSetupTemplateMessage& message)
{
    if (lists.templates != runs.runSetupTemplates()) runs.setRunSetupTemplates(lists.templates);
    if (lists.lastUsed != runs.lastUsedRunSetupSnapshotsByPresetID()) {
        runs.setLastUsedRunSetupSnapshotsByPresetID(lists.lastUsed);
    }
    switch (message.kind) {
    case RunSetupTemplateMessage::Kind::unchanged: break;
    case RunSetupTemplateMessage::Kind::cleared:
        store.setLastErrorMessage(MessageSource::runSetups, std::nullopt);
        break;
    case RunSetupTemplateMessage::Kind::set: store.setLastErrorMessage(MessageSource::runSetups, message.text); break;
    }
}

} // namespace

std::vector<RunSetupTemplate> RunStore::pinnedRunSetupTemplates() const
{
    return RunSetupTemplateListCoordinator::pinnedRunSetupTemplates(runSetupTemplates());
}

std::vector<RunSetupTemplate> RunStore::recentRunSetupTemplates() const
{
    return RunSetupTemplateListCoordinator::recentRunSetupTemplates(runSetupTemplates());
}

std::optional<RunSetupTemplate> RunStore::saveRunSetupTemplate(const std::string& name, bool isPinned,
                                                               const RunSessionConfiguration& configuration,
                                                               const std::optional<Uuid>& updating)
{
    auto lists = runSetupListsOf(*this);
    const auto outcome = RunSetupTemplateListCoordinator::saveRunSetupTemplate(
        lists, runSetupListContext(root_),
        {.name = name, .isPinned = isPinned, .configuration = configuration, .updating = updating});
    applyRunSetupLists(root_, *this, lists, outcome.message);
    return outcome.value;
}

bool RunStore::togglePinnedRunSetupTemplate(const Uuid& id)
{
    auto lists = runSetupListsOf(*this);
    const auto outcome = RunSetupTemplateListCoordinator::togglePinnedRunSetupTemplate(lists,
                                                                                       runSetupListContext(root_), id);
    applyRunSetupLists(root_, *this, lists, outcome.message);
    return outcome.value;
}

std::optional<RunSetupTemplate> RunStore::renameRunSetupTemplate(const Uuid& id, const std::string& name)
{
    auto lists = runSetupListsOf(*this);
    const auto outcome = RunSetupTemplateListCoordinator::renameRunSetupTemplate(lists, runSetupListContext(root_), id,
                                                                                 name);
    applyRunSetupLists(root_, *this, lists, outcome.message);
    return outcome.value;
}

bool RunStore::deleteRunSetupTemplate(const Uuid& id)
{
    auto lists = runSetupListsOf(*this);
    const auto outcome = RunSetupTemplateListCoordinator::deleteRunSetupTemplate(lists, runSetupListContext(root_), id);
    applyRunSetupLists(root_, *this, lists, outcome.message);
    return outcome.value;
}

void RunStore::rememberLastUsedRunSetup(const RunSessionConfiguration& configuration,
                                        const std::optional<Uuid>& sourceTemplateID)
{
    auto lists = runSetupListsOf(*this);
    const auto message = RunSetupTemplateListCoordinator::rememberLastUsedRunSetup(lists, runSetupListContext(root_),
                                                                                   configuration, sourceTemplateID);
    applyRunSetupLists(root_, *this, lists, message);
}

void RunStore::deleteAllRunLogFiles()
{
    std::vector<std::filesystem::path> found;
    for (const auto& file : RunUsageReportingCoordinator::listRunLogFiles(root_.locations().logsDirectoryPath)) {
        if (auto path = file.fileURL.filePath()) found.push_back(std::move(*path));
    }
    RunUsageReportingCoordinator::deleteFiles(found, root_.locations().logsDirectoryPath,
                                              RunUsageReportingCoordinator::runLogsErrorDomain);
}

void RunStore::deleteAllRunResultFiles()
{
    std::vector<std::filesystem::path> found;
    for (const auto& file : RunUsageReportingCoordinator::listRunResultFiles(root_.locations().resultsDirectoryPath)) {
        if (auto path = file.fileURL.filePath()) found.push_back(std::move(*path));
    }
    RunUsageReportingCoordinator::deleteFiles(found, root_.locations().resultsDirectoryPath,
                                              RunUsageReportingCoordinator::runResultsErrorDomain);
}

} // namespace quendral
