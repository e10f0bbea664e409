#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = CustomItemSpecificRules;

std::string refusal(const std::variant<ListingEditorSnapshot, std::string>& result)
{
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : std::string();
}

const ListingEditorSnapshot& saved(const std::variant<ListingEditorSnapshot, std::string>& result)
{
    static const ListingEditorSnapshot none;
    return std::holds_alternative<ListingEditorSnapshot>(result) ? std::get<ListingEditorSnapshot>(result) : none;
}

ListingEditorSnapshot draftWithFabric()
{
    ListingEditorSnapshot snapshot;
    snapshot.requiredFieldNames = {"Brand"};
    snapshot.optionalFieldNames = {"Fabric", "Material"};
    snapshot.fieldValuesByName = {{"Fabric", "Cotton"}, {"Brand", "Acme"}};
    return snapshot;
}

TEST(CustomItemSpecificRulesTest, NamesAreTrimmedAndChecked)
{
    const DraftCategoryEditMetadata metadata;
    const auto added = Rules::savedCustomItemSpecific(ListingEditorSnapshot{}, metadata,
                                                      {.fieldName = "  Pattern  ", .value = " Striped "});
    EXPECT_EQ(saved(added).optionalFieldNames, (std::vector<std::string>{"Pattern"}));
    EXPECT_EQ(saved(added).fieldValuesByName.at("Pattern"), "Striped");

    const std::string sixtyFive = std::string(65, 'n');
    const auto longest = Rules::savedCustomItemSpecific(ListingEditorSnapshot{}, metadata, {.fieldName = sixtyFive});
    EXPECT_EQ(saved(longest).optionalFieldNames, (std::vector<std::string>{sixtyFive}));
    EXPECT_TRUE(saved(longest).fieldValuesByName.empty()); // no value, no entry

    const struct {
        std::string name;
        std::string message;
    } refusals[] = {
        {"   ", "Custom item specific name is required."},
        {"***", "Enter a valid custom item specific name."},
        {"SKU", "This field is already managed by the category. Use the standard item specifics section instead."},
        {"UPC", "This field is already managed by the category. Use the standard item specifics section instead."},
        {"Card Condition",
         "This field is already managed by the category. Use the standard item specifics section instead."},
        {"MATERIAL", "An item specific named 'MATERIAL' already exists."},
        {"brand", "An item specific named 'brand' already exists."},
        // Refused, never cut: a name cut short is another item specific.
        {std::string(64, 'n') + " " + std::string(5, 'x'), std::string(Rules::nameTooLongMessage)},
    };
    for (const auto& item : refusals) {
        EXPECT_EQ(refusal(Rules::savedCustomItemSpecific(draftWithFabric(), metadata, {.fieldName = item.name})),
                  item.message)
            << item.name;
    }

    DraftCategoryEditMetadata category;
    category.recommendedFieldNames = {"Sleeve Length"};
    EXPECT_FALSE(Rules::isCustomItemSpecificFieldName("sleeve length", category));
    EXPECT_TRUE(Rules::isCustomItemSpecificFieldName("Lining", category));
    EXPECT_FALSE(Rules::isCustomItemSpecificFieldName("eBay Marketplace ID", category));
}

TEST(CustomItemSpecificRulesTest, RenamingReplacesTheOldSpecific)
{
    const DraftCategoryEditMetadata metadata;
    const auto sameKey = Rules::savedCustomItemSpecific(
        draftWithFabric(), metadata, {.existingFieldName = "Fabric", .fieldName = "fabric", .value = "Linen"});
    EXPECT_EQ(saved(sameKey).optionalFieldNames, (std::vector<std::string>{"Material", "fabric"}));
    EXPECT_EQ(saved(sameKey).fieldValuesByName.count("Fabric"), 0u);
    EXPECT_EQ(saved(sameKey).fieldValuesByName.at("fabric"), "Linen");

    const auto renamed = Rules::savedCustomItemSpecific(
        draftWithFabric(), metadata, {.existingFieldName = "Fabric", .fieldName = "Weave", .value = "Twill"});
    EXPECT_EQ(saved(renamed).optionalFieldNames, (std::vector<std::string>{"Material", "Weave"}));
    EXPECT_EQ(saved(renamed).fieldValuesByName.count("Fabric"), 0u);

    EXPECT_EQ(refusal(Rules::savedCustomItemSpecific(draftWithFabric(), metadata,
                                                     {.existingFieldName = "Fabric", .fieldName = "Material"})),
              "An item specific named 'Material' already exists.");

    // A placeholder name passes, but the list it joins drops it again.
    const auto placeholder = Rules::savedCustomItemSpecific(ListingEditorSnapshot{}, metadata,
                                                            {.fieldName = "N/A", .value = "x"});
    EXPECT_TRUE(saved(placeholder).optionalFieldNames.empty());
    EXPECT_EQ(saved(placeholder).fieldValuesByName.at("N/A"), "x");
}

// The sheet takes what the row takes: the row holds up to 800 characters and
// marks a value past eBay's 65, and so does a save through the sheet, which
// keeps the value whole. Before, the sheet refused a value of 70 outright.
TEST(CustomItemSpecificRulesTest, AValueOverSixtyFiveCharactersIsSavedWholeAndMarked)
{
    ListingEditorSnapshot snapshot = draftWithFabric();
    const std::string longValue = std::string(70, 'c');
    snapshot.fieldValuesByName["Fabric"] = longValue;
    const auto renamed = Rules::savedCustomItemSpecific(
        snapshot, {}, {.existingFieldName = "Fabric", .fieldName = "Weave", .value = longValue});
    EXPECT_EQ(refusal(renamed), "");
    EXPECT_EQ(saved(renamed).fieldValuesByName.at("Weave"), longValue) << "never cut";
    EXPECT_TRUE(Rules::valueIsLongerThanEbayTakes("Weave", longValue));
    EXPECT_FALSE(Rules::valueIsLongerThanEbayTakes("Weave", "  " + std::string(65, 'c') + "  "));

    // 65 user-perceived characters (each of two code points) with spaces around them fit.
    std::string sixtyFive;
    for (int index = 0; index < 65; ++index) sixtyFive += "e\u0301";
    const auto accepted = Rules::savedCustomItemSpecific(
        snapshot, {}, {.existingFieldName = "Fabric", .fieldName = "Weave", .value = "  " + sixtyFive + "  "});
    EXPECT_EQ(saved(accepted).fieldValuesByName.at("Weave"), sixtyFive);
}

TEST(CustomItemSpecificRulesTest, DeletingRemovesEverySpellingOfTheName)
{
    ListingEditorSnapshot snapshot;
    snapshot.optionalFieldNames = {"Color", "Size"};
    snapshot.fieldValuesByName = {{"color", "Red"}, {"COLOR", "Blue"}, {"Size", "M"}};
    const auto deleted = Rules::withoutCustomItemSpecific(snapshot, "Color");
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->optionalFieldNames, (std::vector<std::string>{"Size"}));
    EXPECT_EQ(deleted->fieldValuesByName, (std::map<std::string, std::string>{{"Size", "M"}}));
    EXPECT_EQ(Rules::withoutCustomItemSpecific(snapshot, "--"), std::nullopt);
}

} // namespace
} // namespace quendral
