#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;
using Enums = std::vector<std::string>;
using Conditions = std::vector<EbayCategoryConditionMetadata>;

EbayCategoryConditionMetadata condition(const std::string& id, const std::string& description,
                                        std::vector<EbayCategoryConditionDescriptorMetadata> descriptors = {})
{
    return {.conditionID = id,
            .conditionDescription = description,
            .conditionHelpText = "",
            .conditionDescriptors = std::move(descriptors)};
}

EbayCategoryConditionDescriptorValueMetadata value(const std::string& id, const std::string& name)
{
    return {.valueID = id, .valueName = name};
}

EbayCategoryConditionDescriptorMetadata descriptor(const std::string& id, const std::string& name,
                                                   const std::string& usage,
                                                   std::vector<EbayCategoryConditionDescriptorValueMetadata> values,
                                                   std::optional<int> maxLength = std::nullopt)
{
    return {.descriptorID = id,
            .descriptorName = name,
            .mode = values.empty() ? "FREE_TEXT" : "SELECTION_ONLY",
            .usage = usage,
            .maxLength = maxLength,
            .descriptorValues = std::move(values)};
}

ListingEditorSnapshot snapshotWith(std::map<std::string, std::string> fields, const std::string& conditionText = "",
                                   const std::string& categoryID = "")
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = std::move(fields);
    snapshot.condition = conditionText;
    snapshot.categoryID = categoryID;
    return snapshot;
}

/// The message of the seller-facing refusal the call throws, or "" when it does not throw.
template <typename Call>
std::string refusal(Call&& call)
{
    try {
        call();
    } catch (const OpenAIItemIdentifierError& error) {
        EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::requestFailed);
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(std::string(error.what()), error.message()) << "the check's own sentence, as the seller reads it";
        return error.message();
    }
    return {};
}

TEST(DraftUploadConditionRulesTest, EnumVocabularyAndTokens)
{
    ASSERT_EQ(Rules::ebayConditionEnumOptions().size(), 13u);
    EXPECT_EQ(Rules::ebayConditionEnumOptions().front(), (DraftConditionEnumOption{"NEW", "New"}));
    EXPECT_EQ(Rules::ebayConditionEnumOptions().back(), (DraftConditionEnumOption{"LIKE_NEW", "Like New"}));
    EXPECT_EQ(Rules::normalizedConditionEnumToken(" Used - Very Good "), "usedverygood");
    EXPECT_EQ(Rules::normalizedConditionEnumToken("USED_VERY_GOOD"), "usedverygood");
    EXPECT_EQ(Rules::normalizedConditionEnumToken("Pre-owned"), "preowned");
    EXPECT_EQ(Rules::normalizedConditionEnumToken("--"), "");
    EXPECT_EQ(Rules::normalizedConditionEnumToken("   "), "");
}

// A listed condition stands for eBay's enum of its id, whatever its
// description says: the words of "Pre-owned - Good" made it USED_GOOD and
// "Pre-owned" beside 7000 any used enum.
TEST(DraftUploadConditionRulesTest, AListedConditionStandsForTheEnumOfItsId)
{
    const struct {
        std::string id;
        std::string description;
        std::optional<std::string> expected;
    } cases[] = {
        {"1000", "New", "NEW"},
        {"1500", "New other (see details)", "NEW_OTHER"},
        {"1750", "New with imperfections", "NEW_WITH_DEFECTS"},
        {"2000", "Certified - Refurbished", "CERTIFIED_REFURBISHED"},
        {"2010", "Excellent - Refurbished", "EXCELLENT_REFURBISHED"},
        {"2500", "Seller refurbished", "SELLER_REFURBISHED"},
        {" +2750 ", "", "LIKE_NEW"}, // a signed whole number
        {"2750", "Graded", "LIKE_NEW"},
        {"2990", "Pre-owned - Excellent", "PRE_OWNED_EXCELLENT"},
        {"3000", "Pre-owned - Good", "USED_EXCELLENT"},
        {"3000", "Used", "USED_EXCELLENT"},
        {"3010", "Pre-owned - Fair", "PRE_OWNED_FAIR"},
        {"4000", "Ungraded", "USED_VERY_GOOD"},
        {"7000", "Pre-owned", "FOR_PARTS_OR_NOT_WORKING"}, // the id, never the words
        {"12", "Graded", std::nullopt},
        {"3000.0", "", std::nullopt}, // not a whole number
        {"", "Used", std::nullopt},   // no id, no meaning
        {"USED_GOOD", "Anything", std::nullopt},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Rules::resolvedInventoryConditionEnum(condition(item.id, item.description)), item.expected)
            << item.id << " / " << item.description;
    }
}

