#pragma once
// The one model each AI provider offers, its cheaper Fast ID economy model,
// and what a request with photos is for.

#include <array>
#include <optional>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

// Each model enumeration has a single member; any stored identifier, current
// or retired, reads back as it. The identifier is both the stored value and
// the model name sent to the vendor.

enum class ChatGPTModelOption { gpt56Terra };
enum class ClaudeModelOption { sonnet5 };
enum class GeminiModelOption { pro31Preview };
enum class MoonshotModelOption { kimiK3 };

inline constexpr auto chatGPTModelOptionTable = makeEnumTable<ChatGPTModelOption>(
    EnumCase<ChatGPTModelOption>{ChatGPTModelOption::gpt56Terra, "gpt-5.6-terra"});
inline constexpr auto claudeModelOptionTable = makeEnumTable<ClaudeModelOption>(
    EnumCase<ClaudeModelOption>{ClaudeModelOption::sonnet5, "claude-sonnet-5"});
inline constexpr auto geminiModelOptionTable = makeEnumTable<GeminiModelOption>(
    EnumCase<GeminiModelOption>{GeminiModelOption::pro31Preview, "gemini-3.1-pro-preview"});
inline constexpr auto moonshotModelOptionTable = makeEnumTable<MoonshotModelOption>(
    EnumCase<MoonshotModelOption>{MoonshotModelOption::kimiK3, "kimi-k3"});

inline constexpr std::array<ChatGPTModelOption, 1> allChatGPTModelOptions = chatGPTModelOptionTable.allCases();
inline constexpr std::array<ClaudeModelOption, 1> allClaudeModelOptions = claudeModelOptionTable.allCases();
inline constexpr std::array<GeminiModelOption, 1> allGeminiModelOptions = geminiModelOptionTable.allCases();
inline constexpr std::array<MoonshotModelOption, 1> allMoonshotModelOptions = moonshotModelOptionTable.allCases();

constexpr std::string_view rawValue(ChatGPTModelOption option) { return chatGPTModelOptionTable.raw(option); }
constexpr std::string_view rawValue(ClaudeModelOption option) { return claudeModelOptionTable.raw(option); }
constexpr std::string_view rawValue(GeminiModelOption option) { return geminiModelOptionTable.raw(option); }
constexpr std::string_view rawValue(MoonshotModelOption option) { return moonshotModelOptionTable.raw(option); }

constexpr std::string_view id(ChatGPTModelOption option) { return rawValue(option); }
constexpr std::string_view id(ClaudeModelOption option) { return rawValue(option); }
constexpr std::string_view id(GeminiModelOption option) { return rawValue(option); }
constexpr std::string_view id(MoonshotModelOption option) { return rawValue(option); }

constexpr std::string_view apiModelName(ChatGPTModelOption option) { return rawValue(option); }
constexpr std::string_view apiModelName(ClaudeModelOption option) { return rawValue(option); }
constexpr std::string_view apiModelName(GeminiModelOption option) { return rawValue(option); }
constexpr std::string_view apiModelName(MoonshotModelOption option) { return rawValue(option); }

/// Exact, case-sensitive match of the current identifier.
constexpr std::optional<ChatGPTModelOption> chatGPTModelOptionFromRawValue(std::string_view raw)
{
    return chatGPTModelOptionTable.fromRaw(raw);
}
constexpr std::optional<ClaudeModelOption> claudeModelOptionFromRawValue(std::string_view raw)
{
    return claudeModelOptionTable.fromRaw(raw);
}
constexpr std::optional<GeminiModelOption> geminiModelOptionFromRawValue(std::string_view raw)
{
    return geminiModelOptionTable.fromRaw(raw);
}
constexpr std::optional<MoonshotModelOption> moonshotModelOptionFromRawValue(std::string_view raw)
{
    return moonshotModelOptionTable.fromRaw(raw);
}

/// "GPT-5.6 Terra", "Claude Sonnet 5", "Gemini 3.1 Pro Preview", "Kimi K3".
std::string_view displayName(ChatGPTModelOption option);
std::string_view displayName(ClaudeModelOption option);
std::string_view displayName(GeminiModelOption option);
std::string_view displayName(MoonshotModelOption option);

// The economy models Fast ID may use instead; Moonshot has none.
inline constexpr std::string_view chatGPTFastIDEconomyAPIModelName = "gpt-5.6-luna";
inline constexpr std::string_view chatGPTFastIDEconomyDisplayName = "GPT-5.6 Luna";
inline constexpr std::string_view claudeFastIDEconomyAPIModelName = "claude-haiku-4-5-20251001";
inline constexpr std::string_view claudeFastIDEconomyDisplayName = "Claude Haiku 4.5";
inline constexpr std::string_view geminiFastIDEconomyAPIModelName = "gemini-3.6-flash";
inline constexpr std::string_view geminiFastIDEconomyDisplayName = "Gemini 3.6 Flash";

/// Written as the identifier. Reading never fails for a present value: every
/// text, known or not, and every non-text value reads as the single member.
void to_json(nlohmann::json& json, const ChatGPTModelOption& value);
void from_json(const nlohmann::json& json, ChatGPTModelOption& value);
void to_json(nlohmann::json& json, const ClaudeModelOption& value);
void from_json(const nlohmann::json& json, ClaudeModelOption& value);
void to_json(nlohmann::json& json, const GeminiModelOption& value);
void from_json(const nlohmann::json& json, GeminiModelOption& value);
void to_json(nlohmann::json& json, const MoonshotModelOption& value);
void from_json(const nlohmann::json& json, MoonshotModelOption& value);

/// What a request with photos is for; the transports pick the image detail
/// they ask for from it. Never stored.
enum class VisionRequestIntent { identifyItem, fieldValueExtraction };

} // namespace quendral
