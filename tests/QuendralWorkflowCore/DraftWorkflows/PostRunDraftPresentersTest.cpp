/*
 * Checks the functions that turn a draft's photos, its run result and the ticked rows into what
 * the screens show. The photo tests build their input with one helper that gives each photo a
 * fresh random id, so expectations refer back to ids held in the input instead of fixed values.
 * Each test makes its own input and shares no state with the others, so they can run in any order.
 */
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {
namespace {

namespace Presenters = PostRunDraftPresenters;

// Every photo gets the same original filename, so only the id, the stored name and the rotation
// tell two of them apart.
ImportedImage presenterPhoto(std::string storedFilename, int rotation = 0)
{
    ImportedImage image;
    image.id = Uuid::random();
    image.originalFilename = "IMG.jpg";
    image.storedFilename = std::move(storedFilename);
    // Assigned after construction, as a row's photos may carry it.
    image.rotationDegrees = rotation;
    return image;
}

TEST(PostRunDraftPresentersTest, CaptionsCountThePhotosOfTheList)
{
    // The second of five ids gives "Photo 2 of 5", so positions count from one. An id outside the
    // list loses both numbers.
    const std::vector<Uuid> ids = {Uuid::random(), Uuid::random(), Uuid::random(), Uuid::random(), Uuid::random()};
    EXPECT_EQ(Presenters::previewImageCaption(ids[1], ids), "Photo 2 of 5");
    EXPECT_EQ(Presenters::previewImageCaption(Uuid::random(), ids), "Photo");
}

TEST(PostRunDraftPresentersTest, ThePreviewIsTheChosenPhotoWhileTheRowHasIt)
{
    // The second photo is the one chosen, because the first is also the fallback for an unknown id
    // and for no choice. A row without photos yields nullopt.
    ImageRow row{.id = Uuid::random(), .images = {presenterPhoto("a.jpg"), presenterPhoto("b.jpg")}};
    EXPECT_EQ(Presenters::selectedListingPreviewImage(row, row.images[1].id), row.images[1]);
    EXPECT_EQ(Presenters::selectedListingPreviewImage(row, Uuid::random()), row.images[0]);
    EXPECT_EQ(Presenters::selectedListingPreviewImage(row, std::nullopt), row.images[0]);
    EXPECT_EQ(Presenters::selectedListingPreviewImage(ImageRow{}, std::nullopt), std::nullopt);
}

TEST(PostRunDraftPresentersTest, TheLightboxShowsOnlyPhotosWithAPlainStoredName)
{
    const std::filesystem::path folder = "/data/images";
    // Two of the four stored names hold a path separator and are left out. Captions, item count
    // and initial index all refer to the shortened list: c.jpg is at index 2 here but at index 1
    // in the lightbox.
    const std::vector<ImportedImage> photos = {presenterPhoto("../escape.jpg"), presenterPhoto("b.jpg", -90),
                                               presenterPhoto("c.jpg"), presenterPhoto("sub/d.jpg")};

    const auto atMissing = Presenters::listingPhotoLightbox(photos, folder, Uuid::random());
    ASSERT_TRUE(atMissing);
    EXPECT_EQ(atMissing->title, "Draft Photos");
    ASSERT_EQ(atMissing->items.size(), 2u);
    EXPECT_EQ(atMissing->initialIndex, 0);
    EXPECT_EQ(atMissing->items[0].imageFilePath, folder / "b.jpg");
    // The lightbox passes -90 through unchanged, unlike the photo choices in the next test.
    EXPECT_EQ(atMissing->items[0].rotationDegrees, -90.0);
    EXPECT_EQ(atMissing->items[0].caption, "Photo 1 of 2");
    EXPECT_EQ(atMissing->items[1].caption, "Photo 2 of 2");
    // The draft's main photo is its first, which has no file to show.
    EXPECT_FALSE(atMissing->items[0].isPrimary);

    // Asking for a photo that was left out starts at the first photo left.
    EXPECT_EQ(Presenters::listingPhotoLightbox(photos, folder, photos[0].id)->initialIndex, 0);
    EXPECT_EQ(Presenters::listingPhotoLightbox(photos, folder, photos[2].id)->initialIndex, 1);
    EXPECT_TRUE(Presenters::listingPhotoLightbox({presenterPhoto("a.jpg")}, folder, std::nullopt)->items[0].isPrimary);
    // When no photo is left, the result is nullopt and not a lightbox with an empty item list.
    EXPECT_EQ(Presenters::listingPhotoLightbox({presenterPhoto("..")}, folder, std::nullopt), std::nullopt);
    EXPECT_EQ(Presenters::listingPhotoLightbox({}, folder, std::nullopt), std::nullopt);
}

TEST(PostRunDraftPresentersTest, FillBlankSpecificsOffersPhotosWithFilesAndTurnsRotationsIntoAFullTurn)
{
    const std::filesystem::path folder = "/data/images";
    // -90 becomes 270 and 450 becomes 90. The absolute stored name is dropped; appended to a
    // std::filesystem path, it would replace the folder altogether.
    const std::vector<ImportedImage> photos = {presenterPhoto("a.jpg", -90), presenterPhoto("/etc/passwd"),
                                               presenterPhoto("c.jpg", 450)};
    const auto choices = Presenters::fillBlankSpecificsPhotoChoices(photos, folder);
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].image, SavedDraftImage(photos[0].id, "IMG.jpg", "a.jpg", 270));
    EXPECT_EQ(choices[0].file, folder / "a.jpg");
    EXPECT_EQ(choices[1].image.rotationDegrees, 90);
    EXPECT_EQ(choices[1].file, folder / "c.jpg");
}