TEST(DraftUploadConditionRulesTest, AllowedEnumsAreTheEnumsOfTheListedIds)
{
    EXPECT_EQ(Rules::resolvedAllowedConditionEnums(
                  {condition("1000", "New"), condition("1500", "New other"), condition("1000", "New")}),
              (Enums{"NEW", "NEW_OTHER"}));
    EXPECT_EQ(Rules::resolvedAllowedConditionEnums({condition("1000", "New"), condition("3000", "Used"),
                                                    condition("2750", "Like New"), condition("99", "Graded")}),
              (Enums{"NEW", "USED_EXCELLENT", "LIKE_NEW"}));
}

TEST(DraftUploadConditionRulesTest, FreeTextInferenceFollowsItsRuleOrder)
{
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"  ", ""},
        {"New with defects", "NEW_WITH_DEFECTS"},
        {"new other", "NEW_OTHER"},
        {"Brand new in box", "NEW"},
        {" NEW ", "NEW"},
        {"Sold for parts", "FOR_PARTS_OR_NOT_WORKING"},
        {"open box", "OPEN_BOX"},
        {"Manufacturer refurbished", "MANUFACTURER_REFURBISHED"},
        {"refurbished", "SELLER_REFURBISHED"},
        {"like new", "LIKE_NEW"},
        {"used very good", "USED_VERY_GOOD"},
        {"used", "USED_GOOD"},
        // A text no rule reads states nothing: there is no default.
        {"Excellent used", ""},
        {"newish", ""},
        {"Sealed in box", ""},
        {"New in box", ""},
        // eBay's own condition names state the enum eBay gives their id.
        {"New with tags", "NEW"},
        {"New without box", "NEW_OTHER"},
        {"Pre-owned", "USED_EXCELLENT"},
        // A phrase counts only as whole words with no denial before it in its clause.
        {"Not brand new, lightly used", ""},
        {"never like new", ""},
        {"Not a brand new item", ""},
        {"not  brand new", ""},
        {"It isn't like new", ""},
        {"Not for parts", ""},
        {"brand newer model", ""},
        {"Brand new, not used", "NEW"},
        {"For parts or not working", "FOR_PARTS_OR_NOT_WORKING"},
        {"used-very good", "USED_VERY_GOOD"},
        {"Brand-new", "NEW"},
    };
    for (const auto& item : cases) EXPECT_EQ(Rules::inferredDraftConditionEnum(item.text), item.expected) << item.text;
}

TEST(DraftUploadConditionRulesTest, DraftEnumFromStoredValueOrConditionText)
{
    const struct {
        std::string text;
        std::optional<std::string> expected;
    } values[] = {
        {"used_very_good", "USED_VERY_GOOD"},
        {"Used (Very Good)", "USED_VERY_GOOD"},
        {"Very good used item [USED_VERY_GOOD]", "USED_VERY_GOOD"},
        {"Item [x] [nothing]", std::nullopt},
        {"3000", "USED_EXCELLENT"},
        {"Graded", std::nullopt},
        {"   ", std::nullopt},
        // A stored text is read by the phrase it states, never by a keyword
        // inside it: "Not new" is no NEW.
        {"Used - Like New", "LIKE_NEW"},
        {"Not new", std::nullopt},
        {"New other (see details)", "NEW_OTHER"},
    };
    for (const auto& item : values) {
        EXPECT_EQ(Rules::resolvedDraftConditionEnumValue(item.text), item.expected) << item.text;
    }

    const std::string key = "__ebay_condition_enum";
    EXPECT_EQ(Rules::resolvedDraftConditionEnum(snapshotWith({{key, "open box"}})), "OPEN_BOX");
    EXPECT_EQ(Rules::resolvedDraftConditionEnum(snapshotWith({{key, " mint condition "}})), "MINT_CONDITION");
    EXPECT_EQ(Rules::resolvedDraftConditionEnum(snapshotWith({{key, " "}}, "Brand new in box")), "NEW");
    EXPECT_EQ(Rules::resolvedDraftConditionEnum(snapshotWith({}, "Excellent used")), "");
    EXPECT_EQ(Rules::resolvedDraftConditionEnum(snapshotWith({})), "");
}

