#pragma once
// The AI price list (dated rules per provider and model, each with price tiers
// per million tokens) and the catalog that turns billable usage into money.
// Prices are exact decimals; the manifest carries no currency.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/EnumTable.h"

namespace quendral {

struct LLMBillableUsageRecord;

/// How a rule's tier is chosen.
enum class AIPricingTierStrategy {
    flat,              ///< the first tier prices every request
    promptInputTokens, ///< the first tier whose limit covers the request's prompt size
};

inline constexpr auto aiPricingTierStrategyTable = makeEnumTable<AIPricingTierStrategy>(
    EnumCase<AIPricingTierStrategy>{AIPricingTierStrategy::flat, "flat"},
    EnumCase<AIPricingTierStrategy>{AIPricingTierStrategy::promptInputTokens, "promptInputTokens"});

constexpr std::string_view rawValue(AIPricingTierStrategy value) { return aiPricingTierStrategyTable.raw(value); }
constexpr std::optional<AIPricingTierStrategy> aiPricingTierStrategyFromRawValue(std::string_view raw)
{
    return aiPricingTierStrategyTable.fromRaw(raw);
}

/// Where the manifest comes from.
enum class AIPricingManifestRefreshStrategy { bundledOnly, appManagedRemoteJSON };

inline constexpr auto aiPricingManifestRefreshStrategyTable = makeEnumTable<AIPricingManifestRefreshStrategy>(
    EnumCase<AIPricingManifestRefreshStrategy>{AIPricingManifestRefreshStrategy::bundledOnly, "bundledOnly"},
    EnumCase<AIPricingManifestRefreshStrategy>{AIPricingManifestRefreshStrategy::appManagedRemoteJSON,
                                               "appManagedRemoteJSON"});

constexpr std::string_view rawValue(AIPricingManifestRefreshStrategy value)
{
    return aiPricingManifestRefreshStrategyTable.raw(value);
}
constexpr std::optional<AIPricingManifestRefreshStrategy> aiPricingManifestRefreshStrategyFromRawValue(
    std::string_view raw)
{
    return aiPricingManifestRefreshStrategyTable.fromRaw(raw);
}

struct AIPricingManifestMetadata {
    AIPricingManifestRefreshStrategy refreshStrategy = AIPricingManifestRefreshStrategy::bundledOnly;
    std::optional<std::string> managedManifestURL;
    std::optional<std::string> notes;

    friend bool operator==(const AIPricingManifestMetadata&, const AIPricingManifestMetadata&) = default;
};

/// One price level of a rule. An absent price blocks an estimate only for a
/// request that has tokens of that kind.
struct AIPricingTier {
    std::string id;
    /// Largest prompt size this tier covers, inclusive; absent means no bound.
    std::optional<std::int64_t> maxPromptInputTokens;
    std::optional<Decimal> inputCostPerMillionTokens;
    std::optional<Decimal> outputCostPerMillionTokens;
    std::optional<Decimal> cacheWriteCostPerMillionTokens;
    std::optional<Decimal> cacheReadCostPerMillionTokens;

    /// The record's cost at this tier, unrounded; none when a bucket that has
    /// tokens has no price.
    std::optional<Decimal> estimatedCost(const LLMBillableUsageRecord& record, LLMProvider provider) const;

    friend bool operator==(const AIPricingTier&, const AIPricingTier&) = default;
};

/// The prices of one model over one period; both ends of the period are inclusive.
struct AIPricingRule {
    LLMProvider provider = LLMProvider::openAI;
    std::string modelName;
    Date effectiveStart{};
    std::optional<Date> effectiveEnd;
    /// The provider's page the prices come from; kept for reference only.
    std::string documentationURL;
    AIPricingTierStrategy tierStrategy = AIPricingTierStrategy::flat;
    /// For `promptInputTokens` the first fitting tier wins, so tiers are listed
    /// by rising limit with the unlimited tier last.
    std::vector<AIPricingTier> tiers;

    std::optional<AIPricingTier> tier(const LLMBillableUsageRecord& record, LLMProvider provider) const;

    friend bool operator==(const AIPricingRule&, const AIPricingRule&) = default;
};

struct AIPricingManifest {
    AIPricingManifestMetadata metadata;
    /// Every estimate made from this manifest carries it as its pricing version.
    std::string version;
    Date fetchedAt{};
    std::vector<AIPricingRule> rules;

    /// The price list built into the application, built once on first use.
    static const AIPricingManifest& localDefault();

    friend bool operator==(const AIPricingManifest&, const AIPricingManifest&) = default;
};

// JSON: keys are the field names; dates are ISO 8601 internet date-times with
// whole seconds (fractional seconds and numbers are rejected); prices are JSON
// numbers read as exact decimals. A missing required key, a wrong type or an
// unknown strategy fails the whole document; an unknown provider reads as OpenAI.
void to_json(nlohmann::json& json, const AIPricingTierStrategy& value);
void from_json(const nlohmann::json& json, AIPricingTierStrategy& value);
void to_json(nlohmann::json& json, const AIPricingManifestRefreshStrategy& value);
void from_json(const nlohmann::json& json, AIPricingManifestRefreshStrategy& value);
void to_json(nlohmann::json& json, const AIPricingManifestMetadata& value);
void from_json(const nlohmann::json& json, AIPricingManifestMetadata& value);
void to_json(nlohmann::json& json, const AIPricingTier& value);
void from_json(const nlohmann::json& json, AIPricingTier& value);
void to_json(nlohmann::json& json, const AIPricingRule& value);
void from_json(const nlohmann::json& json, AIPricingRule& value);
void to_json(nlohmann::json& json, const AIPricingManifest& value);
void from_json(const nlohmann::json& json, AIPricingManifest& value);

/// The answer of an estimate.
struct AIPricingEstimate {
    /// Rounded to 8 fraction digits, ties to even; absent when any record
    /// could not be priced (there is never a partial sum).
    std::optional<Decimal> estimatedCost;
    /// The manifest's version; absent when nothing was priced.
    std::optional<std::string> pricingVersion;

    friend bool operator==(const AIPricingEstimate&, const AIPricingEstimate&) = default;
};

/// Turns billable usage into money from one manifest. Pure; usable from any thread.
struct AIPricingCatalog {
    AIPricingManifest manifest;

    /// The catalog over the built-in manifest, built once on first use.
    static const AIPricingCatalog& localDefault();
    /// A catalog over a manifest document; throws the JSON reader's error.
    static AIPricingCatalog decodeManagedManifest(const std::vector<std::uint8_t>& data);

    /// Prices each record by the rule in force at its own recording moment.
    /// No records give a cost of 0 without a pricing version.
    AIPricingEstimate estimate(LLMProvider provider, std::string_view modelName,
                               const std::vector<LLMBillableUsageRecord>& usageRecords) const;

    friend bool operator==(const AIPricingCatalog&, const AIPricingCatalog&) = default;

private:
    const AIPricingRule* pricingRule(LLMProvider provider, std::string_view modelName, Date at) const;
};

} // namespace quendral
