#pragma once
// Finished run setups kept for reuse: named templates the seller saves, pins
// and renames, and the setup last used for each preset.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// A named run setup. Lists treat templates with equal ids as one template;
/// equality still compares every field. The name is stored as given.
struct RunSetupTemplate {
    Uuid id{};
    std::string name{};
    RunSessionConfiguration configuration{};
    Date createdAt{};
    Date updatedAt{};
    std::optional<Date> lastUsedAt{}; ///< absent while no run was continued from it
    bool isPinned = false;

    /// A template belongs to the preset its configuration names.
    RunPresetID presetID() const { return configuration.presetID; }

    friend bool operator==(const RunSetupTemplate&, const RunSetupTemplate&) = default;
};

/// Every key required but "lastUsedAt", which is left out when absent.
/// Dates are ISO 8601.
void to_json(nlohmann::json& json, const RunSetupTemplate& value);
void from_json(const nlohmann::json& json, RunSetupTemplate& value);

/// The setup last used to continue into a run of a preset.
struct LastUsedRunSetupSnapshot {
    RunSessionConfiguration configuration{};
    Date savedAt{};
    /// The template the setup came from; not checked to exist.
    std::optional<Uuid> sourceTemplateID{};

    friend bool operator==(const LastUsedRunSetupSnapshot&, const LastUsedRunSetupSnapshot&) = default;
};

/// "configuration" and "savedAt" required; "sourceTemplateID" left out when absent.
void to_json(nlohmann::json& json, const LastUsedRunSetupSnapshot& value);
void from_json(const nlohmann::json& json, LastUsedRunSetupSnapshot& value);

} // namespace quendral
