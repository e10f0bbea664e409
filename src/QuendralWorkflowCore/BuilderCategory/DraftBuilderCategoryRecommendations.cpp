// eBay's own category advice for a row: Taxonomy suggestions, the Inventory
// Mapping category with its sanity test and one identifier-free retry, and the
// agreement rules that settle a category without the model.

#include <algorithm>
#include <array>
#include <exception>
#include <set>
#include <string_view>
#include <utility>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"

namespace quendral::DraftBuilderCategorySelectionCoordinator {
namespace {

// Ties one top-level branch to the words that speak for it. The branch is compared by exact
// equality with a segment from normalizedCategorySegments, so it has to be spelled in that
// comparable form: lower case, without "&" or commas. The views point at string literals and own
// nothing.
struct RecommendationBranchTerms {
    std::string_view branch;
    std::vector<std::string_view> terms;
};

// The table is built on the first call and then shared for the life of the program, so the
// returned reference stays valid. A branch without a row here counts as unsupported, whatever the
// evidence says.
const std::vector<RecommendationBranchTerms>& recommendationBranchTable()
{
    static const std::vector<RecommendationBranchTerms> table = {
        {"ebay motors",
         {"automotive", "car", "truck", "motorcycle", "vehicle", "engine", "transmission", "bumper", "fender"}},
        {"toys hobbies", {"toy", "action figure", "doll", "robot", "zord", "megazord", "plush", "model kit"}},
        {"music", {"cd", "record", "vinyl", "album", "soundtrack"}},
        {"books magazines", {"book", "paperback", "hardcover", "isbn", "magazine"}},
        {"clothing shoes accessories", {"shirt", "dress", "jeans", "costume", "hat", "shoe", "jacket", "size"}},
        {"video games consoles", {"video game", "console", "controller", "playstation", "xbox", "nintendo"}},
        {"consumer electronics", {"camera", "stereo", "receiver", "headphones", "television"}},
    };
    return table;
}

// Looked for as plain substrings of the whole normalised mapping path, so a hit at any depth marks
// the category as a service, not just one in the top segment.
constexpr std::array<std::string_view, 4> recommendationServiceCategoryTerms = {
    "specialty services", "web computer services", "domain names", "websites businesses for sale"};
// Kept in the singular because they are matched without padding: "domain name" is also found
// inside "domain names", and "web service" inside "web services".
constexpr std::array<std::string_view, 5> recommendationServiceEvidenceTerms = {
    "domain name", "website for sale", "web service", "computer service", "digital service"};

// An empty writer means the caller wants no log. The check is needed because calling an empty
// function object would throw.
void writeRecommendationLog(const RunLogLineWriter& appendLog, const std::string& line)
{
    if (appendLog) appendLog(line);
}

// Turns a captured failure into text for the log. What is not a std::exception has no message to
// read and keeps "Unknown error". The sanitizer, where there is one, runs last, so it sees the
// final text.
std::string recommendationErrorText(const std::exception_ptr& error, const RunLogSanitizer& sanitizeMessage)
{
    std::string description = "Unknown error";
    try {
        // An exception_ptr cannot be inspected directly; rethrowing it inside this try is how its
        // type and message are reached.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        description = exception.what();
    } catch (...) {
    }
    return sanitizeMessage ? sanitizeMessage(description) : description;
}

/// A path that cannot break the trace format.
std::string recommendationTracePath(std::string_view path)
{
    // For example, "Toys | Games; Robots" becomes "Toys / Games, Robots". The coordinator joins
    // diagnostics with the same "|", so a raw one in a path would read as a separator.
    return text::replacingAll(text::replacingAll(text::trimmed(path), "|", "/"), ";", ",");
}

// Works on a copy, so the caller's list keeps its order. The sort is stable: two suggestions with
// the same rank stay as they arrived, which keeps the choice of the first one repeatable.
std::vector<EbayTaxonomyCategoryRecommendation> recommendationRankOrdered(
    const std::vector<EbayTaxonomyCategoryRecommendation>& suggestions)
{
    std::vector<EbayTaxonomyCategoryRecommendation> ordered = suggestions;
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.rank < b.rank; });
    return ordered;
}

// Sorts before cutting, so these are the three best ranks and not the first three received: ranks
// 4, 1, 3, 2 give 1, 2, 3. A shorter list comes back whole.
std::vector<EbayTaxonomyCategoryRecommendation> recommendationTopThree(
    const std::vector<EbayTaxonomyCategoryRecommendation>& suggestions)
{
    std::vector<EbayTaxonomyCategoryRecommendation> ordered = recommendationRankOrdered(suggestions);
    if (ordered.size() > 3) ordered.resize(3);
    return ordered;
}

