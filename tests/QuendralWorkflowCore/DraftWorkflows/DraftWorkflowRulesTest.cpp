#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = DraftWorkflowRules;
namespace Change = DraftWorkflowRules::DraftCategoryChange;

TEST(DraftWorkflowRulesTest, SavingFollowsTheCardsAndTakesOnlyTheSavedRowsEdits)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    EXPECT_EQ(Rules::draftPoolDisplayOrder({b, a}, {a, b, c}), (std::vector<Uuid>{b, a}));
    EXPECT_EQ(Rules::draftPoolDisplayOrder({}, {a, b, c}), (std::vector<Uuid>{a, b, c}));

    const std::map<Uuid, std::string> edits{{a, "A"}, {b, "B"}};
    EXPECT_EQ(Rules::entriesForIDs(edits, {b, c}), (std::map<Uuid, std::string>{{b, "B"}}));
}

TEST(DraftWorkflowRulesTest, ABulkPublishTakesItsTargetsInTheListsOrderEachOnce)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random(), gone = Uuid::random();
    struct Case {
        std::vector<Uuid> targets;
        std::vector<Uuid> expected;
    };
    const Case cases[] = {
        {{c, b, a}, {a, b, c}},    // ticked in reverse
        {{c, gone, a, c}, {a, c}}, // named twice, and one no longer listed
        {{gone}, {}},
        {{}, {}},
    };
    for (const Case& test : cases) EXPECT_EQ(Rules::publishTargetsInOrder({a, b, c}, test.targets), test.expected);
}

TEST(DraftWorkflowRulesTest, APublishNamesTheDraftByItsTitleElseWhatTheRunIdentified)
{
    EXPECT_EQ(Rules::publishDisplayName(" Zenith radio ", "Tube radio"), "Zenith radio");
    EXPECT_EQ(Rules::publishDisplayName("  ", " Tube radio\n"), "Tube radio");
    EXPECT_EQ(Rules::publishDisplayName("", ""), "this draft");
}

TEST(DraftWorkflowRulesTest, ADropdownKeyNamesItsDraftOnlyWhenItStartsWithAnID)
{
    const Uuid draft = Uuid::random();
    EXPECT_EQ(Rules::dropdownFieldKeyDraftID(draft.uuidString() + "|brand|dropdown"), draft);
    EXPECT_EQ(Rules::dropdownFieldKeyDraftID(draft.uuidString()), std::nullopt) << "no bar";
    EXPECT_EQ(Rules::dropdownFieldKeyDraftID("massupdate|brand|dropdown"), std::nullopt);
    EXPECT_EQ(Rules::dropdownFieldKeyDraftID(""), std::nullopt);
}

TEST(DraftWorkflowRulesTest, ACategoryChangeGoesAheadOnlyForANewCategoryOfAnIdleDraft)
{
    const Uuid id = Uuid::random();
    Change::Inputs saved;
    saved.workingSnapshot.title = "";
    saved.workingSnapshot.categoryID = "20081";
    saved.workingSnapshot.categoryPath = "Antiques > Lamps";
    saved.selectedCategory = {"112581", "Home & Garden > Lamps"};
    saved.savedDraftIdentifiedItem = "Brass lamp";

    const auto plan = Change::plan(id, saved);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->target, Change::Target::savedDraft);
    EXPECT_EQ(plan->displayName, "Brass lamp") << "an untitled draft is named by its identified item";
    EXPECT_EQ(plan->overlayDetail,
              "Changing Brass lamp to Home & Garden > Lamps and refreshing category-dependent fields.");
    EXPECT_EQ(plan->operationKind, AppOperationKind::changeSavedDraftCategory);
    EXPECT_EQ(plan->operationScope, AppOperationScope::savedDraft(id));

    auto sameID = saved;
    sameID.selectedCategory = {" 20081 ", "Other > Path"};
    EXPECT_FALSE(Change::plan(id, sameID)) << "equal ids decide even when the paths differ";
    auto noID = saved;
    noID.workingSnapshot.categoryID = "";
    noID.selectedCategory = {"", " antiques > lamps "};
    EXPECT_FALSE(Change::plan(id, noID)) << "without ids the paths decide";
    noID.selectedCategory = {"", "Antiques > Clocks"};
    EXPECT_TRUE(Change::plan(id, noID));

    auto busy = saved;
    busy.isSavedDraftChanging = true;
    busy.isPostRunDraftChanging = false;
    EXPECT_FALSE(Change::plan(id, busy));

    Change::Inputs row = saved;
    row.savedDraftIdentifiedItem.reset();
    row.successfulRunIdentifiedItem = "Radio";
    row.workingSnapshot.title = "Zenith radio";
    row.isSavedDraftChanging = true;
    const auto rowPlan = Change::plan(id, row);
    ASSERT_TRUE(rowPlan) << "the saved drafts' busy set does not hold a row back";
    EXPECT_EQ(rowPlan->target, Change::Target::postRunDraft);
    EXPECT_EQ(rowPlan->displayName, "Zenith radio");
    EXPECT_EQ(rowPlan->operationKind, AppOperationKind::changePostRunDraftCategory);
    EXPECT_EQ(rowPlan->operationScope, AppOperationScope::postRunDraft(id));
    row.isPostRunDraftChanging = true;
    EXPECT_FALSE(Change::plan(id, row));

    Change::Inputs unknown = saved;
    unknown.savedDraftIdentifiedItem.reset();
    EXPECT_FALSE(Change::plan(id, unknown)) << "neither a saved draft nor a successful run row";
}

} // namespace
} // namespace quendral
