#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

// ---------------------------------------------------------------------------
// Vocabularies

TEST(EbayCategoryPolicyVocabulary, ArchetypesAreThirtyExactSnakeCaseTexts)
{
    EXPECT_EQ(allEbayListingArchetypes.size(), 30u);
    EXPECT_EQ(allEbayListingArchetypes.front(), EbayListingArchetype::genericProduct);
    EXPECT_EQ(allEbayListingArchetypes.back(), EbayListingArchetype::watch);

    EXPECT_EQ(Json(EbayListingArchetype::tradingCardSingle), Json("trading_card_single"));
    EXPECT_EQ(Json("antique_art_collectible").get<EbayListingArchetype>(), EbayListingArchetype::antiqueArtCollectible);
    for (const char* text : {"Generic_product", "generic-product", "generic product", "", "electronics"}) {
        EXPECT_EQ(ebayListingArchetypeFromRawValue(text), std::nullopt) << text;
        EXPECT_THROW((void)Json(text).get<EbayListingArchetype>(), JsonReadError) << text;
    }
}

TEST(EbayCategoryPolicyVocabulary, StrategiesAndVariantsReadOnlyTheirOwnTexts)
{
    const Json strategy = "trading_card_graded_ungraded";
    EXPECT_EQ(strategy.get<EbayCategoryConditionStrategy>(), EbayCategoryConditionStrategy::tradingCardGradedUngraded);
    EXPECT_EQ(Json(EbayCategoryConditionStrategy::tradingCardGradedUngraded), strategy);
    EXPECT_EQ(allEbayCategoryConditionStrategies.size(), 6u);
    EXPECT_EQ(ebayCategoryConditionStrategyFromRawValue("Standard"), std::nullopt);

    EXPECT_EQ(Json(EbayProductVariant::unknown), Json("unknown"));
    EXPECT_EQ(Json("ungraded").get<EbayProductVariant>(), EbayProductVariant::ungraded);
    EXPECT_THROW((void)Json("raw").get<EbayProductVariant>(), JsonReadError);
    EXPECT_THROW((void)Json(1).get<EbayProductVariant>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Library document

constexpr const char* minimalTemplate = R"({
    "id": "books", "displayName": "Books", "priority": 30, "archetype": "book", "conditionStrategy": "standard",
    "titleFieldAliases": ["Book Title"], "searchIdentityFieldAliases": [], "searchVariantFieldAliases": [],
    "descriptionFieldAliases": [], "blockedProjectionFieldAliases": ["Condition"], "instructions": [],
    "sources": [{"title": "Reference", "url": "https://example.org/books"}]
})";

TEST(EbayCategoryPolicyLibraryDocument, MissingMarketplaceKeysReadWithTheirDefaultsAndAreWrittenBack)
{
    const auto document = parseJson(R"({"schemaVersion": 3, "topLevelAssignments": [], "templates": []})")
                              .get<EbayCategoryPolicyLibraryDocument>();
    EXPECT_EQ(document.schemaVersion, 3);
    EXPECT_EQ(document.marketplaceID, "ENGLISH");
    EXPECT_EQ(document.supportedMarketplaceIDs, (std::vector<std::string>{"EBAY_US", "EBAY_CA", "EBAY_GB", "EBAY_AU"}));
    EXPECT_EQ(EbayCategoryPolicyLibraryDocument{}.supportedMarketplaceIDs, document.supportedMarketplaceIDs);

    const Json written = document;
    EXPECT_EQ(written.at("marketplaceID"), "ENGLISH");
    EXPECT_EQ(written.at("supportedMarketplaceIDs").size(), 4u);
    EXPECT_EQ(written.get<EbayCategoryPolicyLibraryDocument>(), document);

    EXPECT_TRUE(test::failsWithoutEachKey<EbayCategoryPolicyLibraryDocument>(
        written, {"schemaVersion", "topLevelAssignments", "templates"}));
}

