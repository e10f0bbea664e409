#pragma once
// The real store on a scratch folder with saved drafts, published records and
// their photo files laid out as a seller's workspace holds them.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral::test_support {

struct DraftFilesTestFixture : ::testing::Test, AppStoreFixture {
    static constexpr auto hour = std::chrono::hours(1);

    DraftStorageCoordinator storage() { return store().drafts()->files().draftStorageCoordinator(); }
    std::filesystem::path photoFolder() { return store().backings().draftImagesDirectoryPath; }
    std::filesystem::path publishedPhotoFolder() { return store().backings().publishedDraftImagesFolder; }

    /// Writes a photo file and returns its record.
    SavedDraftImage photo(const std::filesystem::path& folder, const std::string& storedName,
                          const std::string& originalName = "IMG.jpg")
    {
        std::filesystem::create_directories(folder);
        std::ofstream(folder / storedName, std::ios::binary) << storedName;
        return SavedDraftImage(Uuid::random(), originalName, storedName, 0);
    }
    SavedDraftImage photo(const std::string& storedName) { return photo(photoFolder(), storedName); }

    static ListingEditorSnapshot snapshot(const std::string& title, const std::string& price = "10.00")
    {
        ListingEditorSnapshot s;
        s.title = title;
        s.listPrice = price;
        s.categoryID = "20081";
        s.categoryPath = "Antiques > Maps";
        s.fieldValuesByName = {{"Brand", "Acme"}};
        return s;
    }

    SavedListingDraft draft(const std::string& title, std::vector<SavedDraftImage> images = {})
    {
        SavedListingDraft d(Uuid::random(), Uuid::random(), "Draft Builder", now - 10 * hour, std::nullopt, title,
                            "10.00", snapshot(title), std::move(images), std::nullopt, {}, RowRunResult{});
        d.lastSavedAt = std::nullopt;
        return d;
    }

    /// Writes the drafts to "saved-drafts.json" and loads them into the store.
    void seed(const std::vector<SavedListingDraft>& drafts)
    {
        storage().saveSavedDrafts(drafts);
        store().loadSavedDrafts();
    }
    void seedPublished(const std::vector<PublishedDraftRecord>& records)
    {
        storage().savePublishedDrafts(records);
        store().loadPublishedDrafts();
    }
    const SavedListingDraft& stored(const Uuid& id)
    {
        const SavedListingDraft* found = store().drafts()->savedDraftWithID(id);
        if (!found) throw std::logic_error("no such draft in the store");
        return *found;
    }
    std::vector<SavedListingDraft> onDisk() { return storage().loadSavedDrafts(); }

    /// Makes every draft file write fail with `reason` until `healDisk`.
    void breakDisk(const std::string& reason = "disk full")
    {
        // As the disk refuses: the file's path, and the system's own words.
        store().drafts()->files().setDraftFileBeforeWrite(
            [reason](const std::filesystem::path& file) { throw FileError(file, "cannot write: " + reason, reason); });
    }
    /// Counts the draft file writes from now on.
    void countWrites()
    {
        store().drafts()->files().setDraftFileBeforeWrite([this](const std::filesystem::path&) { ++writes; });
    }
    void healDisk() { store().drafts()->files().setDraftFileBeforeWrite({}); }

    /// A seller workspace of that marketplace, active in production.
    void activateSeller(const std::string& marketplaceID)
    {
        const SellerWorkspaceID id(EbayEnvironment::production, "seller");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "seller", "BUSINESS", marketplaceID, false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
    }

    std::atomic<int> writes{0};
};

} // namespace quendral::test_support
