#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Rules = DraftItemSectionRules;
using Group = Rules::FieldRowGroup;
using Control = Rules::FieldRowControl;

EbayCategoryAspectMetadata aspect(std::string name, std::vector<std::string> values = {}, std::string mode = "",
                                  std::optional<int> maxLength = std::nullopt, std::string cardinality = "")
{
    return {.fieldName = std::move(name),
            .aspectMode = std::move(mode),
            .itemToAspectCardinality = std::move(cardinality),
            .allowedValues = std::move(values),
            .maxLength = maxLength};
}

std::vector<std::string> titles(const std::vector<Rules::FieldRow>& rows)
{
    std::vector<std::string> out;
    for (const auto& row : rows) out.push_back(row.title);
    return out;
}

const Rules::FieldRow* rowNamed(const std::vector<Rules::FieldRow>& rows, std::string_view title)
{
    for (const auto& row : rows) {
        if (row.title == title) return &row;
    }
    return nullptr;
}

Rules::SectionInputs inputs(DraftCategoryEditMetadata metadata, std::set<std::string> highlighted = {})
{
    return Rules::makeSectionInputs({.draftID = *Uuid::parse("8F6C1D2E-3A4B-4C5D-8E9F-0A1B2C3D4E5F"),
                                     .categoryEditMetadata = std::move(metadata),
                                     .textEntryPlaceholder = "Enter value",
                                     .choicePlaceholder = "Select value",
                                     .highlightedFieldKeys = std::move(highlighted)});
}

TEST(DraftItemSectionRulesTest, MetadataComesFromTheConditionRulesFirst)
{
    ConditionDrivenFieldRules rules;
    rules.fieldMetadataByNormalizedName["grade"] = aspect("Grade", {"10"});
    const std::map<std::string, EbayCategoryAspectMetadata> category{{"grade", aspect("Grade", {"9"})},
                                                                     {"countryoforigin", aspect("Country of Origin")}};
    EXPECT_EQ(Rules::itemSpecificFieldMetadata("GRADE", category, rules)->allowedValues,
              std::vector<std::string>{"10"});
    EXPECT_EQ(Rules::itemSpecificFieldMetadata("country of origin", category, rules),
              Rules::itemSpecificFieldMetadata("Country-of-Origin", category, rules));
    EXPECT_NE(Rules::itemSpecificFieldMetadata("Country of Origin", category, {}), nullptr);
    EXPECT_EQ(Rules::itemSpecificFieldMetadata("Brand", category, rules), nullptr);
    EXPECT_EQ(Rules::itemSpecificFieldMetadata("***", {}, {}), nullptr);
}

TEST(DraftItemSectionRulesTest, DescriptorNamesKeepTheRulesOrderWithoutRepeats)
{
    ConditionDrivenFieldRules rules;
    rules.orderedVisibleConditionFieldNames = {"grade", "", "grade", "professionalgrader", "certificationnumber"};
    rules.fieldDisplayNamesByNormalizedFieldName = {{"grade", "Grade"}, {"professionalgrader", "Professional Grader"}};
    rules.fieldMetadataByNormalizedName["certificationnumber"] = aspect("Certification Number");
    EXPECT_EQ(Rules::orderedConditionSectionFieldNames(rules),
              (std::vector<std::string>{"Grade", "Professional Grader", "Certification Number"}));
    rules.orderedVisibleConditionFieldNames = {"cardcondition"};
    EXPECT_EQ(Rules::orderedConditionSectionFieldNames(rules), std::vector<std::string>{"cardcondition"});
}

