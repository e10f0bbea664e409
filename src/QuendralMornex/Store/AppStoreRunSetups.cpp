// Run setup templates and last-used setups in the store: saving, pinning,
// renaming, deleting and listing templates, remembering the last setup used
// with each preset, and deleting run logs and results.

#include "QuendralMornex/Store/AppStore.h"

#include <utility>

#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateListCoordinator.h"

namespace quendral {

namespace {

// A working copy of both lists. The coordinator changes the copy, and applyRunSetupLists later
// compares it with the store to see what to publish.
RunSetupTemplateListCoordinator::Lists runSetupListsOf(const RunStore& runs)
{
    return {.templates = runs.runSetupTemplates(), .lastUsed = runs.lastUsedRunSetupSnapshotsByPresetID()};
}

RunSetupTemplateListCoordinator::Context runSetupListContext(const AppStore& store)
{
    // The normaliser and the write check hold the store by reference. The context is thus meant
    // for the one operation it is built for, as a temporary in the call, and must not be kept
    // beyond the store's life.
    return {.templatesFileURL = store.backings().runSetupTemplatesFileURL,
            .lastUsedFileURL = store.backings().lastRunSetupSnapshotFileURL,
            .normalizeConfiguration =
                [&store](const RunSessionConfiguration& configuration) {
                    // Normalisation goes through the store's own rules, so a configuration kept in
                    // a setup is brought into the same form as one used to start a run.
                    return store.normalizedRunSessionConfiguration(configuration);
                },
            .now = store.now(),
            // A file the store did not read holds setups it does not show: never written over.
            .beforeWrite =
                [&store](const std::filesystem::path& file) {
                    // The path picks the read result to check: the templates file is matched by
                    // name, and any other path is taken to be the last-used file. A third file
                    // written through this context would be checked against the last-used result,
                    // so it would need a branch of its own.
                    const SellerFileReads& reads = store.sellerFileReads();
                    SellerFileReads::requireRead(file == store.backings().runSetupTemplatesFileURL
                                                     ? reads.runSetupTemplates
                                                     : reads.lastRunSetup,
                                                 file);
                }};
}

/// Publishes what changed and what the operation says of the error message.
void applyRunSetupLists(AppStore& store, const RunSetupTemplateListCoordinator::Lists& lists,
                        const RunSetupTemplateMessage& message)
{
    // Called after the coordinator is done, with the lists it worked on. The lists are published
    // first and the error message is settled after them, in the same call.
    RunStore& runs = *store.runs();
    // Each setter is called only when its list differs from what the store holds. Pinning a
    // template, for example, leaves the last-used setups unset and untouched if the coordinator
    // did not change them.
    if (lists.templates != runs.runSetupTemplates()) runs.setRunSetupTemplates(lists.templates);
    if (lists.lastUsed != runs.lastUsedRunSetupSnapshotsByPresetID()) {
        runs.setLastUsedRunSetupSnapshotsByPresetID(lists.lastUsed);
    }
    // The three kinds are distinct on purpose: `unchanged` leaves an earlier error on show,
    // `cleared` removes it, and `set` replaces it with the operation's text. Treating `unchanged`
    // like `cleared` would wipe errors that have nothing to do with setups.
    switch (message.kind) {
    case RunSetupTemplateMessage::Kind::unchanged: break;
    case RunSetupTemplateMessage::Kind::cleared: store.setLastErrorMessage(std::nullopt); break;
    case RunSetupTemplateMessage::Kind::set: store.setLastErrorMessage(message.text); break;
    }
}

} // namespace

// Worked out from the current templates at each call; nothing is cached, so there is no second
// list to keep in step when a template changes.
std::vector<RunSetupTemplate> AppStore::pinnedRunSetupTemplates() const
{
    return RunSetupTemplateListCoordinator::pinnedRunSetupTemplates(runs_->runSetupTemplates());
}

std::vector<RunSetupTemplate> AppStore::recentRunSetupTemplates() const
{
    return RunSetupTemplateListCoordinator::recentRunSetupTemplates(runs_->runSetupTemplates());
}

// The pattern shared by the template operations below: copy the lists, let the coordinator work on
// the copy, publish the differences and the message, then return the coordinator's value.
// `updating` names an existing template to save into, and is none when no such template is meant.
std::optional<RunSetupTemplate> AppStore::saveRunSetupTemplate(const std::string& name, bool isPinned,
                                                               const RunSessionConfiguration& configuration,
                                                               const std::optional<Uuid>& updating)
{
    auto lists = runSetupListsOf(*runs_);
    // The coordinator gets the local copy, not the store's lists. If an exception leaves this
    // call, applyRunSetupLists is not reached and the store keeps the lists it had.
    const auto outcome = RunSetupTemplateListCoordinator::saveRunSetupTemplate(
        lists, runSetupListContext(*this),
        {.name = name, .isPinned = isPinned, .configuration = configuration, .updating = updating});
    // Applied whatever the outcome's value is, so the message of an operation that gave no
    // template still reaches the user.
    applyRunSetupLists(*this, lists, outcome.message);
    return outcome.value;
}

bool AppStore::togglePinnedRunSetupTemplate(const Uuid& id)
{
    auto lists = runSetupListsOf(*runs_);
    // Works by id on the copied lists. The returned flag is the coordinator's own and is passed on
    // as it is; any error text travels separately in the message.
    const auto outcome = RunSetupTemplateListCoordinator::togglePinnedRunSetupTemplate(lists,
                                                                                       runSetupListContext(*this), id);
    applyRunSetupLists(*this, lists, outcome.message);
    return outcome.value;
}

std::optional<RunSetupTemplate> AppStore::renameRunSetupTemplate(const Uuid& id, const std::string& name)
{
    auto lists = runSetupListsOf(*runs_);
    // Returns what the coordinator gives for the renamed template, or none. The name is passed on
    // untouched, so whatever is done about blank or repeated names is decided in the coordinator
    // and not here.
    const auto outcome = RunSetupTemplateListCoordinator::renameRunSetupTemplate(lists, runSetupListContext(*this), id,
                                                                                 name);
    applyRunSetupLists(*this, lists, outcome.message);
    return outcome.value;
}

bool AppStore::deleteRunSetupTemplate(const Uuid& id)
{
    auto lists = runSetupListsOf(*runs_);
    // The shared context brings the write check along, so a deletion goes through the same check
    // before its file is written as a save does.
    const auto outcome = RunSetupTemplateListCoordinator::deleteRunSetupTemplate(lists, runSetupListContext(*this), id);
    applyRunSetupLists(*this, lists, outcome.message);
    return outcome.value;
}

// Unlike the template operations this one has no value to return: the coordinator gives back just
// a message. A caller that wants to know of a failure has to look at the store's last error
// message.
void AppStore::rememberLastUsedRunSetup(const RunSessionConfiguration& configuration,
                                        const std::optional<Uuid>& sourceTemplateID)
{
    auto lists = runSetupListsOf(*runs_);
    const auto message = RunSetupTemplateListCoordinator::rememberLastUsedRunSetup(lists, runSetupListContext(*this),
                                                                                   configuration, sourceTemplateID);
    applyRunSetupLists(*this, lists, message);
}

void AppStore::deleteAllRunLogFiles()
{
    // The paths are collected first and deleted in one call afterwards, so the directory is not
    // changed while it is being listed.
    std::vector<std::filesystem::path> found;
    for (const auto& file : RunUsageReportingCoordinator::listRunLogFiles(locations_.logsDirectoryURL)) {
        // An entry whose URL has no local path is left out of the deletion and does not stop the
        // others.
        if (auto path = file.fileURL.filePath()) found.push_back(std::move(*path));
    }
    // The directory goes along with the paths, and the error domain marks a failure as one about
    // logs. The result deletion below differs in just these arguments and its listing call, so a
    // change to one usually belongs in the other.
    RunUsageReportingCoordinator::deleteFiles(found, locations_.logsDirectoryURL,
                                              RunUsageReportingCoordinator::runLogsErrorDomain);
}

void AppStore::deleteAllRunResultFiles()
{
    std::vector<std::filesystem::path> found;
    // The same two steps as for the logs, on the results directory: gather every path first, then
    // delete them together under the results' own error domain.
    for (const auto& file : RunUsageReportingCoordinator::listRunResultFiles(locations_.resultsDirectoryURL)) {
        if (auto path = file.fileURL.filePath()) found.push_back(std::move(*path));
    }
    RunUsageReportingCoordinator::deleteFiles(found, locations_.resultsDirectoryURL,
                                              RunUsageReportingCoordinator::runResultsErrorDomain);
}

} // namespace quendral
