#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Stage = DraftBuilderCategorySelectionCoordinator;

const std::string figures = "Toys & Hobbies \\ Action Figures & Accessories \\ Action Figures";
const std::string books = "Books & Magazines \\ Books";
const std::string antiquarian = "Books & Magazines \\ Antiquarian & Collectible";
const std::string consoleParts = "Video Games & Consoles \\ Video Game Consoles \\ Replacement Parts & Tools";
const std::string consoles = "Video Games & Consoles \\ Video Game Consoles";
const std::string vinyl = "Music \\ Vinyl Records";

std::shared_ptr<const EbayCategoryCandidateIndex> stageCategories()
{
    return EbayCategoryCandidateIndex::shared({{"100", figures},
                                               {"200", books},
                                               {"300", antiquarian},
                                               {"400", consoleParts},
                                               {"500", consoles},
                                               {"600", vinyl}});
}

EbayBrowseMarketSnapshot snapshotWithEvidence(std::vector<EbayCategoryEvidence> evidence = {})
{
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("darth vader action figure");
    snapshot.categoryEvidence = std::move(evidence);
    return snapshot;
}

/// Fake closures that answer as told and record what the stage did.
struct StageFakes {
    std::function<LLMOperationResult<EbayCategorySelection>()> modelAnswer = [] {
        return LLMOperationResult<EbayCategorySelection>{{"100", figures, "high", "Looks like a figure.", 24},
                                                         LLMTokenUsage(100, 20)};
    };
    std::vector<EbayTaxonomyCategoryRecommendation> taxonomy{};
    std::optional<EbayInventoryMappingRecommendation> mapping{};
    int modelCalls = 0;
    int ebayCalls = 0;
    std::vector<std::string> endpointEvents{};
    std::vector<std::string> logLines{};
    std::optional<EbayCategoryRecommendationContext> contextSentToModel{};

    Stage::Dependencies dependencies()
    {
        Stage::Dependencies d;
        d.selectCategory = [this](const Stage::CategorySelectionCall& call) {
            ++modelCalls;
            contextSentToModel = call.recommendationContext;
            return modelAnswer();
        };
        d.fetchTaxonomySuggestions = [this](const std::string&, const Stage::EbayConfiguration&,
                                            const Stage::RequestLogger&) {
            ++ebayCalls;
            return taxonomy;
        };
        d.fetchInventoryMapping = [this](const EbayInventoryMappingCoordinator::Request&,
                                         const Stage::EbayConfiguration&, const Stage::RequestLogger&) {
            ++ebayCalls;
            return mapping;
        };
        return d;
    }

    Stage::LogClosures logClosures()
    {
        return {
            .appendLog = [this](const std::string& line) { logLines.push_back(line); },
            .sanitizeMessage = [](const std::string& text) { return text::replacingAll(text, "sk-secret", "***"); },
            .logEndpointStart =
                [this](const std::string& service, const std::string& method, const std::string& path) {
                    EXPECT_EQ(service + " " + method + " " + path, "OpenAI POST /v1/responses");
                    endpointEvents.push_back("start");
                },
            .logEndpointSuccess =
                [this](const std::string&, const std::string&, const std::string&, std::optional<int> status) {
                    endpointEvents.push_back("success:" + std::to_string(status.value_or(0)));
                },
            .logEndpointSkipped = [this](const std::string&, const std::string&, const std::string&,
                                         const std::string& reason) { endpointEvents.push_back("skipped:" + reason); },
            .logEndpointFailure =
                [this](const std::string&, const std::string&, const std::string&, const std::exception& error) {
                    endpointEvents.push_back(std::string("failure:") + error.what());
                }};
    }
};

Stage::Request figureRequest()
{
    Stage::Request request;
    request.suggestions.itemName = "Star Wars Darth Vader Action Figure";
    request.suggestions.ebaySearchTerm = "darth vader action figure";
    request.availableCategories = stageCategories();
    request.initialDecisionTraceParts = {"identification=ok"};
    return request;
}

const Stage::LLMConfiguration modelConfiguration{.providerServiceName = "OpenAI",
                                                 .inferenceEndpointPath = "/v1/responses"};

struct OutcomeRow {
    const char* name;
    std::function<void(Stage::Request&, StageFakes&)> arrange;
    std::string id;
    std::string path;
    std::string confidence;
    std::string error;
    std::string mappingReference;
    std::vector<std::string> addedTrace;
    std::vector<std::string> endpointEvents;
    int modelCalls;
    int ebayCalls;
    bool usageRecorded;
};

