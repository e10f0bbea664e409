#include <gtest/gtest.h>

#include "QuendralFoundation/Crypto.h"

using namespace quendral;
using namespace quendral::crypto;

namespace {

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

} // namespace

TEST(CryptoTest, Sha256MatchesKnownDigests)
{
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex(bytesOf("abc")), sha256Hex("abc"));
    const auto raw = sha256("abc");
    EXPECT_EQ(raw[0], 0xba);
    EXPECT_EQ(raw[31], 0xad);
}

TEST(CryptoTest, Base64FollowsRfc4648Vectors)
{
    struct Case {
        std::string_view plain;
        std::string_view encoded;
    };
    const Case cases[] = {{"", ""},
                          {"f", "Zg=="},
                          {"fo", "Zm8="},
                          {"foo", "Zm9v"},
                          {"foob", "Zm9vYg=="},
                          {"fooba", "Zm9vYmE="},
                          {"foobar", "Zm9vYmFy"}};
    for (const auto& c : cases) {
        EXPECT_EQ(base64Encode(c.plain), c.encoded);
        EXPECT_EQ(base64Decode(c.encoded), bytesOf(c.plain)) << c.encoded;
        std::string unpadded(c.encoded);
        while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
        EXPECT_EQ(base64UrlEncode(bytesOf(c.plain)), unpadded);
        EXPECT_EQ(base64UrlDecode(unpadded), bytesOf(c.plain)) << unpadded;
        EXPECT_EQ(base64UrlDecode(c.encoded), bytesOf(c.plain)) << c.encoded;
    }
    // The two alphabets differ in the last two symbols.
    const Bytes high = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(base64Encode(high), "+/+/");
    EXPECT_EQ(base64UrlEncode(high), "-_-_");
    EXPECT_EQ(base64Decode("Zm9v\nYmFy "), bytesOf("foobar"));

    for (std::string_view bad : {"Zg", "Zm9v!", "Z===", "Zg==Zg==", "-_-_", "Zm9vY"}) {
        EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
    }
    EXPECT_FALSE(base64UrlDecode("+/+/").has_value());
    EXPECT_FALSE(base64UrlDecode("Zm9vY").has_value());
}

TEST(CryptoTest, Base64RoundTripsEveryByteValue)
{
    Bytes all;
    for (int round = 0; round < 3; ++round) {
        for (int value = 0; value < 256; ++value) all.push_back(static_cast<std::uint8_t>((value * 7 + round) & 0xFF));
    }
    for (std::size_t size : {all.size(), all.size() - 1, all.size() - 2}) {
        const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(base64Decode(base64Encode(part)), part);
        EXPECT_EQ(base64UrlDecode(base64UrlEncode(part)), part);
        std::string into(base64EncodedLength(size), '?');
        base64EncodeInto(into.data(), part.data(), part.size());
        EXPECT_EQ(into, base64Encode(part));
    }
}

TEST(CryptoTest, Base64AppendsToExistingText)
{
    for (std::string_view plain : {"", "f", "fo", "foo", "foob"}) {
        std::string text = "data:;base64,";
        const Bytes bytes = bytesOf(plain);
        appendBase64(text, bytes.data(), bytes.size());
        EXPECT_EQ(text, "data:;base64," + base64Encode(plain));
        EXPECT_EQ(base64EncodedLength(plain.size()), base64Encode(plain).size());
    }
}

TEST(CryptoTest, SecureRandomBytesDiffer)
{
    const Bytes a = secureRandomBytes(32);
    const Bytes b = secureRandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(secureRandomBytes(0).empty());
}
