#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Selections = std::map<Uuid, std::set<Uuid>>;

struct PhotoSelectionsAndNotesTest : ::testing::Test, test_support::AppStoreFixture {
    const Uuid rowA = Uuid::random();
    const Uuid rowB = Uuid::random();
    const Uuid photo1 = Uuid::random();
    const Uuid photo2 = Uuid::random();
    const Uuid photo3 = Uuid::random();

    ImportedImage libraryPhoto(const Uuid& id) const
    {
        ImportedImage image;
        image.id = id;
        return image;
    }
    const Selections& rowSelections() { return store().photoLibrary()->selectedRowImageIDsByRow(); }
    const std::set<Uuid>& librarySelection() { return store().photoLibrary()->selectedImageIDs(); }
    void giveRunResult(const Uuid& rowID)
    {
        auto results = store().photoLibrary()->rowRunResultsByRowID();
        results[rowID] = RowRunResult::make({.rowID = rowID, .identifiedItem = "Brass lamp"});
        store().photoLibrary()->setRowRunResultsByRowID(results);
    }
    bool hasRunResult(const Uuid& rowID) { return store().photoLibrary()->rowRunResultsByRowID().contains(rowID); }

    EbayOAuthSessionStore sessions() { return EbayOAuthSessionStore(secureStore); }
    static EbayOAuthEnvironmentCredentials savedCredentials(const std::string& refreshToken)
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "Seller-App-PRD";
        credentials.refreshToken = refreshToken;
        credentials.accessToken = "v^1.1#access";
        return credentials;
    }
};

TEST_F(PhotoSelectionsAndNotesTest, PhotosAreSelectedInTheLibraryOrInOneRowNeverBoth)
{
    AppStore& appStore = store();
    appStore.photoLibrary()->toggleRowImageSelection(rowA, photo1);
    appStore.photoLibrary()->toggleSelection(libraryPhoto(photo2));
    EXPECT_TRUE(rowSelections().empty()) << "a library pick ends the row selections";
    EXPECT_EQ(librarySelection(), (std::set<Uuid>{photo2}));
    appStore.photoLibrary()->toggleSelection(libraryPhoto(photo2));
    EXPECT_TRUE(librarySelection().empty());

    appStore.photoLibrary()->toggleSelection(libraryPhoto(photo3));
    appStore.photoLibrary()->toggleRowImageSelection(rowA, photo1);
    appStore.photoLibrary()->toggleRowImageSelection(rowA, photo2);
    EXPECT_TRUE(librarySelection().empty());
    EXPECT_EQ(rowSelections(), (Selections{{rowA, {photo1, photo2}}}));

    appStore.photoLibrary()->toggleRowImageSelection(rowB, photo3);
    EXPECT_EQ(rowSelections(), (Selections{{rowB, {photo3}}})) << "another row starts over";
    appStore.photoLibrary()->toggleRowImageSelection(rowB, photo3);
    EXPECT_TRUE(rowSelections().empty()) << "a row without selected photos has no entry";
}

TEST_F(PhotoSelectionsAndNotesTest, ClearingPhotosRemovesOnlyThemAndRowsLeftEmpty)
{
    AppStore& appStore = store();
    appStore.photoLibrary()->setSelectedImageIDs({photo3});
    appStore.photoLibrary()->setSelectedRowImageIDsByRow({{rowA, {photo1}}, {rowB, {photo2, photo3}}});
    appStore.photoLibrary()->clearSelectionsAcrossRows({photo1, photo3});
    EXPECT_EQ(rowSelections(), (Selections{{rowB, {photo2}}}));
    EXPECT_EQ(librarySelection(), (std::set<Uuid>{photo3})) << "the library selection is not touched";
}

TEST_F(PhotoSelectionsAndNotesTest, ANoteKeepsItsSpacesABlankOneIsRemoved)
{
    AppStore& appStore = store();
    EXPECT_EQ(appStore.photoLibrary()->rowNote(rowA), "");
    appStore.photoLibrary()->setRowNote(rowA, "  chipped rim ");
    EXPECT_EQ(appStore.photoLibrary()->rowNote(rowA), "  chipped rim ");
    appStore.photoLibrary()->setRowNote(rowA, " \n\t ");
    EXPECT_EQ(appStore.photoLibrary()->rowNote(rowA), "");
    EXPECT_FALSE(appStore.photoLibrary()->rowNotesByRowID().contains(rowA));
}

TEST_F(PhotoSelectionsAndNotesTest, OnlyAChangedNoteDropsTheRowsRunResult)
{
    AppStore& appStore = store();
    appStore.photoLibrary()->setRowNote(rowA, "chipped rim");
    giveRunResult(rowA);
    appStore.setLastErrorMessage(MessageSource::photoRows, "Earlier failure");

    // Retyping the same note keeps the result, and with it the draft the row would save.
    appStore.photoLibrary()->setRowNote(rowA, "chipped rim");
    EXPECT_TRUE(hasRunResult(rowA));
    EXPECT_EQ(appStore.lastErrorMessage(), "Earlier failure");

    appStore.photoLibrary()->setRowNote(rowB, "no result to drop");
    EXPECT_EQ(appStore.lastErrorMessage(), "Earlier failure") << "cleared only when a result was dropped";

    appStore.photoLibrary()->setRowNote(rowA, "chipped rim, signed base");
    EXPECT_FALSE(hasRunResult(rowA));
    EXPECT_FALSE(appStore.lastErrorMessage());

    giveRunResult(rowA);
    appStore.photoLibrary()->setRowNote(rowA, "");
    EXPECT_FALSE(hasRunResult(rowA)) << "removing the note is a change";
}

TEST_F(PhotoSelectionsAndNotesTest, SavedCredentialsAreFiledWhereTheSellersSessionBelongs)
{
    const SellerWorkspaceID seller(EbayEnvironment::production, "seller_one");
    struct Case {
        std::string name;
        bool pendingSignIn;
        bool activeWorkspace;
        bool filedPending;
    };
    const Case cases[] = {
        {"a sign-in under way keeps its pending session", true, true, true},
        {"the active workspace gets the session", false, true, false},
        {"no workspace: pending", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sessions().savePendingSession(std::nullopt, EbayEnvironment::production);
        sessions().saveWorkspaceSession(std::nullopt, seller);
        if (c.pendingSignIn) {
            sessions().savePendingSession(savedCredentials("pending-refresh").sessionState(),
                                          EbayEnvironment::production);
        }
        SellerWorkspaceRegistry registry;
        if (c.activeWorkspace) {
            registry.workspaces = {
                SellerWorkspaceSummary(seller, "Seller One", "BUSINESS", "EBAY_US", false, {}, {}, std::nullopt)};
        }
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = seller;
        store().setProfile(profile);

        store().persistWorkspaceSessionFromProfileSave(savedCredentials("saved-refresh"), EbayEnvironment::production);

        const auto pending = sessions().pendingSession(EbayEnvironment::production);
        const auto workspace = sessions().workspaceSession(seller);
        if (c.filedPending) {
            ASSERT_TRUE(pending);
            EXPECT_EQ(pending->refreshToken, "saved-refresh");
            EXPECT_FALSE(workspace);
        } else {
            ASSERT_TRUE(workspace);
            EXPECT_EQ(workspace->refreshToken, "saved-refresh");
            EXPECT_FALSE(pending);
        }
    }
}

} // namespace
} // namespace quendral
