#pragma once
// The store's run setup templates and last-used setups of the active seller
// workspace: saving, pinning, renaming and deleting templates, remembering the
// setup last used with a preset, each written at once to the workspace's two
// files. Deleting and remembering put both lists back when a write fails; a
// save, pin or rename keeps its change in memory. Each operation answers what
// becomes of the store's error message.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

namespace quendral {

/// What an operation does to the store's error message.
struct RunSetupTemplateMessage {
    enum class Kind { unchanged, cleared, set };
    Kind kind = Kind::unchanged;
    std::string text{};

    static RunSetupTemplateMessage cleared() { return {Kind::cleared, {}}; }
    static RunSetupTemplateMessage set(std::string text) { return {Kind::set, std::move(text)}; }

    friend bool operator==(const RunSetupTemplateMessage&, const RunSetupTemplateMessage&) = default;
};

namespace RunSetupTemplateListCoordinator {

/// The active workspace's lists, as the store holds them.
struct Lists {
    /// In display order.
    std::vector<RunSetupTemplate> templates{};
    RunSetupStorageCoordinator::LastUsedRunSetupSnapshots lastUsed{};

    friend bool operator==(const Lists&, const Lists&) = default;
};

/// Where the lists are written, and what every operation reads of the store.
struct Context {
    std::filesystem::path templatesFilePath{};
    std::filesystem::path lastUsedFilePath{};
    /// Every stored configuration goes through it.
    RunSetupStorageCoordinator::NormalizeConfiguration normalizeConfiguration{};
    Date now{};
    /// Runs before either file is written, with its location; a throw fails
    /// that write as a write error would. Empty: nothing runs.
    std::function<void(const std::filesystem::path& file)> beforeWrite{};
};

template <class T>
struct Outcome {
    T value{};
    RunSetupTemplateMessage message{};
};

inline constexpr const char* templateNameRequiredMessage = "Template name is required.";

/// The first template with the id, searching from the front.
std::optional<RunSetupTemplate> runSetupTemplate(const std::vector<RunSetupTemplate>& templates, const Uuid& id);
std::vector<RunSetupTemplate> pinnedRunSetupTemplates(const std::vector<RunSetupTemplate>& templates);
std::vector<RunSetupTemplate> recentRunSetupTemplates(const std::vector<RunSetupTemplate>& templates);

/// Saves a new template, or replaces the one `request.updating` names (keeping
/// its id, creation and last use). A blank name refuses.
Outcome<std::optional<RunSetupTemplate>> saveRunSetupTemplate(
    Lists& lists, const Context& context, const RunSetupTemplateWorkflowCoordinator::TemplateSaveRequest& request);
/// Flips the pin; false for an unknown id (message unchanged) or a failed write.
Outcome<bool> togglePinnedRunSetupTemplate(Lists& lists, const Context& context, const Uuid& id);
Outcome<std::optional<RunSetupTemplate>> renameRunSetupTemplate(Lists& lists, const Context& context, const Uuid& id,
                                                                const std::string& name);
/// Removes the template and unlinks the last-used setups it was the source
/// of; both files are written, and both lists put back when either fails.
Outcome<bool> deleteRunSetupTemplate(Lists& lists, const Context& context, const Uuid& id);
/// Keeps the setup as its preset's last used one and marks its source
/// template used; both lists are put back when a write fails.
RunSetupTemplateMessage rememberLastUsedRunSetup(Lists& lists, const Context& context,
                                                 const RunSessionConfiguration& configuration,
                                                 const std::optional<Uuid>& sourceTemplateID);

} // namespace RunSetupTemplateListCoordinator
} // namespace quendral
