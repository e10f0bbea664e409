#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

#include <stdexcept>
#include <string>

#include "BuildSettings.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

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

void to_json(nlohmann::json& json, const LLMProvider& value) { json = std::string(rawValue(value)); }

void from_json(const nlohmann::json& json, LLMProvider& value)
{
    // Profiles and run configurations written by earlier versions may name a
    // retired provider or hold a non-text value; both fall back to OpenAI.
    const std::string stored = json.is_string() ? json.get<std::string>() : std::string();
    value = providerForStoredValue(stored).value_or(LLMProvider::openAI);
}

LLMProvider requiredLLMProvider(const JsonReader& reader)
{
    const auto& object = reader.json();
    const auto found = object.find("provider");
    if (found == object.end()) throw JsonReadError("missing key \"provider\"");
    return found->get<LLMProvider>();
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
    static const Url production = origin(build_settings::ebayProductionApiBaseUrl);
    static const Url sandbox = origin(build_settings::ebaySandboxApiBaseUrl);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

Url mediaAPIBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(build_settings::ebayProductionMediaApiBaseUrl);
    static const Url sandbox = origin(build_settings::ebaySandboxMediaApiBaseUrl);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

std::string itemPageBaseURL(EbayEnvironment environment)
{
    return environment == EbayEnvironment::sandbox ? build_settings::ebaySandboxItemPageBaseUrl
                                                   : build_settings::ebayProductionItemPageBaseUrl;
}

Url identityBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(build_settings::ebayProductionIdentityBaseUrl);
    static const Url sandbox = origin(build_settings::ebaySandboxIdentityBaseUrl);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

Url authBaseURL(EbayEnvironment environment)
{
    static const Url production = origin(build_settings::ebayProductionAuthBaseUrl);
    static const Url sandbox = origin(build_settings::ebaySandboxAuthBaseUrl);
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

QUENDRAL_JSON_ENUM(EbayEnvironment, ebayEnvironmentTable)

} // namespace quendral
