#include "QuendralDomain/AIProviders/AIPricing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "QuendralDomain/AIProviders/LLMBillableUsageDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

// Readable failure messages for estimates.
void PrintTo(const AIPricingEstimate& estimate, std::ostream* out)
{
    *out << "{cost: " << (estimate.estimatedCost ? estimate.estimatedCost->toString() : "none")
         << ", version: " << estimate.pricingVersion.value_or("none") << "}";
}

namespace {

Date utc(std::string_view text)
{
    const auto date = date::parseIso8601(text);
    if (!date) throw std::invalid_argument(std::string(text));
    return *date;
}

Decimal dec(std::string_view text) { return *Decimal::parse(text); }

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

LLMBillableUsageRecord record(std::string_view at, std::int64_t input, std::int64_t output, std::int64_t cacheWrite,
                              std::int64_t cacheRead)
{
    return LLMBillableUsageRecord(utc(at), input, output, cacheWrite, cacheRead);
}

AIPricingEstimate priced(const std::string& cost, const char* version = "2026-07-30.local.4")
{
    return {dec(cost), std::string(version)};
}

const AIPricingCatalog& catalog() { return AIPricingCatalog::localDefault(); }

// ---------------------------------------------------------------------------
// The built-in manifest

TEST(AIPricingManifestTest, BuiltInManifestHeader)
{
    const auto& manifest = AIPricingManifest::localDefault();
    EXPECT_EQ(manifest.metadata.refreshStrategy, AIPricingManifestRefreshStrategy::bundledOnly);
    EXPECT_EQ(manifest.metadata.managedManifestURL, std::nullopt);
    EXPECT_EQ(manifest.metadata.notes,
              "Future online refresh should use an app-managed JSON manifest, not provider websites.");
    EXPECT_EQ(manifest.version, "2026-07-30.local.4");
    EXPECT_EQ(manifest.fetchedAt, utc("2026-07-30T00:00:00Z"));
    EXPECT_EQ(&AIPricingManifest::localDefault(), &manifest);
    EXPECT_EQ(AIPricingCatalog::localDefault().manifest, manifest);
}

TEST(AIPricingManifestTest, BuiltInRulesAreTheTenPublishedRules)
{
    struct RuleRow {
        LLMProvider provider;
        const char* model;
        const char* start;
        const char* end; // empty: open-ended
        AIPricingTierStrategy strategy;
        const char* documentationPath;
    };
    using enum LLMProvider;
    const auto prompt = AIPricingTierStrategy::promptInputTokens;
    const auto flat = AIPricingTierStrategy::flat;
    const char* always = "2000-01-01T00:00:00Z";
    const RuleRow rows[] = {
        {openAI, "gpt-5.6-luna", always, "2026-07-30T00:00:00Z", prompt, "/api/docs/models/gpt-5.6-luna"},
        {openAI, "gpt-5.6-luna", "2026-07-30T00:00:00Z", "", prompt, "/api/docs/pricing"},
        {openAI, "gpt-5.6-terra", always, "2026-07-30T00:00:00Z", prompt, "/api/docs/models/gpt-5.6-terra"},
        {openAI, "gpt-5.6-terra", "2026-07-30T00:00:00Z", "", prompt, "/api/docs/pricing"},
        {anthropic, "claude-haiku-4-5-20251001", always, "", flat, "/docs/en/about-claude/pricing"},
        {anthropic, "claude-sonnet-5", always, "2026-08-31T23:59:59Z", flat, "/docs/en/about-claude/pricing"},
        {anthropic, "claude-sonnet-5", "2026-09-01T00:00:00Z", "", flat, "/docs/en/about-claude/pricing"},
        {google, "gemini-3.6-flash", always, "", flat, "/gemini-api/docs/pricing"},
        {google, "gemini-3.1-pro-preview", always, "", prompt, "/gemini-api/docs/pricing"},
        {moonshot, "kimi-k3", always, "", flat, "/resources/kimi-k3-pricing"},
    };
    const auto& rules = AIPricingManifest::localDefault().rules;
    ASSERT_EQ(rules.size(), 10u);
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const auto& rule = rules[i];
        const auto& row = rows[i];
        SCOPED_TRACE("rule " + std::to_string(i + 1));
        EXPECT_EQ(rule.provider, row.provider);
        EXPECT_EQ(rule.modelName, row.model);
        EXPECT_EQ(rule.effectiveStart, utc(row.start));
        EXPECT_EQ(rule.effectiveEnd, *row.end ? std::optional<Date>(utc(row.end)) : std::nullopt);
        EXPECT_EQ(rule.tierStrategy, row.strategy);
        const auto url = Url::parse(rule.documentationURL);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme(), "https");
        EXPECT_FALSE(url->host().empty());
        EXPECT_EQ(url->path(), row.documentationPath);
    }
}

