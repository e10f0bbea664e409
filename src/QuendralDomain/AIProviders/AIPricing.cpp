#include "QuendralDomain/AIProviders/AIPricing.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

// ---------------------------------------------------------------------------
// Reading helpers with the manifest's strict rules.

/// Internet date-time with whole seconds: "2026-07-30T00:00:00Z" or with a
/// numeric offset. Fractional seconds and numbers are refused.
Date readInternetDate(const Json& value, std::string_view key)
{
    static const Regex form(R"(^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(Z|[+-][0-9]{2}:?[0-9]{2})$)");
    if (!value.is_string()) throw JsonReadError("key \"" + std::string(key) + "\": expected a date text");
    const auto& text = value.get_ref<const std::string&>();
    if (!form.matchesWhole(text)) {
        throw JsonReadError("key \"" + std::string(key) + "\": not an internet date-time: " + text);
    }
    const auto date = date::parseIso8601(text);
    if (!date) throw JsonReadError("key \"" + std::string(key) + "\": not an internet date-time: " + text);
    return *date;
}

Date requiredInternetDate(const JsonReader& reader, std::string_view key)
{
    const Json* value = reader.find(key);
    if (!value) throw JsonReadError("missing key \"" + std::string(key) + "\"");
    return readInternetDate(*value, key);
}

std::optional<Date> optionalInternetDate(const JsonReader& reader, std::string_view key)
{
    const Json* value = reader.find(key);
    if (!value) return std::nullopt;
    return readInternetDate(*value, key);
}

/// Prices are JSON numbers; a price given as text is a wrong type.
std::optional<Decimal> optionalPrice(const JsonReader& reader, std::string_view key)
{
    const Json* value = reader.find(key);
    if (!value) return std::nullopt;
    if (!value->is_number()) throw JsonReadError("key \"" + std::string(key) + "\": expected a number");
    try {
        return value->get<Decimal>();
    } catch (const std::exception& error) {
        throw JsonReadError("key \"" + std::string(key) + "\": " + error.what());
    }
}

std::optional<std::int64_t> optionalWholeNumber(const JsonReader& reader, std::string_view key)
{
    const Json* value = reader.find(key);
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return value->get<std::int64_t>();
    throw JsonReadError("key \"" + std::string(key) + "\": expected an integer");
}

// ---------------------------------------------------------------------------
// The built-in manifest.

// Host names of the providers' documentation sites; nothing opens these pages.
constexpr std::string_view openAIDocumentationOrigin = "https://developers.openai.com";
constexpr std::string_view anthropicDocumentationOrigin = "https://platform.claude.com";
constexpr std::string_view googleDocumentationOrigin = "https://ai.google.dev";
constexpr std::string_view moonshotDocumentationOrigin = "https://platform.moonshot.ai";

Date builtInDate(std::string_view text)
{
    const auto date = date::parseIso8601(text);
    if (!date) throw std::logic_error("malformed built-in pricing date: " + std::string(text));
    return *date;
}

std::optional<Decimal> price(std::string_view text)
{
    const auto value = Decimal::parse(text);
    if (!value) throw std::logic_error("malformed built-in price: " + std::string(text));
    return value;
}

AIPricingTier tier(std::string id, std::optional<std::int64_t> maxPromptInputTokens, std::string_view input,
                   std::string_view output, std::string_view cacheWrite, std::string_view cacheRead)
{
    // An empty text stands for a price the provider does not offer.
    const auto optionalPrice = [](std::string_view text) { return text.empty() ? std::nullopt : price(text); };
    return AIPricingTier{std::move(id),         maxPromptInputTokens,      optionalPrice(input),
                         optionalPrice(output), optionalPrice(cacheWrite), optionalPrice(cacheRead)};
}

