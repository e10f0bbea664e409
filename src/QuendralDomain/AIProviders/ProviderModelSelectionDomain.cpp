#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"

#include <initializer_list>
#include <string>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

/// Reads a stored model choice. Every outcome gives the enumeration's one
/// member; the comparison with the current and retired identifiers only
/// documents which identifiers earlier versions wrote.
template <class Option, std::size_t N>
Option readModelOption(const nlohmann::json& json, const EnumTable<Option, N>& table,
                       std::initializer_list<std::string_view> retiredIdentifiers)
{
    const std::string stored = json.is_string() ? json.get<std::string>() : std::string();
    const std::string normalized = text::lowercased(text::trimmed(stored));
    const Option member = table.cases[0].value;
    if (normalized == table.raw(member)) return member;
    for (const auto retired : retiredIdentifiers) {
        if (normalized == retired) return member;
    }
    return member;
}

} // namespace

std::string_view displayName(ChatGPTModelOption) { return "GPT-5.6 Terra"; }
std::string_view displayName(ClaudeModelOption) { return "Claude Sonnet 5"; }
std::string_view displayName(GeminiModelOption) { return "Gemini 3.1 Pro Preview"; }
std::string_view displayName(MoonshotModelOption) { return "Kimi K3"; }

void to_json(nlohmann::json& json, const ChatGPTModelOption& value) { json = std::string(rawValue(value)); }
void from_json(const nlohmann::json& json, ChatGPTModelOption& value)
{
    value = readModelOption(json, chatGPTModelOptionTable, {"gpt-5.5"});
}

void to_json(nlohmann::json& json, const ClaudeModelOption& value) { json = std::string(rawValue(value)); }
void from_json(const nlohmann::json& json, ClaudeModelOption& value)
{
    value = readModelOption(json, claudeModelOptionTable, {"claude-opus-5", "claude-opus-4-8", "claude-opus-4-7"});
}

void to_json(nlohmann::json& json, const GeminiModelOption& value) { json = std::string(rawValue(value)); }
void from_json(const nlohmann::json& json, GeminiModelOption& value)
{
    value = readModelOption(json, geminiModelOptionTable, {});
}

void to_json(nlohmann::json& json, const MoonshotModelOption& value) { json = std::string(rawValue(value)); }
void from_json(const nlohmann::json& json, MoonshotModelOption& value)
{
    value = readModelOption(json, moonshotModelOptionTable, {"kimi-k2.6"});
}

} // namespace quendral