TEST(DraftUploadConditionRulesTest, StoredTextsAndEnumsFindTheAllowedCondition)
{
    const Conditions conditions = {condition("3000", "Used"), condition("1000", "New")};
    const struct {
        std::string text;
        std::optional<std::string> expectedID;
    } cases[] = {
        {"used", "3000"},
        {"USED", "3000"},
        {" 1000 ", "1000"},
        {"Used [3000]", "3000"},
        {"Graded", std::nullopt},
        // A text names a condition, never holds one: each of these would
        // otherwise go to eBay as New or Used by a word inside it.
        {"Pre-owned item, used", std::nullopt},
        {"Like New", std::nullopt},
        {"Used - Like New", std::nullopt},
        {"Not new", std::nullopt},
        {"New other (see details)", std::nullopt},
        {"LIKE_NEW", std::nullopt},
        {"  ", std::nullopt},
        {"[New]", "1000"},
    };
    for (const auto& item : cases) {
        const auto found = Rules::resolvedDraftUploadConditionMetadata(item.text, conditions);
        EXPECT_EQ(found ? std::optional(found->conditionID) : std::nullopt, item.expectedID) << item.text;
    }
    EXPECT_EQ(Rules::resolvedDraftUploadConditionMetadataForEnum("used_good", conditions)->conditionID, "3000");
    EXPECT_EQ(Rules::resolvedDraftUploadConditionMetadataForEnum(" LIKE_NEW ", conditions)->conditionID, "3000");
    EXPECT_EQ(Rules::resolvedDraftUploadConditionMetadataForEnum("OPEN_BOX", conditions), std::nullopt);
    EXPECT_EQ(Rules::resolvedDraftUploadConditionMetadataForEnum("", conditions), std::nullopt);

    EXPECT_EQ(Rules::draftUploadAllowedConditionLabel(condition(" 3000 ", " Used ")), "Used [3000]");
    EXPECT_EQ(Rules::draftUploadAllowedConditionLabel(condition("3000", "")), "3000");
    EXPECT_EQ(Rules::draftUploadAllowedConditionLabel(condition("", "Used")), "Used");
}

