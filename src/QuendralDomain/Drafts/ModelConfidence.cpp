#include "QuendralDomain/Drafts/ModelConfidence.h"

#include <array>
#include <cstddef>
#include <utility>

#include "QuendralDomain/Drafts/SellerSpelledValue.h"

namespace quendral {
namespace {

constexpr std::array<std::pair<ModelConfidence, std::string_view>, 4> confidenceWords = {{
    {ModelConfidence::high, "high"},
    {ModelConfidence::medium, "medium"},
    {ModelConfidence::low, "low"},
    {ModelConfidence::unknown, "unknown"},
}};

// The entries the answer may name: each level's word, then the same word with
// "confidence" after it, so entry i stands for level i / 2.
constexpr std::array<std::string_view, 6> confidenceEntries = {
    "high", "high confidence", "medium", "medium confidence", "low", "low confidence",
};

} // namespace

ModelConfidence modelConfidence(std::string_view answer)
{
    const SellerSpelledEntries entries{.count = confidenceEntries.size(),
                                       .text = [](std::size_t i) { return confidenceEntries[i]; }};
    const auto index = sellerSpelledEntryIndex(answer, entries);
    return index ? confidenceWords[*index / 2].first : ModelConfidence::unknown;
}

std::string_view modelConfidenceWord(ModelConfidence level)
{
    for (const auto& [entry, word] : confidenceWords) {
        if (entry == level) return word;
    }
    return "unknown";
}

} // namespace quendral
