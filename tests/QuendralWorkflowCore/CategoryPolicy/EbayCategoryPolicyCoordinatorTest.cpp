#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"

namespace quendral {
namespace {

namespace P = EbayCategoryPolicyCoordinator;
using Strings = std::vector<std::string>;

EbayCategoryPolicyTemplate policyTemplate(std::string id, int priority,
                                          std::optional<EbayCategoryPolicyTemplateMatch> match = std::nullopt)
{
    EbayCategoryPolicyTemplate made;
    made.id = std::move(id);
    made.displayName = made.id;
    made.priority = priority;
    made.match = std::move(match);
    return made;
}

EbayCategoryPolicyTemplateMatch rule(std::function<void(EbayCategoryPolicyTemplateMatch&)> fill)
{
    EbayCategoryPolicyTemplateMatch made;
    fill(made);
    return made;
}

EbayCategoryAspectMetadata aspect(std::string name, std::string usage = "", std::optional<int> relevance = std::nullopt)
{
    EbayCategoryAspectMetadata made;
    made.fieldName = std::move(name);
    made.aspectUsage = std::move(usage);
    made.relevanceSearchCount = relevance;
    return made;
}

// ---------------------------------------------------------------------------
// Matching

TEST(EbayCategoryPolicyCoordinatorTest, NormalFormAndPathSegments)
{
    EXPECT_EQ(P::normalize("Cell Phones & Accessories"), "cellphonesaccessories");
    EXPECT_EQ(P::normalize("Video Games & Consoles"), "videogamesconsoles");
    EXPECT_EQ(P::normalize("Größe"), "größe");
    EXPECT_EQ(P::normalize("Item Length (in)"), "itemlengthin");

    const std::pair<const char*, Strings> cases[] = {
        {"Books:Fiction", {"Books", "Fiction"}}, {"A:B \\ C", {"A:B", "C"}}, {"Books", {"Books"}}, {"  ", {}},
        {"Music \\  \\ CDs", {"Music", "CDs"}},
    };
    for (const auto& [path, segments] : cases) EXPECT_EQ(P::categoryPathSegments(path), segments) << path;
}

TEST(EbayCategoryPolicyCoordinatorTest, TemplateRules)
{
    const auto matches = [](const EbayCategoryPolicyTemplateMatch& match, std::string_view id, std::string_view path) {
        return P::templateMatches(policyTemplate("t", 0, match), id, path);
    };
    EXPECT_FALSE(P::templateMatches(policyTemplate("t", 0), "1", "Anything"));

    const auto byID = rule([](auto& r) { r.categoryIDs = {" 261328 ", "ABC"}; });
    EXPECT_TRUE(matches(byID, "261328", "Whatever \\ Path"));
    EXPECT_TRUE(matches(byID, "abc", ""));
    EXPECT_FALSE(matches(byID, "", "Whatever"));
    EXPECT_FALSE(matches(byID, "9", "Whatever"));
    auto excludedID = byID;
    excludedID.excludedPathTerms = {"Parts"};
    EXPECT_FALSE(matches(excludedID, "261328", "Vehicle \\ Counterparts"));

    const auto collectibles = rule([](auto& r) {
        r.topLevelCategoryNames = {"Collectibles"};
        r.requiredPathTerms = {"Trading Cards"};
    });
    EXPECT_TRUE(matches(collectibles, "", "Collectibles \\ Non-Sport Trading Cards"));
    EXPECT_FALSE(matches(collectibles, "", "Toys & Hobbies \\ Collectible Card Games"));
    EXPECT_FALSE(matches(collectibles, "", "Collectibles \\ Trading Card Games"));

    EXPECT_TRUE(matches(rule([](auto& r) { r.anyPathTerms = {"nothing", "card game"}; }), "", "Trading Card \\ Games"));
    const auto vintage = rule([](auto& r) { r.requiredDescendantAnyPathTermGroups = {{"Vintage", "Antique"}}; });
    EXPECT_FALSE(matches(vintage, "", "Antiques \\ Furniture"));
    EXPECT_TRUE(matches(vintage, "", "Furniture \\ Antique Chairs"));
    EXPECT_FALSE(matches(vintage, "", "Antique"));

    EXPECT_FALSE(matches(rule([](auto& r) { r.requiredAnyPathTermGroups = {{}}; }), "", "Toys"));
    EXPECT_FALSE(matches(rule([](auto& r) { r.requiredPathTerms = {"&"}; }), "", "Toys & Games"));
    EXPECT_FALSE(matches(rule([](auto& r) { r.anyPathTerms = {"&"}; }), "", "Toys & Games"));
    EXPECT_TRUE(matches(rule([](auto& r) {
                            r.anyPathTerms = {"toys"};
                            r.excludedPathTerms = {"&"};
                            r.excludedDescendantPathTerms = {"toys"};
                        }),
                        "", "Toys"));
    EXPECT_FALSE(matches(rule([](auto& r) { r.excludedPathTerms = {"zzz"}; }), "", "Toys"));

    const auto deduplicated = P::deduplicatedTemplates(
        {policyTemplate("books", 1), policyTemplate("Books", 2), policyTemplate("watch", 3)});
    ASSERT_EQ(deduplicated.size(), 2U);
    EXPECT_EQ(deduplicated[0].priority, 1);
    EXPECT_EQ(deduplicated[1].id, "watch");
}

// ---------------------------------------------------------------------------
// Resolution

EbayCategoryPolicyLibraryDocument testLibrary()
{
    EbayCategoryPolicyLibraryDocument library;
    library.schemaVersion = 9;
    auto universal = policyTemplate("universal", 0);
    universal.titleFieldAliases = {"Brand", "Model"};
    universal.instructions = {"Universal rule."};
    universal.blockedProjectionFieldAliases = {"Condition"};
    universal.descriptionFieldAliases = {"Condition", "Brand"};
    universal.sources = {{" Guide ", " https://example.com/A "}, {"Again", "https://EXAMPLE.com/a"}, {"Blank", "  "}};
    auto low = policyTemplate("jewelry", 10, rule([](auto& r) { r.anyPathTerms = {"Jewelry"}; }));
    low.archetype = EbayListingArchetype::jewelry;
    low.titleFieldAliases = {"Metal"};
    low.instructions = {"Jewelry rule.", "universal RULE"};
    auto high = policyTemplate("watch", 20, rule([](auto& r) { r.anyPathTerms = {"Watches"}; }));
    high.archetype = EbayListingArchetype::watch;
    high.conditionStrategy = EbayCategoryConditionStrategy::collectibleCertification;
    high.titleFieldAliases = {"Reference Number", "Brand"};
    high.instructions = {"Watch rule."};
    auto assigned = policyTemplate("Jewelry", 10);
    library.templates = {universal, low, high, assigned};
    library.topLevelAssignments = {{"Cell Phones & Accessories", {"Phones"}, {"watch", "missing"}},
                                   {"Jewelry & Watches", {}, {"jewelry"}},
                                   {"Jewelry & Watches", {}, {"watch"}}};
    return library;
}

TEST(EbayCategoryPolicyCoordinatorTest, MatchedTemplatesAreOrderedAndMerged)
{
    const auto library = testLibrary();
    const auto both = P::resolvePolicy(library, {.marketplaceID = "  ",
                                                 .categoryTreeID = " 0 ",
                                                 .categoryID = " 1 ",
                                                 .categoryPath = " Jewelry & Watches \\ Wristwatches \\ Watches "});
    EXPECT_EQ(both.templateIDs, (Strings{"universal", "jewelry", "watch"}));
    EXPECT_EQ(both.archetype, EbayListingArchetype::watch);
    EXPECT_EQ(both.conditionStrategy, EbayCategoryConditionStrategy::collectibleCertification);
    EXPECT_EQ(both.titleFieldNames, (Strings{"Reference Number", "Brand", "Metal", "Model"}));
    EXPECT_EQ(both.instructions, (Strings{"Universal rule.", "Jewelry rule.", "Watch rule."}));
    EXPECT_EQ(both.sources, (std::vector<EbayCategoryPolicySource>{{"Guide", "https://example.com/A"}}));
    EXPECT_EQ(both.marketplaceID, "ENGLISH");
    EXPECT_EQ(both.categoryTreeID, "0");
    EXPECT_EQ(both.categoryID, "1");
    EXPECT_EQ(both.categoryPath, "Jewelry & Watches \\ Wristwatches \\ Watches");
    EXPECT_EQ(both.topLevelCategoryName, "Jewelry & Watches");
    EXPECT_EQ(both.schemaVersion, 9);

    // Only the first assignment naming the top level counts; "missing" is skipped.
    const auto phones = P::resolvePolicy(library,
                                         {.categoryPath = "Cell Phones & Accessories \\ Cell Phones & Smartphones"});
    EXPECT_EQ(phones.templateIDs, (Strings{"universal", "watch"}));
    EXPECT_EQ(P::resolvePolicy(library, {.categoryPath = "phones \\ Cases"}).templateIDs,
              (Strings{"universal", "watch"}));
    EXPECT_EQ(P::resolvePolicy(library, {.categoryPath = "cell phones and accessories \\ Cases"}).templateIDs,
              (Strings{"universal"}));

    // Equal priorities order by id; the greatest id is primary.
    auto equal = library;
    equal.templates[2].priority = 10;
    const auto tied = P::resolvePolicy(equal, {.categoryPath = "Jewelry & Watches \\ Watches"});
    EXPECT_EQ(tied.templateIDs, (Strings{"universal", "jewelry", "watch"}));
    EXPECT_EQ(tied.archetype, EbayListingArchetype::watch);

    // A template reached by assignment and by rule is listed once; of ids equal
    // but for case, the one collected first stays.
    auto caseTwin = library;
    caseTwin.topLevelAssignments = {{"Fine", {}, {"Jewelry"}}};
    EXPECT_EQ(P::resolvePolicy(caseTwin, {.categoryPath = "Fine \\ Jewelry"}).templateIDs,
              (Strings{"universal", "Jewelry"}));
}

TEST(EbayCategoryPolicyCoordinatorTest, CategoriesNothingReachesGetTheUniversalTemplate)
{
    const auto withUniversal = P::resolvePolicy(testLibrary(), {.categoryPath = "Garden \\ Hoses"});
    EXPECT_EQ(withUniversal.templateIDs, (Strings{"universal"}));
    EXPECT_EQ(withUniversal.instructions, (Strings{"Universal rule."}));

    EbayCategoryPolicyLibraryDocument empty;
    const auto fallback = P::resolvePolicy(empty, {.categoryPath = "Garden \\ Hoses"});
    EXPECT_EQ(fallback.templateIDs, (Strings{"universal"}));
    EXPECT_EQ(fallback.archetype, EbayListingArchetype::genericProduct);
    EXPECT_EQ(fallback.conditionStrategy, EbayCategoryConditionStrategy::standard);
    EXPECT_EQ(fallback.marketplaceID, "ENGLISH");
    // Without metadata the lists are the aliases themselves.
    EXPECT_EQ(fallback.titleFieldNames, (Strings{"Brand", "Model", "Type", "MPN", "Size", "Color"}));
    EXPECT_EQ(fallback.factFieldNames,
              (Strings{"Brand", "Model", "Type", "MPN", "Size", "Color", "Material", "Features"}));
    EXPECT_TRUE(fallback.requiredFieldNames.empty());
    EXPECT_EQ(P::resolvePolicy(P::fallbackLibrary(), {.categoryPath = "X"}).instructions.size(), 2U);
}

TEST(EbayCategoryPolicyCoordinatorTest, AspectsOrderAndFillTheFieldRoles)
{
    std::vector<EbayCategoryAspectMetadata> aspects = {
        aspect("Optional Two", "OPTIONAL", 2),
        aspect("Optional Seven", "", 7),
        aspect("Recommended", "RECOMMENDED"),
        aspect("Required Plain", " required "),
        aspect("Required Five", "REQUIRED", 5),
        aspect("Color", "", 1),
        aspect("brand", "", 1),
        aspect("Condition", "REQUIRED"),
    };
    aspects[1].expectedRequiredByDate = "";
    std::vector<EbayCategoryAspectMetadata> sorted = aspects;
    std::stable_sort(sorted.begin(), sorted.end(), P::aspectMetadataComesBefore);
    Strings order;
    for (const auto& a : sorted) order.push_back(a.fieldName);
    EXPECT_EQ(order, (Strings{"Required Five", "Condition", "Required Plain", "Recommended", "Optional Seven",
                              "Optional Two", "brand", "Color"}));

    const auto policy = P::resolvePolicy(testLibrary(), {.categoryPath = "Garden \\ Hoses", .fieldMetadata = aspects});
    // Blocked "Condition" stays out of the title but not out of the description, relevance lists and facts.
    EXPECT_EQ(policy.titleFieldNames, (Strings{"brand", "Required Five", "Required Plain", "Recommended",
                                               "Optional Seven", "Optional Two", "Color"}));
    EXPECT_EQ(policy.descriptionFieldNames, (Strings{"Condition", "brand"}));
    EXPECT_EQ(policy.requiredFieldNames, (Strings{"Required Five", "Condition", "Required Plain"}));
    EXPECT_EQ(policy.recommendedFieldNames, (Strings{"Recommended"}));
    EXPECT_EQ(policy.optionalFieldNames, (Strings{"Optional Seven", "Optional Two", "brand", "Color"}));
    EXPECT_EQ(policy.factFieldNames.front(), "Required Five");
    EXPECT_NE(std::find(policy.factFieldNames.begin(), policy.factFieldNames.end(), "Condition"),
              policy.factFieldNames.end());

    auto dated = aspect("Soon");
    dated.expectedRequiredByDate = " 2027-01-01 ";
    EXPECT_TRUE(P::isRecommended(dated));
    dated.aspectRequired = true;
    EXPECT_FALSE(P::isRecommended(dated));
}

TEST(EbayCategoryPolicyCoordinatorTest, AliasesResolveToAspectNames)
{
    const std::vector<EbayCategoryAspectMetadata> shoes = {aspect("Size Type"), aspect("US Shoe Size")};
    EXPECT_EQ(P::resolvedFieldNames({"Size"}, shoes, {.maximumCount = 5}), (Strings{"US Shoe Size"}));
    const std::vector<EbayCategoryAspectMetadata> withSize = {aspect("US Shoe Size"), aspect("Size")};
    EXPECT_EQ(P::resolvedFieldNames({"Size"}, withSize, {.maximumCount = 5}), (Strings{"Size"}));
    const std::vector<EbayCategoryAspectMetadata> colors = {aspect("Color"), aspect("Colors")};
    EXPECT_EQ(P::resolvedFieldNames({"Item Color"}, colors, {.maximumCount = 5}), (Strings{"Color"}));
    EXPECT_TRUE(P::resolvedFieldNames({"Colour", "--"}, colors, {.maximumCount = 5}).empty());
    // An aspect name without letters or digits is no ending of every alias.
    const std::vector<EbayCategoryAspectMetadata> punctuation = {aspect("--")};
    EXPECT_TRUE(P::resolvedFieldNames({"Brand"}, punctuation, {.maximumCount = 5}).empty());

    std::vector<EbayCategoryAspectMetadata> many;
    Strings aliases;
    for (int i = 0; i < 15; ++i) {
        many.push_back(aspect("Field " + std::to_string(i)));
        aliases.push_back("Field " + std::to_string(i));
    }
    many.push_back(aspect("Searched", "", 3));
    many.push_back(aspect("Unsearched", "", 0));
    EXPECT_EQ(P::resolvedFieldNames(aliases, many, {.appendHighRelevanceFields = true, .maximumCount = 14}).back(),
              "Field 13");
    EXPECT_EQ(P::resolvedFieldNames({"Field 1"}, many, {.appendHighRelevanceFields = true, .maximumCount = 14}),
              (Strings{"Field 1", "Searched"}));

    EXPECT_EQ(P::uniqueStrings({" Colour ", "colour", "N/A", "n a", "--", ""}), (Strings{"Colour", "N/A"}));
}

TEST(EbayCategoryPolicyCoordinatorTest, EveryAspectBlockedFallsBackToTheAliasTexts)
{
    auto library = testLibrary();
    library.templates[0].blockedProjectionFieldAliases = {"Brand", "Model"};
    const std::vector<EbayCategoryAspectMetadata> aspects = {aspect("Brand"), aspect("Model")};
    const auto policy = P::resolvePolicy(library, {.categoryPath = "Garden", .fieldMetadata = aspects});
    EXPECT_EQ(policy.titleFieldNames, (Strings{"Brand", "Model"}));
}

// ---------------------------------------------------------------------------
// Prompt block

EbayResolvedCategoryPolicy promptPolicy()
{
    EbayResolvedCategoryPolicy policy;
    policy.marketplaceID = "EBAY_GB";
    policy.categoryID = "261328";
    policy.categoryPath = "Sports Mem \\ Cards";
    policy.templateIDs = {"universal", "cards"};
    policy.archetype = EbayListingArchetype::tradingCardSingle;
    policy.conditionStrategy = EbayCategoryConditionStrategy::tradingCardGradedUngraded;
    policy.titleFieldNames = {"Brand", "Model", "MPN"};
    policy.instructions = {"Rule one.", "Rule two."};
    return policy;
}

constexpr std::string_view projectionRulesForTest =
    "Projection rules:\n"
    "- Use the marketplace's regional English spelling and measurement conventions, except when an exact eBay "
    "taxonomy value or visible product wording must be preserved.\n"
    "- Title, catalog query, market-search query, item specifics, and description must describe the same product "
    "variant.\n"
    "- Market search must retain identity fields and every value-changing variant field.\n"
    "- Do not put unsupported, inferred, or merely similar catalog facts into any output.";

TEST(EbayCategoryPolicyCoordinatorTest, PromptBlockWithAndWithoutPlaybooks)
{
    EbayCategoryPolicyLibraryBundle bundle;
    bundle.document.templates = {policyTemplate("cards", 5), policyTemplate("universal", 0)};
    bundle.document.templates[0].guidanceResourceNames = {"cards"};
    bundle.document.templates[1].guidanceResourceNames = {"basics"};
    bundle.guidanceByResourceName = {{"cards", "# Cards"}, {"basics", "# Basics"}};

    EXPECT_EQ(P::promptMarkdown(promptPolicy(), bundle), "## Generated eBay Category Policy\n"
                                                         "- Marketplace: United Kingdom (EBAY_GB)\n"
                                                         "- Locale: en_GB\n"
                                                         "- Currency: GBP\n"
                                                         "- Category: Sports Mem \\ Cards\n"
                                                         "- Category ID: 261328\n"
                                                         "- Product archetype: trading_card_single\n"
                                                         "- Condition strategy: trading_card_graded_ungraded\n"
                                                         "- Title field priority: Brand, Model, MPN\n"
                                                         "- Search identity fields: (use live taxonomy priority)\n"
                                                         "- Search variant fields: (use live taxonomy priority)\n"
                                                         "- Description evidence fields: (use live taxonomy priority)\n"
                                                         "\n"
                                                         "Category rules:\n"
                                                         "- Rule one.\n"
                                                         "- Rule two.\n"
                                                         "\n"
                                                         "Detailed category playbooks:\n"
                                                         "# Basics\n\n---\n\n# Cards\n\n" +
                                                             std::string(projectionRulesForTest));

    auto bare = promptPolicy();
    bare.marketplaceID = "ENGLISH";
    bare.categoryID.clear();
    bare.categoryPath.clear();
    bare.instructions.clear();
    bundle.guidanceByResourceName.erase("cards"); // a missing playbook drops the playbooks only
    const std::string block = P::promptMarkdown(bare, bundle);
    EXPECT_NE(block.find("- Marketplace: United States (EBAY_US)\n- Locale: en_US\n- Currency: USD\n"),
              std::string::npos);
    EXPECT_NE(block.find("- Category: (unknown)\n- Category ID: (unknown)\n"), std::string::npos);
    EXPECT_TRUE(block.ends_with("Category rules:\n- Follow the supplied eBay taxonomy.\n\n\n" +
                                std::string(projectionRulesForTest)))
        << block;
}

TEST(EbayCategoryPolicyCoordinatorTest, ThePolicyOfTheBuiltInLibraryInThePromptBlock)
{
    EbayCategoryPolicyLibraryBundle builtIn;
    builtIn.document = P::fallbackLibrary();
    const auto policy = P::resolvePolicy(builtIn.document, {.marketplaceID = "", .categoryPath = "Home"});
    const std::string block = P::promptMarkdown(policy, builtIn);
    EXPECT_NE(block.find("- Product archetype: generic_product\n- Condition strategy: standard\n"), std::string::npos);
    EXPECT_NE(
        block.find("Category rules:\n- Use only facts supported by photos, exact catalog matches, or "
                   "user-provided values.\n- Use live eBay required and recommended item-specific metadata.\n\n\n"),
        std::string::npos);
}

// ---------------------------------------------------------------------------
// Catalog and coverage

EbayCategoryFieldCatalogEntry fieldEntry(std::string id, std::string tree,
                                         std::vector<EbayCategoryAspectMetadata> aspects)
{
    EbayCategoryFieldCatalogEntry entry;
    entry.categoryID = std::move(id);
    entry.categoryTreeID = std::move(tree);
    entry.fieldMetadata = std::move(aspects);
    return entry;
}

TEST(EbayCategoryPolicyCoordinatorTest, CatalogResolvesEveryLeafOnce)
{
    const auto library = testLibrary();
    EbayCategoryHierarchySnapshot hierarchy{"EBAY_US", "0", "v9", {}};
    hierarchy.leafCategories = {{" 12345 ", "Garden \\ Hoses"},
                                {"  ", "Blank \\ Id"},
                                {"12345", "Jewelry & Watches \\ Rings"},
                                {"7", "Garden \\ Tools"},
                                {"8", "Garden \\ Pots"}};
    EbayCategoryFieldCatalogSnapshot fields;
    fields.categoriesByCategoryID["7"] = fieldEntry("7", "3", {aspect("Brand", "REQUIRED")});
    fields.categoriesByCategoryID["8"] = fieldEntry("8", " ", {aspect("Brand", "REQUIRED")});
    const Date generated = date::fromUnixSeconds(1'800'000'000);

    const auto catalog = P::makeCatalog(
        {.hierarchy = hierarchy, .fieldCatalog = fields, .generatedAt = generated, .library = library});
    EXPECT_EQ(catalog.schemaVersion, 9);
    EXPECT_EQ(catalog.categoryTreeVersion, "v9");
    EXPECT_EQ(catalog.generatedAt, generated);
    ASSERT_EQ(catalog.policiesByCategoryID.size(), 3U);
    EXPECT_EQ(catalog.policiesByCategoryID.at("12345").categoryPath, "Jewelry & Watches \\ Rings");
    EXPECT_TRUE(catalog.policiesByCategoryID.at("7").requiredFieldNames.empty()) << "another tree's entry";
    EXPECT_EQ(catalog.policiesByCategoryID.at("8").requiredFieldNames, (Strings{"Brand"}));

    const auto empty = P::makeCatalog({.hierarchy = {"EBAY_US", "0", "v9", {}},
                                       .fieldCatalog = fields,
                                       .generatedAt = generated,
                                       .library = library});
    const auto emptyReport = P::makeCoverageReport(empty, fields, library);
    EXPECT_EQ(emptyReport.leafCategoryCount, 0);
    EXPECT_EQ(emptyReport.specializedCategoryCount + emptyReport.universalOnlyCategoryCount, 0);
    EXPECT_TRUE(emptyReport.unmatchedTopLevelCategoryNames.empty());
    EXPECT_TRUE(emptyReport.categoryCountByTemplateID.empty());
    EXPECT_EQ(emptyReport.generatedAt, generated);
    EXPECT_EQ(emptyReport.categoryTreeID, "0");
}

TEST(EbayCategoryPolicyCoordinatorTest, CoverageCountsTemplatesGuidanceAndUnknownTopLevels)
{
    EbayCategoryPolicyLibraryDocument library;
    library.schemaVersion = 5;
    library.templates = {policyTemplate("universal", 0),
                         policyTemplate("cards", 5, rule([](auto& r) { r.anyPathTerms = {"x"}; })),
                         policyTemplate("bare", 3)};
    library.templates[0].guidanceResourceNames = {"basics"};
    library.templates[1].guidanceResourceNames = {"cards", "basics"};
    library.topLevelAssignments = {{"Collectibles", {"toys hobbies"}, {"bare"}}};

    const auto policy = [](std::string id, Strings templates, std::string topLevel) {
        EbayResolvedCategoryPolicy made;
        made.categoryID = std::move(id);
        made.templateIDs = std::move(templates);
        made.topLevelCategoryName = std::move(topLevel);
        return made;
    };
    EbayCategoryPolicyCatalogSnapshot catalog;
    catalog.schemaVersion = 5;
    catalog.policiesByCategoryID = {
        {"1", policy("1", {"universal"}, "toys")},
        {"2", policy("2", {"universal", "cards"}, "Art")},
        {"3", policy("3", {"universal", "bare"}, "books")},
        {"4", policy("4", {"unknown"}, "Toys & Hobbies")},
        {"5", policy("5", {"universal"}, "&&")},
        {"6", policy("6", {"universal"}, "Toys")},
    };
    EbayCategoryFieldCatalogSnapshot fields;
    fields.categoriesByCategoryID["2"] = fieldEntry("2", "other tree", {aspect("Brand")});
    fields.categoriesByCategoryID["3"] = fieldEntry("3", "", {});

    const auto report = P::makeCoverageReport(catalog, fields, library);
    EXPECT_EQ(report.leafCategoryCount, 6);
    EXPECT_EQ(report.specializedCategoryCount, 3);
    EXPECT_EQ(report.universalOnlyCategoryCount, 3);
    EXPECT_EQ(report.detailedGuidanceCategoryCount, 1) << "only the cards template has specific guidance";
    EXPECT_EQ(report.universalGuidanceOnlyCategoryCount, 5);
    EXPECT_EQ(report.subtypeGuidanceCategoryCount, 1);
    EXPECT_EQ(report.metadataEnrichedCategoryCount, 1);
    EXPECT_EQ(report.categoryCountByTemplateID,
              (std::map<std::string, int>{{"universal", 5}, {"cards", 1}, {"bare", 1}, {"unknown", 1}}));
    EXPECT_EQ(report.categoryCountByGuidanceResourceName, (std::map<std::string, int>{{"basics", 5}, {"cards", 1}}));
    // Names that collate alike come out in exact text order: "Toys" before "toys".
    EXPECT_EQ(report.unmatchedTopLevelCategoryNames, (Strings{"Art", "books", "Toys", "toys"}));
    EXPECT_EQ(report.schemaVersion, 5);
}

} // namespace
} // namespace quendral
