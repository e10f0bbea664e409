#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"

#include <gtest/gtest.h>

#include <fstream>

#include "QuendralWorkflowCore/DraftEditing/DraftPhotoRemovalPolicy.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace Workspace = SavedDraftImageWorkspaceCoordinator;
using Images = std::vector<SavedDraftImage>;
using Names = std::vector<std::string>;
using State = SavedDraftImageWorkspaceState;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid otherDraftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D2");

Uuid photoID(int n)
{
    auto text = std::to_string(n);
    return *Uuid::parse("00000000-0000-4000-8000-" + std::string(12 - text.size(), '0') + text);
}

SavedDraftImage photo(int n, int rotation = 0)
{
    return SavedDraftImage(photoID(n), "photo" + std::to_string(n) + ".jpg", "P" + std::to_string(n) + ".jpg",
                           rotation);
}

Images photos(int count)
{
    Images images;
    for (int n = 1; n <= count; ++n) images.push_back(photo(n));
    return images;
}

std::vector<int> numbers(const Images& images)
{
    std::vector<int> result;
    for (const auto& image : images) result.push_back(std::stoi(image.storedFilename.substr(1)));
    return result;
}

/// The store's side of the workspace: a stored draft (or none), and every
/// import, deletion and message recorded.
struct FakeStore {
    std::optional<Images> stored;
    std::vector<int> importCounts;
    std::vector<Names> deletions;
    Names messages;
    int nextImport = 100;

    Workspace::Dependencies dependencies()
    {
        return {
            .persistedImages = [this](const Uuid& id) { return id == draftID ? stored : std::nullopt; },
            .importImages =
                [this](const std::vector<std::filesystem::path>& files, int maxCount) {
                    importCounts.push_back(maxCount);
                    Images imported;
                    for (std::size_t i = 0; i < files.size() && static_cast<int>(i) < maxCount; ++i) {
                        imported.push_back(photo(nextImport++));
                    }
                    return imported;
                },
            .deleteDraftImageFiles = [this](const Names& names) { deletions.push_back(names); },
            .setLastErrorMessage = [this](const std::string& message) { messages.push_back(message); },
        };
    }
};

Workspace::DraftPhotos draftWith(const Images& fallback = {})
{
    return {.draftID = draftID, .fallbackImages = fallback};
}