TEST(AIPricingManifestTest, BuiltInTiersAreExactDecimals)
{
    struct TierRow {
        std::size_t rule;
        const char* id;
        std::optional<std::int64_t> limit;
        const char* input;
        const char* output;
        const char* cacheWrite; // empty: no price
        const char* cacheRead;
    };
    const TierRow rows[] = {
        {1, "standard", 272000, "1.00", "6.00", "1.25", "0.10"},
        {1, "long-context", std::nullopt, "2.00", "9.00", "2.50", "0.20"},
        {2, "standard", 272000, "0.20", "1.20", "0.25", "0.02"},
        {2, "long-context", std::nullopt, "0.40", "1.80", "0.50", "0.04"},
        {3, "standard", 272000, "2.50", "15.00", "3.125", "0.25"},
        {3, "long-context", std::nullopt, "5.00", "22.50", "6.25", "0.50"},
        {4, "standard", 272000, "2.00", "12.00", "2.50", "0.20"},
        {4, "long-context", std::nullopt, "4.00", "18.00", "5.00", "0.40"},
        {5, "standard", std::nullopt, "0.50", "2.50", "0.625", "0.05"},
        {6, "launch-pricing", std::nullopt, "2.00", "10.00", "2.50", "0.20"},
        {7, "standard", std::nullopt, "3.00", "15.00", "3.75", "0.30"},
        {8, "standard", std::nullopt, "1.50", "7.50", "", "0.15"},
        {9, "standard", 200000, "2.00", "12.00", "", "0.20"},
        {9, "long-context", std::nullopt, "4.00", "18.00", "", "0.40"},
        {10, "standard", std::nullopt, "3.00", "15.00", "", "0.30"},
    };
    const auto& rules = AIPricingManifest::localDefault().rules;
    std::vector<std::vector<AIPricingTier>> expected(rules.size());
    for (const auto& row : rows) {
        const auto priceOf = [](const char* text) { return *text ? std::optional<Decimal>(dec(text)) : std::nullopt; };
        expected[row.rule - 1].push_back(AIPricingTier{row.id, row.limit, priceOf(row.input), priceOf(row.output),
                                                       priceOf(row.cacheWrite), priceOf(row.cacheRead)});
    }
    for (std::size_t i = 0; i < rules.size(); ++i) {
        EXPECT_EQ(rules[i].tiers, expected[i]) << "rule " << i + 1;
    }
    EXPECT_EQ(rules[2].tiers[0].cacheWriteCostPerMillionTokens->toString(), "3.125");
}

TEST(AIPricingManifestTest, BuiltInManifestSurvivesItsOwnJsonForm)
{
    const auto& manifest = AIPricingManifest::localDefault();
    const std::string text = prettySorted(Json(manifest));
    EXPECT_EQ(AIPricingCatalog::decodeManagedManifest(bytes(text)).manifest, manifest);
    EXPECT_NE(text.find("\"fetchedAt\": \"2026-07-30T00:00:00Z\""), std::string::npos);
    EXPECT_NE(text.find("\"cacheWriteCostPerMillionTokens\": 3.125"), std::string::npos);
}

TEST(AIPricingManifestTest, LocalDefaultIsBuiltOnceAcrossThreads)
{
    std::vector<std::thread> threads;
    std::vector<const AIPricingCatalog*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &AIPricingCatalog::localDefault(); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto* catalogSeen : seen) EXPECT_EQ(catalogSeen, &AIPricingCatalog::localDefault());
}

// ---------------------------------------------------------------------------
// Manifest documents

const char* minimalRule = R"({
    "provider": "anthropic", "modelName": "m", "effectiveStart": "2026-01-01T00:00:00Z",
    "documentationURL": "https://example.com/p", "tierStrategy": "flat", "tiers": [{"id": "only"}]
})";

