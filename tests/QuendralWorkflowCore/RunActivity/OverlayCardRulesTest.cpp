#include "QuendralWorkflowCore/RunActivity/OverlayCardRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace OverlayCardRules;

AppOperationLock overlayLock(AppOperationKind kind, AppOperationStatus status, bool cancelable,
                             std::optional<std::string> label = std::nullopt)
{
    return {.id = Uuid::random(),
            .kind = kind,
            .scope = AppOperationScope::workspace(),
            .title = "Working",
            .detail = "Step 2 of 5",
            .isBlocking = true,
            .isCancelable = cancelable,
            .status = status,
            .progressLabel = std::move(label)};
}

TEST(OverlayCardRulesTest, ABlockingLockShowsItsRowsAndStopByKindAndStatus)
{
    struct Case {
        AppOperationKind kind;
        AppOperationStatus status;
        bool cancelable;
        std::optional<std::string> label;
        std::vector<Row> rows;
        std::optional<StopButton> button;
    };
    const Row paused{"Changes are paused until this operation finishes.", RowStyle::note};
    const Row detail{"Step 2 of 5", RowStyle::detail};
    const std::vector<Case> cases{
        {AppOperationKind::identificationRun,
         AppOperationStatus::running(),
         true,
         " Group 1 ",
         {{" Group 1 ", RowStyle::accent}, detail, paused},
         StopButton{"Stop Safely", true}},
        {AppOperationKind::identificationRun,
         AppOperationStatus::cancelRequested(),
         true,
         "Stopping...",
         {{"Stopping...", RowStyle::accent},
          detail,
          {"Finishing the current group before draft building stops.", RowStyle::warning},
          paused},
         StopButton{"Stopping...", false}},
        {AppOperationKind::syncEbayAccountData,
         AppOperationStatus::running(),
         true,
         " \n ",
         {detail, paused},
         StopButton{"Cancel Refresh", true}},
        {AppOperationKind::syncEbaySellerListings,
         AppOperationStatus::cancelRequested(),
         true,
         std::nullopt,
         {detail, {"Finishing the current eBay listings step before stopping.", RowStyle::warning}, paused},
         StopButton{"Stopping...", false}},
        {AppOperationKind::syncEbaySellerListings,
         AppOperationStatus::running(),
         true,
         "",
         {detail, paused},
         StopButton{"Cancel Sync", true}},
        {AppOperationKind::bulkPublishSavedDrafts,
         AppOperationStatus::cancelRequested(),
         true,
         std::nullopt,
         {detail, {"Stopping the active operation safely.", RowStyle::warning}, paused},
         StopButton{"Stopping...", false}},
        {AppOperationKind::publishSavedDraft,
         AppOperationStatus::running(),
         true,
         std::nullopt,
         {detail, paused},
         StopButton{"Cancel", true}},
        {AppOperationKind::saveRowsAsDrafts,
         AppOperationStatus::running(),
         true,
         "Copying photo 3 of 24...",
         {{"Copying photo 3 of 24...", RowStyle::accent}, detail, paused},
         StopButton{"Cancel", true}},
        {AppOperationKind::changeSavedDraftCategory,
         AppOperationStatus::running(),
         false,
         std::nullopt,
         {detail, paused},
         std::nullopt},
    };
    for (const auto& c : cases) {
        const OverlayCard card = blockingOperationCard(overlayLock(c.kind, c.status, c.cancelable, c.label));
        EXPECT_EQ(card.title, "Working");
        EXPECT_EQ(card.rows, c.rows) << static_cast<int>(c.kind);
        EXPECT_EQ(card.stopButton, c.button) << static_cast<int>(c.kind);
        EXPECT_EQ(card.maximumWidth, 500);
        EXPECT_EQ(card.passesClicksThrough, c.kind == AppOperationKind::identificationRun);
        // A wait for draft saves is told as it ends: its card goes with it, the others fade out.
        EXPECT_EQ(card.leavesAtOnce, c.kind == AppOperationKind::saveRowsAsDrafts) << static_cast<int>(c.kind);
    }
}

TEST(OverlayCardRulesTest, APublishStopTurnsTheButtonMutedAndDisabledWithTheScopesNote)
{
    const DraftPublishOverlayContext bulk("Publishing 3 Drafts", "Draft 1 of 3",
                                          DraftPublishOverlayScope::savedDraftBulk);
    const DraftPublishOverlayContext single("Publishing Draft", "Uploading photos",
                                            DraftPublishOverlayScope::postRunDraftSingle);
    const Row paused{"Draft editing is temporarily paused until publishing finishes.", RowStyle::note};

    EXPECT_EQ(draftPublishCard(bulk, false).rows, (std::vector<Row>{{"Draft 1 of 3", RowStyle::detail}, paused}));
    EXPECT_EQ(draftPublishCard(bulk, false).stopButton, (StopButton{"Stop Safely", true, ButtonTint::accent}));
    EXPECT_EQ(draftPublishCard(bulk, true).stopButton, (StopButton{"Stopping...", false, ButtonTint::mutedInk}));
    EXPECT_EQ(draftPublishCard(bulk, true).rows[1].text,
              "Stopping after the current draft finishes. No additional drafts will be published.");
    EXPECT_EQ(draftPublishCard(single, false).stopButton, (StopButton{"Cancel Publish", true, ButtonTint::accent}));
    EXPECT_EQ(draftPublishCard(single, true).stopButton, (StopButton{"Canceling...", false, ButtonTint::mutedInk}));
    EXPECT_EQ(draftPublishCard(single, true).rows[1],
              (Row{"Canceling the active publish request. The draft will remain available if the upload is "
                   "interrupted.",
                   RowStyle::accent}));
    EXPECT_EQ(draftPublishCard(single, true).title, "Publishing Draft");
    EXPECT_FALSE(draftPublishCard(bulk, false).leavesAtOnce) << "a publish's overlay fades out";
}

TEST(OverlayCardRulesTest, TheCategoryChangeAndDraftPoolCardsHaveNoStop)
{
    const OverlayCard category = draftCategoryChangeCard("Updating eBay Category", "Moving to LEGO Sets");
    EXPECT_EQ(category.rows.front(), (Row{"Moving to LEGO Sets", RowStyle::detail}));
    EXPECT_FALSE(category.stopButton);
    EXPECT_DOUBLE_EQ(category.dimOpacity, 0.18);
    EXPECT_EQ(category.maximumWidth, 460);
    const OverlayCard pool = postRunDraftPoolHydrationCard();
    EXPECT_EQ(pool.title, "Drafts Are Building");
    EXPECT_EQ(pool.rows.back().text, "The screen will unlock automatically when the draft pool is ready.");
    EXPECT_FALSE(pool.stopButton);
    EXPECT_DOUBLE_EQ(pool.dimOpacity, 0.22);
}

} // namespace
} // namespace quendral
