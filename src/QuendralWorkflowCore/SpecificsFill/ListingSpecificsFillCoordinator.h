#pragma once
// "Fill Blank Specifics": fills the empty item specifics of one listing (a
// saved draft, a post-run draft or a live listing) from its photos with one
// vision LLM call. Asks only for the blank category fields, writes an answer
// only into a field that is still blank, and logs every decision and count.
// Stateless; everything outside comes in through Dependencies.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral::ListingSpecificsFillCoordinator {

/// Receives one log line.
using LogSink = std::function<void(const std::string& line)>;

/// The model to call.
struct LLMConfiguration {
    LLMProvider provider = LLMProvider::openAI;
    /// "ChatGPT (OpenAI)", for the log.
    std::string providerDisplayName{};
    /// Sent to the provider, logged and kept in the usage summary.
    std::string apiModelName{};
    std::string modelDisplayName{};
    /// Empty when the user stored no key for the provider.
    std::string apiKey{};
    /// The key's name in the Profile screen ("OpenAI API Key").
    std::string apiKeyDisplayName{};

    friend bool operator==(const LLMConfiguration&, const LLMConfiguration&) = default;
};

/// The photos attached to the call, in order.
struct SelectedPhotos {
    std::vector<Url> imageURLs{};
    std::vector<std::string> displayNames{};

    friend bool operator==(const SelectedPhotos&, const SelectedPhotos&) = default;
};

struct Request {
    /// The listing as currently edited.
    ListingEditorSnapshot snapshot{};
    /// Candidate photos; only file addresses are used.
    std::vector<Url> imageFileURLs{};
    /// Supplied by the store; the fill itself does not read it.
    std::string itemNameFallback{};
    /// The seller's extra instructions for the model; may be empty.
    std::string additionalContextInstructions{};
    /// Absent: the store's configuration resolution chooses.
    std::optional<LLMProvider> providerOverride{};
    /// Its marketplace is the fallback when the listing names none.
    EbayEnvironment defaultEnvironment = EbayEnvironment::production;
};

/// The LLM usage of one fill.
struct UsageSummary {
    Date startedAt{};
    /// Taken after the answer was applied.
    Date endedAt{};
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName{};
    int attachedImageCount = 0;
    /// Holds at most the photo field fill stage.
    std::map<LLMUsageStage, LLMTokenUsageAccumulator> totalsByStage{};
    /// None or one record.
    std::vector<LLMBillableUsageRecord> billableUsageRecords{};

    friend bool operator==(const UsageSummary&, const UsageSummary&) = default;
};

struct Response {
    ListingBlankSpecificsFillResult result{};
    /// Absent when no usage was recorded.
    std::optional<UsageSummary> usageSummary{};

    friend bool operator==(const Response&, const Response&) = default;
};

/// What the photo field fill call is asked.
struct FieldInferenceRequest {
    LLMConfiguration configuration{};
    std::vector<Url> imageURLs{};
    std::string itemNameHint{};
    std::string searchTermHint{};
    std::string titleHint{};
    std::string additionalContextInstructions{};
    /// The blank fields, in category order.
    std::vector<std::string> targetFieldNames{};
    std::map<std::string, std::string> lockedFieldValuesByFieldName{};
    std::vector<EbayCategoryConditionMetadata> conditionMetadata{};
    std::string dominantConditionHint{};
    /// Retry notices of the shared retry policy; may be empty.
    LogSink retryLogger{};
};

/// The category a policy is resolved for.
struct CategoryPolicyRequest {
    std::string marketplaceID{};
    std::string categoryTreeID{};
    std::string categoryID{};
    std::string categoryPath{};
    std::vector<EbayCategoryAspectMetadata> fieldMetadata{};
};

/// Whether the name is the item condition field itself: its normalised key is
/// "condition", "itemcondition" or "conditiontype".
bool isRootConditionFieldName(std::string_view fieldName);