TEST(PostRunDraftPresentersTest, PickerItemNameAndTickedRowsInRowOrder)
{
    RowRunResult result;
    result.identifiedItem = "Catan Board Game";
    ListingEditorSnapshot snapshot;
    // A title made of blanks counts as missing, so the identified item stands in. A title with
    // text comes back with its outer spaces kept.
    snapshot.title = "  ";
    EXPECT_EQ(Presenters::categoryPickerItemName(snapshot, result), "Catan Board Game");
    snapshot.title = " Catan ";
    EXPECT_EQ(Presenters::categoryPickerItemName(snapshot, result), " Catan ");

    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    // Row order wins over the order of ticking: {c, a} comes back as {a, c}, and the ticked id
    // that matches no row is dropped.
    EXPECT_EQ(Presenters::selectedRowIDsInOrder({a, b, c}, {c, a, Uuid::random()}), (std::vector<Uuid>{a, c}));
}

TEST(PostRunDraftPresentersTest, AFailedBuildShowsItsPhotosSetupAttemptAndResult)
{
    RowRunResult result;
    result.status = RowRunStatus::failed;
    result.runTypeName = "general item identification";
    result.runAt = *date::parseIso8601("2026-03-05T15:45:00Z");
    const auto rows = Presenters::failedResultEditorRows(3, result);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Presenters::PanelRow{"Group photos", "3"}));
    EXPECT_EQ(rows[1], (Presenters::PanelRow{"Last setup", "Draft Builder"}));
    EXPECT_EQ(rows[2].title, "Last attempt");
    // Only the year is looked for, and no time zone can move 5 March out of 2026.
    EXPECT_NE(rows[2].value.find("2026"), std::string::npos) << rows[2].value;
    EXPECT_EQ(rows[3], (Presenters::PanelRow{"Result", "Draft build failed"}));

    // Once set, the identified item replaces the "Draft build failed" text that the row showed
    // above.
    result.identifiedItem = "Failed";
    EXPECT_EQ(Presenters::failedResultEditorRows(0, result)[3].value, "Failed");
}

} // namespace
} // namespace quendral
