#include "QuendralCore/AppReleaseUpdate.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

using namespace release_update_assessment;

constexpr auto linux = AppReleasePlatform::linux;

InstalledAppRelease installed(std::int64_t build) { return {"1.0", build}; }

/// A manifest with one "linux" entry whose members are given as JSON text.
AppReleaseManifest manifestWithLinuxEntry(const std::string& entryMembers, int schemaVersion = 1)
{
    return decodeAppReleaseManifest(R"({"schemaVersion":)" + std::to_string(schemaVersion) +
                                    R"(,"platforms":{"linux":{)" + entryMembers + "}}}");
}

const std::string validEntry =
    R"("available":true,"version":"2.0","build":40,"downloadPageURL":"https://quendralmornex.zelmoth.com/download")";

ReleaseUpdateEvaluationError assessmentError(const AppReleaseManifest& manifest, InstalledAppRelease release,
                                             AppReleasePlatform platform = linux)
{
    try {
        (void)ReleaseUpdateEvaluator::assess(manifest, platform, release);
    } catch (const ReleaseUpdateEvaluationError& error) {
        return error;
    }
    ADD_FAILURE() << "expected an evaluation error";
    return ReleaseUpdateEvaluationError::missingPlatform(platform);
}

TEST(AppReleasePlatform, RawValuesAreTheManifestKeys)
{
    EXPECT_EQ(rawValue(AppReleasePlatform::macOS), "macOS");
    EXPECT_EQ(rawValue(AppReleasePlatform::windows), "windows");
    EXPECT_EQ(rawValue(AppReleasePlatform::linux), "linux");
    EXPECT_EQ(appReleasePlatformFromRawValue("linux"), AppReleasePlatform::linux);
    EXPECT_FALSE(appReleasePlatformFromRawValue("Linux"));
    EXPECT_FALSE(appReleasePlatformFromRawValue("MacOS"));
}

TEST(AppReleaseManifest, ReadsEveryFieldAndWritesOnlyPresentOnes)
{
    const auto manifest = decodeAppReleaseManifest(R"({
        "schemaVersion": 1, "extra": [1, 2],
        "platforms": {
          "linux": {"available": true, "statusMessage": null, "version": "2.4", "build": 42,
                    "minimumSupportedBuild": 30, "downloadPageURL": "https://quendralmornex.zelmoth.com/d",
                    "publishedAt": "2026-05-01", "channel": "stable"},
          "windows": {"available": false}
        }})");
    const auto linuxRelease = manifest.release(linux);
    ASSERT_TRUE(linuxRelease);
    EXPECT_TRUE(linuxRelease->available);
    EXPECT_FALSE(linuxRelease->statusMessage);
    EXPECT_EQ(linuxRelease->version, "2.4");
    EXPECT_EQ(linuxRelease->build, 42);
    EXPECT_EQ(linuxRelease->minimumSupportedBuild, 30);
    EXPECT_EQ(linuxRelease->downloadPageURL->string(), "https://quendralmornex.zelmoth.com/d");
    EXPECT_EQ(linuxRelease->publishedAt, "2026-05-01");
    EXPECT_FALSE(manifest.release(AppReleasePlatform::macOS));

    const Json written = manifest;
    EXPECT_EQ(written["platforms"]["windows"], Json::parse(R"({"available": false})"));
    EXPECT_FALSE(written["platforms"]["linux"].contains("statusMessage"));
    EXPECT_EQ(written.get<AppReleaseManifest>(), manifest);
}

TEST(AppReleaseManifest, MalformedFilesAreUnreadable)
{
    const char* malformed[] = {
        "not json",
        R"({"platforms": {}})",
        R"({"schemaVersion": 1})",
        R"({"schemaVersion": "1", "platforms": {}})",
        R"({"schemaVersion": 1.5, "platforms": {}})",
        R"({"schemaVersion": 1, "platforms": []})",
        R"({"schemaVersion": 1, "platforms": {"linux": {"version": "2.0"}}})",
        R"({"schemaVersion": 1, "platforms": {"linux": {"available": "yes"}}})",
        R"({"schemaVersion": 1, "platforms": {"linux": {"available": true, "build": 40.5}}})",
        R"({"schemaVersion": 1, "platforms": {"linux": {"available": true, "build": 9223372036854775808}}})",
        R"({"schemaVersion": 1, "platforms": {"linux": {"available": true, "downloadPageURL": ""}}})",
        R"({"schemaVersion": 1, "platforms": {"linux": {"available": true, "downloadPageURL": 5}}})",
        // An entry under any other name is read too.
        R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}, "beta": "soon"}})",
    };
    for (const char* text : malformed) {
        EXPECT_ANY_THROW(decodeAppReleaseManifest(text)) << text;
    }
}

TEST(ReleaseUpdateEvaluator, ManifestLevelFailures)
{
    // The schema is checked before the entry is looked at.
    EXPECT_EQ(assessmentError(manifestWithLinuxEntry(validEntry, 2), installed(1)),
              ReleaseUpdateEvaluationError::unsupportedSchemaVersion(2));

    const auto windowsOnly = decodeAppReleaseManifest(
        R"({"schemaVersion":1,"platforms":{"windows":{"available":false},"Linux":{"available":false}}})");
    EXPECT_EQ(assessmentError(windowsOnly, installed(1)), ReleaseUpdateEvaluationError::missingPlatform(linux));
    EXPECT_EQ(assessmentError(decodeAppReleaseManifest(R"({"schemaVersion":1,"platforms":{}})"), installed(1)),
              ReleaseUpdateEvaluationError::missingPlatform(linux));
}