TEST(DraftItemSectionRulesTest, RootConditionRowVisibilityAndPlaceholder)
{
    const struct {
        const char* name;
        std::string condition;
        std::vector<std::string> optionalNames;
        std::vector<std::string> choices;
        bool shows;
    } cases[] = {
        {"listed conditions", "", {}, {"New", "Used"}, true},
        {"a stored condition", " Used \n", {}, {}, true},
        {"spaces only count as blank", "   ", {}, {}, false},
        {"Item Condition among the optional names", "", {"Item Condition"}, {}, true},
        {"nothing at all", "", {"Brand"}, {}, false},
    };
    for (const auto& item : cases) {
        ListingEditorSnapshot snapshot;
        snapshot.condition = item.condition;
        snapshot.optionalFieldNames = item.optionalNames;
        EXPECT_EQ(Rules::showsRootConditionField(snapshot, item.choices), item.shows) << item.name;
    }
    EXPECT_EQ(Rules::rootConditionPlaceholder("Condition", true, "Enter value", "Select value"), "Select condition");
    EXPECT_EQ(Rules::rootConditionPlaceholder("Condition Type", false, "Enter value", "Select value"),
              "Enter condition type");
    EXPECT_EQ(Rules::rootConditionPlaceholder("Condition", true, "", ""), "") << "the live listing editor";
}

TEST(DraftItemSectionRulesTest, OnlyFreeNamesAreCustom)
{
    DraftCategoryEditMetadata category;
    category.fieldMetadataByNormalizedName["color"] = aspect("Color", {"Red"});
    ListingEditorSnapshot snapshot;
    snapshot.optionalFieldNames = {"Finish", "Color", "Lining"};
    snapshot.fieldValuesByName = {{"Color", "Red"},
                                  {"SKU", "A-1"},
                                  {std::string(EbayDraftPublishFieldKey::storeCategoryID), "2"},
                                  {"Handmade Detail", "Stitched"},
                                  {"finish ", "Matte"},
                                  {"None", "x"},
                                  {"N/A", "y"},
                                  {"Condition", "Used"},
                                  {"Item Condition", "Used"},
                                  {"Grade", "9"},
                                  {"Professional Grader", "PSA"},
                                  {"UPC", "012345678905"},
                                  {"Global Trade Item Number", "1"},
                                  {"Category ID", "9355"}};
    EXPECT_EQ(Rules::customItemSpecificFieldNames(snapshot, category),
              (std::vector<std::string>{"Finish", "Lining", "Handmade Detail"}));
}

