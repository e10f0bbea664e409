#pragma once
// The vision model of a run over the real provider clients. Every operation
// runs under the shared retry policy (at most three attempts, one
// "AI Retry Scheduled: " line per retry) and sends each attempt to the
// configuration's provider: OpenAI and Moonshot through the chat-completions
// vision operations (the Fast ID economy preset for Fast ID and category
// selection when the configuration's mode is economy), Anthropic and Google
// through their item identifiers. Holds no state between calls.
//
//   LiveRunVisionModel vision({.apiBaseURL = addresses.llmProviderAPIBaseURL, .cancellation = operation});
//   const auto answer = vision.identifyItem(configuration, {.imageURLs = photos, ...}, retryLine);

#include <functional>
#include <memory>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Http.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExplicitCachedContentStore.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

namespace quendral {

class LiveRunVisionModel final : public RunVisionModel {
public:
    struct Services {
        /// Each provider's API origin; empty: the build settings'.
        std::function<Url(LLMProvider)> apiBaseURL{};
        /// The calling operation's token: every request and every wait between attempts honours it.
        CancellationToken cancellation{};
        /// Empty: the process's shared client.
        std::shared_ptr<HttpClient> httpClient{};
        /// The wait between attempts; empty: a real wait that ends when `cancellation` fires.
        SleepFunction sleep{};
        /// Empty: the process's shared Gemini cache store.
        GeminiExplicitCachedContentStore* geminiCacheStore = nullptr;
    };

    explicit LiveRunVisionModel(Services services);

    LLMOperationResult<std::string> identifyItem(const ResolvedLLMConfiguration& configuration,
                                                 const ItemIdentification& input,
                                                 const RetryLogger& retryLogger) override;
    LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const ResolvedLLMConfiguration& configuration,
                                                                        const FastIdentification& input,
                                                                        const RetryLogger& retryLogger) override;
    LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategory(
        const ResolvedLLMConfiguration& configuration, const PresetCategoryAnalysis& input,
        const RetryLogger& retryLogger) override;
    LLMOperationResult<EbayCategorySelection> selectEbayCategory(const ResolvedLLMConfiguration& configuration,
                                                                 const CategorySelection& input,
                                                                 const RetryLogger& retryLogger) override;
    LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const ResolvedLLMConfiguration& configuration,
                                                                        const ListingTextRefinement& input,
                                                                        const RetryLogger& retryLogger) override;
    LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValues(
        const ResolvedLLMConfiguration& configuration, const FieldValueInference& input,
        const RetryLogger& retryLogger) override;

private:
    Services services_;
};

} // namespace quendral
