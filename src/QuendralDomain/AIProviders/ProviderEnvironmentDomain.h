#pragma once
// The AI vendors a vision call can go to, and the eBay environments that
// requests, credentials, seller workspaces and cached account data belong to.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

class JsonReader;
class Url;

// ---------------------------------------------------------------------------
// LLMProvider

/// Declaration order is the order of provider pickers and menus.
enum class LLMProvider { openAI, google, anthropic, moonshot };

inline constexpr auto llmProviderTable = makeEnumTable<LLMProvider>(
    EnumCase<LLMProvider>{LLMProvider::openAI, "openAI"}, EnumCase<LLMProvider>{LLMProvider::google, "google"},
    EnumCase<LLMProvider>{LLMProvider::anthropic, "anthropic"},
    EnumCase<LLMProvider>{LLMProvider::moonshot, "moonshot"});

/// All providers, in picker order.
inline constexpr std::array<LLMProvider, 4> allLLMProviders = llmProviderTable.allCases();

/// The stored value, which is also the provider's identity in lists.
constexpr std::string_view rawValue(LLMProvider provider) { return llmProviderTable.raw(provider); }
constexpr std::string_view id(LLMProvider provider) { return rawValue(provider); }
/// Exact, case-sensitive match of a stored value.
constexpr std::optional<LLMProvider> llmProviderFromRawValue(std::string_view raw)
{
    return llmProviderTable.fromRaw(raw);
}

/// "ChatGPT (OpenAI)": pickers, run summaries, retry log lines.
std::string_view displayName(LLMProvider provider);
/// "OpenAI": the bare vendor name used inside sentences.
std::string_view apiProviderName(LLMProvider provider);
/// "OpenAI API Key": the key field's label, and the name under which the
/// profile's additional keys hold the key of the non-OpenAI providers.
std::string_view apiKeyDisplayName(LLMProvider provider);

/// Tolerant reading of a stored provider field: trimmed and compared without
/// regard to case. Retired providers and unknown texts give nothing.
std::optional<LLMProvider> providerForStoredValue(std::string_view storedValue);

/// Written as the stored value. Reading never fails for a present value: a
/// non-text value or an unknown provider reads as `openAI`.
void to_json(nlohmann::json& json, const LLMProvider& value);
void from_json(const nlohmann::json& json, LLMProvider& value);
/// The "provider" key of a stored record: the key must be there (JsonReadError
/// otherwise); its value is read the tolerant way above, null included.
LLMProvider requiredLLMProvider(const JsonReader& reader);

// ---------------------------------------------------------------------------
// EbayEnvironment

enum class EbayEnvironment { production, sandbox };

inline constexpr auto ebayEnvironmentTable = makeEnumTable<EbayEnvironment>(
    EnumCase<EbayEnvironment>{EbayEnvironment::production, "production"},
    EnumCase<EbayEnvironment>{EbayEnvironment::sandbox, "sandbox"});

/// Both environments: stored data of either is read and kept.
inline constexpr std::array<EbayEnvironment, 2> allEbayEnvironments = ebayEnvironmentTable.allCases();
/// This build offers the live environment only.
inline constexpr bool supportsSandboxInCurrentBuild = false;
/// What environment choosers offer.
inline constexpr std::array<EbayEnvironment, 1> ebayEnvironmentsAvailableInCurrentBuild = {EbayEnvironment::production};

constexpr std::string_view rawValue(EbayEnvironment environment) { return ebayEnvironmentTable.raw(environment); }
constexpr std::string_view id(EbayEnvironment environment) { return rawValue(environment); }
constexpr std::optional<EbayEnvironment> ebayEnvironmentFromRawValue(std::string_view raw)
{
    return ebayEnvironmentTable.fromRaw(raw);
}

/// "Live" or "Sandbox (Dev)".
std::string_view displayName(EbayEnvironment environment);

/// Web origins (https scheme and host, no path, no trailing slash) of the
/// environment's eBay services; build settings.
/// REST APIs (inventory, account, taxonomy, browse, ...).
Url apiBaseURL(EbayEnvironment environment);
/// Media API (picture upload).
Url mediaAPIBaseURL(EbayEnvironment environment);
/// Identity API (the signed-in seller's user data).
Url identityBaseURL(EbayEnvironment environment);
/// Sign-in pages opened by the OAuth authorization flow.
Url authBaseURL(EbayEnvironment environment);
/// The item page base, ending in "/itm/"; an item id is appended unescaped.
std::string itemPageBaseURL(EbayEnvironment environment);

/// Written as the stored value; reading accepts exactly "production" and "sandbox".
void to_json(nlohmann::json& json, const EbayEnvironment& value);
void from_json(const nlohmann::json& json, EbayEnvironment& value);

} // namespace quendral