// Surrounding spaces and letter case don't count, so " 123 " and "123" are the same category.
bool recommendationIDsEqual(std::string_view a, std::string_view b)
{
    return text::equalsCaseInsensitive(text::trimmed(a), text::trimmed(b));
}

// Padding both the evidence and the term makes a substring search match whole words: " trading
// card " does not contain " car ", while " toy car " does. The outer spaces let a term at the very
// start or end of the evidence match too.
std::string recommendationPaddedPhrase(std::string_view text) { return " " + std::string(text) + " "; }

} // namespace

// ---------------------------------------------------------------------------
// Text normalisation

std::string normalizedComparableText(std::string_view text)
{
    // Paths and evidence are compared in this one form. The literals in the branch and service
    // tables are written to match it, so a change to the normaliser has to be carried over to
    // them.
    return EbayCategoryCandidateCoordinator::normalizedComparableString(text);
}

// Splits a path at ">" or a backslash, so both notations give the same segments: "Root > Music >
// Vinyl" and "Root\Music\Vinyl" both yield "music" and "vinyl". A path with nothing usable gives
// an empty list, which callers must check before they read front().
std::vector<std::string> normalizedCategorySegments(std::string_view path)
{
    std::vector<std::string> segments;
    std::string piece;
    const auto flush = [&] {
        std::string normalized = normalizedComparableText(piece);
        // Dropping a leading "root" makes front() the real top-level branch, which the branch
        // table and the comparisons below depend on. Empty pieces, as from a doubled separator, go
        // too.
        if (!normalized.empty() && normalized != "root") segments.push_back(std::move(normalized));
        piece.clear();
    };
    for (const char c : path) {
        if (c == '>' || c == '\\') {
            flush();
        } else {
            piece.push_back(c);
        }
    }
    // The last segment has no separator after it, so without this call the leaf would be lost.
    flush();
    return segments;
}

// Cuts at the last backslash alone; a path without one is normalised as a whole.
std::string normalizedCategoryLeaf(std::string_view path)
{
    const std::size_t separator = path.rfind('\\');
    return normalizedComparableText(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

// ---------------------------------------------------------------------------
// Pure recommendation rules

std::string taxonomyQuery(const ItemRunSuggestions& suggestions)
{
    // The order is the preference: the suggested title, then the item name, then the search term.
    // A candidate of nothing but spaces is passed over. The result also becomes the title of the
    // Inventory Mapping request.
    for (const std::string* candidate :
         {&suggestions.ebayTitleSuggestion, &suggestions.itemName, &suggestions.ebaySearchTerm}) {
        std::string trimmed = text::trimmed(*candidate);
        if (!trimmed.empty()) return trimmed;
    }
    // With all three blank the query is empty, and the lookups are still made with it.
    return {};
}

// Both arguments must already be in comparable form, since nothing is normalised here. False means
// either that the branch has no row in the table or that none of its terms occurs, and callers
// can't tell these apart.
bool evidenceSupportsCategoryBranch(std::string_view branch, std::string_view evidenceText)
{
    const auto& table = recommendationBranchTable();
    const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& row) { return row.branch == branch; });
    if (entry == table.end()) return false;
    const std::string padded = recommendationPaddedPhrase(evidenceText);
    return std::any_of(entry->terms.begin(), entry->terms.end(),
                       [&](std::string_view term) { return text::contains(padded, recommendationPaddedPhrase(term)); });
}

// Gives the top-level branch of the best-scored market category. The path comes from the available
// category list, not from the evidence entry, so a category whose ID isn't listed gives no answer.
std::optional<std::string> strongestMarketCategoryBranch(const Request& request)
{
    if (!request.marketSnapshot || request.marketSnapshot->categoryEvidence.empty()) return std::nullopt;
    const auto& evidence = request.marketSnapshot->categoryEvidence;
    const EbayCategoryEvidence* strongest = &evidence.front();
    for (const auto& entry : evidence) {
        // The strict comparison keeps the earlier entry when two scores are equal.
        if (entry.weightedScore > strongest->weightedScore) strongest = &entry;
    }
    // The pointer is held in a local because the iterator found next points into the maps it keeps
    // alive.
    const auto lookups = categoryListLookups(availableCategoryIndex(request));
    const auto found = lookups->optionsByLowercasedID.find(text::lowercased(text::trimmed(strongest->categoryID)));
    if (found == lookups->optionsByLowercasedID.end()) return std::nullopt;
    const auto segments = normalizedCategorySegments(found->second.categoryPath);
    if (segments.empty()) return std::nullopt;
    return segments.front();
}

