/*
 * Turns a release manifest's JSON into values and back, and decides from one platform's entry
 * whether the installed build is behind. Decoding reports a malformed shape as JsonReadError;
 * assess reports content it cannot use as ReleaseUpdateEvaluationError. Build numbers alone decide
 * which release is newer, and the version text is only required not to be blank.
 */
#include "QuendralCore/AppReleaseUpdate.h"

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

QUENDRAL_JSON_ENUM(AppReleasePlatform, appReleasePlatformTable)

void to_json(nlohmann::json& json, const PlatformRelease& value)
{
    JsonWriter writer;
    writer.set("available", value.available);
    writer.setOptional("statusMessage", value.statusMessage);
    writer.setOptional("version", value.version);
    writer.setOptional("build", value.build);
    writer.setOptional("minimumSupportedBuild", value.minimumSupportedBuild);
    writer.setOptional("downloadPageURL", value.downloadPageURL);
    writer.setOptional("publishedAt", value.publishedAt);
    json = writer.take();
}

// Only "available" is required here. An entry that lacks its version, build or address still
// decodes, and hasValidMetadata judges it later, once the entry is known to be available.
void from_json(const nlohmann::json& json, PlatformRelease& value)
{
    JsonReader reader(json);
    value.available = reader.required<bool>("available");
    value.statusMessage = reader.optional<std::string>("statusMessage");
    value.version = reader.optional<std::string>("version");
    value.build = reader.optional<std::int64_t>("build");
    value.minimumSupportedBuild = reader.optional<std::int64_t>("minimumSupportedBuild");
    if (const Json* page = reader.find("downloadPageURL")) {
        // An address that cannot be made into a URL at all (the empty text, for
        // one) makes the entry unreadable.
        if (!page->is_string()) throw JsonReadError("key \"downloadPageURL\": expected an address as text");
        const auto& text = page->get_ref<const std::string&>();
        auto url = Url::parse(text);
        if (text.empty() || !url) throw JsonReadError("key \"downloadPageURL\": not a valid address");
        value.downloadPageURL = std::move(*url);
    } else {
        // Clears an address left in a value that is being read into again.
        value.downloadPageURL.reset();
    }
    value.publishedAt = reader.optional<std::string>("publishedAt");
}

std::optional<PlatformRelease> AppReleaseManifest::release(AppReleasePlatform platform) const
{
    // Entries are keyed by the platform's raw text, so a manifest can carry platforms this program
    // has no enum value for and they are simply not looked up.
    const auto it = platforms.find(std::string(rawValue(platform)));
    if (it == platforms.end()) return std::nullopt;
    return it->second;
}

void to_json(nlohmann::json& json, const AppReleaseManifest& value)
{
    Json platforms = Json::object();
    for (const auto& [key, release] : value.platforms) platforms[key] = release;
    JsonWriter writer;
    writer.set("schemaVersion", value.schemaVersion);
    writer.set("platforms", platforms);
    json = writer.take();
}

// One unreadable entry fails the whole manifest, even when it belongs to another platform. The
// schema version is only read here; assess decides whether it is supported.
void from_json(const nlohmann::json& json, AppReleaseManifest& value)
{
    JsonReader reader(json);
    value.schemaVersion = reader.required<std::int64_t>("schemaVersion");
    const Json* platforms = reader.find("platforms");
    if (!platforms) throw JsonReadError("missing key \"platforms\"");
    if (!platforms->is_object()) throw JsonReadError("key \"platforms\": expected an object");
    // emplace keeps an entry that is already there, so without this a reused value would hold on
    // to its old releases.
    value.platforms.clear();
    for (const auto& [key, entry] : platforms->items()) {
        try {
            value.platforms.emplace(key, entry.get<PlatformRelease>());
        } catch (const JsonReadError& error) {
            // The entry's own error names just the key inside it, so the platform is put in front
            // to show which entry failed.
            throw JsonReadError("platform \"" + key + "\": " + error.what());
        }
    }
}

AppReleaseManifest decodeAppReleaseManifest(std::string_view text) { return parseJson(text).get<AppReleaseManifest>(); }

