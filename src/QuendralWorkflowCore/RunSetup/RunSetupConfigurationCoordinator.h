#pragma once
// Turns the setup screen's snapshot into the run configuration that a
// template stores, the last-used setup remembers and a run applies, seeding
// the draft-default publish fields from the seller's eBay settings: business
// policy ids, or the legacy (Trading) shipping and return settings when the
// seller's account does not use business policies.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupFieldStateCoordinator.h"

namespace quendral {

struct RunSetupConfigurationPreparationRequest {
    RunPresetDefinition preset{};
    RunSetupDraftSnapshot snapshot{};
    /// The seller's publish defaults of the current seller workspace.
    EbayDraftDefaults draftDefaults{};
    /// The cached eBay account data of the current environment.
    std::optional<EbayAccountDataSnapshot> accountSnapshot{};
    std::vector<EbayCategoryOption> availableCategories{};
};

struct RunSetupConfigurationPreparationResult {
    /// The snapshot with its known fields reconciled with its category.
    RunSetupDraftSnapshot snapshot{};
    RunSessionConfiguration configuration{};

    friend bool operator==(const RunSetupConfigurationPreparationResult&,
                           const RunSetupConfigurationPreparationResult&) = default;
};

namespace RunSetupConfigurationCoordinator {

struct Dependencies {
    /// `RunSetupCategoryWorkflowCoordinator::selectedCategory`.
    std::function<std::optional<EbayCategoryOption>(const RunPresetDefinition&, const RunSetupDraftSnapshot&,
                                                    const std::vector<EbayCategoryOption>&)>
        selectedCategory;
    /// `RunSetupCategoryDefaultsCoordinator::reconciledFieldState`.
    std::function<RunSetupFieldState(const RunSetupCategoryDefaultsCoordinator::ReconcileRequest&)> reconcileFieldState;
    /// `RunSetupDraftCoordinator::buildConfiguration` with the main view's build dependencies.
    std::function<RunSessionConfiguration(const RunSetupDraftCoordinator::BuildConfigurationRequest&)>
        buildConfiguration;
};

/// Reconciles the known fields with the selected category (the snapshot's
/// category itself is left as it is), seeds the draft defaults and builds
/// the configuration from the reconciled snapshot.
RunSetupConfigurationPreparationResult prepareConfiguration(const RunSetupConfigurationPreparationRequest& request,
                                                            const Dependencies& dependencies);

/// The seeded draft-default values, under reserved "__ebay_" keys and never
/// empty. Legacy mode (an account snapshot whose seller has not opted into
/// business policies): postal code, the legacy shipping and return settings
/// (the rate type always, "flat" unless "calculated") and country. Otherwise:
/// postal code, country and the three policy ids, each from the defaults or
/// else the account's first policy of that kind.
std::map<std::string, std::string> initialDraftDefaultFieldValues(
    const EbayDraftDefaults& defaults, const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

/// The defaults' legacy shipping details in legacy mode; absent otherwise.
std::optional<TradingShippingDetailsSnapshot> initialDraftDefaultLegacyShippingDetails(
    const EbayDraftDefaults& defaults, const std::optional<EbayAccountDataSnapshot>& accountSnapshot);

} // namespace RunSetupConfigurationCoordinator
} // namespace quendral