// A condition text is read by the listed ids and descriptions, then by
// eBay's own condition names, then by the enum it states; a text naming
// none names no condition, where a default had made it Used.
TEST(DraftUploadConditionRulesTest, AConditionTextNamesOnlyTheConditionItsWordsName)
{
    const Conditions conditions = {condition("3000", "Used"), condition("1000", "New"),
                                   condition("1750", "New with defects")};
    const struct {
        std::string text;
        std::optional<std::string> expectedID;
    } cases[] = {
        {"New", "1000"},
        {"New with tags", "1000"},
        {"NEW WITH BOX", "1000"},
        {"Pre-owned", "3000"},
        {"Like New", "3000"},
        {"Used - Like New", "3000"},
        {"Brand new in box", "1000"},
        {"new-with-defects", "1750"},
        {"New without tags", std::nullopt},
        {"New other", std::nullopt},
        {"Not a brand new item", std::nullopt},
        {"not  brand new", std::nullopt},
        {"Non brand new", std::nullopt},
        {"New in box", std::nullopt},
        {"Sealed, new in box", std::nullopt},
        {"Sealed in box", std::nullopt},
        {"Mint", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& item : cases) {
        const auto found = Rules::resolvedDraftConditionTextMetadata(item.text, conditions);
        EXPECT_EQ(found ? std::optional(found->conditionID) : std::nullopt, item.expectedID) << item.text;
    }
    // Where the conditions are a card's Graded and Ungraded, only the one a text names.
    const Conditions cards = {condition("2750", "Graded"), condition("4000", "Ungraded")};
    EXPECT_EQ(Rules::resolvedDraftConditionTextMetadata("ungraded", cards)->conditionID, "4000");
    EXPECT_EQ(Rules::resolvedDraftConditionTextMetadata("Like New", cards), std::nullopt);
    EXPECT_EQ(Rules::resolvedDraftConditionTextMetadata("Very Good", cards), std::nullopt);

    EXPECT_EQ(Rules::refusalQuotedText("  New other "), "New other");
    EXPECT_EQ(Rules::refusalQuotedText(std::string(100'000, 'a')), std::string(40, 'a') + "...");
    // One letter carrying a hundred thousand marks is one character of 200
    // KB: the quote is bounded in bytes too, and never cuts inside it.
    std::string markedLetter = "a";
    for (int mark = 0; mark < 100'000; ++mark) markedLetter += "\u0301";
    EXPECT_EQ(Rules::refusalQuotedText(markedLetter), "...");
    EXPECT_EQ(Rules::refusalQuotedText("Mint " + markedLetter), "Mint ...");
}

// A condition text that questions, doubts or denies its phrase after it, or
// denies it with a look-alike apostrophe, letter or dash, states nothing:
// "Brand new? No." and "Brand new (not really)" went to eBay as New.
TEST(DraftUploadConditionRulesTest, AConditionDeniedAfterItsPhraseDoubtedOrQuestionedStatesNothing)
{
    const Conditions conditions = {condition("1000", "New"), condition("3000", "Used")};
    const char* const denied[] = {
        "Brand new? No.",
        "Brand new (not really)",
        "Brand new - NOT",
        "Brand new, nope",
        "Brand new. Not.",
        "Hardly brand new",
        "Far from brand new",
        "Almost new",
        "Probably brand new",
        "New?",
        "Like new?",
        "NEW [NEW]?",
        "This item isn\u00B4t brand new",
        "This item isn\u02BCt brand new",
        "This item isn\uFF07t brand new",
        "This item isn\u2032t brand new",
        "This item isn`t brand new",
        "\uFF4E\uFF4F\uFF54 new",
        "\uFF2E\uFF2F\uFF34 brand new",
    };
    for (const char* text : denied) {
        EXPECT_EQ(Rules::inferredDraftConditionEnum(text), "") << text;
        EXPECT_EQ(Rules::resolvedDraftConditionEnumValue(text), std::nullopt) << text;
        EXPECT_EQ(Rules::resolvedDraftConditionTextMetadata(text, conditions), std::nullopt) << text;
    }
    // A denial bound to another word leaves the phrase.
    for (const char* text : {"No scratches, brand new", "Brand new, never opened", "Scratches: none. Brand new",
                             "Scratches: no, brand new", "Brand new, no box"}) {
        EXPECT_EQ(Rules::inferredDraftConditionEnum(text), "NEW") << text;
        const auto found = Rules::resolvedDraftConditionTextMetadata(text, conditions);
        EXPECT_EQ(found ? std::optional(found->conditionID) : std::nullopt, "1000") << text;
    }
}

TEST(DraftUploadConditionRulesTest, DescriptorPayloadsFromTheDraftsFields)
{
    EXPECT_TRUE(Rules::resolvedDraftUploadConditionDescriptorPayloads(
                    snapshotWith({{"Professional Grader", "PSA"}, {"Grade", "10"}}), condition("3000", "Used"))
                    .empty());

    const EbayCategoryConditionMetadata freeText = condition(
        "2750", "Graded", {descriptor("27503", "Certification Number", "OPTIONAL", {}, 5)});
    EXPECT_EQ(Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({{"Certification Number", " ABCDE "}}),
                                                                    freeText),
              (std::vector<DraftUploadConditionDescriptorPayload>{{"27503", {}, "ABCDE"}}));
    // Longer than the descriptor allows: refused, never cut into another number.
    EXPECT_EQ(refusal([&] {
                  Rules::resolvedDraftUploadConditionDescriptorPayloads(
                      snapshotWith({{"Certification Number", " ABCDEF "}}), freeText);
              }),
              "'Certification Number' can have at most 5 characters. Shorten it and save again.");
    EXPECT_TRUE(Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({}), freeText).empty());
    const EbayCategoryConditionMetadata unlimited = condition(
        "2750", "Graded", {descriptor("27503", "Certification Number", "REQUIRED", {})});
    EXPECT_EQ(Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({{"Certification Number", "ABCDEFG"}}),
                                                                    unlimited),
              (std::vector<DraftUploadConditionDescriptorPayload>{{"27503", {}, "ABCDEFG"}}));
    EXPECT_EQ(refusal([&] { Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({}), unlimited); }),
              "'Certification Number' is required for condition 'Graded'.");

    const EbayCategoryConditionMetadata blankValueID = condition(
        "4000", "Ungraded", {descriptor("40001", "Card Condition", "REQUIRED", {value(" ", "Excellent")})});
    EXPECT_EQ(Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({{"Card Condition", "Excellent"}}),
                                                                    blankValueID),
              (std::vector<DraftUploadConditionDescriptorPayload>{{"40001", {}, ""}}));
}

