/*
 * Works out which item fields a category requires, recommends or allows, plus its condition
 * metadata, and logs where the answer came from. One object per call holds the response and tries
 * sources in a fixed order: a matching preloaded preset, a current catalog entry, an outdated
 * entry when credentials or the tree ID are missing, then a live refresh. The caller supplies the
 * clock, cache check, fetches and save, so the code here decides order, fallback and reporting. A
 * refresh reads aspects before condition policy, then changes the shared catalog and saves it. The
 * other routes leave the catalog as it was.
 */
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"

#include <exception>
#include <stdexcept>
#include <string_view>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftBuilderCategoryFieldRequirementsCoordinator {
namespace {

// These strings only label the endpoint log events. The placeholders in braces are logged as
// written, and the real IDs go to the fetch dependencies instead.
constexpr const char* categoryFieldsEbayService = "eBay";
constexpr const char* categoryFieldsTokenPath = "/identity/v1/oauth2/token";
constexpr const char* categoryFieldsAspectsPath = "/commerce/taxonomy/v1/category_tree/{categoryTreeId}/"
                                                  "get_item_aspects_for_category";
constexpr const char* categoryFieldsConditionPath =
    "/sell/metadata/v1/marketplace/{marketplaceId}/get_item_condition_policies";

// IDs decide whenever both sides have one, and the paths are compared only if an ID is blank.
// Option ID "100" with context ID " 100 " matches after trimming, while "100" and "200" fail even
// if the paths are equal. With no comparable pair the answer is false, so the preset is not used.
bool hasMatchingPreloadedPresetCategory(const CategoryContext& context)
{
    if (!context.fixedRunCategoryOption) return false;
    const std::string optionID = text::trimmed(context.fixedRunCategoryOption->categoryID);
    const std::string optionPath = text::trimmed(context.fixedRunCategoryOption->categoryPath);
    const std::string contextID = text::trimmed(context.categoryID);
    const std::string contextPath = text::trimmed(context.categoryPath);
    if (!optionID.empty() && !contextID.empty()) return text::equalsCaseInsensitive(optionID, contextID);
    if (!optionPath.empty() && !contextPath.empty()) return text::equalsCaseInsensitive(optionPath, contextPath);
    return false;
}

// The phrases are lower case, so the message is lowered first. This reads the error's wording, so
// a mismatch phrased differently goes unrecognised and is reported as an ordinary failure.
bool isCategoryTreeMismatchError(const std::exception& error)
{
    const std::string description = text::lowercased(error.what());
    for (const char* phrase :
         {"does not belong to specified category tree", "does not belong to the specified category tree",
          "category id does not belong", "category tree mismatch"}) {
        if (text::contains(description, phrase)) return true;
    }
    return false;
}

/// One call of `resolve`: the response being built and the log closures.
class CategoryFieldRequirementsResolution {
public:
    CategoryFieldRequirementsResolution(const CategoryContext& context, const EbayConfiguration& ebay,
                                        EbayCategoryFieldCatalogSnapshot& catalog, const Dependencies& dependencies,
                                        const Logging& logging)
        : context_(context), ebay_(ebay), catalog_(catalog), deps_(dependencies), logging_(logging)
    {
    }

