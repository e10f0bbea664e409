#pragma once
// The closures of the draft and run setup coordinators that are rules of this
// system rather than state of the window: the mass update's per-draft field
// rules, the editor's condition field tests, the run setup's category-backed
// field rules and its configuration's category steps. The window passes these
// as they are and adds only what reads the store or its own state, so a run
// setup field and an editor field are judged by the same rules. Pure.

#include <string>
#include <string_view>

#include "QuendralWorkflowCore/MassUpdate/SavedDraftMassUpdateApplicationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"

namespace quendral::DraftWorkflowRuleBundles {

/// Every member bound to the editor's rule of the same name: SKU at most 50
/// characters, measurements with two decimals unless told otherwise, store
/// categories and locations matched by id or label and policies by id or
/// name ("" when nothing matches), allowed values matched as the sheet's own
/// condition fields match them (nothing when nothing matches).
SavedDraftMassUpdateApplicationCoordinator::Dependencies savedDraftMassUpdateApplicationDependencies();

/// The root condition field: a key of "condition" or "itemcondition",
/// whatever the spacing, punctuation and case.
bool isGenericConditionFieldName(std::string_view name);
/// Condition type, grade, grader and the like; never the root field.
bool isConditionSupportFieldName(std::string_view name);

/// The run setup's field rules, the editor's condition rules among them.
RunSetupCategoryDefaultsCoordinator::Dependencies runSetupCategoryDefaultsDependencies();

/// The configuration's three steps: the preset's category, the field state
/// reconciled with the category's fields, and the configuration built with
/// `build` (the window's categories and run contexts), both bundles taken now.
RunSetupConfigurationCoordinator::Dependencies runSetupConfigurationCoordinatorDependencies(
    RunSetupDraftCoordinator::BuildConfigurationDependencies build);

} // namespace quendral::DraftWorkflowRuleBundles
