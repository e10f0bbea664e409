/*
 * Drives the live vision model through its six operations against fake provider servers and checks
 * both the answers and the requests that were sent. Replies are queued on a fake, a model is
 * pointed at that fake's address, and after the call the recorded request bodies, headers and
 * counts are compared. The first tests take one behaviour each, such as retries, blank keys,
 * prompt shape, name cleaning and cancellation. The later ones run a shared table of operations,
 * so that a rule is checked for each operation and not just for the one it was written for.
 */
#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

// The identification tests compare the returned value with this text character for character, so
// the spacing and line breaks inside the literal count as well as its JSON content.
const char* const visionIdentificationAnswer =
    R"({"item_name": "Brass Desk Lamp", "ebay_search_term": "brass desk lamp",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "Vintage Brass Desk Lamp",
  "fallback_shipping_included_price": "45.00", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low", "confidence": "high",
  "notes": "One lamp."})";

// Differs in shape from the plain identification answer by its last three fields, the low and high
// price estimates and the pricing condition. It is queued for the Fast ID call only.
const char* const visionFastIdentificationAnswer = R"({"item_name": "Brass Desk Lamp",
  "ebay_search_term": "brass desk lamp", "ebay_catalog_search_term": "", "ebay_title_suggestion": "Brass Desk Lamp",
  "fallback_shipping_included_price": "45.00", "identifier_type": "", "identifier_value": "", "upc": "",
  "product_variant": "standard", "visible_measurement": "", "measurement_confidence": "", "confidence": "high",
  "notes": "One lamp.", "estimated_price_low": "30", "estimated_price_high": "50", "pricing_condition": "used"})";

// With no mode given, the configuration's mode stays unset, which is a different state from the
// standard mode; the preset test below covers both.
ResolvedLLMConfiguration visionConfiguration(LLMProvider provider, std::string apiKey, std::string model,
                                             std::optional<FastIdentificationMode> mode = std::nullopt)
{
    ResolvedLLMConfiguration configuration;
    configuration.provider = provider;
    configuration.apiKey = std::move(apiKey);
    configuration.apiModelName = std::move(model);
    configuration.fastIdentificationMode = mode;
    return configuration;
}

// Collects what a model logs and how long it asks to wait. The logger and the sleep callback both
// hold a pointer to this object, so it must outlive the models it builds, and a copy's logger
// would still write into the original.
struct VisionHarness {
    std::vector<std::string> retryLines;
    std::vector<double> waits;
    LiveRunVisionModel::RetryLogger retryLogger = [this](const std::string& line) { retryLines.push_back(line); };

    // The one address is returned whatever provider is asked for, so a model built here can talk
    // only to the fake passed in. The sleep callback records the wait and returns at once, which
    // keeps the retry tests fast.
    LiveRunVisionModel model(const test::FakeAIProviderServer& fake, CancellationToken cancellation = {})
    {
        return LiveRunVisionModel(
            {.apiBaseURL = [origin = fake.baseURL()](LLMProvider) { return origin; },
             .cancellation = cancellation,
             .sleep = [this](std::chrono::duration<double> wait) { waits.push_back(wait.count()); }});
    }
};

TEST(LiveRunVisionModelTest, AServiceFailureIsRetriedWithOneLinePerRetryAndTheLastAttemptsUsage)
{
    test::FakeOpenAICompatibleProvider openAI;
    const auto unavailable = ScriptedResponse::json(R"({"error":{"message":"Try again later.","type":"server_error"}})",
                                                    503);
    // Replies are taken in the order they are queued: attempts one and two get the 503, attempt
    // three gets the answer.
    openAI.enqueue("chat", unavailable);
    openAI.enqueue("chat", unavailable);
    openAI.enqueue("chat",
                   openAI.completion(visionIdentificationAnswer, {.promptTokens = 700, .completionTokens = 90}));
    VisionHarness h;
    auto vision = h.model(openAI);

    const auto answer = vision.identifyItem(visionConfiguration(LLMProvider::openAI, "sk-test", "gpt-5.2"), {},
                                            h.retryLogger);

    EXPECT_EQ(answer.value, visionIdentificationAnswer);
    ASSERT_TRUE(answer.usage.has_value());
    // The 700 tokens come from the third reply alone; the two failed attempts add nothing to the
    // usage.
    EXPECT_EQ(answer.usage->inputTokens, 700);
    // Three attempts give two retries and so two lines. Each line is numbered by the attempt about
    // to start, which is why the first one says 2 of 3.
    EXPECT_EQ(h.retryLines,
              (std::vector<std::string>{"AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 2 of 3 in "
                                        "4s. Provider returned HTTP 503.",
                                        "AI Retry Scheduled: ChatGPT (OpenAI) item identification attempt 3 of 3 in "
                                        "8s. Provider returned HTTP 503."}));
    // The wait doubles: 4 seconds after the first failure, 8 after the second. The successful
    // third attempt adds no wait. These must agree with the seconds in the logged lines.
    EXPECT_EQ(h.waits, (std::vector<double>{4, 8}));
    EXPECT_EQ(openAI.requestCount("chat"), 3u);
}

