#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

QUENDRAL_JSON_ENUM(SellerActiveListingsCustomLabelFilter, sellerActiveListingsCustomLabelFilterTable)
QUENDRAL_JSON_ENUM(SellerActiveListingsAgeFilter, sellerActiveListingsAgeFilterTable)
QUENDRAL_JSON_ENUM(SellerActiveListingsSortField, sellerActiveListingsSortFieldTable)
QUENDRAL_JSON_ENUM(SellerActiveListingsSortDirection, sellerActiveListingsSortDirectionTable)

namespace {

constexpr double secondsPerDay = 86'400;

/// The listing's fields the search reads, each lower-cased and kept to its
/// letters, marks and numbers, joined by one space so no token spans two.
std::string paneSearchText(const std::vector<std::string>& fields)
{
    std::string joined;
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index > 0) joined += ' ';
        joined += text::keepingAlphanumerics(text::lowercased(fields[index]));
    }
    return joined;
}

std::vector<std::string> listingSearchFields(const EbaySellerActiveListing& listing)
{
    const auto quantity = [](const std::optional<int>& value) { return value ? std::to_string(*value) : ""; };
    return {listPaneDisplayTitle(listing),       listing.listingID,
            trimmedCustomLabel(listing),         listing.currentPrice,
            quantity(listing.quantityAvailable), quantity(listing.quantitySold)};
}

bool matchesAllTokens(const std::string& searchText, const std::vector<std::string>& tokens)
{
    return std::all_of(tokens.begin(), tokens.end(),
                       [&searchText](const std::string& token) { return searchText.find(token) != std::string::npos; });
}

/// Ranks of the texts under the current locale's case-insensitive order;
/// texts that compare the same share a rank.
std::vector<std::size_t> localizedRanks(const std::vector<std::string>& texts)
{
    const std::vector<std::size_t> order = text::localizedCaseInsensitiveOrder(texts);
    std::vector<std::size_t> ranks(texts.size(), 0);
    for (std::size_t position = 0; position < order.size(); ++position) {
        const bool tiesWithPrevious = position > 0 && text::localizedCaseInsensitiveCompare(
                                                          texts[order[position - 1]], texts[order[position]]) == 0;
        ranks[order[position]] = tiesWithPrevious ? ranks[order[position - 1]] : position;
    }
    return ranks;
}

/// -1 a first, 1 b first, 0 a tie; a missing value sinks in both directions.
template <typename T>
int compareSortValues(const std::optional<T>& a, const std::optional<T>& b, bool ascending)
{
    if (!a && !b) return 0;
    if (!a) return 1;
    if (!b) return -1;
    if (*a == *b) return 0;
    const bool aSmaller = *a < *b;
    return aSmaller == ascending ? -1 : 1;
}

bool keptByAge(SellerActiveListingsAgeFilter filter, const EbaySellerActiveListing& listing, Date now)
{
    if (filter == SellerActiveListingsAgeFilter::all) return true;
    const auto age = timeListedDuration(listing, now);
    if (!age) return false;
    switch (filter) {
    case SellerActiveListingsAgeFilter::newerThan30Days: return *age <= 30 * secondsPerDay;
    case SellerActiveListingsAgeFilter::olderThan90Days: return *age >= 90 * secondsPerDay;
    case SellerActiveListingsAgeFilter::olderThan180Days: return *age >= 180 * secondsPerDay;
    case SellerActiveListingsAgeFilter::olderThan365Days: return *age >= 365 * secondsPerDay;
    case SellerActiveListingsAgeFilter::all: break;
    }
    return true;
}

} // namespace

std::string_view displayName(SellerActiveListingsCustomLabelFilter filter)
{
    switch (filter) {
    case SellerActiveListingsCustomLabelFilter::all: return "All Labels";
    case SellerActiveListingsCustomLabelFilter::withCustomLabel: return "With SKU";
    case SellerActiveListingsCustomLabelFilter::withoutCustomLabel: return "Missing SKU";
    }
    return {};
}