AIPricingManifest makeLocalDefaultManifest()
{
    using enum LLMProvider;
    const Date always = builtInDate("2000-01-01T00:00:00Z");
    const Date priceChange = builtInDate("2026-07-30T00:00:00Z");
    const std::string openAIModelPage = std::string(openAIDocumentationOrigin) + "/api/docs/models/";
    const std::string openAIPricing = std::string(openAIDocumentationOrigin) + "/api/docs/pricing";
    const std::string anthropicPricing = std::string(anthropicDocumentationOrigin) + "/docs/en/about-claude/pricing";
    const std::string googlePricing = std::string(googleDocumentationOrigin) + "/gemini-api/docs/pricing";
    const std::string moonshotPricing = std::string(moonshotDocumentationOrigin) + "/resources/kimi-k3-pricing";
    const auto promptTiers = AIPricingTierStrategy::promptInputTokens;
    const auto flat = AIPricingTierStrategy::flat;
    constexpr std::int64_t openAIStandardLimit = 272000;
    constexpr std::int64_t geminiProStandardLimit = 200000;

    AIPricingManifest manifest;
    manifest.metadata = {AIPricingManifestRefreshStrategy::bundledOnly, std::nullopt,
                         "Future online refresh should use an app-managed JSON manifest, not provider websites."};
    manifest.version = "2026-07-30.local.4";
    manifest.fetchedAt = builtInDate("2026-07-30T00:00:00Z");
    manifest.rules = {
        {openAI,
         "gpt-5.6-luna",
         always,
         priceChange,
         openAIModelPage + "gpt-5.6-luna",
         promptTiers,
         {tier("standard", openAIStandardLimit, "1.00", "6.00", "1.25", "0.10"),
          tier("long-context", std::nullopt, "2.00", "9.00", "2.50", "0.20")}},
        {openAI,
         "gpt-5.6-luna",
         priceChange,
         std::nullopt,
         openAIPricing,
         promptTiers,
         {tier("standard", openAIStandardLimit, "0.20", "1.20", "0.25", "0.02"),
          tier("long-context", std::nullopt, "0.40", "1.80", "0.50", "0.04")}},
        {openAI,
         "gpt-5.6-terra",
         always,
         priceChange,
         openAIModelPage + "gpt-5.6-terra",
         promptTiers,
         {tier("standard", openAIStandardLimit, "2.50", "15.00", "3.125", "0.25"),
          tier("long-context", std::nullopt, "5.00", "22.50", "6.25", "0.50")}},
        {openAI,
         "gpt-5.6-terra",
         priceChange,
         std::nullopt,
         openAIPricing,
         promptTiers,
         {tier("standard", openAIStandardLimit, "2.00", "12.00", "2.50", "0.20"),
          tier("long-context", std::nullopt, "4.00", "18.00", "5.00", "0.40")}},
        {anthropic,
         "claude-haiku-4-5-20251001",
         always,
         std::nullopt,
         anthropicPricing,
         flat,
         {tier("standard", std::nullopt, "0.50", "2.50", "0.625", "0.05")}},
        {anthropic,
         "claude-sonnet-5",
         always,
         builtInDate("2026-08-31T23:59:59Z"),
         anthropicPricing,
         flat,
         {tier("launch-pricing", std::nullopt, "2.00", "10.00", "2.50", "0.20")}},
        {anthropic,
         "claude-sonnet-5",
         builtInDate("2026-09-01T00:00:00Z"),
         std::nullopt,
         anthropicPricing,
         flat,
         {tier("standard", std::nullopt, "3.00", "15.00", "3.75", "0.30")}},
        {google,
         "gemini-3.6-flash",
         always,
         std::nullopt,
         googlePricing,
         flat,
         {tier("standard", std::nullopt, "1.50", "7.50", "", "0.15")}},
        {google,
         "gemini-3.1-pro-preview",
         always,
         std::nullopt,
         googlePricing,
         promptTiers,
         {tier("standard", geminiProStandardLimit, "2.00", "12.00", "", "0.20"),
          tier("long-context", std::nullopt, "4.00", "18.00", "", "0.40")}},
        {moonshot,
         "kimi-k3",
         always,
         std::nullopt,
         moonshotPricing,
         flat,
         {tier("standard", std::nullopt, "3.00", "15.00", "", "0.30")}},
    };
    return manifest;
}

} // namespace

