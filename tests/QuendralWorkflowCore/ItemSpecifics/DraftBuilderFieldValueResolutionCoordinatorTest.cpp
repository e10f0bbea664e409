/*
 * Runs the field value resolution of one draft row from end to end and checks what comes out: the
 * response, the decision trace, the log lines and the endpoint lines. Each test scripts a
 * FakeStore with catalog data and queued inference answers, adjusts the request from
 * headphonesRow, calls Resolution::resolve and then reads both the response and what the store
 * recorded. The fake dependencies start from the real rules and replace the catalog lookup, the
 * inference call and the clock, so matching, locking and guarding run as real code. Answers are
 * used up in call order, so the queue has to follow the order of the stages: photo fill first,
 * then the repair of required fields. The closures hold a reference to the store, which must
 * therefore outlive the call to resolve.
 */
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <stdexcept>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldValueResolutionRules.h"

namespace quendral {
namespace {

namespace Resolution = DraftBuilderFieldValueResolutionCoordinator;
using Fields = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

// Compares whole elements, not substrings: "field_fill=photo_llm:1" does not match an entry
// "field_fill=photo_llm:12". An expected part must therefore be written out in full, with its
// count.
bool hasPart(const Lines& lines, const std::string& part)
{
    return std::find(lines.begin(), lines.end(), part) != lines.end();
}

// For lines whose tail varies or does not matter, mostly to show that a kind of line was not
// logged at all.
bool hasLineStartingWith(const Lines& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return text::startsWith(line, prefix); });
}

/// The store side: scripted answers, and everything the closures were asked.
struct FakeStore {
    // Left unset, the lookup still succeeds but returns an empty resolution.
    std::optional<EbayCatalogFieldResolution> catalog;
    // When not empty, the lookup throws this text, even if catalog is set as well.
    std::string catalogError;
    /// One entry per inference call, in order; an empty optional throws.
    std::deque<std::optional<LLMOperationResult<Fields>>> answers;
    // Holds the same key text as fakeLLM, so a warning that quotes this error shows whether the
    // message went through sanitizeMessage before it was logged.
    std::string inferenceError = "provider timed out for key sk-secret";

    // Counts attempts, including those that end in catalogError.
    int catalogCalls = 0;
    // The first candidate of each condition rule call. An empty list means that the rule was not
    // consulted at all.
    Lines conditionGuessCandidates;
    // Full copies of the requests, kept so that target fields, locked values and instructions can
    // be checked after the call.
    std::vector<Resolution::FieldInferenceRequest> inferences;
    Lines log;
    // One line per endpoint event, such as "START eBay GET ...", in the order reported. It is kept
    // apart from log, so the tests can compare exact sequences here and look for single lines
    // there.
    Lines endpoints;
};

// Builds on the production rules instead of stubs, so a change in those rules can change the
// results here. The closures capture the store by reference and must not be used after it is gone.
Resolution::Dependencies fakeDependencies(FakeStore& store)
{
    Resolution::Dependencies d = DraftCategoryFieldValueRules::fieldValueResolutionDependencies();
    d.fetchCatalogFieldValuesForEPID = [&store](const std::string&, const Resolution::EbayConfiguration&) {
        ++store.catalogCalls;
        if (!store.catalogError.empty()) throw std::runtime_error(store.catalogError);
        return store.catalog.value_or(EbayCatalogFieldResolution{});
    };
    d.inferFieldValues = [&store](const Resolution::FieldInferenceRequest& request) {
        // Recorded before anything can throw, so failed and unexpected calls count in inferences
        // too. The repair test relies on this when it expects two entries although the first call
        // failed.
        store.inferences.push_back(request);
        // An empty queue means that the test planned no further call. The request is already
        // recorded by now, so a check on inferences shows the extra call even if the exception is
        // caught on the way.
        if (store.answers.empty()) throw std::logic_error("unexpected inference call");
        auto answer = store.answers.front();
        // Popped before the check for an empty optional, so a scripted failure uses up its place
        // and the next call gets the next answer.
        store.answers.pop_front();
        if (!answer) throw std::runtime_error(store.inferenceError);
        return *answer;
    };
    // Records the candidate and then lets the real rule decide. The init capture copies the old
    // closure before the assignment replaces it; a wrapper that read d.resolvedConditionFieldGuess
    // at call time would end up calling itself.
    d.resolvedConditionFieldGuess =
        [&store, rule = d.resolvedConditionFieldGuess](const std::string& candidate, const std::string& secondCandidate,
                                                       const Fields& values,
                                                       const std::vector<EbayCategoryConditionMetadata>& conditions) {
            store.conditionGuessCandidates.push_back(candidate);
            return rule(candidate, secondCandidate, values, conditions);
        };
    // A fixed time keeps the clock out of the results, so that whole responses can be compared
    // with ==.
    d.now = [] { return Date{}; };
    return d;
}

