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
    EXPECT_EQ(firstFieldNameWithKey(names, "colour"), std::nullopt);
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
    EXPECT_FALSE(containsFieldKeyLike({}, "brand"));
}

} // namespace
} // namespace quendral
