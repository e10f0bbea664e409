#include "QuendralWorkflowCore/DraftFields/DraftFieldNameLookups.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace DraftFieldNameLookups;

TEST(DraftFieldNameLookups, NamesAreFoundByKeyAsSpelledAndTheFirstHitWins)
{
    const std::vector<std::string> names{"Brand", "Item Type", "item-type", "ISBN-13"};
    EXPECT_EQ(firstFieldNameWithKey(names, "itemtype"), "Item Type");
    EXPECT_EQ(firstFieldNameWithKey(names, "isbn13"), "ISBN-13");
    EXPECT_EQ(firstFieldNameWithKey(names, "Item Type"), std::nullopt) << "the key is taken as given";
    EXPECT_EQ(firstFieldNameLike(names, "ITEM_TYPE"), "Item Type");
    EXPECT_EQ(firstFieldNameLike({"Size", "Condition"}, "condition"), "Condition");
    EXPECT_EQ(firstFieldNameLike(names, "Colour"), std::nullopt);
    EXPECT_EQ(firstFieldNameLike({"---"}, "..."), "---") << "punctuation only gives the empty key on both sides";
}

TEST(DraftFieldNameLookups, IdentifierNamesAndTableKeys)
{
    EXPECT_TRUE(containsIdentifierFieldName({"Brand", "U.P.C."}));
    EXPECT_TRUE(containsIdentifierFieldName({"Global Trade Item Number (GTIN)"}));
    EXPECT_FALSE(containsIdentifierFieldName({"EAN/UPC", "GTIN-13", "MPN", ""}));
    EXPECT_FALSE(containsIdentifierFieldName({}));

    const FieldTexts table{{"Item Type", "Lamp"}, {"Brand", "Acme"}};
    EXPECT_TRUE(containsFieldKeyLike(table, "itemtype"));
    EXPECT_FALSE(containsFieldKeyLike(table, "colour"));
    EXPECT_EQ(entryLikeFieldName(table, "ITEM_TYPE"), (std::pair<std::string, std::string>{"Item Type", "Lamp"}));
    EXPECT_EQ(entryLikeFieldName(table, "Model"), std::nullopt);
    EXPECT_EQ(entryLikeFieldName({}, "Brand"), std::nullopt);
}

} // namespace
} // namespace quendral
