#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPoolRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralWorkflowCore/DraftEditing/ListingEditorDraft.h"

namespace quendral {
namespace {

namespace Rules = PostRunDraftPoolRules;

const Uuid poolRowA = Uuid::random();
const Uuid poolRowB = Uuid::random();
const Uuid poolRowC = Uuid::random();

TEST(PostRunDraftPoolRulesTest, TheQueueShowsOnlyInTheWorkspaceOfItsOwnPreset)
{
    using Mode = MainScreenMode;
    const struct {
        Mode mode;
        bool collapse;
        std::optional<RunPresetID> preset;
        bool shown;
    } cases[] = {
        {Mode::draftBuilder, true, RunPresetID::generalItemIdentification, true},
        {Mode::fastID, true, RunPresetID::fastItemIdentification, true},
        {Mode::fastID, true, RunPresetID::generalItemIdentification, false},
        {Mode::draftBuilder, false, RunPresetID::generalItemIdentification, false},
        {Mode::draftBuilder, true, std::nullopt, false},
        {Mode::drafts, true, RunPresetID::generalItemIdentification, false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Rules::shouldShowPostRunListingWorkspace(item.mode, item.collapse, item.preset), item.shown)
            << static_cast<int>(item.mode) << " " << item.collapse;
    }
}

TEST(PostRunDraftPoolRulesTest, TheShownQueueKeepsARowSelected)
{
    const std::vector<Uuid> display = {poolRowC, poolRowB};
    EXPECT_EQ(Rules::ensuredPostRunSelection(true, poolRowB, display), poolRowB);
    EXPECT_EQ(Rules::ensuredPostRunSelection(true, poolRowA, display), poolRowC);
    EXPECT_EQ(Rules::ensuredPostRunSelection(true, std::nullopt, display), poolRowC);
    EXPECT_EQ(Rules::ensuredPostRunSelection(true, poolRowA, {}), std::nullopt);
    EXPECT_EQ(Rules::ensuredPostRunSelection(false, poolRowA, display), poolRowA);
}

TEST(PostRunDraftPoolRulesTest, TheFallbackSnapshotLaysTheRunDefaultsOverTheProposedDraft)
{
    RowRunResult result;
    result.rowID = poolRowA;
    result.ebayTitleSuggestion = "Catan";
    result.ebayCategoryID = " 2550 ";
    result.ebayCategoryRequiredFields = "Brand";
    result.ebayCategoryFieldValuesJSON = R"({"Brand": "Kosmos"})";

    DraftSnapshotRules::RunDraftDefaults defaults;
    defaults.defaultDraftFieldValuesByFieldName = {{std::string(EbayDraftPublishFieldKey::availableQuantity), "3"},
                                                   {"Brand", "Ignored: the field has a value"}};
    std::vector<std::string> askedCategories;
    const auto lookup = [&](const std::string& categoryID) -> std::optional<DraftCategoryEditMetadata> {
        askedCategories.push_back(categoryID);
        return std::nullopt;
    };

    const ListingEditorSnapshot snapshot = Rules::postRunFallbackSnapshot(result, defaults, lookup);
    EXPECT_EQ(snapshot.title, "Catan");
    EXPECT_EQ(snapshot.fieldValuesByName.at(std::string(EbayDraftPublishFieldKey::availableQuantity)), "3");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Brand"), "Kosmos");
    EXPECT_EQ(askedCategories, std::vector<std::string>{"2550"});
    EXPECT_EQ(Rules::postRunFallbackSnapshot(result, defaults, lookup), snapshot);

    // An edit equal to the fallback is no change; any other edit is one.
    EXPECT_FALSE(Rules::hasPostRunDraftChanges(nullptr, snapshot));
    ListingEditorDraft edited(snapshot);
    EXPECT_FALSE(Rules::hasPostRunDraftChanges(&edited, snapshot));
    edited.title = "Catan (Sealed)";
    EXPECT_TRUE(Rules::hasPostRunDraftChanges(&edited, snapshot));
}

TEST(PostRunDraftPoolRulesTest, PriceTextsFormatNumbersAndKeepEverythingElse)
{
    const auto prices = [](std::string list, std::string median, std::string quickSale) {
        RowRunResult result;
        result.ebaySuggestedListPrice = std::move(list);
        result.ebayMedianPrice = std::move(median);
        result.ebayQuickSalePrice = std::move(quickSale);
        return result;
    };
    EXPECT_EQ(Rules::preferredSuggestedPriceText(prices(" ", "", "\n")), "-");
    EXPECT_EQ(Rules::preferredSuggestedPriceText(prices("$19.5 ", "20", "")), "$19.5");
    EXPECT_EQ(Rules::preferredSuggestedPriceText(prices("", " 20 ", "15")), "$20.00");
    EXPECT_EQ(Rules::preferredSuggestedPriceText(prices("about 20", "", "")), "about 20");

    const struct {
        std::string raw;
        std::string expected;
    } cases[] = {
        {"  ", "fallback text"},       {"1234.5", "$1,234.50"}, {" $12 ", "$12"},
        {"12 dollars ", "12 dollars"}, {"-3", "-$3.00"},        {"0.005", "$0.00"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Rules::draftPoolPriceDisplayText(item.raw, "fallback text"), item.expected) << item.raw;
    }
}

TEST(PostRunDraftPoolRulesTest, SelectAllNeedsExactlyTheSelectableRows)
{
    EXPECT_FALSE(Rules::areAllDraftPoolRowsSelected({}, {}));
    EXPECT_FALSE(Rules::areAllDraftPoolRowsSelected({poolRowA}, {poolRowA, poolRowB}));
    EXPECT_TRUE(Rules::areAllDraftPoolRowsSelected({poolRowA, poolRowB}, {poolRowB, poolRowA}));
    EXPECT_FALSE(Rules::areAllDraftPoolRowsSelected({poolRowA, poolRowB, poolRowC}, {poolRowA, poolRowB}));
}

TEST(PostRunDraftPoolRulesTest, APreparationGoesOnOnlyWhileItIsCurrentAndTheQueueIsOnScreen)
{
    const Uuid task = Uuid::random();
    const Rules::HydrationContinueRequest going{
        .currentTaskID = task, .taskID = task, .isPostRunListingWorkspaceShown = true};
    EXPECT_TRUE(Rules::shouldContinueHydration(going));

    auto cancelled = going;
    cancelled.isCancelled = true;
    auto superseded = going;
    superseded.currentTaskID = Uuid::random();
    auto finished = going;
    finished.currentTaskID.reset();
    auto leftWorkspace = going;
    leftWorkspace.isPostRunListingWorkspaceShown = false;
    auto newRun = going;
    newRun.isRunningRows = true;
    for (const auto& stale : {cancelled, superseded, finished, leftWorkspace, newRun}) {
        EXPECT_FALSE(Rules::shouldContinueHydration(stale));
    }

    EXPECT_TRUE(Rules::shouldKeepWaitingForListingEntries(true, true, 0));
    EXPECT_TRUE(Rules::shouldKeepWaitingForListingEntries(true, true, 79));
    EXPECT_FALSE(Rules::shouldKeepWaitingForListingEntries(true, true, 80));
    EXPECT_FALSE(Rules::shouldKeepWaitingForListingEntries(true, false, 0));
    EXPECT_FALSE(Rules::shouldKeepWaitingForListingEntries(false, true, 0));
}

} // namespace
} // namespace quendral
