#include "QuendralDomain/Drafts/ModelConfidence.h"

#include <array>
#include <cstddef>

#include "QuendralDomain/Drafts/SellerSpelledValue.h"

namespace quendral {
namespace {

// The entries the answer may name: each level's word, then the same word with
// "confidence" after it.
struct ConfidenceEntry {
    std::string_view text;
    ModelConfidence level;
};
constexpr std::array<ConfidenceEntry, 6> confidenceEntries = {{
    {"high", ModelConfidence::high},
    {"high confidence", ModelConfidence::high},
    {"medium", ModelConfidence::medium},
    {"medium confidence", ModelConfidence::medium},
    {"low", ModelConfidence::low},
    {"low confidence", ModelConfidence::low},
}};

} // namespace

ModelConfidence modelConfidence(std::string_view answer)
{
    const SellerSpelledEntries entries{.count = confidenceEntries.size(),
                                       .text = [](std::size_t i) { return confidenceEntries[i].text; }};
    const auto index = sellerSpelledEntryIndex(answer, entries);
    return index ? confidenceEntries[*index].level : ModelConfidence::unknown;
}

} // namespace quendral