TEST(DraftItemSectionRulesTest, ItemSpecificRowsFollowTheirAspects)
{
    DraftCategoryEditMetadata category;
    category.fieldMetadataByNormalizedName = {
        {"brand", aspect("Brand", {"Acme", "Zenith"}, "FREE_TEXT")},
        {"color", aspect("Color", {"Red", "Blue"}, "FREE_TEXT")},
        {"material", aspect("Material", {"Wood"}, "SELECTION_ONLY")},
        {"style", aspect("Style", {"Art Deco"})},
        {"features", aspect("Features", {}, "", 30, " multi ")},
        {"model", aspect("Model", {}, "", 0)},
        {"size", aspect("Size", {}, "", 12)},
        {"categoryid", aspect("Category ID", {"9355"})},
    };
    ListingEditorSnapshot snapshot;
    snapshot.requiredFieldNames = {"Brand", "Model"};
    snapshot.recommendedFieldNames = {"Color", "Material", "Style"};
    snapshot.optionalFieldNames = {"Features", "Size", "Category ID", "Pattern", "Finish"};
    snapshot.fieldValuesByName = {{"Finish", "Matte"}};
    category.optionalFieldNames = {"Pattern"};
    const auto in = inputs(category, {"size"});
    const auto section = Rules::itemSpecificsSection(snapshot, in, Rules::conditionFieldRules(snapshot, category));

    EXPECT_EQ(titles(section.suggestedRows), (std::vector<std::string>{"Brand", "Model", "Color", "Material", "Style",
                                                                       "Features", "Size", "Category ID", "Pattern"}));
    EXPECT_EQ(titles(section.customRows), std::vector<std::string>{"Finish"}) << "custom only, never also optional";

    const struct {
        const char* title;
        Group group;
        Control control;
        std::optional<int> maxLength;
        bool allowsCustom;
        bool clear;
        bool locked;
        const char* placeholder;
    } expected[] = {
        {"Brand", Group::required, Control::dropdown, 65, true, false, false, "Select value"},
        {"Model", Group::required, Control::textBox, 65, true, false, false, "Enter value"},
        {"Color", Group::recommended, Control::dropdown, 65, false, true, false, "Select value"},
        {"Material", Group::recommended, Control::dropdown, 65, false, true, false, "Select value"},
        {"Style", Group::recommended, Control::dropdown, 65, false, true, false, "Select value"},
        {"Features", Group::optional, Control::textBox, std::nullopt, true, true, false, "Enter value"},
        {"Size", Group::optional, Control::textBox, 12, true, true, false, "Enter value"},
        {"Category ID", Group::optional, Control::textBox, 65, false, true, true, "Select value"},
        {"Pattern", Group::optional, Control::textBox, 65, true, true, false, "Enter value"},
    };
    for (const auto& item : expected) {
        const auto* row = rowNamed(section.suggestedRows, item.title);
        ASSERT_NE(row, nullptr) << item.title;
        EXPECT_EQ(row->group, item.group) << item.title;
        EXPECT_EQ(row->control, item.control) << item.title;
        EXPECT_EQ(row->maxLength, item.maxLength) << item.title;
        EXPECT_EQ(row->allowsCustomValue, item.allowsCustom) << item.title;
        EXPECT_EQ(row->allowsClearButton, item.clear) << item.title;
        EXPECT_EQ(row->isLocked, item.locked) << item.title;
        EXPECT_EQ(row->placeholder, item.placeholder) << item.title;
        EXPECT_EQ(row->isHighlighted, std::string_view(item.title) == "Size") << item.title;
    }
    const auto* brand = rowNamed(section.suggestedRows, "Brand");
    EXPECT_EQ(brand->allowedValues, &in.categoryEditMetadata.fieldMetadataByNormalizedName.at("brand").allowedValues)
        << "rows share the category's values, never copy them";
    EXPECT_EQ(brand->dropdownKey, "8F6C1D2E-3A4B-4C5D-8E9F-0A1B2C3D4E5F|brand|dropdown");
    EXPECT_EQ(section.customRows[0].maxLength, 800);
}

TEST(DraftItemSectionRulesTest, TheIdentifierRowWritesTheIdentifier)
{
    ListingEditorSnapshot snapshot;
    snapshot.optionalFieldNames = {"UPC"};
    snapshot.identifierType = "UPC";
    const auto in = inputs({});
    const auto section = Rules::itemSpecificsSection(snapshot, in, {});
    const auto* upc = rowNamed(section.suggestedRows, "UPC");
    ASSERT_NE(upc, nullptr);
    EXPECT_EQ(upc->binding, Rules::FieldRowBinding::identifier);
    Rules::setFieldRowValue(snapshot, *upc, " 012345678905 ");
    EXPECT_EQ(snapshot.identifierValue, "012345678905");
    EXPECT_EQ(snapshot.fieldValuesByName.at("UPC"), "012345678905");
    Rules::setFieldRowValue(snapshot, *upc, "");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("UPC"));
}