TEST(EbayCategoryPolicyTemplate, OptionalKeysReadAsAbsentOrEmptyAndMatchIsLeftOutWhenAbsent)
{
    const auto plain = parseJson(minimalTemplate).get<EbayCategoryPolicyTemplate>();
    EXPECT_FALSE(plain.match.has_value());
    EXPECT_TRUE(plain.guidanceResourceNames.empty());
    const Json written = plain;
    EXPECT_FALSE(written.contains("match"));
    EXPECT_EQ(written.at("guidanceResourceNames"), Json::array());
    EXPECT_EQ(written.get<EbayCategoryPolicyTemplate>(), plain);

    Json withEmptyMatch = parseJson(minimalTemplate);
    withEmptyMatch["match"] = Json::object();
    const auto emptyMatch = withEmptyMatch.get<EbayCategoryPolicyTemplate>();
    ASSERT_TRUE(emptyMatch.match.has_value());
    EXPECT_EQ(*emptyMatch.match, EbayCategoryPolicyTemplateMatch{});
    EXPECT_NE(emptyMatch, plain);
    const Json matchJson = Json(emptyMatch).at("match");
    EXPECT_EQ(matchJson.size(), 8u);
    EXPECT_EQ(matchJson.at("requiredAnyPathTermGroups"), Json::array());

    Json partial = parseJson(minimalTemplate);
    partial["match"] = parseJson(R"({"categoryIDs": [" 177 "], "requiredAnyPathTermGroups": [["Cards", "CCG"], []]})");
    const auto match = *partial.get<EbayCategoryPolicyTemplate>().match;
    EXPECT_EQ(match.categoryIDs, std::vector<std::string>{" 177 "}); // kept as written; matching trims
    EXPECT_EQ(match.requiredAnyPathTermGroups, (std::vector<std::vector<std::string>>{{"Cards", "CCG"}, {}}));
    EXPECT_TRUE(match.excludedDescendantPathTerms.empty());
}

TEST(EbayCategoryPolicyTemplate, EveryOtherKeyIsRequiredWithItsType)
{
    EXPECT_TRUE(test::failsWithoutEachKey<EbayCategoryPolicyTemplate>(
        parseJson(minimalTemplate),
        {"id", "displayName", "priority", "archetype", "conditionStrategy", "titleFieldAliases",
         "searchIdentityFieldAliases", "searchVariantFieldAliases", "descriptionFieldAliases",
         "blockedProjectionFieldAliases", "instructions", "sources"}));
    const std::vector<std::pair<const char*, Json>> wrong{
        {"priority", "30"},
        {"priority", 2.5},
        {"archetype", "Book"},
        {"conditionStrategy", "graded"},
        {"titleFieldAliases", "Book Title"},
        {"instructions", Json::array({1})},
        {"sources", Json::array({Json::object({{"title", "No address"}})})},
        {"match", Json::object({{"anyPathTerms", "Books"}})},
    };
    for (const auto& [key, value] : wrong) {
        Json bad = parseJson(minimalTemplate);
        bad[key] = value;
        EXPECT_THROW((void)bad.get<EbayCategoryPolicyTemplate>(), JsonReadError) << key << " = " << value.dump();
    }
}

