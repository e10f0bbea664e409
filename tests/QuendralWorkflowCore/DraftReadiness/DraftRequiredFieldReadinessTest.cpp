#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DraftReadinessFixtures.h"

namespace quendral {
namespace {

using namespace readiness_fixtures;
using Strings = std::vector<std::string>;

Strings missingOf(const Strings& required, std::map<std::string, std::string> values,
                  ListingEditorSnapshot snapshot = {})
{
    snapshot.requiredFieldNames = required;
    snapshot.fieldValuesByName = std::move(values);
    return DraftReadinessEvaluator::missingRequiredFieldNames(snapshot, DraftReadinessEvaluator::Dependencies{});
}

TEST(DraftRequiredFieldReadinessTest, MissingRequiredFields)
{
    const std::string conditionEnum(Field::conditionEnum);
    const std::string dispatch(Field::legacyDispatchTimeMax);
    const struct {
        const char* name;
        Strings required;
        std::map<std::string, std::string> values;
        Strings missing;
    } cases[] = {
        {"fields the evaluation covers", {"Title", "item_title", "Price", "Store Category", "Location"}, {}, {}},
        {"condition by its stored name", {"Condition"}, {}, {"Condition"}},
        {"condition from the reserved setting", {"Condition"}, {{conditionEnum, "USED_GOOD"}}, {}},
        {"repeats in another case once", {"Brand", " brand ", "BRAND"}, {}, {"Brand"}},
        {"punctuation only", {"--", "()"}, {}, {}},
        {"a key spelled differently", {"Country/Region of Manufacture"}, {{"country_region_of manufacture", "US"}}, {}},
        {"a blank value", {"Brand"}, {{"Brand", "  "}}, {"Brand"}},
        {"handling time from its setting", {"Handling Time", "Return Window"}, {{dispatch, "3"}}, {"Return Window"}},
    };
    for (const auto& c : cases) EXPECT_EQ(missingOf(c.required, c.values), c.missing) << c.name;
}

TEST(DraftRequiredFieldReadinessTest, CoreFieldAliases)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = "Lamp";
    snapshot.categoryPath = "Home > Lamps";
    snapshot.condition = "Used";
    snapshot.fieldValuesByName = {{std::string(Field::legacyLocationName), " Brooklyn "},
                                  {std::string(Field::legacyPostalCode), "11201"},
                                  {std::string(Field::conditionEnum), "  "}};
    const DraftReadinessEvaluator::Dependencies dependencies;
    const auto value = [&](const char* alias) {
        return DraftReadinessEvaluator::coreRequiredFieldValue(alias, snapshot, dependencies);
    };
    EXPECT_EQ(value("itemtitle"), "Lamp");
    EXPECT_EQ(value("categoryid"), "Home > Lamps");
    EXPECT_EQ(value("condition"), "Used");
    EXPECT_EQ(value("quantity"), "1");
    EXPECT_EQ(value("location"), "Brooklyn");
    EXPECT_EQ(value("postalcode"), "11201");
    EXPECT_EQ(value("brand"), "");
}

TEST(DraftRequiredFieldReadinessTest, ItemSpecificValuesOutsideTheAllowedList)
{
    auto category = lampCategory();
    auto& material = category.fieldMetadataByNormalizedName.at("material");
    material.allowedValues = {"Alpha",   "Bravo", "Charlie", "Delta", "Echo",
                              "Foxtrot", "Golf",  "Hotel",   "India", "Juliett"};
    EbayCategoryAspectMetadata style;
    style.aspectMode = "SELECTION_ONLY";
    style.allowedValues = {"", " "};
    category.fieldMetadataByNormalizedName["style"] = style;
    category.fieldMetadataByNormalizedName["title"] = material;

    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"Material", " Zinc "},
                                  {"MATERIAL", "zinc"},
                                  {"style", "Modern"},
                                  {"Brand", "Anything"},
                                  {"Title", "Wood"},
                                  {"Unknown", "x"},
                                  {std::string(Field::packageType), "Wood"}};
    // A store whose aspect rule refuses every value: the store's own rule accepts any value of an aspect
    // that lists no real allowed value.
    DraftReadinessEvaluator::Dependencies refusing;
    refusing.resolvedSellerTextAspectSubmissionValue = [](const std::string&, const EbayCategoryAspectMetadata*) {
        return std::optional<std::string>();
    };
    EXPECT_EQ(
        DraftReadinessEvaluator::invalidAspectValueIssues(snapshot, category, refusing),
        (Strings{"Field 'Material' uses 'zinc', but this category only allows: Alpha, Bravo, Charlie, Delta, Echo, "
                 "Foxtrot, Golf, Hotel, ....",
                 "Field 'style' uses 'Modern', but this category requires a supported eBay value."}));

    material.allowedValues.resize(8);
    snapshot.fieldValuesByName = {{"Material", "alpha"}, {"material", "Zinc"}};
    EXPECT_EQ(
        DraftReadinessEvaluator::invalidAspectValueIssues(snapshot, category, DraftReadinessEvaluator::Dependencies{}),
        Strings{"Field 'Material' uses 'Zinc', but this category only allows: Alpha, Bravo, Charlie, Delta, Echo, "
                "Foxtrot, Golf, Hotel."});

    // A long stored value is quoted by its start: before, a value of a
    // megabyte made a sentence of a megabyte that every screen laid out.
    snapshot.fieldValuesByName = {{"Material", std::string(1'000'000, 'z')}};
    EXPECT_EQ(
        DraftReadinessEvaluator::invalidAspectValueIssues(snapshot, category, DraftReadinessEvaluator::Dependencies{}),
        Strings{"Field 'Material' uses '" + std::string(30, 'z') +
                "...', but this category only allows: Alpha, "
                "Bravo, Charlie, Delta, Echo, Foxtrot, Golf, Hotel."});
}

} // namespace
} // namespace quendral