std::string manifestWithRule(const std::string& rule, const std::string& refresh = "bundledOnly")
{
    return R"({"metadata": {"refreshStrategy": ")" + refresh + R"("}, "version": "v1",
               "fetchedAt": "2026-01-01T00:00:00Z", "rules": [)" +
           rule + "]}";
}

TEST(AIPricingManifestJsonTest, DecodesOptionalKeysAsAbsent)
{
    const auto catalog = AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(minimalRule)));
    const auto& manifest = catalog.manifest;
    EXPECT_EQ(manifest.version, "v1");
    EXPECT_EQ(manifest.metadata.managedManifestURL, std::nullopt);
    ASSERT_EQ(manifest.rules.size(), 1u);
    const auto& rule = manifest.rules[0];
    EXPECT_EQ(rule.provider, LLMProvider::anthropic);
    EXPECT_EQ(rule.effectiveEnd, std::nullopt);
    EXPECT_EQ(rule.tiers, (std::vector<AIPricingTier>{AIPricingTier{"only"}}));

    auto withNull = Json::parse(minimalRule);
    withNull["effectiveEnd"] = nullptr;
    withNull["unknownKey"] = 12;
    withNull["tiers"][0]["maxPromptInputTokens"] = nullptr;
    const auto decoded = AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(withNull.dump())));
    EXPECT_EQ(decoded.manifest.rules[0], rule);
}

TEST(AIPricingManifestJsonTest, PricesAreExact)
{
    auto rule = Json::parse(minimalRule);
    rule["tiers"][0] = Json::parse(R"({"id": "t", "maxPromptInputTokens": 1000, "inputCostPerMillionTokens": 3.125,
        "outputCostPerMillionTokens": 0.1, "cacheWriteCostPerMillionTokens": 2,
        "cacheReadCostPerMillionTokens": 0.625})");
    const auto tier =
        AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(rule.dump()))).manifest.rules[0].tiers[0];
    EXPECT_EQ(tier.maxPromptInputTokens, 1000);
    EXPECT_EQ(tier.inputCostPerMillionTokens, dec("3.125"));
    EXPECT_EQ(tier.outputCostPerMillionTokens, dec("0.1"));
    EXPECT_EQ(*tier.outputCostPerMillionTokens * Decimal(10), Decimal(1));
    EXPECT_EQ(tier.cacheWriteCostPerMillionTokens, Decimal(2));
    EXPECT_EQ(tier.cacheReadCostPerMillionTokens, dec("0.625"));
}

TEST(AIPricingManifestJsonTest, UnknownProviderReadsAsOpenAIButMissingProviderFails)
{
    auto rule = Json::parse(minimalRule);
    rule["provider"] = "qwen";
    EXPECT_EQ(AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(rule.dump()))).manifest.rules[0].provider,
              LLMProvider::openAI);
    rule["provider"] = " Google ";
    EXPECT_EQ(AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(rule.dump()))).manifest.rules[0].provider,
              LLMProvider::google);
    rule.erase("provider");
    EXPECT_THROW(AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(rule.dump()))), JsonReadError);
}

TEST(AIPricingManifestJsonTest, MalformedDocumentsFailAsAWhole)
{
    struct Case {
        const char* name;
        std::string document;
    };
    const auto ruleWith = [](const char* key, const Json& value) {
        auto rule = Json::parse(minimalRule);
        if (value.is_discarded())
            rule.erase(key);
        else
            rule[key] = value;
        return manifestWithRule(rule.dump());
    };
    const auto tierWith = [](const char* key, const Json& value) {
        auto rule = Json::parse(minimalRule);
        rule["tiers"][0][key] = value;
        return manifestWithRule(rule.dump());
    };
    const Json remove = Json(Json::value_t::discarded);
    const Case cases[] = {
        {"misspelt tier strategy", ruleWith("tierStrategy", "Flat")},
        {"unknown tier strategy", ruleWith("tierStrategy", "tiered")},
        {"refresh strategy in other case", manifestWithRule(minimalRule, "BundledOnly")},
        {"missing documentation address", ruleWith("documentationURL", remove)},
        {"missing model name", ruleWith("modelName", remove)},
        {"missing tiers", ruleWith("tiers", remove)},
        {"fractional seconds", ruleWith("effectiveStart", "2026-01-01T00:00:00.000Z")},
        {"date as number", ruleWith("effectiveStart", 788918400)},
        {"date without zone", ruleWith("effectiveStart", "2026-01-01T00:00:00")},
        {"end date malformed", ruleWith("effectiveEnd", "2026-13-01")},
        {"price as text", tierWith("inputCostPerMillionTokens", "1.00")},
        {"limit as text", tierWith("maxPromptInputTokens", "1000")},
        {"tier without id",
         [] {
             auto rule = Json::parse(minimalRule);
             rule["tiers"][0] = Json::object();
             return manifestWithRule(rule.dump());
         }()},
        {"missing metadata", R"({"version": "v", "fetchedAt": "2026-01-01T00:00:00Z", "rules": []})"},
        {"missing version", R"({"metadata": {"refreshStrategy": "bundledOnly"},
                                "fetchedAt": "2026-01-01T00:00:00Z", "rules": []})"},
        {"not JSON", "{\"metadata\": "},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(AIPricingCatalog::decodeManagedManifest(bytes(c.document)), JsonReadError) << c.name;
    }
}