    // The order of the checks is the contract: each early return fills the response for its case,
    // and a later check may rely on the earlier ones having failed. By the time refresh runs, the
    // path and trimmed ID are non-empty, and credentials and a tree ID are present.
    Response run()
    {
        const std::string marketplaceID = EbayMarketplace::resolve(ebay_.marketplaceID).id;
        const std::string trimmedID = text::trimmed(context_.categoryID);
        // Catalog entries are looked up by trimmed ID, the same form refresh passes on when it
        // updates the catalog. The pointer refers into the catalog itself, so it is only good
        // until the catalog changes.
        const auto cached = catalog_.categoriesByCategoryID.find(trimmedID);
        const EbayCategoryFieldCatalogEntry* entry = cached == catalog_.categoriesByCategoryID.end() ? nullptr
                                                                                                     : &cached->second;
        // Read once, so the currency check and the date stored by a refresh share the same
        // instant.
        const Date now = deps_.now();
        const bool entryIsCurrent = entry && deps_.isCurrentFieldCache(*entry, ebay_.storedEbayCategoryTreeID, now);

        // Tested before the empty path, stop request and missing ID checks, so a matching preset
        // still answers in those cases.
        if (context_.presetCategoryFieldResolution && hasMatchingPreloadedPresetCategory(context_)) {
            const DraftCategoryFieldResolution& preset = *context_.presetCategoryFieldResolution;
            applyRequirements(preset.requirements);
            response_.ebayCategoryConditionMetadata = preset.conditionMetadata;
            response_.ebayCategoryFieldSource = "preset_preloaded";
            log("eBay Category Fields Source: PRESET_PRELOADED");
            // No condition flag is passed, so the summary leaves out the "Item Condition Required"
            // line.
            writeFieldSummary("preset_preloaded", std::nullopt, false);
            skipAllEndpoints("preset category taxonomy was preloaded before image analysis");
            return response_;
        }
        // Without a path the response goes back with its defaults: no source is set and nothing is
        // logged, unlike the skips below.
        if (context_.categoryPath.empty()) return response_;
        // A stop request comes before the cache, so even a current entry is not applied.
        if (context_.stopRequested) {
            setDisplayTexts("Skipped due stop request.");
            response_.ebayCategoryFieldSource = "skipped_stop_requested";
            log("eBay Category Fields: SKIPPED (stop requested)");
            skipAllEndpoints("stop requested");
            return response_;
        }
        if (trimmedID.empty()) {
            setDisplayTexts("Unavailable");
            response_.ebayCategoryFieldSource = "skipped_missing_category_id";
            log("eBay Category Fields: SKIPPED (missing category ID)");
            skipAllEndpoints("missing category ID");
            return response_;
        }
        // A current entry is enough by itself, so this route needs neither credentials nor a
        // network call.
        if (entryIsCurrent) {
            applyEntry(*entry, "local_cache");
            writeFieldSummary("LOCAL_CACHE", entry->itemConditionRequired, true);
            skipAllEndpoints("local category field cache is current");
            return response_;
        }
        const bool missingTreeID = ebay_.storedEbayCategoryTreeID.empty();
        // Either gap rules out a refresh. When both are missing, the tree ID is the reason
        // reported, because the branches below test it first.
        if (!ebay_.hasEbayCredentials || missingTreeID) {
            // An entry that reaches this point has failed the currency check, yet its saved fields
            // are preferred to showing "Unavailable".
            if (entry) {
                applyEntry(*entry, "local_cache_fallback");
                writeFieldSummary("LOCAL_CACHE_FALLBACK", entry->itemConditionRequired, true);
                skipAllEndpoints(missingTreeID ? "missing category tree ID; using saved cache"
                                               : "eBay credentials unavailable; using saved cache");
            } else if (missingTreeID) {
                setDisplayTexts("Unavailable");
                response_.ebayCategoryFieldSource = "skipped_missing_tree_id_no_cache";
                log("eBay Category Fields: SKIPPED (missing category tree ID and no "
                    "local field cache)");
                skipAllEndpoints("missing category tree ID");
            } else {
                setDisplayTexts("Unavailable");
                response_.ebayCategoryFieldSource = "skipped_missing_credentials_no_cache";
                log("eBay Category Fields: SKIPPED (missing credentials and no local "
                    "field cache)");
                skipAllEndpoints("missing credentials");
            }
            return response_;
        }
        refresh(trimmedID, marketplaceID, entry, now);
        return response_;
    }

private:
    // Logging closures are optional, and each wrapper tests its own before calling it. The rest of
    // the class can therefore log without checking.
    void log(const std::string& line) const
    {
        if (logging_.appendLog) logging_.appendLog(line);
    }
    std::string sanitized(const std::exception& error) const
    {
        const std::string message = error.what();
        return logging_.sanitizeMessage ? logging_.sanitizeMessage(message) : message;
    }
    static std::string methodFor(const char* path)
    {
        // The string_view makes this a comparison of text, since comparing two char pointers would
        // compare addresses.
        return std::string_view(path) == categoryFieldsTokenPath ? "POST" : "GET";
    }
    void endpointStart(const char* path) const
    {
        if (logging_.logEndpointStart) logging_.logEndpointStart(categoryFieldsEbayService, methodFor(path), path);
    }
    void endpointSuccess(const char* path) const
    {
        if (logging_.logEndpointSuccess) {
            // The fetch dependencies signal failure by throwing and hand back no status code, so
            // 200 here means the call returned normally.
            logging_.logEndpointSuccess(categoryFieldsEbayService, methodFor(path), path, 200);
        }
    }
    void endpointSkipped(const char* path, const std::string& reason) const
    {
        if (logging_.logEndpointSkipped) {
            logging_.logEndpointSkipped(categoryFieldsEbayService, methodFor(path), path, reason);
        }
    }
    void endpointFailure(const char* path, const std::exception& error) const
    {
        if (logging_.logEndpointFailure) {
            logging_.logEndpointFailure(categoryFieldsEbayService, methodFor(path), path, error);
        }
    }
    // Used on the routes that make no request, so the log still accounts for all three endpoints,
    // in the order refresh would reach them.
    void skipAllEndpoints(const std::string& reason) const
    {
        endpointSkipped(categoryFieldsTokenPath, reason);
        endpointSkipped(categoryFieldsAspectsPath, reason);
        endpointSkipped(categoryFieldsConditionPath, reason);
    }

