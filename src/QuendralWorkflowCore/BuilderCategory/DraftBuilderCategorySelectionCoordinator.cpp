// The category stage of a row: preset, eBay recommendations, the model, the
// local choice, then the evidence guards. Every step only runs while no
// category has been chosen; the guards re-test the category before each one.

#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"

namespace quendral::DraftBuilderCategorySelectionCoordinator {
namespace {

// Set by the local step when it finds nothing. A failed model call without a fallback leaves the
// error empty, but the local step then still runs, so the row can end with this text.
const std::string categoryStageNoCategoriesText = "No eBay categories were available to select.";

/// The stage's working state, from the request to the response.
struct CategoryStageState {
    // An empty ID beside a filled path is a legitimate choice: the local fallback can return a
    // category known by its path alone. The trace and the log allow for that.
    std::string categoryID;
    std::string categoryPath;
    std::string confidence;
    std::string note;
    // Set by the recommendation step, and meaningful only for the category it came with. take()
    // does not touch it, so a guard that replaces the category has to clear it as well.
    std::string mappingReferenceID;
    std::string errorText;
    std::vector<std::string> trace;
    LLMUsageTotals usage;
    // Non-null from the start of resolve onwards; the model step and the guards dereference it
    // without a check. The recommendation step may swap it for a larger list.
    std::shared_ptr<const EbayCategoryCandidateIndex> workingCategories;
    EbayCategoryRecommendationContext workingContext;

    // Both fields must be empty. A category known by path alone counts as chosen and keeps the
    // later steps from running.
    bool hasNoCategory() const { return categoryID.empty() && categoryPath.empty(); }
    // Replaces the four fields together, so that confidence and note can't be left over from an
    // earlier category.
    void take(std::string id, std::string path, std::string newConfidence, std::string newNote)
    {
        categoryID = std::move(id);
        categoryPath = std::move(path);
        confidence = std::move(newConfidence);
        note = std::move(newNote);
    }
};

/// The stage's log closures bound to the model endpoint.
struct CategoryStageLog {
    // Both members are references, so the log is valid only within the resolve call that made it.
    // Each closure may be empty, hence the checks in the methods.
    const LogClosures& closures;
    const LLMConfiguration& configuration;