TEST(DraftUploadConditionRulesTest, ListedDescriptorRefusalsNameAtMostTwelveValues)
{
    const auto listedCondition = [](int valueCount, const std::string& usage) {
        std::vector<EbayCategoryConditionDescriptorValueMetadata> values;
        for (int index = 1; index <= valueCount; ++index) {
            values.push_back(value("v" + std::to_string(index), "Grade " + std::to_string(index)));
        }
        return condition("2750", "Graded", {descriptor("27502", "Grade", usage, std::move(values))});
    };
    const std::string twelveNames = "Grade 1, Grade 2, Grade 3, Grade 4, Grade 5, Grade 6, Grade 7, Grade 8, Grade 9, "
                                    "Grade 10, Grade 11, Grade 12";
    const ListingEditorSnapshot unknownGrade = snapshotWith({{"Grade", " Pristine "}});
    for (const std::string usage : {"REQUIRED", "OPTIONAL"}) {
        EXPECT_EQ(refusal([&] {
                      Rules::resolvedDraftUploadConditionDescriptorPayloads(unknownGrade, listedCondition(13, usage));
                  }),
                  "Value 'Pristine' is not valid for 'Grade'. Allowed: " + twelveNames + ", ...");
    }
    EXPECT_EQ(refusal([&] {
                  Rules::resolvedDraftUploadConditionDescriptorPayloads(unknownGrade, listedCondition(12, "OPTIONAL"));
              }),
              "Value 'Pristine' is not valid for 'Grade'. Allowed: " + twelveNames);
    EXPECT_EQ(refusal([&] {
                  Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({}),
                                                                        listedCondition(3, "REQUIRED"));
              }),
              "'Grade' is required for condition 'Graded'.");
    EXPECT_TRUE(Rules::resolvedDraftUploadConditionDescriptorPayloads(snapshotWith({}), listedCondition(3, "OPTIONAL"))
                    .empty());
}