    static std::string displayText(const std::vector<std::string>& names)
    {
        // "(none)" means the list is known and empty, whereas "Unavailable" is set when the fields
        // could not be determined.
        return names.empty() ? std::string("(none)") : text::join(names, ", ");
    }
    // Changes only the three display texts. The name lists and metadata keep their defaults, so
    // callers see empty lists beside the message.
    void setDisplayTexts(const std::string& value)
    {
        response_.ebayCategoryRequiredFields = value;
        response_.ebayCategoryRecommendedFields = value;
        response_.ebayCategoryOptionalFields = value;
    }
    // Sets the lists and their display texts together so the two cannot disagree. For example,
    // names "Brand" and "Size" give the text "Brand, Size".
    void applyRequirements(const EbayCategoryFieldRequirements& requirements)
    {
        response_.ebayCategoryRequiredFieldNames = requirements.requiredFieldNames;
        response_.ebayCategoryRecommendedFieldNames = requirements.recommendedFieldNames;
        response_.ebayCategoryOptionalFieldNames = requirements.optionalFieldNames;
        response_.ebayCategoryFieldMetadata = requirements.fieldMetadata;
        response_.ebayCategoryRequiredFields = displayText(requirements.requiredFieldNames);
        response_.ebayCategoryRecommendedFields = displayText(requirements.recommendedFieldNames);
        response_.ebayCategoryOptionalFields = displayText(requirements.optionalFieldNames);
    }
    void applyEntry(const EbayCategoryFieldCatalogEntry& entry, const std::string& source)
    {
        applyRequirements(deps_.fieldRequirementsFromEntry(entry));
        response_.ebayCategoryConditionMetadata = entry.conditionMetadata;
        response_.ebayCategoryFieldSource = source;
    }

    /// The source, count and name lines; `withConditionFlag` is false only
    /// for the preset, whose flag is not used.
    void writeFieldSummary(const std::string& label, std::optional<bool> itemConditionRequired, bool withConditionFlag)
    {
        // Leaves early so that no summary strings are built when nobody is listening.
        if (!logging_.appendLog) return;
        // The label is empty when the caller has already logged its own source line, as the
        // fallback after a failed refresh does.
        if (!label.empty()) log("eBay Category Fields Source: " + label);
        log("eBay Category Required Fields Count: " + std::to_string(response_.ebayCategoryRequiredFieldNames.size()));
        log("eBay Category Recommended Fields Count: " +
            std::to_string(response_.ebayCategoryRecommendedFieldNames.size()));
        log("eBay Category Optional Fields Count: " + std::to_string(response_.ebayCategoryOptionalFieldNames.size()));
        log("eBay Category Required Fields: " + response_.ebayCategoryRequiredFields);
        log("eBay Category Recommended Fields: " + response_.ebayCategoryRecommendedFields);
        log("eBay Category Optional Fields: " + response_.ebayCategoryOptionalFields);
        // The flag has three states: true logs YES, false logs NO, and an unset value logs no line
        // because the requirement is unknown.
        if (withConditionFlag && itemConditionRequired) {
            log(std::string("eBay Item Condition Required: ") + (*itemConditionRequired ? "YES" : "NO"));
        }
        log("eBay Allowed Conditions Count: " + std::to_string(response_.ebayCategoryConditionMetadata.size()));
    }

