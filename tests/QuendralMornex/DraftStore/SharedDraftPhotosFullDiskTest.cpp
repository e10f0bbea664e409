// Two saved drafts under one id (another writer's file, a hand merge) on a
// draft photo folder that is full (a small tmpfs mounted over it): the later
// is given an id of its own, but its own copies of the photo files it shares
// cannot be made. The seller is told so, as news about the seller workspace;
// deleting or publishing the other leaves every photo the copy still names;
// the copies are tried again by a later save once there is room; and after a
// relaunch every draft shows all of its photos.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"
#include "support/ImageFixtures.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct SharedDraftPhotosFullDiskTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    fs::path photos() { return store().backings().draftImagesDirectoryPath; }

    /// A saved draft with one photo file of its own in the draft photo folder.
    SavedListingDraft oneQuickDraft(const std::string& title, const std::string& photoName)
    {
        SavedListingDraft made = makeDraft();
        made.id = Uuid::random();
        made.identifiedItem = made.editorSnapshot.title = title;
        for (const SavedDraftImage& image : made.images) fs::remove(photos() / image.storedFilename);
        const std::string stored = Uuid::random().uuidString() + ".jpg";
        files::writeAtomically(photos() / stored, test::smallJpeg(title));
        made.images = {SavedDraftImage(Uuid::random(), photoName, stored, 0)};
        return made;
    }

    /// The same draft as another writer copied it: same id, another title.
    static SavedListingDraft copyOf(const SavedListingDraft& original)
    {
        SavedListingDraft copy = original;
        copy.identifiedItem = copy.editorSnapshot.title = original.editorSnapshot.title + " again";
        return copy;
    }

    /// Takes every byte the disk under `folder` has left.
    static void fillDisk(const fs::path& folder)
    {
        const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        const std::string block(4096, 'f');
        while (::write(file, block.data(), block.size()) > 0) {}
        ::close(file);
    }

    const SavedListingDraft& shown(const std::string& title)
    {
        for (const SavedListingDraft& listed : store().drafts()->savedDrafts()) {
            if (listed.editorSnapshot.title == title) return listed;
        }
        ADD_FAILURE() << "no saved draft titled " << title;
        static const SavedListingDraft none;
        return none;
    }

    static std::vector<std::string> storedNames(const SavedListingDraft& listed)
    {
        std::vector<std::string> names;
        for (const SavedDraftImage& image : listed.images) names.push_back(image.storedFilename);
        return names;
    }

    /// Every photo the draft names lies in the folder.
    void expectEveryPhotoOf(const std::string& title)
    {
        const SavedListingDraft& listed = shown(title);
        EXPECT_FALSE(listed.images.empty()) << title;
        for (const std::string& name : storedNames(listed)) EXPECT_TRUE(fs::exists(photos() / name)) << title;
    }
};

TEST_F(SharedDraftPhotosFullDiskTest, ACopyWhosePhotosCouldNotBeCopiedKeepsThemThroughADeleteAPublishAndARelaunch)
{
    // Signed in as a launch finds it: the profile and its secrets kept.
    signIn();
    store().saveProfileToDisk();
    store().profileSecretsStore().persistFrom(store().profile());
    storeCategory();
    fs::create_directories(photos());
    const test_support::SmallDisk disk(photos(), "size=512k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";

    const SavedListingDraft card = makeDraft();
    const SavedListingDraft lamp = oneQuickDraft("Brass desk lamp", "lamp.jpg");
    const SavedListingDraft vase = oneQuickDraft("Blue glass vase", "vase.jpg");
    draftFiles().saveSavedDrafts({card, copyOf(card), lamp, copyOf(lamp), vase, copyOf(vase)});
    fillDisk(photos());

    // The launch: the later of each pair gets an id of its own, and is told
    // about, not as something that went wrong.
    reopenStore();
    cacheAccountData();
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 6u);
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    const std::string lampTold =
        "Two saved drafts in saved-drafts.json had the same id: both are kept, and the later, \"Brass desk lamp "
        "again\", now has an id of its own. Its photo lamp.jpg could not be copied for it (No space left on device), "
        "so both drafts show the one file until a later save can copy it.";
    const std::string cardTold =
        "Two saved drafts in saved-drafts.json had the same id: both are kept, and the later, \"" +
        card.editorSnapshot.title +
        " again\", now has an id of its own. Its photos front.jpg, back.jpg, slab.jpg could not be copied for it (No "
        "space left on device), so both drafts show the same files until a later save can copy them.";
    const std::string notice = store().sellerWorkspaceNotice().value_or("");
    EXPECT_NE(notice.find(lampTold), std::string::npos) << notice;
    EXPECT_NE(notice.find(cardTold), std::string::npos) << notice;
    const auto alert = WorkspaceDialogTexts::errorAlert(
        store().lastErrorMessages().empty() ? nullptr : &store().lastErrorMessages().front(), std::nullopt,
        store().sellerWorkspaceNotice());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "About Your Seller Workspace");
    const std::string lampAgain = lamp.editorSnapshot.title + " again";
    const std::string cardAgain = card.editorSnapshot.title + " again";
    const std::string vaseAgain = vase.editorSnapshot.title + " again";
    EXPECT_EQ(storedNames(shown(lampAgain)), storedNames(lamp)) << "the copy could not be made";

    // Deleting the first of a pair, the disk still full: the photo the other names stays.
    store().drafts()->deleteSavedDrafts({lamp.id});
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    expectEveryPhotoOf(lampAgain);

    // Publishing the first of another pair: the archive takes the draft's
    // photos, but not those its copy names.
    draft = shown(card.editorSnapshot.title);
    EXPECT_EQ(publish().listingID, listingID);
    EXPECT_EQ(store().drafts()->savedDraftWithID(card.id), nullptr);
    expectEveryPhotoOf(cardAgain);

    // Room made, the next save copies the photo the vase's copy still shares.
    fs::remove(photos() / "filler");
    ListingEditorSnapshot edited = shown(lampAgain).editorSnapshot;
    edited.description = "Polished, with a new cord.";
    ASSERT_EQ(store().drafts()->updateSavedDraft({.draftID = shown(lampAgain).id, .snapshot = edited, .savedAt = now},
                                                 nullptr),
              SavedDraftUpdateResult::saved());
    store().drafts()->files().flushSavedDraftWrites();
    ASSERT_EQ(shown(vaseAgain).images.size(), 1u);
    EXPECT_NE(storedNames(shown(vaseAgain)), storedNames(vase)) << "a copy of its own";
    EXPECT_EQ(files::readFile(photos() / storedNames(shown(vaseAgain))[0]), test::smallJpeg(vase.editorSnapshot.title));

    // After a relaunch every draft shows every photo it names, and nothing is told.
    reopenStore();
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    EXPECT_EQ(store().sellerWorkspaceNotice(), std::nullopt);
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 4u);
    for (const std::string& title : {lampAgain, cardAgain, vase.editorSnapshot.title, vaseAgain})
        expectEveryPhotoOf(title);
    EXPECT_EQ(files::readFile(photos() / storedNames(shown(lampAgain))[0]), test::smallJpeg(lamp.editorSnapshot.title));
}

} // namespace
} // namespace quendral