TEST(DraftUploadConditionRulesTest, StoredConditionMetadataIsCleanedFirstWins)
{
    EbayCategoryConditionDescriptorMetadata grader = descriptor(" 27501 ", " Professional Grader ", " required ",
                                                                {value(" 275010 ", " PSA "), value("275010", "Again")});
    grader.mode = " selection_only ";
    grader.applicableDescriptorIDs = {" 27502", "", "27502 "};
    EbayCategoryConditionDescriptorValueMetadata helpOnly{.valueHelpText = " Ask the grader "};
    helpOnly.additionalHelpText = {"b", " ", "A"};
    grader.descriptorValues.push_back(helpOnly);
    grader.descriptorValues.push_back({.valueHelpText = "Second help-only value"});
    grader.descriptorValues.push_back({.valueID = "275013",
                                       .applicableDescriptorID = std::string(" "),
                                       .applicableDescriptorValueIDs = std::vector<std::string>{" 10 ", "", "10"}});
    grader.descriptorValues.push_back(
        {.valueID = "275014", .applicableDescriptorValueIDs = std::vector<std::string>{" ", ""}});
    grader.descriptorValues.push_back({.valueID = " "});
    const Conditions raw = {
        condition(" 3000 ", "Used\n", {grader, descriptor("27501 ", "Duplicate", "", {})}),
        condition("3000", "Pre-owned"),
        condition("", "Used"),
        condition(" ", " "),
        condition("4000", "Ungraded", {grader, descriptor(" ", " ", "", {})}),
    };
    const Conditions cleaned = Rules::normalizedStoredConditionMetadata(raw);
    ASSERT_EQ(cleaned.size(), 3u);
    EXPECT_EQ(cleaned[0].conditionID, "3000");
    EXPECT_EQ(cleaned[0].conditionDescription, "Used");
    EXPECT_EQ(cleaned[1].conditionID, "");
    EXPECT_EQ(cleaned[1].conditionDescription, "Used");
    ASSERT_EQ(cleaned[0].conditionDescriptors.size(), 1u);
    ASSERT_EQ(cleaned[2].conditionDescriptors.size(), 1u); // the same descriptor under another condition stays
    const EbayCategoryConditionDescriptorMetadata& kept = cleaned[0].conditionDescriptors.front();
    EXPECT_EQ(kept.descriptorID, "27501");
    EXPECT_EQ(kept.descriptorName, "Professional Grader");
    EXPECT_EQ(kept.mode, "SELECTION_ONLY");
    EXPECT_EQ(kept.usage, "REQUIRED");
    EXPECT_EQ(kept.applicableDescriptorIDs, std::vector<std::string>{"27502"});
    ASSERT_EQ(kept.descriptorValues.size(), 4u);
    EXPECT_EQ(kept.descriptorValues[0], value("275010", "PSA"));
    EXPECT_EQ(kept.descriptorValues[1].valueHelpText, "Ask the grader");
    EXPECT_EQ(kept.descriptorValues[1].additionalHelpText, (std::vector<std::string>{"A", "b"}));
    EXPECT_EQ(kept.descriptorValues[2].valueID, "275013");
    EXPECT_EQ(kept.descriptorValues[2].applicableDescriptorID, std::nullopt);
    EXPECT_EQ(kept.descriptorValues[2].applicableDescriptorValueIDs, std::vector<std::string>{"10"});
    EXPECT_EQ(kept.descriptorValues[3].applicableDescriptorValueIDs, std::nullopt);
    EXPECT_TRUE(Rules::normalizedStoredConditionMetadata({}).empty());
}

TEST(DraftUploadConditionRulesTest, TradingCardFallbackMessagesListTwelveNames)
{
    EXPECT_EQ(Rules::tradingCardConditionDescriptorValidationMessage(
                  {.fieldName = "Grade", .rawValue = "  ", .allowedValues = {"10"}, .requiredMessage = "Required."}),
              "Required.");
    EXPECT_EQ(Rules::tradingCardConditionDescriptorValidationMessage(
                  {.fieldName = "Grade", .rawValue = " 11 ", .allowedValues = {}, .requiredMessage = "Required."}),
              "Value '11' is not valid for 'Grade'.");
    EXPECT_EQ(Rules::tradingCardConditionDescriptorValidationMessage(
                  {.fieldName = "Grade", .rawValue = "11", .allowedValues = {"10", "9"}, .requiredMessage = "R."}),
              "Value '11' is not valid for 'Grade'. Allowed: 10, 9");
}

// eBay's sports trading card category, whose policy here carries no descriptors.
const std::string sportsCardCategory = "261328";

DraftCategoryEditMetadata gradedUngradedMetadata()
{
    return Rules::makeDraftCategoryEditMetadata({}, {}, {}, {},
                                                {condition("2750", "Graded"), condition("4000", "Ungraded")});
}

