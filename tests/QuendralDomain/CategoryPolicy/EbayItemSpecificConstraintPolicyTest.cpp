#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"

#include <gtest/gtest.h>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace Policy = EbayItemSpecificConstraintPolicy;

EbayCategoryAspectMetadata aspect(std::string cardinality, std::optional<int> maxLength)
{
    EbayCategoryAspectMetadata metadata;
    metadata.fieldName = "Color";
    metadata.itemToAspectCardinality = std::move(cardinality);
    metadata.maxLength = maxLength;
    return metadata;
}

std::string repeated(std::string_view unit, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) out += unit;
    return out;
}

TEST(EbayItemSpecificConstraintPolicy, CardinalityDecidesMultipleValues)
{
    for (const char* multi : {"MULTI", "multi", "  Multiple\n", "MULTIPLE"}) {
        EXPECT_TRUE(Policy::allowsMultipleValues(aspect(multi, std::nullopt))) << multi;
    }
    for (const char* single : {"SINGLE", "", "MULTIPLES", "many"}) {
        EXPECT_FALSE(Policy::allowsMultipleValues(aspect(single, std::nullopt))) << single;
    }
    EXPECT_FALSE(Policy::allowsMultipleValues(std::nullopt));
}

TEST(EbayItemSpecificConstraintPolicy, LimitsFallBackToSixtyFiveAndMultiValuedEditorsHaveNone)
{
    struct Case {
        std::optional<EbayCategoryAspectMetadata> metadata;
        int effective;
        std::optional<int> editor;
    };
    const std::vector<Case> cases{
        {std::nullopt, 65, 65},
        {aspect("SINGLE", std::nullopt), 65, 65},
        {aspect("SINGLE", 30), 30, 30},
        {aspect("SINGLE", 0), 65, 65},
        {aspect("SINGLE", -4), 65, 65},
        {aspect("SINGLE", 120), 120, 120},
        {aspect("MULTI", 30), 30, std::nullopt},
        {aspect("multiple", std::nullopt), 65, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Policy::effectiveValueMaxLength(c.metadata), c.effective);
        EXPECT_EQ(Policy::editorMaxLength(c.metadata), c.editor);
    }
}

// A model's answer may be shortened to fit; the seller's text never is.
TEST(EbayItemSpecificConstraintPolicy, AModelsAnswerIsCutToFitAndTheSellersTextNever)
{
    const std::string exact = repeated("a", 65);
    EXPECT_EQ(Policy::modelAnswerValue("  " + exact + "\n", std::nullopt), exact);
    EXPECT_EQ(Policy::modelAnswerValue(exact + "b", std::nullopt), exact);

    // The 65th character is a space: the cut is trimmed again.
    const std::string answer = repeated("a", 64) + " " + repeated("b", 5);
    EXPECT_EQ(Policy::modelAnswerValue(answer, std::nullopt), repeated("a", 64));
    EXPECT_EQ(Policy::modelAnswerValue(" \t\n ", std::nullopt), "");

    EXPECT_EQ(Policy::sellerTextValue("  " + answer + "\n"), answer);
    EXPECT_EQ(Policy::sellerTextValue(" \t\n "), "");
}

TEST(EbayItemSpecificConstraintPolicy, LengthsCountUserPerceivedCharacters)
{
    // "é" written as e + combining acute: two code points, three bytes, one character.
    const std::string decomposed = repeated("e\xCC\x81", 65);
    EXPECT_EQ(Policy::modelAnswerValue(decomposed, std::nullopt), decomposed);

    // A family emoji is several code points joined; it is never cut in half.
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string value = repeated(family, 12);
    const auto metadata = aspect("SINGLE", 10);
    const std::string cut = Policy::modelAnswerValue(value, metadata);
    EXPECT_EQ(cut, repeated(family, 10));
    EXPECT_EQ(text::graphemeCount(cut), 10u);
}

TEST(EbayItemSpecificConstraintPolicy, ValuesAreCutOneAtATimeToTheAspectLimit)
{
    const auto multi = aspect("MULTI", 30);
    EXPECT_EQ(Policy::modelAnswerValue(repeated("x", 40), multi), repeated("x", 30));
    // Value sanitising does not split.
    EXPECT_EQ(Policy::modelAnswerValue(" Red; Blue ", multi), "Red; Blue");
    EXPECT_EQ(Policy::modelAnswerValue(repeated("y", 70), aspect("SINGLE", 0)), repeated("y", 65));
    EXPECT_EQ(Policy::modelAnswerValue(repeated("z", 70), std::nullopt), repeated("z", 65));
    EXPECT_EQ(Policy::modelAnswerValue("   ", multi), "");
}