// Decides whether a mapping may be used for this row. The checks run from decisive to weak, and
// the order matters: each return settles the question for the ones after it. Where there is too
// little to compare, the mapping gets the benefit of the doubt and passes.
bool inventoryMappingRecommendationIsSemanticallyCompatible(
    const EbayInventoryMappingRecommendation& mapping, const Request& request,
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions)
{
    // The test compares the category with a photographed item, so a row without photos skips it
    // and even a service category passes.
    if (request.imageFileURLs.empty()) return true;

    const auto& s = request.suggestions;
    std::vector<std::string> parts = {s.itemName,       s.ebayTitleSuggestion,
                                      s.ebaySearchTerm, s.ebayCatalogSearchTerm,
                                      s.notes,          request.additionalContextInstructions};
    // Field names count as evidence beside their values, so a known field called "Size" alone is
    // enough to support the clothing branch, which lists "size" as a term.
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) {
        parts.push_back(name);
        parts.push_back(value);
    }
    const std::string evidenceText = normalizedComparableText(text::join(parts, " "));
    const std::string mappingText = normalizedComparableText(mapping.categoryPath);

    const bool serviceCategory = std::any_of(recommendationServiceCategoryTerms.begin(),
                                             recommendationServiceCategoryTerms.end(),
                                             [&](std::string_view term) { return text::contains(mappingText, term); });
    // A service category is settled here either way. It stands if the item's own words mention
    // such a service; otherwise it is refused, without looking at Taxonomy or the market.
    if (serviceCategory) {
        return std::any_of(recommendationServiceEvidenceTerms.begin(), recommendationServiceEvidenceTerms.end(),
                           [&](std::string_view term) { return text::contains(evidenceText, term); });
    }

    // Without suggestions there is no second opinion to contradict the mapping.
    if (taxonomySuggestions.empty()) return true;
    const auto mappingSegments = normalizedCategorySegments(mapping.categoryPath);
    // The best-ranked suggestion alone speaks for Taxonomy; lower ranks have no say in this test.
    const auto taxonomySegments = normalizedCategorySegments(
        recommendationRankOrdered(taxonomySuggestions).front().categoryPath);
    if (mappingSegments.empty() || taxonomySegments.empty()) return true;
    const std::string& mappingBranch = mappingSegments.front();
    const std::string& taxonomyBranch = taxonomySegments.front();
    // Agreement on the top branch is enough, even where the leaves differ. Whether the exact
    // category matches is judged later by ID.
    if (mappingBranch == taxonomyBranch) return true;

    const bool mappingSupported = evidenceSupportsCategoryBranch(mappingBranch, evidenceText);
    // Motors is held to a stricter rule than other branches: when it differs from Taxonomy's
    // branch and none of its terms occurs in the evidence, it is refused at once. Other
    // unsupported branches still get the two checks below.
    if (mappingBranch == "ebay motors" && !mappingSupported) return false;
    if (mappingSupported) return true;
    const auto strongestBranch = strongestMarketCategoryBranch(request);
    // The market's best category lying in Taxonomy's branch makes two sources against an
    // unsupported mapping.
    if (strongestBranch && *strongestBranch == taxonomyBranch) return false;
    // Last resort, the item's words. With a mapping in "music", Taxonomy in "toys hobbies" and the
    // evidence "vintage robot", no music term occurs but "robot" speaks for toys, so the mapping
    // is refused. Had neither branch found a term, it would pass.
    return !evidenceSupportsCategoryBranch(taxonomyBranch, evidenceText);
}

// Names the market's leading category only when the evidence is both strong and broad. It reads
// the first signal and no other, so it relies on weightedCategorySignals putting the leader first.
std::optional<EbayCategoryOption> stronglySupportedMarketLeader(
    const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot,
    const EbayCategoryCandidateIndex& availableCategories)
{
    if (!marketSnapshot) return std::nullopt;
    const auto signals = EbayCategoryCandidateCoordinator::weightedCategorySignals(marketSnapshot->categoryEvidence,
                                                                                   availableCategories);
    if (signals.empty()) return std::nullopt;
    const auto& leader = signals.front();
    // Both limits must be met. A score of 7.5 resting on 2 EPID and 3 keyword listings fails,
    // because 5 listings are fewer than 6; a score of 6.0 with exactly 6 listings passes.
    if (leader.weightedScore >= 6.0 && leader.epidListings + leader.keywordListings >= 6) {
        return EbayCategoryOption{leader.categoryID, leader.categoryPath};
    }
    return std::nullopt;
}

