/*
 * Builds saved drafts from an index and, through the folder struct, writes them as the drafts file
 * of a pending production workspace. A snapshot's text follows from its index alone, while draft,
 * version and photo IDs are random, so two runs agree in text but not in IDs. A store opened on
 * `appDirectory` works on these files, and the folder object deletes the whole tree when it is
 * destroyed, so it has to outlive that store.
 */
#pragma once
// The saved draft the store benchmarks fill their workspaces with: a desk lamp
// with a full description, ten item specifics and six photos.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral::bench {

inline ListingEditorSnapshot savedDraftBenchmarkSnapshot(int index)
{
    ListingEditorSnapshot s;
    s.title = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index);
    s.sku = "LAMP-" + std::to_string(index);
    s.listPrice = "24.99";
    s.categoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    s.categoryID = std::to_string(112581 + index % 40);
    s.condition = "Used";
    s.conditionDescription = "Light wear to the base, shade without chips or cracks. Works as it should.";
    // The sentence has 81 characters with its closing space: 29 of them make 2,349, so the loop
    // ends after 30, at 2,430.
    while (s.description.size() < 2400) {
        s.description += "A solid brass desk lamp with its original green glass shade, rewired and tested. ";
    }
    s.requiredFieldNames = {"Brand", "Type", "Style"};
    s.recommendedFieldNames = {"Color", "Material", "Room", "Shade Color", "Shade Material", "Features", "Finish"};
    // With "Brand" below, eight of the ten fields get a value; the required "Type" and "Style"
    // have none.
    for (const auto& name : s.recommendedFieldNames) s.fieldValuesByName[name] = "Value for " + name;
    s.fieldValuesByName["Brand"] = "Acme";
    return s;
}

inline std::vector<SavedDraftImage> savedDraftBenchmarkImages()
{
    std::vector<SavedDraftImage> images;
    for (int i = 0; i < 6; ++i) {
        // Only names are made, no photo file. Each call draws new ones, so a draft and its
        // versions share no photo.
        images.emplace_back(Uuid::random(), "IMG_" + std::to_string(1000 + i) + ".HEIC",
                            Uuid::random().uuidString() + ".jpg", 0);
    }
    return images;
}

/// When the benchmark drafts were made.
inline const Date savedDraftBenchmarkBase = date::fromUnixSeconds(1'770'000'000);

/// A data folder whose pending production workspace holds `count` saved
/// drafts with `versions` versions each; removed again when it goes.
struct SavedDraftBenchmarkFolder {
    // Must stay declared before `appDirectory`, which is initialised from it.
    std::filesystem::path root;
    std::filesystem::path appDirectory;
    std::vector<Uuid> draftIDs;

    SavedDraftBenchmarkFolder(const std::string& name, int count = 5000, int versions = 8)
        : root(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          appDirectory(root / "Quendral Mornex")
    {
        std::filesystem::remove_all(root);
        const SellerWorkspaceStorageCoordinator storage(appDirectory / "seller-workspaces");
        const auto paths = storage.pendingWorkspacePaths(EbayEnvironment::production);
        storage.ensureDirectories(paths);
        std::vector<SavedListingDraft> saved;
        for (int i = 0; i < count; ++i) {
            const Date created = savedDraftBenchmarkBase + std::chrono::minutes(i);
            SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", created, std::nullopt,
                                    "Brass desk lamp", "24.99", savedDraftBenchmarkSnapshot(i),
                                    savedDraftBenchmarkImages(), std::nullopt, {}, RowRunResult{});
            for (int v = 0; v < versions; ++v) {
                // Version v takes snapshot i + v: draft 10 holds numbers 10 to 17, and its version
                // 0 repeats the draft's own text.
                draft.versionHistory.push_back({Uuid::random(), created + std::chrono::hours(v),
                                                savedDraftBenchmarkSnapshot(i + v), savedDraftBenchmarkImages(),
                                                std::nullopt});
            }
            // Taken before the draft is moved from; `draftIDs` keeps the order of the saved
            // drafts.
            draftIDs.push_back(draft.id);
            saved.push_back(std::move(draft));
        }
        DraftStorageCoordinator{.draftsFilePath = paths.draftsFilePath}.saveSavedDrafts(saved);
    }
    ~SavedDraftBenchmarkFolder() { std::filesystem::remove_all(root); }
    // A copy's destructor would delete the folder the other object still uses.
    SavedDraftBenchmarkFolder(const SavedDraftBenchmarkFolder&) = delete;
    SavedDraftBenchmarkFolder& operator=(const SavedDraftBenchmarkFolder&) = delete;
};

} // namespace quendral::bench
