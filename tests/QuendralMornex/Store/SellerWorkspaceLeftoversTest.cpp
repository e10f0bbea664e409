// What older versions and crashes left in the data folder, as the next
// launch or sign-in meets it: a pending workspace holding copies of another
// seller's drafts, and the temporaries of whole writes a kill cut short.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

/// A draft with one photo, written into `imagesFolder`.
SavedListingDraft leftoverDraft(const std::string& title, const fs::path& imagesFolder, Date createdAt)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.createdAt = createdAt;
    draft.lastSavedAt = createdAt;
    draft.identifiedItem = title;
    draft.editorSnapshot.title = title;
    const std::string photo = Uuid::random().uuidString() + ".jpg";
    files::createDirectories(imagesFolder);
    files::writeAtomically(imagesFolder / photo, "photo of " + title);
    draft.images.emplace_back(Uuid::random(), "front.jpg", photo, 0);
    return draft;
}

std::vector<std::string> leftoverTitles(const std::vector<SavedListingDraft>& drafts)
{
    std::vector<std::string> titles;
    for (const SavedListingDraft& draft : drafts) titles.push_back(draft.editorSnapshot.title);
    return titles;
}

std::vector<std::string> leftoverFiles(const fs::path& folder)
{
    std::vector<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// The seller signs in on the fixture's folder, as "<user id> shop".
void signInLeftoverSeller(test_support::AppStoreFixture& folder, const SellerWorkspaceID& seller)
{
    folder.store().activateSellerWorkspace(
        {.userId = seller.userID, .username = seller.userID + " shop", .registrationMarketplaceId = "EBAY_US"},
        seller.environment);
}

// Seller S signed in; an older version then wrote S's drafts, as they were,
// into the pending workspace as well. The next seller T signs in: T gets
// only work of the pending workspace's own; S keeps (and merges) theirs; a
// copy of a draft S has since published reaches no seller's saved drafts,
// unless it was edited after the publish, when it goes back to S with its
// edits; a draft no seller's records name is T's own, photos missing or
// not; and what happened to which drafts is told.
TEST(SellerWorkspaceLeftoversTest, APendingCopyOfAnotherSellersDraftsGoesBackToThatSellerNotToTheNextOne)
{
    enum class Leftover {
        copies,
        copiesAndOwnWork,
        aNewerCopy,
        keptPublishedAndDeleted,
        aPhotoNamedOutside,
        publishedThenEdited
    };
    struct Row {
        const char* name;
        Leftover leftover;
        std::vector<std::string> shownToT;
        std::vector<std::string> ofS;
        std::vector<std::string> told;
        std::vector<std::string> keptApart;
        /// The photo files T's folder ends with.
        std::size_t photosOfT = 0;
    };
    const std::vector<Row> rows = {
        {"a copy of S's drafts",
         Leftover::copies,
         {},
         {"Clock", "Lamp"},
         {"2 drafts saved before signing in were copies of drafts in the workspace of seller-s shop: they went back "
          "there, merged with that seller's drafts, and not into this seller's workspace."},
         {}},
        {"the copy and work of the pending workspace's own",
         Leftover::copiesAndOwnWork,
         {"Vase"},
         {"Clock", "Lamp"},
         {"2 drafts saved before signing in were copies"},
         {},
         1},
        {"a copy edited after S's own last save",
         Leftover::aNewerCopy,
         {},
         {"Clock", "Lamp, rewired"},
         {"1 draft saved before signing in was a copy of a draft in the workspace of seller-s shop: it went back "
          "there"},
         {}},
        {"copies of drafts S kept, published and deleted since",
         Leftover::keptPublishedAndDeleted,
         {"Chair"},
         {"Clock", "Lamp"},
         {"1 draft saved before signing in was a copy of a draft in the workspace of seller-s shop: it went back there",
          "1 draft saved before signing in was a copy of a draft that seller-s shop has published: it stays in that "
          "seller's published history, and not among this seller's saved drafts.",
          "1 draft saved before signing in is in this seller's saved drafts with photos missing: \"Chair\" lacks "
          "front.jpg."},
         {}},
        {"a copy naming a photo outside its folder",
         Leftover::aPhotoNamedOutside,
         {},
         {"Clock", "Lamp"},
         {"1 draft saved before signing in was a copy"},
         {}},
        {"a copy of a draft S published, edited after the publish",
         Leftover::publishedThenEdited,
         {},
         {"Clock", "Lamp", "Stool, polished"},
         {"1 draft saved before signing in was a copy of a draft that seller-s shop has published, edited since: it "
          "went back to the saved drafts of seller-s shop with those edits, and not into this seller's workspace."},
         {}},
    };
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::AppStoreFixture folder;
        const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
        const auto pathsOfS = storage.workspacePaths(sellerS);
        const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
        const auto unclaimed = storage.unclaimedDraftsPaths(EbayEnvironment::production);
        signInLeftoverSeller(folder, sellerS);
        const Date created = date::fromUnixSeconds(1'790'000'000);
        const SavedListingDraft lamp = leftoverDraft("Lamp", pathsOfS.draftImagesDirectoryPath, created);
        const SavedListingDraft clock = leftoverDraft("Clock", pathsOfS.draftImagesDirectoryPath,
                                                      created + std::chrono::minutes(1));
        std::vector<SavedListingDraft> copies{clock, lamp};
        std::vector<PublishedDraftRecord> publishedByS;
        const fs::path bystander = folder.appFolder / "bystander.txt";
        if (row.leftover == Leftover::copiesAndOwnWork) {
            copies.push_back(leftoverDraft("Vase", pending.draftImagesDirectoryPath, created - std::chrono::hours(1)));
        }
        if (row.leftover == Leftover::aNewerCopy) {
            // Edited where it lay, with a photo of its own.
            SavedListingDraft rewired = leftoverDraft("Lamp, rewired", pending.draftImagesDirectoryPath, created);
            rewired.id = lamp.id;
            rewired.lastSavedAt = created + std::chrono::hours(2);
            copies = {rewired};
        }
        if (row.leftover == Leftover::keptPublishedAndDeleted) {
            // Their photos went with the publish and the deletion.
            const fs::path gone = folder.appFolder / "gone";
            const SavedListingDraft stool = leftoverDraft("Stool", gone, created - std::chrono::minutes(1));
            const SavedListingDraft chair = leftoverDraft("Chair", gone, created - std::chrono::minutes(2));
            fs::remove_all(gone);
            publishedByS = {test_support::publishedRecordOf(stool)};
            copies = {clock, stool, chair};
        }
        if (row.leftover == Leftover::publishedThenEdited) {
            // Published from S's list; the pending copy edited after, with a photo of its own.
            const SavedListingDraft stool = leftoverDraft("Stool", pathsOfS.publishedDraftImagesFolder,
                                                          created - std::chrono::minutes(1));
            publishedByS = {test_support::publishedRecordOf(stool)};
            SavedListingDraft polished = leftoverDraft("Stool, polished", pending.draftImagesDirectoryPath,
                                                       created - std::chrono::minutes(1));
            polished.id = stool.id;
            polished.lastSavedAt = created + std::chrono::hours(3);
            copies = {polished};
        }
        if (row.leftover == Leftover::aPhotoNamedOutside) {
            SavedListingDraft outside = clock;
            outside.images[0].storedFilename = "../../../../../bystander.txt";
            files::writeAtomically(bystander, "not a photo");
            fs::create_directories(pending.draftImagesDirectoryPath);
            copies = {outside};
        }
        // Laid out while no store is open, as the older version left it.
        folder.closeStore();
        test_support::workspaceDraftFiles(pathsOfS).saveSavedDrafts({clock, lamp});
        if (!publishedByS.empty()) test_support::workspaceDraftFiles(pathsOfS).savePublishedDrafts(publishedByS);
        test_support::workspaceDraftFiles(pending).saveSavedDrafts(copies);
        AppStore& store = folder.reopenStore();
        ASSERT_EQ(leftoverTitles(store.drafts()->savedDrafts()), (std::vector<std::string>{"Clock", "Lamp"}));
        folder.told.clear();

        store.activateSellerWorkspace({.userId = sellerT.userID, .registrationMarketplaceId = "EBAY_US"},
                                      EbayEnvironment::production);

        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerT);
        EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()), row.shownToT);
        for (const std::string& told : row.told) {
            EXPECT_EQ(folder.timesTold(told), 1u) << told << "\n" << testing::PrintToString(folder.told);
        }
        EXPECT_FALSE(fs::exists(pending.rootFolder));
        // On disk: T's folder holds only the pending workspace's own work and its photos.
        const auto pathsOfT = storage.workspacePaths(sellerT);
        EXPECT_EQ(leftoverTitles(test_support::workspaceDraftFiles(pathsOfT).loadSavedDrafts()), row.shownToT);
        EXPECT_EQ(leftoverFiles(pathsOfT.draftImagesDirectoryPath).size(), row.photosOfT);
        const std::vector<SavedListingDraft> ofS = test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts();
        EXPECT_EQ(leftoverTitles(ofS), row.ofS);
        for (const SavedListingDraft& draft : ofS) {
            for (const SavedDraftImage& image : draft.images) {
                EXPECT_TRUE(fs::exists(pathsOfS.draftImagesDirectoryPath / image.storedFilename))
                    << draft.identifiedItem;
            }
        }
        if (row.leftover == Leftover::aNewerCopy) {
            const auto merged = std::find_if(ofS.begin(), ofS.end(),
                                             [&](const auto& draft) { return draft.id == lamp.id; });
            ASSERT_NE(merged, ofS.end());
            ASSERT_EQ(merged->versionHistory.size(), 1u) << "S's own save is kept among the versions";
            EXPECT_EQ(merged->versionHistory[0].snapshot.decoded().title, "Lamp");
        }
        // What no seller holds is kept where the seller was told.
        EXPECT_EQ(leftoverTitles(test_support::workspaceDraftFiles(unclaimed).loadSavedDrafts()), row.keptApart);
        if (!row.keptApart.empty()) {
            EXPECT_EQ(folder.timesTold(unclaimed.rootFolder.string() + ", not put into this seller's workspace."), 1u);
        }
        if (row.leftover == Leftover::aPhotoNamedOutside) {
            EXPECT_TRUE(fs::exists(bystander)) << "a photo name reaches no file outside the photo folders";
        }
        // S sees the same, in the application, with their published history as it was.
        store.switchSellerWorkspace(sellerS);
        EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()), row.ofS);
        EXPECT_EQ(store.drafts()->publishedDrafts().size(), publishedByS.size());
    }
}

