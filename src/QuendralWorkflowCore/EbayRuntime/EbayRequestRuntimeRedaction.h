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

namespace quendral::EbayRequestRuntimeCoordinator {

/// The longest answer text a failure message quotes, in characters.
inline constexpr std::size_t quotedAnswerCharacterLimit = 2000;

/// The text with every credential replaced by "[REDACTED]": "Bearer" and
/// "Basic" credentials; in query and form pairs the values of access_token,
/// refresh_token, client_secret, client_id, password, authorization, api key
/// (apikey, api_key, api-key), key, code and code_verifier (not postal_code);
/// the header forms "Authorization:", "x-api-key:" and "x-goog-api-key:"; and
/// JSON members of all these names, also when the text ends inside the value.
std::string sanitizedDebugText(std::string_view text);

/// One line for a diagnostic: "(non-utf8 response)" when the body is not
/// UTF-8; otherwise line breaks become spaces, the ends are trimmed, a text of
/// more than `maxLength` characters is cut and followed by "...", and the
/// result is redacted.
std::string sanitizedDebugBodySnippet(const std::vector<std::uint8_t>& body, std::size_t maxLength);

/// Answer text fit to quote in a failure message: cut at 2,000 characters
/// followed by "...", then redacted.
std::string sanitizedQuotedAnswerText(std::string_view text);

} // namespace quendral::EbayRequestRuntimeCoordinator
