// A photo of several frames, sent through each provider's own client to its
// fake: the request goes, and carries the photo's first frame as JPEG.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ImageFixtures.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

constexpr const char* apiKey = "test-key-0123456789";
constexpr std::uint32_t firstFrameRgb = 0xD01818;
const std::vector<std::uint32_t> fiveFrames = {firstFrameRgb, 0x1818D0, 0x18D018, 0xD0D018, 0x18D0D0};

/// One image as a request carried it.
struct SentImage {
    std::string mediaType;
    Bytes bytes;
};

SentImage sentImage(std::string mediaType, const std::string& base64)
{
    return {std::move(mediaType), crypto::base64Decode(base64).value_or(Bytes{})};
}

/// Sends the photo with a short prompt through the provider's client, as a
/// run does, and gives back the images of the one request its fake took.
std::vector<SentImage> sendThroughTheClient(LLMProvider provider, const Url& photo)
{
    std::vector<SentImage> sent;
    if (provider == LLMProvider::openAI || provider == LLMProvider::moonshot) {
        namespace O = OpenAIExecutionCoordinator;
        test::FakeOpenAICompatibleProvider fake(provider == LLMProvider::openAI
                                                    ? test::FakeOpenAICompatibleProvider::Flavor::openAI
                                                    : test::FakeOpenAICompatibleProvider::Flavor::moonshot);
        const OpenAIChatAPIConfiguration configuration = provider == LLMProvider::openAI
                                                             ? OpenAIChatAPIConfiguration::openAI(fake.baseURL())
                                                             : OpenAIChatAPIConfiguration::moonshot(fake.baseURL());
        std::vector<OpenAIChatCompletionContentPart> content = O::imageContentParts(
            {photo}, VisionRequestIntent::identifyItem, configuration);
        content.push_back(OpenAIChatCompletionContentPart::textPart("Identify this item."));
        const OpenAIChatCompletionRequest request(
            {.model = provider == LLMProvider::openAI ? "gpt-5.6-terra" : "kimi-k3",
             .messages = {{"user", std::move(content)}},
             .maxTokens = 400});
        EXPECT_EQ(O::performChatCompletionTextRequest(apiKey, request, configuration).value, "OK");
        const Json body = fake.chatRequestBodies().at(0);
        for (const Json& part : body["messages"][0]["content"]) {
            if (!part.contains("image_url")) continue;
            const std::string url = part["image_url"]["url"];
            const std::size_t comma = url.find(',');
            sent.push_back(sentImage(url.substr(5, url.find(';') - 5), url.substr(comma + 1)));
        }
    } else if (provider == LLMProvider::anthropic) {
        namespace A = AnthropicExecutionCoordinator;
        test::FakeAnthropicProvider fake;
        std::vector<AnthropicMessageContentPart> content = A::imageContentParts({photo});
        content.push_back(AnthropicMessageContentPart::textPart("Identify this item."));
        EXPECT_EQ(A::requestMessageText({.apiKey = apiKey,
                                         .model = "claude-sonnet-5",
                                         .systemPrompt = "You list items for sale.",
                                         .userContent = std::move(content),
                                         .maxTokens = 400},
                                        {.apiBaseURL = fake.baseURL()})
                      .value,
                  "OK");
        const Json body = fake.requestBodies("messages").at(0);
        for (const Json& part : body["messages"][0]["content"]) {
            if (part["type"] == "image")
                sent.push_back(sentImage(part["source"]["media_type"], part["source"]["data"]));
        }
    } else {
        namespace G = GeminiExecutionCoordinator;
        test::FakeGeminiProvider fake;
        GeminiExplicitCachedContentStore store;
        std::vector<GeminiContentPart> parts = G::imageContentParts({photo});
        parts.push_back(GeminiContentPart::textPart("Identify this item."));
        EXPECT_EQ(G::generateContent({.apiKey = apiKey, .model = "gemini-3.1-pro-preview", .parts = std::move(parts)},
                                     {.apiBaseURL = fake.baseURL(), .cacheStore = &store})
                      .value,
                  "OK");
        const Json body = fake.requestBodies("generateContent").at(0);
        for (const Json& part : body["contents"][0]["parts"]) {
            if (part.contains("inline_data")) {
                sent.push_back(sentImage(part["inline_data"]["mime_type"], part["inline_data"]["data"]));
            }
        }
    }
    return sent;
}

class ProviderPhotoFramesTest : public ::testing::TestWithParam<LLMProvider> {};

TEST_P(ProviderPhotoFramesTest, AnAnimatedPhotoGoesAsItsFirstFrameInJpeg)
{
    test::TemporaryPhotoFolder folder;
    const struct {
        const char* name;
        Bytes bytes;
    } animations[] = {
        {"spinning.gif", test::animatedGif(40, 30, fiveFrames)},
        {"spinning.webp", test::animatedWebp(40, 30, fiveFrames)},
    };
    for (const auto& animation : animations) {
        SCOPED_TRACE(animation.name);
        ASSERT_EQ(images::frameCount(animation.bytes), 5);
        const std::vector<SentImage> sent = sendThroughTheClient(GetParam(),
                                                                 folder.write(animation.name, animation.bytes));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].mediaType, "image/jpeg");
        ASSERT_EQ(images::containerType(sent[0].bytes), ImageContainerType::jpeg);
        const RgbaImage shown = images::decode(sent[0].bytes);
        EXPECT_EQ(shown.width, 40);
        EXPECT_EQ(shown.height, 30);
        // The first frame's colour, within what JPEG moves it.
        const std::uint8_t* centre = &shown.pixels[(static_cast<std::size_t>(15) * 40 + 20) * 4];
        EXPECT_NEAR(centre[0], 0xD0, 12);
        EXPECT_NEAR(centre[1], 0x18, 12);
        EXPECT_NEAR(centre[2], 0x18, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Providers, ProviderPhotoFramesTest,
                         ::testing::Values(LLMProvider::openAI, LLMProvider::moonshot, LLMProvider::anthropic,
                                           LLMProvider::google),
                         test::llmProviderTestName);

} // namespace
} // namespace quendral
