#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;
using Fields = std::map<std::string, std::string>;

EbayCategoryAspectMetadata limitAspect(const std::string& name, std::optional<int> maxLength,
                                       const std::string& cardinality = "SINGLE")
{
    return {
        .fieldName = name, .aspectMode = "FREE_TEXT", .itemToAspectCardinality = cardinality, .maxLength = maxLength};
}

/// `count` custom item specifics, "Detail 1" to "Detail <count>".
Fields details(int count)
{
    Fields fields;
    for (int index = 1; index <= count; ++index) fields["Detail " + std::to_string(index)] = "plain";
    return fields;
}

Fields with(Fields fields, const Fields& more)
{
    for (const auto& [name, value] : more) fields[name] = value;
    return fields;
}

// The one judgement of a draft's item specifics as its upload would send
// them: what readiness names and the upload refuses, whatever wrote them.
TEST(DraftItemSpecificLimitRulesTest, NamesEveryNameValueAndCountEbayWouldRefuse)
{
    EbayCategoryConditionDescriptorMetadata grade{.descriptorID = "27502", .descriptorName = "Grade"};
    const DraftCategoryEditMetadata category = Rules::makeDraftCategoryEditMetadata(
        {}, {}, {},
        {limitAspect("Model", 30), limitAspect("California Prop 65 Warning", 800), limitAspect("Color", std::nullopt),
         limitAspect("Features", 30, "MULTI")},
        {{.conditionID = "2750", .conditionDescription = "Graded", .conditionDescriptors = {grade}}});
    const std::string warning(175, 'w');
    struct Case {
        const char* label;
        Fields fields;
        std::vector<std::string> sentences;
    };
    const std::vector<Case> cases{
        {"45 item specifics at the longest",
         with(details(43), {{std::string(65, 'n'), std::string(65, 'v')}, {"Model", std::string(30, 'm')}}),
         {}},
        {"a value the seller typed where nothing says more than 65",
         {{"Finish", std::string(84, 'f')}},
         {"Item specific 'Finish' has 84 characters; eBay takes at most 65. Shorten it and save again."}},
        {"a Prop 65 warning the category does not describe",
         {{"Prop 65", warning}},
         {"Item specific 'Prop 65' has 175 characters; eBay takes at most 65. Shorten it and save again."}},
        {"the category's own limit, smaller",
         {{"model", std::string(31, 'm')}},
         {"Item specific 'Model' has 31 characters; eBay takes at most 30. Shorten it and save again."}},
        {"the category's own limit, larger", {{"California Prop 65 Warning", warning}}, {}},
        {"each value of a multi-valued aspect",
         {{"Features", "Waterproof; " + std::string(31, 'x')}},
         {"A value of item specific 'Features' has 31 characters; eBay takes at most 30 in each value. Shorten it "
          "and save again."}},
        {"a name of 70",
         {{std::string(70, 'n'), "x"}},
         {"Item specific name '" + std::string(30, 'n') +
          "...' has 70 characters; eBay takes at most 65. Shorten it and save again."}},
        {"46 item specifics",
         details(46),
         {"This listing has 46 item specifics; eBay takes at most 45. Remove 1 and save again."}},
        // Two spellings of the category's Color are one item specific, and the
        // listing's own fields and the condition's descriptors are none.
        {"spellings, settings and descriptors are not counted",
         with(details(44), {{"Color", "Red"},
                            {"COLOR", "Red"},
                            {"Title", "A lamp"},
                            {"Grade", "9"},
                            {"__ebay_currency", "USD"},
                            {"Blank", "  "}}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ListingEditorSnapshot snapshot;
        snapshot.categoryID = "183050";
        snapshot.condition = "Graded";
        snapshot.fieldValuesByName = c.fields;
        std::vector<std::string> sentences;
        for (const auto& refusal : Rules::draftItemSpecificRefusals(snapshot, category))
            sentences.push_back(EbayItemSpecificConstraintPolicy::refusalSentence(refusal));
        EXPECT_EQ(sentences, c.sentences);
    }
}

// A standard code goes in its own element, any other identifier as the
// "Product Identifier" item specific. Before, a type holding the letters of
// a code anywhere ("non-ISBN", "not a UPC") dropped the identifier from both.
TEST(DraftItemSpecificLimitRulesTest, AnIdentifierGoesAsTheProductIdentifierUnlessItsTypeNamesAStandardCode)
{
    const std::pair<const char*, bool> cases[] = {
        {"UPC", false},       {"UPC-A", false},   {"upca", false},      {"EAN-13", false},
        {"ISBN13", false},    {"ISBN 10", false}, {"MPN", false},       {"UPC/EAN", false},
        {"Model code", true}, {"GTIN", true},     {"non-ISBN", true},   {"Not a UPC", true},
        {"no EAN", true},     {"UPCOMING", true}, {"Campnumber", true}, {"", true},
    };
    for (const auto& [type, asSpecific] : cases) {
        EXPECT_EQ(Rules::productIdentifierAspectValue(type, " X-100 "),
                  asSpecific ? std::optional<std::string>("X-100") : std::nullopt)
            << type;
    }
    EXPECT_EQ(Rules::productIdentifierAspectValue("non-ISBN", " "), std::nullopt);
}

} // namespace
} // namespace quendral
