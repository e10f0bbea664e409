#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingEditorRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
namespace Rules = ActiveListingEditorRules;

TEST(ActiveListingEditorRulesTest, TheLatestUpdateLogIsFoundByTheTrimmedLowerCasedListingID)
{
    const std::map<std::string, std::string> logs = {{"v1|2200", " /logs/ebay-active-listing-update-1.log \n"},
                                                     {"v1|3300", "   "}};
    struct Case {
        const char* label;
        std::optional<std::string> listingID;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"same id", "v1|2200", "/logs/ebay-active-listing-update-1.log"},
        {"other case and spaces around", "  V1|2200\t", "/logs/ebay-active-listing-update-1.log"},
        {"a stored path of only spaces", "v1|3300", std::nullopt},
        {"no log for the listing", "v1|4400", std::nullopt},
        {"a blank id", "  ", std::nullopt},
        {"no id", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::latestUpdateLogPath(logs, c.listingID), c.expected) << c.label;
}

TEST(ActiveListingEditorRulesTest, TheDisplayNameIsTheEditedTitleElseTheListingsElseUntitled)
{
    struct Case {
        const char* edited;
        const char* listed;
        const char* expected;
    };
    const Case cases[] = {
        {"  Brass Lamp \n", "Old Lamp", "Brass Lamp"},
        {"   ", "  Old Lamp  ", "Old Lamp"},
        {"", " \n ", "Untitled eBay Listing"},
    };
    for (const Case& c : cases) {
        SellerActiveListingEditSession session;
        session.listing.title = c.listed;
        ListingEditorSnapshot working;
        working.title = c.edited;
        EXPECT_EQ(Rules::displayName(session, working), c.expected) << c.edited << " / " << c.listed;
    }
}

TEST(ActiveListingEditorRulesTest, ThePublishAndFillLocksNeitherBlockNorOfferACancel)
{
    const auto publish = Rules::publishLock("Brass Lamp");
    EXPECT_EQ(publish.kind, AppOperationKind::updateSellerActiveListing);
    EXPECT_EQ(publish.scope, AppOperationScope::sellerActiveListings());
    EXPECT_EQ(publish.title, "Updating Live eBay Listing");
    EXPECT_EQ(publish.detail, "Updating Brass Lamp on eBay.");
    EXPECT_EQ(publish.progressLabel, "Sending changes to eBay...");
    EXPECT_FALSE(publish.isBlocking);
    EXPECT_FALSE(publish.isCancelable);
    EXPECT_FALSE(publish.relatedEntityID);
    EXPECT_FALSE(publish.logPath);
    EXPECT_EQ(publish.maxCompletedHistoryCount, 18);

    const auto fill = Rules::fillLock("Brass Lamp");
    EXPECT_EQ(fill.kind, AppOperationKind::fillSellerActiveListingSpecifics);
    EXPECT_EQ(fill.scope, AppOperationScope::sellerActiveListings());
    EXPECT_EQ(fill.title, "Filling Blank Specifics");
    EXPECT_EQ(fill.detail, "Analyzing listing photos for Brass Lamp.");
    EXPECT_EQ(fill.progressLabel, "Inferring blank item specifics...");
    EXPECT_FALSE(fill.isBlocking);
    EXPECT_FALSE(fill.isCancelable);
    EXPECT_EQ(fill.maxCompletedHistoryCount, 18);

    const Uuid id = Uuid::random();
    const auto finished = Rules::finishedLock(id, AppOperationStatus::succeeded(), "Updated Brass Lamp on eBay.",
                                              std::string("/logs/update.log"));
    EXPECT_EQ(finished.operationID, id);
    EXPECT_EQ(finished.detail, "Updated Brass Lamp on eBay.");
    EXPECT_FALSE(finished.progressLabel);
    EXPECT_FALSE(finished.relatedEntityID);
    EXPECT_EQ(finished.logPath, "/logs/update.log");
    EXPECT_EQ(finished.maxCompletedHistoryCount, 18);
}

TEST(ActiveListingEditorRulesTest, TheEditorsProviderNeedsAKeyElseTheProfilesElseTheFirstWithOne)
{
    UserProfile profile;
    profile.openAIAPIKey = "";
    profile.additionalKeys = {{Uuid::random(), "Anthropic API Key", "sk-ant"}, {Uuid::random(), "Google API Key", "g"}};
    profile.selectedLLMProvider = LLMProvider::anthropic;
    EXPECT_EQ(Rules::effectiveProvider(LLMProvider::google, profile), LLMProvider::google);
    EXPECT_EQ(Rules::effectiveProvider(LLMProvider::openAI, profile), LLMProvider::anthropic) << "OpenAI has no key";
    EXPECT_EQ(Rules::effectiveProvider(std::nullopt, profile), LLMProvider::anthropic);
    profile.selectedLLMProvider = LLMProvider::moonshot;
    EXPECT_EQ(Rules::effectiveProvider(std::nullopt, profile), LLMProvider::google) << "the first with a key";
}

TEST(ActiveListingEditorRulesTest, OnlyPlainFilesOfTheSessionsOwnFolderGoWithAFill)
{
    const test_support::ScratchFolder scratch;
    const fs::path folder = scratch / "edit-images" / "session-1";
    const fs::path outside = scratch / "elsewhere";
    fs::create_directories(folder / "nested");
    fs::create_directories(outside);
    for (const fs::path& file : {folder / "front.jpg", folder / "back.jpg", folder / "nested" / "tag.jpg",
                                 outside / "secret.jpg", scratch / "edit-images" / "neighbour.jpg"}) {
        std::ofstream(file) << "JPEG";
    }
    fs::create_symlink(outside / "secret.jpg", folder / "link-out.jpg");
    fs::create_symlink(folder / "back.jpg", folder / "link-in.jpg");

    const auto image = [](const char* storedName) { return SavedDraftImage(Uuid::random(), "IMG", storedName); };
    const std::vector<SavedDraftImage> chosen = {image("back.jpg"),
                                                 image("front.jpg"),
                                                 image("../neighbour.jpg"),
                                                 image("nested/tag.jpg"),
                                                 image("link-out.jpg"),
                                                 image("link-in.jpg"),
                                                 image("."),
                                                 image(".."),
                                                 image("missing.jpg"),
                                                 image(""),
                                                 image("nested")};
    const Rules::FillImageFiles files = Rules::fillImageFiles(Url::fromFilePath(folder), chosen);

    const fs::path resolved = fs::canonical(folder);
    EXPECT_EQ(files.files,
              (std::vector<fs::path>{resolved / "back.jpg", resolved / "front.jpg", resolved / "back.jpg"}))
        << "in the order chosen, a link inside the folder read through";
    std::set<Uuid> refused;
    for (std::size_t index : {2, 3, 4, 6, 7, 8, 9, 10}) refused.insert(chosen[index].id);
    EXPECT_EQ(files.unreadableImageIDs, refused);

    EXPECT_FALSE(Rules::sessionImageFile(*Url::parse("https://i.ebayimg.com/images/g"), "front.jpg"))
        << "a folder that is not a local path";
}

TEST(ActiveListingEditorRulesTest, ATaskBelongsOnlyToTheSessionItWasStartedFor)
{
    SellerActiveListingEditSession open;
    open.draftID = Uuid::random();
    EXPECT_TRUE(Rules::isCurrentSession(open, open.draftID));
    EXPECT_FALSE(Rules::isCurrentSession(open, Uuid::random()));
    EXPECT_FALSE(Rules::isCurrentSession(std::nullopt, open.draftID));
}

} // namespace
} // namespace quendral