    // The aspects fetch is essential and its failure ends the refresh, while a failed condition
    // fetch only falls back to the cached policy. The entry may be null when the category has
    // never been saved.
    void refresh(const std::string& trimmedID, const std::string& marketplaceID,
                 const EbayCategoryFieldCatalogEntry* entry, Date now)
    {
        // No separate token call is made here. The token endpoint is logged as started now, and
        // its outcome is inferred from how the aspects fetch ends.
        if (ebay_.shouldFetchEbayAccessToken) {
            endpointStart(categoryFieldsTokenPath);
        } else {
            endpointSkipped(categoryFieldsTokenPath, ebay_.ebayTokenCallSkipReason);
        }
        if (logging_.appendDebugLog) {
            logging_.appendDebugLog("CATEGORY_FIELDS: params category_tree_id=" + ebay_.storedEbayCategoryTreeID +
                                    " category_id=" + trimmedID);
        }
        endpointStart(categoryFieldsAspectsPath);
        EbayCategoryFieldRequirements fetched;
        try {
            fetched = deps_.fetchFieldRequirements(trimmedID, ebay_.storedEbayCategoryTreeID, ebay_);
        } catch (const std::exception& error) {
            // Runs before the failure handling so that a cancellation is not logged as an endpoint
            // failure or answered from the cache.
            rethrowIfCancelled();
            aspectsFailed(error, entry);
            return;
        } catch (...) {
            aspectsFailed(std::runtime_error("unknown error"), entry);
            return;
        }
        if (ebay_.shouldFetchEbayAccessToken) endpointSuccess(categoryFieldsTokenPath);
        endpointSuccess(categoryFieldsAspectsPath);

        // Seeded with copies of the cached policy, which are replaced only after the condition
        // fetch returns. If it throws, these values stand, and with no entry they are an unset
        // flag and an empty list.
        std::optional<bool> conditionRequired = entry ? entry->itemConditionRequired : std::nullopt;
        std::vector<EbayCategoryConditionMetadata> conditions = entry ? entry->conditionMetadata
                                                                      : std::vector<EbayCategoryConditionMetadata>{};
        endpointStart(categoryFieldsConditionPath);
        try {
            EbayCategoryConditionRequirements policy = deps_.fetchConditionRequirements(trimmedID, ebay_);
            endpointSuccess(categoryFieldsConditionPath);
            conditionRequired = policy.itemConditionRequired;
            conditions = std::move(policy.conditions);
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            conditionRefreshFailed(error);
        } catch (...) {
            conditionRefreshFailed(std::runtime_error("unknown error"));
        }

        // The combined result feeds both the response and the catalog, so a later cache hit starts
        // from the same requirements shown now.
        const EbayCategoryFieldRequirements requirements = deps_.applyConditionPolicy(fetched, conditionRequired,
                                                                                      conditions);
        applyRequirements(requirements);
        // Copied here because the catalog update further down moves the list away.
        response_.ebayCategoryConditionMetadata = conditions;
        response_.ebayCategoryFieldSource = "api_refresh";
        writeFieldSummary("API_REFRESH", conditionRequired, true);
        // The entry pointer may dangle once the catalog changes; it is not used
        // past here.
        deps_.updateCategoryFieldCatalog(catalog_, CategoryFieldCatalogUpdate{
                                                       .categoryID = trimmedID,
                                                       .categoryPath = context_.categoryPath,
                                                       .categoryTreeID = ebay_.storedEbayCategoryTreeID,
                                                       .marketplaceID = marketplaceID,
                                                       .requirements = requirements,
                                                       .itemConditionRequired = conditionRequired,
                                                       .conditionMetadata = std::move(conditions),
                                                       .date = now,
                                                   });
        // Set before the save, because the catalog in memory has changed whether or not writing it
        // succeeds.
        response_.categoryFieldCatalogUpdated = true;
        // A failed save costs only a warning, and the refreshed response is still returned.
        try {
            deps_.saveCategoryFieldCatalog(catalog_);
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            log("WARNING: Failed to save eBay category field cache: " + sanitized(error));
        } catch (...) {
            log("WARNING: Failed to save eBay category field cache: unknown error");
        }
    }

