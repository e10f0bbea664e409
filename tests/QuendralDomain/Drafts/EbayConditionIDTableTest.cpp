#include "QuendralDomain/Drafts/EbayConditionIDTable.h"

#include <gtest/gtest.h>

#include <string>

namespace quendral {
namespace {

namespace Table = EbayConditionIDTable;

std::string idOf(const Table::EbayConditionIDEntry* entry)
{
    return entry == nullptr ? std::string("none") : std::string(entry->conditionID);
}

// eBay's ids, each with its enum and names, read as the one matcher of a
// seller's text reads them; a name eBay gives an id only in some categories
// (Graded, Ungraded) and a text merely like a name are none.
TEST(EbayConditionIDTableTest, IdsEnumsAndNamesNameTheirEntry)
{
    const struct {
        const char* text;
        std::string byID, byEnum, byName;
    } cases[] = {
        {"3000", "3000", "none", "none"},
        {" +2990 ", "2990", "none", "none"},
        {"3000.0", "none", "none", "none"},
        {"1234", "none", "none", "none"},
        {"used_very_good", "none", "4000", "none"},
        {"Used - Very Good", "none", "4000", "none"},
        {"PRE_OWNED_FAIR", "none", "3010", "3010"},
        {"MANUFACTURER_REFURBISHED", "none", "2000", "2000"},
        {"new with imperfections", "none", "none", "1750"},
        {"Pre-owned - Good", "none", "none", "3000"},
        {"pre owned good", "none", "none", "3000"},
        {"Remanufactured", "none", "none", "2500"},
        {"Like New", "none", "2750", "2750"},
        {"Graded", "none", "none", "none"},
        {"New in box", "none", "none", "none"},
        {"Excellent", "none", "none", "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(idOf(Table::entryForID(c.text)), c.byID) << c.text;
        EXPECT_EQ(idOf(Table::entryForEnum(c.text)), c.byEnum) << c.text;
        EXPECT_EQ(idOf(Table::entryNamed(c.text)), c.byName) << c.text;
    }
    // Every id of the table is found by itself and by its first enum.
    for (const Table::EbayConditionIDEntry& entry : Table::entries()) {
        EXPECT_EQ(Table::entryForID(entry.conditionID), &entry) << entry.conditionID;
        EXPECT_EQ(Table::entryForEnum(entry.conditionEnums.front()), &entry) << entry.conditionID;
    }
}

} // namespace
} // namespace quendral