// The order of the stage: preset, eBay recommendations, the model, the local
// choice, then the guards (never with a fixed option).
TEST(DraftBuilderCategorySelectionCoordinatorTest, SelectionOrderOutcomes)
{
    const Stage::EbayConfiguration usEbay{.marketplaceID = "EBAY_US"};
    const EbayCategoryEvidence strongForConsoles{"500", 4, 3, 9.0};
    const OutcomeRow rows[] = {
        {"preset with padded id and blank path; guards stay off",
         [&](auto& r, auto&) {
             r.fixedCategoryOption = EbayCategoryOption{" 777 ", " "};
             r.marketSnapshot = snapshotWithEvidence({strongForConsoles});
             r.ebayConfiguration = usEbay;
         },
         "777",
         "eBay Category 777",
         "Preset",
         "",
         "",
         {"category_selection=run_preset:777"},
         {"skipped:run preset fixed category"},
         0,
         0,
         false},
        {"preset given by path only",
         [](auto& r, auto&) {
             r.fixedCategoryOption = EbayCategoryOption{"", "music \\ vinyl records"};
         },
         "600",
         vinyl,
         "Preset",
         "",
         "",
         {"category_selection=run_preset:600"},
         {"skipped:run preset fixed category"},
         0,
         0,
         false},
        {"rejected preset: the model chooses and no guard runs",
         [&](auto& r, auto& f) {
             r.fixedCategoryOption = EbayCategoryOption{"", "Nowhere"};
             r.marketSnapshot = snapshotWithEvidence({strongForConsoles});
             f.modelAnswer = [] { return LLMOperationResult<EbayCategorySelection>{{"100", "", "medium", "", 3}, {}}; };
         },
         "100",
         figures,
         "Medium",
         "",
         "",
         {"category_selection=invalid_run_preset_rejected", "category_selection=success:100"},
         {"start", "success:200"},
         1,
         0,
         false},
        {"eBay mapping and Taxonomy agree: no model call",
         [&](auto& r, auto& f) {
             r.ebayConfiguration = usEbay;
             r.marketSnapshot = snapshotWithEvidence();
             f.taxonomy = {{"100", figures, 1}};
             f.mapping = EbayInventoryMappingRecommendation{"100", figures, "REF-1", "", {}};
         },
         "100",
         figures,
         "High",
         "",
         "REF-1",
         {"category_taxonomy_suggestion_1=100:" + figures, "category_inventory_mapping=100:" + figures,
          "category_selection=ebay_mapping_taxonomy_agreement:100"},
         {"skipped:eBay recommendation pipeline selected category"},
         0,
         2,
         false},
        {"an adopted recommendation replaced by the market guard loses its mapping reference",
         [&](auto& r, auto& f) {
             r.ebayConfiguration = usEbay;
             r.marketSnapshot = snapshotWithEvidence({strongForConsoles});
             f.taxonomy = {{"100", figures, 1}};
             f.mapping = EbayInventoryMappingRecommendation{"100", figures, "REF-1", "", {}};
         },
         "500",
         consoles,
         "High",
         "",
         "",
         {"category_taxonomy_suggestion_1=100:" + figures, "category_inventory_mapping=100:" + figures,
          "category_selection=ebay_mapping_taxonomy_agreement:100", "category_guard=market_evidence:500"},
         {"skipped:eBay recommendation pipeline selected category"},
         0,
         2,
         false},
        {"the model's answer",
         [](auto& r, auto&) { r.marketSnapshot = snapshotWithEvidence(); },
         "100",
         figures,
         "High",
         "",
         "",
         {"category_selection=success:100"},
         {"start", "success:200"},
         1,
         0,
         true},
        {"an answer naming no available category falls back locally",
         [](auto& r, auto& f) {
             r.marketSnapshot = snapshotWithEvidence();
             f.modelAnswer = [] {
                 return LLMOperationResult<EbayCategorySelection>{{"", "Nowhere \\ Else", "high", "", 3}, {}};
             };
         },
         "100",
         figures,
         "Low",
         "",
         "",
         {"category_selection=uncertain_response_rejected", "category_selection=local_fallback_uncertain_response:100"},
         {"start", "success:200", "skipped:uncertain response rejected"},
         1,
         0,
         false},
        {"a model error with categories: local fallback keeps the sanitised error in the trace",
         [](auto& r, auto& f) {
             r.marketSnapshot = snapshotWithEvidence();
             f.modelAnswer = []() -> LLMOperationResult<EbayCategorySelection> {
                 throw std::runtime_error("HTTP 401 for key sk-secret");
             };
         },
         "100",
         figures,
         "Low",
         "",
         "",
         {"category_selection=fallback_after_failure:100", "category_selection_diagnostic=HTTP 401 for key ***"},
         {"start", "failure:HTTP 401 for key sk-secret"},
         1,
         0,
         false},
        {"a model error without categories",
         [](auto& r, auto& f) {
             r.marketSnapshot = snapshotWithEvidence();
             r.availableCategories = nullptr;
             f.modelAnswer = []() -> LLMOperationResult<EbayCategorySelection> { throw std::runtime_error("down"); };
         },
         "",
         "",
         "",
         "No eBay categories were available to select.",
         "",
         {"category_selection=failed", "category_selection=failed_no_categories"},
         {"start", "failure:down", "skipped:uncertain response rejected"},
         1,
         0,
         false},
        {"a stop request skips eBay and the model",
         [&](auto& r, auto&) {
             r.stopRequested = true;
             r.ebayConfiguration = usEbay;
             r.marketSnapshot = snapshotWithEvidence();
         },
         "100",
         figures,
         "Low",
         "",
         "",
         {"category_selection=local_fallback_uncertain_response:100"},
         {"skipped:uncertain response rejected"},
         0,
         0,
         false},
        {"no market snapshot: eBay is asked, the model never",
         [&](auto& r, auto&) { r.ebayConfiguration = usEbay; },
         "100",
         figures,
         "Low",
         "",
         "",
         {"category_selection=local_fallback_no_market_data:100"},
         {"skipped:no eBay market data"},
         0,
         2,
         false},
        {"the model picks a mapping category Taxonomy disputed",
         [&](auto& r, auto& f) {
             r.ebayConfiguration = usEbay;
             r.marketSnapshot = snapshotWithEvidence();
             f.taxonomy = {{"600", vinyl, 1}};
             f.mapping = EbayInventoryMappingRecommendation{"100", figures, "REF-2", "", {}};
         },
         "100",
         figures,
         "Medium",
         "",
         "",
         {"category_taxonomy_suggestion_1=600:" + vinyl, "category_inventory_mapping=100:" + figures,
          "category_recommendation_diagnostics=inventory_mapping_taxonomy_disagreement",
          "category_confidence_guard=disputed_inventory_mapping_medium", "category_selection=success:100"},
         {"start", "success:200"},
         1,
         2,
         true},
        {"a loose part moves from the market's category to the nearby parts category",
         [&](auto& r, auto&) {
             r.suggestions.productVariant = "For parts";
             r.suggestions.itemName = "Console housing shell";
             r.marketSnapshot = snapshotWithEvidence({strongForConsoles});
         },
         "400",
         consoleParts,
         "Medium",
         "",
         "",
         {"category_selection=success:100", "category_guard=market_evidence:500", "category_guard=parts_semantics:400"},
         {"start", "success:200"},
         1,
         0,
         true},
        {"an ordinary ISBN book leaves the antiquarian category",
         [](auto& r, auto& f) {
             r.suggestions = {
                 .itemName = "The Hobbit paperback", .identifierType = "ISBN", .identifierValue = "0-306-40615-2"};
             r.marketSnapshot = snapshotWithEvidence();
             f.modelAnswer = [] { return LLMOperationResult<EbayCategorySelection>{{"300", "", "high", "", 3}, {}}; };
         },
         "200",
         books,
         "High",
         "",
         "",
         {"category_selection=success:300", "category_guard=ordinary_isbn_book:200"},
         {"start", "success:200"},
         1,
         0,
         false},
        {"a signed book stays antiquarian",
         [](auto& r, auto& f) {
             r.suggestions = {.itemName = "The Hobbit",
                              .identifierType = "ISBN",
                              .identifierValue = "0-306-40615-2",
                              .notes = "Signed by the author"};
             r.marketSnapshot = snapshotWithEvidence();
             f.modelAnswer = [] { return LLMOperationResult<EbayCategorySelection>{{"300", "", "high", "", 3}, {}}; };
         },
         "300",
         antiquarian,
         "High",
         "",
         "",
         {"category_selection=success:300"},
         {"start", "success:200"},
         1,
         0,
         false},
    };

    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Stage::Request request = figureRequest();
        StageFakes fakes;
        row.arrange(request, fakes);
        const auto response = Stage::resolve(request, modelConfiguration, fakes.dependencies(), fakes.logClosures());

        EXPECT_EQ(response.ebayCategoryID, row.id);
        EXPECT_EQ(response.ebayCategoryPath, row.path);
        EXPECT_EQ(response.ebayCategoryConfidence, row.confidence);
        EXPECT_EQ(response.ebayCategorySelectionError, row.error);
        EXPECT_EQ(response.ebayMappingReferenceID, row.mappingReference);
        std::vector<std::string> trace = {"identification=ok"};
        trace.insert(trace.end(), row.addedTrace.begin(), row.addedTrace.end());
        EXPECT_EQ(response.ebayDecisionTraceParts, trace);
        EXPECT_EQ(fakes.endpointEvents, row.endpointEvents);
        EXPECT_EQ(fakes.modelCalls, row.modelCalls);
        EXPECT_EQ(fakes.ebayCalls, row.ebayCalls);
        EXPECT_EQ(response.usageSummary.has_value(), row.usageRecorded);
    }
}

