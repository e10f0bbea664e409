#pragma once
// The model's confidence in what it answered, as a level the code branches
// on. The model is asked for "high", "medium" or "low"; an answer that names
// one of them (in any case or spacing, or followed by the word "confidence")
// is that level, and any other answer is unknown: "not high", "highly
// uncertain" and "low-medium" hold a level's letters but name none, and a
// level read out of them would skip or run the item-ID lookup, or weigh a
// book's wear, on a word the model did not give.

#include <string_view>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

enum class ModelConfidence { high, medium, low, unknown };

inline constexpr auto modelConfidenceTable = makeEnumTable<ModelConfidence>(
    EnumCase<ModelConfidence>{ModelConfidence::high, "high"},
    EnumCase<ModelConfidence>{ModelConfidence::medium, "medium"},
    EnumCase<ModelConfidence>{ModelConfidence::low, "low"},
    EnumCase<ModelConfidence>{ModelConfidence::unknown, "unknown"});

/// The level the answer names, read by the one matcher of a text to a listed
/// entry (SellerSpelledValue.h) over "high", "medium" and "low", each also
/// written with "confidence" after it ("High confidence", "medium-confidence");
/// unknown for a blank answer and for any other text.
ModelConfidence modelConfidence(std::string_view answer);

/// "high", "medium", "low" or "unknown".
constexpr std::string_view modelConfidenceWord(ModelConfidence level) { return modelConfidenceTable.raw(level); }

} // namespace quendral