// The seller signing in meets their own work: new drafts saved while signed
// out, one whose only photo file was lost since and one that lost 1 of its
// 3, stay with them, the lost photos named; a copy of a draft they have
// published leaves the saved drafts, and the sentence says it is theirs.
TEST(SellerWorkspaceLeftoversTest, TheSellerSigningInKeepsTheirOwnNewDraftsAndHearsOfTheirOwnPublishedCopy)
{
    enum class Leftover { newDraftsMissingPhotos, ownPublishedCopy };
    struct Row {
        const char* name;
        Leftover leftover;
        std::vector<std::string> ofS;
        std::string told;
    };
    const std::vector<Row> rows = {
        {"new drafts whose photo files were lost",
         Leftover::newDraftsMissingPhotos,
         {"Vase", "Lamp", "Clock"},
         "2 drafts saved before signing in are in this seller's saved drafts with photos missing: \"Vase\" lacks "
         "side.jpg; \"Lamp\" lacks front.jpg."},
        {"a copy of a draft this seller published",
         Leftover::ownPublishedCopy,
         {},
         "1 draft saved before signing in was a copy of a draft that this seller, seller-s shop, has published: it "
         "stays in the published history of seller-s shop, and not among the saved drafts."},
    };
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::AppStoreFixture folder;
        const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
        const auto pathsOfS = storage.workspacePaths(sellerS);
        const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
        const Date created = date::fromUnixSeconds(1'790'000'000);
        std::vector<SavedListingDraft> pendingDrafts;
        std::vector<PublishedDraftRecord> publishedByS;
        if (row.leftover == Leftover::newDraftsMissingPhotos) {
            folder.store();
            SavedListingDraft vase = leftoverDraft("Vase", pending.draftImagesDirectoryPath,
                                                   created + std::chrono::minutes(2));
            for (const char* side : {"side.jpg", "back.jpg"}) {
                const std::string photo = Uuid::random().uuidString() + ".jpg";
                files::writeAtomically(pending.draftImagesDirectoryPath / photo, "photo");
                vase.images.emplace_back(Uuid::random(), side, photo, 0);
            }
            vase.lastSavedAt.reset();
            SavedListingDraft lamp = leftoverDraft("Lamp", pending.draftImagesDirectoryPath,
                                                   created + std::chrono::minutes(1));
            lamp.lastSavedAt.reset();
            SavedListingDraft clock = leftoverDraft("Clock", pending.draftImagesDirectoryPath, created);
            fs::remove(pending.draftImagesDirectoryPath / vase.images[1].storedFilename);
            fs::remove(pending.draftImagesDirectoryPath / lamp.images[0].storedFilename);
            pendingDrafts = {vase, lamp, clock};
        } else {
            signInLeftoverSeller(folder, sellerS);
            const SavedListingDraft stool = leftoverDraft("Stool", pathsOfS.publishedDraftImagesFolder, created);
            publishedByS = {test_support::publishedRecordOf(stool)};
            pendingDrafts = {stool};
        }
        folder.closeStore();
        if (!publishedByS.empty()) test_support::workspaceDraftFiles(pathsOfS).savePublishedDrafts(publishedByS);
        test_support::workspaceDraftFiles(pending).saveSavedDrafts(pendingDrafts);
        folder.reopenStore();
        folder.told.clear();

        signInLeftoverSeller(folder, sellerS);

        AppStore& store = folder.store();
        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerS);
        EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()), row.ofS);
        EXPECT_EQ(leftoverTitles(test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts()), row.ofS);
        EXPECT_EQ(folder.timesTold(row.told), 1u) << testing::PrintToString(folder.told);
        EXPECT_EQ(folder.timesTold("no seller's workspace holds"), 0u);
        EXPECT_FALSE(fs::exists(storage.unclaimedDraftsPaths(EbayEnvironment::production).rootFolder))
            << "nothing of the seller's own is set aside";
        EXPECT_FALSE(fs::exists(pending.rootFolder));
        EXPECT_EQ(store.drafts()->publishedDrafts().size(), publishedByS.size());
    }
}

