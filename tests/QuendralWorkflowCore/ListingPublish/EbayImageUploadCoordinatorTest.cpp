#include "QuendralWorkflowCore/ListingPublish/EbayImageUploadCoordinator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "support/FakeEbayMedia.h"
#include "support/ScratchFolder.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Upload = EbayImageUploadCoordinator;

struct RecordingRunner {
    std::vector<HttpRequest> requests;
    std::vector<std::string> answers;

    Upload::Dependencies dependencies()
    {
        return {.performRequest =
                    [this](const HttpRequest& request, const std::string& prefix, const EbayRequestLogger&) {
                        EXPECT_EQ(prefix, "eBay image upload request failed");
                        requests.push_back(request);
                        const std::string answer = answers.at(requests.size() - 1);
                        if (answer == "fail")
                            throw OpenAIItemIdentifierError::requestFailed(500,
                                                                           "eBay image upload request failed: boom");
                        return std::vector<std::uint8_t>(answer.begin(), answer.end());
                    },
                .addresses = EbayServiceAddresses::allAt(*Url::parse("https://media.test"))};
    }
};

TEST(EbayImageUploadCoordinatorTest, ContentTypesFollowTheExtensionInAnyCase)
{
    for (const auto& [name, type] :
         std::vector<std::pair<std::string, std::string>>{{"a.JPG", "image/jpeg"},
                                                          {"a.jpeg", "image/jpeg"},
                                                          {"a.png", "image/png"},
                                                          {"a.gif", "image/gif"},
                                                          {"a.webp", "image/webp"},
                                                          {"a.HEIC", "image/heic"},
                                                          {"a.TIF", "image/tiff"},
                                                          {"a.tiff", "image/tiff"},
                                                          {"a.bmp", "application/octet-stream"},
                                                          {"noextension", "application/octet-stream"}})
        EXPECT_EQ(Upload::mimeType(name), type) << name;
}

TEST(EbayImageUploadCoordinatorTest, OneMultipartPostPerFileWithAFreshBoundary)
{
    test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "front.jpg";
    files::writeAtomically(file, std::string_view("JPEGDATA"));
    RecordingRunner runner;
    runner.answers = {R"({"imageUrl":"  https://i.ebayimg.com/a.jpg \n"})"};
    std::vector<std::string> lines;
    const auto address = Upload::uploadImage(file,
                                             {.environment = EbayEnvironment::sandbox,
                                              .accessToken = " tok ",
                                              .requestLogger = [&](const std::string& l) { lines.push_back(l); }},
                                             runner.dependencies());
    EXPECT_EQ(address, "https://i.ebayimg.com/a.jpg");
    EXPECT_EQ(lines, (std::vector<std::string>{"Uploading image: front.jpg.",
                                               "Image uploaded: front.jpg -> https://i.ebayimg.com/a.jpg."}));
    const auto& request = runner.requests.at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "https://media.test/commerce/media/v1_beta/image/create_image_from_file");
    ASSERT_EQ(request.headers.size(), 3U);
    EXPECT_EQ(request.headers[0], (std::pair<std::string, std::string>{"Authorization", "Bearer  tok "}));
    const std::string contentType = request.headers[1].second;
    ASSERT_TRUE(text::startsWith(contentType, "multipart/form-data; boundary=Boundary-"));
    const std::string boundary = contentType.substr(std::string("multipart/form-data; boundary=").size());
    EXPECT_EQ(boundary.size(), 9U + 36U);
    EXPECT_EQ(text::uppercased(boundary.substr(9)), boundary.substr(9));
    EXPECT_EQ(request.headers[2], (std::pair<std::string, std::string>{"Accept", "application/json"}));
    EXPECT_EQ(std::string(request.body.begin(), request.body.end()),
              "--" + boundary +
                  "\r\nContent-Disposition: form-data; name=\"image\"; filename=\"front.jpg\"\r\n"
                  "Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n--" +
                  boundary + "--\r\n");
}