// Settles a category when two independent sources agree: Mapping with one of Taxonomy's top three,
// or else Taxonomy's first suggestion with the market leader. No answer is the normal result of
// disagreement and leaves the choice to the later steps.
std::optional<EbayCategoryRecommendationResolution> resolveRecommendationEvidence(
    const RecommendationEvidenceRequest& request)
{
    const auto lookups = categoryListLookups(request.availableCategories);
    // A reference into the lookups, so the shared pointer above has to stay in scope as long as
    // this is used.
    const auto& byID = lookups->optionsByLowercasedID;
    const auto ranked = recommendationRankOrdered(request.taxonomySuggestions);
    const auto topThree = recommendationTopThree(request.taxonomySuggestions);

    if (const auto& mapping = request.mappingRecommendation) {
        const auto category = resolvedCategory(mapping->categoryID, mapping->categoryPath, byID);
        const auto agreeing = std::find_if(topThree.begin(), topThree.end(), [&](const auto& suggestion) {
            return recommendationIDsEqual(suggestion.categoryID, mapping->categoryID);
        });
        // Agreement on the ID isn't enough by itself; the mapping must also resolve to a category
        // option, or the row falls through to the market check.
        if (category && agreeing != topThree.end()) {
            const std::string note = agreeing->rank == 1
                                         ? "eBay Inventory Mapping and Taxonomy agreed on this category."
                                         : "eBay Inventory Mapping and Taxonomy rank " +
                                               std::to_string(agreeing->rank) + " agreed on this category.";
            // The mapping's reference ID is handed on in this outcome alone. The market agreement
            // below returns an empty one, since the mapping did not decide it.
            return EbayCategoryRecommendationResolution{*category, confidenceWord(RowConfidence::high), note,
                                                        mapping->mappingReferenceID, "ebay_mapping_taxonomy_agreement"};
        }
    }

    // Also reached when a mapping exists but agreed with nothing: it does not stop Taxonomy and
    // the market from settling the row between them.
    if (ranked.empty()) return std::nullopt;
    const auto& first = ranked.front();
    const auto category = resolvedCategory(first.categoryID, first.categoryPath, byID);
    if (!category) return std::nullopt;
    const auto leader = stronglySupportedMarketLeader(request.marketSnapshot, request.availableCategories);
    // The leader has to match the first suggestion. If it equals the one ranked second, the row
    // stays open.
    if (leader && recommendationIDsEqual(leader->categoryID, first.categoryID)) {
        return EbayCategoryRecommendationResolution{
            *category, confidenceWord(RowConfidence::high),
            "eBay Taxonomy and strong marketplace category evidence agreed on this category.", "",
            "ebay_taxonomy_market_agreement"};
    }
    return std::nullopt;
}

// Collects the categories eBay proposed, so that the coordinator can add them to the working list
// and later steps can pick them even if the caller's list lacked them. They are gathered whether
// or not the sources agreed.
std::vector<EbayCategoryOption> recommendationEvidenceCategories(
    const std::optional<EbayInventoryMappingRecommendation>& mappingRecommendation,
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions)
{
    std::vector<EbayCategoryOption> options;
    if (mappingRecommendation)
        options.push_back({mappingRecommendation->categoryID, mappingRecommendation->categoryPath});
    for (const auto& suggestion : recommendationTopThree(taxonomySuggestions)) {
        options.push_back({suggestion.categoryID, suggestion.categoryPath});
    }
    return EbayCategoryCandidateCoordinator::normalizedCategoryOptions(options);
}

// Unlike the flat list above, this keeps the mapping apart from Taxonomy's top three. The
// coordinator needs the two separate to notice a disputed mapping, and its guards read the
// Taxonomy part by itself.
EbayCategoryRecommendationContext ebayCategoryRecommendationContext(
    const std::optional<EbayInventoryMappingRecommendation>& mappingRecommendation,
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions)
{
    EbayCategoryRecommendationContext context;
    if (mappingRecommendation) {
        context.inventoryMappingCategory = EbayCategoryOption{mappingRecommendation->categoryID,
                                                              mappingRecommendation->categoryPath};
    }
    for (const auto& suggestion : recommendationTopThree(taxonomySuggestions)) {
        context.taxonomyCategories.push_back({suggestion.categoryID, suggestion.categoryPath});
    }
    return context;
}

