#pragma once
// The text forms the evidence guards compare: a comparable text in which
// punctuation and spacing no longer matter, whole-word phrase tests on it, and
// the letter-and-number field key of the listing-state and identity guards.

#include <string>
#include <string_view>

namespace quendral::EvidenceTextRules {

/// Lower-cased maximal runs of letters and numbers (Unicode L and N classes),
/// joined by single spaces; everything else, marks included, separates.
/// "Pre-owned - Good" gives "pre owned good"; "N/A" gives "n a".
std::string comparableText(std::string_view text);

/// True when `comparable` (already a comparable text) holds `phrase` as whole
/// words: the two, each padded with a space on both sides, contain one another.
/// `phrase` must already be in comparable form.
bool containsWholePhrase(std::string_view comparable, std::string_view phrase);

/// True when `comparable` holds one of `phrases` as whole words (each in
/// comparable form already).
template <class Phrases>
bool containsAnyWholePhrase(std::string_view comparable, const Phrases& phrases)
{
    for (std::string_view phrase : phrases) {
        if (containsWholePhrase(comparable, phrase)) return true;
    }
    return false;
}

/// A field name lower-cased with every character dropped that is neither a
/// letter nor a number ("Player/Athlete" gives "playerathlete"). Unlike the
/// system-wide field key, combining marks are dropped as well.
std::string letterNumberFieldKey(std::string_view name);

} // namespace quendral::EvidenceTextRules
