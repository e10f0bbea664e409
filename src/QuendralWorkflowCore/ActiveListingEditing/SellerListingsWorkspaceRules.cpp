#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsWorkspaceRules.h"

#include <algorithm>
#include <numeric>

#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsFormattingCoordinator.h"

namespace quendral::SellerListingsWorkspaceRules {

HeroControls heroControls(const std::optional<Date>& syncedAt, bool isSyncing, Date now)
{
    HeroControls controls;
    if (syncedAt) {
        controls.lastSyncedText = "Last synced " + SellerListingsFormattingCoordinator::timestamp(*syncedAt, now);
        controls.lastSyncedTint = PaletteRole::ink;
        controls.buttons.push_back({.kind = HeroButtonKind::clearCache,
                                    .title = "Clear Cache",
                                    .systemImage = "trash",
                                    .tint = PaletteRole::mutedInk,
                                    .isEmphasized = false,
                                    .isEnabled = !isSyncing});
    } else {
        controls.lastSyncedText = "Not synced";
        controls.lastSyncedTint = PaletteRole::mutedInk;
    }
    if (isSyncing) {
        controls.buttons.push_back({.kind = HeroButtonKind::cancelSync,
                                    .title = "Cancel Sync",
                                    .systemImage = "stop.circle",
                                    .tint = PaletteRole::warning,
                                    .isEmphasized = false,
                                    .isEnabled = true});
    } else {
        controls.buttons.push_back({.kind = HeroButtonKind::syncListings,
                                    .title = "Sync Listings",
                                    .systemImage = "arrow.triangle.2.circlepath",
                                    .tint = PaletteRole::accent,
                                    .isEmphasized = true,
                                    .isEnabled = true});
    }
    return controls;
}

SectionKind sectionKind(bool hasSnapshot, std::size_t totalCount, std::size_t filteredCount)
{
    if (!hasSnapshot) return SectionKind::syncRequired;
    if (totalCount == 0) return SectionKind::noActiveListings;
    if (filteredCount == 0) return SectionKind::noMatchingListings;
    return SectionKind::table;
}

std::optional<EmptyState> emptyState(SectionKind kind)
{
    switch (kind) {
    case SectionKind::syncRequired:
        return EmptyState{"Sync Required", "arrow.triangle.2.circlepath.circle",
                          "No live eBay listing data is stored for this environment yet."};
    case SectionKind::noActiveListings:
        return EmptyState{"No Active Listings", "shippingbox",
                          "Run a sync to load the seller's current active eBay inventory."};
    case SectionKind::noMatchingListings:
        return EmptyState{"No Matching Listings", "line.3.horizontal.decrease.circle",
                          "Adjust the current search or filters to show cached active listings."};
    case SectionKind::table: return std::nullopt;
    }
    return std::nullopt;
}

ResultsBadge resultsBadge(const SellerActiveListingsPaneState& state, std::size_t totalCount, std::size_t filteredCount)
{
    const bool filtering = state.hasActiveFilters();
    return {.text = SellerActiveListingsPaneState::resultsBadgeText(static_cast<int>(totalCount),
                                                                    static_cast<int>(filteredCount)),
            .systemImage = filtering ? "line.3.horizontal.decrease.circle.fill" : "shippingbox",
            .tint = filtering ? PaletteRole::accent : PaletteRole::mutedInk};
}

const std::vector<TableColumn>& tableColumns()
{
    using Field = SellerActiveListingsSortField;
    static const std::vector<TableColumn> columns = {
        {"Item", Field::item, 520, false, 248},
        {"Current Price", Field::currentPrice, 130, true, 72},
        {"Available", std::nullopt, 100, true, 66},
        {"Sold", std::nullopt, 80, true, 36},
        {"Custom Label (SKU)", Field::customLabel, 150, false, 72},
        {"Time Listed", Field::timeListed, 110, false, 64},
        // "May 28, 2026" at 67 points, "May 20, 2026, 12:00 AM" at 121, in
        // the value cells' face; a little over each, so that no date's line breaks.
        {"Start Date", Field::startDate, 150, false, 72, 124},
        {"End Date", Field::endDate, 150, false, 72, 124},
    };
    return columns;
}

int tableCellWidth(const TableColumn& column) { return column.width + 2 * tableCellPadding; }

namespace {

/// How wide the item column's content stays while the other columns keep their full widths.
constexpr double comfortableItemWidth = 320;

} // namespace

std::vector<double> tableCellWidths(double offeredWidth)
{
    const auto& columns = tableColumns();
    std::vector<double> widths;
    std::vector<double> least;
    // Where the columns stop narrowing while any other can still give: the
    // least for most, one line of date and time for the dates.
    std::vector<double> floors;
    for (const TableColumn& column : columns) {
        widths.push_back(column.width);
        least.push_back(column.minimumWidth);
        floors.push_back(std::max(column.minimumWidth, column.oneLineWidth));
    }
    const auto total = [](const std::vector<double>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0);
    };
    const double padding = 2.0 * tableCellPadding * static_cast<double>(columns.size());
    const double room = std::max(0.0, offeredWidth - padding);
    const double fullTotal = total(widths);
    // The item column (the first) fills a wide table, and gives way first in a narrower one.
    const double itemGives = widths[0] - comfortableItemWidth;
    if (room >= fullTotal - itemGives) {
        widths[0] = room - (fullTotal - widths[0]);
    } else {
        widths[0] = comfortableItemWidth;
        const double floorTotal = total(floors);
        if (room >= floorTotal) {
            const double share = (room - floorTotal) / (total(widths) - floorTotal);
            for (std::size_t index = 0; index < columns.size(); ++index)
                widths[index] = floors[index] + (widths[index] - floors[index]) * share;
        } else {
            const double leastTotal = total(least);
            const double share = std::clamp((room - leastTotal) / (floorTotal - leastTotal), 0.0, 1.0);
            for (std::size_t index = 0; index < columns.size(); ++index)
                widths[index] = least[index] + (floors[index] - least[index]) * share;
        }
    }
    for (double& width : widths) width += 2.0 * tableCellPadding;
    return widths;
}

