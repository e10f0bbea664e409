#include "QuendralWorkflowCore/ActivityCenter/ActivityOperationRow.h"
#include "QuendralWorkflowCore/OperationLocks/DraftSaveWaitRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace ActivityOperationRow;

TEST(ActivityOperationRowTest, RevealTitlesFollowTheScopeThenTheAppWideKind)
{
    struct Case {
        AppOperationScope scope;
        AppOperationKind kind;
        std::optional<std::string> title;
    };
    const Uuid draft = Uuid::random();
    const std::vector<Case> cases{
        {AppOperationScope::savedDraft(draft), AppOperationKind::publishSavedDraft, "Open Draft"},
        {AppOperationScope::postRunDraft(draft), AppOperationKind::changePostRunDraftCategory, "Open Draft Builder"},
        {AppOperationScope::workspace(), AppOperationKind::syncEbaySellerListings, "Open Draft Builder"},
        {AppOperationScope::sellerActiveListings(), AppOperationKind::updateSellerActiveListing, "Open eBay Listings"},
        {AppOperationScope::accountSheet(), AppOperationKind::syncEbayAccountData, "Open eBay Account"},
        {AppOperationScope::app(), AppOperationKind::identificationRun, "Open Draft Builder"},
        {AppOperationScope::app(), AppOperationKind::bulkPublishPostRunDrafts, "Open Draft Builder"},
        {AppOperationScope::app(), AppOperationKind::bulkPublishSavedDrafts, "Open Drafts"},
        {AppOperationScope::app(), AppOperationKind::fillSellerActiveListingSpecifics, "Open eBay Listings"},
        {AppOperationScope::app(), AppOperationKind::syncEbayAccountData, "Open eBay Account"},
        {AppOperationScope::app(), AppOperationKind::publishSavedDraft, std::nullopt},
        {AppOperationScope::app(), AppOperationKind::changeSavedDraftCategory, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(revealTitle({.kind = c.kind, .scope = c.scope}), c.title) << static_cast<int>(c.kind);
    }
}

TEST(ActivityOperationRowTest, StatusAndCancelabilityChooseTheWordTintAndLastButton)
{
    struct Case {
        AppOperationKind kind;
        AppOperationStatus status;
        bool cancelable;
        std::string word;
        StatusTint tint;
        EndButton button;
        std::string buttonTitle;
    };
    const std::vector<Case> cases{
        {AppOperationKind::identificationRun, AppOperationStatus::running(), true, "Active", StatusTint::accent,
         EndButton::stop, "Stop"},
        {AppOperationKind::syncEbayAccountData, AppOperationStatus::running(), true, "Active", StatusTint::accent,
         EndButton::stop, "Cancel"},
        {AppOperationKind::syncEbaySellerListings, AppOperationStatus::cancelRequested(), true, "Stopping",
         StatusTint::warning, EndButton::stopping, "Stopping..."},
        {AppOperationKind::changeSavedDraftCategory, AppOperationStatus::running(), false, "Active", StatusTint::accent,
         EndButton::none, ""},
        {AppOperationKind::identificationRun, AppOperationStatus::canceled(), true, "Canceled", StatusTint::mutedInk,
         EndButton::dismiss, "Dismiss"},
        {AppOperationKind::publishSavedDraft, AppOperationStatus::succeeded(), false, "Done", StatusTint::success,
         EndButton::dismiss, "Dismiss"},
        {AppOperationKind::publishSavedDraft, AppOperationStatus::failed(std::string(400, 'x')), false, "Failed",
         StatusTint::danger, EndButton::dismiss, "Dismiss"},
        // Drafts saved beside rows that failed: neither done nor failed.
        {AppOperationKind::saveRowsAsDrafts, AppOperationStatus::partlySucceeded("Saved 1 draft; 1 row was not saved."),
         true, "Done in part", StatusTint::warning, EndButton::dismiss, "Dismiss"},
    };
    for (const auto& c : cases) {
        const AppOperationLock lock{.kind = c.kind, .isCancelable = c.cancelable, .status = c.status};
        EXPECT_EQ(statusText(c.status), c.word);
        EXPECT_EQ(statusTint(c.status), c.tint);
        EXPECT_EQ(endButton(lock), c.button) << c.word;
        EXPECT_EQ(endButtonTitle(lock), c.buttonTitle) << c.word;
    }
}

TEST(ActivityOperationRowTest, BlankLabelsAndLogPathsShowNothingAndSymbolsFollowTheKind)
{
    EXPECT_EQ(progressLine({.progressLabel = " \n\t"}), std::nullopt);
    EXPECT_EQ(progressLine({.progressLabel = " Page 2 "}), " Page 2 ");
    EXPECT_EQ(progressLine({}), std::nullopt);
    EXPECT_FALSE(showsOpenLog({.logPath = "  \n"}));
    EXPECT_FALSE(showsOpenLog({}));
    EXPECT_TRUE(showsOpenLog({.logPath = "/data/logs/run.log"}));
    EXPECT_EQ(symbolName(AppOperationKind::bulkPublishPostRunDrafts), "arrow.up.circle.fill");
    EXPECT_EQ(symbolName(AppOperationKind::syncEbaySellerListings), "shippingbox.circle.fill");
    EXPECT_EQ(symbolName(AppOperationKind::changePostRunDraftCategory), "tag.fill");
}

TEST(ActivityOperationRowTest, AFailedOperationShowsItsFailureNotTheLastPhaseItReached)
{
    EXPECT_EQ(progressLine({.status = AppOperationStatus::failed("Network offline."), .progressLabel = "Starting..."}),
              "Network offline.");
    EXPECT_EQ(progressLine({.status = AppOperationStatus::failed(" "), .progressLabel = "Stopping safely..."}),
              std::nullopt);
    EXPECT_EQ(progressLine({.status = AppOperationStatus::canceled(), .progressLabel = "Stopped safely"}),
              "Stopped safely");
}

// A wait for draft saves ends on a word of its own, whatever became of them:
// that is what its row reads, in the failure's colour, not the failure's message.
TEST(ActivityOperationRowTest, AWaitForDraftSavesReadsTheWordItsEndingChose)
{
    const auto ended = [](const DraftSaveWaitRules::Ended& what) {
        const DraftSaveWaitRules::Ending ending = DraftSaveWaitRules::ending(what);
        return progressLine({.kind = AppOperationKind::saveRowsAsDrafts,
                             .status = ending.status,
                             .progressLabel = ending.progressLabel});
    };
    EXPECT_EQ(ended({.savedDrafts = 2, .partlyFailedRows = 2}), "Saved in part");
    EXPECT_EQ(ended({.savedDrafts = 1, .failed = 1, .failedRows = 1}), "Saved in part");
    EXPECT_EQ(ended({.failed = 1, .failedRows = 2}), "Save failed");
    EXPECT_EQ(ended({.savedDrafts = 1}), "Photos copied");
    EXPECT_EQ(ended({.cancelAsked = true, .stopped = 1, .stoppedRows = 1}), "Save canceled");
}

} // namespace
} // namespace quendral