// A sign-in refused for a clash after it sent a newer copy of S's draft back
// to S: S, still the one signed in, sees that draft as S's file now holds it.
TEST(SellerWorkspaceLeftoversTest, ASignInRefusedAfterCopiesWentBackShowsTheirSellerTheDraftsAsTheyAreNow)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    test_support::AppStoreFixture folder;
    const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
    const auto pathsOfS = storage.workspacePaths(sellerS);
    const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
    signInLeftoverSeller(folder, sellerS);
    const Date created = date::fromUnixSeconds(1'790'000'000);
    const SavedListingDraft lamp = leftoverDraft("Lamp", pathsOfS.draftImagesDirectoryPath, created);
    SavedListingDraft rewired = leftoverDraft("Lamp, rewired", pending.draftImagesDirectoryPath, created);
    rewired.id = lamp.id;
    rewired.lastSavedAt = created + std::chrono::hours(2);
    folder.closeStore();
    test_support::workspaceDraftFiles(pathsOfS).saveSavedDrafts({lamp});
    test_support::workspaceDraftFiles(pending).saveSavedDrafts({rewired});
    files::writeAtomically(pending.rootFolder / "notes.txt", "pending notes");
    fs::create_directories(storage.workspacePaths(sellerT).rootFolder);
    files::writeAtomically(storage.workspacePaths(sellerT).rootFolder / "notes.txt", "T's notes");
    AppStore& store = folder.reopenStore();
    ASSERT_EQ(leftoverTitles(store.drafts()->savedDrafts()), std::vector<std::string>{"Lamp"});

    EXPECT_THROW(store.activateSellerWorkspace({.userId = sellerT.userID, .registrationMarketplaceId = "EBAY_US"},
                                               EbayEnvironment::production),
                 SellerWorkspaceAttachConflictError);

    EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerS);
    EXPECT_EQ(
        folder.timesTold("1 draft saved before signing in was a copy of a draft in the workspace of seller-s shop"),
        1u);
    EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()), std::vector<std::string>{"Lamp, rewired"});
    EXPECT_EQ(leftoverTitles(test_support::workspaceDraftFiles(pathsOfS).loadSavedDrafts()),
              std::vector<std::string>{"Lamp, rewired"});
}