std::string_view displayName(SellerActiveListingsAgeFilter filter)
{
    switch (filter) {
    case SellerActiveListingsAgeFilter::all: return "Any Age";
    case SellerActiveListingsAgeFilter::newerThan30Days: return "30 Days or Newer";
    case SellerActiveListingsAgeFilter::olderThan90Days: return "90+ Days";
    case SellerActiveListingsAgeFilter::olderThan180Days: return "180+ Days";
    case SellerActiveListingsAgeFilter::olderThan365Days: return "365+ Days";
    }
    return {};
}

std::string listPaneDisplayTitle(const EbaySellerActiveListing& listing)
{
    std::string title = text::trimmed(listing.title);
    return title.empty() ? "Untitled eBay Listing" : title;
}

std::string trimmedCustomLabel(const EbaySellerActiveListing& listing) { return text::trimmed(listing.sku); }

std::optional<double> timeListedDuration(const EbaySellerActiveListing& listing, Date now)
{
    if (!listing.startTime) return std::nullopt;
    const double seconds = std::chrono::duration<double>(now - *listing.startTime).count();
    return std::max(0.0, seconds);
}

std::optional<Decimal> normalizedCurrentPrice(const EbaySellerActiveListing& listing)
{
    return sellerActiveListingsDecimal(listing.currentPrice);
}

std::vector<std::string> sellerActiveListingsNormalizedSearchTokens(std::string_view query)
{
    std::vector<std::string> tokens;
    std::string piece;
    const auto flush = [&] {
        std::string token = text::keepingAlphanumerics(text::lowercased(piece));
        if (!token.empty()) tokens.push_back(std::move(token));
        piece.clear();
    };
    for (const std::string& character : text::graphemes(query)) {
        const char32_t first = text::codePoints(character).front();
        if (text::isLetter(first) || text::isNumber(first))
            piece += character;
        else
            flush();
    }
    flush();
    return tokens;
}

bool sellerActiveListingsMatchesSearchQuery(std::string_view query, const std::vector<std::string>& fields)
{
    const auto tokens = sellerActiveListingsNormalizedSearchTokens(query);
    return tokens.empty() || matchesAllTokens(paneSearchText(fields), tokens);
}

std::optional<Decimal> leadingPosixDecimal(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\n' || text[start] == '\r'))
        ++start;
    std::size_t end = start;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    const std::size_t digitsStart = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    std::size_t digitCount = end - digitsStart;
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionStart = end + 1;
        std::size_t fractionEnd = fractionStart;
        while (fractionEnd < text.size() && text[fractionEnd] >= '0' && text[fractionEnd] <= '9') ++fractionEnd;
        if (fractionEnd > fractionStart || digitCount > 0) {
            digitCount += fractionEnd - fractionStart;
            end = fractionEnd;
        }
    }
    if (digitCount == 0) return std::nullopt;
    std::string number(text.substr(start, end - start));
    if (number.back() == '.') number.pop_back();
    if (number.find('.') == 0 || number.find("-.") == 0 || number.find("+.") == 0) number.insert(number.find('.'), "0");
    return Decimal::parse(number);
}

std::optional<Decimal> sellerActiveListingsDecimal(std::string_view text)
{
    const std::string trimmed = text::trimmed(text);
    if (trimmed.empty()) return std::nullopt;
    if (auto whole = Decimal::parse(trimmed)) return whole;
    std::string kept;
    for (char c : trimmed)
        if ((c >= '0' && c <= '9') || c == '.' || c == '-') kept += c;
    if (kept.empty()) return std::nullopt;
    return leadingPosixDecimal(kept);
}

SellerActiveListingsPaneIndex::SellerActiveListingsPaneIndex(std::vector<EbaySellerActiveListing> listings)
    : SellerActiveListingsPaneIndex(std::make_shared<const std::vector<EbaySellerActiveListing>>(std::move(listings)))
{
}