    // Only reports the problem. Refresh then carries on with the seeded values, and the source
    // still reads "api_refresh" because the aspects are new.
    void conditionRefreshFailed(const std::exception& error)
    {
        endpointFailure(categoryFieldsConditionPath, error);
        log("WARNING: eBay category condition refresh failed: " + sanitized(error));
        log("WARNING: Keeping previously cached condition policy values (if any).");
    }

    void aspectsFailed(const std::exception& error, const EbayCategoryFieldCatalogEntry* entry)
    {
        // Recorded whether or not a saved entry covers the failure, so the caller can notice a
        // tree mismatch even when fields are shown.
        response_.categoryTreeMismatch = isCategoryTreeMismatchError(error);
        const bool tokenFailure = text::localizedCaseInsensitiveContains(error.what(), "token request failed");
        // Blame falls on the token only if one was due to be fetched and the message says so. With
        // a fetch due, "Token request failed" marks the token as failed and skips the other two.
        // Any other error counts the token as successful and the aspects as failed. With no fetch
        // due, even that message is charged to the aspects.
        if (ebay_.shouldFetchEbayAccessToken && tokenFailure) {
            endpointFailure(categoryFieldsTokenPath, error);
            endpointSkipped(categoryFieldsAspectsPath, "blocked by token request failure");
            endpointSkipped(categoryFieldsConditionPath, "blocked by token request failure");
        } else {
            if (ebay_.shouldFetchEbayAccessToken) endpointSuccess(categoryFieldsTokenPath);
            endpointFailure(categoryFieldsAspectsPath, error);
            endpointSkipped(categoryFieldsConditionPath, "blocked by category aspect request failure");
        }
        // The saved entry is applied whatever its age, and the catalog is neither updated nor
        // saved on this route.
        if (entry) {
            applyEntry(*entry, "local_cache_fallback_after_api_error");
            log("eBay Category Fields Source: LOCAL_CACHE_FALLBACK");
            log("eBay Category Fields API Refresh: FAILED (using saved cache)");
            log("eBay Category Fields Error: " + sanitized(error));
            writeFieldSummary("", entry->itemConditionRequired, true);
        } else {
            setDisplayTexts("Unavailable");
            response_.ebayCategoryFieldSource = "api_refresh_failed_no_cache";
            log("eBay Category Fields: FAILED");
            log("eBay Category Fields Error: " + sanitized(error));
        }
    }

    // These are references, not copies, so the caller's arguments must outlive the object. It
    // exists only within the return expression of resolve, which ensures that.
    const CategoryContext& context_;
    const EbayConfiguration& ebay_;
    EbayCategoryFieldCatalogSnapshot& catalog_;
    const Dependencies& deps_;
    const Logging& logging_;
    Response response_;
};

} // namespace

// The catalog is an in-out argument, changed in place by a successful refresh. Nothing else
// carries over between calls, as each builds a new resolution object.
Response resolve(const CategoryContext& categoryContext, const EbayConfiguration& ebayConfiguration,
                 EbayCategoryFieldCatalogSnapshot& categoryFieldCatalog, const Dependencies& dependencies,
                 const Logging& logging)
{
    return CategoryFieldRequirementsResolution(categoryContext, ebayConfiguration, categoryFieldCatalog, dependencies,
                                               logging)
        .run();
}

} // namespace quendral::DraftBuilderCategoryFieldRequirementsCoordinator
