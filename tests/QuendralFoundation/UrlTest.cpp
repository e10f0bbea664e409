#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Url.h"

namespace quendral {
namespace {

TEST(UrlTest, ParsesComponentsOfAbsoluteAddresses)
{
    const auto url = Url::parse("HTTPS://Api.EBAY.com:8443/sell/a%20b/item%2F1?q=a%2Bb+c&flag&empty=#Top");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme(), "https");
    EXPECT_EQ(url->host(), "api.ebay.com");
    EXPECT_EQ(url->port(), 8443);
    EXPECT_EQ(url->percentEncodedPath(), "/sell/a%20b/item%2F1");
    EXPECT_EQ(url->path(), "/sell/a b/item/1");
    EXPECT_EQ(url->lastPathComponent(), "item/1");
    EXPECT_EQ(url->query(), "q=a%2Bb+c&flag&empty=");
    EXPECT_EQ(url->fragment(), "Top");
    const std::vector<UrlQueryItem> expected{{"q", "a+b+c"}, {"flag", std::nullopt}, {"empty", ""}};
    EXPECT_EQ(url->queryItems(), expected);
    EXPECT_EQ(url->queryValue("q"), "a+b+c");
    EXPECT_EQ(url->queryValue("missing"), std::nullopt);
    // The text is kept as given; only the accessors normalise case.
    EXPECT_EQ(url->string(), "HTTPS://Api.EBAY.com:8443/sell/a%20b/item%2F1?q=a%2Bb+c&flag&empty=#Top");
}

TEST(UrlTest, ParsesRelativeReferencesAndRejectsInvalidText)
{
    const auto relative = Url::parse("../images/photo.jpg?size=2");
    ASSERT_TRUE(relative);
    EXPECT_EQ(relative->scheme(), "");
    EXPECT_EQ(relative->host(), "");
    EXPECT_EQ(relative->path(), "../images/photo.jpg");
    EXPECT_EQ(relative->queryValue("size"), "2");

    const auto noQuery = Url::parse("https://example.com");
    ASSERT_TRUE(noQuery);
    EXPECT_EQ(noQuery->path(), "");
    EXPECT_EQ(noQuery->query(), std::nullopt);
    EXPECT_EQ(noQuery->port(), std::nullopt);
    EXPECT_TRUE(noQuery->queryItems().empty());

    for (const char* bad :
         {"", "https://exa mple.com/", "http://a.com/%zz", "https://example.com/caf\xC3\xA9", "a b"}) {
        EXPECT_FALSE(Url::parse(bad)) << bad;
    }
}

TEST(UrlTest, RefusesControlCharactersThatWouldHideTextFromChecks)
{
    using namespace std::string_literals;
    for (const std::string& bad :
         {"https://trusted.example\0@other.example/"s, "https://trusted.example/\0"s, "https://a.example/\tb"s,
          "https://a.example/\r\nX-Injected: 1"s, "https://a.example/\x7f"s, "https://a.example/\x1b"s}) {
        EXPECT_FALSE(Url::parse(bad)) << bad;
        EXPECT_THROW(nlohmann::json(bad).get<Url>(), std::exception) << bad;
    }
    EXPECT_EQ(Url::parse("https://trusted.example/a%00b")->host(), "trusted.example"); // escaped, it is only text
}

TEST(UrlTest, StrictEncodingLeavesOnlyUnreservedCharacters)
{
    struct Case {
        std::string raw;
        std::string encoded;
    };
    const std::vector<Case> cases{
        {"a+b", "a%2Bb"},
        {"a&b=c", "a%26b%3Dc"},
        {"a/b", "a%2Fb"},
        {"two words", "two%20words"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"AZaz09-._~", "AZaz09-._~"},
        {"?#%", "%3F%23%25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(percentEncodeQueryValue(c.raw), c.encoded) << c.raw;
        EXPECT_EQ(percentEncodePathSegment(c.raw), c.encoded) << c.raw;
        EXPECT_EQ(percentDecode(c.encoded), c.raw) << c.encoded;
    }
    // Invalid escapes stand as they are; "+" is not a space.
    EXPECT_EQ(percentDecode("100%"), "100%");
    EXPECT_EQ(percentDecode("%G1%4"), "%G1%4");
    EXPECT_EQ(percentDecode("a+b%2b"), "a+b+");
    EXPECT_EQ(formUrlEncoded({{"grant_type", "refresh_token"}, {"scope", "https://api.ebay.com/x y+z"}}),
              "grant_type=refresh_token&scope=https%3A%2F%2Fapi.ebay.com%2Fx%20y%2Bz");
}

TEST(UrlTest, LenientEncodingEscapesOnlyWhatNoAddressAllows)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://a.com/cb?code=v^1#2&state=x y", "https://a.com/cb?code=v%5E1#2&state=x%20y"},
        {"?code=a%2Bb&x=[1]!$'()*+,;=@:", "?code=a%2Bb&x=[1]!$'()*+,;=@:"}, // reserved and valid escapes kept
        {"100%", "100%25"},                                                 // not an escape
        {"%4g caf\xC3\xA9", "%254g%20caf%C3%A9"},
    };
    for (const auto& [raw, encoded] : cases) EXPECT_EQ(percentEncodeLeniently(raw), encoded) << raw;
    EXPECT_FALSE(Url::parse(cases[0].first));
    EXPECT_EQ(Url::parse(cases[0].second)->queryValue("code"), "v^1");
}