// The note a sign-in keeps while it moves the pending work, as a crash, an
// older version or a hand left it: the next launch finishes only the move
// of a sign-in the registry and the profile name, moves no session, and
// sets a note that does not read aside, told.
TEST(SellerWorkspaceLeftoversTest, AnActivationNoteFinishesOnlyTheMoveOfASignInTheRegistryAndTheProfileName)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const Date at = date::fromUnixSeconds(1'790'000'000);
    const auto noteNaming = [&](const std::string& userID) {
        return prettySorted(Json(SellerWorkspaceSummary(SellerWorkspaceID(EbayEnvironment::production, userID), "",
                                                        "BUSINESS", "EBAY_US", false, at, at, std::nullopt)));
    };
    struct Row {
        const char* name;
        std::string note;
        bool finishes;
        bool damaged;
    };
    const std::vector<Row> rows = {
        {"a seller the registry does not hold", noteNaming("seller-x"), false, false},
        {"an id that reads as a path", noteNaming("../../escape"), false, false},
        {"an empty id", noteNaming(""), false, false},
        {"a registered seller not signed in", noteNaming(sellerT.userID), false, false},
        {"a note that does not read", "{\"workspaceID\": ", false, true},
        {"the signed-in seller's", noteNaming(sellerS.userID), true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test_support::AppStoreFixture folder;
        const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
        for (const SellerWorkspaceID& seller : {sellerT, sellerS}) {
            folder.store().activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                                   EbayEnvironment::production);
        }
        folder.closeStore();
        const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
        test_support::workspaceDraftFiles(pending).saveSavedDrafts(
            {leftoverDraft("Vase", pending.draftImagesDirectoryPath, at)});
        EbayOAuthSessionState session;
        session.accessToken = "someone-else's-token";
        EbayOAuthSessionStore(folder.secureStore).savePendingSession(session, EbayEnvironment::production);
        const fs::path note = folder.appFolder / "seller-workspaces" / "pending" / "production-activation.json";
        files::writeAtomically(note, row.note);

        AppStore& store = folder.reopenStore();

        EXPECT_EQ(store.profile().activeProductionSellerWorkspaceID, sellerS);
        EXPECT_EQ(store.sellerWorkspaces(EbayEnvironment::production).size(), 2u);
        EXPECT_EQ(leftoverTitles(store.drafts()->savedDrafts()),
                  row.finishes ? std::vector<std::string>{"Vase"} : std::vector<std::string>{});
        EXPECT_EQ(fs::exists(pending.rootFolder), !row.finishes);
        EXPECT_FALSE(fs::exists(note)) << "a note never stays in the way";
        EXPECT_EQ(leftoverFiles(folder.appFolder / "seller-workspaces" / "production"),
                  (std::vector<std::string>{"seller-s", "seller-t"}));
        EXPECT_FALSE(fs::exists(folder.appFolder / "escape"));
        EXPECT_TRUE(test_support::workspaceDraftFiles(storage.workspacePaths(sellerT)).loadSavedDrafts().empty());
        const EbayOAuthSessionStore sessions(folder.secureStore);
        EXPECT_EQ(sessions.pendingSession(EbayEnvironment::production).value_or(EbayOAuthSessionState{}).accessToken,
                  "someone-else's-token")
            << "a note moves no session";
        const std::string kept = "production-activation.json.damaged-" + date::format(folder.now, "yyyyMMdd-HHmmss");
        EXPECT_EQ(fs::exists(note.parent_path() / kept), row.damaged);
        EXPECT_EQ(folder.timesTold(kept), row.damaged ? 1u : 0u) << testing::PrintToString(folder.told);
        folder.reopenStore();
        EXPECT_EQ(folder.timesTold(kept), row.damaged ? 1u : 0u) << "told once";
    }
}