// Anthropic and Google check the key themselves, before anything is built:
// a blank key is no temporary failure, so nothing is sent and nothing retried.
TEST(LiveRunVisionModelTest, ABlankKeyFailsAtOnceOnTheAnthropicAndGooglePaths)
{
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    const std::vector<std::pair<LLMProvider, const test::FakeAIProviderServer*>> providers = {
        {LLMProvider::anthropic, &anthropic}, {LLMProvider::google, &gemini}};
    for (const auto& [provider, fake] : providers) {
        SCOPED_TRACE(rawValue(provider));
        VisionHarness h;
        auto vision = h.model(*fake);
        // The key is whitespace and not an empty string, so a check for emptiness without trimming
        // would let it through to the provider.
        const auto configuration = visionConfiguration(provider, "  \n", "model");
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      vision.identifyItem(configuration, {}, h.retryLogger);
                  }).kind(),
                  OpenAIItemIdentifierError::Kind::missingAPIKey);
        // The key comes first even when there is nothing to fill.
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      vision.inferEbayCategoryFieldValues(configuration, {}, h.retryLogger);
                  }).kind(),
                  OpenAIItemIdentifierError::Kind::missingAPIKey);
        // The harness is new for each provider, so these lines cover both calls made above, and a
        // request from either one would show in the count.
        EXPECT_TRUE(h.retryLines.empty());
        EXPECT_EQ(fake->requestCount(), 0u);
    }
}

// The same economy configuration is used for both operations, so a difference between the two
// requests can only come from the operation itself.
TEST(LiveRunVisionModelTest, OnlyFastIDFollowsTheEconomyModeOnTheChatPath)
{
    test::FakeOpenAICompatibleProvider openAI;
    // The queue order has to match the call order below: the Fast ID answer is used up first, the
    // identification answer second.
    openAI.enqueue("chat", openAI.completion(visionFastIdentificationAnswer));
    openAI.enqueue("chat", openAI.completion(visionIdentificationAnswer));
    VisionHarness h;
    auto vision = h.model(openAI);
    const auto economy = visionConfiguration(LLMProvider::openAI, "sk-test", "gpt-5.2",
                                             FastIdentificationMode::economy);

    const auto fast = vision.fastIdentifyItem(economy, {.rowNote = "Brass."}, {});
    vision.identifyItem(economy, {.rowNote = "Brass."}, {});

    EXPECT_EQ(fast.value.suggestions.itemName, "Brass Desk Lamp");
    // Fast ID returns the parsed suggestions together with the untouched reply text, so both are
    // checked.
    EXPECT_EQ(fast.value.rawResponseText, visionFastIdentificationAnswer);
    const auto bodies = openAI.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // Economy mode shows on the wire as a reasoning effort of xhigh. The plain identification
    // sends no such field, although its configuration asks for economy too.
    EXPECT_EQ(bodies[0].value("reasoning_effort", ""), "xhigh");
    EXPECT_FALSE(bodies[1].contains("reasoning_effort"));
}