SellerActiveListingsPaneIndex::SellerActiveListingsPaneIndex(
    std::shared_ptr<const std::vector<EbaySellerActiveListing>> listings)
    : listings_(listings ? std::move(listings) : std::make_shared<const std::vector<EbaySellerActiveListing>>()),
      entries_(listings_->size())
{
    std::vector<std::string> titles;
    std::vector<std::string> labels;
    titles.reserve(listings_->size());
    for (std::size_t index = 0; index < listings_->size(); ++index) {
        const EbaySellerActiveListing& listing = (*listings_)[index];
        Entry& entry = entries_[index];
        entry.searchText = paneSearchText(listingSearchFields(listing));
        entry.price = normalizedCurrentPrice(listing);
        titles.push_back(listPaneDisplayTitle(listing));
        labels.push_back(trimmedCustomLabel(listing));
        entry.hasCustomLabel = !labels.back().empty();
    }
    const auto titleRanks = localizedRanks(titles);
    const auto labelRanks = localizedRanks(labels);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        entries_[index].titleRank = titleRanks[index];
        if (entries_[index].hasCustomLabel) entries_[index].customLabelRank = labelRanks[index];
    }
}

std::vector<EbaySellerActiveListing> SellerActiveListingsPaneState::filteredListings(
    const std::vector<EbaySellerActiveListing>& listings, Date now) const
{
    return filteredListings(SellerActiveListingsPaneIndex(listings), now);
}

std::vector<EbaySellerActiveListing> SellerActiveListingsPaneState::filteredListings(
    const SellerActiveListingsPaneIndex& index, Date now) const
{
    std::vector<EbaySellerActiveListing> rows;
    const std::vector<std::size_t> positions = filteredPositions(index, now);
    rows.reserve(positions.size());
    for (std::size_t position : positions) rows.push_back((*index.listings_)[position]);
    return rows;
}

std::vector<std::size_t> SellerActiveListingsPaneState::sortedPositions(const SellerActiveListingsPaneIndex& index,
                                                                        Date now) const
{
    const auto& listings = *index.listings_;
    const auto& entries = index.entries_;
    std::vector<std::size_t> positions(listings.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});

    const bool ascending = sortDirection == SellerActiveListingsSortDirection::ascending;
    const auto primary = [&](std::size_t a, std::size_t b) {
        const auto& la = listings[a];
        const auto& lb = listings[b];
        switch (sortField) {
        case SellerActiveListingsSortField::item:
            return compareSortValues<std::size_t>(entries[a].titleRank, entries[b].titleRank, ascending);
        case SellerActiveListingsSortField::currentPrice:
            return compareSortValues(entries[a].price, entries[b].price, ascending);
        case SellerActiveListingsSortField::customLabel:
            return compareSortValues(entries[a].customLabelRank, entries[b].customLabelRank, ascending);
        case SellerActiveListingsSortField::timeListed:
            return compareSortValues(timeListedDuration(la, now), timeListedDuration(lb, now), ascending);
        case SellerActiveListingsSortField::startDate: return compareSortValues(la.startTime, lb.startTime, ascending);
        case SellerActiveListingsSortField::endDate: return compareSortValues(la.endTime, lb.endTime, ascending);
        }
        return 0;
    };
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        if (const int decision = primary(a, b); decision != 0) return decision < 0;
        // Ties by title, then by listing id, both ascending whatever the direction.
        if (entries[a].titleRank != entries[b].titleRank) return entries[a].titleRank < entries[b].titleRank;
        return listings[a].listingID < listings[b].listingID;
    });
    return positions;
}

const std::vector<char>& SellerActiveListingsTokenMatches::matches(const SellerActiveListingsPaneIndex& index,
                                                                   const std::string& token)
{
    if (index_ != &index) {
        clear();
        index_ = &index;
    }
    for (const auto& [known, found] : tokens_) {
        if (known == token) return found;
    }
    if (tokens_.size() >= mostTokens) tokens_.erase(tokens_.begin());
    std::vector<char> found(index.entries_.size(), 0);
    for (std::size_t position = 0; position < found.size(); ++position)
        found[position] = index.entries_[position].searchText.find(token) != std::string::npos ? 1 : 0;
    tokens_.emplace_back(token, std::move(found));
    return tokens_.back().second;
}

void SellerActiveListingsTokenMatches::clear()
{
    index_ = nullptr;
    tokens_.clear();
}

