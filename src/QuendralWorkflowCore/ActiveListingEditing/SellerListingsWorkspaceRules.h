#pragma once
// What the live listings workspace shows beyond its rows' order: the hero's
// last-sync line and its three buttons, which of the four section states is on
// screen, the results badge, the table's columns and their sort marks, and the
// texts of one row, worked out once per synced snapshot.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

namespace quendral::SellerListingsWorkspaceRules {

/// A palette colour by its role.
enum class PaletteRole { ink, mutedInk, accent, warning };

enum class HeroButtonKind { clearCache, cancelSync, syncListings };

struct HeroButton {
    HeroButtonKind kind = HeroButtonKind::syncListings;
    std::string title;
    std::string systemImage;
    PaletteRole tint = PaletteRole::accent;
    bool isEmphasized = false;
    bool isEnabled = true;

    friend bool operator==(const HeroButton&, const HeroButton&) = default;
};

struct HeroControls {
    /// "Last synced 2 hr. ago (…)", or "Not synced".
    std::string lastSyncedText;
    /// Ink with a snapshot, muted ink without.
    PaletteRole lastSyncedTint = PaletteRole::mutedInk;
    std::vector<HeroButton> buttons;

    friend bool operator==(const HeroControls&, const HeroControls&) = default;
};

/// `syncedAt` is the snapshot's, absent without one. "Clear Cache" only with
/// a snapshot and disabled while a sync runs; "Cancel Sync" replaces "Sync
/// Listings" while it runs.
HeroControls heroControls(const std::optional<Date>& syncedAt, bool isSyncing, Date now);

enum class SectionKind { syncRequired, noActiveListings, noMatchingListings, table };

SectionKind sectionKind(bool hasSnapshot, std::size_t totalCount, std::size_t filteredCount);

struct EmptyState {
    std::string title;
    std::string systemImage;
    std::string description;

    friend bool operator==(const EmptyState&, const EmptyState&) = default;
};

/// Nothing for the table.
std::optional<EmptyState> emptyState(SectionKind kind);

struct ResultsBadge {
    std::string text;
    std::string systemImage;
    PaletteRole tint = PaletteRole::mutedInk;

    friend bool operator==(const ResultsBadge&, const ResultsBadge&) = default;
};

ResultsBadge resultsBadge(const SellerActiveListingsPaneState& state, std::size_t totalCount,
                          std::size_t filteredCount);

struct TableColumn {
    std::string title;
    /// Absent: the column does not sort.
    std::optional<SellerActiveListingsSortField> sortField;
    /// Points, without the padding either side (tableCellPadding): the
    /// column's width where the table has room for every column at it.
    int width = 0;
    bool isTrailing = false;
    /// The least points the column narrows to, without the padding: its
    /// header's longest word beside its sort mark (the title wraps between
    /// words, never inside one), the item cell's photo, button and a
    /// readable title, or a date column's longest date without its time.
    int minimumWidth = 0;
    /// A date column's longest date and time on one line, in points; 0 for
    /// the other columns. The dates keep it until every other column has
    /// narrowed to its least.
    int oneLineWidth = 0;
};

/// The eight columns, left to right.
const std::vector<TableColumn>& tableColumns();
/// The points of padding either side of a column's content.
constexpr int tableCellPadding = 10;
/// A column's cell at its full width: its width and the padding either side.
int tableCellWidth(const TableColumn& column);
/// Each column's cell as the header and every row lay it out in a table
/// `offeredWidth` points wide, padding included. Wider than every column at
/// its full width, the item column takes the rest. Narrower, the item column
/// gives up its room first, down to a comfortable width, then every column
/// narrows in proportion to what it can give, down to its minimum; only a
/// table narrower than every minimum is wider than offered (and scrolls).
/// The date columns narrow no further than a date and time on one line
/// until every other column is at its least; only then does each narrow
/// towards its least, where every row shows the date over its time.
std::vector<double> tableCellWidths(double offeredWidth);
/// True when the date columns hold every date and time on one line in a table
/// `offeredWidth` points wide; otherwise every row shows its dates on two
/// lines, the date over the time (tableDateLines), so that every row has one
/// shape.
bool tableDatesOnOneLine(double offeredWidth);

struct SortHeaderMark {
    std::string systemImage;
    bool isActive = false;

    friend bool operator==(const SortHeaderMark&, const SortHeaderMark&) = default;
};

SortHeaderMark sortHeaderMark(const SellerActiveListingsPaneState& state, SellerActiveListingsSortField field);

struct RowTexts {
    std::string displayTitle;
    /// "Item ID " and the id as eBay gave it.
    std::string itemIDText;
    std::string priceText;
    std::string availableText;
    std::string soldText;
    std::string skuText;
    std::string timeListedText;
    std::string startDateText;
    std::string endDateText;
    /// The dates over their times, for a table too narrow for one line each (tableDatesOnOneLine).
    std::string startDateLinesText;
    std::string endDateLinesText;

    friend bool operator==(const RowTexts&, const RowTexts&) = default;
};

/// `marketplaceID` is empty when the environment has no active marketplace.
RowTexts rowTexts(const EbaySellerActiveListing& listing, const std::string& marketplaceID,
                  const std::string& currentLocale, Date now);

} // namespace quendral::SellerListingsWorkspaceRules
