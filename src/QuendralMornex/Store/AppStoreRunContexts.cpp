// Run contexts in the store: the default context files written into
// "contexts" and the scan of that folder into the run context list.

#include "QuendralMornex/Store/AppStore.h"

#include <QCoreApplication>

#include <filesystem>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextFilesCoordinator.h"

namespace quendral {

namespace {

/// The resources folder beside the executable, whose "DefaultContexts" (and
/// top-level "*.md" files) ship newer default texts. None without a running
/// application (the store's tests), which leaves the built-in texts.
std::optional<std::filesystem::path> shippedContextResources()
{
    if (!QCoreApplication::instance()) return std::nullopt;
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "resources";
}

} // namespace

void AppStore::ensureDefaultRunContextFiles()
{
    RunContextFilesCoordinator::ensureDefaultRunContextFiles(locations_.contextFolder, shippedContextResources());
}

void AppStore::refreshRunContexts()
{
    std::vector<RunContextDefinition> contexts;
    try {
        contexts = RunContextFilesCoordinator::scanRunContexts(locations_.contextFolder);
    } catch (...) {
        runs_->setRunContexts({});
        runs_->setSelectedRunContextID({});
        RunSessionConfiguration configuration = runs_->activeRunConfiguration();
        configuration.runContextID.clear();
        runs_->setActiveRunConfiguration(std::move(configuration));
        setLastErrorMessage(MessageSource::runSetups,
                            "Failed to load Draft Builder setups: " + errorReason(std::current_exception()));
        return;
    }
    runs_->setRunContexts(contexts);
    const auto selection = RunContextFilesCoordinator::refreshedSelection(
        contexts, {.selectedRunContextID = runs_->selectedRunContextID(),
                   .configurationRunContextID = runs_->activeRunConfiguration().runContextID});
    if (selection.selectedRunContextID != runs_->selectedRunContextID()) {
        runs_->setSelectedRunContextID(selection.selectedRunContextID);
    }
    if (selection.configurationRunContextID != runs_->activeRunConfiguration().runContextID) {
        RunSessionConfiguration configuration = runs_->activeRunConfiguration();
        configuration.runContextID = selection.configurationRunContextID;
        runs_->setActiveRunConfiguration(std::move(configuration));
    }
}

} // namespace quendral