// Extends the available list with the recommended options it lacks. The result is non-null even
// when no list was given, which the coordinator relies on when it dereferences its working list.
std::shared_ptr<const EbayCategoryCandidateIndex> mergedRecommendationCategories(
    const std::shared_ptr<const EbayCategoryCandidateIndex>& available,
    const std::vector<EbayCategoryOption>& recommended)
{
    // Gives a null index an empty list to read from, so the merge below needs no separate case for
    // it.
    static const std::vector<EbayCategoryOption> noCategories;
    const auto& cleaned = available ? available->cleanedCategoryOptions() : noCategories;
    // Keys of the recommended options taken so far, then the list's own.
    std::set<std::string> idKeys;
    std::set<std::string> pathKeys;
    std::shared_ptr<const CategoryListLookups> lookups;
    if (available) lookups = categoryListLookups(*available);
    // Either key is enough to count as known, among the options just added or in the list itself.
    // A blank key is ignored, so an option without an ID is judged by its path alone, and one with
    // neither key counts as new.
    const auto known = [&](const std::string& idKey, const std::string& pathKey) {
        if (!idKey.empty() && (idKeys.contains(idKey) || (lookups && lookups->optionsByLowercasedID.contains(idKey)))) {
            return true;
        }
        return !pathKey.empty() &&
               (pathKeys.contains(pathKey) || (lookups && lookups->comparablePaths.contains(pathKey)));
    };

    std::vector<EbayCategoryOption> added;
    for (const auto& option : recommended) {
        const std::string idKey = text::lowercased(text::trimmed(option.categoryID));
        const std::string pathKey = normalizedComparableText(option.categoryPath);
        // The list's own entry wins. If it holds ID 123 and a recommendation brings 123 with
        // another path, the recommendation is dropped and the listed path stays.
        if (known(idKey, pathKey)) continue;
        added.push_back(option);
        // Remembering the keys stops a later recommendation in the same batch from adding the
        // category a second time.
        if (!idKey.empty()) idKeys.insert(idKey);
        if (!pathKey.empty()) pathKeys.insert(pathKey);
    }
    // With nothing new, the existing index is shared again instead of being copied and rebuilt.
    if (added.empty() && available) return available;

    std::vector<EbayCategoryOption> combined = cleaned;
    // Additions go to the end, so the list's entries keep their order and positions.
    combined.insert(combined.end(), added.begin(), added.end());
    return std::make_shared<const EbayCategoryCandidateIndex>(EbayCategoryCandidateIndex::forCategories(combined));
}

void appendResolvedRecommendation(const EbayCategoryRecommendationResolution& resolution,
                                  const RunLogLineWriter& appendLog)
{
    if (!appendLog) return;
    appendLog("eBay Category Selection: " + resolution.category.categoryPath);
    appendLog("eBay Category ID: " + resolution.category.categoryID);
    appendLog("eBay Category Confidence: " + resolution.confidence);
    appendLog("eBay Category Source: " + resolution.source);
    appendLog("eBay Category Note: " + resolution.note);
}

// ---------------------------------------------------------------------------
// The recommendation step

