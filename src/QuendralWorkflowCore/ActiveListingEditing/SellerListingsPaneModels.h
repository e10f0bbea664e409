#pragma once
// The state behind the seller listings table: search, custom label and age
// filters, sort field and direction, and the pure rules that turn the cached
// listings of one environment into the rows shown. A prepared index holds
// what each listing's search and sort need, built once per snapshot, so a
// keystroke costs a scan of ready-made texts and a sort by ready-made ranks.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/EnumTable.h"

namespace quendral {

enum class SellerActiveListingsCustomLabelFilter { all, withCustomLabel, withoutCustomLabel };
inline constexpr auto sellerActiveListingsCustomLabelFilterTable = makeEnumTable<SellerActiveListingsCustomLabelFilter>(
    EnumCase<SellerActiveListingsCustomLabelFilter>{SellerActiveListingsCustomLabelFilter::all, "all"},
    EnumCase<SellerActiveListingsCustomLabelFilter>{SellerActiveListingsCustomLabelFilter::withCustomLabel,
                                                    "withCustomLabel"},
    EnumCase<SellerActiveListingsCustomLabelFilter>{SellerActiveListingsCustomLabelFilter::withoutCustomLabel,
                                                    "withoutCustomLabel"});
/// "All Labels", "With SKU", "Missing SKU".
std::string_view displayName(SellerActiveListingsCustomLabelFilter filter);

enum class SellerActiveListingsAgeFilter { all, newerThan30Days, olderThan90Days, olderThan180Days, olderThan365Days };
inline constexpr auto sellerActiveListingsAgeFilterTable = makeEnumTable<SellerActiveListingsAgeFilter>(
    EnumCase<SellerActiveListingsAgeFilter>{SellerActiveListingsAgeFilter::all, "all"},
    EnumCase<SellerActiveListingsAgeFilter>{SellerActiveListingsAgeFilter::newerThan30Days, "newerThan30Days"},
    EnumCase<SellerActiveListingsAgeFilter>{SellerActiveListingsAgeFilter::olderThan90Days, "olderThan90Days"},
    EnumCase<SellerActiveListingsAgeFilter>{SellerActiveListingsAgeFilter::olderThan180Days, "olderThan180Days"},
    EnumCase<SellerActiveListingsAgeFilter>{SellerActiveListingsAgeFilter::olderThan365Days, "olderThan365Days"});
/// "Any Age", "30 Days or Newer", "90+ Days", "180+ Days", "365+ Days".
std::string_view displayName(SellerActiveListingsAgeFilter filter);

enum class SellerActiveListingsSortField { item, currentPrice, customLabel, timeListed, startDate, endDate };
inline constexpr auto sellerActiveListingsSortFieldTable = makeEnumTable<SellerActiveListingsSortField>(
    EnumCase<SellerActiveListingsSortField>{SellerActiveListingsSortField::item, "item"},
    EnumCase<SellerActiveListingsSortField>{SellerActiveListingsSortField::currentPrice, "currentPrice"},
    EnumCase<SellerActiveListingsSortField>{SellerActiveListingsSortField::customLabel, "customLabel"},
    EnumCase<SellerActiveListingsSortField>{SellerActiveListingsSortField::timeListed, "timeListed"},
    EnumCase<SellerActiveListingsSortField>{SellerActiveListingsSortField::startDate, "startDate"},
    EnumCase<SellerActiveListingsSortField>{SellerActiveListingsSortField::endDate, "endDate"});

enum class SellerActiveListingsSortDirection { ascending, descending };
inline constexpr auto sellerActiveListingsSortDirectionTable = makeEnumTable<SellerActiveListingsSortDirection>(
    EnumCase<SellerActiveListingsSortDirection>{SellerActiveListingsSortDirection::ascending, "ascending"},
    EnumCase<SellerActiveListingsSortDirection>{SellerActiveListingsSortDirection::descending, "descending"});

void to_json(nlohmann::json& json, const SellerActiveListingsCustomLabelFilter& value);
void from_json(const nlohmann::json& json, SellerActiveListingsCustomLabelFilter& value);
void to_json(nlohmann::json& json, const SellerActiveListingsAgeFilter& value);
void from_json(const nlohmann::json& json, SellerActiveListingsAgeFilter& value);
void to_json(nlohmann::json& json, const SellerActiveListingsSortField& value);
void from_json(const nlohmann::json& json, SellerActiveListingsSortField& value);
void to_json(nlohmann::json& json, const SellerActiveListingsSortDirection& value);
void from_json(const nlohmann::json& json, SellerActiveListingsSortDirection& value);

/// The title trimmed, "Untitled eBay Listing" when blank.
std::string listPaneDisplayTitle(const EbaySellerActiveListing& listing);
/// The SKU trimmed.
std::string trimmedCustomLabel(const EbaySellerActiveListing& listing);
/// Seconds live, a future start counting 0; absent without a start time.
std::optional<double> timeListedDuration(const EbaySellerActiveListing& listing, Date now);
std::optional<Decimal> normalizedCurrentPrice(const EbaySellerActiveListing& listing);

/// The query split at every character that is neither a letter nor a number,
/// each piece lower-cased and kept to its letters, marks and numbers.
std::vector<std::string> sellerActiveListingsNormalizedSearchTokens(std::string_view query);
/// Every token inside the fields, each lower-cased and stripped to its letters,
/// marks and numbers, joined by spaces; no tokens match everything.
bool sellerActiveListingsMatchesSearchQuery(std::string_view query, const std::vector<std::string>& fields);
/// A price as eBay or a seller wrote it: the whole text as a plain number, else
/// the longest leading number of its digits, points and minus signs ("$12.50",
/// "12.50 USD"); nothing when none.
std::optional<Decimal> sellerActiveListingsDecimal(std::string_view text);
/// The longest leading decimal number of the text ("1.2.3" -> 1.2), after
/// leading white space; nothing when it does not begin with one.
std::optional<Decimal> leadingPosixDecimal(std::string_view text);

/// What the pane needs of each listing, computed once per snapshot.
class SellerActiveListingsPaneIndex {
public:
    explicit SellerActiveListingsPaneIndex(std::vector<EbaySellerActiveListing> listings);
    /// Over listings it shares with their owner, who never changes them:
    /// tens of thousands of listings are not held twice for their index.
    explicit SellerActiveListingsPaneIndex(std::shared_ptr<const std::vector<EbaySellerActiveListing>> listings);

