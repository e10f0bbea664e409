#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"

#include <algorithm>
#include <array>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

namespace quendral {

namespace {

constexpr int selectionMinimumCandidates = 20;
constexpr int selectionMaximumCandidates = 36;
constexpr std::size_t selectionInstructionsShown = 1200;
constexpr std::size_t selectionSignalsShown = 5;
constexpr std::size_t selectionPriorityFieldsShown = 16;
constexpr std::size_t selectionOtherFieldsShown = 8;

constexpr std::array<std::string_view, 31> selectionPriorityFieldKeys = {
    "author",   "brand",  "cardnumber",    "character",    "color",    "department", "format",   "game",
    "genre",    "isbn",   "league",        "manufacturer", "material", "model",      "mpn",      "partnumber",
    "platform", "player", "playerathlete", "publisher",    "season",   "set",        "shoesize", "size",
    "sport",    "style",  "team",          "title",        "type",     "upc",        "year"};

// The first piece of a path (split at backslashes and ">") that is neither
// empty nor "root", in comparable form.
std::string selectionTopLevelBranch(std::string_view path)
{
    std::string piece;
    const auto branchOf = [](const std::string& candidate) {
        std::string form = EbayCategoryCandidateCoordinator::normalizedComparableString(candidate);
        return form == "root" ? std::string() : form;
    };
    for (char c : path) {
        if (c == '\\' || c == '>') {
            if (std::string form = branchOf(piece); !form.empty()) return form;
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    return branchOf(piece);
}

std::string selectionDisplayValue(std::string_view value, std::optional<std::size_t> maxLength = std::nullopt)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return "(none)";
    if (maxLength && text::graphemeCount(trimmed) > *maxLength)
        return text::graphemePrefix(trimmed, *maxLength) + "...";
    return trimmed;
}

std::string selectionCompactKey(std::string_view name)
{
    return text::replacingAll(EbayCategoryCandidateCoordinator::normalizedComparableString(name), " ", "");
}

bool isSelectionPriorityField(std::string_view name)
{
    const std::string key = selectionCompactKey(name);
    return std::find(selectionPriorityFieldKeys.begin(), selectionPriorityFieldKeys.end(), key) !=
               selectionPriorityFieldKeys.end() ||
           text::contains(key, "number") || text::contains(key, "identifier") || text::contains(key, "product");
}

std::string selectionOrderedFieldValueBlock(const std::map<std::string, std::string>& values)
{
    if (values.empty()) return "- none";
    std::vector<std::pair<std::string, std::string>> kept;
    std::vector<std::pair<std::string, std::string>> priority;
    for (const auto& [name, value] : values) {
        std::string trimmedName = text::trimmed(name);
        std::string trimmedValue = text::trimmed(value);
        if (trimmedName.empty() || trimmedValue.empty()) continue;
        if (isSelectionPriorityField(trimmedName)) priority.emplace_back(trimmedName, trimmedValue);
        kept.emplace_back(std::move(trimmedName), std::move(trimmedValue));
    }
    std::vector<std::pair<std::string, std::string>>& shown = priority.empty() ? kept : priority;
    if (shown.empty()) return "- none";
    text::sortLocalizedCaseInsensitive(shown, [](const auto& pair) { return pair.first; });
    shown.resize(std::min(shown.size(), priority.empty() ? selectionOtherFieldsShown : selectionPriorityFieldsShown));
    std::vector<std::string> lines;
    for (const auto& [name, value] : shown) lines.push_back("- " + name + ": " + value);
    return text::join(lines, "\n");
}

// The value under the first key that holds non-blank text (trimmed) or a number
// (its text form), with line breaks made spaces.
std::string selectionAnswerValue(const Json& object, std::initializer_list<std::string_view> keys)
{
    std::string value;
    for (std::string_view key : keys) {
        const auto found = object.find(std::string(key));
        if (found == object.end()) continue;
        if (found->is_string()) {
            std::string trimmed = text::trimmed(found->get_ref<const std::string&>());
            if (trimmed.empty()) continue;
            value = std::move(trimmed);
            break;
        }
        if (found->is_number()) {
            value = scalarText(*found);
            break;
        }
    }
    value = text::replacingAll(text::replacingAll(value, "\n", " "), "\r", " ");
    return text::trimmed(value);
}

} // namespace

// ---------------------------------------------------------------------------
// Recommendation context

const EbayCategoryRecommendationContext& EbayCategoryRecommendationContext::empty()
{
    static const EbayCategoryRecommendationContext context;
    return context;
}

std::vector<std::string> EbayCategoryRecommendationContext::preferredCategoryPaths() const
{
    std::vector<std::string> paths;
    if (inventoryMappingCategory) paths.push_back(inventoryMappingCategory->categoryPath);
    for (const auto& category : taxonomyCategories) paths.push_back(category.categoryPath);
    return paths;
}

std::vector<std::string> EbayCategoryRecommendationContext::partsCategoryAnchorPaths() const
{
    std::vector<std::string> taxonomyPaths;
    for (const auto& category : taxonomyCategories) taxonomyPaths.push_back(category.categoryPath);
    if (!inventoryMappingCategory) return taxonomyPaths;
    if (taxonomyPaths.empty()) return {inventoryMappingCategory->categoryPath};
    const std::string mappingBranch = selectionTopLevelBranch(inventoryMappingCategory->categoryPath);
    const bool sharesBranch = std::any_of(taxonomyPaths.begin(), taxonomyPaths.end(), [&](const std::string& path) {
        return selectionTopLevelBranch(path) == mappingBranch;
    });
    if (!sharesBranch) return taxonomyPaths;
    std::vector<std::string> anchors = {inventoryMappingCategory->categoryPath};
    anchors.insert(anchors.end(), taxonomyPaths.begin(), taxonomyPaths.end());
    return anchors;
}

std::string EbayCategoryRecommendationContext::promptBlock() const
{
    std::vector<std::string> lines;
    if (inventoryMappingCategory) {
        lines.push_back("- Inventory Mapping: [" + inventoryMappingCategory->categoryID + "] " +
                        inventoryMappingCategory->categoryPath);
    }
    for (std::size_t rank = 0; rank < taxonomyCategories.size(); ++rank) {
        lines.push_back("- Taxonomy rank " + std::to_string(rank + 1) + ": [" + taxonomyCategories[rank].categoryID +
                        "] " + taxonomyCategories[rank].categoryPath);
    }
    return lines.empty() ? std::string("- none") : text::join(lines, "\n");
}

namespace EbayCategorySelectionPromptCoordinator {

EbayCategorySelectionPromptPreparation prepareSelectionPrompt(
    const std::vector<EbayCategoryOption>& availableCategories, const SelectionPromptRequest& request)
{
    return prepareSelectionPrompt(*EbayCategoryCandidateIndex::shared(availableCategories), request);
}

namespace {

/// The index's cleaned categories; an index made from bare paths has no ids.
void takeCleanedCategories(EbayCategorySelectionPromptPreparation& preparation,
                           const EbayCategoryCandidateIndex& preparedCategories)
{
    preparation.cleanedCategoryOptions = preparedCategories.cleanedCategoryOptions();
    preparation.cleanedCategoryPaths = preparedCategories.paths();
    if (preparation.cleanedCategoryOptions.empty()) {
        for (const auto& path : preparation.cleanedCategoryPaths)
            preparation.cleanedCategoryOptions.push_back({"", path});
    }
    if (preparation.cleanedCategoryOptions.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "Local eBay category list is empty.");
    }
}

/// The candidates the model chooses from, the recommendations and the
/// listing data's categories preferred.
std::vector<std::string> selectionCandidatePaths(const EbayCategoryCandidateIndex& preparedCategories,
                                                 const SelectionPromptRequest& request,
                                                 const std::vector<WeightedCategorySignal>& signals)
{
    std::vector<std::string> preferred = request.recommendationContext.preferredCategoryPaths();
    for (const auto& signal : signals) preferred.push_back(signal.categoryPath);
    const auto scored = EbayCategoryCandidateCoordinator::scoredCategoryCandidates(
        preparedCategories, {.suggestions = request.suggestions,
                             .marketSnapshot = request.marketSnapshot,
                             .preferredCategoryPaths = std::move(preferred),
                             .minimumCandidateCount = selectionMinimumCandidates,
                             .maximumCandidateCount = selectionMaximumCandidates,
                             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                             .additionalContextInstructions = request.additionalContextInstructions});
    std::vector<std::string> paths;
    for (const auto& candidate : scored) paths.push_back(candidate.path);
    if (paths.empty()) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "No valid eBay category candidates were generated.");
    }
    return paths;
}

/// The listing data's strongest categories, one numbered line each.
std::string selectionEvidenceBlock(const std::vector<WeightedCategorySignal>& signals)
{
    std::vector<std::string> evidenceLines;
    for (std::size_t index = 0; index < signals.size() && index < selectionSignalsShown; ++index) {
        const auto& signal = signals[index];
        evidenceLines.push_back(std::to_string(index + 1) + ". [" + signal.categoryID + "] " + signal.categoryPath +
                                " (EPID: " + std::to_string(signal.epidListings) +
                                ", keyword: " + std::to_string(signal.keywordListings) +
                                ", weighted_score: " + locale::formatPosixDecimal(signal.weightedScore, 2) + ")");
    }
    return evidenceLines.empty() ? std::string("- none") : text::join(evidenceLines, "\n");
}

/// The prompt: the item's and the market's signals, the evidence, the
/// recommendations, the numbered candidates and the rules.
std::string selectionPromptText(const SelectionPromptRequest& request, const std::string& instructions,
                                const std::string& evidenceBlock, const std::vector<std::string>& candidatePaths)
{
    const ItemRunSuggestions& s = request.suggestions;
    const EbayBrowseMarketSnapshot& market = request.marketSnapshot;
    std::vector<std::string> candidateLines;
    for (std::size_t index = 0; index < candidatePaths.size(); ++index) {
        candidateLines.push_back(std::to_string(index + 1) + ". " + candidatePaths[index]);
    }
    const std::string candidateBlock = text::join(candidateLines, "\n");
    const std::vector<std::string> lines = {
        "Choose the best eBay listing category from the candidate list.",
        "Return strict JSON only in this format:",
        R"({"category_path":"exact candidate text","confidence":"high|medium|low","notes":"short reason"})",
        "",
        "Item signals:",
        "- item_name: " + s.itemName,
        "- ebay_search_term: " + s.ebaySearchTerm,
        "- ebay_catalog_search_term: " + s.ebayCatalogSearchTerm,
        "- ebay_title_suggestion: " + s.ebayTitleSuggestion,
        "- item_notes: " + selectionDisplayValue(s.notes),
        "- additional_run_instructions: " + instructions,
        "- identifier_type: " + selectionDisplayValue(s.identifierType),
        "- identifier_value: " + selectionDisplayValue(s.identifierValue),
        "- upc_legacy: " + selectionDisplayValue(s.upc),
        "- model_confidence: " + selectionDisplayValue(s.confidence),
        "",
        "Known run field values:",
        selectionOrderedFieldValueBlock(request.knownFieldValuesByFieldName),
        "",
        "eBay market signals:",
        "- browse_query: " + market.query,
        "- total_active_buy_it_now_listings: " + std::to_string(market.totalListingCount),
        "- priced_listings_used: " + std::to_string(market.analyzedListingCount),
        "- dominant_condition: " + market.dominantCondition,
        "- matched_item_id: " + selectionDisplayValue(market.matchedItemID),
        "- item_id_match_note: " + market.itemIDMatchNote,
        "- resolved_epid: " + selectionDisplayValue(market.resolvedEPID),
        "- epid_lookup_source: " + selectionDisplayValue(market.epidLookupSource),
        "- epid_listing_count: " + std::to_string(market.epidListingCount),
        "- keyword_listing_count: " + std::to_string(market.keywordListingCount),
        "- merged_unique_listing_count: " + std::to_string(market.mergedUniqueListingCount),
        "",
        "Category evidence from listing data (supporting signal, not authority):",
        evidenceBlock,
        "",
        "eBay category recommendations (supporting signals, not authority):",
        request.recommendationContext.promptBlock(),
        "",
        "Candidate categories (choose exactly one):",
        candidateBlock,
        "",
        "Rules:",
        "- category_path must match one candidate exactly.",
        "- Prefer the most specific fitting category.",
        "- Reconcile eBay recommendation services with listing evidence and the item's actual product type.",
        "- Use weighted listing signals as supporting evidence only when the category product type fits the item "
        "signals.",
        "- Do not choose a category only because it shares generic words such as card, book, game, basketball, deck, "
        "box, or set.",
        "- Never invent categories.",
    };
    return text::join(lines, "\n");
}

} // namespace