// The identification prompt's shared part is marked for Anthropic's cache
// beside its system prompt; Gemini gets no system prompt at all.
TEST(LiveRunVisionModelTest, ProviderRequestsCarryTheirOwnPromptShape)
{
    test::FakeAnthropicProvider anthropic;
    anthropic.enqueue("messages", anthropic.message({visionIdentificationAnswer}));
    test::FakeGeminiProvider gemini;
    gemini.enqueue("generateContent", gemini.answer({visionIdentificationAnswer}));
    VisionHarness h;
    // The same item goes to both providers, so the differences checked below come from how each
    // provider's request is built.
    const RunVisionModel::ItemIdentification item{.runTypeName = "General", .rowNote = "A brass lamp."};

    auto claude = h.model(anthropic);
    EXPECT_EQ(
        claude.identifyItem(visionConfiguration(LLMProvider::anthropic, " sk-ant ", "claude-sonnet-4-5"), item, {})
            .value,
        visionIdentificationAnswer);
    const auto message = anthropic.requestBodies("messages").at(0);
    EXPECT_FALSE(message.value("system", "").empty());
    // This is a reference into the message above, which therefore has to stay a named local for as
    // long as the content is read.
    const auto& content = message.at("messages").at(0).at("content");
    ASSERT_GE(content.size(), 2u);
    EXPECT_EQ(content.at(0).at("cache_control").at("type"), "ephemeral");
    // The row note belongs after the cached part. Text that changes from item to item would make
    // the prefix different each time, and a prompt cache matches on an identical prefix.
    EXPECT_NE(content.at(1).value("text", "").find("A brass lamp."), std::string::npos);
    // The configuration holds the key with a space on either side; the header must carry it
    // trimmed.
    EXPECT_EQ(anthropic.requests("messages").at(0).header("x-api-key"), "sk-ant");

    auto flash = h.model(gemini);
    EXPECT_EQ(flash.identifyItem(visionConfiguration(LLMProvider::google, "g-key", "gemini-2.5-flash"), item, {}).value,
              visionIdentificationAnswer);
    const auto generated = gemini.requestBodies("generateContent").at(0);
    // Both spellings are looked for, since Google's JSON interfaces accept camel case as well as
    // snake case and either one would set a system prompt.
    EXPECT_FALSE(generated.contains("systemInstruction"));
    EXPECT_FALSE(generated.contains("system_instruction"));
}

// The field names are cleaned once and the one list reaches the parser: a
// repeated name is asked once, a name never asked is dropped from the answer,
// and a list that cleans to nothing asks nothing.
TEST(LiveRunVisionModelTest, FieldValuesAskForTheCleanedNamesOnly)
{
    test::FakeAnthropicProvider anthropic;
    // The reply holds one name too many: Size is not among the names asked for below.
    anthropic.enqueue("messages",
                      anthropic.message({R"({"field_values": {"Brand": "Acme", "Color": "Brass", "Size": "L"}})"}));
    VisionHarness h;
    auto vision = h.model(anthropic);
    const auto configuration = visionConfiguration(LLMProvider::anthropic, "sk-ant", "claude-sonnet-4-5");

    // Trimming turns the third name into a second Color, so the three entries clean down to Color
    // and Brand.
    const auto values = vision.inferEbayCategoryFieldValues(configuration,
                                                            {.targetFieldNames = {"Color", "Brand", " Color"}}, {});
    // Size is dropped from the result. A map sorts by key, so Brand comes first here although
    // Color was asked for first.
    EXPECT_EQ(values.value, (std::map<std::string, std::string>{{"Brand", "Acme"}, {"Color", "Brass"}}));

    // Both names are blank, so the cleaned list is empty and the call returns without a request.
    // No reply is queued for it, and the usage is absent because no provider was asked.
    const auto nothing = vision.inferEbayCategoryFieldValues(configuration, {.targetFieldNames = {" ", ""}}, {});
    EXPECT_TRUE(nothing.value.empty());
    EXPECT_FALSE(nothing.usage.has_value());
    // The one request counted here belongs to the first call.
    EXPECT_EQ(anthropic.requestCount("messages"), 1u);
}

// The token is cancelled before the model is even built. The call must end in the cancellation
// error and not in a provider error, and the retry loop must not treat it as a temporary failure.
TEST(LiveRunVisionModelTest, AStoppedOperationSendsNothingAndIsNotRetried)
{
    test::FakeOpenAICompatibleProvider openAI;
    CancellationToken stopped;
    stopped.cancel();
    VisionHarness h;
    auto vision = h.model(openAI, stopped);

    EXPECT_THROW(vision.identifyItem(visionConfiguration(LLMProvider::openAI, "sk-test", "gpt-5.2"), {}, h.retryLogger),
                 CancellationError);
    EXPECT_TRUE(h.retryLines.empty());
    EXPECT_EQ(openAI.requestCount("chat"), 0u);
}

