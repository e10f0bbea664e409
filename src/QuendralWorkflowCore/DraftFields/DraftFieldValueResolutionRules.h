#pragma once
// The field values stage bound to the draft field rules: every member of its
// Dependencies that is a rule is the real rule, so a caller (the store, a
// test) adds only what reaches the network, a model or the clock.

#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"

namespace quendral::DraftCategoryFieldValueRules {

/// The stage's dependencies with every rule set; `fetchCatalogFieldValuesForEPID`,
/// `inferFieldValues` and `now` are left for the caller.
DraftBuilderFieldValueResolutionCoordinator::Dependencies fieldValueResolutionDependencies();

} // namespace quendral::DraftCategoryFieldValueRules