// Turns each event into one flat string. The order of words here is what the expected endpoint
// lists spell out, so a change of format breaks those lists.
Resolution::Logging fakeLogging(FakeStore& store)
{
    return Resolution::Logging{
        .appendLog = [&store](const std::string& line) { store.log.push_back(line); },
        .sanitizeMessage = [](const std::string& text) { return text::replacingAll(text, "sk-secret", "[redacted]"); },
        .logEndpointStart =
            [&store](const std::string& service, const std::string& method, const std::string& path) {
                store.endpoints.push_back("START " + service + " " + method + " " + path);
            },
        .logEndpointSuccess =
            [&store](const std::string& service, const std::string& method, const std::string& path,
                     std::optional<int> status) {
                // A missing status is written as 0, so an expected line ending in 200 also proves
                // that a status was passed.
                store.endpoints.push_back("SUCCESS " + service + " " + method + " " + path + " " +
                                          std::to_string(status.value_or(0)));
            },
        .logEndpointSkipped =
            [&store](const std::string& service, const std::string& method, const std::string& path,
                     const std::string& reason) {
                store.endpoints.push_back("SKIPPED " + service + " " + method + " " + path + " " + reason);
            },
        .logEndpointFailure =
            [&store](const std::string& service, const std::string& method, const std::string& path,
                     const std::exception&) {
                // The exception is left out of the line. Error texts are checked in log instead.
                store.endpoints.push_back("FAILED " + service + " " + method + " " + path);
            },
    };
}

// The service name and the path come back in the endpoint lines, as in "START OpenAI POST
// /v1/chat/completions". The key must stay equal to the text that fakeLogging redacts.
const Resolution::LLMConfiguration fakeLLM{.provider = LLMProvider::openAI,
                                           .apiKey = "sk-secret",
                                           .apiModelName = "gpt-test",
                                           .modelDisplayName = "GPT Test",
                                           .providerServiceName = "OpenAI",
                                           .inferenceEndpointPath = "/v1/chat/completions"};

// Access with every check passed and a token still to be fetched. The skip reason shows up only
// when a test turns shouldFetchEbayAccessToken off, as in "SKIPPED eBay POST
// /identity/v1/oauth2/token token cached".
Resolution::EbayConfiguration ebayAccess()
{
    return Resolution::EbayConfiguration{.canUseEbayPricing = true,
                                         .hasEbayCredentials = true,
                                         .shouldFetchEbayAccessToken = true,
                                         .ebayTokenCallSkipReason = "token cached"};
}

// The base row: three required fields, one recommended, one optional, and no EPID, so no catalog
// lookup takes place unless a test sets one. It is returned by value, so each test changes its own
// copy. The Sony hints and the high model confidence matter: the identity checks weigh catalog and
// answer values against them.
Resolution::Request headphonesRow()
{
    return Resolution::Request{
        .initialDecisionTraceParts = {"identify=ok"},
        .requiredFieldNames = {"Brand", "Model", "Type"},
        .recommendedFieldNames = {"Color"},
        .optionalFieldNames = {"Condition"},
        .categoryID = "112529",
        .categoryPath = "Consumer Electronics > Headphones",
        .itemNameHint = "Sony WH-1000XM4 Headphones",
        .searchTermHint = "sony wh-1000xm4",
        .titleHint = "Sony WH-1000XM4 Wireless Headphones",
        .modelConfidence = "high",
    };
}

