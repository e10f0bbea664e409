#pragma once
// Addresses (RFC 3986, parsed with uriparser in Url.cpp). A file address is a
// Url with the "file" scheme, turned into a path where files are touched.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

struct UrlQueryItem {
    std::string name;
    std::optional<std::string> value; ///< absent for "?flag", empty for "?flag="
    friend bool operator==(const UrlQueryItem&, const UrlQueryItem&) = default;
};

class Url {
public:
    Url() = default;

    /// Parses an absolute or relative reference; nothing when it is not one,
    /// and for any text holding a control character (NUL, tab, line breaks, DEL).
    static std::optional<Url> parse(std::string_view text);
    /// Builds a "file://" address from an absolute path.
    static Url fromFilePath(const std::filesystem::path& path);
    /// Joins `base` with percent-encoded path segments and query items:
    /// compose("https://api.ebay.com/sell", {"inventory", "v1", "item 1"}, {{"limit","10"}}).
    /// A query already on `base` is kept and the items follow it; its fragment stays last.
    static Url compose(const Url& base, const std::vector<std::string>& pathSegments,
                       const std::vector<UrlQueryItem>& queryItems = {});

    const std::string& string() const { return text_; }
    bool isEmpty() const { return text_.empty(); }

    std::string scheme() const; ///< lower case, e.g. "https"
    std::string host() const;   ///< lower case; empty when none
    std::optional<int> port() const;
    std::string path() const; ///< percent-decoded
    std::string percentEncodedPath() const;
    std::optional<std::string> query() const;                           ///< percent-encoded, without "?"
    std::optional<std::string> fragment() const;                        ///< without "#"
    std::vector<UrlQueryItem> queryItems() const;                       ///< decoded; "+" stays "+"
    std::optional<std::string> queryValue(std::string_view name) const; ///< first item with that name
    std::string lastPathComponent() const;
    bool isFileUrl() const { return scheme() == "file"; }
    /// The local path of a file address; nothing for other schemes.
    std::optional<std::filesystem::path> filePath() const;

    /// A copy with the query replaced by these items (percent-encoded). No
    /// items remove the query, except from an address that is only a query
    /// ("?a=1" gives "?"), so that the copy is still an address parse reads.
    Url withQueryItems(const std::vector<UrlQueryItem>& items) const;
    /// A copy with one more percent-encoded path segment.
    Url appendingPathSegment(std::string_view segment) const;

    friend bool operator==(const Url&, const Url&) = default;
    friend auto operator<=>(const Url& a, const Url& b) { return a.text_ <=> b.text_; }

private:
    explicit Url(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

/// Percent-encodes everything but unreserved characters (A-Z a-z 0-9 - . _ ~),
/// so "+", "&", "=", "/" and spaces are all encoded. For query names and values.
std::string percentEncodeQueryValue(std::string_view value);
/// Percent-encodes a single path segment ("/" encoded too).
std::string percentEncodePathSegment(std::string_view segment);
/// An identifier placed in an address path: exactly one percent-encoded
/// segment, or nothing for a blank identifier, "." and "..", which would
/// address no resource or another one.
std::optional<std::string> identifierPathSegment(std::string_view identifier);
/// What an address bar shows is often not a valid address (a "^" or a space):
/// escapes every byte RFC 3986 allows nowhere, as a lenient address reader
/// does, and keeps reserved characters and valid %XX escapes as they stand.
std::string percentEncodeLeniently(std::string_view text);
/// Decodes %XX escapes; invalid escapes are kept as they stand.
std::string percentDecode(std::string_view text);
/// `text` with every occurrence of `secret`, as typed and as
/// percent-encoded by percentEncodeQueryValue, replaced by `replacement`. A
/// secret shorter than 4 characters is left alone, so that a mistyped
/// one-letter key cannot garble the text.
std::string redactingSecretValue(std::string text, std::string_view secret, std::string_view replacement);
/// "application/x-www-form-urlencoded" body from name/value pairs (strict encoding).
std::string formUrlEncoded(const std::vector<std::pair<std::string, std::string>>& fields);

void to_json(nlohmann::json& json, const Url& value);
void from_json(const nlohmann::json& json, Url& value);

} // namespace quendral