TEST(EbayCategoryPolicyLibraryDocument, OneUnreadableTemplateFailsTheWholeDocument)
{
    Json document = parseJson(R"({"schemaVersion": 1, "topLevelAssignments": [
        {"categoryName": "Books & Magazines", "templateIDs": ["books", "missing"]}], "templates": []})");
    document["templates"].push_back(parseJson(minimalTemplate));
    const auto read = document.get<EbayCategoryPolicyLibraryDocument>();
    EXPECT_TRUE(read.topLevelAssignments.front().categoryNameAliases.empty());
    EXPECT_EQ(read.topLevelAssignments.front().templateIDs, (std::vector<std::string>{"books", "missing"}));

    Json capitalised = parseJson(minimalTemplate);
    capitalised["archetype"] = "Trading_Card_Single";
    document["templates"].push_back(capitalised);
    EXPECT_THROW((void)document.get<EbayCategoryPolicyLibraryDocument>(), JsonReadError);

    document["templates"].back()["archetype"] = "trading card single";
    EXPECT_THROW((void)document.get<EbayCategoryPolicyLibraryDocument>(), JsonReadError);

    document["templates"].back()["archetype"] = "trading_card_single";
    EXPECT_EQ(document.get<EbayCategoryPolicyLibraryDocument>().templates.back().archetype,
              EbayListingArchetype::tradingCardSingle);

    Json assignmentWithoutIDs = document;
    assignmentWithoutIDs["topLevelAssignments"][0].erase("templateIDs");
    EXPECT_THROW((void)assignmentWithoutIDs.get<EbayCategoryPolicyLibraryDocument>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Resolved policy and projection

EbayResolvedCategoryPolicy samplePolicy()
{
    return EbayResolvedCategoryPolicy{
        5,
        "EBAY_US",
        "0",
        "261328",
        "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles",
        "Sports Mem, Cards & Fan Shop",
        {"universal", "collectibles", "trading_card_singles"},
        EbayListingArchetype::tradingCardSingle,
        EbayCategoryConditionStrategy::tradingCardGradedUngraded,
        {"Sport", "Player/Athlete"},
        {"Player/Athlete"},
        {"Player/Athlete"},
        {"Parallel/Variety"},
        {"Player/Athlete", "Card Condition"},
        {"Sport"},
        {"Player/Athlete"},
        {"Parallel/Variety"},
        {"Identify the card by its set and number."},
        {{"Condition policies", "https://example.org/conditions"}},
    };
}

TEST(EbayResolvedCategoryPolicy, RoundTripsAndRequiresAllNineteenKeys)
{
    const auto policy = samplePolicy();
    const Json json = policy;
    EXPECT_EQ(json.size(), 19u);
    EXPECT_EQ(json.at("archetype"), "trading_card_single");
    EXPECT_EQ(json.at("conditionStrategy"), "trading_card_graded_ungraded");
    EXPECT_EQ(json.get<EbayResolvedCategoryPolicy>(), policy);

    EXPECT_TRUE(test::failsWithoutAnyKey<EbayResolvedCategoryPolicy>(json));

    EbayResolvedCategoryPolicy empty;
    empty.marketplaceID = "ENGLISH";
    EXPECT_EQ(Json(empty).get<EbayResolvedCategoryPolicy>(), empty);

    auto reordered = policy;
    std::swap(reordered.templateIDs[0], reordered.templateIDs[1]);
    EXPECT_NE(reordered, policy);
}

TEST(EbayListingProjection, RoundTripsAndRequiresAllSevenKeys)
{
    const EbayListingProjection projection{
        "2020 Prizm Justin Herbert #325",
        "Justin Herbert Prizm 325",
        "2020 Prizm Justin Herbert",
        EbayProductVariant::unknown,
        {},
        {"Player/Athlete", "Set"},
        {"Card grading state is unknown; do not blend graded and ungraded pricing."}};
    const Json json = projection;
    EXPECT_EQ(json.at("productVariant"), "unknown");
    EXPECT_EQ(json.get<EbayListingProjection>(), projection);
    EXPECT_TRUE(test::failsWithoutAnyKey<EbayListingProjection>(json));
}

// ---------------------------------------------------------------------------
// Catalog and coverage report

TEST(EbayCategoryPolicyCatalogSnapshot, RoundTripsWithAnIsoDateAndRequiresEveryKey)
{
    const EbayCategoryPolicyCatalogSnapshot catalog{
        5, "EBAY_US", "0", "139", date::fromUnixSeconds(1'800'000'000), {{"261328", samplePolicy()}}};
    const Json json = catalog;
    EXPECT_EQ(json.at("generatedAt"), "2027-01-15T08:00:00Z");
    EXPECT_TRUE(json.at("policiesByCategoryID").contains("261328"));
    EXPECT_EQ(parseJson(prettySorted(json)).get<EbayCategoryPolicyCatalogSnapshot>(), catalog);

    EXPECT_TRUE(test::failsWithoutAnyKey<EbayCategoryPolicyCatalogSnapshot>(json));
    Json badPolicy = json;
    badPolicy["policiesByCategoryID"]["261328"].erase("sources");
    EXPECT_THROW((void)badPolicy.get<EbayCategoryPolicyCatalogSnapshot>(), JsonReadError);
}

TEST(EbayCategoryPolicyCoverageReport, ReportsWithoutGuidanceCountsStillRead)
{
    EbayCategoryPolicyCoverageReport report;
    report.schemaVersion = 5;
    report.marketplaceID = "EBAY_US";
    report.categoryTreeID = "0";
    report.categoryTreeVersion = "139";
    report.generatedAt = date::fromUnixSeconds(1'800'000'000);
    report.leafCategoryCount = 3;
    report.specializedCategoryCount = 2;
    report.universalOnlyCategoryCount = 1;
    report.detailedGuidanceCategoryCount = 2;
    report.subtypeGuidanceCategoryCount = 1;
    report.universalGuidanceOnlyCategoryCount = 1;
    report.metadataEnrichedCategoryCount = 2;
    report.unmatchedTopLevelCategoryNames = {"Baby", "baby"};
    report.categoryCountByTemplateID = {{"universal", 3}, {"books", 2}};
    report.categoryCountByGuidanceResourceName = {{"books", 2}};

    const Json json = report;
    EXPECT_EQ(json.size(), 15u);
    EXPECT_EQ(json.get<EbayCategoryPolicyCoverageReport>(), report);

    Json older = json;
    for (const char* key : {"detailedGuidanceCategoryCount", "subtypeGuidanceCategoryCount",
                            "universalGuidanceOnlyCategoryCount", "categoryCountByGuidanceResourceName"}) {
        older.erase(key);
    }
    const auto read = older.get<EbayCategoryPolicyCoverageReport>();
    EXPECT_EQ(read.detailedGuidanceCategoryCount, 0);
    EXPECT_EQ(read.subtypeGuidanceCategoryCount, 0);
    EXPECT_EQ(read.universalGuidanceOnlyCategoryCount, 0);
    EXPECT_TRUE(read.categoryCountByGuidanceResourceName.empty());
    EXPECT_EQ(read.metadataEnrichedCategoryCount, 2);

    EXPECT_TRUE(test::failsWithoutEachKey<EbayCategoryPolicyCoverageReport>(
        older, {"metadataEnrichedCategoryCount", "generatedAt", "leafCategoryCount", "unmatchedTopLevelCategoryNames",
                "categoryCountByTemplateID"}));
}

// ---------------------------------------------------------------------------
// Aspect and condition metadata

EbayCategoryAspectMetadata brandAspect()
{
    EbayCategoryAspectMetadata aspect;
    aspect.fieldName = "Brand";
    aspect.aspectUsage = "REQUIRED";
    aspect.aspectRequired = true;
    aspect.aspectDataType = "STRING";
    aspect.aspectMode = "FREE_TEXT";
    aspect.itemToAspectCardinality = "SINGLE";
    aspect.aspectApplicableTo = {"ITEM", "PRODUCT"};
    aspect.allowedValues = {"Nike", "Adidas"};
    return aspect;
}

TEST(EbayCategoryAspectMetadata, AbsentFieldsAreLeftOutAndReadBackAbsent)
{
    const auto aspect = brandAspect();
    const Json json = aspect;
    EXPECT_EQ(json.size(), 10u);
    for (const char* key : {"aspectEnabledForVariations", "relevanceSearchCount", "maxLength"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json.get<EbayCategoryAspectMetadata>(), aspect);

    auto full = aspect;
    full.aspectEnabledForVariations = false;
    full.relevanceSearchCount = 0;
    full.maxLength = 65;
    const Json fullJson = full;
    EXPECT_EQ(fullJson.size(), 13u);
    EXPECT_EQ(fullJson.get<EbayCategoryAspectMetadata>(), full);

    Json nulls = json;
    nulls["maxLength"] = nullptr;
    nulls["relevanceSearchCount"] = nullptr;
    EXPECT_EQ(nulls.get<EbayCategoryAspectMetadata>(), aspect);

    auto reordered = aspect;
    std::swap(reordered.allowedValues[0], reordered.allowedValues[1]);
    EXPECT_NE(reordered, aspect);
}

TEST(EbayCategoryAspectMetadata, EveryFieldThatCannotBeAbsentIsRequired)
{
    const Json json = brandAspect();
    EXPECT_TRUE(test::failsWithoutAnyKey<EbayCategoryAspectMetadata>(json));
    for (const auto& [key, value] : std::vector<std::pair<const char*, Json>>{{"aspectRequired", "true"},
                                                                              {"maxLength", "65"},
                                                                              {"aspectFormat", 1},
                                                                              {"aspectFormat", nullptr},
                                                                              {"allowedValues", "Nike"}}) {
        Json bad = json;
        bad[key] = value;
        EXPECT_THROW((void)bad.get<EbayCategoryAspectMetadata>(), JsonReadError) << key << " = " << value.dump();
    }
    Json withoutMaximum = Json(brandAspect());
    EXPECT_FALSE(withoutMaximum.get<EbayCategoryAspectMetadata>().maxLength.has_value());
}

TEST(EbayCategoryConditionMetadata, DescriptorsRoundTripAndAnAbsentListDiffersFromAnEmptyOne)
{
    const EbayCategoryConditionDescriptorValueMetadata psa{"275010", "PSA", "", {}, std::nullopt, std::nullopt};
    const EbayCategoryConditionDescriptorValueMetadata ten{
        "275020", "10", "Gem Mint", {"Perfect centring"}, "27501", std::vector<std::string>{"275010"}};
    const EbayCategoryConditionDescriptorMetadata grade{"27502",  "Grade",      "", "SELECTION_ONLY", "REQUIRED",
                                                        "SINGLE", std::nullopt, "", {"27501"},        {ten}};
    const EbayCategoryConditionDescriptorMetadata grader{
        "27501", "Professional Grader", "", "SELECTION_ONLY", "REQUIRED", "SINGLE", 30, "", {}, {psa}};
    const EbayCategoryConditionMetadata graded{"2750", "Graded", "Professionally graded", {grader, grade}};

    const Json json = graded;
    EXPECT_EQ(json.get<EbayCategoryConditionMetadata>(), graded);
    const Json psaJson = psa;
    EXPECT_FALSE(psaJson.contains("applicableDescriptorID"));
    EXPECT_FALSE(psaJson.contains("applicableDescriptorValueIDs"));

    Json nullList = psaJson;
    nullList["applicableDescriptorValueIDs"] = nullptr;
    const auto absentList = nullList.get<EbayCategoryConditionDescriptorValueMetadata>();
    EXPECT_FALSE(absentList.applicableDescriptorValueIDs.has_value());
    Json emptyListJson = psaJson;
    emptyListJson["applicableDescriptorValueIDs"] = Json::array();
    const auto emptyList = emptyListJson.get<EbayCategoryConditionDescriptorValueMetadata>();
    ASSERT_TRUE(emptyList.applicableDescriptorValueIDs.has_value());
    EXPECT_NE(emptyList, absentList);

    const auto plain = parseJson(R"({"conditionID": "4000", "conditionDescription": "Ungraded",
                                     "conditionHelpText": "", "conditionDescriptors": []})")
                           .get<EbayCategoryConditionMetadata>();
    EXPECT_TRUE(plain.conditionDescriptors.empty());

    Json withoutHelp = json;
    withoutHelp.erase("conditionHelpText");
    EXPECT_THROW((void)withoutHelp.get<EbayCategoryConditionMetadata>(), JsonReadError);
    Json badDescriptor = json;
    badDescriptor["conditionDescriptors"][0].erase("defaultValueID");
    EXPECT_THROW((void)badDescriptor.get<EbayCategoryConditionMetadata>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// The library that ships with the application

std::string normalised(std::string_view value)
{
    std::u32string kept;
    for (char32_t scalar : text::codePoints(text::lowercased(value))) {
        if (text::isAlphanumeric(scalar)) kept.push_back(scalar);
    }
    return text::fromCodePoints(kept);
}

struct PathViews {
    std::string topLevel;
    std::string whole;
    std::string descendant;
};

PathViews viewsOf(std::string_view path)
{
    std::vector<std::string> pieces;
    if (text::contains(path, "\\"))
        pieces = text::split(path, "\\");
    else if (text::contains(path, ":"))
        pieces = text::split(path, ":");
    else
        pieces = {std::string(path)};
    std::vector<std::string> segments;
    for (const auto& piece : pieces) {
        std::string segment = text::trimmed(piece);
        if (!segment.empty()) segments.push_back(segment);
    }
    PathViews views;
    views.whole = normalised(path);
    if (!segments.empty()) views.topLevel = normalised(segments.front());
    if (segments.size() > 1) {
        views.descendant = normalised(text::join(std::vector<std::string>(segments.begin() + 1, segments.end()), " "));
    }
    return views;
}

bool occurs(const std::string& term, const std::string& view)
{
    const std::string key = normalised(term);
    return !key.empty() && view.find(key) != std::string::npos;
}

bool anyOccurs(const std::vector<std::string>& terms, const std::string& view)
{
    return std::any_of(terms.begin(), terms.end(), [&](const auto& term) { return occurs(term, view); });
}

// The match rule as the library's fields mean it, so that the shipped rules
// can be checked against real category paths.
bool templateMatches(const EbayCategoryPolicyTemplate& policyTemplate, std::string_view categoryID,
                     std::string_view path)
{
    if (!policyTemplate.match) return false;
    const auto& match = *policyTemplate.match;
    const PathViews views = viewsOf(path);
    if (anyOccurs(match.excludedPathTerms, views.whole) ||
        anyOccurs(match.excludedDescendantPathTerms, views.descendant)) {
        return false;
    }
    if (!categoryID.empty()) {
        for (const auto& id : match.categoryIDs) {
            if (text::equalsCaseInsensitive(text::trimmed(id), categoryID)) return true;
        }
    }
    if (match.topLevelCategoryNames.empty() && match.requiredPathTerms.empty() && match.anyPathTerms.empty() &&
        match.requiredAnyPathTermGroups.empty() && match.requiredDescendantAnyPathTermGroups.empty()) {
        return false;
    }
    if (!match.topLevelCategoryNames.empty() &&
        std::none_of(match.topLevelCategoryNames.begin(), match.topLevelCategoryNames.end(),
                     [&](const auto& name) { return normalised(name) == views.topLevel; })) {
        return false;
    }
    for (const auto& term : match.requiredPathTerms) {
        if (!occurs(term, views.whole)) return false;
    }
    if (!match.anyPathTerms.empty() && !anyOccurs(match.anyPathTerms, views.whole)) return false;
    for (const auto& group : match.requiredAnyPathTermGroups) {
        if (!anyOccurs(group, views.whole)) return false;
    }
    for (const auto& group : match.requiredDescendantAnyPathTermGroups) {
        if (!anyOccurs(group, views.descendant)) return false;
    }
    return true;
}

// The templates of one category, lowest priority first.
std::vector<const EbayCategoryPolicyTemplate*> templatesOf(const EbayCategoryPolicyLibraryDocument& library,
                                                           std::string_view categoryID, std::string_view path)
{
    const auto byID = [&](std::string_view id) -> const EbayCategoryPolicyTemplate* {
        for (const auto& candidate : library.templates) {
            if (candidate.id == id) return &candidate;
        }
        return nullptr;
    };
    std::vector<const EbayCategoryPolicyTemplate*> picked;
    if (const auto* universal = byID("universal")) picked.push_back(universal);
    const std::string topLevel = viewsOf(path).topLevel;
    for (const auto& assignment : library.topLevelAssignments) {
        bool named = normalised(assignment.categoryName) == topLevel;
        for (const auto& alias : assignment.categoryNameAliases) named = named || normalised(alias) == topLevel;
        if (!named) continue;
        for (const auto& id : assignment.templateIDs) {
            if (const auto* found = byID(id)) picked.push_back(found);
        }
        break;
    }
    for (const auto& candidate : library.templates) {
        if (templateMatches(candidate, categoryID, path)) picked.push_back(&candidate);
    }
    std::vector<const EbayCategoryPolicyTemplate*> unique;
    std::set<std::string> seen;
    for (const auto* candidate : picked) {
        if (seen.insert(text::lowercased(candidate->id)).second) unique.push_back(candidate);
    }
    std::stable_sort(unique.begin(), unique.end(), [](const auto* a, const auto* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->id < b->id;
    });
    return unique;
}

class ShippedCategoryPolicyLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* resources = std::getenv("QUENDRAL_TEST_RESOURCES");
        if (resources == nullptr) GTEST_SKIP() << "QUENDRAL_TEST_RESOURCES is not set";
        folder = std::filesystem::path(resources) / "EbayCategoryPolicies";
        json = parseJson(files::readTextFile(folder / "family-policies.json"));
        library = json.get<EbayCategoryPolicyLibraryDocument>();
    }

    const EbayCategoryPolicyTemplate& byID(std::string_view id) const
    {
        for (const auto& candidate : library.templates) {
            if (candidate.id == id) return candidate;
        }
        throw std::out_of_range("no template " + std::string(id));
    }

    std::filesystem::path folder;
    Json json;
    EbayCategoryPolicyLibraryDocument library;
};

TEST_F(ShippedCategoryPolicyLibrary, ReadsAndKeepsItsOwnInvariants)
{
    EXPECT_EQ(json.at("marketplaceID"), "ENGLISH");
    EXPECT_NE(library.schemaVersion, 4) << "the built-in library's version would hide a stale catalog";
    EXPECT_EQ(Json(library).get<EbayCategoryPolicyLibraryDocument>(), library);

    std::set<std::string> ids;
    for (const auto& policyTemplate : library.templates) {
        EXPECT_TRUE(ids.insert(text::lowercased(policyTemplate.id)).second) << "repeated id " << policyTemplate.id;
        EXPECT_FALSE(text::isBlank(policyTemplate.displayName)) << policyTemplate.id;
        EXPECT_FALSE(policyTemplate.titleFieldAliases.empty()) << policyTemplate.id;
        EXPECT_FALSE(policyTemplate.instructions.empty()) << policyTemplate.id;
        EXPECT_FALSE(policyTemplate.sources.empty()) << policyTemplate.id;
        for (const auto& source : policyTemplate.sources) {
            EXPECT_TRUE(text::startsWith(source.url, "https://")) << policyTemplate.id << ": " << source.url;
            EXPECT_FALSE(text::isBlank(source.title)) << policyTemplate.id;
        }
    }

    const auto& universal = byID("universal");
    EXPECT_FALSE(universal.match.has_value());
    EXPECT_EQ(universal.archetype, EbayListingArchetype::genericProduct);
    EXPECT_EQ(universal.conditionStrategy, EbayCategoryConditionStrategy::standard);
    for (const auto& policyTemplate : library.templates) {
        if (&policyTemplate != &universal) {
            EXPECT_GT(policyTemplate.priority, universal.priority) << policyTemplate.id;
        }
    }

    std::set<std::string> assignedNames;
    for (const auto& assignment : library.topLevelAssignments) {
        EXPECT_TRUE(assignedNames.insert(normalised(assignment.categoryName)).second) << assignment.categoryName;
        for (const auto& alias : assignment.categoryNameAliases) {
            EXPECT_TRUE(assignedNames.insert(normalised(alias)).second) << alias;
        }
        EXPECT_FALSE(assignment.templateIDs.empty()) << assignment.categoryName;
        for (const auto& id : assignment.templateIDs) EXPECT_NO_THROW((void)byID(id)) << assignment.categoryName;
    }
}

TEST_F(ShippedCategoryPolicyLibrary, CoversTheListingArchetypesItIsWrittenFor)
{
    std::set<EbayListingArchetype> archetypes;
    for (const auto& policyTemplate : library.templates) archetypes.insert(policyTemplate.archetype);
    for (auto archetype : {EbayListingArchetype::genericProduct, EbayListingArchetype::tradingCardSingle,
                           EbayListingArchetype::book, EbayListingArchetype::media, EbayListingArchetype::apparel,
                           EbayListingArchetype::industrialPart, EbayListingArchetype::automotivePart,
                           EbayListingArchetype::consumerElectronics, EbayListingArchetype::antiqueArtCollectible}) {
        EXPECT_TRUE(archetypes.count(archetype)) << rawValue(archetype);
    }
    EXPECT_EQ(byID("trading_card_singles").conditionStrategy, EbayCategoryConditionStrategy::tradingCardGradedUngraded);
    EXPECT_EQ(byID("trading_card_graded").conditionStrategy, EbayCategoryConditionStrategy::tradingCardGradedUngraded);
}

TEST_F(ShippedCategoryPolicyLibrary, EveryTemplateNamesOneGuidanceFileThatShips)
{
    std::set<std::string> named;
    for (const auto& policyTemplate : library.templates) {
        ASSERT_EQ(policyTemplate.guidanceResourceNames.size(), 1u) << policyTemplate.id;
        const std::string name = policyTemplate.guidanceResourceNames.front();
        EXPECT_EQ(name, text::trimmed(name));
        EXPECT_TRUE(named.insert(name).second) << "guidance shared by two templates: " << name;
        const auto file = folder / "Guidance" / (name + ".md");
        ASSERT_TRUE(files::exists(file)) << file;
        const std::string guidance = text::trimmed(files::readTextFile(file));
        EXPECT_TRUE(text::startsWith(guidance, "# ")) << name;
        EXPECT_GT(guidance.size(), 400u) << name;
    }
    std::set<std::string> shipped;
    for (const auto& entry : files::listFolder(folder / "Guidance")) shipped.insert(entry.path.stem().string());
    EXPECT_EQ(shipped, named);
}

TEST_F(ShippedCategoryPolicyLibrary, TermsAndAliasesAreMeaningful)
{
    std::set<std::string> projected;
    for (const auto& policyTemplate : library.templates) {
        for (const auto* list : {&policyTemplate.titleFieldAliases, &policyTemplate.searchIdentityFieldAliases,
                                 &policyTemplate.searchVariantFieldAliases}) {
            for (const auto& alias : *list) projected.insert(normalised(alias));
        }
    }
    for (const auto& policyTemplate : library.templates) {
        // Blocked names are merged over every template of a category, so a
        // name one template blocks must not be one another projects.
        for (const auto& blocked : policyTemplate.blockedProjectionFieldAliases) {
            EXPECT_FALSE(projected.count(normalised(blocked))) << policyTemplate.id << " blocks " << blocked;
        }
        std::vector<std::string> words;
        for (const auto* list : {&policyTemplate.titleFieldAliases, &policyTemplate.searchIdentityFieldAliases,
                                 &policyTemplate.searchVariantFieldAliases, &policyTemplate.descriptionFieldAliases,
                                 &policyTemplate.blockedProjectionFieldAliases}) {
            words.insert(words.end(), list->begin(), list->end());
        }
        if (policyTemplate.match) {
            const auto& match = *policyTemplate.match;
            for (const auto* list : {&match.topLevelCategoryNames, &match.requiredPathTerms, &match.anyPathTerms,
                                     &match.excludedPathTerms, &match.excludedDescendantPathTerms}) {
                words.insert(words.end(), list->begin(), list->end());
            }
            for (const auto* groups : {&match.requiredAnyPathTermGroups, &match.requiredDescendantAnyPathTermGroups}) {
                for (const auto& group : *groups) {
                    EXPECT_FALSE(group.empty()) << policyTemplate.id;
                    words.insert(words.end(), group.begin(), group.end());
                }
            }
        }
        for (const auto& word : words) EXPECT_FALSE(normalised(word).empty()) << policyTemplate.id << ": " << word;
    }
}

TEST_F(ShippedCategoryPolicyLibrary, RealCategoriesGetTheTemplatesWrittenForThem)
{
    struct Case {
        const char* categoryID;
        const char* path;
        std::vector<std::string> templateIDs; // lowest priority first
    };
    const std::vector<Case> cases{
        {"261328",
         "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles",
         {"universal", "collectibles", "trading_card_graded", "trading_card_singles"}},
        {"183454",
         "Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards",
         {"universal", "trading_card_graded", "trading_card_singles"}},
        {"",
         "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles",
         {"universal", "collectibles", "trading_card_graded", "trading_card_singles"}},
        {"", "Toys & Hobbies \\ Collectible Card Games \\ CCG Sealed Packs", {"universal"}},
        {"",
         "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Lots",
         {"universal", "collectibles"}},
        {"", "Books & Magazines \\ Books", {"universal", "books"}},
        {"", "Books:Textbooks", {"universal", "books"}},
        {"", "Music \\ Vinyl Records", {"universal", "media"}},
        {"", "Movies & TV \\ DVDs & Blu-ray Discs", {"universal", "media"}},
        {"", "Video Games & Consoles \\ Video Games", {"universal", "media"}},
        {"", "Video Games & Consoles \\ Video Game Consoles", {"universal", "consumer_electronics"}},
        {"", "Clothing, Shoes & Accessories \\ Men \\ Men's Clothing \\ Jeans", {"universal", "apparel"}},
        {"", "Clothing, Shoes & Accessories \\ Women \\ Women's Shoes \\ Heels", {"universal"}},
        {"",
         "eBay Motors \\ Parts & Accessories \\ Car & Truck Parts & Accessories \\ Brakes & Brake Parts",
         {"universal", "parts_components", "vehicle_parts"}},
        {"", "eBay Motors \\ Parts & Accessories \\ Apparel, Protective Gear & Merchandise \\ Jackets", {"universal"}},
        {"",
         "Computers/Tablets & Networking \\ Computer Components & Parts \\ Memory (RAM)",
         {"universal", "parts_components", "consumer_electronics"}},
        {"", "Cell Phones & Accessories \\ Cell Phones & Smartphones", {"universal", "consumer_electronics"}},
        {"",
         "Business & Industrial \\ Electrical Equipment & Supplies \\ Electronic Components & Semiconductors",
         {"universal", "parts_components"}},
        {"", "Antiques \\ Furniture \\ Chairs", {"universal", "collectibles"}},
        {"", "Home & Garden \\ Kitchen, Dining & Bar \\ Dinnerware & Serving Dishes", {"universal"}},
        {"", "", {"universal"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ids;
        for (const auto* picked : templatesOf(library, c.categoryID, c.path)) ids.push_back(picked->id);
        EXPECT_EQ(ids, c.templateIDs) << c.path;
    }

    // The primary template decides the archetype: the single-card template
    // outranks the collectibles one it is layered on.
    const auto cards = templatesOf(library, "261328", "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ x");
    EXPECT_EQ(cards.back()->archetype, EbayListingArchetype::tradingCardSingle);
    const auto memory = templatesOf(library, "", "Computers/Tablets & Networking \\ Computer Components & Parts \\ x");
    EXPECT_EQ(memory.back()->conditionStrategy, EbayCategoryConditionStrategy::electronicsFunctional);
}

} // namespace
} // namespace quendral