// Usage is filled in by default, because most tests do not look at it. Pass std::nullopt for an
// answer that reports none.
LLMOperationResult<Fields> answer(Fields values, std::optional<LLMTokenUsage> usage = LLMTokenUsage(1000, 200))
{
    return LLMOperationResult<Fields>{.value = std::move(values), .usage = usage};
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, RowWithCatalogDataLocksCatalogFieldsThenFillsTheRest)
{
    FakeStore store;
    // The lower case "brand" is deliberate: it has to come out under the category's own spelling,
    // as the lock list and the JSON below show.
    store.catalog = EbayCatalogFieldResolution{.fieldValuesByFieldName = {{"brand", "Sony"}, {"Model", "WH-1000XM4"}},
                                               .source = "catalog_product_epid"};
    // Six values come back but only Type and Color count as filled. Brand is locked by the
    // catalog, the description goes to the listing text, and the two internal fields feed the
    // condition confidence and evidence.
    store.answers.push_back(answer({{"Type", "Over-Ear"},
                                    {"Color", "Black"},
                                    {"Brand", "Bose"},
                                    {"Description", "Wireless headphones with light wear on the headband."},
                                    {"__Quendral Condition Confidence", "medium"},
                                    {"__Quendral Condition Evidence", "Light\nscuffs on\tthe  headband."}}));
    auto request = headphonesRow();
    request.resolvedEPID = "24040183";

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    EXPECT_EQ(store.catalogCalls, 1);
    ASSERT_EQ(store.inferences.size(), 1U) << "every required field is set after the photo fill: no repair";
    // The fields still blank, in the order required, recommended, optional, followed by the
    // description and the two internal fields. Brand and Model are missing from the list because
    // the catalog has set them.
    EXPECT_EQ(store.inferences[0].targetFieldNames,
              (Lines{"Type", "Color", "Condition", "Description", "__Quendral Condition Confidence",
                     "__Quendral Condition Evidence"}));
    // Locked values travel with the request even though they are not asked for.
    EXPECT_EQ(store.inferences[0].lockedFieldValuesByFieldName.at("Brand"), "Sony");
    EXPECT_EQ(store.inferences[0].dominantConditionHint, "");

    // The stages in the order they ran: lookup, identity guard, EPID field, photo fill. The later
    // parts are checked one by one, without tying the test to their order.
    const Lines expectedStart = {"identify=ok", "catalog_fields=catalog_product_epid",
                                 "catalog_identity_guard=accepted", "epid_field=added", "field_fill=photo_llm:2"};
    // Has to stop the test on failure: with fewer than five parts, begin() + 5 below would run
    // past the end of the vector.
    ASSERT_GE(response.ebayDecisionTraceParts.size(), expectedStart.size());
    EXPECT_EQ(Lines(response.ebayDecisionTraceParts.begin(), response.ebayDecisionTraceParts.begin() + 5),
              expectedStart);
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "condition_confidence=medium"));

    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Brand"), "Sony") << "a catalog locked field is never refilled";
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Type"), "Over-Ear");
    // Added although the category of this row lists no EPID field.
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("EPID"), "24040183");
    // The description is taken out of the category fields and appears as ebayListingDescription
    // instead.
    EXPECT_FALSE(response.ebayCategoryFieldValuesByName.contains("Description"));
    EXPECT_EQ(response.ebayCatalogLockedFields, "Brand, Model");
    EXPECT_EQ(response.ebayCatalogFieldValuesJSON, R"({"Brand":"Sony","Model":"WH-1000XM4"})");
    EXPECT_EQ(response.trustedResolvedEPID, "24040183");
    // The response has the level capitalised, while the trace part above has it in lower case.
    EXPECT_EQ(response.conditionConfidence, "Medium");
    // The answer holds a newline, a tab and a double space; each of these runs becomes one space.
    EXPECT_EQ(response.conditionEvidence, "Light scuffs on the headband.") << "one line, single spaces";
    EXPECT_NE(response.ebayListingDescription.find("headband"), std::string::npos);
    ASSERT_TRUE(response.usageSummary);
    EXPECT_EQ(response.usageSummary->totalsByStage.at(LLMUsageStage::photoFieldFill).requestCount, 1);
    EXPECT_EQ(response.usageSummary->billableUsageRecords.size(), 1U);

    // Both START lines come before either SUCCESS line. Token and product are fetched inside one
    // closure, so the outcome of each is known only once that closure has returned.
    EXPECT_EQ(
        store.endpoints,
        (Lines{"START eBay POST /identity/v1/oauth2/token", "START eBay GET /commerce/catalog/v1_beta/product/{epid}",
               "SUCCESS eBay POST /identity/v1/oauth2/token 200",
               "SUCCESS eBay GET /commerce/catalog/v1_beta/product/{epid} 200",
               "START OpenAI POST /v1/chat/completions", "SUCCESS OpenAI POST /v1/chat/completions 200"}));
    EXPECT_TRUE(hasPart(store.log, "eBay Catalog Fields Applied: 2"));
    EXPECT_TRUE(hasPart(store.log, "LLM Usage [Photo Field Fill]: " + LLMTokenUsage(1000, 200).logSummary()));
    EXPECT_TRUE(hasPart(store.log, "eBay Photo Field Fill Applied: 2"));
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, TheConditionConfidenceIsTheLevelTheAnswerNames)
{
    // The confidence weighs how much wear a "Good" book may show; an answer
    // that names no level weighs as low, however much of a level it holds.
    struct Case {
        const char* answer;
        const char* expected;
    };
    // "high confidence" passes but "high but unsure" does not, so looking for a leading "high" is
    // not enough. "medium-high" and "not high" show that finding a level somewhere in the text is
    // not enough either.
    const Case cases[] = {
        {"High", "High"},
        {"high confidence", "High"},
        {"MEDIUM", "Medium"},
        {"high but unsure", "Low"},
        {"High - two photos are blurry", "Low"},
        {"medium-high", "Low"},
        {"not high", "Low"},
    };
    for (const Case& c : cases) {
        FakeStore store;
        // All three required fields are filled, so no repair call follows and one queued answer is
        // enough.
        store.answers.push_back(answer({{"Brand", "Sony"},
                                        {"Model", "WH-1000XM4"},
                                        {"Type", "Over-Ear"},
                                        {"__Quendral Condition Confidence", c.answer}}));
        const auto response = Resolution::resolve(headphonesRow(), fakeLLM, ebayAccess(), fakeDependencies(store),
                                                  fakeLogging(store));
        EXPECT_EQ(response.conditionConfidence, c.expected) << c.answer;
        EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts,
                            "condition_confidence=" + text::lowercased(std::string(c.expected))))
            << c.answer;
    }
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, RowWithoutCatalogDataFallsBackToTheRepairAndReportsOpenFields)
{
    // No EPID is set, so the row skips the catalog and depends on the two inference calls alone.
    FakeStore store;
    store.answers.push_back(std::nullopt); // the photo fill throws
    // Model and Type stay out on purpose, so that the row ends with open required fields. The
    // description was not asked for in this pass.
    store.answers.push_back(answer({{"brand", "Sony"}, {"Description", "ignored"}}, LLMTokenUsage(500, 50)));
    auto request = headphonesRow();
    request.additionalContextInstructions = "Keep it short.";

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    EXPECT_EQ(store.catalogCalls, 0);
    ASSERT_EQ(store.inferences.size(), 2U);
    // The repair asks only for required fields that are still blank. Color, Condition, the
    // description and the internal fields are not asked for again.
    EXPECT_EQ(store.inferences[1].targetFieldNames, (Lines{"Brand", "Model", "Type"}));
    // The seller's instructions come first and the repair text follows after a blank line.
    EXPECT_EQ(store.inferences[1].additionalContextInstructions,
              "Keep it short.\n\n" + Resolution::requiredFieldRepairInstruction);

    const Lines& trace = response.ebayDecisionTraceParts;
    // The 2 counts Brand and the unrequested description, although only Brand reaches the final
    // fields.
    const Lines expectedStart = {"identify=ok", "catalog_fields=skipped_missing_epid", "field_fill=photo_llm_failed",
                                 "required_field_repair=photo_llm:2"};
    ASSERT_GE(trace.size(), expectedStart.size());
    EXPECT_EQ(Lines(trace.begin(), trace.begin() + 4), expectedStart)
        << "the repair answer is applied as returned; the guard chain drops its "
           "description";
    // Reported last, once nothing more can fill a field. The trace joins the names with "|", while
    // the warning in the log uses ", ".
    EXPECT_EQ(trace.back(), "required_fields_missing:Model|Type");
    // With no assessment from any answer, the confidence falls to low instead of staying blank.
    EXPECT_TRUE(hasPart(trace, "condition_confidence=low"));

    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Brand"), "Sony");
    EXPECT_FALSE(response.ebayCategoryFieldValuesByName.contains("Description"));
    EXPECT_EQ(response.conditionConfidence, "Low");
    EXPECT_EQ(response.conditionEvidence, "");
    EXPECT_EQ(response.trustedResolvedEPID, "");
    EXPECT_EQ(response.ebayCatalogFieldValuesJSON, "");
    ASSERT_TRUE(response.usageSummary);
    // Two calls were made but only one is counted, since the failed one returned no usage. The
    // repair is booked under the same stage as the photo fill; only its log line tells them apart.
    EXPECT_EQ(response.usageSummary->totalsByStage.at(LLMUsageStage::photoFieldFill).requestCount, 1);

    EXPECT_TRUE(hasPart(store.log, "WARNING: Photo field fill failed: provider "
                                   "timed out for key [redacted]"));
    EXPECT_TRUE(
        hasPart(store.log, "LLM Usage [Photo Field Fill, required repair]: " + LLMTokenUsage(500, 50).logSummary()));
    EXPECT_TRUE(hasPart(store.log, "Required eBay Field Repair Applied: 2"));
    EXPECT_TRUE(hasPart(store.log, "WARNING: Required eBay fields remain unresolved: Model, Type"));
    // The missing EPID gives a single skipped line and no token line. The second pair of OpenAI
    // lines belongs to the repair.
    EXPECT_EQ(store.endpoints,
              (Lines{"SKIPPED eBay GET /commerce/catalog/v1_beta/product/{epid} "
                     "missing EPID",
                     "START OpenAI POST /v1/chat/completions", "FAILED OpenAI POST /v1/chat/completions",
                     "START OpenAI POST /v1/chat/completions", "SUCCESS OpenAI POST /v1/chat/completions 200"}));
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, StopRequestEndsTheRowBeforeAnyStage)
{
    FakeStore store;
    auto request = headphonesRow();
    // With an EPID present the lookup would otherwise be possible, so a catalog count of zero is
    // due to the stop request.
    request.resolvedEPID = "24040183";
    request.stopRequested = true;

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    // Comparing the whole response proves that every field not named here still has its default
    // value, not just that the trace is right.
    EXPECT_EQ(response,
              (Resolution::Response{.ebayDecisionTraceParts = {"identify=ok", "field_fill=skipped_stop_requested"}}));
    EXPECT_EQ(store.catalogCalls, 0);
    EXPECT_TRUE(store.inferences.empty());
    EXPECT_TRUE(store.log.empty());
    EXPECT_EQ(store.endpoints, (Lines{"SKIPPED OpenAI POST /v1/chat/completions stop requested"}));
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, RepairFailureIsTracedThenLoggedAndTheRowGoesOn)
{
    FakeStore store;
    // Only Type is filled, so Brand and Model stay open and trigger the repair, which then meets
    // the empty optional and throws.
    store.answers.push_back(answer({{"Type", "Over-Ear"}}, std::nullopt));
    store.answers.push_back(std::nullopt);
    auto request = headphonesRow();

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    // The failure of the repair does not undo what the photo fill had already set.
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "field_fill=photo_llm:1"));
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "required_field_repair=photo_llm_failed"));
    EXPECT_TRUE(hasPart(store.log, "WARNING: Required eBay field repair failed: "
                                   "provider timed out for key [redacted]"));
    EXPECT_EQ(store.endpoints.back(), "FAILED OpenAI POST /v1/chat/completions");
    EXPECT_FALSE(response.usageSummary) << "an answer without usage and a failed call record nothing";
    EXPECT_FALSE(hasLineStartingWith(store.log, "LLM Usage ["));
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Type"), "Over-Ear");
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, KnownValuesFillingEveryFieldNeedNoCall)
{
    FakeStore store;
    auto request = headphonesRow();
    // Seven entries, five of them applied: both spellings of the description go to the listing
    // text and are not counted. The map sorts by bytes, so "Description" comes before
    // "description" and "Works." is the one used.
    request.knownFieldValuesByFieldName = {{"brand", "Sony"},   {"Model", "WH-1000XM4"}, {"Type", "Over-Ear"},
                                           {"Color", "Black"},  {"Condition", "Used"},   {"Description", "Works."},
                                           {"description", "x"}};
    request.presetCombinedFieldValuesByName = {{"Description", "never used"}};

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    EXPECT_TRUE(store.inferences.empty());
    EXPECT_FALSE(response.usageSummary);
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "run_fields=applied:5"));
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "field_fill=not_needed"));
    // The names are listed alphabetically in the category's spelling. In the map itself "brand"
    // comes after "Type", because lower case letters sort last.
    EXPECT_TRUE(hasPart(store.log, "Identification Field Values Applied: Brand, "
                                   "Color, Condition, Model, Type"));
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Brand"), "Sony") << "stored under the category's own name";
    EXPECT_FALSE(response.ebayCategoryFieldValuesByName.contains("brand"));
    EXPECT_NE(response.ebayListingDescription.find("Works"), std::string::npos)
        << "the first description in case-insensitive key order wins";
}

