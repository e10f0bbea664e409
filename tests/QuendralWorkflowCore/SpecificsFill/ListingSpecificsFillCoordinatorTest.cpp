#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Fill = ListingSpecificsFillCoordinator;
using Lines = std::vector<std::string>;
using Fields = std::map<std::string, std::string>;

/// What the fakes saw and what they answer.
struct FakeStore {
    std::string apiKey = "sk-test";
    DraftCategoryEditMetadata metadata;
    std::vector<std::string> customFieldNames = {"My Note"};
    bool policyLibraryLoads = true;
    Fields answer;
    std::optional<LLMTokenUsage> usage = LLMTokenUsage(1200, 300);
    bool inferenceFails = false;

    int inferenceCalls = 0;
    Fill::FieldInferenceRequest inference;
    std::vector<std::string> metadataRequest;
    Fill::CategoryPolicyRequest policyRequest;
    int policyLibrarySchema = 0;
    int clock = 0;
};

Fill::Dependencies fakeDependencies(FakeStore& store)
{
    const auto key = [](const std::string& name) { return normalizedListingFieldKey(name); };
    Fill::Dependencies d;
    d.resolvedLLMConfiguration = [&store](std::optional<LLMProvider> provider) {
        return Fill::LLMConfiguration{.provider = provider.value_or(LLMProvider::openAI),
                                      .providerDisplayName = "ChatGPT (OpenAI)",
                                      .apiModelName = "gpt-test",
                                      .modelDisplayName = "GPT Test",
                                      .apiKey = store.apiKey,
                                      .apiKeyDisplayName = "OpenAI API Key"};
    };
    d.selectedRunPhotos = [](const std::vector<Url>& urls) {
        Fill::SelectedPhotos photos{.imageURLs = urls};
        for (const Url& url : urls) photos.displayNames.push_back(url.lastPathComponent());
        return photos;
    };
    d.appendSelectedRunPhotoSummary = [](const Fill::SelectedPhotos& photos, const Fill::LogSink& sink) {
        sink("Selected Photos: " + text::join(photos.displayNames, ", "));
    };
    d.fallbackMarketplaceID = [](EbayEnvironment environment) {
        return environment == EbayEnvironment::sandbox ? std::string("EBAY_SANDBOX") : std::string("EBAY_US");
    };
    d.resolveCategoryMetadata = [&store](const std::string& id, const std::string& path, const std::string& market) {
        store.metadataRequest = {id, path, market};
        return store.metadata;
    };
    d.normalizedStoredFieldNames = [](const std::vector<std::string>& names) { return names; };
    d.isCustomAspectFieldName = [&store](const std::string& name, const DraftCategoryEditMetadata&) {
        return std::count(store.customFieldNames.begin(), store.customFieldNames.end(), name) > 0;
    };
    d.snapshotFieldValue = [key](const std::string& name, const ListingEditorSnapshot& snapshot,
                                 const DraftCategoryEditMetadata*) {
        if (key(name) == "condition") return text::trimmed(snapshot.condition);
        for (const auto& [field, value] : snapshot.fieldValuesByName) {
            if (key(field) == key(name)) return text::trimmed(value);
        }
        return std::string();
    };
    d.inferFieldValues = [&store](const Fill::FieldInferenceRequest& request) {
        ++store.inferenceCalls;
        store.inference = request;
        if (request.retryLogger) request.retryLogger("AI Retry Scheduled: test");
        if (store.inferenceFails) throw OpenAIItemIdentifierError::requestFailed(500, "Server error");
        return LLMOperationResult<Fields>{store.answer, store.usage};
    };
    d.resolvedModelAnswerAspectSubmissionValue = [](const std::string& value,
                                                    const EbayCategoryAspectMetadata* aspect) {
        if (aspect && aspect->aspectMode == "SELECTION_ONLY" &&
            std::find(aspect->allowedValues.begin(), aspect->allowedValues.end(), value) ==
                aspect->allowedValues.end()) {
            return std::optional<std::string>();
        }
        return std::optional<std::string>(value);
    };
    d.storedFieldValue = [](const std::string& name, const Fields& values) {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    };
    d.synchronizedConditionFieldValuesForFill = [](const Fields& values, const std::vector<std::string>& names,
                                                   const std::string& condition) {
        Fields out = values;
        if (std::count(names.begin(), names.end(), "Condition Description")) out["Condition Description"] = condition;
        return out;
    };
    d.loadBundledCategoryPolicyLibrary = [&store] {
        if (!store.policyLibraryLoads) throw std::runtime_error("no resources");
        return EbayCategoryPolicyLibraryDocument{.schemaVersion = 7};
    };
    d.fallbackCategoryPolicyLibrary = [] { return EbayCategoryPolicyLibraryDocument{.schemaVersion = 4}; };
    d.resolveCategoryPolicy = [&store](const EbayCategoryPolicyLibraryDocument& library,
                                       const Fill::CategoryPolicyRequest& request) {
        store.policyLibrarySchema = library.schemaVersion;
        store.policyRequest = request;
        return EbayResolvedCategoryPolicy{.templateIDs = {"universal", "toys"},
                                          .archetype = EbayListingArchetype::media};
    };
    d.categoryPolicyPromptMarkdown = [](const EbayResolvedCategoryPolicy&) {
        return std::string("## Generated eBay Category Policy\n- Archetype: media\n");
    };
    d.now = [&store] { return date::fromUnixSeconds(1'800'000'000 + store.clock++); };
    return d;
}

ListingEditorSnapshot robotSnapshot()
{
    ListingEditorSnapshot snapshot;
    snapshot.title = "Vintage Tin Robot";
    snapshot.categoryID = " 19169 ";
    snapshot.categoryPath = "Toys & Hobbies > Robots";
    snapshot.condition = "";
    snapshot.requiredFieldNames = {"Brand", "Condition", " Type "};
    snapshot.recommendedFieldNames = {"brand", "Colour", "Description", "My Note", "Material"};
    snapshot.optionalFieldNames = {"Character", "  ", "Condition Description"};
    snapshot.fieldValuesByName = {{"Type", ""}, {"Character", "Robby"}, {"Colour", " "}};
    return snapshot;
}

Fill::Request robotRequest()
{
    return {.snapshot = robotSnapshot(),
            .imageFileURLs = {Url::fromFilePath("/photos/front.jpg"), *Url::parse("https://example.com/a.jpg"),
                              Url::fromFilePath("/photos/back.jpg")},
            .itemNameFallback = "Robot",
            .additionalContextInstructions = "  Mention the key.  ",
            .providerOverride = LLMProvider::anthropic};
}

TEST(ListingSpecificsFillCoordinatorTest, FillsOnlyBlankFieldsAndLogsEveryStep)
{
    FakeStore store;
    store.metadata.fieldMetadataByNormalizedName["material"] = {
        .fieldName = "Material", .aspectMode = "SELECTION_ONLY", .allowedValues = {"Tin", "Plastic"}};
    store.metadata.conditionMetadata = {{.conditionID = "3000", .conditionDescription = "Used"}};
    store.answer = {{"brand", "Marx"},       {"Character", "Gort"}, {"Colour", "   "},   {"MATERIAL", "Wood"},
                    {"condition", " Used "}, {"Type", "Wind-up"},   {"Unasked", "Value"}};
    Lines log;
    const Fill::Response response = Fill::fill(robotRequest(), fakeDependencies(store),
                                               [&log](const std::string& line) { log.push_back(line); });

    EXPECT_EQ(log, (Lines{
                       "Selected LLM Provider: ChatGPT (OpenAI)",
                       "Selected Model: gpt-test",
                       "Image Count: 2",
                       "Selected Photos: front.jpg, back.jpg",
                       "Marketplace ID: EBAY_US",
                       "Category Policy: media (universal, toys)",
                       "Blank Field Count: 6",
                       "Blank Fields: Brand, Condition, Type, Colour, Material, Condition Description",
                       "AI Retry Scheduled: test",
                       "LLM Usage [Photo Field Fill]: input=1200, output=300, total=1500",
                       "Filled Field Count: 3",
                       "Filled Fields: Brand, Condition, Type",
                   }));

    const ListingEditorSnapshot& filled = response.result.snapshot;
    // The condition answer sets the condition and its synchronised field; that
    // field, blank when asked for, is then no longer blank and is not counted.
    EXPECT_EQ(filled.condition, "Used");
    EXPECT_EQ(filled.fieldValuesByName, (Fields{{"Brand", "Marx"},
                                                {"Type", "Wind-up"},
                                                {"Character", "Robby"},
                                                {"Colour", " "},
                                                {"Condition Description", "Used"}}));
    EXPECT_EQ(response.result.updatedFieldCount, 3);
    EXPECT_EQ(response.result.updatedFieldNames, (Lines{"Brand", "Condition", "Type"}));

    // What the model and the policy were asked.
    EXPECT_EQ(store.metadataRequest, (Lines{"19169", "Toys & Hobbies > Robots", "EBAY_US"}));
    EXPECT_EQ(store.policyLibrarySchema, 7);
    EXPECT_EQ(store.policyRequest.categoryID, "19169");
    EXPECT_EQ(store.policyRequest.categoryTreeID, "");
    EXPECT_EQ(store.policyRequest.fieldMetadata.size(), 1u);
    EXPECT_EQ(store.inference.configuration.provider, LLMProvider::anthropic);
    EXPECT_EQ(store.inference.imageURLs.size(), 2u);
    EXPECT_EQ(store.inference.itemNameHint, "Vintage Tin Robot");
    EXPECT_EQ(store.inference.titleHint, "Vintage Tin Robot");
    EXPECT_EQ(store.inference.searchTermHint, "");
    EXPECT_EQ(store.inference.additionalContextInstructions,
              "Mention the key.\n\n## Generated eBay Category Policy\n- Archetype: media");
    EXPECT_EQ(store.inference.targetFieldNames,
              (Lines{"Brand", "Condition", "Type", "Colour", "Material", "Condition Description"}));
    EXPECT_EQ(store.inference.lockedFieldValuesByFieldName, robotSnapshot().fieldValuesByName);
    EXPECT_EQ(store.inference.conditionMetadata, store.metadata.conditionMetadata);

    ASSERT_TRUE(response.usageSummary);
    const Fill::UsageSummary& usage = *response.usageSummary;
    EXPECT_EQ(usage.startedAt, date::fromUnixSeconds(1'800'000'000));
    EXPECT_EQ(usage.endedAt, date::fromUnixSeconds(1'800'000'002));
    EXPECT_EQ(usage.provider, LLMProvider::anthropic);
    EXPECT_EQ(usage.modelName, "gpt-test");
    EXPECT_EQ(usage.attachedImageCount, 2);
    ASSERT_EQ(usage.totalsByStage.size(), 1u);
    EXPECT_EQ(usage.totalsByStage.at(LLMUsageStage::photoFieldFill).requestCount, 1);
    ASSERT_EQ(usage.billableUsageRecords.size(), 1u);
    EXPECT_EQ(usage.billableUsageRecords[0].inputTokens, 1200);
    EXPECT_EQ(usage.billableUsageRecords[0].recordedAt, date::fromUnixSeconds(1'800'000'001));
}

TEST(ListingSpecificsFillCoordinatorTest, RefusesBeforeAnyCallWithoutCategoryKeyOrPhoto)
{
    struct Case {
        const char* label;
        std::function<void(Fill::Request&, FakeStore&)> change;
        Lines expectedLog;
        std::string expectedMessage;
    };
    const Case cases[] = {
        {"no category",
         [](Fill::Request& r, FakeStore& s) {
             r.snapshot.categoryID = " \n";
             s.apiKey = "";
         },
         {},
         "Select a valid eBay category before filling item specifics."},
        {"no key",
         [](Fill::Request& r, FakeStore& s) {
             r.imageFileURLs.clear();
             s.apiKey = "";
         },
         {"Selected LLM Provider: ChatGPT (OpenAI)", "Selected Model: gpt-test"},
         "Add OpenAI API Key in Profile before filling blank item specifics."},
        {"only web photos",
         [](Fill::Request& r, FakeStore&) { r.imageFileURLs = {*Url::parse("https://example.com/a.jpg")}; },
         {"Selected LLM Provider: ChatGPT (OpenAI)", "Selected Model: gpt-test", "Image Count: 0"},
         "No listing photos are available for LLM item-specific inference."},
    };
    for (const Case& c : cases) {
        FakeStore store;
        Fill::Request request = robotRequest();
        c.change(request, store);
        Lines log;
        try {
            Fill::fill(request, fakeDependencies(store), [&log](const std::string& line) { log.push_back(line); });
            ADD_FAILURE() << c.label << ": no error";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::requestFailed) << c.label;
            EXPECT_EQ(error.statusCode(), -1) << c.label;
            EXPECT_EQ(error.message(), c.expectedMessage) << c.label;
        }
        EXPECT_EQ(log, c.expectedLog) << c.label;
        EXPECT_TRUE(store.metadataRequest.empty()) << c.label;
        EXPECT_EQ(store.inferenceCalls, 0) << c.label;
    }
}

TEST(ListingSpecificsFillCoordinatorTest, NothingBlankMeansNoCallAndNoUsage)
{
    FakeStore store;
    Fill::Request request = robotRequest();
    request.snapshot.requiredFieldNames = {"Character", "Description", "My Note"};
    request.snapshot.recommendedFieldNames = {};
    request.snapshot.optionalFieldNames = {};
    Lines log;
    const Fill::Response response = Fill::fill(request, fakeDependencies(store),
                                               [&log](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(store.inferenceCalls, 0);
    EXPECT_EQ(response.result.snapshot, request.snapshot);
    EXPECT_EQ(response.result.updatedFieldCount, 0);
    EXPECT_FALSE(response.usageSummary);
    EXPECT_EQ(Lines(log.end() - 3, log.end()),
              (Lines{"Blank Field Count: 0", "Blank Fields: (none)", "LLM Usage [Photo Field Fill]: not requested"}));
}

TEST(ListingSpecificsFillCoordinatorTest, PolicyFallbackIsLoggedAndUsageWithoutValuesGivesNoSummary)
{
    FakeStore store;
    store.policyLibraryLoads = false;
    store.usage = LLMTokenUsage();
    store.answer = {{"Brand", "Marx"}};
    Lines log;
    const Fill::Response response = Fill::fill(robotRequest(), fakeDependencies(store),
                                               [&log](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(store.policyLibrarySchema, 4);
    const auto fallback = std::find(log.begin(), log.end(),
                                    "Category Policy Library: bundled library unavailable; "
                                    "using built-in fallback");
    ASSERT_NE(fallback, log.end());
    EXPECT_EQ(*(fallback + 1), "Category Policy: media (universal, toys)");
    EXPECT_NE(std::find(log.begin(), log.end(), "LLM Usage [Photo Field Fill]: unavailable"), log.end());
    EXPECT_EQ(log.back(), "Filled Fields: Brand");
    EXPECT_FALSE(response.usageSummary);

    // Without a sink nothing is logged, and the fill still works.
    EXPECT_EQ(Fill::fill(robotRequest(), fakeDependencies(store)).result.updatedFieldCount, 1);
}

TEST(ListingSpecificsFillCoordinatorTest, AFailedModelCallPassesThroughUnchanged)
{
    FakeStore store;
    store.inferenceFails = true;
    Lines log;
    try {
        Fill::fill(robotRequest(), fakeDependencies(store), [&log](const std::string& line) { log.push_back(line); });
        ADD_FAILURE() << "no error";
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.statusCode(), 500);
    }
    EXPECT_EQ(log.back(), "AI Retry Scheduled: test");
}

TEST(ListingSpecificsFillCoordinatorTest, RootConditionFieldNamesAreTheConditionItself)
{
    for (const char* name : {"Condition", " item condition ", "Condition-Type", "ITEMCONDITION"}) {
        EXPECT_TRUE(Fill::isRootConditionFieldName(name)) << name;
    }
    for (const char* name : {"Condition Description", "Card Condition", "Conditions", ""}) {
        EXPECT_FALSE(Fill::isRootConditionFieldName(name)) << name;
    }
}

} // namespace
} // namespace quendral
