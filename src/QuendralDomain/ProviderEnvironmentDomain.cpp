#include "QuendralDomain/ProviderEnvironmentDomain.h"

#include <stdexcept>
#include <string>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

// The eBay origins are build settings. A build can point them elsewhere by
// defining these macros; the defaults are eBay's own origins.
#ifndef QUENDRAL_EBAY_PRODUCTION_API_BASE_URL
#define QUENDRAL_EBAY_PRODUCTION_API_BASE_URL "https://api.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_PRODUCTION_MEDIA_API_BASE_URL
#define QUENDRAL_EBAY_PRODUCTION_MEDIA_API_BASE_URL "https://apim.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_PRODUCTION_IDENTITY_BASE_URL
#define QUENDRAL_EBAY_PRODUCTION_IDENTITY_BASE_URL "https://apiz.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_PRODUCTION_AUTH_BASE_URL
#define QUENDRAL_EBAY_PRODUCTION_AUTH_BASE_URL "https://auth.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_SANDBOX_API_BASE_URL
#define QUENDRAL_EBAY_SANDBOX_API_BASE_URL "https://api.sandbox.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_SANDBOX_MEDIA_API_BASE_URL
#define QUENDRAL_EBAY_SANDBOX_MEDIA_API_BASE_URL "https://apim.sandbox.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_SANDBOX_IDENTITY_BASE_URL
#define QUENDRAL_EBAY_SANDBOX_IDENTITY_BASE_URL "https://apiz.sandbox.ebay.com"
#endif
#ifndef QUENDRAL_EBAY_SANDBOX_AUTH_BASE_URL
#define QUENDRAL_EBAY_SANDBOX_AUTH_BASE_URL "https://auth.sandbox.ebay.com"
#endif

namespace quendral {

namespace {

Url origin(const char* text)
{
    // The settings are fixed at build time, so a malformed one is a build fault.
    auto url = Url::parse(text);
    if (!url) throw std::logic_error(std::string("malformed eBay base address setting: ") + text);
    return *url;
}

} // namespace

std::string_view displayName(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return "ChatGPT (OpenAI)";
    case LLMProvider::google: return "Gemini (Google)";
    case LLMProvider::anthropic: return "Claude (Anthropic)";
    case LLMProvider::moonshot: return "Kimi K3 (Moonshot)";
    }
    return {};
}

std::string_view apiProviderName(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return "OpenAI";
    case LLMProvider::google: return "Google";
    case LLMProvider::anthropic: return "Anthropic";
    case LLMProvider::moonshot: return "Moonshot";
    }
    return {};
}

std::string_view apiKeyDisplayName(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return "OpenAI API Key";
    case LLMProvider::google: return "Google API Key";
    case LLMProvider::anthropic: return "Anthropic API Key";
    case LLMProvider::moonshot: return "Moonshot API Key";
    }
    return {};
}

std::optional<LLMProvider> providerForStoredValue(std::string_view storedValue)
{
    const std::string normalized = text::lowercased(text::trimmed(storedValue));
    if (normalized == "openai") return LLMProvider::openAI;
    if (normalized == "anthropic") return LLMProvider::anthropic;
    if (normalized == "google") return LLMProvider::google;
    if (normalized == "moonshot") return LLMProvider::moonshot;
    return std::nullopt;
}

void to_json(nlohmann::json& json, const LLMProvider& value)
{
    json = std::string(rawValue(value));
}

void from_json(const nlohmann::json& json, LLMProvider& value)
{
    // Profiles and run configurations written by earlier versions may name a
    // retired provider or hold a non-text value; both fall back to OpenAI.
    const std::string stored = json.is_string() ? json.get<std::string>() : std::string();
    value = providerForStoredValue(stored).value_or(LLMProvider::openAI);
}

std::string_view displayName(EbayEnvironment environment)
{
    switch (environment) {
    case EbayEnvironment::production: return "Live";
    case EbayEnvironment::sandbox: return "Sandbox (Dev)";
    }
    return {};
}

Url apiBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(QUENDRAL_EBAY_PRODUCTION_API_BASE_URL);
    static const Url sandbox = origin(QUENDRAL_EBAY_SANDBOX_API_BASE_URL);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

Url mediaAPIBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(QUENDRAL_EBAY_PRODUCTION_MEDIA_API_BASE_URL);
    static const Url sandbox = origin(QUENDRAL_EBAY_SANDBOX_MEDIA_API_BASE_URL);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

Url identityBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(QUENDRAL_EBAY_PRODUCTION_IDENTITY_BASE_URL);
    static const Url sandbox = origin(QUENDRAL_EBAY_SANDBOX_IDENTITY_BASE_URL);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

Url authBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(QUENDRAL_EBAY_PRODUCTION_AUTH_BASE_URL);
    static const Url sandbox = origin(QUENDRAL_EBAY_SANDBOX_AUTH_BASE_URL);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

QUENDRAL_JSON_ENUM(EbayEnvironment, ebayEnvironmentTable)

} // namespace quendral