// The values the seller gave in the run setup reach the draft whole, for
// readiness to name: a Model of 72 characters where the category takes 40,
// an unlisted field of 70, and a Color the category's list of one choice
// does not take. Before, the first two were cut (to 40 and 65) and the
// third became the list's Black.
TEST(DraftBuilderFieldValueResolutionCoordinatorTest, TheSellersRunValuesAreNeverCutNorReplaced)
{
    // No answer is queued, so the values found in the draft can only come from the run setup.
    FakeStore store;
    auto request = headphonesRow();
    // Both limits are set to be broken: the model is longer than maxLength and Green is not among
    // the allowed values.
    request.categoryFieldMetadata = {
        EbayCategoryAspectMetadata{.fieldName = "Model", .aspectMode = "FREE_TEXT", .maxLength = 40},
        EbayCategoryAspectMetadata{.fieldName = "Color", .aspectMode = "SELECTION_ONLY", .allowedValues = {"Black"}}};
    const std::string model = "WH-1000XM4 Wireless Noise Cancelling OverEar Headphones and the carrying";
    const std::string note(70, 'n');
    request.knownFieldValuesByFieldName = {{"Brand", "Sony"},  {"Model", model},      {"Type", "Over-Ear"},
                                           {"Color", "Green"}, {"Condition", "Used"}, {"Ear Pad Material", note}};

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    // Checks the test data itself. With a model of 40 characters or fewer, the comparison below
    // would hold even if values were cut.
    ASSERT_EQ(model.size(), 72U);
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Model"), model);
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Ear Pad Material"), note);
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Color"), "Green");
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, PresetCombinedValuesDecideWhetherThePhotoFillRuns)
{
    {
        FakeStore store;
        auto request = headphonesRow();
        request.usedPresetCategoryCombinedVision = true;
        // These three are exactly the required fields. Color and Condition are left out to show
        // that blank optional fields alone do not start a photo fill.
        request.presetCombinedFieldValuesByName = {{"Brand", "Sony"}, {"Model", "WH-1000XM4"}, {"Type", "Over-Ear"}};
        const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                                  fakeLogging(store));
        EXPECT_TRUE(store.inferences.empty()) << "required fields covered: optional ones stay blank";
        EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "field_fill=combined_preset:3"));
        EXPECT_FALSE(response.ebayCategoryFieldValuesByName.contains("Color"));
    }
    {
        FakeStore store;
        store.answers.push_back(answer({{"Brand", "Sony"}, {"Model", "WH-1000XM4"}, {"Type", "Over-Ear"}}));
        auto request = headphonesRow();
        // The flag is set but no preset values come with it, so the preset covers nothing and the
        // photo fill has to run.
        request.usedPresetCategoryCombinedVision = true;
        const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                                  fakeLogging(store));
        EXPECT_EQ(store.inferences.size(), 1U);
        EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "field_fill=combined_preset:0"));
        // A fill after an insufficient preset gets its own trace key, so it can be told apart from
        // an ordinary "field_fill=photo_llm:3".
        EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "field_fill_fallback=photo_llm:3"));
    }
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, CatalogLookupFailuresAreLoggedByWhatFailed)
{
    // The text of the error together with fetchesToken decides which of the two endpoints is
    // reported as failed.
    struct Case {
        std::string error;
        bool fetchesToken;
        Lines endpoints;
    };
    // A token error blames the token endpoint and marks the catalog as skipped. Any other error,
    // such as "catalog 500", means that the token step had worked, so it is reported as a success.
    // In the third case no token was to be fetched, so even an error that speaks of the token is
    // put down to the catalog.
    const std::vector<Case> cases = {
        {"eBay Token Request Failed (401)",
         true,
         {"START eBay POST /identity/v1/oauth2/token", "START eBay GET /commerce/catalog/v1_beta/product/{epid}",
          "FAILED eBay POST /identity/v1/oauth2/token",
          "SKIPPED eBay GET /commerce/catalog/v1_beta/product/{epid} blocked by "
          "token request failure"}},
        {"catalog 500",
         true,
         {"START eBay POST /identity/v1/oauth2/token", "START eBay GET /commerce/catalog/v1_beta/product/{epid}",
          "SUCCESS eBay POST /identity/v1/oauth2/token 200",
          "FAILED eBay GET /commerce/catalog/v1_beta/product/{epid}"}},
        {"token request failed",
         false,
         {"SKIPPED eBay POST /identity/v1/oauth2/token token cached",
          "START eBay GET /commerce/catalog/v1_beta/product/{epid}",
          "FAILED eBay GET /commerce/catalog/v1_beta/product/{epid}"}},
    };
    for (const Case& c : cases) {
        FakeStore store;
        store.catalogError = c.error;
        // Fills every required field, so that no repair call follows.
        store.answers.push_back(answer({{"Brand", "Sony"}, {"Model", "X"}, {"Type", "Y"}}));
        auto request = headphonesRow();
        request.resolvedEPID = "123";
        // The seller's EPID differs in case and spacing from the field name and the plain value.
        // It is still found, trimmed to "999" and preferred to the resolved "123".
        request.knownFieldValuesByFieldName = {{"ePID", " 999 "}};
        auto ebay = ebayAccess();
        ebay.shouldFetchEbayAccessToken = c.fetchesToken;
        const auto response = Resolution::resolve(request, fakeLLM, ebay, fakeDependencies(store), fakeLogging(store));
        // Takes only the leading lines, since the photo fill adds its OpenAI lines after them.
        const Lines catalogEndpoints(store.endpoints.begin(), store.endpoints.begin() + c.endpoints.size());
        EXPECT_EQ(catalogEndpoints, c.endpoints) << c.error;
        EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "catalog_fields=failed"));
        EXPECT_TRUE(hasPart(store.log, "WARNING: eBay catalog field lookup failed: " + c.error));
        EXPECT_EQ(response.trustedResolvedEPID, "999") << "the seller's EPID stays trusted";
    }
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, SkippedCatalogLookupsNameTheirReason)
{
    // One way of not asking the catalog, with the trace part and the endpoint lines it must leave
    // behind.
    struct Case {
        std::string epid;
        Fields captured;
        bool canUse;
        bool hasCredentials;
        std::string tracePart;
        Lines endpoints;
    };
    const std::string catalog = "SKIPPED eBay GET /commerce/catalog/v1_beta/product/{epid} ";
    const std::string token = "SKIPPED eBay POST /identity/v1/oauth2/token ";
    // The order of the checks shows in the cases. The first fails both access checks and is
    // reported as missing credentials, so that check comes before the preflight one. The third
    // fails both as well, yet values already captured win over either reason, and no token line is
    // written.
    const std::vector<Case> cases = {
        {"1",
         {},
         false,
         false,
         "catalog_fields=skipped_missing_credentials",
         {token + "missing credentials", catalog + "missing credentials"}},
        {"1",
         {},
         false,
         true,
         "catalog_fields=skipped_preflight_validation_failed",
         {token + "preflight eBay key validation failed", catalog + "preflight eBay key validation failed"}},
        {"1",
         {{"Color", "Black"}},
         false,
         false,
         "catalog_fields=market_snapshot_catalog",
         {catalog + "catalog values already captured during initial EPID lookup"}},
    };
    for (const Case& c : cases) {
        FakeStore store;
        store.answers.push_back(answer({{"Brand", "Sony"}, {"Model", "X"}, {"Type", "Y"}}));
        auto request = headphonesRow();
        request.resolvedEPID = c.epid;
        request.marketSnapshotCatalogFieldValuesByFieldName = c.captured;
        // A source of blanks counts as none, so the trace falls back to "market_snapshot_catalog".
        request.marketSnapshotCatalogFieldSource = "  ";
        auto ebay = ebayAccess();
        ebay.canUseEbayPricing = c.canUse;
        ebay.hasEbayCredentials = c.hasCredentials;
        const auto response = Resolution::resolve(request, fakeLLM, ebay, fakeDependencies(store), fakeLogging(store));
        EXPECT_EQ(store.catalogCalls, 0);
        // Index 1 is the first part after the "identify=ok" the request brought along, so the
        // catalog decision comes before any other stage.
        EXPECT_EQ(response.ebayDecisionTraceParts.at(1), c.tracePart);
        EXPECT_EQ(Lines(store.endpoints.begin(), store.endpoints.begin() + c.endpoints.size()), c.endpoints);
    }
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, RejectedCatalogLocksNothingAndAddsNoEPID)
{
    FakeStore store;
    // Bose contradicts the Sony hints of the row. The source is left out too, which makes the
    // trace use "catalog_search_epid".
    store.catalog = EbayCatalogFieldResolution{.fieldValuesByFieldName = {{"Brand", "Bose"}, {"Model", "QC45"}}};
    store.answers.push_back(answer({{"Brand", "Sony"}, {"Model", "X"}, {"Type", "Y"}}));
    auto request = headphonesRow();
    request.resolvedEPID = "555";

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    // The source is traced even though the guard then rejects the data; the guard's verdict is a
    // part of its own.
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "catalog_fields=catalog_search_epid"));
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "catalog_identity_guard=rejected:identity_anchor_mismatch"));
    EXPECT_FALSE(hasPart(response.ebayDecisionTraceParts, "epid_field=added"));
    EXPECT_EQ(response.ebayCatalogLockedFields, "");
    // An EPID whose catalog data does not fit the item is not trusted either.
    EXPECT_EQ(response.trustedResolvedEPID, "");
    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Brand"), "Sony");
    EXPECT_FALSE(hasLineStartingWith(store.log, "eBay Catalog Fields Applied"));
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, RunValuesOverrideCatalogLocksAndIdentifiersFindTheirField)
{
    FakeStore store;
    store.catalog = EbayCatalogFieldResolution{.fieldValuesByFieldName = {{"Brand", "Sony"}, {"Model", "WH-1000XM4"}},
                                               .source = "catalog_product_epid"};
    store.answers.push_back(answer({{"Type", "Over-Ear"}}));
    auto request = headphonesRow();
    // Gives the detected identifier a field of the category to go to. Without it the value would
    // need a fallback field.
    request.requiredFieldNames.push_back("UPC");
    request.resolvedEPID = "24040183";
    request.detectedIdentifierValue = "027242919419";
    // Matches "Model" in spite of the case and differs from the catalog value, so the test can
    // tell which of the two was kept.
    request.knownFieldValuesByFieldName = {{"MODEL", "WH1000XM4/B"}};

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Model"), "WH1000XM4/B");
    // Model leaves the lock list once the run value replaces it; Brand, which was not overridden,
    // stays locked.
    EXPECT_EQ(response.ebayCatalogLockedFields, "Brand");
    EXPECT_TRUE(hasPart(store.log, "Identification Field Values Overrode Catalog Locks: Model"));
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "identifier_remap=detected_identifier->UPC"));
    EXPECT_TRUE(hasPart(store.log, "Identifier Field Remap Applied: UPC=027242919419"));
    EXPECT_FALSE(hasLineStartingWith(store.log, "Identifier Fallback Added"))
        << "the category lists an identifier field";
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, CategoryWithoutIdentifierFieldGetsTheFallbackField)
{
    FakeStore store;
    store.answers.push_back(answer({{"Brand", "Sony"}, {"Model", "X"}, {"Type", "Y"}}));
    auto request = headphonesRow();
    // The category lists no identifier field, so this value has nowhere to go unless a field is
    // added for it.
    request.legacyUPCValue = "027242919419";
    // The rule would name a twelve-digit code "UPC"; the name is fixed here so
    // that the test is about where the fallback field goes.
    auto dependencies = fakeDependencies(store);
    dependencies.syntheticIdentifierFallbackFieldName = [](const std::string&, const std::string&) {
        return std::string("GTIN");
    };

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), dependencies, fakeLogging(store));

    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "identifier_fallback=synthetic_gtin"));
    EXPECT_TRUE(hasPart(store.log, "Identifier Fallback Added: GTIN=027242919419"));
    // The fallback field is in place before the photo fill and is sent as locked, so the model is
    // not asked to fill it.
    EXPECT_EQ(store.inferences.at(0).lockedFieldValuesByFieldName.at("GTIN"), "027242919419");
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, PhotoFillAnswerShapesConditionConfidenceAndEvidence)
{
    FakeStore store;
    std::string longEvidence;
    // Each character takes two bytes in UTF-8, so the text has 600 characters in 1200 bytes. A cut
    // at 500 bytes would leave only 250 characters, which the count below would show.
    for (int i = 0; i < 600; ++i) longEvidence += "\u00E9";
    // The confidence key is in lower case and its value has spaces around it; both must still be
    // understood as High.
    store.answers.push_back(answer({{"Brand", "Sony"},
                                    {"Model", "X"},
                                    {"Type", "Y"},
                                    {"__quendral condition confidence", " High "},
                                    {"__Quendral Condition Evidence", longEvidence}}));
    auto request = headphonesRow();

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));
    ASSERT_EQ(store.inferences.size(), 1U);
    // With no seller instructions the internal text is sent alone, without leading blank lines.
    EXPECT_EQ(store.inferences[0].additionalContextInstructions, Resolution::internalConditionInstruction);
    EXPECT_TRUE(hasPart(store.log, "Condition Confidence: High"));
    EXPECT_EQ(text::graphemeCount(response.conditionEvidence), 500U) << "cut by characters, not bytes";
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, AbsentLoggingChangesNoDecision)
{
    // Takes the row through a failed lookup, a failed photo fill and a partial repair, so the
    // comparison covers paths that log warnings and failures as well as a success.
    const auto run = [](bool withLogging) {
        // Each run needs its own store, because the answers are removed from the queue as they are
        // used.
        FakeStore store;
        store.answers.push_back(std::nullopt);
        store.answers.push_back(answer({{"Brand", "Sony"}}));
        auto request = headphonesRow();
        request.resolvedEPID = "1";
        store.catalogError = "token request failed";
        // Logging{} sets none of the closures, so every place that logs has to cope with their
        // absence.
        return Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                   withLogging ? fakeLogging(store) : Resolution::Logging{});
    };
    // Compares the whole response, including the trace and the usage, not just the field values.
    EXPECT_EQ(run(true), run(false));
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, IdentityGuardRemovalAlsoUnlocksTheCatalogFields)
{
    FakeStore store;
    store.catalog = EbayCatalogFieldResolution{.fieldValuesByFieldName = {{"Brand", "Sony"}, {"Model", "WH-1000XM4"}},
                                               .source = "catalog_product_epid"};
    store.answers.push_back(answer({{"Type", "Over-Ear"}}));
    auto request = headphonesRow();
    request.resolvedEPID = "24040183";
    // The catalog data is the same as in the first test, where Brand and Model were kept. The low
    // confidence is what makes the guard remove them here.
    request.modelConfidence = "low";

    const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                              fakeLogging(store));

    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "identity_review=required"));
    EXPECT_FALSE(response.ebayCategoryFieldValuesByName.contains("Brand"));
    // Removing a field from the values alone would leave the catalog map and the lock list naming
    // a value that the draft no longer has.
    EXPECT_FALSE(response.ebayCatalogFieldValuesByName.contains("Brand"));
    EXPECT_EQ(response.ebayCatalogLockedFields.find("Brand"), std::string::npos);
    // Holds the general rule for whatever fields the guard takes out: each name left in the
    // catalog map must also be in the category values.
    for (const auto& [name, value] : response.ebayCatalogFieldValuesByName) {
        EXPECT_TRUE(response.ebayCategoryFieldValuesByName.contains(name))
            << name << " left the values but not the catalog";
    }
    EXPECT_TRUE(hasLineStartingWith(store.log, "Identity Evidence Guard Removed Unverified Fields: "));
    // The check for open fields sees the values after the guard, so fields that had been filled
    // and were then removed are reported as missing.
    EXPECT_TRUE(hasPart(response.ebayDecisionTraceParts, "required_fields_missing:Brand|Model"));
}

