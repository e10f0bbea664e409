#pragma once
// The one redactor of the whole system. Every request log line, and every
// failure message that quotes what a server answered, passes through it, so
// no token, secret, code or key leaves in clear. Light on purpose: include it
// anywhere without pulling in the request runner's HTTP dependencies.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quendral {
struct HttpRequest;
} // namespace quendral

namespace quendral::EbayRequestRuntimeCoordinator {

/// The exact secret values one request carries, so that an answer quoting
/// them back without a label the patterns know ("Invalid access token <t>")
/// still leaks nothing: the credential of every secret header ("Bearer" and
/// "Basic" taken off; a Basic credential also decoded, with the secret after
/// its colon), and the values of credential pairs (access_token,
/// refresh_token, client_secret, code, code_verifier, password, api key) in
/// its query and form body, as sent and decoded.
class EbayRequestSecrets {
public:
    EbayRequestSecrets() = default;
    explicit EbayRequestSecrets(const HttpRequest& request);

    /// The text with every value, as typed or percent-encoded, replaced by
    /// "[REDACTED]" (values shorter than 4 characters are left alone).
    std::string removedFrom(std::string text) const;

private:
    void add(std::string_view value);
    std::vector<std::string> values_; ///< longest first, so a value inside another never leaves a piece behind
};

/// The text with every credential replaced by "[REDACTED]": first the
/// request's own secret values, then by pattern: "Bearer" and
/// "Basic" credentials; in query and form pairs the values of access_token,
/// refresh_token, client_secret, client_id, password, authorization, api key
/// (apikey, api_key, api-key), key, code and code_verifier (not postal_code);
/// the header forms "Authorization:", "x-api-key:", "x-goog-api-key:" and
/// "X-EBAY-API-IAF-TOKEN:"; and
/// JSON members of all these names, also when the text ends inside the value.
std::string sanitizedDebugText(std::string_view text, const EbayRequestSecrets& secrets = {});

/// One line for a diagnostic: "(non-utf8 response)" when the body is not
/// UTF-8; otherwise line breaks become spaces, the ends are trimmed, the
/// request's secrets are taken out, a text of more than `maxLength`
/// characters is cut and followed by "...", and the result is redacted.
std::string sanitizedDebugBodySnippet(const std::vector<std::uint8_t>& body, std::size_t maxLength,
                                      const EbayRequestSecrets& secrets = {});

/// Answer text fit to quote in a failure message: the request's secrets taken
/// out, cut as quotedAnswerExcerpt cuts it (2,000 characters, then "..."),
/// then redacted.
std::string sanitizedQuotedAnswerText(std::string_view text, const EbayRequestSecrets& secrets = {});

} // namespace quendral::EbayRequestRuntimeCoordinator