TEST(DraftItemSectionRulesTest, ConditionRowsOfAGradedCard)
{
    DraftCategoryEditMetadata category;
    category.allowedConditionValues = {"Graded", "Ungraded"};
    category.allowedConditionEnums = {"LIKE_NEW", "USED_VERY_GOOD"};
    EbayCategoryConditionDescriptorMetadata grader{.descriptorID = "27501",
                                                   .descriptorName = "Professional Grader",
                                                   .mode = "SELECTION_ONLY",
                                                   .usage = "REQUIRED",
                                                   .cardinality = "SINGLE"};
    grader.descriptorValues = {{.valueID = "275010", .valueName = "Professional Sports Authenticator (PSA)"}};
    EbayCategoryConditionDescriptorMetadata grade{.descriptorID = "27502",
                                                  .descriptorName = "Grade",
                                                  .mode = "SELECTION_ONLY",
                                                  .usage = "REQUIRED",
                                                  .cardinality = "SINGLE"};
    grade.descriptorValues = {{.valueID = "275020", .valueName = "10"}};
    category.conditionMetadata = {
        {.conditionID = "2750", .conditionDescription = "Graded", .conditionDescriptors = {grader, grade}},
        {.conditionID = "4000", .conditionDescription = "Ungraded"}};

    ListingEditorSnapshot snapshot;
    snapshot.categoryID = "183454";
    snapshot.optionalFieldNames = {"Graded", "Condition"};
    snapshot.fieldValuesByName = {{"Graded", "No"}, {"Condition", "Ungraded"}};
    snapshot.conditionDescription = "Corner wear";
    const auto in = inputs(category, {"conditiontype", "grade"});

    auto section = Rules::conditionSection(snapshot, in, Rules::conditionFieldRules(snapshot, category));
    ASSERT_FALSE(section.rows.empty());
    // A copy: the section is built again below, and the root row is used after that.
    const Rules::FieldRow root = section.rows[0];
    EXPECT_EQ(root.control, Control::dropdown);
    EXPECT_FALSE(root.allowsCustomValue);
    EXPECT_EQ(root.allowedValues, &in.conditionChoices);
    EXPECT_EQ(root.placeholder, "Select " + text::lowercased(section.rootFieldTitle));

    Rules::setFieldRowValue(snapshot, root, " Graded ");
    EXPECT_EQ(snapshot.condition, "Graded");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Condition"), "Graded");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Graded"), "Yes");
    EXPECT_EQ(Rules::fieldRowValue(snapshot, root, category), "Graded");

    const auto rules = Rules::conditionFieldRules(snapshot, category);
    section = Rules::conditionSection(snapshot, in, rules);
    EXPECT_FALSE(section.showsDescription) << "descriptors replace the description";
    EXPECT_EQ(titles(section.rows), (std::vector<std::string>{section.rootFieldTitle, "Professional Grader", "Grade"}));
    const auto* gradeRow = rowNamed(section.rows, "Grade");
    EXPECT_EQ(gradeRow->control, Control::dropdown);
    EXPECT_TRUE(gradeRow->isHighlighted);
    EXPECT_EQ(*gradeRow->allowedValues, std::vector<std::string>{"10"});
    Rules::setFieldRowValue(snapshot, *gradeRow, "10");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Grade"), "10");
    EXPECT_EQ(snapshot.conditionDescription, "Corner wear") << "the stored description stays";

    Rules::setFieldRowValue(snapshot, root, "Ungraded");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Graded"), "No");
    Rules::setFieldRowValue(snapshot, root, "");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("Condition")) << "Clear removes the condition field's value";
}