/// One call of each of the six operations, with inputs that reach the provider.
struct VisionOperationCall {
    // Serves as the trace label and as the key into the Gemini test's table of resolutions. A
    // renamed or added operation needs a matching entry there, because the lookup uses at(), which
    // throws for an unknown key.
    std::string name;
    /// Fast ID and the category choice follow the economy mode on the chat path.
    bool followsFastIDMode = false;
    /// Identification, Fast ID and preset-category analysis send a shared prefix.
    bool sendsSharedPrefix = false;
    // Takes the model through its interface and throws the result away; the tests that use it look
    // only at the request.
    std::function<void(RunVisionModel&, const ResolvedLLMConfiguration&)> call;
};

// Holds the inputs shared by the table of operations. The category selection callback points back
// at this object, so it has to outlive the callbacks that calls() hands out.
struct VisionOperationInputs {
    // Left empty by the chat and Anthropic tests; the Gemini test fills it, because the media
    // resolution depends on the photos.
    std::vector<Url> photos;
    std::string contextMarkdown = std::string(4000, 'c'); // long enough for Gemini's explicit cache
    ItemRunSuggestions suggestions{.itemName = "Brass desk lamp", .ebaySearchTerm = "brass desk lamp"};
    EbayBrowseMarketSnapshot market{};
    EbayCategoryCandidateIndex categories{{"Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps > Desk Lamps",
                                           "Collectibles > Lamps, Lighting > Desk Lamps"}};
    std::string instructions;
    std::map<std::string, std::string> known;

    // The photos and the context go into the shared item when this runs, so they must be set
    // beforehand. The order of the list matters too: the Gemini test reads the very last request
    // and expects it to come from the field values call.
    std::vector<VisionOperationCall> calls() const
    {
        // The callbacks capture this item by value, because they run after this function has
        // returned and its locals are gone.
        const RunVisionModel::ItemIdentification item{
            .imageURLs = photos, .runTypeName = "General", .contextMarkdown = contextMarkdown, .rowNote = "Brass."};
        return {
            {"identification", false, true,
             [item](RunVisionModel& vision, const auto& configuration) {
                 vision.identifyItem(configuration, item, {});
             }},
            {"fast identification", true, true,
             [item](RunVisionModel& vision, const auto& configuration) {
                 vision.fastIdentifyItem(configuration,
                                         {.imageURLs = item.imageURLs,
                                          .runTypeName = item.runTypeName,
                                          .contextMarkdown = item.contextMarkdown,
                                          .rowNote = item.rowNote},
                                         {});
             }},
            {"preset category", false, true,
             [item](RunVisionModel& vision, const auto& configuration) {
                 vision.analyzePresetCategory(
                     configuration, {.identification = item, .presetCategoryID = "1", .targetFieldNames = {"Brand"}},
                     {});
             }},
            {"category selection", true, false,
             [this](RunVisionModel& vision, const auto& configuration) {
                 vision.selectEbayCategory(configuration,
                                           {.suggestions = suggestions,
                                            .marketSnapshot = market,
                                            .availableCategories = categories,
                                            .recommendationContext = EbayCategoryRecommendationContext::empty(),
                                            .additionalContextInstructions = instructions,
                                            .knownFieldValuesByFieldName = known},
                                           {});
             }},
            {"listing text", false, false,
             [](RunVisionModel& vision, const auto& configuration) {
                 vision.refineEbayListingText(configuration, {.itemName = "Brass desk lamp"}, {});
             }},
            {"field values", false, false,
             [item](RunVisionModel& vision, const auto& configuration) {
                 // Color is repeated on purpose, so that the Gemini test can see the name only
                 // once in the schema that is sent.
                 vision.inferEbayCategoryFieldValues(
                     configuration, {.imageURLs = item.imageURLs, .targetFieldNames = {"Color", "Brand", "Color"}}, {});
             }},
        };
    }
};

