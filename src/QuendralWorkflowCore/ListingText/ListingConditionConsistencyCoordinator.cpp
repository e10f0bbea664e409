#include "QuendralWorkflowCore/ListingText/ListingConditionConsistencyCoordinator.h"

#include <array>
#include <optional>
#include <set>

#include "QuendralDomain/Drafts/ModelConfidence.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::ListingConditionConsistencyCoordinator {

namespace {

enum class MediaConditionTier { likeNew, veryGood, good, acceptable };

struct MediaTierText {
    std::string_view phrase;
    std::string_view fixedValue;
};

MediaTierText mediaTierText(MediaConditionTier tier)
{
    switch (tier) {
    case MediaConditionTier::likeNew: return {"like new", "Like New"};
    case MediaConditionTier::veryGood: return {"very good", "Very Good"};
    case MediaConditionTier::good: return {"good", "Good"};
    case MediaConditionTier::acceptable: return {"acceptable", "Acceptable"};
    }
    return {"", ""};
}

const std::set<std::string, std::less<>>& mediaGradingFieldKeys()
{
    static const std::set<std::string, std::less<>> keys = {"cdgrading", "discgrading", "dvdgrading", "mediagrading",
                                                            "recordgrading"};
    return keys;
}

/// Only the ASCII letters and digits survive, as single-spaced words:
/// "Pre-Owned: Good" gives "pre owned good".
std::string mediaConditionWords(std::string_view input)
{
    static const Regex nonWord(R"re([^a-z0-9]+)re");
    static const Regex whitespaceRun(R"re(\s+)re");
    return text::trimmed(whitespaceRun.replaceAll(nonWord.replaceAll(text::lowercased(input), " "), " "));
}

std::optional<MediaConditionTier> mediaConditionTier(std::string_view input)
{
    const std::string w = mediaConditionWords(input);
    if (w.find("like new") != std::string::npos) return MediaConditionTier::likeNew;
    if (w.find("very good") != std::string::npos) return MediaConditionTier::veryGood;
    if (w == "good" || text::startsWith(w, "good ") || w.find(" pre owned good") != std::string::npos ||
        text::startsWith(w, "pre owned good")) {
        return MediaConditionTier::good;
    }
    if (w.find("acceptable") != std::string::npos) return MediaConditionTier::acceptable;
    return std::nullopt;
}

/// Letters only: "CD Grading" and "cd-grading" both give "cdgrading".
std::string mediaGradingKey(std::string_view name)
{
    std::u32string out;
    for (char32_t c : text::codePoints(text::lowercased(name))) {
        if (text::isLetter(c)) out.push_back(c);
    }
    return text::fromCodePoints(out);
}

std::optional<std::string> matchingAllowedValue(MediaConditionTier tier, const std::vector<std::string>& allowed)
{
    const std::string_view phrase = mediaTierText(tier).phrase;
    for (const std::string& value : allowed) {
        const std::string words = mediaConditionWords(value);
        if (words == phrase || text::startsWith(words, std::string(phrase) + " ")) return value;
    }
    return std::nullopt;
}

} // namespace

std::string normalizedConfidence(std::string_view input)
{
    // The condition's confidence is never empty from here on: an answer that
    // names no level weighs as low, where the item-ID lookup tells it apart.
    switch (modelConfidence(input)) {
    case ModelConfidence::high: return "High";
    case ModelConfidence::medium: return "Medium";
    case ModelConfidence::low:
    case ModelConfidence::unknown: break;
    }
    return "Low";
}

std::map<std::string, std::string> reconcilingMediaGradingFields(
    const std::map<std::string, std::string>& fieldValues, std::string_view finalCondition,
    const std::vector<EbayCategoryAspectMetadata>& fieldMetadata)
{
    const std::optional<MediaConditionTier> tier = mediaConditionTier(finalCondition);
    if (!tier) return fieldValues;

    std::map<std::string, const EbayCategoryAspectMetadata*> metadataByKey;
    for (const EbayCategoryAspectMetadata& metadata : fieldMetadata) {
        metadataByKey[mediaGradingKey(metadata.fieldName)] = &metadata;
    }
    std::map<std::string, std::string> out = fieldValues;
    for (auto& [name, value] : out) {
        const std::string key = mediaGradingKey(name);
        if (!mediaGradingFieldKeys().contains(key) || mediaConditionTier(value) == tier) continue;
        const auto metadata = metadataByKey.find(key);
        std::optional<std::string> allowed;
        if (metadata != metadataByKey.end()) allowed = matchingAllowedValue(*tier, metadata->second->allowedValues);
        value = allowed ? *allowed : std::string(mediaTierText(*tier).fixedValue);
    }
    return out;
}

} // namespace quendral::ListingConditionConsistencyCoordinator
