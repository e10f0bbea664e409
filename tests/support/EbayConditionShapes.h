#pragma once
// The shapes of condition list eBay gives its categories, and what each
// condition text a seller or a model writes is sent as in each: the listed id
// it names, or the sentence it is refused with. One table, read by the rule's
// own test and by the publish against the fake eBay, so that the rule, the
// request, readiness and the editor are held to the same rows.

#include <string>
#include <utility>
#include <vector>

namespace quendral::test {

/// One category's conditions as eBay lists them: (id, description).
struct EbayConditionShape {
    std::string name;
    std::vector<std::pair<std::string, std::string>> conditions;
};

inline const EbayConditionShape newUsedShape{"New/Used", {{"1000", "New"}, {"3000", "Used"}}};
inline const EbayConditionShape newOtherUsedShape{
    "New/New other/Used", {{"1000", "New"}, {"1500", "New other (see details)"}, {"3000", "Used"}}};
inline const EbayConditionShape apparelShape{
    "apparel",
    {{"1000", "New with tags"}, {"1500", "New without tags"}, {"1750", "New with defects"}, {"3000", "Pre-owned"}}};
// eBay's clothing categories since 2025: three pre-owned grades, and 1750 renamed.
inline const EbayConditionShape clothingShape{"clothing 2025",
                                              {{"1000", "New with tags"},
                                               {"1500", "New without tags"},
                                               {"1750", "New with imperfections"},
                                               {"2990", "Pre-owned - Excellent"},
                                               {"3000", "Pre-owned - Good"},
                                               {"3010", "Pre-owned - Fair"}}};
inline const EbayConditionShape booksShape{
    "books", {{"2750", "Like New"}, {"4000", "Very Good"}, {"5000", "Good"}, {"6000", "Acceptable"}}};
inline const EbayConditionShape refurbishedShape{"refurbished",
                                                 {{"1000", "New"},
                                                  {"2000", "Certified - Refurbished"},
                                                  {"2010", "Excellent - Refurbished"},
                                                  {"2020", "Very Good - Refurbished"},
                                                  {"2030", "Good - Refurbished"},
                                                  {"2500", "Seller refurbished"},
                                                  {"3000", "Used"},
                                                  {"7000", "For parts or not working"}}};
inline const EbayConditionShape refurbishedWithoutCertifiedShape{"refurbished without 2000",
                                                                 {{"1000", "New"},
                                                                  {"2010", "Excellent - Refurbished"},
                                                                  {"2020", "Very Good - Refurbished"},
                                                                  {"2030", "Good - Refurbished"},
                                                                  {"2500", "Seller refurbished"},
                                                                  {"3000", "Used"}}};
inline const EbayConditionShape refurbishedWithoutSellerShape{"refurbished without 2500",
                                                              {{"1000", "New"},
                                                               {"2000", "Certified - Refurbished"},
                                                               {"2010", "Excellent - Refurbished"},
                                                               {"2020", "Very Good - Refurbished"},
                                                               {"2030", "Good - Refurbished"},
                                                               {"3000", "Used"}}};
inline const EbayConditionShape gradedUngradedShape{"Graded/Ungraded", {{"2750", "Graded"}, {"4000", "Ungraded"}}};
inline const EbayConditionShape noConditionsShape{"none cached", {}};

/// The sentence a text naming none of a shape's conditions is refused with.
inline std::string conditionNotValidSentence(const std::string& written, const EbayConditionShape& shape)
{
    std::string allowed;
    for (const auto& [id, description] : shape.conditions)
        allowed += (allowed.empty() ? "" : ", ") + description + " [" + id + "]";
    return "Condition '" + written + "' is not valid for this category. Allowed: " + allowed;
}

/// The sentence a grade the shape does not list, of a kind it lists several
/// of, is refused with: those several, for the seller to choose among.
inline std::string conditionOfSeveralSentence(const std::string& written, const std::vector<std::string>& labels)
{
    std::string listed;
    for (const std::string& label : labels) listed += (listed.empty() ? "" : ", ") + label;
    return "Condition '" + written + "' is not one of this category's conditions and could be any of " + listed +
           ". Choose one of them.";
}

struct EbayConditionRow {
    const EbayConditionShape* shape;
    /// The draft's condition text.
    std::string condition;
    /// The eBay condition code stored beside it; empty for none.
    std::string storedCode;
    /// The listed id it goes to eBay as; empty when it is refused or none is sent.
    std::string sentConditionID;
    /// The sentence it is refused with; empty when it is not.
    std::string refusal;
};

/// Every shape with the texts that tell its rule apart. In the clothing
/// categories of 2025 "Like New" and "Very Good" went to eBay as 3010
/// "Pre-owned - Fair", the first listed description holding "Pre-owned";
/// "Certified - Refurbished" went as 2010 where 2000 is not listed, and
/// "Seller refurbished" and "Remanufactured" as 2010 where 2500 is not, by
/// the word "refurbished"; "New with imperfections", eBay's new name of
/// 1750, was read as no condition.
inline std::vector<EbayConditionRow> ebayConditionRows()
{
    const auto severalUsedClothes = [](const std::string& written) {
        return conditionOfSeveralSentence(
            written, {"Pre-owned - Excellent [2990]", "Pre-owned - Good [3000]", "Pre-owned - Fair [3010]"});
    };
    const auto notValid = [](const std::string& written, const EbayConditionShape& shape) {
        return conditionNotValidSentence(written, shape);
    };
    return {
        // New/Used: a grade of the used kind is the one used condition listed.
        {&newUsedShape, "Like New", "", "3000", ""},
        {&newUsedShape, "Very Good", "", "3000", ""},
        {&newUsedShape, "Pre-owned - Fair", "", "3000", ""},
        {&newUsedShape, "", "PRE_OWNED_EXCELLENT", "3000", ""},
        {&newUsedShape, "Brand new", "", "1000", ""},
        {&newUsedShape, "Certified - Refurbished", "", "", notValid("Certified - Refurbished", newUsedShape)},
        {&newUsedShape, "New with imperfections", "", "", notValid("New with imperfections", newUsedShape)},
        {&newUsedShape, "Open box", "", "", notValid("Open box", newUsedShape)},
        // New/New other/Used.
        {&newOtherUsedShape, "Like New", "", "3000", ""},
        {&newOtherUsedShape, "Open box", "", "1500", ""},
        {&newOtherUsedShape, "New with defects", "", "", notValid("New with defects", newOtherUsedShape)},
        // Apparel: eBay's renamed "New with imperfections" is 1750.
        {&apparelShape, "New with imperfections", "", "1750", ""},
        {&apparelShape, "New", "", "1000", ""},
        {&apparelShape, "Like New", "", "3000", ""},
        {&apparelShape, "Used", "", "3000", ""},
        // Clothing 2025: three used grades, so a grade naming none of them is refused by name.
        {&clothingShape, "Like New", "", "", severalUsedClothes("Like New")},
        {&clothingShape, "Very Good", "", "", severalUsedClothes("Very Good")},
        {&clothingShape, "", "LIKE_NEW", "", severalUsedClothes("LIKE_NEW")},
        {&clothingShape, "Used", "", "3000", ""},
        {&clothingShape, "Pre-owned", "", "3000", ""},
        {&clothingShape, "Pre-owned - Excellent", "", "2990", ""},
        {&clothingShape, "pre-owned - fair", "", "3010", ""},
        {&clothingShape, "", "PRE_OWNED_FAIR", "3010", ""},
        {&clothingShape, "New with defects", "", "1750", ""},
        {&clothingShape, "New with tags", "", "1000", ""},
        {&clothingShape, "Excellent", "", "", notValid("Excellent", clothingShape)},
        // Books: every grade has its own id; "Used" names none of the four.
        {&booksShape, "Like New", "", "2750", ""},
        {&booksShape, "Very Good", "", "4000", ""},
        {&booksShape, "", "USED_GOOD", "5000", ""},
        {&booksShape, "Acceptable", "", "6000", ""},
        {&booksShape, "Used", "", "",
         conditionOfSeveralSentence("Used",
                                    {"Like New [2750]", "Very Good [4000]", "Good [5000]", "Acceptable [6000]"})},
        {&booksShape, "Brand new", "", "", notValid("Brand new", booksShape)},
        // Refurbished: each name its own id; where one is missing, never a neighbour.
        {&refurbishedShape, "Certified - Refurbished", "", "2000", ""},
        {&refurbishedShape, "Seller refurbished", "", "2500", ""},
        {&refurbishedShape, "Remanufactured", "", "2500", ""},
        {&refurbishedShape, "Good - Refurbished", "", "2030", ""},
        {&refurbishedShape, "Like New", "", "3000", ""},
        {&refurbishedWithoutCertifiedShape, "Certified - Refurbished", "", "",
         conditionOfSeveralSentence(
             "Certified - Refurbished",
             {"Excellent - Refurbished [2010]", "Very Good - Refurbished [2020]", "Good - Refurbished [2030]"})},
        {&refurbishedWithoutCertifiedShape, "Seller refurbished", "", "2500", ""},
        {&refurbishedWithoutSellerShape, "Seller refurbished", "", "",
         notValid("Seller refurbished", refurbishedWithoutSellerShape)},
        {&refurbishedWithoutSellerShape, "Remanufactured", "", "",
         notValid("Remanufactured", refurbishedWithoutSellerShape)},
        {&refurbishedWithoutSellerShape, "Certified - Refurbished", "", "2000", ""},
        // Graded/Ungraded: only the listed names, whatever eBay's table calls their ids elsewhere.
        {&gradedUngradedShape, "Ungraded", "", "4000", ""},
        {&gradedUngradedShape, "Like New", "", "", notValid("Like New", gradedUngradedShape)},
        {&gradedUngradedShape, "Very Good", "", "", notValid("Very Good", gradedUngradedShape)},
        // No conditions cached: nothing to send and nothing refused.
        {&noConditionsShape, "Like New", "", "", ""},
    };
}

} // namespace quendral::test