/// Runs the call; the fakes' default answers are no valid answer, so the
/// call ends in a refusal once its request has been looked at.
void callIgnoringTheAnswer(const VisionOperationCall& operation, RunVisionModel& vision,
                           const ResolvedLLMConfiguration& configuration)
{
    // Only the identifier error is swallowed. An error of another type still escapes and fails the
    // test, and a call that does return an answer is accepted as well.
    try {
        operation.call(vision, configuration);
    } catch (const OpenAIItemIdentifierError&) {
    }
}

// The chat preset of every operation, provider and mode: the Fast ID economy
// preset only for Fast ID and the category choice, and only in economy mode.
// The presets tell themselves apart by their reasoning effort.
TEST(LiveRunVisionModelTest, TheChatPresetFollowsTheModeOnlyForFastIDAndTheCategoryChoice)
{
    // Each fake keeps its own request log, so the counts taken for one provider are not disturbed
    // by the other.
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeOpenAICompatibleProvider moonshot(test::FakeOpenAICompatibleProvider::Flavor::moonshot);
    struct ProviderCase {
        LLMProvider provider;
        test::FakeOpenAICompatibleProvider* fake;
        // The text (none) is what the check below reads for a body without a reasoning effort, so
        // a missing field can be compared like any other value.
        std::string standardEffort;
        std::string economyEffort;
    };
    const ProviderCase providers[] = {{LLMProvider::openAI, &openAI, "(none)", "xhigh"},
                                      {LLMProvider::moonshot, &moonshot, "max", "low"}};
    // An unset mode has to behave like the standard one. Three modes times six operations give
    // eighteen calls for each provider.
    const std::optional<FastIdentificationMode> modes[] = {std::nullopt, FastIdentificationMode::standard,
                                                           FastIdentificationMode::economy};
    const VisionOperationInputs inputs;
    for (const ProviderCase& provider : providers) {
        VisionHarness h;
        auto vision = h.model(*provider.fake);
        for (const auto& mode : modes) {
            const auto configuration = visionConfiguration(provider.provider, "sk-test", "model", mode);
            for (const VisionOperationCall& operation : inputs.calls()) {
                SCOPED_TRACE(std::string(rawValue(provider.provider)) + " " +
                             (mode ? std::string(rawValue(*mode)) : "no mode") + " " + operation.name);
                // The log grows through all the loops, so the count taken before the call marks
                // where this operation's requests begin.
                const std::size_t before = provider.fake->requestCount("chat");
                callIgnoringTheAnswer(operation, vision, configuration);
                const auto bodies = provider.fake->chatRequestBodies();
                // Without this check an operation that sent nothing would pass, since the loop
                // below would have no body to look at.
                ASSERT_GT(bodies.size(), before);
                // Both conditions are needed. Listing text in economy mode still expects the
                // standard effort, and so does the category choice with no mode, because an empty
                // optional never equals a value.
                const bool economy = operation.followsFastIDMode && mode == FastIdentificationMode::economy;
                // Covers each request the call made and not just the first, so a follow-up request
                // with the wrong preset is caught too.
                for (std::size_t i = before; i < bodies.size(); ++i) {
                    EXPECT_EQ(bodies[i].value("reasoning_effort", std::string("(none)")),
                              economy ? provider.economyEffort : provider.standardEffort);
                }
            }
        }
    }
}

// Anthropic: every operation carries its system prompt; only the three whose
// prompt has a shared part mark that part, and only it, for the cache.
TEST(LiveRunVisionModelTest, AnthropicMarksOnlyTheSharedPrefixForItsCache)
{
    test::FakeAnthropicProvider anthropic;
    VisionHarness h;
    auto vision = h.model(anthropic);
    const auto configuration = visionConfiguration(LLMProvider::anthropic, "sk-ant", "claude-sonnet-5");
    const VisionOperationInputs inputs;
    for (const VisionOperationCall& operation : inputs.calls()) {
        SCOPED_TRACE(operation.name);
        const std::size_t before = anthropic.requestCount("messages");
        callIgnoringTheAnswer(operation, vision, configuration);
        ASSERT_GT(anthropic.requestCount("messages"), before);
        // Looks at the first request of this operation; the index is the count taken before the
        // call.
        const auto body = anthropic.requestBodies("messages").at(before);
        EXPECT_FALSE(body.value("system", "").empty());
        const auto& content = body.at("messages").at(0).at("content");
        for (std::size_t part = 0; part < content.size(); ++part) {
            // For identification the first part must carry the mark and the later parts must not.
            // For listing text the expected value is false at each index, the first included.
            EXPECT_EQ(content.at(part).contains("cache_control"), operation.sendsSharedPrefix && part == 0) << part;
        }
    }
}