// Version and build count only as a pair: if either is missing or unusable, the whole result is
// the development release. A build of 0 or -3 is refused like one that does not parse, while "12"
// beside a version that is not blank gives build 12.
InstalledAppRelease InstalledAppRelease::fromVersionInfo(const std::optional<std::string>& versionText,
                                                         const std::optional<std::string>& buildText)
{
    if (!versionText || text::isBlank(*versionText)) return development();
    if (!buildText || buildText->empty()) return development();
    const auto build = locale::parseStrictDecimalInteger(*buildText);
    if (!build || *build <= 0) return development();
    return {*versionText, *build};
}

ReleaseUpdateEvaluationError::ReleaseUpdateEvaluationError(Kind kind, std::int64_t schemaVersion,
                                                           AppReleasePlatform platform, const std::string& message)
    : std::runtime_error(message), kind_(kind), schemaVersion_(schemaVersion), platform_(platform)
{
}

ReleaseUpdateEvaluationError ReleaseUpdateEvaluationError::unsupportedSchemaVersion(std::int64_t schemaVersion)
{
    // The platform only fills the field here, as this error concerns the whole manifest; the two
    // errors below fill the schema version with 0 in the same way.
    return {Kind::unsupportedSchemaVersion, schemaVersion, AppReleasePlatform::macOS,
            "unsupported release manifest schema version " + std::to_string(schemaVersion)};
}

ReleaseUpdateEvaluationError ReleaseUpdateEvaluationError::missingPlatform(AppReleasePlatform platform)
{
    return {Kind::missingPlatform, 0, platform,
            "the release manifest has no entry for " + std::string(rawValue(platform))};
}

ReleaseUpdateEvaluationError ReleaseUpdateEvaluationError::invalidReleaseMetadata(AppReleasePlatform platform)
{
    return {Kind::invalidReleaseMetadata, 0, platform,
            "the release manifest entry for " + std::string(rawValue(platform)) + " is not a valid release"};
}

namespace ReleaseUpdateEvaluator {

namespace {

// Once this returns true, version, build and downloadPageURL are all present, and assess reads the
// build without testing it again.
bool hasValidMetadata(const PlatformRelease& release)
{
    if (!release.version || text::isBlank(*release.version)) return false;
    if (!release.build || *release.build < 1) return false;
    if (!release.downloadPageURL) return false;
    // Url::scheme() is lower case already, so "HTTPS" passes and "http" does not.
    if (release.downloadPageURL->scheme() != "https") return false;
    // The minimum may be left out, but one that is given must lie between 1 and the offered build.
    // With build 40, a minimum of 40 passes and 41 fails, since even the offered release would
    // then be too old.
    if (release.minimumSupportedBuild &&
        (*release.minimumSupportedBuild < 1 || *release.minimumSupportedBuild > *release.build)) {
        return false;
    }
    return true;
}

} // namespace

// The order of the checks matters: the schema version comes first, because the entries of an
// unsupported schema cannot be relied on to mean the same.
ReleaseUpdateAssessment assess(const AppReleaseManifest& manifest, AppReleasePlatform platform,
                               const InstalledAppRelease& installedRelease)
{
    using namespace release_update_assessment;

    if (manifest.schemaVersion != 1)
        throw ReleaseUpdateEvaluationError::unsupportedSchemaVersion(manifest.schemaVersion);
    auto release = manifest.release(platform);
    if (!release) throw ReleaseUpdateEvaluationError::missingPlatform(platform);
    // Comes before the metadata check, so an entry marked unavailable may leave out its version,
    // build and address without causing an error.
    if (!release->available) return PlatformUnavailable{release->statusMessage};
    if (!hasValidMetadata(*release)) throw ReleaseUpdateEvaluationError::invalidReleaseMetadata(platform);
    // An installed build newer than the offered one also counts as up to date, so a downgrade is
    // never proposed.
    if (installedRelease.build >= *release->build) return UpToDate{*release};
    // With build 50 offered and a minimum of 40, installed build 39 must upgrade, while 40 to 49
    // are offered the update without being forced.
    const bool requiresUpgrade = release->minimumSupportedBuild &&
                                 installedRelease.build < *release->minimumSupportedBuild;
    return UpdateAvailable{*release, requiresUpgrade};
}

} // namespace ReleaseUpdateEvaluator

} // namespace quendral