TEST(DraftBuilderFieldValueResolutionCoordinatorTest, ConditionGuardRunsOnlyForAnUnlockedConditionField)
{
    {
        FakeStore store;
        store.answers.push_back(answer({{"Type", "Over-Ear"}, {"Brand", "Sony"}, {"Model", "X"}}));
        auto request = headphonesRow();
        // Condition is the only optional field of the base row, so clearing the list leaves the
        // category without one.
        request.optionalFieldNames.clear();
        const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                                  fakeLogging(store));
        EXPECT_TRUE(store.conditionGuessCandidates.empty()) << "no condition field";
        EXPECT_FALSE(response.ebayCategoryFieldValuesByName.contains("Condition"));
    }
    {
        FakeStore store;
        store.catalog = EbayCatalogFieldResolution{
            .fieldValuesByFieldName = {{"Brand", "Sony"}, {"Model", "WH-1000XM4"}, {"condition", "Used"}}};
        store.answers.push_back(answer({{"Type", "Over-Ear"}}));
        auto request = headphonesRow();
        request.resolvedEPID = "24040183";
        const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                                  fakeLogging(store));
        // The locks follow the order of the category's field lists, required fields first, and not
        // the alphabet; "condition" is stored under the category's spelling.
        EXPECT_EQ(response.ebayCatalogLockedFields, "Brand, Model, Condition");
        EXPECT_TRUE(store.conditionGuessCandidates.empty()) << "a catalog locked condition skips the AI guard";
        // The guess is still filled, straight from the locked value.
        EXPECT_EQ(response.ebayConditionGuess, "Used");
    }
    {
        FakeStore store;
        store.answers.push_back(answer({{"Type", "Over-Ear"}, {"Brand", "Sony"}, {"Model", "X"}}));
        auto request = headphonesRow();
        request.knownFieldValuesByFieldName = {{"CONDITION", "New"}};
        const auto response = Resolution::resolve(request, fakeLLM, ebayAccess(), fakeDependencies(store),
                                                  fakeLogging(store));
        // The rule runs exactly once and receives the seller's value as its first candidate.
        EXPECT_EQ(store.conditionGuessCandidates, (Lines{"New"})) << "the seller's condition is kept as given";
        EXPECT_EQ(response.ebayCategoryFieldValuesByName.at("Condition"), "New");
        EXPECT_EQ(response.ebayConditionGuess, "New");
    }
}