TEST(DraftPhotoRemovalPolicyTest, ADraftKeepsAtLeastOnePhoto)
{
    const std::vector<Uuid> draft{photoID(1), photoID(2), photoID(3)};
    struct Case {
        const char* name;
        std::vector<Uuid> removing;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"two of three", {photoID(1), photoID(3)}, true},
        {"all three", {photoID(1), photoID(2), photoID(3)}, false},
        {"none of the draft's", {photoID(7), photoID(8)}, false},
        {"nothing", {}, false},
        {"one repeated", {photoID(2), photoID(2), photoID(2)}, true},
        {"two and a stranger", {photoID(1), photoID(2), photoID(9)}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DraftPhotoRemovalPolicy::canRemovePhotos(c.removing, draft), c.allowed);
    }
    EXPECT_FALSE(DraftPhotoRemovalPolicy::canRemovePhoto(photoID(1), {photoID(1)}));
    EXPECT_TRUE(DraftPhotoRemovalPolicy::canRemovePhoto(photoID(1), {photoID(1), photoID(2)}));
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, TheWorkingListIsTheEditElseTheStoredElseTheFallback)
{
    FakeStore store;
    State state;
    EXPECT_EQ(numbers(Workspace::workingImages(draftWith(photos(1)), state, store.dependencies())), (std::vector{1}));
    store.stored = photos(2);
    EXPECT_EQ(numbers(Workspace::workingImages(draftWith(photos(1)), state, store.dependencies())),
              (std::vector{1, 2}));
    state.imageEditsByDraftID[draftID] = {photo(2)};
    EXPECT_EQ(numbers(Workspace::workingImages(draftWith(photos(1)), state, store.dependencies())), (std::vector{2}));
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, QuarterTurns)
{
    struct Case {
        int start;
        std::vector<Workspace::RotationDirection> turns;
        int expected;
    };
    using enum Workspace::RotationDirection;
    const std::vector<Case> cases{
        {0, {counterclockwise}, 270},    {90, {clockwise, clockwise, clockwise, clockwise}, 90},
        {270, {clockwise}, 0},           {450, {clockwise}, 180},
        {-450, {counterclockwise}, 180},
    };
    for (const auto& c : cases) {
        FakeStore store;
        store.stored = photos(2);
        auto image = photo(2);
        image.rotationDegrees = c.start; // as a hand-edited file may hold it
        State state;
        state.imageEditsByDraftID[draftID] = {photo(1), image};
        for (const auto turn : c.turns) {
            const auto result = Workspace::rotateImage(draftWith(), photoID(2), turn, state, store.dependencies());
            EXPECT_TRUE(result.shouldQueueAutosave);
            state = result.state;
        }
        // A turn back to the stored photo's rotation ends the edit, so read the working list.
        const auto turned = Workspace::workingImages(draftWith(), state, store.dependencies());
        EXPECT_EQ(turned[1].rotationDegrees, c.expected) << "from " << c.start;
        EXPECT_EQ(turned[0].rotationDegrees, 0);
    }

    FakeStore store;
    store.stored = photos(2);
    const auto unknown = Workspace::rotateImage(draftWith(), photoID(9), Workspace::RotationDirection::clockwise, {},
                                                store.dependencies());
    EXPECT_FALSE(unknown.shouldQueueAutosave);
    EXPECT_EQ(unknown.state, State{});
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, Reordering)
{
    struct Case {
        const char* name;
        Workspace::ReorderRequest request;
        std::optional<std::vector<int>> expected; // nothing: unchanged, no autosave
    };
    const std::vector<Case> cases{
        {"before another", {.movingImageID = photoID(3), .before = photoID(1)}, std::vector{3, 1, 2}},
        {"to the end", {.movingImageID = photoID(1)}, std::vector{2, 3, 1}},
        {"before a photo not in the list", {.movingImageID = photoID(1), .before = photoID(9)}, std::vector{2, 3, 1}},
        {"before itself", {.movingImageID = photoID(2), .before = photoID(2)}, std::nullopt},
        {"an unknown photo", {.movingImageID = photoID(9), .before = photoID(1)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store;
        store.stored = photos(3);
        const auto result = Workspace::reorderImage(draftWith(), c.request, {}, store.dependencies());
        EXPECT_EQ(result.shouldQueueAutosave, c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(numbers(result.state.imageEditsByDraftID.at(draftID)), *c.expected);
        } else {
            EXPECT_EQ(result.state, State{});
        }
    }
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, BackInTheStoredOrderEndsThePhotoEdit)
{
    FakeStore store;
    store.stored = photos(3);
    const auto moved = Workspace::reorderImage(draftWith(), {.movingImageID = photoID(1)}, {}, store.dependencies());
    const auto back = Workspace::reorderImage(draftWith(), {.movingImageID = photoID(1), .before = photoID(2)},
                                              moved.state, store.dependencies());
    EXPECT_TRUE(back.shouldQueueAutosave);
    EXPECT_TRUE(back.state.imageEditsByDraftID.empty());

    // A draft the store no longer holds is edited against its fallback, without an autosave.
    store.stored.reset();
    const auto orphan = Workspace::reorderImage(draftWith(photos(2)), {.movingImageID = photoID(1)}, {},
                                                store.dependencies());
    EXPECT_FALSE(orphan.shouldQueueAutosave);
    EXPECT_EQ(numbers(orphan.state.imageEditsByDraftID.at(draftID)), (std::vector{2, 1}));
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, TheLastPhotoCannotBeRemoved)
{
    FakeStore store;
    store.stored = photos(1);
    const auto result = Workspace::removeImage(draftWith(), photoID(1), {}, store.dependencies());
    EXPECT_FALSE(result.shouldQueueAutosave);
    EXPECT_EQ(result.state, State{});
    EXPECT_EQ(store.messages,
              (Names{"A draft must keep at least one photo. Add another photo before removing this one."}));
    EXPECT_TRUE(store.deletions.empty());
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, RemovingThePreviewedPhotoPreviewsTheFirstOneLeft)
{
    FakeStore store;
    store.stored = photos(3);
    State state;
    state.selectedPreviewImageIDByDraftID[draftID] = photoID(1);
    state.selectedPreviewImageIDByDraftID[otherDraftID] = photoID(1);

    auto result = Workspace::removeImage(draftWith(), photoID(1), state, store.dependencies());
    EXPECT_TRUE(result.shouldQueueAutosave);
    EXPECT_EQ(numbers(result.state.imageEditsByDraftID.at(draftID)), (std::vector{2, 3}));
    EXPECT_EQ(result.state.selectedPreviewImageIDByDraftID.at(draftID), photoID(2));
    EXPECT_EQ(result.state.selectedPreviewImageIDByDraftID.at(otherDraftID), photoID(1));

    // Another photo's removal leaves the preview where it is; an unknown one changes nothing.
    result = Workspace::removeImage(draftWith(), photoID(3), result.state, store.dependencies());
    EXPECT_EQ(result.state.selectedPreviewImageIDByDraftID.at(draftID), photoID(2));
    const auto unknown = Workspace::removeImage(draftWith(), photoID(9), result.state, store.dependencies());
    EXPECT_FALSE(unknown.shouldQueueAutosave);
    EXPECT_EQ(unknown.state, result.state);
    EXPECT_TRUE(store.messages.empty());
    EXPECT_TRUE(store.deletions.empty()) << "a stored photo's file stays until the store saves the draft";
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, ImportsFillOnlyTheRoomLeft)
{
    struct Case {
        const char* name;
        int photoCount;
        std::size_t files;
        std::vector<int> asked;
        std::size_t added;
        Names messages;
    };
    const std::vector<Case> cases{
        {"22 photos and five files", 22, 5, {2}, 2, {}},
        {"24 photos", 24, 1, {}, 0, {"A draft listing can include up to 24 photos."}},
        {"no files", 3, 0, {}, 0, {}},
        {"room for all", 3, 2, {21}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store;
        store.stored = photos(c.photoCount);
        const auto result = Workspace::appendImportedImages(
            draftWith(), {.sourceFiles = std::vector<std::filesystem::path>(c.files, "/photos/new.jpg")}, {},
            store.dependencies());
        EXPECT_EQ(store.importCounts, c.asked);
        EXPECT_EQ(store.messages, c.messages);
        EXPECT_EQ(result.shouldQueueAutosave, c.added > 0);
        const auto working = Workspace::workingImages(draftWith(), result.state, store.dependencies());
        EXPECT_EQ(working.size(), static_cast<std::size_t>(c.photoCount) + c.added);
        const auto& staged = result.state.stagedImportedFilenamesByDraftID;
        EXPECT_EQ(staged.contains(draftID) ? staged.at(draftID).size() : 0u, c.added);
    }
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, ImportsGoBeforeTheGivenPhotoInTheOrderReturned)
{
    FakeStore store;
    store.stored = photos(3);
    const std::vector<std::filesystem::path> files{"/photos/a.jpg", "/photos/b.jpg"};
    auto result = Workspace::appendImportedImages(draftWith(), {.sourceFiles = files, .before = photoID(2)}, {},
                                                  store.dependencies());
    EXPECT_EQ(numbers(result.state.imageEditsByDraftID.at(draftID)), (std::vector{1, 100, 101, 2, 3}));
    result = Workspace::appendImportedImages(draftWith(), {.sourceFiles = files, .before = photoID(9)}, result.state,
                                             store.dependencies());
    EXPECT_EQ(numbers(result.state.imageEditsByDraftID.at(draftID)), (std::vector{1, 100, 101, 2, 3, 102, 103}));
    EXPECT_EQ(result.state.stagedImportedFilenamesByDraftID.at(draftID),
              (std::set<std::string>{"P100.jpg", "P101.jpg", "P102.jpg", "P103.jpg"}));

    // An import that copied nothing changes nothing.
    const auto none = Workspace::appendImportedImages(draftWith(), {.sourceFiles = files}, result.state,
                                                      Workspace::Dependencies{
                                                          .persistedImages = store.dependencies().persistedImages,
                                                          .importImages = [](const auto&, int) { return Images{}; },
                                                      });
    EXPECT_FALSE(none.shouldQueueAutosave);
    EXPECT_EQ(none.state, result.state);
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, DiscardingDeletesStagedFilesNoStoredDraftRefersTo)
{
    FakeStore store;
    store.stored = {photo(1), photo(100)}; // P100 was saved with the draft meanwhile
    State state;
    state.stagedImportedFilenamesByDraftID[draftID] = {"P100.jpg", "P101.jpg"};
    state.stagedImportedFilenamesByDraftID[otherDraftID] = {"P200.jpg", "P201.jpg"}; // a draft that is gone
    state.imageEditsByDraftID[draftID] = {photo(1), photo(100), photo(101)};
    state.selectedPreviewImageIDByDraftID[draftID] = photoID(101);

    const auto one = Workspace::discardStagedImportedFiles(draftID, state, store.dependencies());
    EXPECT_EQ(store.deletions, (std::vector<Names>{{"P101.jpg"}}));
    EXPECT_FALSE(one.stagedImportedFilenamesByDraftID.contains(draftID));
    EXPECT_EQ(one.imageEditsByDraftID, state.imageEditsByDraftID);
    EXPECT_EQ(one.selectedPreviewImageIDByDraftID, state.selectedPreviewImageIDByDraftID);

    store.deletions.clear();
    const auto all = Workspace::discardAllStagedImportedFiles(state, store.dependencies());
    EXPECT_EQ(store.deletions, (std::vector<Names>{{"P101.jpg"}, {"P200.jpg", "P201.jpg"}}));
    EXPECT_TRUE(all.stagedImportedFilenamesByDraftID.empty());
}

TEST(SavedDraftImageWorkspaceCoordinatorTest, AStagedFileAVersionOfTheStoredDraftNamesIsNeverDeleted)
{
    // A save outside the edit (a conversion) stored P100 with the draft; a later
    // save removed it again, so only a kept version still names it.
    FakeStore store;
    store.stored = {photo(1)};
    auto dependencies = store.dependencies();
    dependencies.referencedStoredFilenames = [](const Uuid& id) {
        return id == draftID ? std::set<std::string>{"P1.jpg", "P100.jpg"} : std::set<std::string>{};
    };
    State state;
    state.stagedImportedFilenamesByDraftID[draftID] = {"P100.jpg", "P101.jpg", "../P102.jpg"};
    state.imageEditsByDraftID[draftID] = {photo(1), photo(100), photo(101)};

    const auto discarded = Workspace::discardStagedImportedFiles(draftID, state, dependencies);
    EXPECT_EQ(store.deletions, (std::vector<Names>{{"P101.jpg"}}));
    EXPECT_FALSE(discarded.stagedImportedFilenamesByDraftID.contains(draftID));

    // Dropping the photos from the working list spares the version's file too.
    store.deletions.clear();
    const auto removed = Workspace::setWorkingImages(draftWith(), {photo(1)}, state, dependencies);
    EXPECT_EQ(store.deletions, (std::vector<Names>{{"P101.jpg"}}));
    EXPECT_FALSE(removed.state.stagedImportedFilenamesByDraftID.contains(draftID));
}

// The import and deletion closures here stand in for the store's draft photo
// folder operations: files land in and leave "images" only by stored name.
class DraftPhotoFolder {
public:
    explicit DraftPhotoFolder(const std::filesystem::path& root) : images_(root / "images"), sources_(root / "source")
    {
        std::filesystem::create_directories(images_);
        std::filesystem::create_directories(sources_);
    }

    std::filesystem::path source(const std::string& name)
    {
        std::ofstream(sources_ / name) << name;
        return sources_ / name;
    }
    SavedDraftImage storedPhoto(const std::string& storedName)
    {
        std::ofstream(*storedImageFilePath(images_, storedName)) << storedName;
        return SavedDraftImage(Uuid::random(), storedName, storedName);
    }
    bool has(const std::string& storedName) const
    {
        return std::filesystem::exists(*storedImageFilePath(images_, storedName));
    }

    Workspace::Dependencies dependencies(const std::optional<Images>& stored)
    {
        return {
            .persistedImages = [&stored](const Uuid&) { return stored; },
            .importImages =
                [this](const std::vector<std::filesystem::path>& files, int maxCount) {
                    Images imported;
                    for (const auto& file : files) {
                        if (static_cast<int>(imported.size()) == maxCount) break;
                        // The draft storage's own copy, as the store imports photos.
                        const auto storedName = DraftStorageCoordinator::copyStoredImageFile(file, images_);
                        imported.emplace_back(Uuid::random(), file.filename().string(), storedName);
                    }
                    return imported;
                },
            .deleteDraftImageFiles =
                [this](const Names& names) {
                    for (const auto& name : names) {
                        if (const auto path = storedImageFilePath(images_, name)) std::filesystem::remove(*path);
                    }
                },
            .setLastErrorMessage = [](const std::string&) {},
        };
    }

private:
    std::filesystem::path images_;
    std::filesystem::path sources_;
};

TEST(SavedDraftImageWorkspaceCoordinatorTest, StagedFilesGoWhenDroppedOrDiscardedStoredOnesNever)
{
    test_support::ScratchFolder scratch;
    DraftPhotoFolder folder(scratch.path());
    std::optional<Images> stored = Images{folder.storedPhoto("A.jpg"), folder.storedPhoto("B.jpg")};
    const auto dependencies = folder.dependencies(stored);
    const auto draft = draftWith();

    auto result = Workspace::appendImportedImages(
        draft, {.sourceFiles = {folder.source("x.jpg"), folder.source("y.jpg"), folder.source("z.jpg")}}, {},
        dependencies);
    auto working = Workspace::workingImages(draft, result.state, dependencies);
    ASSERT_EQ(working.size(), 5u);
    const auto x = working[2];
    const auto y = working[3];
    const auto z = working[4];
    EXPECT_EQ(x.originalFilename, "x.jpg");
    for (const auto& image : working) EXPECT_TRUE(folder.has(image.storedFilename)) << image.originalFilename;

    // Dropping an imported photo deletes its file at once; dropping a stored one does not.
    result = Workspace::removeImage(draft, x.id, result.state, dependencies);
    EXPECT_FALSE(folder.has(x.storedFilename));
    result = Workspace::removeImage(draft, stored->front().id, result.state, dependencies);
    EXPECT_TRUE(folder.has("A.jpg"));

    // Saving the edit with y hands y's file to the stored draft: a later discard keeps it.
    stored = Images{stored->back(), y};
    result = Workspace::removeImage(draft, y.id, result.state, dependencies);
    EXPECT_TRUE(folder.has(y.storedFilename));

    const auto discarded = Workspace::discardAllStagedImportedFiles(result.state, dependencies);
    EXPECT_TRUE(discarded.stagedImportedFilenamesByDraftID.empty());
    EXPECT_FALSE(folder.has(z.storedFilename));
    EXPECT_TRUE(folder.has(y.storedFilename));
    EXPECT_TRUE(folder.has("A.jpg"));
    EXPECT_TRUE(folder.has("B.jpg"));
}

} // namespace
} // namespace quendral