TEST(AIPricingManifestJsonTest, StrategiesByExactText)
{
    EXPECT_EQ(aiPricingTierStrategyFromRawValue("promptInputTokens"), AIPricingTierStrategy::promptInputTokens);
    EXPECT_EQ(aiPricingTierStrategyFromRawValue("PromptInputTokens"), std::nullopt);
    EXPECT_EQ(aiPricingManifestRefreshStrategyFromRawValue("appManagedRemoteJSON"),
              AIPricingManifestRefreshStrategy::appManagedRemoteJSON);
    EXPECT_EQ(aiPricingManifestRefreshStrategyFromRawValue("appManagedRemoteJson"), std::nullopt);
    EXPECT_EQ(rawValue(AIPricingTierStrategy::flat), "flat");
    EXPECT_EQ(rawValue(AIPricingManifestRefreshStrategy::bundledOnly), "bundledOnly");
}

// ---------------------------------------------------------------------------
// Estimates from the built-in manifest

TEST(AIPricingCatalogTest, NoRecordsCostNothingWithoutVersion)
{
    EXPECT_EQ(catalog().estimate(LLMProvider::openAI, "gpt-5.6-luna", {}),
              (AIPricingEstimate{Decimal(), std::nullopt}));
    EXPECT_EQ(catalog().estimate(LLMProvider::openAI, "no-such-model", {}),
              (AIPricingEstimate{Decimal(), std::nullopt}));
}

TEST(AIPricingCatalogTest, PublishedExamples)
{
    using enum LLMProvider;
    struct Case {
        const char* name;
        LLMProvider provider;
        const char* model;
        LLMBillableUsageRecord record;
        const char* cost;
    };
    const Case cases[] = {
        {"luna after the price change", openAI, "gpt-5.6-luna", record("2026-08-01T12:00:00Z", 1000, 100, 0, 400),
         "0.000248"},
        {"sonnet launch pricing", anthropic, "claude-sonnet-5", record("2026-08-15T12:00:00Z", 1200, 300, 5000, 20000),
         "0.0219"},
        {"sonnet standard pricing", anthropic, "claude-sonnet-5",
         record("2026-09-01T00:00:00Z", 1200, 300, 5000, 20000), "0.03285"},
        {"gemini pro long context", google, "gemini-3.1-pro-preview",
         record("2026-08-01T00:00:00Z", 150000, 1000, 0, 60000), "0.402"},
        {"terra single cache-write token rounds to even", openAI, "gpt-5.6-terra",
         record("2026-07-01T00:00:00Z", 0, 0, 1, 0), "0.00000312"},
        {"openAI cache larger than input", openAI, "gpt-5.6-luna", record("2026-08-01T00:00:00Z", 100, 0, 0, 1000),
         "0.00002"},
        {"anthropic output only", anthropic, "claude-haiku-4-5-20251001", record("2026-08-01T00:00:00Z", 0, 10, 0, 0),
         "0.000025"},
        {"moonshot cache read", moonshot, "kimi-k3", record("2026-08-01T00:00:00Z", 1000, 100, 0, 400), "0.00342"},
        {"gemini flash", google, "gemini-3.6-flash", record("2026-08-01T00:00:00Z", 2000, 500, 0, 0), "0.00675"},
    };
    for (const auto& c : cases) {
        const auto estimate = catalog().estimate(c.provider, c.model, {c.record});
        EXPECT_EQ(estimate, priced(c.cost)) << c.name;
    }
}

