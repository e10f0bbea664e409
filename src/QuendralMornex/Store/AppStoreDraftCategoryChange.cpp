// A draft moved to another category: the store gathers the draft's inputs on
// the UI thread, then the rebuild runs on the caller's worker, reaching the
// field resolution, the selected vision model and the usage reports file.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeRebuildCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

namespace quendral {

// Takes the edited snapshot from the request, but the run result and the identified item from the
// saved draft. A draft that no longer exists ends the call with an exception before any model or
// eBay work begins.
DraftCategoryRebuildResult AppStore::rebuildSavedDraftSnapshotForCategoryChange(
    const AsyncJobs::Context& context, const SavedDraftCategoryChangeRequest& request)
{
    const DraftCategoryChangeRebuildCoordinator::Request rebuild = context.onUiThread([&] {
        // The pointer belongs to the draft store and is used only inside this hop. What the
        // rebuild needs is put into the request, so the worker never follows the pointer while the
        // drafts may be changing.
        const SavedListingDraft* draft = drafts_->savedDraftWithID(request.draftID);
        if (!draft) throw OpenAIItemIdentifierError::checkRefused("Draft not found.");
        std::vector<Url> imageURLs = savedDraftPhotoFileURLs(request.images);
        return DraftCategoryChangeRebuildCoordinator::Request{.currentSnapshot = request.currentSnapshot,
                                                              .selectedCategory = request.selectedCategory,
                                                              .runResult = draft->runResult,
                                                              .identifiedItem = draft->identifiedItem,
                                                              .imageURLs = std::move(imageURLs),
                                                              .usageArea = AIUsageArea::savedDrafts,
                                                              .providerOverride = request.providerOverride};
    });
    return rebuildDraftSnapshotForCategoryChange(context, rebuild);
}

// The counterpart for a draft still tied to a run row: its inputs are looked up by row ID, and its
// usage is booked under the Draft Builder area, not under saved drafts.
DraftCategoryRebuildResult AppStore::rebuildPostRunSnapshotForCategoryChange(
    const AsyncJobs::Context& context, const PostRunDraftCategoryChangeRequest& request)
{
    const DraftCategoryChangeRebuildCoordinator::Request rebuild = context.onUiThread([&] {
        PostRunDraftInputs inputs = postRunDraftInputs(request.rowID, request.currentSnapshot, nullptr);
        // The gathered inputs are local to this hop, so they are moved into the request and not
        // copied.
        return DraftCategoryChangeRebuildCoordinator::Request{.currentSnapshot = request.currentSnapshot,
                                                              .selectedCategory = request.selectedCategory,
                                                              .runResult = std::move(inputs.runResult),
                                                              .identifiedItem = std::move(inputs.itemName),
                                                              .imageURLs = std::move(inputs.imageURLs),
                                                              .usageArea = AIUsageArea::draftBuilder,
                                                              .providerOverride = request.providerOverride};
    });
    return rebuildDraftSnapshotForCategoryChange(context, rebuild);
}

// The common end of both paths above. It runs on the worker and connects the rebuild to the store
// through closures, hopping to the UI thread for the store values they need.
DraftCategoryRebuildResult AppStore::rebuildDraftSnapshotForCategoryChange(
    const AsyncJobs::Context& context, const DraftCategoryChangeRebuildCoordinator::Request& request)
{
    // Values read together in one hop and owned by this call, so the closures below can use them
    // on the worker without going back to the store.
    struct StoreReadings {
        std::filesystem::path categoryFile;
        std::string marketplaceID;
        AIPricingCatalog pricing;
    };
    const StoreReadings readings = context.onUiThread([this] {
        // Always the production marketplace, whatever environment the profile uses. Without an
        // active seller the ID stays empty; no default is put in its place here.
        const auto marketplace = activeSellerMarketplace(EbayEnvironment::production);
        return StoreReadings{.categoryFile = ebayCategoryStorageURLs(std::nullopt).hierarchy,
                             .marketplaceID = marketplace ? marketplace->id : std::string(),
                             .pricing = runs_->aiPricingCatalog()};
    });
    // The store's model dispatch: its provider addresses and its wait between attempts.
    const std::unique_ptr<RunVisionModel> vision = runVisionModel(context.token());

    using namespace DraftCategoryChangeRebuildCoordinator;
    // These closures capture locals by reference, including the readings and the vision model.
    // They must be used up before this function returns and must not be kept for later work.
    const Dependencies dependencies{
        .resolveCategoryOption =
            [&](const EbayCategoryOption& option) {
                return EbayCategoryHierarchyStorageCoordinator::resolveCategoryOption(option, readings.categoryFile);
            },
        .sellerMarketplaceID = [&] { return readings.marketplaceID; },
        .resolveFieldResolution =
            [&](const std::string& categoryID, const std::string& categoryPath, const std::string& marketplaceID) {
                // Can refresh the stored catalog on the way, so a category change may also update
                // the fields that other drafts in that category are judged by.
                return resolvedDraftCategoryFieldResolution(context, categoryID, categoryPath, marketplaceID);
            },
        .modelContext =
            [&](const std::optional<LLMProvider>& providerOverride) {
                // Read when the rebuild asks, because the provider override arrives only then. The
                // configuration and the instructions come from the same hop, so they belong
                // together.
                return context.onUiThread([&] {
                    return ModelContext{
                        .configuration = resolvedLLMConfiguration(std::nullopt, std::nullopt, providerOverride),
                        .additionalInstructions = runs_->runAdditionalInstructions()};
                });
            },
        .inferFieldValues =
            [&](const ResolvedLLMConfiguration& configuration, const FieldFill& fill) {
                return vision->inferEbayCategoryFieldValues(configuration, RunVisionModel::fieldValueInference(fill),
                                                            {});
            },
        .now = [this] { return now(); },
        .estimatePricing =
            [&](LLMProvider provider, const std::string& modelName,
                const std::vector<LLMBillableUsageRecord>& records) {
                // Uses the price catalog read at the start, so the estimates within one rebuild
                // share the same prices and need no further hop.
                return readings.pricing.estimate(provider, modelName, records);
            },
        .storeRunUsageReport = [&](const RunUsageReport& report) { storeRunUsageReport(context, report); },
    };
    // Returns its result directly, which keeps the locals captured above alive for the whole
    // rebuild.
    return DraftCategoryChangeRebuildCoordinator::rebuild(request, dependencies);
}

} // namespace quendral
