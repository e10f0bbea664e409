// Run contexts in the store: the default context files written into
// "contexts" and the scan of that folder into the run context list.
//
// The bodies here are the smallest that give start-up a context list: the
// default files, display names and selection rules come with the run context
// work.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <filesystem>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"

namespace quendral {

void AppStore::ensureDefaultRunContextFiles() {}

void AppStore::refreshRunContexts()
{
    std::vector<RunContextDefinition> contexts;
    try {
        for (const FolderEntry& entry : files::listFolder(locations_.contextDirectoryURL)) {
            if (text::lowercased(entry.path.extension().string()) != ".md") continue;
            const std::string id = entry.path.stem().string();
            contexts.push_back({.id = id, .displayName = id, .fileURL = Url::fromFilePath(entry.path)});
        }
    } catch (...) {
        runs_->setRunContexts({});
        runs_->setSelectedRunContextID({});
        RunSessionConfiguration configuration = runs_->activeRunConfiguration();
        configuration.runContextID.clear();
        runs_->setActiveRunConfiguration(std::move(configuration));
        setLastErrorMessage("Failed to load Draft Builder setups: " + errorDescription(std::current_exception()));
        return;
    }
    runs_->setRunContexts(std::move(contexts));
    const std::string preferred =
        RunContextCompositionCoordinator::preferredDefaultRunContextID(runs_->runContexts()).value_or("");
    if (!runs_->runContextWithID(runs_->selectedRunContextID())) runs_->setSelectedRunContextID(preferred);
    if (!runs_->runContextWithID(runs_->activeRunConfiguration().runContextID)) {
        RunSessionConfiguration configuration = runs_->activeRunConfiguration();
        configuration.runContextID = preferred.empty() ? runs_->selectedRunContextID() : preferred;
        runs_->setActiveRunConfiguration(std::move(configuration));
    }
}

} // namespace quendral