TEST(DraftUploadConditionRulesTest, TradingCardFallbackBuildsGradedAndUngradedSelections)
{
    const DraftCategoryEditMetadata metadata = gradedUngradedMetadata();
    const std::set<std::string> controlled = {"graded", "conditiontype",      "cardcondition",
                                              "grade",  "professionalgrader", "certificationnumber"};

    const auto graded = Rules::resolvedTradingCardFallbackConditionSelection(
        snapshotWith({{"Professional Grader", "PSA"}, {"Grade", "9.5"}, {"Certification Number", " 12345 "}}, "Graded",
                     sportsCardCategory),
        metadata);
    ASSERT_TRUE(graded);
    EXPECT_EQ(graded->conditionEnum, "LIKE_NEW");
    EXPECT_EQ(graded->conditionDescriptors,
              (std::vector<DraftUploadConditionDescriptorPayload>{
                  {"27501", {"275010"}, ""}, {"27502", {"275021"}, ""}, {"27503", {}, "12345"}}));
    EXPECT_EQ(graded->controlledAspectFieldNames, controlled);

    // eBay takes 30 characters of a certification number: a longer one is
    // refused, never cut into another card's number.
    const auto withCertification = [&](std::size_t length) {
        return Rules::resolvedTradingCardFallbackConditionSelection(
            snapshotWith(
                {{"Professional Grader", "PSA"}, {"Grade", "10"}, {"Certification Number", std::string(length, '7')}},
                "Graded", sportsCardCategory),
            metadata);
    };
    const auto longest = withCertification(30);
    ASSERT_TRUE(longest);
    ASSERT_EQ(longest->conditionDescriptors.size(), 3u);
    EXPECT_EQ(longest->conditionDescriptors[2].additionalInfo, std::string(30, '7'));
    EXPECT_EQ(refusal([&] { withCertification(31); }),
              "'Certification Number' can have at most 30 characters. Shorten it and save again.");

    const auto ungraded = Rules::resolvedTradingCardFallbackConditionSelection(
        snapshotWith({{"Card Condition", "Excellent"}}, "Ungraded", sportsCardCategory), metadata);
    ASSERT_TRUE(ungraded);
    EXPECT_EQ(ungraded->conditionEnum, "USED_VERY_GOOD");
    EXPECT_EQ(ungraded->conditionDescriptors,
              (std::vector<DraftUploadConditionDescriptorPayload>{{"40001", {"400011"}, ""}}));

    // A text naming neither Graded nor Ungraded is no card state, whatever
    // fields stand beside it.
    for (const char* unlisted : {"Used", "Ungraded card", "Not graded"}) {
        EXPECT_EQ(Rules::resolvedTradingCardFallbackConditionSelection(
                      snapshotWith({{"Professional Grader", "PSA"}, {"Grade", "10"}}, unlisted, sportsCardCategory),
                      metadata),
                  std::nullopt)
            << unlisted;
    }

    // A condition the seller named is the card's state: a grade left from
    // before does not make a Used card Graded.
    EXPECT_EQ(Rules::resolvedTradingCardFallbackConditionSelection(
                  snapshotWith({{"Professional Grader", "PSA"}, {"Grade", "10"}}, "Used", sportsCardCategory),
                  Rules::makeDraftCategoryEditMetadata(
                      {}, {}, {}, {},
                      {condition("2750", "Graded"), condition("4000", "Ungraded"), condition("3000", "Used")})),
              std::nullopt);

    // Not a catalog category, or a category with the ordinary New/Used ladder.
    EXPECT_EQ(Rules::resolvedTradingCardFallbackConditionSelection(
                  snapshotWith({{"Professional Grader", "PSA"}, {"Grade", "10"}}, "Graded", "9355"), metadata),
              std::nullopt);
    EXPECT_EQ(Rules::resolvedTradingCardFallbackConditionSelection(
                  snapshotWith({{"Card Condition", "Excellent"}}, "Used", sportsCardCategory),
                  Rules::makeDraftCategoryEditMetadata({}, {}, {}, {},
                                                       {condition("1000", "New"), condition("3000", "Used")})),
              std::nullopt);
}

TEST(DraftUploadConditionRulesTest, TradingCardFallbackRefusesMissingOrUnknownDescriptors)
{
    const DraftCategoryEditMetadata metadata = gradedUngradedMetadata();
    const auto fallback = [&](std::map<std::string, std::string> fields, const std::string& conditionText) {
        return refusal([&] {
            Rules::resolvedTradingCardFallbackConditionSelection(
                snapshotWith(std::move(fields), conditionText, sportsCardCategory), metadata);
        });
    };
    EXPECT_EQ(fallback({}, "Ungraded"), "Card Condition is required for ungraded trading cards.");
    EXPECT_EQ(fallback({}, "Graded"), "Professional Grader is required for graded trading cards.");
    EXPECT_EQ(fallback({{"Professional Grader", "PSA"}}, "Graded"), "Grade is required for graded trading cards.");
    const std::string unknownGrader = fallback({{"Professional Grader", " Acme "}, {"Grade", "10"}}, "Graded");
    EXPECT_TRUE(unknownGrader.starts_with("Value 'Acme' is not valid for 'Professional Grader'. Allowed: "
                                          "Professional Sports Authenticator (PSA), "))
        << unknownGrader;
    EXPECT_TRUE(unknownGrader.ends_with(", ...")) << unknownGrader;
    EXPECT_EQ(std::count(unknownGrader.begin(), unknownGrader.end(), '('), 12);
}

