/*
 * Checks how a set of ticked photo ids is turned into counts and button states, into the photos to
 * use or an alert, and into spoken labels. The tests share one list of three photos and one id
 * that is not in it. Two rules run through them: ticks for photos not in the list are ignored, and
 * results follow the list's order.
 */
#include "QuendralWorkflowCore/SpecificsFill/FillPhotoChoiceRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

const std::vector<SavedDraftImage> threePhotos = {
    SavedDraftImage(*Uuid::parse("00000000-0000-4000-8000-000000000001"), "front.jpg", "a.jpg"),
    SavedDraftImage(*Uuid::parse("00000000-0000-4000-8000-000000000002"), "side.jpg", "b.jpg"),
    SavedDraftImage(*Uuid::parse("00000000-0000-4000-8000-000000000003"), "back.jpg", "c.jpg"),
};
// Matches none of the three photos, so it acts as a tick left over from a photo that is gone.
const Uuid stalePhoto = *Uuid::parse("00000000-0000-4000-8000-0000000000FF");

TEST(FillPhotoChoiceRulesTest, CountAndSelectionButtons)
{
    struct Case {
        const char* name;
        std::vector<SavedDraftImage> images;
        std::set<Uuid> selection;
        FillPhotoChoiceRules::Presentation expected;
    };
    const Uuid first = threePhotos[0].id;
    const Uuid second = threePhotos[1].id;
    // The expected values are photos offered, photos ticked, the text and two flags. The first
    // flag is true while some offered photo is unticked, the second once at least one is ticked;
    // without photos both are false. Three ids with one stale count as 2, not 3.
    const std::vector<Case> cases = {
        {"just opened, all ticked", threePhotos, {first, second, threePhotos[2].id}, {3, 3, "3 selected", false, true}},
        {"one ticked: same wording", threePhotos, {second}, {3, 1, "1 selected", true, true}},
        {"none ticked", threePhotos, {}, {3, 0, "0 selected", true, false}},
        {"only a photo no longer offered", threePhotos, {stalePhoto}, {3, 0, "0 selected", true, false}},
        {"a stale id beside two offered", threePhotos, {stalePhoto, first, second}, {3, 2, "2 selected", true, true}},
        {"a draft without photos", {}, {}, {0, 0, "0 selected", false, false}},
        {"a draft without photos, stale tick", {}, {stalePhoto}, {0, 0, "0 selected", false, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FillPhotoChoiceRules::presentation(c.images, c.selection), c.expected) << c.name;
    }
}

TEST(FillPhotoChoiceRulesTest, ConfirmGivesTheTickedPhotosInListOrderOrTheAlert)
{
    // Ticked in the order 3, 1, 2: the set keeps no order, the list's order wins.
    std::set<Uuid> ticked;
    for (const std::size_t index : {2u, 0u, 1u}) ticked.insert(threePhotos[index].id);
    EXPECT_EQ(FillPhotoChoiceRules::confirm(threePhotos, ticked).selectedImages, threePhotos);

    // Without the main photo, the rest keep their order.
    const auto withoutMain = FillPhotoChoiceRules::confirm(threePhotos, {threePhotos[2].id, threePhotos[1].id});
    // Ids given as third then second come back as second then third.
    EXPECT_EQ(withoutMain.selectedImages, (std::vector<SavedDraftImage>{threePhotos[1], threePhotos[2]}));
    EXPECT_FALSE(withoutMain.errorMessage);

    const std::string alert = "Select at least one photo before running Fill Blank Specifics.";
    // Nothing ticked, only a stale tick and no photos at all end the same way: an empty result
    // together with the alert text.
    for (const auto& [images, selection] : std::vector<std::pair<std::vector<SavedDraftImage>, std::set<Uuid>>>{
             {threePhotos, {}}, {threePhotos, {stalePhoto}}, {{}, {}}}) {
        const auto outcome = FillPhotoChoiceRules::confirm(images, selection);
        EXPECT_TRUE(outcome.selectedImages.empty());
        EXPECT_EQ(outcome.errorMessage, alert);
    }
}

TEST(FillPhotoChoiceRulesTest, SpokenLabels)
{
    // The argument is a zero-based index and the spoken number is one higher, so 11 gives "Photo
    // 12". Only index 0 is called the main photo.
    EXPECT_EQ(FillPhotoChoiceRules::photoAccessibilityLabel(0), "Photo 1, main photo");
    EXPECT_EQ(FillPhotoChoiceRules::photoAccessibilityLabel(1), "Photo 2");
    EXPECT_EQ(FillPhotoChoiceRules::photoAccessibilityLabel(11), "Photo 12");
    EXPECT_EQ(FillPhotoChoiceRules::photoAccessibilityValue(true), "Selected");
    EXPECT_EQ(FillPhotoChoiceRules::photoAccessibilityValue(false), "Not selected");
}

} // namespace
} // namespace quendral