// ---------------------------------------------------------------------------
// Pricing

std::optional<Decimal> AIPricingTier::estimatedCost(const LLMBillableUsageRecord& record, LLMProvider provider) const
{
    const std::pair<std::int64_t, const std::optional<Decimal>*> buckets[] = {
        {record.billableInputTokens(provider), &inputCostPerMillionTokens},
        {record.outputTokens, &outputCostPerMillionTokens},
        {record.cacheWriteTokens, &cacheWriteCostPerMillionTokens},
        {record.cacheReadTokens, &cacheReadCostPerMillionTokens},
    };
    Decimal total;
    for (const auto& [count, price] : buckets) {
        if (count < 1) continue;
        if (!*price) return std::nullopt;
        total += (**price * Decimal(count)).dividedByPowerOfTen(6);
    }
    return total;
}

std::optional<AIPricingTier> AIPricingRule::tier(const LLMBillableUsageRecord& record, LLMProvider provider) const
{
    switch (tierStrategy) {
    case AIPricingTierStrategy::flat:
        if (tiers.empty()) return std::nullopt;
        return tiers.front();
    case AIPricingTierStrategy::promptInputTokens: {
        const std::int64_t promptSize = record.promptInputTokens(provider);
        for (const auto& candidate : tiers) {
            if (!candidate.maxPromptInputTokens || *candidate.maxPromptInputTokens >= promptSize) return candidate;
        }
        return std::nullopt;
    }
    }
    return std::nullopt;
}

const AIPricingManifest& AIPricingManifest::localDefault()
{
    static const AIPricingManifest manifest = makeLocalDefaultManifest();
    return manifest;
}

const AIPricingCatalog& AIPricingCatalog::localDefault()
{
    static const AIPricingCatalog catalog{AIPricingManifest::localDefault()};
    return catalog;
}

AIPricingCatalog AIPricingCatalog::decodeManagedManifest(const std::vector<std::uint8_t>& data)
{
    const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    try {
        return AIPricingCatalog{json.get<AIPricingManifest>()};
    } catch (const JsonReadError&) {
        throw;
    } catch (const std::exception& error) {
        throw JsonReadError(error.what());
    }
}

const AIPricingRule* AIPricingCatalog::pricingRule(LLMProvider provider, std::string_view modelName, Date at) const
{
    std::vector<const AIPricingRule*> candidates;
    for (const auto& rule : manifest.rules) {
        if (rule.provider != provider || rule.modelName != modelName) continue;
        if (at < rule.effectiveStart) continue;
        if (rule.effectiveEnd && at > *rule.effectiveEnd) continue;
        candidates.push_back(&rule);
    }
    // Where one rule ends at the instant the next one starts, the later start wins.
    std::stable_sort(candidates.begin(), candidates.end(), [](const AIPricingRule* a, const AIPricingRule* b) {
        if (a->effectiveStart != b->effectiveStart) return a->effectiveStart > b->effectiveStart;
        return text::localizedCaseInsensitiveCompare(a->modelName, b->modelName) < 0;
    });
    return candidates.empty() ? nullptr : candidates.front();
}

AIPricingEstimate AIPricingCatalog::estimate(LLMProvider provider, std::string_view modelName,
                                             const std::vector<LLMBillableUsageRecord>& usageRecords) const
{
    if (usageRecords.empty()) return {Decimal(), std::nullopt};
    try {
        Decimal total;
        for (const auto& record : usageRecords) {
            const AIPricingRule* rule = pricingRule(provider, modelName, record.recordedAt);
            if (!rule) return {};
            const auto tier = rule->tier(record, provider);
            if (!tier) return {};
            const auto cost = tier->estimatedCost(record, provider);
            if (!cost) return {};
            total += *cost;
        }
        return {total.rounded(8, DecimalRounding::halfEven), manifest.version};
    } catch (const DecimalOverflowError&) {
        // Counts beyond any real bill: no estimate rather than a failure.
        return {};
    }
}

// ---------------------------------------------------------------------------
// JSON