// The whole way a category's condition policy takes, with eBay's descriptors
// for the sports trading card category: stored clean, listed as fields, the
// draft's enum and condition found, and the descriptor payloads built.
TEST(DraftUploadConditionRulesTest, TradingCardPolicyRoundTrip)
{
    const Conditions fetched = {
        condition(" 2750 ", " Graded ",
                  {descriptor("27501", "Professional Grader", " required ",
                              {value("275010", "Professional Sports Authenticator (PSA)"),
                               value("275013", "Beckett Grading Services (BGS)")}),
                   descriptor("27502", "Grade", "REQUIRED", {value("275020", "10"), value("275022", "9")}),
                   descriptor("27503", "Certification Number", "OPTIONAL", {}, 30)}),
        condition("4000", "Ungraded",
                  {descriptor("40001", "Card Condition", "REQUIRED",
                              {value("400010", "Near Mint or Better"), value("400011", "Excellent")})}),
        condition("4000", "Ungraded again"),
    };
    const Conditions stored = Rules::normalizedStoredConditionMetadata(fetched);
    ASSERT_EQ(stored.size(), 2u);

    const EbayCategoryFieldRequirements requirements = Rules::categoryFieldRequirementsByApplyingConditionPolicy(
        {.requiredFieldNames = {"Sport"}, .recommendedFieldNames = {"Grade"}}, true, stored);
    EXPECT_EQ(requirements.requiredFieldNames, (std::vector<std::string>{"Sport", "Condition"}));
    EXPECT_EQ(requirements.optionalFieldNames,
              (std::vector<std::string>{"Professional Grader", "Certification Number", "Card Condition"}));

    const DraftCategoryEditMetadata metadata = Rules::makeDraftCategoryEditMetadata(
        requirements.requiredFieldNames, requirements.recommendedFieldNames, requirements.optionalFieldNames,
        requirements.fieldMetadata, stored);
    EXPECT_EQ(metadata.allowedConditionValues, (std::vector<std::string>{"Graded", "Ungraded"}));
    EXPECT_EQ(metadata.allowedConditionEnums, (Enums{"LIKE_NEW", "USED_VERY_GOOD"}));

    const ListingEditorSnapshot draft = snapshotWith({{"Professional Grader", "Beckett Grading Services (BGS)"},
                                                      {"Grade", "9"},
                                                      {"Certification Number", " 0012345678 "}},
                                                     "Graded [2750]", sportsCardCategory);
    const auto chosen = Rules::resolvedDraftUploadConditionMetadata(draft.condition, metadata.conditionMetadata);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(Rules::resolvedInventoryConditionEnum(*chosen), "LIKE_NEW");
    EXPECT_EQ(Rules::resolvedDraftUploadConditionMetadataForEnum("LIKE_NEW", metadata.conditionMetadata), chosen);
    const std::vector<DraftUploadConditionDescriptorPayload> payloads =
        Rules::resolvedDraftUploadConditionDescriptorPayloads(draft, *chosen);
    EXPECT_EQ(payloads, (std::vector<DraftUploadConditionDescriptorPayload>{
                            {"27501", {"275013"}, ""}, {"27502", {"275022"}, ""}, {"27503", {}, "0012345678"}}));
    EXPECT_EQ(Rules::draftUploadConditionDescriptor(payloads[0]),
              (EbayDraftUploadConditionDescriptor{"27501", {"275013"}, std::nullopt}));
    EXPECT_EQ(Rules::draftUploadConditionDescriptor(payloads[2]),
              (EbayDraftUploadConditionDescriptor{"27503", {}, std::string("0012345678")}));
}

} // namespace
} // namespace quendral