TEST(ReleaseUpdateEvaluator, UnavailableEntriesCarryTheirMessageUnchecked)
{
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(manifestWithLinuxEntry(R"("available":false)"), linux, installed(1)),
              ReleaseUpdateAssessment(PlatformUnavailable{std::nullopt}));
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(manifestWithLinuxEntry(R"("available":false,"statusMessage":"")"), linux,
                                             installed(1)),
              ReleaseUpdateAssessment(PlatformUnavailable{std::string()}));
    EXPECT_EQ(
        ReleaseUpdateEvaluator::assess(manifestWithLinuxEntry(R"("available":false,"build":-4,"statusMessage":"Soon")"),
                                       linux, installed(1)),
        ReleaseUpdateAssessment(PlatformUnavailable{std::string("Soon")}));
}

TEST(ReleaseUpdateEvaluator, MetadataRules)
{
    struct Case {
        const char* entry;
        bool valid;
    };
    const Case cases[] = {
        {R"("available":true,"build":40,"downloadPageURL":"https://a.example/d")", false},
        {R"("available":true,"version":" \n ","build":40,"downloadPageURL":"https://a.example/d")", false},
        {R"("available":true,"version":"  2.0 ","build":40,"downloadPageURL":"https://a.example/d")", true},
        {R"("available":true,"version":"2.0","downloadPageURL":"https://a.example/d")", false},
        {R"("available":true,"version":"2.0","build":0,"downloadPageURL":"https://a.example/d")", false},
        {R"("available":true,"version":"2.0","build":40)", false},
        {R"("available":true,"version":"2.0","build":40,"downloadPageURL":"http://a.example/d")", false},
        {R"("available":true,"version":"2.0","build":40,"downloadPageURL":"a.example/d")", false},
        // The scheme in capitals passes, and the host is not examined here.
        {R"("available":true,"version":"2.0","build":40,"downloadPageURL":"HTTPS://anywhere.example/d")", true},
        {R"("available":true,"version":"2.0","build":40,"minimumSupportedBuild":40,"downloadPageURL":"https://a.example/d")",
         true},
        {R"("available":true,"version":"2.0","build":40,"minimumSupportedBuild":41,"downloadPageURL":"https://a.example/d")",
         false},
        {R"("available":true,"version":"2.0","build":40,"minimumSupportedBuild":0,"downloadPageURL":"https://a.example/d")",
         false},
    };
    for (const auto& c : cases) {
        const auto manifest = manifestWithLinuxEntry(c.entry);
        if (c.valid) {
            EXPECT_NO_THROW(ReleaseUpdateEvaluator::assess(manifest, linux, installed(1))) << c.entry;
        } else {
            EXPECT_EQ(assessmentError(manifest, installed(1)),
                      ReleaseUpdateEvaluationError::invalidReleaseMetadata(linux))
                << c.entry;
        }
    }
}

TEST(ReleaseUpdateEvaluator, ComparesBuildsOnly)
{
    const auto plain = manifestWithLinuxEntry(validEntry);
    const auto release = *plain.release(linux);
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(plain, linux, installed(40)), ReleaseUpdateAssessment(UpToDate{release}));
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(plain, linux, installed(41)), ReleaseUpdateAssessment(UpToDate{release}));
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(plain, linux, installed(39)),
              ReleaseUpdateAssessment(UpdateAvailable{release, false}));
    // A higher installed version text changes nothing.
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(plain, linux, InstalledAppRelease{"9.9", 39}),
              ReleaseUpdateAssessment(UpdateAvailable{release, false}));

    const auto minimum40 = manifestWithLinuxEntry(validEntry + R"(,"minimumSupportedBuild":40)");
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(minimum40, linux, installed(39)),
              ReleaseUpdateAssessment(UpdateAvailable{*minimum40.release(linux), true}));
    const auto minimum39 = manifestWithLinuxEntry(validEntry + R"(,"minimumSupportedBuild":39)");
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(minimum39, linux, installed(39)),
              ReleaseUpdateAssessment(UpdateAvailable{*minimum39.release(linux), false}));

    // The development marker is never offered an update.
    EXPECT_EQ(ReleaseUpdateEvaluator::assess(minimum40, linux, InstalledAppRelease::development()),
              ReleaseUpdateAssessment(UpToDate{*minimum40.release(linux)}));
}

TEST(InstalledAppRelease, UsableVersionInfoOrTheDevelopmentMarker)
{
    const auto development = InstalledAppRelease::development();
    EXPECT_EQ(development.version, "Development");
    EXPECT_EQ(development.build, std::numeric_limits<std::int64_t>::max());
    EXPECT_TRUE(development.isDevelopment());

    struct Case {
        std::optional<std::string> version;
        std::optional<std::string> build;
        InstalledAppRelease expected;
    };
    const Case cases[] = {
        {"1.0.0", "42", {"1.0.0", 42}},
        {"1.0.0", "+42", {"1.0.0", 42}},
        {" 2.1 ", "7", {" 2.1 ", 7}},
        {"1.0.0", "1.0.3", development},
        {"1.0.0", " 42", development},
        {"1.0.0", "42 ", development},
        {"1.0.0", "0", development},
        {"1.0.0", "-5", development},
        {"1.0.0", "+", development},
        {"1.0.0", "", development},
        {"1.0.0", std::nullopt, development},
        {"1.0.0", "99999999999999999999", development},
        {"  ", "42", development},
        {std::nullopt, "42", development},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InstalledAppRelease::fromVersionInfo(c.version, c.build), c.expected)
            << c.version.value_or("<none>") << " / " << c.build.value_or("<none>");
    }
}

} // namespace
} // namespace quendral