TEST(DraftBuilderCategorySelectionCoordinatorTest, NotesLogLinesAndUsage)
{
    StageFakes fakes;
    Stage::Request request = figureRequest();
    request.marketSnapshot = snapshotWithEvidence();
    const auto answered = Stage::resolve(request, modelConfiguration, fakes.dependencies(), fakes.logClosures());
    EXPECT_EQ(answered.ebayCategorySelectionNote, "Looks like a figure.");
    ASSERT_TRUE(answered.usageSummary.has_value());
    EXPECT_EQ(answered.usageSummary->totalsByStage.at(LLMUsageStage::categorySelection).requestCount, 1);
    EXPECT_EQ(answered.usageSummary->billableUsageRecords.size(), 1u);
    EXPECT_EQ(fakes.logLines,
              (std::vector<std::string>{"LLM Usage [Category Selection]: " + LLMTokenUsage(100, 20).logSummary(),
                                        "eBay Category Selection: " + figures, "eBay Category ID: 100",
                                        "eBay Category Confidence: High", "eBay Category Candidates Considered: 24",
                                        "eBay Category Note: Looks like a figure."}));
    ASSERT_TRUE(fakes.contextSentToModel.has_value());
    EXPECT_EQ(*fakes.contextSentToModel, EbayCategoryRecommendationContext{});

    // Without eBay access the model gets the request's own context, and an
    // answer without a note writes no note line.
    StageFakes noNote;
    noNote.modelAnswer = [] { return LLMOperationResult<EbayCategorySelection>{{"100", "", "low", "", 5}, {}}; };
    auto withContext = request;
    withContext.categoryRecommendationContext.taxonomyCategories = {{"600", vinyl}};
    const auto quietNote = Stage::resolve(withContext, modelConfiguration, noNote.dependencies(), noNote.logClosures());
    EXPECT_EQ(noNote.contextSentToModel, withContext.categoryRecommendationContext);
    EXPECT_EQ(quietNote.categoryRecommendationContext, withContext.categoryRecommendationContext);
    EXPECT_EQ(quietNote.ebayCategorySelectionNote, "");
    EXPECT_EQ(noNote.logLines.back(), "eBay Category Candidates Considered: 5");

    StageFakes failing;
    failing.modelAnswer = []() -> LLMOperationResult<EbayCategorySelection> { throw std::runtime_error("boom"); };
    const auto failed = Stage::resolve(request, modelConfiguration, failing.dependencies(), failing.logClosures());
    EXPECT_EQ(failed.ebayCategorySelectionNote, "Local fallback selected because AI category selection failed: boom");
    EXPECT_EQ(failing.logLines.back(), "eBay Category Error: boom");

    StageFakes quiet;
    auto withoutLog = Stage::resolve(request, modelConfiguration, quiet.dependencies(), {});
    auto logged = answered;
    // The billable records carry the time they were made.
    withoutLog.usageSummary.reset();
    logged.usageSummary.reset();
    EXPECT_EQ(withoutLog, logged) << "no log closures change nothing else";
}

} // namespace
} // namespace quendral