EbayCategorySelectionPromptPreparation prepareSelectionPrompt(const EbayCategoryCandidateIndex& preparedCategories,
                                                              const SelectionPromptRequest& request)
{
    EbayCategorySelectionPromptPreparation preparation;
    takeCleanedCategories(preparation, preparedCategories);
    const ItemRunSuggestions& s = request.suggestions;
    const auto signals = EbayCategoryCandidateCoordinator::weightedCategorySignals(
        request.marketSnapshot.categoryEvidence, preparedCategories);
    preparation.candidatePaths = selectionCandidatePaths(preparedCategories, request, signals);

    const std::string instructions = selectionDisplayValue(request.additionalContextInstructions,
                                                           selectionInstructionsShown);
    std::vector<std::string> evidenceParts;
    for (const std::string* part :
         {&s.itemName, &s.ebaySearchTerm, &s.ebayCatalogSearchTerm, &s.ebayTitleSuggestion, &s.notes, &instructions}) {
        if (!text::isBlank(*part)) evidenceParts.push_back(*part);
    }
    preparation.itemEvidenceText = text::join(evidenceParts, " ");
    preparation.promptText = selectionPromptText(request, instructions, selectionEvidenceBlock(signals),
                                                 preparation.candidatePaths);
    return preparation;
}