TEST(AIPricingCatalogTest, TotalIsRoundedOnceNotPerRecord)
{
    // Each record alone costs 0.000003125, which would round to 0.00000312;
    // two together cost exactly 0.00000625.
    const auto one = record("2026-07-01T00:00:00Z", 0, 0, 1, 0);
    EXPECT_EQ(catalog().estimate(LLMProvider::openAI, "gpt-5.6-terra", {one, one}), priced("0.00000625"));
    // Three give 0.000009375, a tie that goes to the even digit.
    EXPECT_EQ(catalog().estimate(LLMProvider::openAI, "gpt-5.6-terra", {one, one, one}), priced("0.00000938"));
}

TEST(AIPricingCatalogTest, RuleInForceAtEachRecordingMoment)
{
    // 100,000 uncached input tokens: 1.00 per million before the change, 0.20 from it on.
    const auto luna = [](const char* at) {
        return catalog().estimate(LLMProvider::openAI, "gpt-5.6-luna", {record(at, 100'000, 0, 0, 0)});
    };
    EXPECT_EQ(luna("2026-07-29T23:59:59Z"), priced("0.1"));
    EXPECT_EQ(luna("2026-07-30T00:00:00Z"), priced("0.02"));
    EXPECT_EQ(luna("2000-01-01T00:00:00Z"), priced("0.1"));
    EXPECT_EQ(luna("1999-12-31T23:59:59Z"), AIPricingEstimate{});

    // A run spanning the price change is priced partly at each.
    EXPECT_EQ(catalog().estimate(
                  LLMProvider::openAI, "gpt-5.6-luna",
                  {record("2026-07-29T12:00:00Z", 100'000, 0, 0, 0), record("2026-07-30T12:00:00Z", 100'000, 0, 0, 0)}),
              priced("0.12"));
}

TEST(AIPricingCatalogTest, GapBetweenSonnetRulesHasNoPrice)
{
    const auto sonnet = [](Date at) {
        return catalog().estimate(LLMProvider::anthropic, "claude-sonnet-5",
                                  {LLMBillableUsageRecord(at, 1'000'000, 0, 0, 0)});
    };
    EXPECT_EQ(sonnet(utc("2026-08-31T23:59:59Z")), priced("2"));
    EXPECT_EQ(sonnet(utc("2026-08-31T23:59:59Z") + std::chrono::milliseconds(500)), AIPricingEstimate{});
    EXPECT_EQ(sonnet(utc("2026-09-01T00:00:00Z")), priced("3"));
}

TEST(AIPricingCatalogTest, PromptSizeChoosesTheTier)
{
    const auto terra = [](std::int64_t input) {
        return catalog().estimate(LLMProvider::openAI, "gpt-5.6-terra",
                                  {record("2026-08-01T00:00:00Z", input, 0, 0, 0)});
    };
    EXPECT_EQ(terra(272000), priced("0.544"));    // standard: 2.00
    EXPECT_EQ(terra(272001), priced("1.088004")); // long-context: 4.00

    // Google's prompt size counts cached tokens too: 150,000 + 60,000 > 200,000.
    const auto gemini = [](std::int64_t input, std::int64_t cacheRead) {
        return catalog().estimate(LLMProvider::google, "gemini-3.1-pro-preview",
                                  {record("2026-08-01T00:00:00Z", input, 0, 0, cacheRead)});
    };
    EXPECT_EQ(gemini(200000, 0), priced("0.4"));
    EXPECT_EQ(gemini(140000, 60000), priced("0.172"));    // standard: 80,000 × 2.00 + 60,000 × 0.20
    EXPECT_EQ(gemini(140001, 60000), priced("0.344004")); // long-context: 80,001 × 4.00 + 60,000 × 0.40
}

TEST(AIPricingCatalogTest, NoEstimateWhenAnyRecordCannotBePriced)
{
    using enum LLMProvider;
    const auto ok = record("2026-08-01T00:00:00Z", 1000, 10, 0, 0);
    struct Case {
        const char* name;
        LLMProvider provider;
        const char* model;
        std::vector<LLMBillableUsageRecord> records;
    };
    const Case cases[] = {
        {"model in other case", openAI, "GPT-5.6-LUNA", {ok}},
        {"model with trailing space", openAI, "gpt-5.6-luna ", {ok}},
        {"unknown model", openAI, "gpt-4o", {ok}},
        {"haiku without date suffix", anthropic, "claude-haiku-4-5", {ok}},
        {"model of another provider", google, "gpt-5.6-luna", {ok}},
        {"gemini cache write has no price",
         google,
         "gemini-3.1-pro-preview",
         {record("2026-08-01T00:00:00Z", 1000, 10, 1, 0)}},
        {"flash cache write has no price", google, "gemini-3.6-flash", {record("2026-08-01T00:00:00Z", 0, 0, 5, 0)}},
        {"moonshot cache write has no price", moonshot, "kimi-k3", {record("2026-08-01T00:00:00Z", 10, 0, 5, 0)}},
        {"second record without a rule", openAI, "gpt-5.6-luna", {ok, record("1999-01-01T00:00:00Z", 10, 0, 0, 0)}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(catalog().estimate(c.provider, c.model, c.records), AIPricingEstimate{}) << c.name;
    }
}

TEST(AIPricingCatalogTest, MissingPricesOnlyMatterForBucketsWithTokens)
{
    AIPricingTier outputOnly{"t", std::nullopt, std::nullopt, dec("10")};
    EXPECT_EQ(outputOnly.estimatedCost(record("2026-01-01T00:00:00Z", 0, 10, 0, 0), LLMProvider::anthropic),
              dec("0.0001"));
    EXPECT_EQ(outputOnly.estimatedCost(record("2026-01-01T00:00:00Z", 1, 10, 0, 0), LLMProvider::anthropic),
              std::nullopt);
    // OpenAI's uncached input is what is priced: all-cached input needs no input price.
    AIPricingTier cacheOnly{"t", std::nullopt, std::nullopt, std::nullopt, std::nullopt, dec("1")};
    EXPECT_EQ(cacheOnly.estimatedCost(record("2026-01-01T00:00:00Z", 500, 0, 0, 500), LLMProvider::openAI),
              dec("0.0005"));
}

TEST(AIPricingCatalogTest, TierChoiceEdgeCases)
{
    const auto at = record("2026-01-01T00:00:00Z", 500, 0, 0, 0);
    AIPricingRule rule{
        LLMProvider::openAI,         "m", utc("2026-01-01T00:00:00Z"), std::nullopt, "https://example.com",
        AIPricingTierStrategy::flat, {}};
    EXPECT_EQ(rule.tier(at, LLMProvider::openAI), std::nullopt);

    // Flat ignores limits; prompt-size tiers are taken in list order, unsorted.
    rule.tiers = {AIPricingTier{"small", 100}, AIPricingTier{"any"}, AIPricingTier{"big", 1000}};
    EXPECT_EQ(rule.tier(at, LLMProvider::openAI)->id, "small");
    rule.tierStrategy = AIPricingTierStrategy::promptInputTokens;
    EXPECT_EQ(rule.tier(at, LLMProvider::openAI)->id, "any");
    rule.tiers = {AIPricingTier{"small", 100}};
    EXPECT_EQ(rule.tier(at, LLMProvider::openAI), std::nullopt);

    AIPricingCatalog custom{AIPricingManifest{{}, "custom", utc("2026-01-01T00:00:00Z"), {rule}}};
    EXPECT_EQ(custom.estimate(LLMProvider::openAI, "m", {at}), AIPricingEstimate{});
}

TEST(AIPricingCatalogTest, ManagedManifestPricesWithItsOwnVersion)
{
    auto rule = Json::parse(minimalRule);
    rule["tiers"][0]["outputCostPerMillionTokens"] = 0.1;
    const auto custom = AIPricingCatalog::decodeManagedManifest(bytes(manifestWithRule(rule.dump())));
    EXPECT_EQ(custom.estimate(LLMProvider::anthropic, "m", {record("2026-02-01T00:00:00Z", 0, 30, 0, 0)}),
              priced("0.000003", "v1"));
}

} // namespace
} // namespace quendral
