#pragma once
// Cleans a run setup wherever the store stores or uses one: texts trimmed,
// blank or repeated field entries and browse filters dropped, and the run
// context chosen from the preferred category.

#include <functional>
#include <string>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RunSessionConfigurationNormalizer {

/// Given the (fallback-applied) preferred category id and path, the run
/// context the run uses. The store passes
/// RunContextCompositionCoordinator::resolvedRunContextID over its contexts.
using RunContextIDResolver = std::function<std::string(const std::string& categoryID, const std::string& categoryPath)>;

/// - additional instructions trimmed;
/// - the preferred category id and path trimmed, each falling back to the
///   preset's fixed category when blank;
/// - the run context always follows the category: the incoming id is replaced
///   by the resolver's answer (called once);
/// - field value maps: keys and values trimmed, blank values and keys without
///   letters or digits dropped, one entry per field key (lower-cased, letters,
///   marks and digits only: "Item Weight (lbs)" -> "itemweightlbs");
/// - cleared field name sets: the same rule on names;
/// - browse filters and category ids: trimmed, blank and case-insensitive
///   repeats dropped, order and first wording kept.
/// Every other field passes unchanged. Never fails.
RunSessionConfiguration normalize(const RunSessionConfiguration& configuration,
                                  const RunContextIDResolver& resolveRunContextID);

} // namespace quendral::RunSessionConfigurationNormalizer
