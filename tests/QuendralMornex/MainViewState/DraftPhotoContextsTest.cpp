/*
 * Pins down what identifies the photo contexts of the main view and what makes two of them equal.
 * The two notions differ on purpose in these cases: id() or the id member stays the same while a
 * file name, a rotation or a photo list changes, but equality, and with it membership in a hashed
 * set, takes the change into account. Fixed ids are used so that whole identity strings can be
 * written out.
 */
#include "QuendralMornex/MainViewState/DraftPhotoContexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

namespace quendral {
namespace {

// Parsed from valid literals, so the result can be dereferenced directly. The same draftID later
// stands for a row as well, which leaves the kind as the only difference.
const Uuid draftID = *Uuid::parse("0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9");
const Uuid photoID = *Uuid::parse("11111111-2222-4333-8444-555555555555");

// The identity names the source's kind, the source and the photo, and leaves
// out the file name.
TEST(DraftPhotoContextsTest, APhotoDeletionIsIdentifiedByItsSourceAndPhoto)
{
    const DraftPhotoDeletionContext saved{DraftPhotoDeletionSource::savedDraft(draftID), photoID, "IMG_1.jpg"};
    const DraftPhotoDeletionContext row{DraftPhotoDeletionSource::row(draftID), photoID, "IMG_1.jpg"};

    EXPECT_EQ(saved.id(), "saved-0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9-11111111-2222-4333-8444-555555555555");
    EXPECT_EQ(row.id(), "row-0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9-11111111-2222-4333-8444-555555555555");
    // 6 characters for the prefix saved- plus 36 for the source, 1 hyphen and 36 for the photo
    // make 79; the shorter prefix row- gives 77.
    EXPECT_EQ(saved.id().size(), 79u);
    EXPECT_EQ(row.id().size(), 77u);

    DraftPhotoDeletionContext renamed = saved;
    renamed.originalFilename = "IMG_2.jpg";
    EXPECT_EQ(renamed.id(), saved.id());
    EXPECT_NE(renamed, saved);
}

// A row and a saved draft with the same id are different sources, and the
// case position goes into the hash before the id.
TEST(DraftPhotoContextsTest, SourcesAndTargetsOfDifferentKindsDifferAndHashApart)
{
    EXPECT_NE(DraftPhotoDeletionSource::row(draftID), DraftPhotoDeletionSource::savedDraft(draftID));
    // Unequal values may share a hash in general. This holds for the fixed id above, and fails if
    // the hash stops taking the kind into account.
    EXPECT_NE(std::hash<DraftPhotoDeletionSource>{}(DraftPhotoDeletionSource::row(draftID)),
              std::hash<DraftPhotoDeletionSource>{}(DraftPhotoDeletionSource::savedDraft(draftID)));
    EXPECT_NE(DraftFillPhotoSelectionTarget::savedDraft(draftID), DraftFillPhotoSelectionTarget::postRunDraft(draftID));
    EXPECT_NE(std::hash<DraftFillPhotoSelectionTarget>{}(DraftFillPhotoSelectionTarget::savedDraft(draftID)),
              std::hash<DraftFillPhotoSelectionTarget>{}(DraftFillPhotoSelectionTarget::postRunDraft(draftID)));
    // Two separately built but equal sources must hash alike, or a hashed set could hold both.
    EXPECT_EQ(std::hash<DraftPhotoDeletionSource>{}(DraftPhotoDeletionSource::row(draftID)),
              std::hash<DraftPhotoDeletionSource>{}(DraftPhotoDeletionSource::row(draftID)));
}

// Equal values land on one key; any differing field makes another key.
TEST(DraftPhotoContextsTest, TheValuesServeAsKeysOfHashedSets)
{
    const DraftPhotoDeletionContext deletion{DraftPhotoDeletionSource::savedDraft(draftID), photoID, "a.jpg"};
    DraftPhotoDeletionContext otherName = deletion;
    otherName.originalFilename = "b.jpg";
    // Four entries but three distinct values: the repeated deletion collapses, while the other
    // file name and the row source each count separately.
    const std::unordered_set<DraftPhotoDeletionContext> deletions{
        deletion, deletion, otherName, {DraftPhotoDeletionSource::row(draftID), photoID, "a.jpg"}};
    EXPECT_EQ(deletions.size(), 3u);

    const DraftFillPhotoSelectionPhoto photo{SavedDraftImage(photoID, "a.jpg", "stored-a.jpg"), "/drafts/images/a.jpg"};
    DraftFillPhotoSelectionPhoto rotated = photo;
    // Rotation is part of the photo's value but not of its identity, so the set below keeps the
    // rotated copy beside the original.
    rotated.image.rotationDegrees = 90;
    EXPECT_EQ(rotated.id(), photo.id());
    EXPECT_NE(rotated, photo);
    const std::unordered_set<DraftFillPhotoSelectionPhoto> photos{photo, photo, rotated};
    EXPECT_EQ(photos.size(), 2u);

    const DraftFillPhotoSelectionContext choice{.id = draftID,
                                                .target = DraftFillPhotoSelectionTarget::savedDraft(draftID),
                                                .photos = {photo},
                                                .emptyStateDescription = "No photos"};
    DraftFillPhotoSelectionContext morePhotos = choice;
    // The second photo has the same id() as the first, yet it still makes the contexts unequal, so
    // the set below ends up with 2 of its 3 entries.
    morePhotos.photos.push_back(rotated);
    EXPECT_EQ(morePhotos.id, choice.id);
    EXPECT_NE(morePhotos, choice);
    const std::unordered_set<DraftFillPhotoSelectionContext> choices{choice, choice, morePhotos};
    EXPECT_EQ(choices.size(), 2u);
}

} // namespace
} // namespace quendral
