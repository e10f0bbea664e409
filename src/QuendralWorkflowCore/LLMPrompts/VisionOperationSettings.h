#pragma once
// How each vision operation asks: its temperature and its token budget. One
// table for every provider, so the chat-completions operations (OpenAI and
// Moonshot) and the Anthropic and Gemini item identifiers cannot drift apart.
//
// The numbers are the operation's own; a provider's configuration may still
// raise a limit to its minimum, or drop the temperature of a model that takes
// only its default one.

#include <array>
#include <cstddef>
#include <optional>

namespace quendral {

/// The six vision operations, named as their system prompts are.
enum class VisionOperation {
    itemIdentification,
    presetCategoryAnalysis,
    fastIdentification,
    fieldValueExtraction,
    categorySelection,
    listingTextRefinement,
};

struct VisionOperationSettings {
    /// Sent where the provider takes the request's own temperature.
    double temperature = 0.1;
    /// The completion limit asked for: Anthropic's `max_tokens`, and the chat
    /// completions limit before the configuration's minimum raises it.
    int completionTokens = 0;
    /// Chat completions only: the least a reasoning model (one that takes only
    /// its default temperature) gets where structured outputs are supported.
    int reasoningCompletionTokenFloor = 0;
    /// Chat completions only: the limit an empty answer's re-send is raised
    /// to (a reasoning model that spent its whole limit thinking answers with
    /// nothing); none sends it unchanged.
    std::optional<int> emptyAnswerRetryCompletionTokens{};
};

namespace VisionOperationSettingsTable {

struct Row {
    VisionOperation operation;
    VisionOperationSettings settings;
};

inline constexpr std::array<Row, 6> rows{{
    {VisionOperation::itemIdentification,
     {.temperature = 0.2,
      .completionTokens = 400,
      .reasoningCompletionTokenFloor = 8000,
      .emptyAnswerRetryCompletionTokens = 16000}},
    {VisionOperation::presetCategoryAnalysis,
     {.temperature = 0.1, .completionTokens = 1800, .reasoningCompletionTokenFloor = 2600}},
    {VisionOperation::fastIdentification,
     {.temperature = 0.1, .completionTokens = 700, .reasoningCompletionTokenFloor = 1800}},
    {VisionOperation::fieldValueExtraction,
     {.temperature = 0.1, .completionTokens = 900, .reasoningCompletionTokenFloor = 1800}},
    {VisionOperation::categorySelection,
     {.temperature = 0.1, .completionTokens = 280, .reasoningCompletionTokenFloor = 1000}},
    {VisionOperation::listingTextRefinement,
     {.temperature = 0.1, .completionTokens = 900, .reasoningCompletionTokenFloor = 1000}},
}};

// One row per operation, in the enumeration's order, so a lookup is an index.
static_assert([] {
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (static_cast<std::size_t>(rows[index].operation) != index) return false;
    }
    return true;
}());

} // namespace VisionOperationSettingsTable

constexpr const VisionOperationSettings& visionOperationSettings(VisionOperation operation)
{
    return VisionOperationSettingsTable::rows[static_cast<std::size_t>(operation)].settings;
}

} // namespace quendral