// These texts are part of what is sent to the model, so a change in wording should be a conscious
// one, made in both places.
TEST(DraftBuilderFieldValueResolutionCoordinatorTest, InternalInstructionsAreSentWordForWord)
{
    // The adjacent literals join into one string with no break between them; only the "\n" marks
    // are line breaks. A space lost where two pieces meet would run two words together and fail
    // the comparison.
    EXPECT_EQ(Resolution::internalConditionInstruction,
              "Internal condition assessment fields:\n"
              "- __Quendral Condition Confidence: Return exactly High, Medium, or Low "
              "for how confidently the item's "
              "condition tier can be judged from all supplied photos and seller facts. "
              "This is condition confidence, "
              "not identity confidence.\n"
              "- __Quendral Condition Evidence: Concisely list the observed wear, "
              "damage, markings, or other condition "
              "facts across all supplied photos. Include material defects even when a "
              "condition tier has already been "
              "selected. Do not infer testing, completeness, or unseen surfaces.");
    // A second check by length, which also catches an edit made to both copies of the text by a
    // blanket replacement.
    EXPECT_EQ(Resolution::internalConditionInstruction.size(), 539U);
    EXPECT_EQ(Resolution::requiredFieldRepairInstruction,
              "Required-field repair pass: Re-check only the requested required eBay "
              "fields. Return a value only when "
              "the photos or explicit seller facts support it; otherwise return an "
              "empty string. Do not infer testing, "
              "working, functional, playback, power, or operating status from photos.");
    EXPECT_EQ(Resolution::requiredFieldRepairInstruction.size(), 277U);
}

} // namespace
} // namespace quendral