TEST(UrlTest, ComposesSegmentsAndQueryItems)
{
    const Url base = *Url::parse("https://api.ebay.com/sell");
    EXPECT_EQ(Url::compose(base, {"inventory", "v1", "item 1/2"}, {{"limit", "10"}, {"q", "a+b&c=d"}}).string(),
              "https://api.ebay.com/sell/inventory/v1/item%201%2F2?limit=10&q=a%2Bb%26c%3Dd");
    EXPECT_EQ(Url::compose(*Url::parse("https://api.ebay.com"), {"x"}).string(), "https://api.ebay.com/x");
    EXPECT_EQ(Url::compose(*Url::parse("https://h.com/a/?k=1#f"), {"b"}, {{"flag", std::nullopt}}).string(),
              "https://h.com/a/b?k=1&flag#f");

    const Url withQuery = *Url::parse("https://h.com/p?old=1#frag");
    EXPECT_EQ(withQuery.appendingPathSegment("n\xC3\xBC").string(), "https://h.com/p/n%C3%BC?old=1#frag");
    EXPECT_EQ(withQuery.withQueryItems({{"a b", "x=y"}, {"e", ""}}).string(), "https://h.com/p?a%20b=x%3Dy&e=#frag");
    EXPECT_EQ(withQuery.withQueryItems({}).string(), "https://h.com/p#frag");
    // An address that is only a query keeps an empty one: "" is no address.
    for (const char* onlyQuery : {"?", "?a=1&b"}) {
        const Url emptied = Url::parse(onlyQuery)->withQueryItems({});
        EXPECT_EQ(Url::parse(emptied.string()), emptied) << onlyQuery;
        EXPECT_TRUE(emptied.queryItems().empty());
    }

    // What was composed reads back as the items that went in.
    const std::vector<UrlQueryItem> items{{"q", "1+1=2 & more/less"}, {"name", "J\xC3\xBCrgen"}};
    EXPECT_EQ(withQuery.withQueryItems(items).queryItems(), items);
}

TEST(UrlTest, IdentifiersBecomeOneSegmentAndDotSegmentsAreRefused)
{
    EXPECT_EQ(identifierPathSegment("v1|123|0"), "v1%7C123%7C0");
    EXPECT_EQ(identifierPathSegment("a/../b?c#d"), "a%2F..%2Fb%3Fc%23d");
    EXPECT_EQ(identifierPathSegment("..."), "...");
    for (std::string_view refused : {"", "  ", ".", ".."}) EXPECT_EQ(identifierPathSegment(refused), std::nullopt);
}

TEST(UrlTest, FileUrlsRoundTripPathsWithSpacesAndNonAscii)
{
    const std::filesystem::path path = "/tmp/My Photos/caf\xC3\xA9 #1+2%.jpg";
    const Url url = Url::fromFilePath(path);
    EXPECT_EQ(url.string(), "file:///tmp/My%20Photos/caf%C3%A9%20%231%2B2%25.jpg");
    EXPECT_TRUE(url.isFileUrl());
    EXPECT_EQ(url.filePath(), path);
    EXPECT_EQ(url.lastPathComponent(), "caf\xC3\xA9 #1+2%.jpg");
    ASSERT_TRUE(Url::parse(url.string()));
    EXPECT_EQ(Url::parse(url.string())->filePath(), path);

    EXPECT_EQ(Url::parse("file://localhost/tmp/a%20b")->filePath(), std::filesystem::path("/tmp/a b"));
    EXPECT_EQ(Url::parse("file://server/share/a")->filePath(), std::nullopt);
    EXPECT_EQ(Url::parse("https://h.com/a")->filePath(), std::nullopt);
}

TEST(UrlTest, JsonIsTheAddressText)
{
    const Url url = *Url::parse("https://i.ebayimg.com/images/g/abc/s-l1600.jpg");
    const nlohmann::json json = url;
    EXPECT_EQ(json, "https://i.ebayimg.com/images/g/abc/s-l1600.jpg");
    EXPECT_EQ(json.get<Url>(), url);
    EXPECT_ANY_THROW(nlohmann::json("not an address").get<Url>());
    EXPECT_ANY_THROW(nlohmann::json(42).get<Url>());
}

} // namespace
} // namespace quendral
