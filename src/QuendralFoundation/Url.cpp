#include "QuendralFoundation/Url.h"

#include <charconv>

#include <uriparser/Uri.h>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string percentEncode(std::string_view text, bool keepSlash)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c) || (keepSlash && c == '/')) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string_view range(const UriTextRangeA& r)
{
    if (!r.first || !r.afterLast) return {};
    return {r.first, static_cast<std::size_t>(r.afterLast - r.first)};
}

// The components of a reference that uriparser accepted. Scheme, host and port
// come from uriparser; authority, path, query and fragment are cut from the text
// by the generic syntax, which is exact once the text is known to be valid.
struct Parts {
    std::string scheme;
    std::optional<std::string> authority; // raw, between "//" and the path
    std::string host;
    std::string port;
    std::string path;                    // percent-encoded
    std::optional<std::string> query;    // percent-encoded, without "?"
    std::optional<std::string> fragment; // without "#"

    std::string text() const
    {
        std::string out;
        if (!scheme.empty()) out += scheme + ":";
        if (authority) out += "//" + *authority;
        out += path;
        if (query) out += "?" + *query;
        if (fragment) out += "#" + *fragment;
        return out;
    }
};

std::optional<Parts> split(std::string_view text)
{
    if (text.empty()) return std::nullopt;
    // uriparser reads up to the first NUL, so a NUL would hide the rest of the
    // text from every check ("https://trusted.example\0@other.example/");
    // no control character belongs in an address anyway.
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return std::nullopt;
    }
    const std::string owned(text); // uriparser wants a terminated buffer
    UriUriA uri;
    const char* errorPos = nullptr;
    if (uriParseSingleUriA(&uri, owned.c_str(), &errorPos) != URI_SUCCESS) return std::nullopt;

    Parts parts;
    std::size_t pos = 0;
    if (uri.scheme.first) {
        parts.scheme = std::string(range(uri.scheme));
        pos = static_cast<std::size_t>(uri.scheme.afterLast - owned.c_str()) + 1;
    }
    parts.host = std::string(range(uri.hostText));
    parts.port = std::string(range(uri.portText));
    uriFreeUriMembersA(&uri);

    if (owned.compare(pos, 2, "//") == 0) {
        const std::size_t end = std::min(owned.find_first_of("/?#", pos + 2), owned.size());
        parts.authority = owned.substr(pos + 2, end - pos - 2);
        pos = end;
    }
    const std::size_t pathEnd = std::min(owned.find_first_of("?#", pos), owned.size());
    parts.path = owned.substr(pos, pathEnd - pos);
    pos = pathEnd;
    if (pos < owned.size() && owned[pos] == '?') {
        const std::size_t queryEnd = std::min(owned.find('#', pos), owned.size());
        parts.query = owned.substr(pos + 1, queryEnd - pos - 1);
        pos = queryEnd;
    }
    if (pos < owned.size() && owned[pos] == '#') parts.fragment = owned.substr(pos + 1);
    return parts;
}

std::string encodeQueryItems(const std::vector<UrlQueryItem>& items)
{
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += '&';
        out += percentEncodeQueryValue(item.name);
        if (item.value) out += '=' + percentEncodeQueryValue(*item.value);
    }
    return out;
}

void appendSegment(std::string& path, bool hasAuthority, std::string_view segment)
{
    if (!path.empty() ? path.back() != '/' : hasAuthority) path += '/';
    path += percentEncodePathSegment(segment);
}

} // namespace

std::optional<Url> Url::parse(std::string_view text)
{
    if (!split(text)) return std::nullopt;
    return Url(std::string(text));
}

Url Url::fromFilePath(const std::filesystem::path& path)
{
    const std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path);
    return Url("file://" + percentEncode(absolute.generic_string(), true));
}

Url Url::compose(const Url& base, const std::vector<std::string>& pathSegments,
                 const std::vector<UrlQueryItem>& queryItems)
{
    Parts parts = split(base.text_).value_or(Parts{});
    for (const auto& segment : pathSegments) appendSegment(parts.path, parts.authority.has_value(), segment);
    if (!queryItems.empty()) {
        const std::string added = encodeQueryItems(queryItems);
        parts.query = parts.query && !parts.query->empty() ? *parts.query + "&" + added : added;
    }
    return Url(parts.text());
}

// Scheme and host are ASCII once parsed, so an ASCII mapping is the whole rule.
std::string Url::scheme() const
{
    const auto parts = split(text_);
    return parts ? text::asciiLowercased(parts->scheme) : std::string();
}

std::string Url::host() const
{
    const auto parts = split(text_);
    return parts ? text::asciiLowercased(parts->host) : std::string();
}

std::optional<int> Url::port() const
{
    const auto parts = split(text_);
    if (!parts || parts->port.empty()) return std::nullopt;
    int value = 0;
    const auto* end = parts->port.data() + parts->port.size();
    const auto [ptr, ec] = std::from_chars(parts->port.data(), end, value);
    if (ec != std::errc() || ptr != end || value > 65535) return std::nullopt;
    return value;
}

