#include "QuendralWorkflowCore/RunLifecycle/RunResultsCSVWriter.h"

#include <cstddef>
#include <optional>

#include "QuendralDomain/RunSessions/EbaySoldListingsURLBuilder.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"

namespace quendral::RunResultsCSVWriter {

namespace {

std::string resultsCountText(const std::optional<int>& count) { return count ? std::to_string(*count) : std::string(); }

template <class Value>
const Value* resultsLookup(const std::map<Uuid, Value>& map, const Uuid& rowID)
{
    const auto found = map.find(rowID);
    return found == map.end() ? nullptr : &found->second;
}

/// The 62 cells of one row of the Draft Builder file.
std::vector<std::string> draftBuilderCells(const DraftBuilderRun& run, const ImageRow& row, std::size_t rowNumber,
                                           const std::function<std::string(Date)>& formatDate)
{
    const RowQueueStatus* recorded = resultsLookup(run.queueStatusByRowID, row.id);
    const RowQueueStatus status = recorded ? *recorded : RowQueueStatus::queued;
    const RowRunResult* result = status == RowQueueStatus::queued ? nullptr
                                                                  : resultsLookup(run.rowRunResultsByRowID, row.id);
    const auto field = [result](std::string RowRunResult::*member) { return result ? result->*member : std::string(); };
    const auto count = [result](std::optional<int> MarketPricing::*member) {
        return result ? resultsCountText(result->*member) : std::string();
    };
    const auto dateOf = [&formatDate, &row](const std::map<Uuid, Date>& dates) {
        const Date* date = resultsLookup(dates, row.id);
        return date ? formatDate(*date) : std::string();
    };
    std::vector<std::string> filenames;
    filenames.reserve(row.images.size());
    for (const ImportedImage& image : row.images) filenames.push_back(image.originalFilename);
    const std::string* note = resultsLookup(run.rowNotesByRowID, row.id);

    return {
        dateOf(run.rowRunStartedAtByRowID),
        dateOf(run.rowRunEndedAtByRowID),
        run.runContext.id,
        run.runContext.displayName,
        run.model,
        std::to_string(rowNumber),
        row.id.uuidString(),
        std::string(rawValue(status)),
        note ? *note : std::string(),
        std::to_string(row.images.size()),
        text::join(filenames, " | "),
        result ? (result->status == RowRunStatus::failed ? "failed" : "success") : "",
        field(&RowRunResult::identifiedItem),
        field(&RowRunResult::estimatedPriceLow),
        field(&RowRunResult::estimatedPriceHigh),
        field(&RowRunResult::modelConfidence),
        field(&RowRunResult::identificationNotes),
        field(&RowRunResult::extractedUPC),
        field(&RowRunResult::extractedIdentifierType),
        field(&RowRunResult::extractedIdentifierValue),
        field(&RowRunResult::ebaySearchTermSuggestion),
        field(&RowRunResult::ebayCatalogSearchSuggestion),
        field(&RowRunResult::ebayTitleSuggestion),
        field(&RowRunResult::ebayListingDescription),
        field(&RowRunResult::ebayCategoryPath),
        field(&RowRunResult::ebayCategoryID),
        field(&RowRunResult::ebayCategoryConfidence),
        field(&RowRunResult::ebayCategorySelectionNote),
        field(&RowRunResult::ebayCategorySelectionError),
        field(&RowRunResult::ebayCategoryRequiredFields),
        field(&RowRunResult::ebayCategoryRecommendedFields),
        field(&RowRunResult::ebayCategoryOptionalFields),
        field(&RowRunResult::ebayCatalogLockedFields),
        field(&RowRunResult::ebayCatalogFieldValuesJSON),
        field(&RowRunResult::ebayCategoryFieldValuesJSON),
        field(&RowRunResult::ebayConditionGuess),
        field(&RowRunResult::conditionConfidence),
        field(&RowRunResult::conditionEvidence),
        field(&RowRunResult::ebayBrowseQuery),
        count(&MarketPricing::ebayListingCount),
        count(&MarketPricing::ebayAnalyzedListingCount),
        field(&RowRunResult::ebayMedianPrice),
        field(&RowRunResult::ebaySuggestedListPrice),
        field(&RowRunResult::ebayQuickSalePrice),
        field(&RowRunResult::ebayPremiumPrice),
        field(&RowRunResult::ebaySuggestedPriceLow),
        field(&RowRunResult::ebaySuggestedPriceHigh),
        field(&RowRunResult::ebayFreeShippingRate),
        field(&RowRunResult::ebayDominantCondition),
        field(&RowRunResult::ebayMatchedItemID),
        field(&RowRunResult::ebayItemIDMatchConfidence),
        field(&RowRunResult::ebayItemIDMatchNote),
        field(&RowRunResult::ebayResolvedEPID),
        field(&RowRunResult::ebayEPIDLookupSource),
        count(&MarketPricing::ebayEPIDListingCount),
        count(&MarketPricing::ebayKeywordListingCount),
        count(&MarketPricing::ebayMergedUniqueListingCount),
        field(&RowRunResult::ebayCategoryEvidenceSummary),
        field(&RowRunResult::ebayDecisionTrace),
        field(&RowRunResult::ebayMarketLookupError),
        result ? formatDate(result->runAt) : std::string(),
        field(&RowRunResult::rawResponse),
    };
}

} // namespace

std::filesystem::path resultsFilePath(const std::filesystem::path& resultsFolder, Date runStartedAt)
{
    return resultsFolder / ("run-" + RunSessionOperationCoordinator::runLogFilenameDateString(runStartedAt) + ".csv");
}

const std::vector<std::string>& draftBuilderHeader()
{
    static const std::vector<std::string> header = {
        "run_started_at",
        "run_ended_at",
        "run_type_id",
        "run_type_name",
        "model",
        "row_index",
        "row_id",
        "queue_status",
        "row_note",
        "image_count",
        "image_filenames",
        "result_status",
        "identified_item",
        "estimated_price_low",
        "estimated_price_high",
        "model_confidence",
        "identification_notes",
        "detected_upc",
        "detected_identifier_type",
        "detected_identifier_value",
        "ebay_search_term_suggestion",
        "ebay_catalog_search_suggestion",
        "ebay_title_suggestion",
        "ebay_listing_description",
        "ebay_category_path",
        "ebay_category_id",
        "ebay_category_confidence",
        "ebay_category_selection_note",
        "ebay_category_selection_error",
        "ebay_category_required_fields",
        "ebay_category_recommended_fields",
        "ebay_category_optional_fields",
        "ebay_catalog_locked_fields",
        "ebay_catalog_field_values_json",
        "ebay_category_field_values_json",
        "ebay_condition_guess",
        "condition_confidence",
        "condition_evidence",
        "ebay_browse_query",
        "ebay_listing_count",
        "ebay_analyzed_listing_count",
        "ebay_median_price",
        "ebay_suggested_list_price",
        "ebay_quick_sale_price",
        "ebay_premium_price",
        "ebay_suggested_price_low",
        "ebay_suggested_price_high",
        "ebay_free_shipping_rate",
        "ebay_dominant_condition",
        "ebay_matched_item_id",
        "ebay_item_id_match_confidence",
        "ebay_item_id_match_note",
        "ebay_resolved_epid",
        "ebay_epid_lookup_source",
        "ebay_epid_listing_count",
        "ebay_keyword_listing_count",
        "ebay_merged_unique_listing_count",
        "ebay_category_evidence_summary",
        "ebay_decision_trace",
        "ebay_market_lookup_error",
        "result_run_at",
        "raw_response",
    };
    return header;
}

std::vector<std::string> fastIdentificationHeader(bool categorySuggestionsEnabled)
{
    std::vector<std::string> header = {"entry_number",      "item",       "low",  "high",
                                       "sold_listings_url", "confidence", "notes"};
    if (categorySuggestionsEnabled) header.insert(header.begin() + 2, "suggested_category");
    return header;
}

std::string draftBuilderResultsText(const DraftBuilderRun& run)
{
    // A formatter per date would cost more than the rest of the file.
    const date::PatternFormatter logDateFormatter = RunSessionBootstrapCoordinator::makeLogDateFormatter();
    const std::function<std::string(Date)> formatDate =
        run.formatDate ? run.formatDate : [&logDateFormatter](Date date) { return logDateFormatter(date); };
    std::string out = text::csvLine(draftBuilderHeader());
    for (std::size_t index = 0; index < run.rowSnapshot.size(); ++index) {
        out.push_back('\n');
        out += text::csvLine(draftBuilderCells(run, run.rowSnapshot[index], index + 1, formatDate));
    }
    return out;
}

std::string fastIdentificationResultsText(const FastIdentificationRun& run)
{
    std::string out = text::csvLine(fastIdentificationHeader(run.categorySuggestionsEnabled));
    for (std::size_t index = 0; index < run.rowSnapshot.size(); ++index) {
        const ImageRow& row = run.rowSnapshot[index];
        const RowQueueStatus* status = resultsLookup(run.queueStatusByRowID, row.id);
        const RowRunResult* result = resultsLookup(run.rowRunResultsByRowID, row.id);
        if (!status || *status == RowQueueStatus::queued || !result) continue;
        std::string notes = text::trimmed(result->identificationNotes);
        if (notes.empty() && result->status == RowRunStatus::failed) notes = text::trimmed(result->rawResponse);
        const std::optional<Url> soldListings = EbaySoldListingsURLBuilder::url(*result, run.ebaySiteURL);
        std::vector<std::string> cells = {std::to_string(index + 1), result->identifiedItem};
        if (run.categorySuggestionsEnabled) cells.push_back(result->ebayCategoryPath);
        cells.push_back(result->estimatedPriceLow);
        cells.push_back(result->estimatedPriceHigh);
        cells.push_back(soldListings ? soldListings->string() : std::string());
        cells.push_back(result->modelConfidence);
        cells.push_back(std::move(notes));
        out.push_back('\n');
        out += text::csvLine(cells);
    }
    return out;
}

std::filesystem::path writeResultsFile(const std::filesystem::path& resultsFolder, Date runStartedAt,
                                       std::string_view text)
{
    if (!files::isDirectory(resultsFolder)) throw FileError(resultsFolder, "The results folder does not exist.");
    const std::filesystem::path filePath = resultsFilePath(resultsFolder, runStartedAt);
    files::writeAtomically(filePath, text);
    return filePath;
}

} // namespace quendral::RunResultsCSVWriter