// A graded card's grader, grade and certification number are held by the
// draft's values like any specific: each shows once, in the Condition
// section, on eBay's own descriptors and on the built-in card lists alike.
// Where the built-in lists give the rows, the certification number's box
// takes the 30 characters the upload takes, counted as the seller sees them;
// a longer one is kept whole and named, never cut.
TEST(DraftItemSectionRulesTest, ACardsConditionRowsShowOnceAndTheCertificationNumberKeepsItsLimit)
{
    EbayCategoryConditionDescriptorMetadata grader{
        .descriptorID = "27501", .descriptorName = "Professional Grader", .mode = "SELECTION_ONLY"};
    grader.descriptorValues = {{.valueID = "275010", .valueName = "Professional Sports Authenticator (PSA)"}};
    EbayCategoryConditionDescriptorMetadata grade{
        .descriptorID = "27502", .descriptorName = "Grade", .mode = "SELECTION_ONLY"};
    grade.descriptorValues = {{.valueID = "275020", .valueName = "10"}};
    const EbayCategoryConditionDescriptorMetadata certification{
        .descriptorID = "27503", .descriptorName = "Certification Number", .mode = "FREE_TEXT", .maxLength = 40};
    DraftCategoryEditMetadata ownDescriptors;
    ownDescriptors.requiredFieldNames = {"Sport"};
    ownDescriptors.conditionMetadata = {{.conditionID = "2750",
                                         .conditionDescription = "Graded",
                                         .conditionDescriptors = {grader, grade, certification}},
                                        {.conditionID = "4000", .conditionDescription = "Ungraded"}};
    DraftCategoryEditMetadata builtInLists;
    builtInLists.requiredFieldNames = {"Sport"};
    const struct {
        const char* road;
        DraftCategoryEditMetadata metadata;
        std::optional<int> certificationLimit;
    } roads[] = {{"eBay's descriptors", ownDescriptors, 40}, {"the built-in lists", builtInLists, 30}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        ListingEditorSnapshot snapshot;
        snapshot.categoryID = "261328";
        snapshot.condition = "Graded";
        snapshot.requiredFieldNames = {"Sport"};
        snapshot.fieldValuesByName = {{"Sport", "Baseball"},
                                      {"Professional Grader", "Professional Sports Authenticator (PSA)"},
                                      {"Grade", "10"},
                                      {"Certification Number", "12345678"}};
        const auto in = inputs(road.metadata);
        const auto rules = Rules::conditionFieldRules(snapshot, road.metadata);
        const auto condition = Rules::conditionSection(snapshot, in, rules);
        const auto* certificationRow = rowNamed(condition.rows, "Certification Number");
        ASSERT_TRUE(certificationRow);
        EXPECT_TRUE(rowNamed(condition.rows, "Professional Grader"));
        EXPECT_TRUE(rowNamed(condition.rows, "Grade"));
        const auto specifics = Rules::itemSpecificsSection(snapshot, in, rules);
        EXPECT_EQ(titles(specifics.customRows), std::vector<std::string>{}) << "nothing shows again as Custom";
        EXPECT_EQ(titles(specifics.suggestedRows), std::vector<std::string>{"Sport"});

        EXPECT_EQ(certificationRow->maxLength, road.certificationLimit);
        // 31 characters as the seller sees them, one an e with its accent apart.
        const std::string typed = "PSA-e\u0301" + std::string(26, '7');
        ASSERT_EQ(text::graphemeCount(typed), 31u);
        Rules::setFieldRowValue(snapshot, *certificationRow, typed);
        EXPECT_EQ(snapshot.fieldValue("Certification Number"), typed) << "the row's write never cuts";
        EXPECT_EQ(Rules::exceedsBuiltInCardDescriptorMaxLength("certificationnumber", typed, snapshot, rules),
                  road.certificationLimit == 30)
            << "only where the upload refuses it by the built-in limit";
        EXPECT_FALSE(
            Rules::exceedsBuiltInCardDescriptorMaxLength("certificationnumber", "PSA-e\u0301", snapshot, rules));
    }
}

TEST(DraftItemSectionRulesTest, NoConditionsAndNoConditionFieldShowOnlyTheDescription)
{
    const ListingEditorSnapshot snapshot;
    const auto in = inputs({});
    const auto section = Rules::conditionSection(snapshot, in, {});
    EXPECT_TRUE(section.rows.empty());
    EXPECT_TRUE(section.showsDescription);
    EXPECT_EQ(Rules::categoryPathText("  \n"), "Category path unavailable");
    EXPECT_EQ(Rules::categoryPathText(" Toys > Dolls "), " Toys > Dolls ");
}

// The editors write a stored path as the pickers and the run setup do.
TEST(DraftItemSectionRulesTest, TheCategoryPathReadsWithTheSameSeparatorAsInThePickers)
{
    EXPECT_EQ(Rules::categoryPathText("Toys & Hobbies \\ Building Toys \\ LEGO Sets"),
              "Toys & Hobbies > Building Toys > LEGO Sets");
    EXPECT_EQ(Rules::categoryPathText("Cameras\\Film"), "Cameras > Film");
    EXPECT_EQ(Rules::categoryPathText(" Toys \\ Action\\Figures "), " Toys > Action\\Figures ");
}

} // namespace
} // namespace quendral
