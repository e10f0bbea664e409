#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySuggestionCoordinator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quendral {
namespace {

namespace Suggest = DraftCategorySuggestionCoordinator;

SharedCategoryList listOf(std::vector<EbayCategoryOption> options)
{
    return std::make_shared<const std::vector<EbayCategoryOption>>(std::move(options));
}

std::vector<std::string> idsOf(const std::vector<EbayCategoryOption>& options)
{
    std::vector<std::string> ids;
    for (const auto& option : options) ids.push_back(option.categoryID);
    return ids;
}

struct SuggestionFixture {
    RowRunResult runResult{};
    ListingEditorSnapshot snapshot{};

    std::vector<std::string> suggest(const SharedCategoryList& list, int limit = 3, std::string item = "") const
    {
        return idsOf(Suggest::suggestedCategoryOptions({.identifiedItem = std::move(item),
                                                        .runResult = runResult,
                                                        .currentSnapshot = snapshot,
                                                        .allCategories = list,
                                                        .limit = limit}));
    }
};

TEST(DraftCategorySuggestionCoordinatorTest, EvidenceComesFirstStrongestFirstAndUnreadableScoresCountAsZero)
{
    SuggestionFixture f;
    f.snapshot.categoryID = "999";
    f.runResult.ebayCategoryEvidenceSummary = "123:2.5 | 456:7 | 789:not-a-number";
    const auto list = listOf({{"789", "C"}, {"123", "A"}, {"456", "B"}, {"999", "Current"}});
    EXPECT_EQ(f.suggest(list), (std::vector<std::string>{"456", "123", "789"}));
    EXPECT_TRUE(f.suggest(list, 0).empty());
    EXPECT_TRUE(f.suggest(listOf({}), 3).empty());
}

// A score is read only as sign, digits, point and exponent. Texts a general
// number reader would also take ("nan", "inf", hexadecimal) read as 0, so no
// NaN can reach the sort (a NaN there breaks its ordering and the result).
TEST(DraftCategorySuggestionCoordinatorTest, EvidenceScoresFollowThePlainNumberGrammar)
{
    const std::pair<const char*, double> tails[] = {
        {"7", 7.0},   {"+2", 2.0},  {"-3.", -3.0}, {".5", 0.5},       {"1.5e1", 15.0}, {"2E-1", 0.2},  {"nan", 0.0},
        {"NaN", 0.0}, {"inf", 0.0}, {"-inf", 0.0}, {"infinity", 0.0}, {"0x1p3", 0.0},  {"1e999", 0.0}, {"1e", 0.0},
        {".", 0.0},   {"7:8", 0.0}, {"1,5", 0.0},  {"", 0.0},         {"5 5", 0.0},
    };
    for (const auto& [tail, expected] : tails) {
        const auto entries = Suggest::parsedEvidenceSummary(std::string("42:") + tail);
        ASSERT_EQ(entries.size(), 1u) << tail;
        EXPECT_EQ(entries[0].categoryID, "42");
        EXPECT_TRUE(std::isfinite(entries[0].score)) << tail;
        EXPECT_DOUBLE_EQ(entries[0].score, expected) << tail;
    }
    EXPECT_EQ(Suggest::parsedEvidenceSummary(" 1:2 | no-colon | :5 |  | 3 : 4 "),
              (std::vector<Suggest::CategoryEvidenceEntry>{{"1", 2.0}, {"3", 4.0}}));
    EXPECT_TRUE(Suggest::parsedEvidenceSummary("   ").empty());

    SuggestionFixture f;
    f.runResult.ebayCategoryEvidenceSummary = "3:nan | 2:5 | 1:nan | 4:inf";
    EXPECT_EQ(f.suggest(listOf({{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}}), 4),
              (std::vector<std::string>{"2", "1", "3", "4"}));
}

TEST(DraftCategorySuggestionCoordinatorTest, AdmissionRuleLeavesOutCurrentEmptyAndRepeatedCategories)
{
    SuggestionFixture f;
    f.snapshot.categoryID = " 5 ";
    f.snapshot.categoryPath = "Shared Path";
    f.runResult.ebayCategoryEvidenceSummary = "b:1 | A:1 | 5:9 | 6:8 | 7:8 | zz:9";
    const auto list = listOf({{"6", "shared path "}, // same path as the current category
                              {"7", "  "},           // no path
                              {"5", "Current"},
                              {"A", "Alpha"},
                              {"b", "Beta"},
                              {" a ", "Alpha Again"}, // same id as A
                              {"c", "Gamma"}});
    // Equal scores go by id ignoring case; unknown ids are ignored; phase 3 fills.
    EXPECT_EQ(f.suggest(list, 10), (std::vector<std::string>{"A", "b", "c"}));
}

TEST(DraftCategorySuggestionCoordinatorTest, WordsOfTheItemScoreSqueezedPaths)
{
    SuggestionFixture f;
    f.snapshot.title = "Cell phone case";
    f.runResult.ebaySearchTermSuggestion = "the and for";
    const auto list = listOf({{"1", "Home \\ Kitchen"},
                              {"2", "Cell Phones & Accessories \\ Cases, Covers & Skins"},
                              {"3", "Cell Phones & Smartphones"},
                              {"4", "Bags \\ Phone Pouches"}});
    // 2: cell 4 + phone 5 + case 4; 3: cell + phone; 4: phone.
    EXPECT_EQ(f.suggest(list, 4), (std::vector<std::string>{"2", "3", "4", "1"}));

    SuggestionFixture squeezed;
    squeezed.snapshot.title = "cellphones";
    EXPECT_EQ(squeezed.suggest(list, 1), (std::vector<std::string>{"2"})) << "a word matches across spaces";

    SuggestionFixture noWords;
    noWords.snapshot.title = "a an the used new";
    EXPECT_EQ(noWords.suggest(list, 2), (std::vector<std::string>{"1", "2"}));

    EXPECT_EQ(Suggest::suggestionTokens("Cell-phone CELL, a TV-set listing"),
              (std::vector<std::string>{"cell", "phone", "set"}));
    EXPECT_EQ(Suggest::normalizedFieldKey("Cell Phones & Smartphones"), "cellphonessmartphones");
}

TEST(DraftCategorySuggestionCoordinatorTest, EqualWordScoresGoByPathIgnoringCase)
{
    SuggestionFixture f;
    f.snapshot.title = "lamp";
    const auto list = listOf({{"1", "lamps \\ b"}, {"2", "Lamps \\ A"}, {"3", "LAMPS \\ a"}});
    EXPECT_EQ(f.suggest(list, 3), (std::vector<std::string>{"2", "3", "1"}));
}

} // namespace
} // namespace quendral