namespace {

/// Steps 5 and 6 of the mapping: corroboration against the top three suggestions.
void corroborateRecommendedMapping(const EbayInventoryMappingRecommendation& mapping,
                                   const std::vector<EbayTaxonomyCategoryRecommendation>& topThree,
                                   EbayRecommendationResponse& response, const RunLogLineWriter& appendLog)
{
    // This comparison feeds the log and the diagnostics and decides nothing.
    // resolveRecommendationEvidence makes its own match over the same top three, so a change to
    // one rule belongs in both.
    const auto match = std::find_if(topThree.begin(), topThree.end(), [&](const auto& suggestion) {
        return recommendationIDsEqual(suggestion.categoryID, mapping.categoryID);
    });
    if (match != topThree.end()) {
        writeRecommendationLog(appendLog, "eBay Category Evidence: Inventory Mapping matched Taxonomy rank " +
                                              std::to_string(match->rank) + ".");
    } else if (!topThree.empty()) {
        response.diagnostics.push_back("inventory_mapping_taxonomy_disagreement");
        writeRecommendationLog(appendLog, "eBay Category Evidence: Inventory Mapping did not match the top three "
                                          "Taxonomy suggestions; continuing through the normal category selector.");
    } else {
        // Kept distinct from a disagreement: here Taxonomy offered nothing to compare with,
        // because it failed or came back empty.
        response.diagnostics.push_back("inventory_mapping_uncorroborated");
        writeRecommendationLog(appendLog, "eBay Category Evidence: Inventory Mapping was uncorroborated; continuing "
                                          "through the normal category selector.");
    }
}

// Builds parts such as "category_inventory_mapping=123:Music > Vinyl". The key tells accepted,
// rejected and retry-rejected answers apart. The path is cleaned first; the ID goes in as
// received.
std::string recommendationMappingTracePart(std::string_view key, const EbayInventoryMappingRecommendation& mapping)
{
    return std::string(key) + "=" + mapping.categoryID + ":" + recommendationTracePath(mapping.categoryPath);
}

/// Taxonomy's suggestions for the query, logged and traced; none when the
/// request fails, which the mapping and the selector then do without.
std::vector<EbayTaxonomyCategoryRecommendation> fetchLoggedTaxonomySuggestions(
    const std::string& query, const EbayConfiguration& ebayConfiguration, const Dependencies& dependencies,
    EbayRecommendationResponse& response, const RunLogLineWriter& appendLog, const RunLogSanitizer& sanitizeMessage)
{
    std::vector<EbayTaxonomyCategoryRecommendation> taxonomySuggestions;
    try {
        // A missing fetcher is not treated as a failure: the list stays empty, the log shows a
        // count of 0 and no diagnostic is added.
        if (dependencies.fetchTaxonomySuggestions) {
            taxonomySuggestions = dependencies.fetchTaxonomySuggestions(query, ebayConfiguration, {});
        }
        writeRecommendationLog(appendLog, "eBay Taxonomy Suggestions: " + std::to_string(taxonomySuggestions.size()));
        // The trace and the log stop at three suggestions, but the function returns the whole
        // list.
        for (const auto& suggestion : recommendationTopThree(taxonomySuggestions)) {
            const std::string rank = std::to_string(suggestion.rank);
            response.traceParts.push_back("category_taxonomy_suggestion_" + rank + "=" + suggestion.categoryID + ":" +
                                          recommendationTracePath(suggestion.categoryPath));
            writeRecommendationLog(appendLog, "eBay Taxonomy Rank " + rank + ": [" + suggestion.categoryID + "] " +
                                                  suggestion.categoryPath);
        }
    } catch (...) {
        // Has to come first in the handler. The catch-all also receives cancellations, and without
        // this a stopped run would be recorded as a failed lookup and carry on.
        rethrowIfCancelled();
        // The log writer runs inside the try as well, so a throw may come after the list was
        // filled. Clearing it keeps "taxonomy_failed" and an empty result together.
        taxonomySuggestions.clear();
        response.diagnostics.push_back("taxonomy_failed");
        writeRecommendationLog(appendLog, "eBay Taxonomy Suggestions: unavailable (" +
                                              recommendationErrorText(std::current_exception(), sanitizeMessage) + ")");
    }
    return taxonomySuggestions;
}

/// The row's photos as eBay-hosted addresses for the mapping; none when the
/// upload fails, so the mapping goes on from the text alone.
std::vector<std::string> uploadedMappingImageURLs(const Request& request, const EbayConfiguration& ebayConfiguration,
                                                  const Dependencies& dependencies,
                                                  EbayRecommendationResponse& response,
                                                  const RunLogLineWriter& appendLog)
{
    std::vector<std::string> imageURLs;
    if (request.imageFileURLs.empty()) return imageURLs;
    try {
        // Without an uploader the mapping simply goes on without photos, and no diagnostic is
        // recorded.
        if (dependencies.uploadMappingImages) {
            imageURLs = dependencies.uploadMappingImages(request.imageFileURLs, ebayConfiguration, {});
        }
    } catch (...) {
        rethrowIfCancelled();
        imageURLs.clear();
        response.diagnostics.push_back("mapping_image_upload_failed");
        writeRecommendationLog(appendLog,
                               "eBay Inventory Mapping image upload unavailable; continuing with text signals.");
    }
    return imageURLs;
}

/// The category name eBay's mapping wants beside the item specifics: the
/// leaf of Taxonomy's first suggestion, when there is one.
std::string mappingCategoryNameFromTaxonomy(const std::vector<EbayTaxonomyCategoryRecommendation>& topThree)
{
    // The leaf is taken through the policy coordinator's segments and not through the comparable
    // ones used for matching in this file.
    if (topThree.empty()) return {};
    const auto segments = EbayCategoryPolicyCoordinator::categoryPathSegments(topThree.front().categoryPath);
    return segments.empty() ? std::string() : segments.back();
}

} // namespace

namespace {

using TaxonomySuggestions = std::vector<EbayTaxonomyCategoryRecommendation>;

/// What one row's Inventory Mapping lookup shares with its retry; the
/// response gathers diagnostics and trace parts as it goes.
struct InventoryMappingLookup {
    // The members are references, so a lookup must not outlive the call it is made for;
    // resolveUsingEbayRecommendations builds one as a temporary argument.
    const Request& request;
    const EbayConfiguration& ebayConfiguration;
    const Dependencies& dependencies;
    const RunLogLineWriter& appendLog;
    const RunLogSanitizer& sanitizeMessage;
    // The methods are const yet append to this: constness of the struct does not reach through a
    // reference.
    EbayRecommendationResponse& response;
    const TaxonomySuggestions& taxonomySuggestions;
    const TaxonomySuggestions& topThree;