    const std::vector<EbaySellerActiveListing>& listings() const { return *listings_; }

private:
    friend struct SellerActiveListingsPaneState;
    friend class SellerActiveListingsTokenMatches;
    struct Entry {
        std::string searchText;
        bool hasCustomLabel = false;
        std::optional<Decimal> price;
        /// Equal texts (ignoring case, in the current locale) share a rank.
        std::size_t titleRank = 0;
        std::optional<std::size_t> customLabelRank;
    };
    std::shared_ptr<const std::vector<EbaySellerActiveListing>> listings_;
    std::vector<Entry> entries_;
};

/// Which listings of one index hold each search token, kept between
/// searches: typed or erased a key at a time, a search meets the same tokens
/// again and again, and each is looked for in every listing only once. Holds
/// the few tokens used last; `clear` it when the index it was used with goes.
class SellerActiveListingsTokenMatches {
public:
    /// Per listing of `index`, in its order: 1 where the listing's search text holds `token`.
    const std::vector<char>& matches(const SellerActiveListingsPaneIndex& index, const std::string& token);
    void clear();

private:
    static constexpr std::size_t mostTokens = 32;
    const SellerActiveListingsPaneIndex* index_ = nullptr;
    /// Oldest first.
    std::vector<std::pair<std::string, std::vector<char>>> tokens_;
};

struct SellerActiveListingsPaneState {
    /// As typed; never trimmed in place.
    std::string searchText;
    SellerActiveListingsCustomLabelFilter customLabelFilter = SellerActiveListingsCustomLabelFilter::all;
    SellerActiveListingsAgeFilter ageFilter = SellerActiveListingsAgeFilter::all;
    /// Soonest-ending first by default.
    SellerActiveListingsSortField sortField = SellerActiveListingsSortField::endDate;
    SellerActiveListingsSortDirection sortDirection = SellerActiveListingsSortDirection::ascending;

    /// The rows shown: filtered, then stably sorted; missing sort values last in
    /// both directions, ties by title then listing id, both ascending.
    std::vector<EbaySellerActiveListing> filteredListings(const std::vector<EbaySellerActiveListing>& listings,
                                                          Date now) const;
    std::vector<EbaySellerActiveListing> filteredListings(const SellerActiveListingsPaneIndex& index, Date now) const;
    /// Every listing of `index`, as positions in `index.listings()`, in the
    /// order this sort shows them; no search or filter changes it.
    std::vector<std::size_t> sortedPositions(const SellerActiveListingsPaneIndex& index, Date now) const;
    /// The positions of the rows shown, in display order. A caller that
    /// filters the same rows on every keystroke passes `sorted`, the
    /// `sortedPositions` of this index and sort, and nothing is sorted again.
    /// A caller that searches the same index key after key passes
    /// `tokenMatches` as well, kept for that index.
    std::vector<std::size_t> filteredPositions(const SellerActiveListingsPaneIndex& index, Date now,
                                               const std::vector<std::size_t>* sorted = nullptr,
                                               SellerActiveListingsTokenMatches* tokenMatches = nullptr) const;

    /// A non-blank search or a filter; the sort never counts.
    bool hasActiveFilters() const;
    void reset();
    /// Search and filters back to their defaults; the sort stays.
    void resetFilters();
    /// The current field flips direction; another field starts ascending.
    void toggleSort(SellerActiveListingsSortField field);

    /// "12 total", or "3 of 12 shown".
    static std::string resultsBadgeText(int totalCount, int filteredCount);

    friend bool operator==(const SellerActiveListingsPaneState&, const SellerActiveListingsPaneState&) = default;
};

/// All five keys required; an unknown raw value is a read error.
void to_json(nlohmann::json& json, const SellerActiveListingsPaneState& value);
void from_json(const nlohmann::json& json, SellerActiveListingsPaneState& value);

} // namespace quendral
