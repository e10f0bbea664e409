#pragma once
// The four actions of the setup screen that act on the whole setup: begin
// saving it as a template, save it over the active template, save it as a
// new template, and continue into the workflow. Each first prepares the
// configuration from the screen's state and hands the prepared snapshot back
// with its result, for the caller to show.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupContinuationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

namespace quendral {

/// The fields of RunSetupConfigurationPreparationRequest.
struct RunSetupSessionPreparationRequest {
    RunPresetDefinition preset{};
    RunSetupDraftSnapshot snapshot{};
    EbayDraftDefaults draftDefaults{};
    std::optional<EbayAccountDataSnapshot> accountSnapshot{};
    std::vector<EbayCategoryOption> availableCategories{};
};

namespace RunSetupSessionCoordinator {

struct BeginSaveTemplateRequest {
    RunSetupSessionPreparationRequest session{};
    /// The template the screen is showing.
    std::optional<RunSetupTemplate> activeTemplate{};
};

struct BeginSaveTemplateDependencies {
    RunSetupConfigurationCoordinator::Dependencies configuration{};
    RunSetupTemplateWorkflowCoordinator::SaveContextDependencies saveContext{};
};

struct BeginSaveTemplateResult {
    RunSetupDraftSnapshot snapshot{};
    RunSetupTemplateSaveContext context{};
};

struct SaveExistingRequest {
    RunSetupSessionPreparationRequest session{};
    std::optional<Uuid> activeTemplateID{};
    std::optional<Uuid> currentWorkflowTemplateID{};
};

struct SaveDependencies {
    RunSetupConfigurationCoordinator::Dependencies configuration{};
    RunSetupTemplateWorkflowCoordinator::SaveDependencies save{};
};
using SaveExistingDependencies = SaveDependencies;
using SaveNewDependencies = SaveDependencies;

struct SaveExistingResult {
    RunSetupDraftSnapshot snapshot{};
    Uuid activeTemplateID{};
    std::optional<Uuid> currentWorkflowTemplateID{};
};

struct SaveNewRequest {
    RunSetupSessionPreparationRequest session{};
    std::string name{};
    bool isPinned = false;
};

struct SaveNewResult {
    RunSetupDraftSnapshot snapshot{};
    Uuid activeTemplateID{};
};

struct ContinueRequest {
    RunSetupSessionPreparationRequest session{};
    std::optional<Uuid> activeTemplateID{};
    MainScreenMode nextMainScreenMode = MainScreenMode::draftBuilder;
};

struct ContinueDependencies {
    RunSetupConfigurationCoordinator::Dependencies configuration{};
    RunSetupContinuationCoordinator::Dependencies continuation{};
};

struct ContinueResult {
    RunSetupDraftSnapshot snapshot{};
    RunSetupContinuationExecutionResult result{};
};

/// Always answers: the prepared snapshot and the sheet's context.
BeginSaveTemplateResult beginSaveTemplate(const BeginSaveTemplateRequest& request,
                                          const BeginSaveTemplateDependencies& dependencies);

/// Nothing when the template save did nothing; the caller then keeps its state.
std::optional<SaveExistingResult> saveExisting(const SaveExistingRequest& request,
                                               const SaveExistingDependencies& dependencies);
std::optional<SaveNewResult> saveNew(const SaveNewRequest& request, const SaveNewDependencies& dependencies);

/// Nothing when the continuation did not happen (the row build refused).
std::optional<ContinueResult> continueWorkflow(const ContinueRequest& request,
                                               const ContinueDependencies& dependencies);

} // namespace RunSetupSessionCoordinator
} // namespace quendral