TEST(EbayImageUploadCoordinatorTest, FailuresNameTheFileOrTheMissingAddress)
{
    test_support::ScratchFolder scratch;
    RecordingRunner runner;
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                  Upload::uploadImage(
                      scratch.path() / "gone.jpg",
                      {.environment = EbayEnvironment::production, .accessToken = "t", .requestLogger = {}},
                      runner.dependencies());
              }).message(),
              "Failed to read image for eBay upload (gone.jpg): No such file or directory")
        << "the photo's own name and the true cause, without its path";
    EXPECT_TRUE(runner.requests.empty());

    // A photo folder holds its photos: a link to a file elsewhere, or a folder
    // that is a link, is never read, so the file cannot reach eBay.
    std::filesystem::create_directories(scratch.path() / "images");
    files::writeAtomically(scratch.path() / "private.jpg", std::string_view("PRIVATE"));
    std::filesystem::create_symlink(scratch.path() / "private.jpg", scratch.path() / "images/front.jpg");
    std::filesystem::create_directory_symlink(scratch.path(), scratch.path() / "linked-images");
    for (const auto& linked : {scratch.path() / "images/front.jpg", scratch.path() / "linked-images/private.jpg"}) {
        const auto name = linked.filename().string();
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                      Upload::uploadImage(
                          linked, {.environment = EbayEnvironment::production, .accessToken = "t", .requestLogger = {}},
                          runner.dependencies());
                  }).message(),
                  "Failed to read image for eBay upload (" + name +
                      "): it is not a regular file inside its photo folder.");
    }
    EXPECT_TRUE(runner.requests.empty());

    const auto file = scratch.path() / "a.png";
    files::writeAtomically(file, std::string_view("PNG"));
    runner.answers = {R"({"imageUrl":"   "})"};
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                  Upload::uploadImage(
                      file, {.environment = EbayEnvironment::production, .accessToken = "t", .requestLogger = {}},
                      runner.dependencies());
              }).message(),
              "eBay media upload response did not include an image URL.");
}

TEST(EbayImageUploadCoordinatorTest, AListStopsAtTheFirstFailedUpload)
{
    test_support::ScratchFolder scratch;
    std::vector<std::filesystem::path> photos;
    for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
        photos.push_back(scratch.path() / name);
        files::writeAtomically(photos.back(), std::string_view(name));
    }
    RecordingRunner runner;
    runner.answers = {R"({"imageUrl":"https://i/1"})", "fail", R"({"imageUrl":"https://i/3"})"};
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                  Upload::uploadImageURLs(
                      photos, {.environment = EbayEnvironment::production, .accessToken = "t", .requestLogger = {}},
                      runner.dependencies());
              }).statusCode(),
              500);
    EXPECT_EQ(runner.requests.size(), 2U);
    EXPECT_TRUE(Upload::uploadImageURLs({}, {}, runner.dependencies()).empty());
}

TEST(EbayImageUploadCoordinatorTest, EveryAddressFormOfTheMediaServiceIsRead)
{
    FakeEbayService ebay;
    FakeEbayMedia media(ebay);
    test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "side.webp";
    // A real 1 × 1 lossless WebP: eBay's picture service takes image files only.
    const Bytes webp = *crypto::base64Decode("UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA==");
    files::writeAtomically(file, webp);
    auto runner = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
    const Upload::Dependencies dependencies{.performRequest = EbayRequestRuntimeCoordinator::makePerformRequest(runner),
                                            .addresses = EbayServiceAddresses::allAt(ebay.origin())};
    int number = 0;
    for (const auto form : {FakeEbayMedia::AddressForm::imageUrl, FakeEbayMedia::AddressForm::imageURL,
                            FakeEbayMedia::AddressForm::url, FakeEbayMedia::AddressForm::href,
                            FakeEbayMedia::AddressForm::nestedImage, FakeEbayMedia::AddressForm::imagesList}) {
        media.setAddressForm(form);
        EXPECT_EQ(Upload::uploadImage(
                      file, {.environment = EbayEnvironment::production, .accessToken = "tok", .requestLogger = {}},
                      dependencies),
                  FakeEbayMedia::hostedURL(++number));
    }
    const auto uploads = media.uploads();
    ASSERT_EQ(uploads.size(), 6U);
    EXPECT_EQ(uploads[0].fileName, "side.webp");
    EXPECT_EQ(uploads[0].contentType, "image/webp");
    EXPECT_EQ(uploads[0].content, std::string(webp.begin(), webp.end()));
    EXPECT_EQ(uploads[0].authorization, "Bearer tok");

    // Text named like a photo is refused, as eBay refuses it, and nothing is hosted.
    const auto text = scratch.path() / "notes.jpg";
    files::writeAtomically(text, std::string_view("JPEG front"));
    const auto refused = test::thrownBy<OpenAIItemIdentifierError>([&] {
        Upload::uploadImage(text,
                            {.environment = EbayEnvironment::production, .accessToken = "tok", .requestLogger = {}},
                            dependencies);
    });
    EXPECT_EQ(refused.statusCode(), 400);
    EXPECT_EQ(media.uploads().size(), 6U);
}

} // namespace
} // namespace quendral
