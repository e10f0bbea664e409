#pragma once
// A listed entry found among other words of a text, read by whole tokens. A
// stored policy may say "Free shipping (601)", a location "ship from WH-12",
// a duration "30" for "30 Days", a model "Cotton blend" for "Cotton": each
// names one entry, but only as whole tokens of the text, so "Shipping 601"
// holds 601 and never 60, "10 1/2" is not 10, and a text that could name two
// entries names none. These rules come after the one matcher of a text to a
// listed entry (SellerSpelledValue.h) and never before it, each on the road it
// names; the one matcher alone serves what the seller typed.

#include <cstddef>
#include <optional>
#include <string_view>

#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralFoundation/Decimal.h"

namespace quendral {

/// The id, key or label the text holds among other words, for a stored value
/// that picks one of the seller's policies, locations or options: the entry
/// whose tokens stand in the text whole and in order, compared ignoring case
/// (tokens are runs of letters, marks and digits; a number keeps its sign,
/// point, fraction bar and range dash: "+1.50", "10.5", "1/2", "3-4"), where
/// nothing in the text denies, doubts or questions them (PhraseDenial.h:
/// "not WH-12" and "WH-12 - NOT" name no WH-12). Where one match lies inside a longer one, the
/// longer wins ("WH-12" over "12"); none when no entry stands whole in the
/// text or two do. Every rule here reads the text once: its time is linear in
/// the text for a given list.
std::optional<std::size_t> entryWrittenInTextIndex(std::string_view text, const SellerSpelledEntries& entries);

/// Whether any of the entries stands whole in the text, by the tokens of
/// entryWrittenInTextIndex, however many do: for a kind named by any of its
/// spellings ("ISBN-13" and "isbn13" name ISBN, "UPC/EAN" names both).
bool anyEntryWrittenInText(std::string_view text, const SellerSpelledEntries& entries);

/// A model's answer as a number: an optional sign and a whole or decimal
/// number ("-2", "10.5"), a fraction ("1/2"), a whole number and a fraction
/// ("10 1/2", "10-1/2", "10½", "10 ½"). None for any other text, and for a
/// fraction with no exact decimal value ("1/3", "⅓") or a zero denominator.
struct WrittenNumber {
    Decimal value;
    /// '+' or '-' when written, else '\0': a lens's "+1.00" is not "1.00".
    char sign = '\0';
    friend bool operator==(const WrittenNumber&, const WrittenNumber&) = default;
};
std::optional<WrittenNumber> writtenNumber(std::string_view text);

/// The entry a model's answer names by its value, for an answer that is a
/// written number: the first entry that is a written number of the same value
/// with the same sign written ("10 1/2" and "10½" are 10.5, "1.0" is 1 and
/// never 10). None when the answer is no written number or no entry equals it.
std::optional<std::size_t> modelAnswerNumberEntryIndex(std::string_view answer, const SellerSpelledEntries& entries);

/// The entry a model's answer spells with other punctuation ("Mens" for
/// "Men's"): the first whose letters, lower-cased, are the answer's. Never for
/// an answer or entry with a digit, whose points, signs and bars are its value,
/// nor for an answer that questions or denies itself ("Slim?", PhraseDenial.h).
std::optional<std::size_t> modelAnswerSameLettersEntryIndex(std::string_view answer,
                                                            const SellerSpelledEntries& entries);

/// The one entry a text partly names by whole words, for a model's answer
/// and an option's label: the entry's tokens stand whole in the text
/// ("Cotton blend" names "Cotton", "the second letter" "Second Letter") or
/// the text's stand whole in the entry ("Complete" names "Complete Set", "30"
/// names "30 Days"), numbers compared by value and sign, and no number stands
/// beside the match on the longer side ("10 1/2" never names "10", "Size 3-4"
/// never "3", "1" never "10 Days"), and nothing on that side denies, doubts or
/// questions the match ("Not slim" and "Slim? No." name no Slim, "Cotton" no
/// "Non-Cotton Blend"). None
/// when no entry or several do.
std::optional<std::size_t> wholeWordPartialEntryIndex(std::string_view text, const SellerSpelledEntries& entries);

} // namespace quendral
