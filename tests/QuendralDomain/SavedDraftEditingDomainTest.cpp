#include "QuendralDomain/SavedDraftEditingDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(SavedDraftImageTest, RotationIsReducedIntoOneTurn)
{
    for (const auto& [given, held] : std::vector<std::pair<int, int>>{{-90, 270}, {360, 0}, {450, 90}, {-450, 270},
                                                                       {0, 0}, {359, 359}}) {
        EXPECT_EQ(SavedDraftImage(Uuid::random(), "a.jpg", "b.jpg", given).rotationDegrees, held) << given;
    }
}

TEST(SavedDraftImageTest, JsonReducesAndDefaultsTheRotation)
{
    const Uuid id = Uuid::random();
    Json json = {{"id", id.uuidString()}, {"originalFilename", "a.jpg"}, {"storedFilename", "b.jpg"},
                 {"rotationDegrees", 720}};
    EXPECT_EQ(json.get<SavedDraftImage>().rotationDegrees, 0);

    json.erase("rotationDegrees");
    const auto read = json.get<SavedDraftImage>();
    EXPECT_EQ(read, SavedDraftImage(id, "a.jpg", "b.jpg", 0));
    EXPECT_EQ(Json(read).at("rotationDegrees"), 0);

    Json fractional = json;
    fractional["rotationDegrees"] = 90.5;
    EXPECT_THROW(fractional.get<SavedDraftImage>(), JsonReadError);
    json.erase("storedFilename");
    EXPECT_THROW(json.get<SavedDraftImage>(), JsonReadError);
}

} // namespace
} // namespace quendral
