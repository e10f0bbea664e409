#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"

#include <utility>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayRequestRuntimeCoordinator {
namespace {

struct RedactionRule {
    Regex expression;
    std::string replacement;
};

// eBay tokens carry "^" and "#", so a credential runs to the next blank,
// quote or separator rather than over a Base64 alphabet only.
const std::vector<RedactionRule>& redactionRules()
{
    static const std::vector<RedactionRule> rules = [] {
        const std::pair<std::string_view, std::string_view> sources[] = {
            {R"re((?i)Bearer\s+[^\s"'&,;]+)re", "Bearer [REDACTED]"},
            {R"re((?i)Basic\s+[^\s"'&,;]+)re", "Basic [REDACTED]"},
            // "postal_code=" and "monkey=" are no credentials: the short names need a boundary.
            {R"re((?i)((?:access_token|refresh_token|client_secret|client_id|password|authorization|api[_-]?key)|(?<![A-Za-z0-9_.\-])(?:code_verifier|code|key))=([^&\s]+))re",
             "$1=[REDACTED]"},
            // A value cut short by a snippet or a dropped connection has no closing quote.
            {R"re((?i)"(access_token|refresh_token|client_secret|client_id|password|authorization|api[_-]?key|x-api-key|x-goog-api-key|code_verifier|code|key)"\s*:\s*"(?:[^"\\]|\\.?)+(?:"|$))re",
             R"re("$1":"[REDACTED]")re"},
            {R"re((?i)(?<![A-Za-z0-9_\-])(authorization|x-api-key|x-goog-api-key)(\s*:\s*)[^\r\n"]+)re",
             "$1$2[REDACTED]"},
        };
        std::vector<RedactionRule> compiled;
        for (const auto& [pattern, replacement] : sources) {
            try {
                compiled.push_back({Regex(pattern), std::string(replacement)});
            } catch (const RegexError&) {
                // A rule that does not compile is skipped; the others still apply.
            }
        }
        return compiled;
    }();
    return rules;
}

std::string cutAtCharacters(std::string_view text, std::size_t limit)
{
    // A text of no more bytes than the limit has no more characters either.
    if (text.size() <= limit) return std::string(text);
    std::string prefix = text::graphemePrefix(text, limit);
    if (prefix.size() == text.size()) return prefix;
    return prefix + "...";
}

} // namespace

std::string sanitizedDebugText(std::string_view text)
{
    std::string result(text);
    for (const auto& rule : redactionRules()) {
        result = rule.expression.replaceAll(result, rule.replacement);
    }
    return result;
}

std::string sanitizedDebugBodySnippet(const std::vector<std::uint8_t>& body, std::size_t maxLength)
{
    const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    if (!text::isValidUtf8(bytes)) return "(non-utf8 response)";
    std::string line(bytes);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    // Cutting comes first, so a credential cut short at the end is still masked.
    return sanitizedDebugText(cutAtCharacters(text::trimmed(line), maxLength));
}

std::string sanitizedQuotedAnswerText(std::string_view text)
{
    return sanitizedDebugText(cutAtCharacters(text, quotedAnswerCharacterLimit));
}

} // namespace quendral::EbayRequestRuntimeCoordinator