EbayCategorySelection resolveSelection(std::string_view answerText,
                                       const EbayCategorySelectionPromptPreparation& preparation)
{
    std::string path;
    std::string confidence = "low";
    std::string notes;
    if (const auto object = LLMResponseParsingCoordinator::parseJSONObject(answerText); object && object->is_object()) {
        path = selectionAnswerValue(
            *object, {"category_path", "categoryPath", "ebay_category_path", "ebayCategoryPath", "category"});
        if (std::string given = selectionAnswerValue(*object, {"confidence"}); !given.empty()) confidence = given;
        notes = selectionAnswerValue(*object, {"notes", "note", "reason"});
    }

    EbayCategorySelection selection;
    const auto resolved = EbayCategoryCandidateCoordinator::resolvedCategoryPath(path, preparation.candidatePaths,
                                                                                 preparation.cleanedCategoryPaths);
    if (resolved) {
        const auto compatible = EbayCategoryCandidateCoordinator::semanticFallbackCategoryPath(
            *resolved, preparation.itemEvidenceText, preparation.candidatePaths);
        if (compatible) {
            const std::string message =
                "(Selected category contradicted costume-mask evidence; compatible fallback selected.)";
            selection.categoryPath = *compatible;
            selection.confidence = "low";
            selection.note = notes.empty() ? message : notes + " " + message;
        } else {
            selection.categoryPath = *resolved;
            selection.confidence = confidence;
            selection.note = notes;
        }
    } else {
        selection.categoryPath = preparation.candidatePaths.empty() ? std::string()
                                                                    : preparation.candidatePaths.front();
        selection.confidence = "low";
        selection.note = notes.empty()
                             ? std::string("Model did not return a valid category path; fallback candidate selected.")
                             : notes + " (Model output was not a valid category path; fallback candidate selected.)";
    }
    if (const auto option = EbayCategoryCandidateCoordinator::categoryOption(selection.categoryPath,
                                                                             preparation.cleanedCategoryOptions)) {
        selection.categoryID = option->categoryID;
    }
    selection.candidateCount = static_cast<int>(preparation.candidatePaths.size());
    return selection;
}

} // namespace EbayCategorySelectionPromptCoordinator
} // namespace quendral