/// The members that are rules default to the real rule; the store sets the
/// ones that reach the network, files, the clock or a model.
struct Dependencies {
    /// The configuration for the override (or the profile's choice), with an
    /// empty key when none is stored.
    std::function<LLMConfiguration(std::optional<LLMProvider> providerOverride)> resolvedLLMConfiguration;
    std::function<SelectedPhotos(const std::vector<Url>& fileURLs)> selectedRunPhotos;
    /// Writes the photo summary lines to the sink.
    std::function<void(const SelectedPhotos& photos, const LogSink& sink)> appendSelectedRunPhotoSummary;
    std::function<std::string(EbayEnvironment environment)> fallbackMarketplaceID;
    /// The fallback marketplace unchanged; the snapshot is not read.
    std::function<std::string(const ListingEditorSnapshot& snapshot, const std::string& fallbackMarketplaceID)>
        resolvedMarketplaceID = [](const ListingEditorSnapshot&, const std::string& fallbackMarketplaceID) {
            return fallbackMarketplaceID;
        };
    /// The category's field and condition metadata (an eBay call or the cache); may throw.
    std::function<DraftCategoryEditMetadata(const std::string& categoryID, const std::string& categoryPath,
                                            const std::string& marketplaceID)>
        resolveCategoryMetadata;
    std::function<std::vector<std::string>(const std::vector<std::string>& names)> normalizedStoredFieldNames;
    /// True for a seller-added custom aspect, which is never filled.
    std::function<bool(const std::string& fieldName, const DraftCategoryEditMetadata& metadata)>
        isCustomAspectFieldName;
    /// The field's current value, empty when the field is blank.
    std::function<std::string(const std::string& fieldName, const ListingEditorSnapshot& snapshot,
                              const DraftCategoryEditMetadata* metadata)>
        snapshotFieldValue;
    /// The LLM call, retried under the shared policy; throws when it failed.
    std::function<LLMOperationResult<std::map<std::string, std::string>>(const FieldInferenceRequest& request)>
        inferFieldValues;
    /// The model's answer in the form the aspect accepts; absent when it cannot be used.
    std::function<std::optional<std::string>(const std::string& value, const EbayCategoryAspectMetadata* aspect)>
        resolvedModelAnswerAspectSubmissionValue;
    /// The stored value, empty when none.
    std::function<std::string(const std::string& fieldName, const std::map<std::string, std::string>& fieldValues)>
        storedFieldValue;
    std::function<bool(const std::string& fieldName)> isRootConditionFieldName =
        quendral::ListingSpecificsFillCoordinator::isRootConditionFieldName;
    /// The field values with the condition fields brought in line with a new condition.
    std::function<std::map<std::string, std::string>(const std::map<std::string, std::string>& fieldValues,
                                                     const std::vector<std::string>& allFieldNames,
                                                     const std::string& condition)>
        synchronizedConditionFieldValuesForFill;
    std::function<std::string(const std::string& fieldName)> normalizedEbayFieldKey = normalizedListingFieldKey;
    /// The key of DraftCategoryEditMetadata::fieldMetadataByNormalizedName.
    std::function<std::string(const std::string& fieldName)> normalizedDraftCategoryFieldKey =
        normalizedListingFieldKey;

    // The category policy library, whose policy text joins the instructions.
    /// The bundled library; throws when its resources are missing or invalid.
    std::function<EbayCategoryPolicyLibraryDocument()> loadBundledCategoryPolicyLibrary;
    /// The built-in library with the one universal template; never fails.
    std::function<EbayCategoryPolicyLibraryDocument()> fallbackCategoryPolicyLibrary;
    std::function<EbayResolvedCategoryPolicy(const EbayCategoryPolicyLibraryDocument& library,
                                             const CategoryPolicyRequest& request)>
        resolveCategoryPolicy;
    /// The "## Generated eBay Category Policy" prompt block of a policy.
    std::function<std::string(const EbayResolvedCategoryPolicy& policy)> categoryPolicyPromptMarkdown;

    std::function<Date()> now;
};

/// The line logged when the bundled policy library could not be loaded and
/// the built-in one is used instead.
inline constexpr std::string_view fallbackPolicyLibraryLogLine =
    "Category Policy Library: bundled library unavailable; using built-in fallback";

/// Fills the blank specifics. Throws OpenAIItemIdentifierError (status -1)
/// without a category, without a key or without a photo, before any call;
/// errors of the metadata and LLM closures pass through unchanged. Without
/// `appendLog` nothing is logged.
Response fill(const Request& request, const Dependencies& dependencies, const LogSink& appendLog = {});

} // namespace quendral::ListingSpecificsFillCoordinator
