// "Fill Blank Specifics" for a live listing, a saved draft and a draft of the
// last run: the store gathers each listing's photos and item name on the UI
// thread, then one shared fill runs on the caller's worker, reaching the
// category's field resolution, the selected vision model and the usage
// reports file.

#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"
#include "QuendralWorkflowCore/SpecificsFill/DraftSpecificsFillWorkflowCoordinator.h"
#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillBindings.h"
#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillCoordinator.h"

namespace quendral {

// An empty result means the stored name gave no usable file. Both callers in this file then skip
// that photo and go on with the rest, so one missing file does not stop a fill.
std::optional<Url> AppStore::storedPhotoFileURL(const std::filesystem::path& folder, const std::string& storedFilename)
{
    // Sent to an AI provider: only a regular file of the folder, links resolved.
    const auto file = readableStoredImageFile(folder, storedFilename);
    if (!file) return std::nullopt;
    // The URL is built from the path the check returned, not from folder and storedFilename again,
    // so the file that was checked is the file that is sent.
    return Url::fromFilePath(*file);
}

// Keeps the order of the images but drops those without a readable file. The result can be shorter
// than the input, or empty, so its indexes must not be matched against images.
std::vector<Url> AppStore::savedDraftPhotoFileURLs(const std::vector<SavedDraftImage>& images) const
{
    std::vector<Url> urls;
    for (const SavedDraftImage& image : images) {
        if (auto url = storedPhotoFileURL(backings_.draftImagesDirectoryPath, image.storedFilename)) {
            urls.push_back(std::move(*url));
        }
    }
    return urls;
}

// Reads the photo library, so the caller in this file runs it on the UI thread. A null
// selectedImageIDs means no filter, while an empty set means no photos: for a row with images A, B
// and C, null gives up to three URLs, {B} at most one and {} none.
AppStore::PostRunDraftInputs AppStore::postRunDraftInputs(const Uuid& rowID,
                                                          const ListingEditorSnapshot& currentSnapshot,
                                                          const std::set<Uuid>* selectedImageIDs) const
{
    const ImageRow* row = photoLibrary_->rowWithID(rowID);
    const auto& results = photoLibrary_->rowRunResultsByRowID();
    const auto result = results.find(rowID);
    // The row and its run result are separate lookups and both are needed, so a row that is still
    // in the library but has no result is refused too. The check must stay ahead of the first use
    // of either one.
    if (!row || result == results.end()) throw OpenAIItemIdentifierError::checkRefused("Draft group not found.");
    PostRunDraftInputs inputs{.imageURLs = {}, .runResult = result->second, .itemName = {}};
    for (const ImportedImage& image : row->images) {
        if (selectedImageIDs && !selectedImageIDs->contains(image.id)) continue;
        if (auto url = storedPhotoFileURL(backings_.imageFolder, image.storedFilename)) {
            inputs.imageURLs.push_back(std::move(*url));
        }
    }
    // Trimming only decides whether the title is blank; the title itself is passed on as typed. A
    // title of two spaces gives the run's identified item, while " Lamp " stays " Lamp " with its
    // spaces.
    const bool hasTitle = !text::trimmed(currentSnapshot.title).empty();
    inputs.itemName = hasTitle ? currentSnapshot.title : result->second.identifiedItem;
    return inputs;
}

// Puts a per-listing log file around the shared fill. Both ways out write the closing line and
// close the log, and a failure still reaches the caller.
ListingBlankSpecificsFillResult AppStore::fillBlankEbaySellerActiveListingSpecifics(
    const AsyncJobs::Context& context, const SellerActiveListingFillSpecificsRequest& request)
{
    const EbayEnvironment environment = context.onUiThread([&] {
        return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(request.environment, profile_);
    });
    // Trimmed once, so that the logger, the map key, the log line and the fallback item name all
    // work from the same ID.
    const std::string listingID = text::trimmed(request.listingID);
    const std::shared_ptr<RunFileLogger> log = makeEbayActiveListingLogger(now(), environment, listingID,
                                                                           "fill-specifics");
    // Without a log there is no path to record, and a blank ID would file the path under an empty
    // key.
    if (log && !listingID.empty()) {
        context.onUiThread([&] {
            // The map is copied, changed and set back within one UI-thread step, so no other
            // UI-thread change can fall between the read and the write and be lost. Keys are
            // lowercased: "AbC1" is stored under "abc1", and a later fill of that listing replaces
            // its path.
            auto paths = sellerListings_->latestActiveListingUpdateLogPathByListingID();
            paths[text::lowercased(listingID)] = log->filePath().string();
            sellerListings_->setLatestActiveListingUpdateLogPathByListingID(std::move(paths));
        });
    }
    const auto writeLine = ActiveListingLogFiles::lineWriter(log, environment_.now);
    writeLine("=== eBay Active Listing Fill Blank Specifics Started ===");
    writeLine("Listing ID: " + (listingID.empty() ? std::string("(unknown)") : listingID));
    writeLine("Environment: " + std::string(displayName(environment)));

    // The photos arrive as paths in the request, so no store is read and this loop can stay on the
    // worker.
    std::vector<Url> imageURLs;
    for (const std::filesystem::path& file : request.imageFilePaths) imageURLs.push_back(Url::fromFilePath(file));
    try {
        ListingBlankSpecificsFillResult result = fillBlankListingSpecifics(
            context, {.snapshot = request.snapshot,
                      .imageFileURLs = std::move(imageURLs),
                      .usageArea = AIUsageArea::activeListings,
                      .itemNameFallback = listingID,
                      .providerOverride = request.providerOverride,
                      .appendLog = writeLine});
        writeLine("Result: SUCCESS");
        writeLine("=== eBay Active Listing Fill Blank Specifics Finished ===");
        if (log) log->close();
        return result;
    } catch (...) {
        // Reached for whatever type was thrown, so the log gets its FAILED lines even for
        // something that is not a std::exception.
        writeLine("Result: FAILED");
        // The error text is sanitized here because this call goes straight to writeLine, not
        // through the sanitizing sink that fillBlankListingSpecifics sets up.
        writeLine("Error: " + sanitizedRunLogMessage(errorDescription(std::current_exception())));
        writeLine("=== eBay Active Listing Fill Blank Specifics Finished ===");
        if (log) log->close();
        // A bare throw passes on the original exception with its type, so the caller can still
        // tell one kind of failure from another.
        throw;
    }
}

// Snapshot and images come from the request, so the fill works on what the caller holds, not on
// the stored draft. The store only confirms that the draft exists and supplies its identified
// item. The result is returned, and nothing is written to the draft here.
ListingBlankSpecificsFillResult AppStore::fillBlankSavedDraftSpecifics(const AsyncJobs::Context& context,
                                                                       const SavedDraftSpecificsFillRequest& request)
{
    // The draft pointer is used only inside this UI-thread step; what the fill needs leaves it in
    // the returned request. The fill itself stays outside, so the UI thread is not held while it
    // runs.
    ListingSpecificsFillRequest fill = context.onUiThread([&] {
        const SavedListingDraft* draft = drafts_->savedDraftWithID(request.draftID);
        if (!draft) throw OpenAIItemIdentifierError::checkRefused("Draft not found.");
        std::vector<Url> imageURLs = savedDraftPhotoFileURLs(request.images);
        return ListingSpecificsFillRequest{.snapshot = request.currentSnapshot,
                                           .imageFileURLs = std::move(imageURLs),
                                           .usageArea = AIUsageArea::savedDrafts,
                                           .itemNameFallback = draft->identifiedItem,
                                           .providerOverride = request.providerOverride,
                                           .appendLog = {}};
    });
    return fillBlankListingSpecifics(context, fill);
}

ListingBlankSpecificsFillResult AppStore::fillBlankPostRunDraftSpecifics(
    const AsyncJobs::Context& context, const PostRunDraftSpecificsFillRequest& request)
{
    ListingSpecificsFillRequest fill = context.onUiThread([&] {
        // The selection is passed by address and is never null here, so a request with nothing
        // selected sends no photos instead of the whole row.
        PostRunDraftInputs inputs = postRunDraftInputs(request.rowID, request.currentSnapshot,
                                                       &request.selectedImageIDs);
        return ListingSpecificsFillRequest{.snapshot = request.currentSnapshot,
                                           .imageFileURLs = std::move(inputs.imageURLs),
                                           .usageArea = AIUsageArea::draftBuilder,
                                           .itemNameFallback = std::move(inputs.itemName),
                                           .providerOverride = request.providerOverride,
                                           .appendLog = {}};
    });
    return fillBlankListingSpecifics(context, fill);
}

// The path shared by all three fills: read the run instructions, fill, then store a usage report
// if there was usage. Only an exception from the fill or a cancellation is meant to fail the call;
// an ordinary error while storing the report does not cost the caller the result.
ListingBlankSpecificsFillResult AppStore::fillBlankListingSpecifics(const AsyncJobs::Context& context,
                                                                    const ListingSpecificsFillRequest& request)
{
    using namespace ListingSpecificsFillCoordinator;
    // Taken once before the fill starts, so a change to the instructions during the fill does not
    // affect it.
    const std::string additionalInstructions = context.onUiThread(
        [this] { return runs_->runAdditionalInstructions(); });
    LogSink log;
    // The sink stays empty when the caller gave no appendLog, as in both draft fills. It holds
    // request by reference and so must not outlive this call.
    if (request.appendLog) {
        log = [&request](const std::string& line) { request.appendLog(sanitizedRunLogMessage(line)); };
    }
    const Response response = ListingSpecificsFillCoordinator::fill(
        {.snapshot = request.snapshot,
         .imageFileURLs = request.imageFileURLs,
         .itemNameFallback = request.itemNameFallback,
         .additionalContextInstructions = additionalInstructions,
         .providerOverride = request.providerOverride,
         .defaultEnvironment = EbayEnvironment::production},
        listingSpecificsFillCoordinatorDependencies(context), log);
    // No usage summary means there is nothing to report, so no report is made or stored.
    if (!response.usageSummary) return response.result;

    const UsageSummary& usage = *response.usageSummary;
    // The pricing catalog never changes, so the report is priced on the worker.
    const AIPricingCatalog& pricing = runs_->aiPricingCatalog();
    // The status can be a fixed success because an exception from the fill leaves the method
    // before this point.
    const RunUsageReport report = RunUsageReportingCoordinator::makeStandaloneAIUsageReport(
        {.usageArea = request.usageArea,
         .actionID = "fill-blank-specifics",
         .actionName = "Fill Blank Specifics",
         .provider = usage.provider,
         .modelName = usage.modelName,
         .startedAt = usage.startedAt,
         .endedAt = usage.endedAt,
         .itemName = RunUsageReportingCoordinator::resolvedAIUsageItemName(request.snapshot.title,
                                                                           request.itemNameFallback),
         .attachedImageCount = usage.attachedImageCount,
         .status = RowRunStatus::success,
         .totalsByStage = usage.totalsByStage,
         .billableUsageRecords = usage.billableUsageRecords},
        [&pricing](LLMProvider provider, const std::string& modelName,
                   const std::vector<LLMBillableUsageRecord>& records) {
            return pricing.estimate(provider, modelName, records);
        });
    // Doubles as the flag for a failed store: it stays empty when the report was kept.
    std::string failure;
    try {
        storeRunUsageReport(context, report);
    } catch (const std::exception&) {
        // Has to come before the error is turned into text, or a cancelled job would go on and
        // return as a finished fill.
        rethrowIfCancelled();
        // The system's reason, not the path of the reports' file or journal.
        failure = errorReason(std::current_exception());
    }
    // The fill itself succeeded: a report that cannot be kept is only logged.
    if (!failure.empty() && log) {
        log("AI Usage Report: FAILED");
        log("AI Usage Report Error: " + failure);
    }
    return response.result;
}

// The callbacks hold this and context by reference, so the returned object is only good while that
// job's context lives. Those that read store state go through onUiThread; the category lookup and
// the inference start on the thread that calls them.
ListingSpecificsFillCoordinator::Dependencies AppStore::listingSpecificsFillCoordinatorDependencies(
    const AsyncJobs::Context& context)
{
    using namespace ListingSpecificsFillCoordinator;
    Dependencies dependencies;
    ListingSpecificsFillBindings::bindFieldRules(dependencies);
    dependencies.resolvedLLMConfiguration = [this, &context](std::optional<LLMProvider> providerOverride) {
        return context.onUiThread([&] {
            return ListingSpecificsFillBindings::llmConfiguration(
                resolvedLLMConfiguration(std::nullopt, std::nullopt, providerOverride));
        });
    };
    // No active marketplace gives an empty ID, not an error. The ID is copied out before the
    // UI-thread step ends.
    dependencies.fallbackMarketplaceID = [this, &context](EbayEnvironment environment) {
        return context.onUiThread([&] {
            const auto marketplace = activeSellerMarketplace(environment);
            return marketplace ? marketplace->id : std::string();
        });
    };
    // Gets the whole context instead of being wrapped in onUiThread, so the UI thread is not held
    // for the full lookup.
    dependencies.resolveCategoryMetadata = [this, &context](const std::string& categoryID,
                                                            const std::string& categoryPath,
                                                            const std::string& marketplaceID) {
        return refreshedDraftCategoryEditMetadata(context, categoryID, categoryPath, marketplaceID);
    };
    // The job's token goes along so that the inference can notice a cancellation.
    dependencies.inferFieldValues = [this, &context](const FieldInferenceRequest& request) {
        return inferEbayCategoryFieldValuesUsingSelectedLLM(
            context.token(), RunVisionModel::stageConfiguration(request.configuration),
            RunVisionModel::fieldValueInference(request), request.retryLogger);
    };
    dependencies.now = environment_.now;
    return dependencies;
}

} // namespace quendral
