#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(SavedDraftImageTest, RotationIsReducedIntoOneTurn)
{
    for (const auto& [given, held] :
         std::vector<std::pair<int, int>>{{-90, 270}, {360, 0}, {450, 90}, {-450, 270}, {0, 0}, {359, 359}}) {
        EXPECT_EQ(SavedDraftImage(Uuid::random(), "a.jpg", "b.jpg", given).rotationDegrees, held) << given;
    }
}

TEST(SavedDraftImageTest, JsonReducesAndDefaultsTheRotation)
{
    const Uuid id = Uuid::random();
    Json json = {
        {"id", id.uuidString()}, {"originalFilename", "a.jpg"}, {"storedFilename", "b.jpg"}, {"rotationDegrees", 720}};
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

TEST(SavedDraftImageTest, RotationOfManyTurnsIsReducedWhenRead)
{
    Json json = {{"id", Uuid::random().uuidString()},
                 {"originalFilename", "a.jpg"},
                 {"storedFilename", "b.jpg"},
                 {"rotationDegrees", 360LL * 10'000'000'000LL - 90}};
    EXPECT_EQ(json.get<SavedDraftImage>().rotationDegrees, 270);
    json["rotationDegrees"] = nullptr;
    EXPECT_EQ(json.get<SavedDraftImage>().rotationDegrees, 0);
    json["rotationDegrees"] = "90";
    EXPECT_THROW(json.get<SavedDraftImage>(), JsonReadError);
}

TEST(SavedDraftImageTest, WritingReducesARotationSetAfterConstruction)
{
    SavedDraftImage image(Uuid::random(), "a.jpg", "b.jpg", 0);
    image.rotationDegrees = -450;
    EXPECT_EQ(Json(image).at("rotationDegrees"), 270);
}

TEST(StoredImageFilePathTest, PlainNamesJoinTheFolder)
{
    const std::filesystem::path folder = "/data/ws/saved-draft-images";
    for (const char* name :
         {"6F1C2E64-4E7B-4C5C-9C3E-2B8E0C1A7D10.jpg", "photo.jpeg", ".hidden", "a b.png", "Größe.jpg", "x."}) {
        const auto path = storedImageFilePath(folder, name);
        ASSERT_TRUE(path.has_value()) << name;
        EXPECT_EQ(*path, folder / name);
        EXPECT_EQ(path->parent_path(), folder) << name;
    }
}

TEST(StoredImageFilePathTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    const std::filesystem::path folder = "/data/ws/saved-draft-images";
    const std::vector<std::string> hostile = {
        "../x.jpg",
        "..",
        "a/b.jpg",
        "a\\b.jpg",
        "..\\x.jpg",
        "/etc/passwd",
        "/",
        "",
        "   ",
        "\n\t",
        ".",
        "x/..",
        "a..b.jpg",
        std::string("a.jpg\0/../../etc/passwd", 24),
        std::string("a\0.jpg", 6),
        "sub/",
    };
    for (const std::string& name : hostile) {
        EXPECT_FALSE(storedImageFilePath(folder, name).has_value()) << name;
    }
}

TEST(SavedDraftAutosavePhaseTest, FailedPhasesCompareByMessage)
{
    EXPECT_EQ(SavedDraftAutosavePhase::pending(), SavedDraftAutosavePhase::pending());
    EXPECT_NE(SavedDraftAutosavePhase::pending(), SavedDraftAutosavePhase::saving());
    EXPECT_EQ(SavedDraftAutosavePhase::failed("Disk full"), SavedDraftAutosavePhase::failed("Disk full"));
    EXPECT_NE(SavedDraftAutosavePhase::failed("Disk full"), SavedDraftAutosavePhase::failed("Locked"));
    EXPECT_NE(SavedDraftAutosavePhase::failed(""), SavedDraftAutosavePhase::pending());
}

} // namespace
} // namespace quendral
