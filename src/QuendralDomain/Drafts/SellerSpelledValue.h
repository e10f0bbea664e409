#pragma once
// The one matcher of a seller's typed text to a listed value. A seller who
// types "navy blue", "navy-blue" or "  NAVY   blue " means "Navy Blue", and
// "t shirt" means "T-Shirt", and "1.0" means the listed number 1; a seller
// who types "105" does not mean "10.5", nor "34" "3-4", nor "12" "1/2". Every control that turns typed text into a
// listed value goes through here: a dropdown's Return in the listing editors,
// the run setup and the mass update sheet, and readiness and the upload,
// which judge what the seller typed. Filtering what an open list shows as the
// seller types is looser on purpose and is not this rule.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralFoundation/Decimal.h"

namespace quendral {

/// A seller's value as it may be spelled another way: lower case, with the
/// spaces and hyphens between words dropped ("  Navy - blue" and "navyblue"
/// give "navyblue"); a sign, a point, a fraction bar, a range dash between
/// numbers and a space between two numbers stay ("-1.00", "10.5", "3-4", "1 2").
std::string sellerSpellingKey(std::string_view value);

/// The number a text is, when it is nothing else: an optional sign, ASCII
/// digits and at most one point with digits on both sides ("1.0", "-2",
/// "08"). A grouping comma, an exponent, a space or a unit makes it no
/// number, and so do more digits than a Decimal holds exactly.
std::optional<Decimal> sellerPlainNumber(std::string_view value);

/// A list the rule reads by position, as its owner keeps it.
struct SellerSpelledEntries {
    std::size_t count = 0;
    /// Entry `i` as listed; a blank entry never matches.
    std::function<std::string_view(std::size_t i)> text;
    /// Optional: false only for entries that cannot equal the typed text
    /// ignoring case, so a list that keeps case-folded forms skips them unread.
    std::function<bool(std::size_t i)> mayEqualIgnoringCase{};
    /// Optional: normalizedListingFieldKey of entry `i`, for a list that keeps
    /// it; the rule reads it of every entry otherwise. Two texts of one
    /// spelling key always share that key, so the rule reads the spelling of
    /// only the entries that share the typed text's.
    std::function<std::string_view(std::size_t i)> listingKey{};
};

/// An entry written as a name with its abbreviation in brackets, one word of
/// capitals ("Professional Sports Authenticator (PSA)"), as its two other
/// spellings: the name without the brackets and the abbreviation alone. None
/// for any other entry ("New other (see details)" brackets a note, "Football
/// (Soccer)" another name).
std::optional<std::pair<std::string, std::string>> sellerAbbreviatedEntrySpellings(std::string_view entry);

/// The position of the entry the seller's text names: the first entry equal
/// to the trimmed text ignoring case, else the first with the same
/// `sellerSpellingKey`, else, when the text is a plain number (a sign, digits
/// and a point: "1.0", "08"), the first entry that is a plain number equal to
/// it with the same sign written ("+1" is "+1.00", never "1"), else the one
/// entry whose name without its bracketed abbreviation, or whose
/// abbreviation alone, the text spells so ("PSA", "psa" and "Professional
/// Sports Authenticator" name "Professional Sports Authenticator (PSA)"; an
/// abbreviation two entries share names neither). None for a blank text,
/// and none for a text that only resembles an entry (a part of it, its
/// digits without their point or bar, "1 0" for 10).
std::optional<std::size_t> sellerSpelledEntryIndex(std::string_view typed, const SellerSpelledEntries& entries);

/// The listed value, exactly as the list holds it, that the seller's text names.
std::optional<std::string> sellerSpelledAllowedValue(std::string_view typed,
                                                     const std::vector<std::string>& allowedValues);

} // namespace quendral