// A launch that finishes a sign-in a crash cut short tells the seller so
// before its window is up: a kill then, or any end before the seller has seen
// the sentence, leaves it to be told by the next launch, until it is seen.
TEST(SellerWorkspaceLeftoversTest, WhatALaunchTellsOfASignInItFinishedLastsUntilTheSellerHasSeenIt)
{
    const SellerWorkspaceID sellerS(EbayEnvironment::production, "seller-s");
    const SellerWorkspaceID sellerT(EbayEnvironment::production, "seller-t");
    const Date at = date::fromUnixSeconds(1'790'000'000);
    test_support::AppStoreFixture folder;
    const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
    for (const SellerWorkspaceID& seller : {sellerS, sellerT}) {
        folder.store().activateSellerWorkspace({.userId = seller.userID, .registrationMarketplaceId = "EBAY_US"},
                                               EbayEnvironment::production);
    }
    folder.closeStore();
    // S's drafts, and the pending work T's sign-in was moving when it was cut
    // short: copies of S's drafts beside T's own.
    const auto pathsOfS = storage.workspacePaths(sellerS);
    const std::vector<SavedListingDraft> ofS = {leftoverDraft("Lamp", pathsOfS.draftImagesDirectoryPath, at),
                                                leftoverDraft("Clock", pathsOfS.draftImagesDirectoryPath, at)};
    test_support::workspaceDraftFiles(pathsOfS).saveSavedDrafts(ofS);
    const auto pending = storage.pendingWorkspacePaths(EbayEnvironment::production);
    std::vector<SavedListingDraft> pendingDrafts = ofS;
    pendingDrafts.push_back(leftoverDraft("Vase", pending.draftImagesDirectoryPath, at));
    for (const SavedListingDraft& draft : ofS) {
        files::copyFileAtomically(pathsOfS.draftImagesDirectoryPath / draft.images.front().storedFilename,
                                  pending.draftImagesDirectoryPath / draft.images.front().storedFilename);
    }
    test_support::workspaceDraftFiles(pending).saveSavedDrafts(pendingDrafts);
    const fs::path note = folder.appFolder / "seller-workspaces" / "pending" / "production-activation.json";
    files::writeAtomically(note, prettySorted(Json(SellerWorkspaceSummary(sellerT, "", "BUSINESS", "EBAY_US", false, at,
                                                                          at, std::nullopt))));
    const std::string wentBack = "2 drafts saved before signing in were copies of drafts in the workspace of "
                                 "seller-s: they went back there";

    folder.reopenStore();
    EXPECT_EQ(folder.timesTold(wentBack), 1u) << testing::PrintToString(folder.told);
    EXPECT_EQ(leftoverTitles(folder.store().drafts()->savedDrafts()), std::vector<std::string>{"Vase"});
    EXPECT_FALSE(fs::exists(note));

    // Ended before the window showed it, as a kill would end it.
    folder.closeStore();
    folder.reopenStore();
    EXPECT_EQ(folder.timesTold(wentBack), 2u) << "told again, not lost";
    EXPECT_EQ(leftoverTitles(folder.store().drafts()->savedDrafts()), std::vector<std::string>{"Vase"});

    // Seen and put away, as the window's alert does.
    folder.store().setSellerWorkspaceNotice(std::nullopt);
    folder.reopenStore();
    EXPECT_EQ(folder.timesTold(wentBack), 2u) << "once seen, never told again";
    EXPECT_FALSE(folder.store().sellerWorkspaceNotice());
}

/// A process id no process has now: a child that has ended and been reaped.
pid_t leftoverEndedProcessID()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Kills inside whole writes left their temporaries, the size of the files
// they were to replace, just now: the next launch removes them, and nothing
// that only looks like one.
TEST(SellerWorkspaceLeftoversTest, TheTemporariesOfWritesAKillCutShortGoAtTheNextLaunch)
{
    test_support::AppStoreFixture folder;
    folder.store();
    const SellerWorkspaceStorageCoordinator storage(folder.appFolder / "seller-workspaces");
    const fs::path drafts = storage.pendingWorkspacePaths(EbayEnvironment::production).draftsFolder;
    const std::string dead = std::to_string(leftoverEndedProcessID());
    const std::string alive = std::to_string(::getppid());
    const std::string hex = "0123456789abcdef";
    const std::vector<fs::path> leftovers = {
        drafts / (".saved-drafts.json.tmp-" + dead + "-3-" + hex),
        drafts / "images" / (".ABC.jpg.tmp-" + dead + "-0-" + hex),
        folder.appFolder / (".profile.json.tmp-" + dead + "-12-" + hex),
    };
    const std::vector<fs::path> kept = {
        drafts / (".saved-drafts.json.tmp-" + alive + "-3-" + hex),
        drafts / (".saved-drafts.json.tmp-" + dead + "-3-" + hex + "0"),
        drafts / ("saved-drafts.json.tmp-" + dead + "-3-" + hex),
        drafts / (".saved-drafts.json.tmp-" + dead + "-x-" + hex),
        drafts / "notes.txt",
    };
    folder.closeStore();
    for (const fs::path& file : leftovers) files::writeAtomically(file, std::string(4096, 'x'));
    for (const fs::path& file : kept) files::writeAtomically(file, std::string("keep"));
    const fs::path folderNamedLikeOne = drafts / (".x.tmp-" + dead + "-1-" + hex);
    fs::create_directories(folderNamedLikeOne);

    ASSERT_TRUE(test_support::waitForStoreJobs(folder.reopenStore()));

    for (const fs::path& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const fs::path& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::is_directory(folderNamedLikeOne));
}

} // namespace
} // namespace quendral
