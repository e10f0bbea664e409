#pragma once
// The tag of a photo row's last run: its title (the identified item, or a one
// line account of why the row failed) and the tooltip that reports what the
// run found, line by line. Dates and counts follow the current locale.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RowResultTag {

/// The longest failure summary, in user-perceived characters.
inline constexpr std::size_t failureSummaryLimit = 72;

/// "Draft build failed" or "Fast ID failed".
std::string fallbackFailureText(RunPresetWorkflowStyle style);
/// The raw response's first line with its white space runs made single
/// spaces, cut to 72 characters with an ellipsis; the fallback when that is
/// empty or only the word "failed".
std::string failureSummary(const RowRunResult& result, RunPresetWorkflowStyle style);
/// The failure summary of a failed row; else the identified item, trimmed, or
/// "Draft ready" / "Identified" when there is none.
std::string title(const RowRunResult& result, RunPresetWorkflowStyle style);
/// "-" for no count; else the count grouped in the current locale.
std::string formattedOptionalWholeNumber(const std::optional<int>& count);
/// The resolved EPID, else the matched listing's id, else "-".
std::string resolvedProductIDText(const RowRunResult& result);
/// The tooltip's lines: the header alone (a failure adds "Error: ..." unless
/// it is the fallback text), or the 27 to 29 lines of a successful run.
std::vector<std::string> tooltipLines(const RowRunResult& result, RunPresetWorkflowStyle style);
/// The lines joined with line feeds.
std::string tooltipText(const RowRunResult& result, RunPresetWorkflowStyle style);

} // namespace quendral::RowResultTag