// Gemini: never a system prompt; the shared prefix goes into an explicit
// cache; the media resolution follows each operation's intent: medium for
// the identifications when most photos are large, always high for the
// field-value work, none without photos.
TEST(LiveRunVisionModelTest, GeminiCachesTheSharedPrefixAndSetsTheMediaResolutionByIntent)
{
    test::FakeGeminiProvider gemini;
    test::TemporaryPhotoFolder folder;
    VisionOperationInputs inputs;
    // One 2001 by 10 image is listed eight times, so the large photos are certain to be in the
    // majority.
    inputs.photos.assign(8, folder.write("long.jpg", test::flatJpeg(2001, 10)));
    // The model gets only a pointer to this store, so the store is declared first and is destroyed
    // after the model.
    GeminiExplicitCachedContentStore cacheStore;
    VisionHarness h;
    // Built directly, because the harness offers no way to pass a cache store. Waits are skipped
    // and not recorded.
    LiveRunVisionModel vision({.apiBaseURL = [origin = gemini.baseURL()](LLMProvider) { return origin; },
                               .sleep = [](std::chrono::duration<double>) {},
                               .geminiCacheStore = &cacheStore});
    const auto configuration = visionConfiguration(LLMProvider::google, "g-key", "gemini-3-pro");
    // Both identifications expect medium although the photos are the same as for the two
    // field-value operations, so the level has to come from the operation and not from the
    // pictures alone.
    const std::map<std::string, std::string> resolutionByOperation = {
        {"identification", "MEDIA_RESOLUTION_MEDIUM"},
        {"fast identification", "MEDIA_RESOLUTION_MEDIUM"},
        {"preset category", "MEDIA_RESOLUTION_HIGH"},
        {"category selection", ""},
        {"listing text", ""},
        {"field values", "MEDIA_RESOLUTION_HIGH"}};
    for (const VisionOperationCall& operation : inputs.calls()) {
        SCOPED_TRACE(operation.name);
        const std::size_t before = gemini.requestCount("generateContent");
        // Taken before the call, so that a cache created by this operation can be told from those
        // of the earlier ones.
        const std::size_t cachesBefore = gemini.createdCacheNames().size();
        callIgnoringTheAnswer(operation, vision, configuration);
        ASSERT_GT(gemini.requestCount("generateContent"), before);
        const auto body = gemini.requestBodies("generateContent").at(before);
        EXPECT_FALSE(body.contains("systemInstruction"));
        EXPECT_FALSE(body.contains("system_instruction"));
        EXPECT_EQ(body.contains("cachedContent"), operation.sendsSharedPrefix);
        // The three operations with a shared prefix must each create a new cache, although they
        // share one context. Reusing an earlier operation's cache would leave the count unchanged
        // and fail here.
        EXPECT_EQ(gemini.createdCacheNames().size() > cachesBefore, operation.sendsSharedPrefix);
        const std::string expected = resolutionByOperation.at(operation.name);
        // The configuration is searched as text, so the check holds wherever in it the resolution
        // is written.
        const std::string generation = body.value("generationConfig", nlohmann::json::object()).dump();
        // Category selection and listing text send no photos, so their requests must not name a
        // resolution at all.
        if (expected.empty()) {
            EXPECT_EQ(generation.find("MEDIA_RESOLUTION"), std::string::npos) << generation;
        } else {
            EXPECT_NE(generation.find(expected), std::string::npos) << generation;
        }
    }
    // The repeated field name is asked for once.
    const auto fieldSchema = gemini.requestBodies("generateContent")
                                 .back()
                                 .at("generationConfig")
                                 .at("response_json_schema")
                                 .at("properties")
                                 .at("field_values");
    std::vector<std::string> askedNames;
    for (const auto& [name, schema] : fieldSchema.at("properties").items()) askedNames.push_back(name);
    // The JSON library keeps object keys sorted, so Brand precedes Color whatever order they were
    // asked in.
    EXPECT_EQ(askedNames, (std::vector<std::string>{"Brand", "Color"})) << fieldSchema.dump();
}

} // namespace
} // namespace quendral
