#pragma once
// Where one photo row stands during a run.

#include <array>
#include <optional>
#include <string_view>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

/// Kept per row id while a run goes on; the results CSV writes its text value.
enum class RowQueueStatus { queued, running, completed, failed };

inline constexpr auto rowQueueStatusTable = makeEnumTable<RowQueueStatus>(
    EnumCase<RowQueueStatus>{RowQueueStatus::queued, "queued"},
    EnumCase<RowQueueStatus>{RowQueueStatus::running, "running"},
    EnumCase<RowQueueStatus>{RowQueueStatus::completed, "completed"},
    EnumCase<RowQueueStatus>{RowQueueStatus::failed, "failed"});

inline constexpr std::array<RowQueueStatus, 4> allRowQueueStatuses = rowQueueStatusTable.allCases();

constexpr std::string_view rawValue(RowQueueStatus status) { return rowQueueStatusTable.raw(status); }
/// Exact match: letter case and spaces count.
constexpr std::optional<RowQueueStatus> rowQueueStatusFromRawValue(std::string_view raw)
{
    return rowQueueStatusTable.fromRaw(raw);
}

} // namespace quendral
