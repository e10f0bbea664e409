#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"

#include <utility>

#include <algorithm>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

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
            {R"re((?i)"(access_token|refresh_token|client_secret|client_id|password|authorization|api[_-]?key|x-api-key|x-goog-api-key|x-ebay-api-iaf-token|code_verifier|code|key)"\s*:\s*"(?:[^"\\]|\\.?)+(?:"|$))re",
             R"re("$1":"[REDACTED]")re"},
            {R"re((?i)(?<![A-Za-z0-9_\-])(authorization|x-api-key|x-goog-api-key|x-ebay-api-iaf-token)(\s*:\s*)[^\r\n"]+)re",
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

bool isCredentialPairName(std::string_view name)
{
    static constexpr std::string_view names[] = {"access_token",  "refresh_token", "client_secret", "code",
                                                 "code_verifier", "password",      "api_key",       "apikey",
                                                 "api-key",       "key",           "token"};
    const std::string lowered = text::asciiLowercased(name);
    return std::find(std::begin(names), std::end(names), lowered) != std::end(names);
}

} // namespace

EbayRequestSecrets::EbayRequestSecrets(const HttpRequest& request)
{
    for (const auto& [name, value] : request.headers) {
        if (!isSecretHeader(name, request)) continue;
        add(value);
        const std::string credential = text::trimmed(value);
        const std::size_t blank = credential.find(' ');
        if (blank == std::string::npos) continue;
        const std::string scheme = text::asciiLowercased(std::string_view(credential).substr(0, blank));
        const std::string token = text::trimmed(std::string_view(credential).substr(blank + 1));
        add(token);
        if (scheme != "basic") continue;
        if (const auto decoded = crypto::base64Decode(token)) {
            const std::string pair(decoded->begin(), decoded->end());
            add(pair);
            if (const std::size_t colon = pair.find(':'); colon != std::string::npos) add(pair.substr(colon + 1));
        }
    }
    // Query and form pairs alike: name=value joined by "&".
    const auto addPairs = [this](std::string_view pairs) {
        for (const std::string& pair : text::split(pairs, "&")) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos) continue;
            if (!isCredentialPairName(percentDecode(std::string_view(pair).substr(0, equals)))) continue;
            const std::string_view sent = std::string_view(pair).substr(equals + 1);
            add(sent);
            add(percentDecode(text::replacingAll(sent, "+", " ")));
            add(percentDecode(sent));
        }
    };
    if (const auto url = Url::parse(request.url)) {
        if (const auto query = url->query()) addPairs(*query);
    }
    addPairs(std::string_view(reinterpret_cast<const char*>(request.body.data()), request.body.size()));
}

void EbayRequestSecrets::add(std::string_view value)
{
    std::string secret = text::trimmed(value);
    if (secret.size() < 4 || std::find(values_.begin(), values_.end(), secret) != values_.end()) return;
    const auto longer = [](const std::string& a, const std::string& b) { return a.size() > b.size(); };
    values_.insert(std::upper_bound(values_.begin(), values_.end(), secret, longer), std::move(secret));
}

std::string EbayRequestSecrets::removedFrom(std::string text) const
{
    for (const std::string& secret : values_) text = redactingSecretValue(std::move(text), secret, "[REDACTED]");
    return text;
}

std::string sanitizedDebugText(std::string_view text, const EbayRequestSecrets& secrets)
{
    std::string result = secrets.removedFrom(std::string(text));
    for (const auto& rule : redactionRules()) {
        result = rule.expression.replaceAll(result, rule.replacement);
    }
    return result;
}

std::string sanitizedDebugBodySnippet(const std::vector<std::uint8_t>& body, std::size_t maxLength,
                                      const EbayRequestSecrets& secrets)
{
    const std::string_view bytes(reinterpret_cast<const char*>(body.data()), body.size());
    if (!text::isValidUtf8(bytes)) return "(non-utf8 response)";
    std::string line(bytes);
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    // The exact secrets go before the cut, which could leave a piece of one
    // behind; the patterns after it, so a credential cut short is still masked.
    return sanitizedDebugText(text::shortened(secrets.removedFrom(text::trimmed(line)), maxLength));
}

std::string sanitizedQuotedAnswerText(std::string_view text, const EbayRequestSecrets& secrets)
{
    return sanitizedDebugText(quotedAnswerExcerpt(secrets.removedFrom(std::string(text))));
}

} // namespace quendral::EbayRequestRuntimeCoordinator
