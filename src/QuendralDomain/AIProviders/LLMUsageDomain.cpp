#include "QuendralDomain/AIProviders/LLMUsageDomain.h"

#include <algorithm>
#include <utility>

namespace quendral {

LLMTokenUsage::LLMTokenUsage(std::optional<std::int64_t> inputTokens, std::optional<std::int64_t> outputTokens,
                             std::optional<std::int64_t> totalTokens,
                             std::optional<std::int64_t> cacheCreationInputTokens,
                             std::optional<std::int64_t> cacheReadInputTokens,
                             std::vector<LLMTokenUsageComponent> components)
    : inputTokens(inputTokens),
      outputTokens(outputTokens),
      totalTokens(totalTokens),
      cacheCreationInputTokens(cacheCreationInputTokens),
      cacheReadInputTokens(cacheReadInputTokens)
{
    for (auto& component : components) {
        if (component.count > 0) this->components.push_back(std::move(component));
    }
}

bool LLMTokenUsage::hasAnyValues() const
{
    return inputTokens || outputTokens || totalTokens || cacheCreationInputTokens || cacheReadInputTokens ||
           !components.empty();
}

std::optional<std::int64_t> LLMTokenUsage::resolvedTotalTokens() const
{
    if (totalTokens) return totalTokens;
    std::optional<std::int64_t> sum;
    for (const auto& count : {inputTokens, outputTokens, cacheCreationInputTokens, cacheReadInputTokens}) {
        if (count) sum = sum.value_or(0) + *count;
    }
    return sum;
}

std::string LLMTokenUsage::logSummary() const
{
    std::vector<std::string> parts;
    if (inputTokens) parts.push_back("input=" + std::to_string(*inputTokens));
    if (outputTokens) parts.push_back("output=" + std::to_string(*outputTokens));
    if (const auto total = resolvedTotalTokens()) parts.push_back("total=" + std::to_string(*total));
    if (cacheCreationInputTokens && *cacheCreationInputTokens >= 1) {
        parts.push_back("cache_write=" + std::to_string(*cacheCreationInputTokens));
    }
    if (cacheReadInputTokens && *cacheReadInputTokens >= 1) {
        parts.push_back("cache_read=" + std::to_string(*cacheReadInputTokens));
    }
    for (const auto& component : components) {
        if (component.count >= 1) parts.push_back(component.key + "=" + std::to_string(component.count));
    }

    std::string summary;
    for (const auto& part : parts) {
        if (!summary.empty()) summary += ", ";
        summary += part;
    }
    return summary;
}

std::string_view logLabel(LLMUsageStage stage)
{
    switch (stage) {
    case LLMUsageStage::apiKeyValidation: return "API Key Validation";
    case LLMUsageStage::presetCategoryCombinedVision: return "Preset Category Combined Vision";
    case LLMUsageStage::itemIdentification: return "Item Identification";
    case LLMUsageStage::categorySelection: return "Category Selection";
    case LLMUsageStage::photoFieldFill: return "Photo Field Fill";
    case LLMUsageStage::listingTextRefinement: return "Listing Text Refinement";
    }
    return {};
}

void LLMTokenUsageAccumulator::addComponent(const LLMTokenUsageComponent& component)
{
    auto existing = componentTotalsByKey.find(component.key);
    if (existing != componentTotalsByKey.end()) {
        // The bucket first seen for a key stays.
        existing->second.count += component.count;
        return;
    }
    componentTotalsByKey.emplace(component.key, component);
    componentOrder.push_back(component.key);
}

void LLMTokenUsageAccumulator::record(const std::optional<LLMTokenUsage>& usage)
{
    if (!usage || !usage->hasAnyValues()) return;
    requestCount += 1;
    inputTokens += usage->inputTokens.value_or(0);
    outputTokens += usage->outputTokens.value_or(0);
    cacheCreationInputTokens += usage->cacheCreationInputTokens.value_or(0);
    cacheReadInputTokens += usage->cacheReadInputTokens.value_or(0);
    totalTokens += usage->resolvedTotalTokens().value_or(0);
    for (const auto& component : usage->components) {
        if (component.count >= 1) addComponent(component);
    }
}

void LLMTokenUsageAccumulator::merge(const LLMTokenUsageAccumulator& other)
{
    if (other.requestCount < 1) return;
    requestCount += other.requestCount;
    inputTokens += other.inputTokens;
    outputTokens += other.outputTokens;
    totalTokens += other.totalTokens;
    cacheCreationInputTokens += other.cacheCreationInputTokens;
    cacheReadInputTokens += other.cacheReadInputTokens;
    for (const auto& key : other.componentOrder) {
        const auto component = other.componentTotalsByKey.find(key);
        if (component == other.componentTotalsByKey.end() || component->second.count < 1) continue;
        addComponent(component->second);
    }
}

std::optional<LLMTokenUsage> LLMTokenUsageAccumulator::summarizedUsage() const
{
    if (requestCount < 1) return std::nullopt;
    std::vector<LLMTokenUsageComponent> components;
    for (const auto& key : componentOrder) {
        const auto component = componentTotalsByKey.find(key);
        if (component != componentTotalsByKey.end() && component->second.count > 0) {
            components.push_back(component->second);
        }
    }
    return LLMTokenUsage(inputTokens, outputTokens, totalTokens,
                         cacheCreationInputTokens > 0 ? std::optional<std::int64_t>(cacheCreationInputTokens)
                                                      : std::nullopt,
                         cacheReadInputTokens > 0 ? std::optional<std::int64_t>(cacheReadInputTokens) : std::nullopt,
                         std::move(components));
}

} // namespace quendral