TEST(EbayItemSpecificConstraintPolicy, SplitsMultiValuedTextsAndDropsRepeatsIgnoringCase)
{
    const auto multi = aspect("Multi", std::nullopt);
    const std::vector<std::string> three{"Red", "blue", "Green"};
    EXPECT_EQ(Policy::separatedRawValues("Red; blue;RED\n\nGreen", multi), three);
    EXPECT_EQ(Policy::separatedRawValues("Red\r\nblue\rGreen;", multi), three);
    EXPECT_EQ(Policy::separatedRawValues("   ", multi), std::vector<std::string>{});
    EXPECT_EQ(Policy::separatedRawValues(";;", multi), std::vector<std::string>{});
    // No length limit here: callers sanitise each value afterwards.
    EXPECT_EQ(Policy::separatedRawValues(repeated("w", 80), aspect("MULTI", 10)),
              std::vector<std::string>{repeated("w", 80)});

    for (const auto& single : {std::optional<EbayCategoryAspectMetadata>{}, std::optional{aspect("SINGLE", 65)}}) {
        EXPECT_EQ(Policy::separatedRawValues(" Red; Blue \n", single), std::vector<std::string>{"Red; Blue"});
        EXPECT_EQ(Policy::separatedRawValues("  ", single), std::vector<std::string>{});
    }
}

TEST(EbayItemSpecificConstraintPolicy, JoinedValuesSplitBackIntoTheSameValues)
{
    EXPECT_EQ(Policy::joinedDisplayValue({}), "");
    EXPECT_EQ(Policy::joinedDisplayValue({"Red"}), "Red");
    const std::vector<std::string> values{"Red", "Navy Blue", "Green"};
    const std::string joined = Policy::joinedDisplayValue(values);
    EXPECT_EQ(joined, "Red; Navy Blue; Green");
    EXPECT_EQ(Policy::separatedRawValues(joined, aspect("MULTI", std::nullopt)), values);
}

// What eBay refuses as it stands, judged once for every writer and told in
// the sentence readiness shows and the upload refuses with.
TEST(EbayItemSpecificConstraintPolicy, RefusesWhatEbayRefusesInOnePlainSentence)
{
    const auto single30 = aspect("SINGLE", 30);
    const auto single120 = aspect("SINGLE", 120);
    const auto multi30 = aspect("MULTI", 30);
    const std::string decomposed = repeated("e\xCC\x81", 65);
    struct Case {
        const char* label;
        std::optional<Policy::ItemSpecificRefusal> refusal;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {"a value of 65, spaces around it", Policy::valueRefusal("Features", "  " + repeated("f", 65) + "\n", nullptr),
         ""},
        {"65 characters of three bytes each", Policy::valueRefusal("Features", decomposed, nullptr), ""},
        {"a value of 84 where nothing says more", Policy::valueRefusal("Features", repeated("f", 84), nullptr),
         "Item specific 'Features' has 84 characters; eBay takes at most 65. Shorten it and save again."},
        {"the category's own smaller limit", Policy::valueRefusal("Model", repeated("m", 31), &single30),
         "Item specific 'Model' has 31 characters; eBay takes at most 30. Shorten it and save again."},
        {"the category's own larger limit",
         Policy::valueRefusal("California Prop 65 Warning", repeated("w", 120), &single120), ""},
        {"each value of a multi-valued aspect", Policy::valueRefusal("Color", repeated("c", 31), &multi30),
         "A value of item specific 'Color' has 31 characters; eBay takes at most 30 in each value. Shorten it and "
         "save again."},
        {"a name of 65", Policy::nameRefusal(repeated("n", 65)), ""},
        {"a name of 70, shown by its start", Policy::nameRefusal(repeated("n", 70)),
         "Item specific name '" + repeated("n", 30) +
             "...' has 70 characters; eBay takes at most 65. Shorten it and "
             "save again."},
        {"45 item specifics", Policy::countRefusal(45), ""},
        {"50 item specifics", Policy::countRefusal(50),
         "This listing has 50 item specifics; eBay takes at most 45. Remove 5 and save again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.refusal.has_value(), !c.sentence.empty());
        if (c.refusal) {
            EXPECT_EQ(Policy::refusalSentence(*c.refusal), c.sentence);
        }
    }
}

} // namespace
} // namespace quendral