    void line(const std::string& text) const
    {
        if (closures.appendLog) closures.appendLog(text);
    }
    // Notes why the model endpoint was not called, so the endpoint log accounts for rows settled
    // without it.
    void skipped(const std::string& reason) const
    {
        if (closures.logEndpointSkipped) {
            closures.logEndpointSkipped(configuration.providerServiceName, "POST", configuration.inferenceEndpointPath,
                                        reason);
        }
    }
    std::string sanitized(const std::string& text) const
    {
        return closures.sanitizeMessage ? closures.sanitizeMessage(text) : text;
    }
};

// Trace parts name a category by its ID and fall back to the path when there is none.
std::string categoryStageIDOrPath(const std::string& id, const std::string& path) { return id.empty() ? path : id; }

/// The request as the later steps see it: the working list and context.
Request categoryStageWorkingRequest(const Request& request, const CategoryStageState& state)
{
    // A copy, because the caller's request must stay as it is. Without the swap the local fallback
    // would choose from the original list and miss the categories eBay recommended.
    Request updated = request;
    updated.availableCategories = state.workingCategories;
    updated.categoryRecommendationContext = state.workingContext;
    return updated;
}

// Requires fixedCategoryOption to be set, which resolve checks. A usable preset ends the
// selection; an unusable one leaves the state empty, so the later steps choose as if no category
// were set yet.
void runCategoryPresetStep(const Request& request, CategoryStageState& state, const CategoryStageLog& log)
{
    const EbayCategoryOption& fixed = *request.fixedCategoryOption;
    std::optional<EbayCategoryOption> candidate;
    // A preset with an ID is taken at its word and isn't looked up in the list. One with just a
    // path has to be found in the list to gain an ID.
    if (std::string id = text::trimmed(fixed.categoryID); !id.empty()) {
        candidate = EbayCategoryOption{std::move(id), fixed.categoryPath};
    } else {
        candidate = EbayCategoryCandidateCoordinator::categoryOption(
            fixed.categoryPath, availableCategoryIndex(request).cleanedCategoryOptions());
    }
    // The second ID check covers the path lookup, whose match may itself lack an ID. A preset
    // without one is not concrete enough to use.
    if (candidate && !text::trimmed(candidate->categoryID).empty()) {
        // Gives the row a readable path when the preset names just an ID: 123 becomes "eBay
        // Category 123".
        if (text::trimmed(candidate->categoryPath).empty())
            candidate->categoryPath = "eBay Category " + candidate->categoryID;
        state.trace.push_back("category_selection=run_preset:" + candidate->categoryID);
        log.line("eBay Category Selection: " + candidate->categoryPath);
        log.line("eBay Category ID: " + candidate->categoryID);
        log.line("eBay Category Confidence: Preset");
        log.line("eBay Category Note: Identification preset fixed category.");
        log.skipped("run preset fixed category");
        state.take(candidate->categoryID, candidate->categoryPath, confidenceWord(RowConfidence::preset),
                   "Identification preset fixed category.");
        return;
    }
    state.trace.push_back("category_selection=invalid_run_preset_rejected");
    log.line("eBay Category Selection: preset did not contain a concrete category; selecting a fallback category");
}

// Requires ebayConfiguration. Even when eBay's sources settle nothing, the step changes the state:
// the list and the context it leaves behind are what the model, the local choice and the guards
// work from.
void runCategoryRecommendationStep(const Request& request, const Dependencies& dependencies, CategoryStageState& state,
                                   const CategoryStageLog& log)
{
    const auto response = resolveUsingEbayRecommendations(request, *request.ebayConfiguration, dependencies,
                                                          log.closures.appendLog, log.closures.sanitizeMessage);
    // Done before looking at the resolution, since an unresolved row needs the wider list most.
    state.workingCategories = mergedRecommendationCategories(state.workingCategories, response.evidenceCategories);
    state.workingContext = response.recommendationContext;
    // The evidence goes into the trace ahead of the selection it led to.
    state.trace.insert(state.trace.end(), response.traceParts.begin(), response.traceParts.end());
    if (const auto& resolution = response.resolution) {
        state.take(resolution->category.categoryID, resolution->category.categoryPath, resolution->confidence,
                   resolution->note);
        state.mappingReferenceID = resolution->mappingReferenceID;
        state.trace.push_back(
            "category_selection=" + resolution->source + ":" +
            categoryStageIDOrPath(resolution->category.categoryID, resolution->category.categoryPath));
        appendResolvedRecommendation(*resolution, log.closures.appendLog);
        log.skipped("eBay recommendation pipeline selected category");
    }
    // Written after a successful resolution too, as one part: a failed Taxonomy call and a skipped
    // mapping give "taxonomy_failed|inventory_mapping_non_us".
    if (!response.diagnostics.empty()) {
        state.trace.push_back("category_recommendation_diagnostics=" + text::join(response.diagnostics, "|"));
    }
}

std::string categoryStageErrorDescription(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown error";
    }
}

/// Hands the endpoint log the error as thrown, or one that carries its
/// text where it is no std::exception.
void logCategoryEndpointFailure(const LogClosures& closures, const std::string& service, const std::string& path,
                                const std::exception_ptr& error, const std::string& errorText)
{
    if (!closures.logEndpointFailure) return;
    try {
        // Rethrown so that the closure receives the original exception object with its own type,
        // and not a copy reduced to its text.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        closures.logEndpointFailure(service, "POST", path, exception);
    } catch (...) {
        closures.logEndpointFailure(service, "POST", path, std::runtime_error(errorText));
    }
}

// Requires a market snapshot and a non-null working list. It ends in one of three ways: the
// model's category, a local fallback after a failed call, or no category, in which case resolve
// goes on to the local step.
void runCategoryModelStep(const Request& request, const LLMConfiguration& configuration,
                          const Dependencies& dependencies, CategoryStageState& state, const CategoryStageLog& log)
{
    const auto& closures = log.closures;
    const std::string& service = configuration.providerServiceName;
    const std::string& path = configuration.inferenceEndpointPath;
    // A start entry is followed by a success or a failure entry, except on cancellation, which
    // leaves the handler before the failure is logged.
    if (closures.logEndpointStart) closures.logEndpointStart(service, "POST", path);

    const EbayCategoryCandidateIndex& working = *state.workingCategories;
    std::optional<LLMOperationResult<EbayCategorySelection>> answer;
    try {
        // Thrown inside the try on purpose, so that a missing selector takes the same route as a
        // failed call and still gets the local fallback.
        if (!dependencies.selectCategory) throw std::runtime_error("Category selection is not available.");
        RequestLogger retryLogger;
        // Captures the closures by reference, which outlive this call. Without a log the retry
        // logger stays empty.
        if (closures.appendLog) retryLogger = [&closures](const std::string& message) { closures.appendLog(message); };
        answer = dependencies.selectCategory({.configuration = configuration,
                                              .suggestions = request.suggestions,
                                              .marketSnapshot = *request.marketSnapshot,
                                              .availableCategories = working,
                                              .recommendationContext = state.workingContext,
                                              .additionalContextInstructions = request.additionalContextInstructions,
                                              .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                                              .retryLogger = retryLogger});
    } catch (...) {
        // Comes before any fallback work, so a cancelled run does not end up with a locally chosen
        // category.
        rethrowIfCancelled();
        const std::exception_ptr error = std::current_exception();
        // Cleaned once here, because the same text goes on into the note, the trace and the log.
        const std::string errorText = log.sanitized(categoryStageErrorDescription(error));
        logCategoryEndpointFailure(closures, service, path, error, errorText);
        const std::string note = "Local fallback selected because AI category selection failed: " + errorText;
        const auto fallback = localFallbackCategorySelection(categoryStageWorkingRequest(request, state),
                                                             request.marketSnapshot, note);
        // The state is left without a category or an error text, so the local step runs next and
        // reports the final outcome.
        if (!fallback) {
            state.trace.push_back("category_selection=failed");
            log.line("eBay Category Selection: FAILED");
            log.line("eBay Category Error: " + errorText);
            return;
        }
        state.take(fallback->categoryID, fallback->categoryPath, fallback->confidence, fallback->note);
        // The row has a category, so it carries no error. The cause remains readable in the note
        // and in the diagnostic trace part.
        state.errorText.clear();
        state.trace.push_back("category_selection=fallback_after_failure:" +
                              categoryStageIDOrPath(fallback->categoryID, fallback->categoryPath));
        state.trace.push_back("category_selection_diagnostic=" + errorText);
        log.line("eBay Category Selection: LOCAL FALLBACK (" + fallback->categoryPath + ")");
        log.line("eBay Category ID: " + (fallback->categoryID.empty() ? std::string("(none)") : fallback->categoryID));
        log.line("eBay Category Confidence: " + fallback->confidence);
        log.line("eBay Category Note: " + fallback->note);
        log.line("eBay Category Error: " + errorText);
        return;
    }

    // Counted before the answer is examined: a response that is rejected below has used tokens all
    // the same.
    recordStandaloneLLMUsage(answer->usage, LLMUsageStage::categorySelection, request.now, state.usage);
    if (answer->usage && answer->usage->hasAnyValues()) {
        log.line("LLM Usage [Category Selection]: " + answer->usage->logSummary());
    }
    // Success means that the call returned. Whether the answer names a usable category is decided
    // after this.
    if (closures.logEndpointSuccess) closures.logEndpointSuccess(service, "POST", path, 200);

    const auto option = concreteLLMCategory(answer->value, working);
    // An unusable answer is not a failure: no error is set, and the empty state sends the row on
    // to the local step.
    if (!option) {
        state.trace.push_back("category_selection=uncertain_response_rejected");
        log.line("eBay Category Selection: uncertain or non-category response rejected; using local fallback");
        return;
    }
    std::string confidence = normalizedSelectionConfidence(answer->value.confidence);
    std::string note = answer->value.note;
    // Choosing the category of a mapping that Taxonomy contradicts fixes the confidence at Medium,
    // whatever the model claimed, and puts this explanation in place of the model's own note.
    if (selectionUsesDisputedInventoryMapping(*option, state.workingContext)) {
        confidence = confidenceWord(RowConfidence::medium);
        note = "Inventory Mapping conflicted with Taxonomy, so the selected category remains Medium confidence.";
        state.trace.push_back("category_confidence_guard=disputed_inventory_mapping_medium");
    }
    state.trace.push_back("category_selection=success:" + option->categoryID);
    log.line("eBay Category Selection: " + option->categoryPath);
    log.line("eBay Category ID: " + option->categoryID);
    log.line("eBay Category Confidence: " + confidence);
    log.line("eBay Category Candidates Considered: " + std::to_string(answer->value.candidateCount));
    if (!note.empty()) log.line("eBay Category Note: " + note);
    // Comes last because it moves the confidence and the note, which the log lines above still
    // read.
    state.take(option->categoryID, option->categoryPath, std::move(confidence), std::move(note));
}

// The last step that can choose a category, run whenever the earlier ones left none. It needs
// neither the network nor a snapshot, and it is where the stage's error text gets set.
void runCategoryLocalStep(const Request& request, CategoryStageState& state, const CategoryStageLog& log)
{
    const bool hasSnapshot = request.marketSnapshot.has_value();
    log.skipped(hasSnapshot ? "uncertain response rejected" : "no eBay market data");
    const std::string note =
        hasSnapshot ? "Local fallback selected because the recommendation pipeline did not return a concrete category."
                    : "Local fallback selected from item signals because eBay market data was unavailable.";
    // Uses the merged list and the new context, so categories that eBay recommended without
    // agreement can still be picked here.
    const auto fallback = localFallbackCategorySelection(categoryStageWorkingRequest(request, state),
                                                         request.marketSnapshot, note);
    if (!fallback) {
        state.trace.push_back("category_selection=failed_no_categories");
        log.line("eBay Category Selection: FAILED (no categories available)");
        state.errorText = categoryStageNoCategoriesText;
        return;
    }
    state.take(fallback->categoryID, fallback->categoryPath, fallback->confidence, fallback->note);
    state.errorText.clear();
    state.trace.push_back(std::string(hasSnapshot ? "category_selection=local_fallback_uncertain_response:"
                                                  : "category_selection=local_fallback_no_market_data:") +
                          categoryStageIDOrPath(fallback->categoryID, fallback->categoryPath));
    log.line(hasSnapshot ? "eBay Category Selection: LOCAL FALLBACK (uncertain response)"
                         : "eBay Category Selection: LOCAL FALLBACK (no eBay market data)");
    log.line("eBay Category: " + fallback->categoryPath);
    log.line("eBay Category ID: " + (fallback->categoryID.empty() ? std::string("(none)") : fallback->categoryID));
    log.line("eBay Category Confidence: " + fallback->confidence);
    log.line("eBay Category Note: " + fallback->note);
}

// Three corrections to a category that is already chosen, run in a fixed order. Each one tests
// what the previous left behind, so the book rule may still replace a category that the market or
// parts rule selected.
void runCategoryGuards(const Request& request, CategoryStageState& state, const CategoryStageLog& log)
{
    // A lambda and not a stored bool, so the state is read afresh before each guard. Requests that
    // carry a fixed category option are left alone, and so is a category without an ID.
    const auto guardApplies = [&] { return !request.fixedCategoryOption && !state.categoryID.empty(); };
    const EbayCategoryCandidateIndex& working = *state.workingCategories;

    if (guardApplies()) {
        const auto market = stronglySupportedMarketCategory(
            {.currentCategoryID = state.categoryID,
             .marketSnapshot = request.marketSnapshot,
             .availableCategories = working,
             .taxonomyCategories = state.workingContext.taxonomyCategories});
        if (market) {
            state.take(market->categoryID, market->categoryPath, confidenceWord(RowConfidence::high),
                       "Strong eBay listing-category evidence overrode a conflicting category suggestion.");
            // The reference belonged to the mapping's category. Kept here, it would tie the new
            // category to a mapping that did not choose it.
            state.mappingReferenceID.clear();
            state.trace.push_back("category_guard=market_evidence:" + market->categoryID);
            log.line("eBay Category Guard: strong market evidence selected " + market->categoryPath);
        }
    }

    if (guardApplies()) {
        const auto parts = semanticallySupportedPartsCategory(
            {.currentCategoryID = state.categoryID,
             .currentCategoryPath = state.categoryPath,
             .suggestions = request.suggestions,
             .availableCategories = working,
             .additionalContextInstructions = request.additionalContextInstructions,
             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
             .preferredCategoryPaths = state.workingContext.partsCategoryAnchorPaths()});
        if (parts) {
            std::vector<std::string> taxonomyPaths;
            for (const auto& category : state.workingContext.taxonomyCategories)
                taxonomyPaths.push_back(category.categoryPath);
            // Confidence depends on who else points there: High when Taxonomy's suggestions
            // recommend the parts category directly, Medium when the item's words alone led to it.
            // The mapping's path is not among those compared.
            if (categoryPathIsDirectlyRecommended(parts->categoryPath, taxonomyPaths)) {
                state.take(
                    parts->categoryID, parts->categoryPath, confidenceWord(RowConfidence::high),
                    "Item evidence and eBay category recommendations identify this as a loose part or component.");
            } else {
                state.take(parts->categoryID, parts->categoryPath, confidenceWord(RowConfidence::medium),
                           "Item evidence identifies a loose part or component, so the closest related parts category "
                           "was selected.");
            }
            state.mappingReferenceID.clear();
            state.trace.push_back("category_guard=parts_semantics:" + parts->categoryID);
            log.line("eBay Category Guard: part/component evidence selected " + parts->categoryPath);
        }
    }

    if (guardApplies()) {
        const auto& s = request.suggestions;
        std::vector<std::string> evidence = {s.itemName,
                                             s.ebaySearchTerm,
                                             s.ebayCatalogSearchTerm,
                                             s.ebayTitleSuggestion,
                                             s.notes,
                                             request.additionalContextInstructions};
        for (const auto& [name, value] : request.knownFieldValuesByFieldName) {
            evidence.push_back(name);
            evidence.push_back(value);
        }
        // Four conditions must hold together: the category lies under Antiquarian & Collectible,
        // the row has a valid ISBN, its text gives no explicit sign of a collectible, and the
        // market doesn't strongly support the present category. One collectible clue or strong
        // market backing is enough to keep the category.
        const bool ordinaryBook = text::contains(normalizedComparableText(state.categoryPath),
                                                 "books magazines antiquarian collectible") &&
                                  hasValidBookISBN(s, request.knownFieldValuesByFieldName) &&
                                  !hasExplicitCollectibleBookEvidence(text::join(evidence, " "), request.now) &&
                                  !hasStrongMarketSupport(state.categoryID, request.marketSnapshot);
        if (ordinaryBook) {
            const auto lookups = categoryListLookups(working);
            // The move needs the plain Books category in the working list, found by its comparable
            // path. If the list lacks it, the row keeps what it has.
            if (const auto found = lookups->optionsByComparablePath.find("books magazines books");
                found != lookups->optionsByComparablePath.end()) {
                const EbayCategoryOption& option = found->second;
                state.take(option.categoryID, option.categoryPath, confidenceWord(RowConfidence::high),
                           "An ordinary ISBN-bearing book was assigned to Books; collectible-book evidence is required "
                           "for Antiquarian & Collectible.");
                state.mappingReferenceID.clear();
                state.trace.push_back("category_guard=ordinary_isbn_book:" + option.categoryID);
                log.line("eBay Category Guard: ordinary ISBN-bearing book selected " + option.categoryPath);
            }
        }
    }
}

} // namespace