std::string Url::path() const { return percentDecode(percentEncodedPath()); }

std::string Url::percentEncodedPath() const
{
    const auto parts = split(text_);
    return parts ? parts->path : std::string();
}

std::optional<std::string> Url::query() const
{
    const auto parts = split(text_);
    return parts ? parts->query : std::nullopt;
}

std::optional<std::string> Url::fragment() const
{
    const auto parts = split(text_);
    return parts ? parts->fragment : std::nullopt;
}

std::vector<UrlQueryItem> Url::queryItems() const
{
    std::vector<UrlQueryItem> items;
    const auto text = query();
    if (!text) return items;
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t end = std::min(text->find('&', start), text->size());
        const std::string_view piece(text->data() + start, end - start);
        if (!piece.empty()) {
            const std::size_t eq = piece.find('=');
            if (eq == std::string_view::npos) {
                items.push_back({percentDecode(piece), std::nullopt});
            } else {
                items.push_back({percentDecode(piece.substr(0, eq)), percentDecode(piece.substr(eq + 1))});
            }
        }
        start = end + 1;
    }
    return items;
}

std::optional<std::string> Url::queryValue(std::string_view name) const
{
    for (auto& item : queryItems()) {
        if (item.name == name) return item.value;
    }
    return std::nullopt;
}

std::string Url::lastPathComponent() const
{
    // Cut at the encoded slashes, so that an encoded "/" stays inside its component.
    std::string encoded = percentEncodedPath();
    if (encoded.empty()) return {};
    const std::size_t lastNonSlash = encoded.find_last_not_of('/');
    if (lastNonSlash == std::string::npos) return "/";
    encoded.resize(lastNonSlash + 1);
    const std::size_t slash = encoded.rfind('/');
    return percentDecode(slash == std::string::npos ? encoded : encoded.substr(slash + 1));
}

std::optional<std::filesystem::path> Url::filePath() const
{
    const auto parts = split(text_);
    if (!parts || text::asciiLowercased(parts->scheme) != "file" || parts->path.empty()) return std::nullopt;
    const std::string host = text::asciiLowercased(parts->host);
    if (!host.empty() && host != "localhost") return std::nullopt;
    return std::filesystem::path(percentDecode(parts->path));
}

Url Url::withQueryItems(const std::vector<UrlQueryItem>& items) const
{
    Parts parts = split(text_).value_or(Parts{});
    if (items.empty()) {
        // A reference that is nothing but its query ("?") keeps it empty
        // rather than becoming "", which is no address.
        const bool onlyQuery = parts.query && parts.scheme.empty() && !parts.authority && parts.path.empty() &&
                               !parts.fragment;
        if (onlyQuery)
            parts.query = std::string();
        else
            parts.query.reset();
    } else {
        parts.query = encodeQueryItems(items);
    }
    return Url(parts.text());
}

Url Url::appendingPathSegment(std::string_view segment) const
{
    Parts parts = split(text_).value_or(Parts{});
    appendSegment(parts.path, parts.authority.has_value(), segment);
    return Url(parts.text());
}

std::string percentEncodeQueryValue(std::string_view value) { return percentEncode(value, false); }

std::string percentEncodePathSegment(std::string_view segment) { return percentEncode(segment, false); }

std::optional<std::string> identifierPathSegment(std::string_view identifier)
{
    if (text::isBlank(identifier) || identifier == "." || identifier == "..") return std::nullopt;
    return percentEncodePathSegment(identifier);
}

std::string redactingSecretValue(std::string text, std::string_view secret, std::string_view replacement)
{
    if (secret.size() < 4) return text;
    text = text::replacingAll(text, secret, replacement);
    const std::string encoded = percentEncodeQueryValue(secret);
    if (encoded != secret) text = text::replacingAll(text, encoded, replacement);
    return text;
}

std::string percentEncodeLeniently(std::string_view text)
{
    static constexpr std::string_view reserved = ":/?#[]@!$&'()*+,;=";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool validEscape = c == '%' && i + 2 < text.size() && text::hexDigitValue(text[i + 1]) >= 0 &&
                                 text::hexDigitValue(text[i + 2]) >= 0;
        if (isUnreserved(c) || reserved.find(static_cast<char>(c)) != std::string_view::npos || validEscape) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0x0F]);
        }
    }
    return out;
}

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && text::hexDigitValue(text[i + 1]) >= 0 &&
            text::hexDigitValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(text::hexDigitValue(text[i + 1]) * 16 + text::hexDigitValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string formUrlEncoded(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += percentEncodeQueryValue(name) + '=' + percentEncodeQueryValue(value);
    }
    return out;
}

void to_json(nlohmann::json& json, const Url& value) { json = value.string(); }

void from_json(const nlohmann::json& json, Url& value)
{
    if (!json.is_string()) throw JsonReadError("expected an address as text");
    const auto& text = json.get_ref<const std::string&>();
    auto parsed = Url::parse(text);
    if (!parsed) throw JsonReadError("not a valid address: " + jsonExcerpt(json));
    value = std::move(*parsed);
}

} // namespace quendral
