#pragma once
// The six vision operations for Anthropic and Google. Each trims and checks
// the key first (a blank one is missingAPIKey before anything is built),
// builds its prompt, structured-output contract and answer validator from the
// shared prompt layer, calls its provider's client (which re-asks once after
// an empty or rejected answer) and shapes the answer. Identification and
// preset-category analysis send their prompt as a shared prefix marked for
// the provider's cache and a row-specific rest. Stateless; no retry loop here.

#include <map>
#include <string>

#include "QuendralDomain/AIProviders/LLMUsageDomain.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExecutionCoordinator.h"
#include "QuendralWorkflowCore/RunServices/RunVisionModel.h"

namespace quendral {

namespace AnthropicItemIdentifier {

using Service = AnthropicExecutionCoordinator::Service;

LLMOperationResult<std::string> identifyItem(const RunVisionModel::ItemIdentification& input, const std::string& apiKey,
                                             const std::string& model, const Service& service);
LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const RunVisionModel::FastIdentification& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service);
LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryItem(
    const RunVisionModel::PresetCategoryAnalysis& input, const std::string& apiKey, const std::string& model,
    const Service& service);
LLMOperationResult<EbayCategorySelection> selectEbayCategory(const RunVisionModel::CategorySelection& input,
                                                             const std::string& apiKey, const std::string& model,
                                                             const Service& service);
LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const RunVisionModel::ListingTextRefinement& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service);
LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValuesFromImages(
    const RunVisionModel::FieldValueInference& input, const std::string& apiKey, const std::string& model,
    const Service& service);

} // namespace AnthropicItemIdentifier

namespace GeminiItemIdentifier {

using Service = GeminiExecutionCoordinator::Service;

LLMOperationResult<std::string> identifyItem(const RunVisionModel::ItemIdentification& input, const std::string& apiKey,
                                             const std::string& model, const Service& service);
LLMOperationResult<FastItemIdentificationAnalysis> fastIdentifyItem(const RunVisionModel::FastIdentification& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service);
LLMOperationResult<PresetCategoryVisionAnalysis> analyzePresetCategoryItem(
    const RunVisionModel::PresetCategoryAnalysis& input, const std::string& apiKey, const std::string& model,
    const Service& service);
LLMOperationResult<EbayCategorySelection> selectEbayCategory(const RunVisionModel::CategorySelection& input,
                                                             const std::string& apiKey, const std::string& model,
                                                             const Service& service);
LLMOperationResult<EbayListingTextRefinement> refineEbayListingText(const RunVisionModel::ListingTextRefinement& input,
                                                                    const std::string& apiKey, const std::string& model,
                                                                    const Service& service);
LLMOperationResult<std::map<std::string, std::string>> inferEbayCategoryFieldValuesFromImages(
    const RunVisionModel::FieldValueInference& input, const std::string& apiKey, const std::string& model,
    const Service& service);

} // namespace GeminiItemIdentifier
} // namespace quendral