// Runs the steps from most to least binding and gives each its turn only while the row has no
// category. The guards come last, whichever step made the choice.
Response resolve(const Request& request, const LLMConfiguration& llmConfiguration, const Dependencies& dependencies,
                 const LogClosures& logClosures)
{
    const CategoryStageLog log{logClosures, llmConfiguration};
    CategoryStageState state;
    state.trace = request.initialDecisionTraceParts;
    // A null list is replaced by a freshly built index, which is what lets the later steps
    // dereference the pointer unchecked.
    state.workingCategories = request.availableCategories
                                  ? request.availableCategories
                                  : std::make_shared<const EbayCategoryCandidateIndex>(availableCategoryIndex(request));
    state.workingContext = request.categoryRecommendationContext;

    if (request.fixedCategoryOption) runCategoryPresetStep(request, state, log);
    // A requested stop skips this step and the model step, the two that call outside services. The
    // local step has no such check, so a stopped row can still get a category.
    if (state.hasNoCategory() && request.ebayConfiguration && !request.stopRequested) {
        runCategoryRecommendationStep(request, dependencies, state, log);
    }
    if (state.hasNoCategory() && request.marketSnapshot && !request.stopRequested) {
        runCategoryModelStep(request, llmConfiguration, dependencies, state, log);
    }
    // Also catches a model step that ended without a category, whether after an uncertain answer
    // or a failure with no fallback.
    if (state.hasNoCategory()) runCategoryLocalStep(request, state, log);
    runCategoryGuards(request, state, log);

    Response response;
    response.ebayCategoryPath = state.categoryPath;
    response.ebayCategoryID = state.categoryID;
    response.ebayCategoryConfidence = state.confidence;
    response.ebayCategorySelectionNote = state.note;
    response.ebayCategorySelectionError = state.errorText;
    response.ebayMappingReferenceID = state.mappingReferenceID;
    // The trace, the usage and the context are moved out, so the state must not be read for them
    // after this.
    response.ebayDecisionTraceParts = std::move(state.trace);
    // Left unset when nothing was recorded, so a row settled without the model reports no usage
    // instead of an empty summary.
    if (!state.usage.totalsByStage.empty()) response.usageSummary = std::move(state.usage);
    // Returns the context as the recommendation step updated it, or the request's own when that
    // step did not run.
    response.categoryRecommendationContext = std::move(state.workingContext);
    return response;
}

} // namespace quendral::DraftBuilderCategorySelectionCoordinator
