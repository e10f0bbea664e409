#pragma once
// Small helpers the description passes share across their source files.
// Internal to ListingText.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

namespace quendral::ListingDescriptionTextSupport {

/// Whether `comparable` holds any of `phrases` as whole words; the phrases
/// must already be in comparable form (the fixed tables are written so).
inline bool containsAnyComparablePhrase(std::string_view comparable, std::span<const std::string_view> phrases)
{
    for (std::string_view phrase : phrases) {
        if (EvidenceTextRules::containsWholePhrase(comparable, phrase)) return true;
    }
    return false;
}

/// Sentence-level passes join what they keep with single spaces.
inline std::string joinedSentences(const std::vector<std::string>& sentences) { return text::join(sentences, " "); }

/// The words of a comparable text (empty for an empty text).
inline std::vector<std::string> comparableWords(std::string_view comparable)
{
    if (comparable.empty()) return {};
    return text::split(comparable, " ");
}

} // namespace quendral::ListingDescriptionTextSupport
