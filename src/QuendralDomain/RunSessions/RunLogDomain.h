#pragma once
// How much a run log records.

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

enum class RunLogDetailLevel { summary, debug };

inline constexpr auto runLogDetailLevelTable = makeEnumTable<RunLogDetailLevel>(
    EnumCase<RunLogDetailLevel>{RunLogDetailLevel::summary, "summary"},
    EnumCase<RunLogDetailLevel>{RunLogDetailLevel::debug, "debug"});

inline constexpr std::array<RunLogDetailLevel, 2> allRunLogDetailLevels = runLogDetailLevelTable.allCases();

constexpr std::string_view rawValue(RunLogDetailLevel level) { return runLogDetailLevelTable.raw(level); }
constexpr std::string_view id(RunLogDetailLevel level) { return rawValue(level); }
/// Exact, case-sensitive match: "Debug" is no stored value.
constexpr std::optional<RunLogDetailLevel> runLogDetailLevelFromRawValue(std::string_view raw)
{
    return runLogDetailLevelTable.fromRaw(raw);
}

/// "Summary" or "Debug", as the run log header names the level.
std::string_view displayName(RunLogDetailLevel level);

/// Written as the stored value; any other text fails to read.
void to_json(nlohmann::json& json, const RunLogDetailLevel& value);
void from_json(const nlohmann::json& json, RunLogDetailLevel& value);

} // namespace quendral