QUENDRAL_JSON_ENUM(AIPricingTierStrategy, aiPricingTierStrategyTable)
QUENDRAL_JSON_ENUM(AIPricingManifestRefreshStrategy, aiPricingManifestRefreshStrategyTable)

void to_json(nlohmann::json& json, const AIPricingManifestMetadata& value)
{
    JsonWriter writer;
    writer.set("refreshStrategy", value.refreshStrategy)
        .setOptional("managedManifestURL", value.managedManifestURL)
        .setOptional("notes", value.notes);
    json = writer.take();
}

void from_json(const nlohmann::json& json, AIPricingManifestMetadata& value)
{
    JsonReader reader(json);
    value.refreshStrategy = reader.required<AIPricingManifestRefreshStrategy>("refreshStrategy");
    value.managedManifestURL = reader.optional<std::string>("managedManifestURL");
    value.notes = reader.optional<std::string>("notes");
}

void to_json(nlohmann::json& json, const AIPricingTier& value)
{
    JsonWriter writer;
    writer.set("id", value.id)
        .setOptional("maxPromptInputTokens", value.maxPromptInputTokens)
        .setOptional("inputCostPerMillionTokens", value.inputCostPerMillionTokens)
        .setOptional("outputCostPerMillionTokens", value.outputCostPerMillionTokens)
        .setOptional("cacheWriteCostPerMillionTokens", value.cacheWriteCostPerMillionTokens)
        .setOptional("cacheReadCostPerMillionTokens", value.cacheReadCostPerMillionTokens);
    json = writer.take();
}

void from_json(const nlohmann::json& json, AIPricingTier& value)
{
    JsonReader reader(json);
    value.id = reader.required<std::string>("id");
    value.maxPromptInputTokens = optionalWholeNumber(reader, "maxPromptInputTokens");
    value.inputCostPerMillionTokens = optionalPrice(reader, "inputCostPerMillionTokens");
    value.outputCostPerMillionTokens = optionalPrice(reader, "outputCostPerMillionTokens");
    value.cacheWriteCostPerMillionTokens = optionalPrice(reader, "cacheWriteCostPerMillionTokens");
    value.cacheReadCostPerMillionTokens = optionalPrice(reader, "cacheReadCostPerMillionTokens");
}

void to_json(nlohmann::json& json, const AIPricingRule& value)
{
    JsonWriter writer;
    writer.set("provider", value.provider)
        .set("modelName", value.modelName)
        .setDate("effectiveStart", value.effectiveStart)
        .setOptionalDate("effectiveEnd", value.effectiveEnd)
        .set("documentationURL", value.documentationURL)
        .set("tierStrategy", value.tierStrategy)
        .set("tiers", value.tiers);
    json = writer.take();
}

void from_json(const nlohmann::json& json, AIPricingRule& value)
{
    JsonReader reader(json);
    value.provider = requiredLLMProvider(reader);
    value.modelName = reader.required<std::string>("modelName");
    value.effectiveStart = requiredInternetDate(reader, "effectiveStart");
    value.effectiveEnd = optionalInternetDate(reader, "effectiveEnd");
    value.documentationURL = reader.required<std::string>("documentationURL");
    value.tierStrategy = reader.required<AIPricingTierStrategy>("tierStrategy");
    value.tiers = reader.required<std::vector<AIPricingTier>>("tiers");
}

void to_json(nlohmann::json& json, const AIPricingManifest& value)
{
    JsonWriter writer;
    writer.set("metadata", value.metadata)
        .set("version", value.version)
        .setDate("fetchedAt", value.fetchedAt)
        .set("rules", value.rules);
    json = writer.take();
}

void from_json(const nlohmann::json& json, AIPricingManifest& value)
{
    JsonReader reader(json);
    value.metadata = reader.required<AIPricingManifestMetadata>("metadata");
    value.version = reader.required<std::string>("version");
    value.fetchedAt = requiredInternetDate(reader, "fetchedAt");
    value.rules = reader.required<std::vector<AIPricingRule>>("rules");
}

} // namespace quendral
