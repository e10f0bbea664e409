// Store members that the run wiring and the draft operations share: whether a
// run may start, the fixed-count intake's flags, where a marketplace's
// category files lie, the log redactor, and which marketplace and cached
// account data belong to the seller.

#include "QuendralMornex/Store/AppStore.h"

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"

namespace quendral {

bool AppStore::canStartRun() const
{
    return RunCredentialEvaluator::canStartRun(
        // A run that still prepares refuses a second start as one running its rows does.
        {.isRunningRows = runs_->isRunInProgress(),
         .selectedRunContextID = runs_->selectedRunContextID(),
         .configuration = normalizedRunSessionConfiguration(runs_->activeRunConfiguration()),
         .profile = profile_,
         // Runs are always priced against production listings.
         .resolvePricingEnvironment = [](EbayEnvironment) { return EbayEnvironment::production; }});
}

bool AppStore::isRunInProgress() const { return runs_->isRunInProgress(); }

bool AppStore::isFixedCountRowBuildActive() const
{
    return fixedPhotoCount(runs_->activeRunConfiguration().photosPerRowOption).has_value() &&
           photoLibrary_->fixedCountRowBuildPhase().has_value();
}

bool AppStore::isFixedCountIntakeActive() const
{
    return isFixedCountRowBuildActive() && photoLibrary_->fixedCountRowBuildPhase() == FixedCountRowBuildPhase::intake;
}

bool AppStore::isFixedCountBuiltReviewActive() const
{
    return isFixedCountRowBuildActive() &&
           photoLibrary_->fixedCountRowBuildPhase() == FixedCountRowBuildPhase::builtReview;
}

std::optional<std::string> AppStore::fixedCountIntakeBuildWarningMessage() const
{
    if (!isFixedCountIntakeActive()) return std::nullopt;
    const std::optional<int> perRow = fixedPhotoCount(runs_->activeRunConfiguration().photosPerRowOption);
    const std::size_t photoCount = photoLibrary_->availableImages().size();
    if (!perRow || photoCount == 0 || photoCount % static_cast<std::size_t>(*perRow) == 0) return std::nullopt;
    return "Build Groups requires the photo library count to be divisible by " + std::to_string(*perRow) +
           ". Delete photos or empty the library first.";
}

AppStore::EbayCategoryStorageURLs AppStore::ebayCategoryStorageURLs(
    const std::optional<std::string>& marketplaceID) const
{
    std::string id;
    if (marketplaceID) {
        id = *marketplaceID;
    } else if (const auto seller = activeSellerMarketplace(profile_.effectiveEbayEnvironment())) {
        id = seller->id;
    } else {
        id = EbayMarketplace::defaultMarketplace().id;
    }
    const EbayMarketplace marketplace = EbayMarketplace::resolve(id);
    const std::filesystem::path& metadata = locations_.metadataFolder;
    if (marketplace == EbayMarketplace::unitedStates()) {
        return {.hierarchy = locations_.ebayCategoryHierarchyPath,
                .hierarchyMetadata = locations_.ebayCategoryHierarchyMetadataPath,
                .fieldCatalog = locations_.ebayCategoryFieldCatalogPath,
                .fieldCatalogMetadata = locations_.ebayCategoryFieldCatalogMetadataPath,
                .policyCatalog = locations_.ebayCategoryPolicyCatalogPath,
                .policyCoverage = metadata / "ebay-us-category-policy-coverage.json"};
    }
    const std::string prefix = marketplace.storageComponent();
    return {.hierarchy = metadata / (prefix + "-category-paths.txt"),
            .hierarchyMetadata = metadata / (prefix + "-category-paths.meta.json"),
            .fieldCatalog = metadata / (prefix + "-category-fields.json"),
            .fieldCatalogMetadata = metadata / (prefix + "-category-fields.meta.json"),
            .policyCatalog = metadata / (prefix + "-category-policies.json"),
            .policyCoverage = metadata / (prefix + "-category-policy-coverage.json")};
}

ResolvedLLMConfiguration AppStore::resolvedLLMConfiguration(const std::optional<RunSessionConfiguration>& configuration,
                                                            const std::optional<UserProfile>& profile,
                                                            std::optional<LLMProvider> providerOverride) const
{
    return LLMConfigurationResolver::resolve(profile ? *profile : profile_, configuration, providerOverride);
}

std::string AppStore::sanitizedRunLogMessage(std::string_view message)
{
    // The system's one redactor: eBay user tokens hold "^" and "#", which a
    // narrower token pattern would stop at, leaving most of a token in clear.
    return EbayRequestRuntimeCoordinator::sanitizedDebugText(message);
}

std::optional<EbayMarketplace> AppStore::activeSellerMarketplace(EbayEnvironment environment) const
{
    const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                       profile_);
    const std::optional<SellerWorkspaceID> id = activeSellerWorkspaceID(resolved);
    if (!id) return std::nullopt;
    for (const SellerWorkspaceSummary& workspace : sellerWorkspaceRegistry_.workspaces) {
        if (workspace.workspaceID.environment == id->environment && workspace.workspaceID.userID == id->userID) {
            return EbayMarketplace::supported(workspace.registrationMarketplaceID);
        }
    }
    return std::nullopt;
}

std::optional<EbayAccountDataSnapshot> AppStore::cachedEbayAccountData(EbayEnvironment environment) const
{
    const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                       profile_);
    const auto& cached = ebayAccount_->ebayAccountDataByEnvironment();
    const auto snapshot = cached.find(resolved);
    if (snapshot == cached.end()) return std::nullopt;
    const std::optional<EbayMarketplace> marketplace = activeSellerMarketplace(resolved);
    if (!marketplace) return std::nullopt;
    // Data fetched for another seller or marketplace is never handed out.
    if (text::uppercased(text::trimmed(snapshot->second.identity.registrationMarketplaceID)) != marketplace->id ||
        text::uppercased(text::trimmed(snapshot->second.policies.marketplaceID)) != marketplace->id) {
        return std::nullopt;
    }
    return snapshot->second;
}

} // namespace quendral
