#include "QuendralDomain/Drafts/ModelConfidence.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(ModelConfidenceTest, AnAnswerIsTheLevelItNamesAndNeverOneALongerTextHolds)
{
    struct Case {
        const char* answer;
        ModelConfidence expected;
    };
    const Case cases[] = {
        {"high", ModelConfidence::high},
        {" HIGH ", ModelConfidence::high},
        {"High confidence", ModelConfidence::high},
        {"high-confidence", ModelConfidence::high},
        {"Medium", ModelConfidence::medium},
        {"medium confidence", ModelConfidence::medium},
        {"low", ModelConfidence::low},
        {"LOW CONFIDENCE", ModelConfidence::low},
        // Texts that hold a level's letters but name none.
        {"not high", ModelConfidence::unknown},
        {"highly uncertain", ModelConfidence::unknown},
        {"low-medium", ModelConfidence::unknown},
        {"medium-high", ModelConfidence::unknown},
        {"HIGH (fairly low risk)", ModelConfidence::unknown},
        {"high but unsure", ModelConfidence::unknown},
        {"mediumish", ModelConfidence::unknown},
        {"moderate", ModelConfidence::unknown},
        {"85%", ModelConfidence::unknown},
        {"unknown", ModelConfidence::unknown},
        {"", ModelConfidence::unknown},
        {"   ", ModelConfidence::unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(modelConfidence(c.answer), c.expected) << '"' << c.answer << '"';
}

TEST(ModelConfidenceTest, EachLevelIsWrittenAsItsWord)
{
    EXPECT_EQ(modelConfidenceWord(ModelConfidence::high), "high");
    EXPECT_EQ(modelConfidenceWord(ModelConfidence::medium), "medium");
    EXPECT_EQ(modelConfidenceWord(ModelConfidence::low), "low");
    EXPECT_EQ(modelConfidenceWord(ModelConfidence::unknown), "unknown");
}

} // namespace
} // namespace quendral
