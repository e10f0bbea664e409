#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralWorkflowCore/DraftEditing/DraftSaveWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishWorkflowCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"

namespace quendral {
namespace {

namespace Texts = WorkspaceDialogTexts;
using Role = WorkspaceDialogButtonRole;
using Buttons = std::vector<WorkspaceDialogButton>;

Buttons confirmThenCancel(const std::string& confirm, Role role) { return {{confirm, role}, {"Cancel", Role::cancel}}; }

TEST(WorkspaceDialogTextsTest, FixedConfirmationsAskTheirQuestionWithTheConfirmingButtonFirst)
{
    struct Case {
        WorkspaceDialogContent content;
        WorkspaceDialogContent expected;
    };
    const Case cases[] = {
        {Texts::resetConfirmation(),
         {"Reset workspace and start over?", "This clears all groups and empties the photo library.",
          confirmThenCancel("Reset Workspace", Role::destructive)}},
        {Texts::draftDeleteConfirmation(),
         {"Delete selected drafts?", "This permanently removes selected drafts and their saved photos.",
          confirmThenCancel("Delete Drafts", Role::destructive)}},
        {Texts::publishedDraftDeleteConfirmation(),
         {"Delete selected published listings?",
          "This permanently removes selected published listings and their archived photos.",
          confirmThenCancel("Delete Listings", Role::destructive)}},
        {Texts::draftPoolDeleteConfirmation(),
         {"Delete selected draft queue items?",
          "This removes selected listings from the Draft Queue before they are saved.",
          confirmThenCancel("Delete Selected", Role::destructive)}},
        {Texts::draftPhotoDeletionConfirmation("IMG_0042.HEIC"),
         {"Delete photo from draft?", "This removes \"IMG_0042.HEIC\" from this draft.",
          confirmThenCancel("Delete Photo", Role::destructive)}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.content, c.expected) << c.expected.title;
}

TEST(WorkspaceDialogTextsTest, RunConfirmationsSpeakOfTheWorkflowOnScreen)
{
    const auto fastFixed = Texts::fixedCountRunConfirmation(RunPresetID::fastItemIdentification);
    EXPECT_EQ(fastFixed.title, "Run Fast ID now?");
    EXPECT_EQ(fastFixed.message, "This commits the reviewed groups into Fast ID and starts the run immediately. "
                                 "Results will appear in Fast ID Results.");
    EXPECT_EQ(fastFixed.buttons, confirmThenCancel("Run Fast ID", Role::none));

    const auto builderFixed = Texts::fixedCountRunConfirmation(RunPresetID::generalItemIdentification);
    EXPECT_EQ(builderFixed.title, "Build drafts now?");
    EXPECT_EQ(builderFixed.message,
              "This commits the reviewed groups into Draft Builder and starts building drafts immediately. "
              "Results will appear in the Draft Queue.");
    EXPECT_EQ(builderFixed.buttons, confirmThenCancel("Build Drafts", Role::none));

    EXPECT_EQ(Texts::generalRunConfirmation(RunPresetID::generalItemIdentification).message,
              "This starts building drafts for every group currently in Draft Builder. Results will appear in the "
              "Draft Queue.");
    const auto fastGeneral = Texts::generalRunConfirmation(RunPresetID::fastItemIdentification);
    EXPECT_EQ(fastGeneral.message,
              "This starts Fast ID for every group currently in the workflow. Results will appear in Fast ID Results.");
    EXPECT_EQ(fastGeneral.buttons, confirmThenCancel("Run Fast ID", Role::none));

    // On a screen that runs nothing, the store's preset picks the wording.
    EXPECT_EQ(Texts::selectedWorkflowPresetID(MainScreenMode::runUsage, RunPresetID::fastItemIdentification),
              RunPresetID::fastItemIdentification);
    EXPECT_EQ(Texts::selectedWorkflowPresetID(MainScreenMode::draftBuilder, RunPresetID::fastItemIdentification),
              RunPresetID::generalItemIdentification);
}

TEST(WorkspaceDialogTextsTest, BuildGroupsNamesTheStoresFixedCountBeforeTheForms)
{
    struct Case {
        RunPhotosPerRowOption active;
        RunPhotosPerRowOption form;
        std::string count;
    };
    const Case cases[] = {
        {RunPhotosPerRowOption::custom, RunPhotosPerRowOption::custom, "0"},
        {RunPhotosPerRowOption::six, RunPhotosPerRowOption::three, "6"},
        {RunPhotosPerRowOption::custom, RunPhotosPerRowOption::three, "3"},
        {RunPhotosPerRowOption::twelve, RunPhotosPerRowOption::custom, "12"},
    };
    for (const Case& c : cases) {
        const auto content = Texts::fixedCountBuildConfirmation(c.active, c.form);
        EXPECT_EQ(content.message, "Photos will be sorted by filename and grouped consecutively into locked " +
                                       c.count + "-photo groups.");
        EXPECT_EQ(content.title, "Build groups from the current photo library?");
        EXPECT_EQ(content.buttons, confirmThenCancel("Build Groups", Role::none));
    }
}

TEST(WorkspaceDialogTextsTest, ResetReturnsToTheWorkflowOnScreenElseTheStoresPreset)
{
    EXPECT_EQ(Texts::resetTargetScreen(MainScreenMode::draftBuilder, RunPresetID::fastItemIdentification),
              MainScreenMode::draftBuilder);
    EXPECT_EQ(Texts::resetTargetScreen(MainScreenMode::fastID, RunPresetID::generalItemIdentification),
              MainScreenMode::fastID);
    EXPECT_EQ(Texts::resetTargetScreen(MainScreenMode::drafts, RunPresetID::fastItemIdentification),
              MainScreenMode::fastID);
    EXPECT_EQ(Texts::resetTargetScreen(MainScreenMode::sellerActiveListings, RunPresetID::generalItemIdentification),
              MainScreenMode::draftBuilder);
}

TEST(WorkspaceDialogTextsTest, DuplicateConfirmationCountsEachListingOnce)
{
    const Uuid a = Uuid::random();
    const Uuid b = Uuid::random();
    const Uuid c = Uuid::random();
    const auto one = Texts::publishedDraftDuplicateConfirmation({a, a});
    EXPECT_EQ(one.title, "Create 1 draft?");
    EXPECT_EQ(one.message, "You are going to create 1 new saved draft from published listings. Continue?");
    EXPECT_EQ(one.buttons, confirmThenCancel("Create 1 Draft", Role::none));

    const auto three = Texts::publishedDraftDuplicateConfirmation({a, b, c, b});
    EXPECT_EQ(three.title, "Create 3 drafts?");
    EXPECT_EQ(three.message, "You are going to create 3 new saved drafts from published listings. Continue?");
    EXPECT_EQ(three.buttons.front().title, "Create 3 Drafts");

    EXPECT_EQ(Texts::publishedDraftDuplicateConfirmation({}).title, "Create 0 drafts?");
}

TEST(WorkspaceDialogTextsTest, ClearCacheAlwaysNamesTheLiveEnvironment)
{
    for (EbayEnvironment picked : {EbayEnvironment::production, EbayEnvironment::sandbox}) {
        EXPECT_EQ(Texts::resolvedSellerListingsEnvironment(picked), EbayEnvironment::production);
        const auto content = Texts::sellerListingsClearCacheConfirmation(picked);
        EXPECT_EQ(content.title, "Clear cached active listings?");
        EXPECT_EQ(content.message, "This removes cached active listings, downloaded listing photos, and loaded detail "
                                   "for Live only. No changes will be made on eBay.");
        EXPECT_EQ(content.buttons, confirmThenCancel("Clear Cache", Role::destructive));
    }
}

TEST(WorkspaceDialogTextsTest, ErrorAlertTitleFollowsTheErrorElseTheWarning)
{
    struct Case {
        std::optional<std::string> error;
        std::optional<std::string> warning;
        std::string title;
        std::string message;
        /// The message's own title, when its source gives one.
        std::optional<std::string> ownTitle = std::nullopt;
    };
    const Case cases[] = {
        {std::nullopt, "Rows were trimmed.", "Notice", "Rows were trimmed."},
        {"Failed to save template: disk full", std::nullopt, "Something Went Wrong",
         "Failed to save template: disk full"},
        {"OpenAI: your API BALANCE is Empty right now.", "A warning", "AI Provider Balance Is Empty",
         "OpenAI: your API BALANCE is Empty right now."},
        {"", "A warning", "Something Went Wrong", ""},
        {"Saved 1 draft, but some groups failed:\nGroup 2: Missing source image b.jpg.", std::nullopt,
         "Draft Save Partly Failed", "Saved 1 draft, but some groups failed:\nGroup 2: Missing source image b.jpg.",
         "Draft Save Partly Failed"},
    };
    for (const Case& c : cases) {
        std::optional<StoreMessage> message;
        if (c.error) {
            message = StoreMessage{.id = Uuid::random(),
                                   .slot = MessageSource::draftSave,
                                   .text = *c.error,
                                   .telling = {.title = c.ownTitle}};
        }
        const auto alert = Texts::errorAlert(message ? &*message : nullptr, c.warning);
        ASSERT_TRUE(alert.has_value());
        EXPECT_EQ(alert->title, c.title);
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttons, (Buttons{{"OK", Role::none}}));
    }
    EXPECT_FALSE(Texts::errorAlert(nullptr, std::nullopt).has_value());
}

TEST(WorkspaceDialogTextsTest, DraftAlertsQuoteTheirContexts)
{
    const auto duplicate = Texts::exactDuplicateAlert({.existingDraftID = Uuid::random(), .attemptedTitle = "Lamp"});
    EXPECT_EQ(duplicate.title, "Already Saved");
    EXPECT_EQ(duplicate.message, "A matching draft already exists for \"Lamp\". Open the existing draft or cancel.");
    EXPECT_EQ(duplicate.buttons, (Buttons{{"Open Existing Draft", Role::none}, {"OK", Role::cancel}}));

    DraftBulkPublishFailureAlertContext failure;
    failure.failedCount = 1;
    const auto bulk = Texts::bulkPublishFailureAlert(failure);
    EXPECT_EQ(bulk.title, "1 Draft Failed to Publish");
    EXPECT_EQ(bulk.message, failure.message());
    EXPECT_EQ(bulk.buttons, (Buttons{{"OK", Role::none}}));
}

TEST(WorkspaceDialogTextsTest, SaveConflictOffersCopyReplaceOrCancel)
{
    const auto general = Texts::draftSaveConflictConfirmation(std::nullopt);
    EXPECT_EQ(general.title, "Draft title already exists");
    EXPECT_EQ(general.message, "One or more selected listings already use the same title as an existing saved draft.");
    EXPECT_EQ(
        general.buttons,
        (Buttons{{"Save as Copy", Role::none}, {"Replace Existing", Role::destructive}, {"Cancel", Role::cancel}}));

    PendingDraftSaveRequest pending;
    pending.titleConflicts.push_back({.rowID = Uuid::random(),
                                      .attemptedTitle = "Brass Lamp",
                                      .conflictingDraftIDs = {Uuid::random()},
                                      .conflictingDraftTitles = {"Brass Lamp"}});
    EXPECT_EQ(Texts::draftSaveConflictConfirmation(pending).message,
              "A saved draft already uses \"Brass Lamp\". Choose Save as Copy, Replace Existing, or Cancel.");
}

TEST(WorkspaceDialogTextsTest, PublishConfirmationOffersOnlyOkWhileNothingIsReady)
{
    struct Case {
        DraftPublishConfirmationCounts counts;
        std::string title;
        Buttons buttons;
    };
    const Case cases[] = {
        {{.totalCount = 2, .readyCount = 0, .blockedCount = 2}, "No drafts ready to publish", {{"OK", Role::cancel}}},
        {{.totalCount = 1, .readyCount = 1}, "Confirm eBay publish?", confirmThenCancel("Publish 1 draft", Role::none)},
        {{.totalCount = 5, .readyCount = 4, .busyCount = 1},
         "Confirm eBay publish?",
         confirmThenCancel("Publish 4 drafts", Role::none)},
    };
    for (const Case& c : cases) {
        const DraftPublishConfirmationContext context(DraftPublishConfirmationScope::savedDraftBulk({}), c.counts);
        const auto content = Texts::draftPublishConfirmation(context);
        EXPECT_EQ(content.title, c.title);
        EXPECT_EQ(content.buttons, c.buttons) << c.title;
        EXPECT_FALSE(content.message.empty());
    }
}

} // namespace
} // namespace quendral
