#include <gtest/gtest.h>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

Uuid uuid(const char* text) { return *Uuid::parse(text); }

ImportedImage photo(const char* id, int rotation = 0)
{
    return ImportedImage(uuid(id), "IMG_1.HEIC", std::string(id) + ".heic", date::fromUnixSeconds(1'700'000'000.25),
                         rotation);
}

TEST(ImportedImageTest, RotationIsNormalisedIntoOneTurnWithoutSnapping)
{
    const std::pair<int, int> cases[] = {{450, 90}, {-90, 270}, {360, 0}, {-360, 0}, {45, 45}, {-1, 359}, {0, 0}};
    for (auto [given, expected] : cases) {
        EXPECT_EQ(ImportedImage::normalizedRotation(given), expected) << given;
        EXPECT_EQ(photo("00000000-0000-0000-0000-000000000001", given).rotationDegrees, expected) << given;
    }
}

TEST(ImportedImageTest, TurningNormalisesTheSum)
{
    EXPECT_EQ(ImportedImage::normalizedRotation(0 - 90), 270);
    EXPECT_EQ(ImportedImage::normalizedRotation(270 + 90), 0);
}

TEST(ImportedImageTest, RoundTripsAndReadsMissingRotationAsZero)
{
    const auto image = photo("E621E1F8-C36C-495A-93FC-0C247A3E6E5F", 90);
    const Json json = image;
    EXPECT_EQ(json.at("id"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(json.at("rotationDegrees"), 90);
    EXPECT_EQ(json.get<ImportedImage>(), image);

    Json withoutRotation = json;
    withoutRotation.erase("rotationDegrees");
    EXPECT_EQ(withoutRotation.get<ImportedImage>().rotationDegrees, 0);
    withoutRotation["rotationDegrees"] = nullptr;
    EXPECT_EQ(withoutRotation.get<ImportedImage>().rotationDegrees, 0);

    Json turnedTooFar = json;
    turnedTooFar["rotationDegrees"] = -450;
    EXPECT_EQ(turnedTooFar.get<ImportedImage>().rotationDegrees, 270);
}

TEST(ImportedImageTest, EveryOtherKeyIsRequiredAndAFailingPhotoFailsItsRow)
{
    const Json image = photo("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_TRUE(
        test::failsWithoutEachKey<ImportedImage>(image, {"id", "originalFilename", "storedFilename", "importedAt"}));

    Json brokenPhoto = image;
    brokenPhoto.erase("storedFilename");
    Json row = ImageRow{uuid("00000000-0000-0000-0000-0000000000AA"), {}, date::fromUnixSeconds(1'700'000'000)};
    row["images"] = Json::array({image, brokenPhoto});
    EXPECT_THROW((void)row.get<ImageRow>(), JsonReadError);
}

TEST(ImportedImageTest, AStoredNameThatIsNoPlainFileNameIsRefused)
{
    const Json image = photo("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    for (const char* name :
         {"../../../.ssh/id_ed25519", "/etc/passwd", "sub/x.jpg", "..", "", " ", ".", "a\\b.jpg", "x..jpg"}) {
        Json hostile = image;
        hostile["storedFilename"] = name;
        EXPECT_THROW((void)hostile.get<ImportedImage>(), JsonReadError) << name;
    }
    Json plain = image;
    plain["storedFilename"] = "IMG 1 (copy).heic";
    EXPECT_EQ(plain.get<ImportedImage>().storedFilename, "IMG 1 (copy).heic");
}

TEST(ImageRowTest, RoundTripsAndComparesPhotosInOrder)
{
    const auto a = photo("00000000-0000-0000-0000-000000000001");
    const auto b = photo("00000000-0000-0000-0000-000000000002", 180);
    const ImageRow row{uuid("00000000-0000-0000-0000-0000000000AA"), {a, b}, date::fromUnixSeconds(1'700'000'000.5)};
    EXPECT_EQ(Json(row).get<ImageRow>(), row);

    ImageRow reordered = row;
    reordered.images = {b, a};
    EXPECT_NE(row, reordered);

    EXPECT_TRUE(test::failsWithoutEachKey<ImageRow>(row, {"id", "images", "createdAt"}));
}

} // namespace
} // namespace quendral