    /// False when the call failed (told in the log); a cancellation goes through.
    bool fetch(const EbayInventoryMappingCoordinator::Request& item,
               std::optional<EbayInventoryMappingRecommendation>& answer) const
    {
        // The return value and the answer say different things. True with an empty answer means
        // eBay had no recommendation; false means the call threw, has already been logged, and
        // left the answer as it was.
        try {
            answer = dependencies.fetchInventoryMapping
                         ? dependencies.fetchInventoryMapping(item, ebayConfiguration, {})
                         : std::nullopt;
            return true;
        } catch (...) {
            rethrowIfCancelled();
            response.diagnostics.push_back("inventory_mapping_failed");
            writeRecommendationLog(appendLog, "eBay Inventory Mapping: unavailable (" +
                                                  recommendationErrorText(std::current_exception(), sanitizeMessage) +
                                                  ")");
            return false;
        }
    }
    bool isCompatible(const EbayInventoryMappingRecommendation& mapping) const
    {
        return inventoryMappingRecommendationIsSemanticallyCompatible(mapping, request, taxonomySuggestions);
    }
    // Both the first answer and the retry are taken in here, so an accepted mapping leaves the
    // same trace key whichever request produced it.
    void accept(const EbayInventoryMappingRecommendation& mapping) const
    {
        response.traceParts.push_back(recommendationMappingTracePart("category_inventory_mapping", mapping));
        corroborateRecommendedMapping(mapping, topThree, response, appendLog);
    }
};

/// After an incompatible answer, the request asked again without its
/// product identifier; the retry's answer where it is compatible.
std::optional<EbayInventoryMappingRecommendation> mappingRetriedWithoutIdentifier(
    const InventoryMappingLookup& lookup, EbayInventoryMappingCoordinator::Request retryRequest)
{
    // Recorded before the call, so the trace shows the attempt even if it then fails or finds
    // nothing.
    lookup.response.diagnostics.push_back("inventory_mapping_retry_without_identifier");
    lookup.response.traceParts.push_back("category_inventory_mapping_retry=without_identifier");
    writeRecommendationLog(lookup.appendLog,
                           "eBay Inventory Mapping: retrying without the external product identifier.");
    // The request came in by value, so clearing it leaves the caller's copy alone. Title, aspects,
    // category name and image addresses stay, which means the photos are not uploaded a second
    // time.
    retryRequest.identifierType.clear();
    retryRequest.identifierValue.clear();
    std::optional<EbayInventoryMappingRecommendation> retry;
    // A failed call has written its own log line in fetch, so nothing more is said here.
    if (!lookup.fetch(retryRequest, retry)) return std::nullopt;
    if (!retry) {
        writeRecommendationLog(lookup.appendLog,
                               "eBay Inventory Mapping: identifier-free retry returned no recommendation.");
        return std::nullopt;
    }
    // The retry faces the same test as the first answer. If it fails too, the lookup ends without
    // a mapping; there is no third attempt.
    if (!lookup.isCompatible(*retry)) {
        lookup.response.traceParts.push_back(
            recommendationMappingTracePart("category_inventory_mapping_retry_rejected", *retry));
        writeRecommendationLog(lookup.appendLog, "WARNING: eBay Inventory Mapping identifier-free retry was also "
                                                 "incompatible; continuing without it.");
        return std::nullopt;
    }
    writeRecommendationLog(lookup.appendLog,
                           "eBay Inventory Mapping: identifier-free retry returned a usable recommendation.");
    lookup.accept(*retry);
    return retry;
}

/// Inventory Mapping's category for the row, where the marketplace and the
/// sign-in allow the call and the answer fits a photographed item.
std::optional<EbayInventoryMappingRecommendation> inventoryMappingRecommendation(const InventoryMappingLookup& lookup,
                                                                                 const std::string& query)
{
    const EbayConfiguration& ebayConfiguration = lookup.ebayConfiguration;
    const ItemRunSuggestions& suggestions = lookup.request.suggestions;
    // This check and the scope check come before the request is built, because building it uploads
    // the photos. A skipped mapping therefore costs no upload.
    if (!text::equalsCaseInsensitive(ebayConfiguration.marketplaceID, "EBAY_US")) {
        lookup.response.diagnostics.push_back("inventory_mapping_non_us");
        writeRecommendationLog(lookup.appendLog, "eBay Inventory Mapping: skipped (currently US marketplace only)");
        return std::nullopt;
    }
    if (!EbayInventoryMappingCoordinator::shouldAttemptRequest(ebayConfiguration.scopes)) {
        lookup.response.diagnostics.push_back("inventory_mapping_scope_missing");
        writeRecommendationLog(lookup.appendLog, "eBay Inventory Mapping: skipped until eBay account is reconnected "
                                                 "with the mapping permission");
        return std::nullopt;
    }
    // Filling in the images performs the upload, and a failed one just leaves that field empty.
    // The UPC takes the place of an empty identifier value. The category name is why Taxonomy has
    // to be asked before the mapping.
    const EbayInventoryMappingCoordinator::Request mappingRequest{
        .marketplaceID = ebayConfiguration.marketplaceID,
        .title = query,
        .identifierType = suggestions.identifierType,
        .identifierValue = suggestions.identifierValue.empty() ? suggestions.upc : suggestions.identifierValue,
        .imageURLs = uploadedMappingImageURLs(lookup.request, ebayConfiguration, lookup.dependencies, lookup.response,
                                              lookup.appendLog),
        .aspectValuesByName = lookup.request.knownFieldValuesByFieldName,
        .categoryName = mappingCategoryNameFromTaxonomy(lookup.topThree),
    };
    std::optional<EbayInventoryMappingRecommendation> first;
    // Guarded by the return value so that a failed call, already logged as unavailable, isn't also
    // reported as "no recommendation".
    if (lookup.fetch(mappingRequest, first)) {
        writeRecommendationLog(lookup.appendLog, std::string("eBay Inventory Mapping: ") +
                                                     (first ? "recommendation received" : "no recommendation"));
    }
    if (!first) return std::nullopt;
    if (lookup.isCompatible(*first)) {
        lookup.accept(*first);
        return first;
    }
    // The rejected category goes into the trace and the log but is not returned, so it never joins
    // the evidence categories or the context.
    lookup.response.diagnostics.push_back("inventory_mapping_semantic_rejected");
    lookup.response.traceParts.push_back(recommendationMappingTracePart("category_inventory_mapping_rejected", *first));
    writeRecommendationLog(lookup.appendLog, "WARNING: eBay Inventory Mapping returned a category incompatible with a "
                                             "photographed physical item; ignoring " +
                                                 first->categoryPath + ".");
    // With a blank identifier there is nothing to leave out; the retry would repeat the same
    // request.
    if (text::trimmed(mappingRequest.identifierValue).empty()) return std::nullopt;
    return mappingRetriedWithoutIdentifier(lookup, mappingRequest);
}

} // namespace

