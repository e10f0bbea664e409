#pragma once
// One operation as the activity centre's panel draws it: the colour its
// status tints the row with, the status word, the symbol of its kind, the
// progress line, and which buttons it offers (go to its place, open its log,
// stop, or dismiss once finished).

#include <optional>
#include <string>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

namespace quendral::ActivityOperationRow {

/// The palette colour of a status.
enum class StatusTint { accent, warning, success, mutedInk, danger };
StatusTint statusTint(const AppOperationStatus& status);

/// "Active", "Stopping", "Done", "Canceled", "Failed" (never the failure's
/// message) or, for work done in part and left in part, "Done in part".
std::string statusText(const AppOperationStatus& status);

/// The reveal button's title, by scope and, app-wide, by kind; nothing: no button.
std::optional<std::string> revealTitle(const AppOperationLock& lock);

/// The symbol name of the kind's icon ("play.circle.fill", ...).
std::string symbolName(AppOperationKind kind);

/// The progress label as stored, while it holds more than spaces and line
/// breaks; for a failed operation whose label is only the last phase it
/// reached, its failure's message instead (a wait for draft saves ends on a
/// label of its own, "Saved in part", which it keeps).
std::optional<std::string> progressLine(const AppOperationLock& lock);

/// A log path that holds more than spaces and line breaks.
bool showsOpenLog(const AppOperationLock& lock);

/// The one of stop, stopping and dismiss that the row offers, if any.
enum class EndButton { none, stop, stopping, dismiss };
EndButton endButton(const AppOperationLock& lock);
/// "Cancel" for the two syncs, "Stop" otherwise; "Stopping..." and "Dismiss"; empty for none.
std::string endButtonTitle(const AppOperationLock& lock);

} // namespace quendral::ActivityOperationRow
