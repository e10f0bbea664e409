#pragma once
// The Fast ID results as the seller reads them after a run: one entry per row
// that has a result, the values derived from it for the table (notes,
// confidence label and rank, prices, item name, photo count, stripes), the
// order the seller picks by clicking a column title, and the ribbon's counts
// and badges. Plain rules over the store's rows and results; the application
// keeps the entries in a list model and sorts them with `precedes`.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// The column the Fast ID table is sorted by.
enum class FastIDSortField { entryNumber, itemName, estimatedPriceLow, estimatedPriceHigh, confidence };

/// One row of the Fast ID results: the photo group, its 1-based place in the
/// store's rows and its run result.
struct FastIDResultEntry {
    ImageRow row{};
    std::int64_t entryNumber = 0;
    RowRunResult result{};

    const Uuid& id() const { return row.id; }
    bool isFailed() const { return result.status == RowRunStatus::failed; }
    /// The trimmed notes; a failed row's trimmed raw response when it has no
    /// notes; else "No notes".
    std::string notesText() const;
    /// "Failed", the confidence with every word capitalised, or "Unknown".
    std::string confidenceLabel() const;
    /// high 3, medium 2, low 1; nothing for a failed row or any other word.
    std::optional<int> confidenceSortRank() const;
    /// The amount of a price estimate: white space trimmed, every "$" and ","
    /// removed, then the whole rest one plain decimal number (optional sign,
    /// point and exponent). Nothing for an empty rest, anything around the
    /// number, "nan", infinities and hexadecimal forms (a NaN would break the
    /// sort), or a number too large for a double.
    static std::optional<double> parsedPrice(std::string_view text);

    friend bool operator==(const FastIDResultEntry&, const FastIDResultEntry&) = default;
};

/// What an entry is compared by, worked out once per entry so that a sort
/// compares values instead of re-reading texts.
struct FastIDSortKeys {
    std::int64_t entryNumber = 0;
    /// The trimmed item name (or "Unknown item"), lower-cased and in
    /// canonical composition, so that byte order is code point order.
    std::string itemName;
    std::optional<double> estimatedPriceLow;
    std::optional<double> estimatedPriceHigh;
    std::optional<int> confidenceRank;

    static FastIDSortKeys of(const FastIDResultEntry& entry);

    friend bool operator==(const FastIDSortKeys&, const FastIDSortKeys&) = default;
};

/// The sort the seller picked.
struct FastIDSortState {
    FastIDSortField field = FastIDSortField::entryNumber;
    bool ascending = true;

    friend bool operator==(const FastIDSortState&, const FastIDSortState&) = default;
};

namespace FastIDResultRules {

/// One entry per row of `rows` that has a result, in the rows' order; the
/// entry number is the row's 1-based position among all rows (first row of
/// that id), so rows without results leave gaps.
std::vector<FastIDResultEntry> resultEntries(const std::vector<ImageRow>& rows,
                                             const std::map<Uuid, RowRunResult>& resultsByRowID);

/// Whether `a` comes before `b`. Equal keys fall back to the smaller entry
/// number in either direction; an entry without a price or rank comes after
/// every entry that has one, in either direction. A strict weak order.
bool precedes(const FastIDSortKeys& a, const FastIDSortKeys& b, FastIDSortState sort);

/// The entries in the order `sort` gives (stable).
void sortEntries(std::vector<FastIDResultEntry>& entries, FastIDSortState sort);

/// A click on the title of `field`: the same column flips its direction;
/// another starts ascending for "#" and "Item", descending for the prices
/// and the confidence.
FastIDSortState toggleFastIDSort(FastIDSortState current, FastIDSortField field);

/// "#", "Item", "Est. Low", "Est. High", "Confidence".
std::string sortFieldTitle(FastIDSortField field);
/// "arrow.up" or "arrow.down".
std::string sortArrowSymbol(bool ascending);

/// The ribbon's counts: groups (entries), identified (successful) and failed.
struct Counts {
    std::size_t groups = 0;
    std::size_t identified = 0;
    std::size_t failed() const { return groups - identified; }

    friend bool operator==(const Counts&, const Counts&) = default;
};

/// One capsule of the ribbon.
struct RibbonBadge {
    std::string text;
    std::string systemImage;
    /// A palette colour name: "accent", "success", "danger", "mutedInk".
    std::string tint;

    friend bool operator==(const RibbonBadge&, const RibbonBadge&) = default;
};

/// The count badges in order: groups, identified, and failed only when one
/// or more failed. The word stays plural for every count ("1 groups").
std::vector<RibbonBadge> countBadges(Counts counts);
/// The sort badge: "Est. High Desc" with "arrow.down", in muted ink.
RibbonBadge sortBadge(FastIDSortState sort);

/// "Export CSV" exports the store's latest results file, whichever run wrote
/// it: enabled when the path is not blank.
bool canExportResults(const std::optional<std::string>& lastRunResultsFilePath);

/// The price cell: the parsed amount in the locale's currency style with two
/// digits ("$12.50" in en_US), "$%.2f" when the locale gives nothing, "-"
/// without an amount. An empty locale is the current one.
std::string priceText(std::string_view estimate, std::string_view localeId = {});
/// The trimmed item name, or "Unknown item".
std::string itemNameText(const RowRunResult& result);
/// "1 photo", "0 photos", "3 photos".
std::string photoCountText(std::size_t count);
/// The trimmed category path, or "-".
std::string categoryText(const RowRunResult& result);
/// The confidence badge's palette colour: danger for a failed row; else
/// success, warning or danger for high, medium or low; else muted ink.
std::string confidenceTint(const FastIDResultEntry& entry);

/// A row's background: a failed row is tinted with the danger colour;
/// otherwise even entry numbers have the stronger white (0.48) and odd ones
/// the lighter (0.32), wherever sorting puts them.
enum class RowStripe { failed, even, odd };
RowStripe rowStripe(const FastIDResultEntry& entry);

/// One column of the table.
struct Column {
    std::string title;
    double width = 0;
    bool isTrailing = false;
    /// The column sorts by this field; nothing for a static title.
    std::optional<FastIDSortField> sortField;

    friend bool operator==(const Column&, const Column&) = default;
};

/// The columns left to right: eight, or nine with "Suggested Category" when
/// category suggestions are on in the current run setup.
std::vector<Column> columns(bool categorySuggestionsEnabled);
/// 1,600 points with category suggestions, 1,268 without.
double minimumTableWidth(bool categorySuggestionsEnabled);
/// Space between columns and the row's leading and trailing insets.
inline constexpr double columnSpacing = 12;
inline constexpr double rowHorizontalInset = 10;

} // namespace FastIDResultRules

} // namespace quendral