// Asks Taxonomy first, since the mapping uses its suggestions three times: for the category name,
// for the compatibility test and for corroboration. Failed lookups end up as diagnostics, not
// exceptions; cancellations pass through to the caller.
EbayRecommendationResponse resolveUsingEbayRecommendations(const Request& request,
                                                           const EbayConfiguration& ebayConfiguration,
                                                           const Dependencies& dependencies,
                                                           const RunLogLineWriter& appendLog,
                                                           const RunLogSanitizer& sanitizeMessage)
{
    EbayRecommendationResponse response;
    const std::string query = taxonomyQuery(request.suggestions);

    const TaxonomySuggestions taxonomySuggestions = fetchLoggedTaxonomySuggestions(
        query, ebayConfiguration, dependencies, response, appendLog, sanitizeMessage);
    const auto topThree = recommendationTopThree(taxonomySuggestions);
    // The lookup holds a reference to the same response that is returned below, so its diagnostics
    // and trace parts arrive there in the order in which things happened.
    const std::optional<EbayInventoryMappingRecommendation> mapping = inventoryMappingRecommendation(
        {.request = request,
         .ebayConfiguration = ebayConfiguration,
         .dependencies = dependencies,
         .appendLog = appendLog,
         .sanitizeMessage = sanitizeMessage,
         .response = response,
         .taxonomySuggestions = taxonomySuggestions,
         .topThree = topThree},
        query);

    // Filled in whether or not a resolution follows, because the model and the local choice work
    // from these categories when eBay's sources don't settle the row.
    response.evidenceCategories = recommendationEvidenceCategories(mapping, taxonomySuggestions);
    response.recommendationContext = ebayCategoryRecommendationContext(mapping, taxonomySuggestions);
    // Judged against the request's own list. The merge with the recommended categories happens
    // afterwards, in the coordinator.
    response.resolution = resolveRecommendationEvidence({.mappingRecommendation = mapping,
                                                         .taxonomySuggestions = taxonomySuggestions,
                                                         .availableCategories = availableCategoryIndex(request),
                                                         .marketSnapshot = request.marketSnapshot});
    return response;
}

} // namespace quendral::DraftBuilderCategorySelectionCoordinator
