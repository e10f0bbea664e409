#pragma once
// Which of a field's eBay allowed values the editor's dropdown lists for what
// the seller typed, and which single value a typed query stands for: the one
// seller rule of SellerSpelledValue, by which readiness and the upload read
// the same text. Allowed values arrive as eBay gives them: blanks, surrounding
// spaces and values that differ only in case occur. Both answers are trimmed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::DraftEditorSuggestionCoordinator {

/// A text case folded (no locale tailoring), then NFC: texts equal ignoring
/// case have equal forms, and a text that contains another ignoring case
/// holds its form (except under Turkish and Azerbaijani rules, see below).
std::string caseInsensitiveSearchForm(std::string_view text);
/// Whether a search form that does not hold the query's rules out the
/// locale's case-insensitive containment. Turkish and Azerbaijani fold the
/// dotted and dotless i apart, so there the untailored form may miss a match.
bool searchFormRulesOutMismatches();

/// An allowed-values list read once, so that a dropdown filtering it on every
/// keystroke does not trim, case-map or key every value again.
class PreparedOptions {
public:
    PreparedOptions() = default;
    explicit PreparedOptions(const std::vector<std::string>& options);

    /// How many entries were handed over, blank and repeated ones included.
    std::size_t rawCount() const { return entries_.size(); }

    struct Entry {
        std::string trimmed;
        /// normalizedListingFieldKey of the trimmed text.
        std::string key;
        /// Case folded (no locale tailoring), then NFC: the form in which the
        /// case-insensitive containment compares, to rule out most values
        /// with a plain byte search before the full comparison.
        std::string searchForm;
        /// Not blank, and the first entry of its lower-case form in the list.
        bool isFirstOfItsCase = false;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

/// At most `limit` values to list, trimmed: every distinct non-blank option that
/// contains the query (ignoring case) or whose key contains the query's key, in
/// list order, an exact match (ignoring case) moved to the front.
std::vector<std::string> filteredOptions(const std::vector<std::string>& options, std::string_view query, int limit);
std::vector<std::string> filteredOptions(const PreparedOptions& options, std::string_view query, int limit);

/// What an open list shows: the values of filteredOptions, and whether more
/// values matched than the limit let it show (the list was cut).
struct ShownOptions {
    std::vector<std::string> values;
    bool isCut = false;

    friend bool operator==(const ShownOptions&, const ShownOptions&) = default;
};
ShownOptions shownOptions(const PreparedOptions& options, std::string_view query, int limit);

/// The trimmed option the query names, by the seller's rule
/// (sellerSpelledEntryIndex): the first equal to it ignoring case, else the
/// first spelled the same but for case, spaces and hyphens between words
/// ("t shirt" names "T-Shirt", "105" names no "10.5"); none for a blank query.
std::optional<std::string> matchingOption(const std::vector<std::string>& options, std::string_view query);
std::optional<std::string> matchingOption(const PreparedOptions& options, std::string_view query);

} // namespace quendral::DraftEditorSuggestionCoordinator
