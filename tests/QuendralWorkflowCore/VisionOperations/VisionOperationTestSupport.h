#pragma once
// What the vision operation tests share: the fake OpenAI-compatible provider
// as OpenAI or as Moonshot with the matching configuration, photo files, and
// the expected request body written out key by key from the wire format.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAITransportModels.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral::test {

enum class VisionPreset { openAI, openAIFastIDEconomy, moonshot, moonshotFastIDEconomy };

inline std::string visionPresetName(const ::testing::TestParamInfo<VisionPreset>& info)
{
    switch (info.param) {
    case VisionPreset::openAI: return "OpenAI";
    case VisionPreset::openAIFastIDEconomy: return "OpenAIFastIDEconomy";
    case VisionPreset::moonshot: return "Moonshot";
    case VisionPreset::moonshotFastIDEconomy: return "MoonshotFastIDEconomy";
    }
    return "Unknown";
}

inline bool isMoonshot(VisionPreset preset)
{
    return preset == VisionPreset::moonshot || preset == VisionPreset::moonshotFastIDEconomy;
}

/// A fake provider of the preset's flavor and the preset pointed at it.
class VisionOperationFixture {
public:
    explicit VisionOperationFixture(VisionPreset preset)
        : preset_(preset),
          fake(isMoonshot(preset) ? FakeOpenAICompatibleProvider::Flavor::moonshot
                                  : FakeOpenAICompatibleProvider::Flavor::openAI)
    {
    }

    OpenAIChatAPIConfiguration configuration() const
    {
        switch (preset_) {
        case VisionPreset::openAI: return OpenAIChatAPIConfiguration::openAI(fake.baseURL());
        case VisionPreset::openAIFastIDEconomy: return OpenAIChatAPIConfiguration::openAIFastIDEconomy(fake.baseURL());
        case VisionPreset::moonshot: return OpenAIChatAPIConfiguration::moonshot(fake.baseURL());
        case VisionPreset::moonshotFastIDEconomy:
            return OpenAIChatAPIConfiguration::moonshotFastIDEconomy(fake.baseURL());
        }
        return {};
    }
    bool moonshot() const { return isMoonshot(preset_); }
    /// "max", "low", "xhigh" or none, as the preset asks.
    std::optional<std::string> reasoningEffort() const
    {
        switch (preset_) {
        case VisionPreset::openAI: return std::nullopt;
        case VisionPreset::openAIFastIDEconomy: return "xhigh";
        case VisionPreset::moonshot: return "max";
        case VisionPreset::moonshotFastIDEconomy: return "low";
        }
        return std::nullopt;
    }
    /// The first request's limit for an ordinary model: the operation's base,
    /// or the preset's minimum where that is larger.
    int limitFor(int base) const
    {
        switch (preset_) {
        case VisionPreset::openAI: return base;
        case VisionPreset::openAIFastIDEconomy: return std::max(base, 16000);
        case VisionPreset::moonshot:
        case VisionPreset::moonshotFastIDEconomy: return std::max(base, 16384);
        }
        return base;
    }
    /// Moonshot's presets send no temperature.
    std::optional<double> temperatureFor(double requestValue) const
    {
        return moonshot() ? std::nullopt : std::optional(requestValue);
    }

private:
    VisionPreset preset_;

public:
    FakeOpenAICompatibleProvider fake;
};

/// A test run once for each preset it is instantiated with: the fake provider
/// and configuration of that preset, and a folder for photo files.
class VisionOperationTest : public ::testing::TestWithParam<VisionPreset> {
protected:
    VisionOperationTest() : fixture(GetParam()) {}

    VisionOperationFixture fixture;
    TemporaryPhotoFolder folder;
};

/// Every preset: OpenAI and Moonshot, each also with the Fast ID economy settings.
inline constexpr VisionPreset everyVisionPreset[] = {VisionPreset::openAI, VisionPreset::openAIFastIDEconomy,
                                                     VisionPreset::moonshot, VisionPreset::moonshotFastIDEconomy};
/// OpenAI and Moonshot with their standard settings.
inline constexpr VisionPreset standardVisionPresets[] = {VisionPreset::openAI, VisionPreset::moonshot};

/// The body a vision operation must send, written field by field.
struct ExpectedVisionBody {
    std::string model;
    std::string systemPrompt;
    std::string userPrompt;
    std::vector<Bytes> photos{}; ///< small JPEGs, sent as stored
    std::optional<std::string> detail{};
    std::optional<double> temperature{};
    int limit = 0;
    std::optional<std::string> reasoningEffort{};
    std::optional<std::string> promptCacheKey{};
    std::optional<LLMStructuredOutputContract> contract{};
};