bool tableDatesOnOneLine(double offeredWidth)
{
    const auto& columns = tableColumns();
    const std::vector<double> widths = tableCellWidths(offeredWidth);
    for (std::size_t index = 0; index < columns.size(); ++index) {
        if (widths[index] - 2.0 * tableCellPadding < columns[index].oneLineWidth - 0.01) return false;
    }
    return true;
}

SortHeaderMark sortHeaderMark(const SellerActiveListingsPaneState& state, SellerActiveListingsSortField field)
{
    if (state.sortField != field) return {.systemImage = "arrow.up.arrow.down", .isActive = false};
    return {.systemImage = state.sortDirection == SellerActiveListingsSortDirection::descending ? "arrow.down"
                                                                                                : "arrow.up",
            .isActive = true};
}

RowTexts rowTexts(const EbaySellerActiveListing& listing, const std::string& marketplaceID,
                  const std::string& currentLocale, Date now)
{
    const auto quantityText = [](const std::optional<int>& quantity) {
        return quantity ? std::to_string(*quantity) : std::string();
    };
    return {
        .displayTitle = listPaneDisplayTitle(listing),
        .itemIDText = "Item ID " + listing.listingID,
        .priceText = SellerListingsFormattingCoordinator::optionalMoney(listing.currentPrice, listing.currency,
                                                                        marketplaceID, currentLocale)
                         .value_or(""),
        .availableText = quantityText(listing.quantityAvailable),
        .soldText = quantityText(listing.quantitySold),
        .skuText = trimmedCustomLabel(listing),
        .timeListedText = SellerListingsFormattingCoordinator::timeListed(listing.startTime, now),
        .startDateText = SellerListingsFormattingCoordinator::tableDate(listing.startTime),
        .endDateText = SellerListingsFormattingCoordinator::tableDate(listing.endTime),
        .startDateLinesText = SellerListingsFormattingCoordinator::tableDateLines(listing.startTime),
        .endDateLinesText = SellerListingsFormattingCoordinator::tableDateLines(listing.endTime),
    };
}

} // namespace quendral::SellerListingsWorkspaceRules
