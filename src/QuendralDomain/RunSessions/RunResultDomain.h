#pragma once
// The outcome of one run for one photo row. Results live on for a long time
// inside saved and published drafts, so reading is tolerant of older files and
// every price is kept in one canonical amount form ("1234.50", "0.00" for none).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

// ---------------------------------------------------------------------------
// RowRunStatus

enum class RowRunStatus { success, failed };

inline constexpr auto rowRunStatusTable = makeEnumTable<RowRunStatus>(
    EnumCase<RowRunStatus>{RowRunStatus::success, "success"}, EnumCase<RowRunStatus>{RowRunStatus::failed, "failed"});

inline constexpr std::array<RowRunStatus, 2> allRowRunStatuses = rowRunStatusTable.allCases();

constexpr std::string_view rawValue(RowRunStatus status) { return rowRunStatusTable.raw(status); }
constexpr std::optional<RowRunStatus> rowRunStatusFromRawValue(std::string_view raw)
{
    return rowRunStatusTable.fromRaw(raw);
}

/// Written as "success" or "failed"; any other text fails the enclosing record.
void to_json(nlohmann::json& json, const RowRunStatus& value);
void from_json(const nlohmann::json& json, RowRunStatus& value);

// ---------------------------------------------------------------------------
// RowConfidence: the confidence words a row writes itself, a category's
// ("Preset" only for the category a run fixed) and the identification's when a
// guard lowers it. Code branches on the value and writes the word from it.

enum class RowConfidence { preset, high, medium, low };

inline constexpr auto rowConfidenceTable = makeEnumTable<RowConfidence>(
    EnumCase<RowConfidence>{RowConfidence::preset, "Preset"}, EnumCase<RowConfidence>{RowConfidence::high, "High"},
    EnumCase<RowConfidence>{RowConfidence::medium, "Medium"}, EnumCase<RowConfidence>{RowConfidence::low, "Low"});

constexpr std::string_view rawValue(RowConfidence confidence) { return rowConfidenceTable.raw(confidence); }
inline std::string confidenceWord(RowConfidence confidence) { return std::string(rawValue(confidence)); }

// ---------------------------------------------------------------------------
// RowRunResult

/// Forms of some texts:
/// - amount: "12.50", two digits after a point; "0.00" means no price;
/// - blank-keeping amount: empty, or an amount;
/// - name list: item-specific names joined with ", ", "(none)" when empty,
///   "Unavailable" or "Skipped due stop request." when they could not be fetched;
/// - values text: a JSON object of item-specific names to values, or empty.
///
/// The market block (counts, the six market prices, the item's match, the
/// comparables) is the row's `MarketPricing`, stored flat beside the other keys.
///
/// Build a result with `RowRunResult::make({.rowID = ..., ...}, market)`, which
/// brings the prices into their canonical form. Assigning a field later stores
/// the value as it stands.
struct RowRunResult : MarketPricing {
    Uuid rowID{};              ///< the photo row (`ImageRow.id`)
    std::string runTypeID{};   ///< the run context the row ran under
    std::string runTypeName{}; ///< that context's display name
    RowRunStatus status = RowRunStatus::success;
    std::string identifiedItem{};     ///< "Failed" on a failed row
    std::string estimatedPriceLow{};  ///< blank-keeping amount: the model's own estimate (Fast ID)
    std::string estimatedPriceHigh{}; ///< blank-keeping amount
    std::string modelConfidence{};
    std::string identificationNotes{};
    std::string extractedUPC{};            ///< the older single identifier field, still filled
    std::string extractedIdentifierType{}; ///< UPC, GTIN, ISBN
    std::string extractedIdentifierValue{};
    std::string ebaySearchTermSuggestion{};
    std::string ebayCatalogSearchSuggestion{};
    std::string ebayTitleSuggestion{};
    std::string ebayListingDescription{};
    std::string ebayCategoryPath{};
    std::string ebayCategoryID{};
    std::string ebayCategoryConfidence{};
    std::string ebayCategorySelectionNote{};
    std::string ebayCategorySelectionError{}; ///< empty when the selection succeeded
    std::string ebayMappingReferenceID{};
    std::string ebayCategoryRequiredFields{};    ///< name list
    std::string ebayCategoryRecommendedFields{}; ///< name list
    std::string ebayCategoryOptionalFields{};    ///< name list
    std::string ebayCatalogLockedFields{};       ///< name list
    std::string ebayCatalogFieldValuesJSON{};    ///< values text
    std::string ebayCategoryFieldValuesJSON{};   ///< values text
    std::string ebayConditionGuess{};
    /// The model answered a condition in words the category lists none of, so
    /// the condition is left for the seller: no fill puts a guess there.
    bool ebayConditionLeftForSeller = false;
    std::string conditionConfidence{};
    std::string conditionEvidence{};
    std::string ebayBrowseQuery{};
    std::string ebayDecisionTrace{}; ///< "key=value" parts joined by commas
    std::string rawResponse{};       ///< on a failed row, the (sanitised) error message
    Date runAt{};
    int imageCount = 0;

    /// The result as a row workflow makes it: the estimated prices become
    /// blank-keeping amounts, the six market prices (suggested low and high,
    /// median, list, quick-sale, premium) become amounts, so an empty one is
    /// "0.00". Every other field is kept exactly as given.
    static RowRunResult make(RowRunResult fields);
    /// The same, with the market block given on its own.
    static RowRunResult make(RowRunResult fields, const MarketPricing& market);

    friend bool operator==(const RowRunResult&, const RowRunResult&) = default;
};

/// Writes all 64 keys, leaving out only the ten absent counts, flags and check
/// date. Reads eight required keys ("rowID", "runTypeID", "runTypeName",
/// "status", "identifiedItem", "rawResponse", "runAt", "imageCount"); every
/// other key defaults when missing or null, the older "ebaySuggestedPriceRange"
/// fills blank suggested bounds, an identifier value falls back to the UPC,
/// and prices are normalised. Dates are ISO 8601.
void to_json(nlohmann::json& json, const RowRunResult& value);
void from_json(const nlohmann::json& json, RowRunResult& value);

} // namespace quendral