inline nlohmann::json expectedVisionBodyJson(const ExpectedVisionBody& expected)
{
    nlohmann::json userContent = nlohmann::json::array({{{"type", "text"}, {"text", expected.userPrompt}}});
    for (const auto& photo : expected.photos) {
        nlohmann::json imageURL = {{"url", "data:image/jpeg;base64," + crypto::base64Encode(photo)}};
        if (expected.detail) imageURL["detail"] = *expected.detail;
        userContent.push_back({{"type", "image_url"}, {"image_url", imageURL}});
    }
    nlohmann::json body = {
        {"model", expected.model},
        {"messages",
         {{{"role", "system"}, {"content", {{{"type", "text"}, {"text", expected.systemPrompt}}}}},
          {{"role", "user"}, {"content", userContent}}}},
        {"max_completion_tokens", expected.limit},
    };
    if (expected.temperature) body["temperature"] = *expected.temperature;
    if (expected.reasoningEffort) body["reasoning_effort"] = *expected.reasoningEffort;
    if (expected.promptCacheKey) body["prompt_cache_key"] = *expected.promptCacheKey;
    if (expected.contract) {
        nlohmann::json schema;
        to_json(schema, expected.contract->schema);
        body["response_format"] = {{"type", "json_schema"},
                                   {"json_schema",
                                    {{"name", expected.contract->name},
                                     {"description", expected.contract->description},
                                     {"schema", schema},
                                     {"strict", true}}}};
    }
    return body;
}

/// The 16 hex digits that close a prompt cache key for this context.
inline std::string contextDigest(const std::string& contextMarkdown)
{
    return crypto::sha256Hex(text::trimmed(contextMarkdown)).substr(0, 16);
}

/// A prompt cache key as it is sent: OpenAI takes at most 64 characters, so a
/// longer one keeps its first 47 followed by ":" and 16 hex digits of its digest.
inline std::string sentCacheKey(const std::string& key)
{
    if (key.size() <= 64) return key;
    return key.substr(0, 47) + ":" + crypto::sha256Hex(key).substr(0, 16);
}

/// The re-ask's third message for a problem.
inline nlohmann::json reaskMessage(const std::string& problem)
{
    return {{"role", "user"},
            {"content",
             {{{"type", "text"},
               {"text", "Your previous response was invalid: " + problem +
                            "\nReturn strict JSON only matching the requested schema. Do not include markdown or "
                            "prose."}}}}};
}

/// Scripts the longest call: an empty first answer, an invalid answer to its
/// re-send, an empty re-ask and a valid answer to the re-ask's re-send, with
/// usages of 10, 20, 30 and 40 input and 1, 2, 3 and 4 output tokens.
inline void enqueueWholeAttemptSequence(FakeOpenAICompatibleProvider& fake, const std::string& invalidAnswer,
                                        const std::string& validAnswer)
{
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 10, .completionTokens = 1}));
    fake.enqueue("chat", fake.completion(invalidAnswer, {.promptTokens = 20, .completionTokens = 2}));
    fake.enqueue("chat", fake.truncatedBlankAnswer({.promptTokens = 30, .completionTokens = 3}));
    fake.enqueue("chat", fake.completion(validAnswer, {.promptTokens = 40, .completionTokens = 4}));
}
/// All four attempts count.
inline constexpr const char* wholeAttemptSequenceUsage = "input=100, output=10, total=110";

/// The four bodies of that call for an operation whose empty answers are sent
/// again unchanged: the first request twice, then the re-ask twice.
inline void expectWholeAttemptSequence(const std::vector<nlohmann::json>& bodies, const nlohmann::json& first,
                                       const std::string& problem)
{
    ASSERT_EQ(bodies.size(), 4u);
    nlohmann::json reask = first;
    reask["messages"].push_back(reaskMessage(problem));
    EXPECT_EQ(bodies[0], first);
    EXPECT_EQ(bodies[1], first);
    EXPECT_EQ(bodies[2], reask);
    EXPECT_EQ(bodies[3], reask);
}

/// A valid identification object with the thirteen keys (sixteen with the
/// Fast ID price keys).
inline nlohmann::json identificationAnswerObject(bool fastPricing = false)
{
    nlohmann::json object = {{"item_name", "Brass desk lamp"},
                             {"ebay_search_term", "brass desk lamp"},
                             {"ebay_catalog_search_term", ""},
                             {"ebay_title_suggestion", "Vintage Brass Desk Lamp"},
                             {"fallback_shipping_included_price", "45"},
                             {"identifier_type", "none"},
                             {"identifier_value", ""},
                             {"upc", ""},
                             {"product_variant", "complete"},
                             {"visible_measurement", ""},
                             {"measurement_confidence", "low"},
                             {"confidence", "high"},
                             {"notes", "Working switch visible."}};
    if (fastPricing) {
        object["estimated_price_low"] = "30";
        object["estimated_price_high"] = "60";
        object["pricing_condition"] = "used";
    }
    return object;
}

} // namespace quendral::test