std::vector<std::size_t> SellerActiveListingsPaneState::filteredPositions(
    const SellerActiveListingsPaneIndex& index, Date now, const std::vector<std::size_t>* sorted,
    SellerActiveListingsTokenMatches* tokenMatches) const
{
    const auto tokens = sellerActiveListingsNormalizedSearchTokens(searchText);
    const auto& listings = *index.listings_;
    const auto& entries = index.entries_;
    // With kept tokens, the listings holding every one, gathered a token at
    // a time: asking for the next token may let an earlier one go.
    std::vector<char> holdsEveryToken;
    if (tokenMatches && !tokens.empty()) {
        holdsEveryToken.assign(listings.size(), 1);
        for (const std::string& token : tokens) {
            const std::vector<char>& found = tokenMatches->matches(index, token);
            for (std::size_t position = 0; position < holdsEveryToken.size(); ++position)
                holdsEveryToken[position] &= found[position];
        }
    }
    const auto matches = [&](std::size_t position) {
        return tokenMatches ? holdsEveryToken[position] != 0 : matchesAllTokens(entries[position].searchText, tokens);
    };
    // Marked in store order, where the entries lie one after another.
    std::vector<char> shown(listings.size(), 0);
    for (std::size_t position = 0; position < listings.size(); ++position) {
        const auto& entry = entries[position];
        if (!tokens.empty() && !matches(position)) continue;
        if (customLabelFilter == SellerActiveListingsCustomLabelFilter::withCustomLabel && !entry.hasCustomLabel)
            continue;
        if (customLabelFilter == SellerActiveListingsCustomLabelFilter::withoutCustomLabel && entry.hasCustomLabel)
            continue;
        if (!keptByAge(ageFilter, listings[position], now)) continue;
        shown[position] = 1;
    }
    // A stable sort keeps the order of any subset: filtering the sorted rows
    // orders exactly as sorting the filtered ones.
    const std::vector<std::size_t> sortedHere = sorted ? std::vector<std::size_t>{} : sortedPositions(index, now);
    const std::vector<std::size_t>& order = sorted ? *sorted : sortedHere;
    std::vector<std::size_t> positions;
    positions.reserve(order.size());
    for (std::size_t position : order) {
        if (position < shown.size() && shown[position]) positions.push_back(position);
    }
    return positions;
}

bool SellerActiveListingsPaneState::hasActiveFilters() const
{
    return !text::trimmed(searchText).empty() || customLabelFilter != SellerActiveListingsCustomLabelFilter::all ||
           ageFilter != SellerActiveListingsAgeFilter::all;
}

void SellerActiveListingsPaneState::reset() { *this = SellerActiveListingsPaneState{}; }

void SellerActiveListingsPaneState::resetFilters()
{
    searchText.clear();
    customLabelFilter = SellerActiveListingsCustomLabelFilter::all;
    ageFilter = SellerActiveListingsAgeFilter::all;
}

void SellerActiveListingsPaneState::toggleSort(SellerActiveListingsSortField field)
{
    if (field == sortField) {
        sortDirection = sortDirection == SellerActiveListingsSortDirection::ascending
                            ? SellerActiveListingsSortDirection::descending
                            : SellerActiveListingsSortDirection::ascending;
        return;
    }
    sortField = field;
    sortDirection = SellerActiveListingsSortDirection::ascending;
}

std::string SellerActiveListingsPaneState::resultsBadgeText(int totalCount, int filteredCount)
{
    if (totalCount == filteredCount) return std::to_string(totalCount) + " total";
    return std::to_string(filteredCount) + " of " + std::to_string(totalCount) + " shown";
}

void to_json(Json& json, const SellerActiveListingsPaneState& value)
{
    json = Json{{"searchText", value.searchText},
                {"customLabelFilter", value.customLabelFilter},
                {"ageFilter", value.ageFilter},
                {"sortField", value.sortField},
                {"sortDirection", value.sortDirection}};
}

void from_json(const Json& json, SellerActiveListingsPaneState& value)
{
    JsonReader reader(json);
    value.searchText = reader.required<std::string>("searchText");
    value.customLabelFilter = reader.required<SellerActiveListingsCustomLabelFilter>("customLabelFilter");
    value.ageFilter = reader.required<SellerActiveListingsAgeFilter>("ageFilter");
    value.sortField = reader.required<SellerActiveListingsSortField>("sortField");
    value.sortDirection = reader.required<SellerActiveListingsSortDirection>("sortDirection");
}

} // namespace quendral
