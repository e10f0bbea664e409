#pragma once
// The release manifest published on the update site, the installed release,
// and the rule that turns both into an update assessment. Builds are compared;
// version strings are display text only.

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/Url.h"

// GNU mode and moc's predefined macros define `linux` as 1; the platform case
// below needs the plain word (the guard macro to test is __linux__).
#ifdef linux
#undef linux
#endif

namespace quendral {

enum class AppReleasePlatform { macOS, windows, linux };

inline constexpr auto appReleasePlatformTable = makeEnumTable<AppReleasePlatform>(
    EnumCase<AppReleasePlatform>{AppReleasePlatform::macOS, "macOS"},
    EnumCase<AppReleasePlatform>{AppReleasePlatform::windows, "windows"},
    EnumCase<AppReleasePlatform>{AppReleasePlatform::linux, "linux"});

inline constexpr std::array<AppReleasePlatform, 3> allAppReleasePlatforms = appReleasePlatformTable.allCases();

constexpr std::string_view rawValue(AppReleasePlatform platform) { return appReleasePlatformTable.raw(platform); }
/// Exact, case-sensitive match of the manifest key.
constexpr std::optional<AppReleasePlatform> appReleasePlatformFromRawValue(std::string_view raw)
{
    return appReleasePlatformTable.fromRaw(raw);
}

void to_json(nlohmann::json& json, const AppReleasePlatform& value);
void from_json(const nlohmann::json& json, AppReleasePlatform& value);

/// One platform's entry of the manifest. Reading requires "available"; every
/// other key may be missing or null. Whether the values make sense is judged
/// by ReleaseUpdateEvaluator, not by reading.
struct PlatformRelease {
    bool available = false;
    std::optional<std::string> statusMessage;
    std::optional<std::string> version;
    std::optional<std::int64_t> build;
    std::optional<std::int64_t> minimumSupportedBuild;
    std::optional<Url> downloadPageURL;
    std::optional<std::string> publishedAt;

    friend bool operator==(const PlatformRelease&, const PlatformRelease&) = default;
};

void to_json(nlohmann::json& json, const PlatformRelease& value);
void from_json(const nlohmann::json& json, PlatformRelease& value);

struct AppReleaseManifest {
    std::int64_t schemaVersion = 1;
    std::map<std::string, PlatformRelease> platforms;

    /// The entry stored under the platform's key, if any.
    std::optional<PlatformRelease> release(AppReleasePlatform platform) const;

    friend bool operator==(const AppReleaseManifest&, const AppReleaseManifest&) = default;
};

void to_json(nlohmann::json& json, const AppReleaseManifest& value);
/// Both top-level keys are required; every member of "platforms" is read, so a
/// malformed entry under any name makes the whole manifest unreadable.
void from_json(const nlohmann::json& json, AppReleaseManifest& value);

/// Reads manifest text; throws JsonReadError (or the parser's error) when unreadable.
AppReleaseManifest decodeAppReleaseManifest(std::string_view text);

struct InstalledAppRelease {
    std::string version;
    std::int64_t build = 0;

    /// Marks an installation without usable version information.
    static constexpr std::int64_t developmentBuild = std::numeric_limits<std::int64_t>::max();
    static InstalledAppRelease development() { return {"Development", developmentBuild}; }
    bool isDevelopment() const { return build == developmentBuild; }

    /// The installed release from the packaged version and build texts; the
    /// development marker unless the version is not blank and the build is a
    /// plain decimal integer ("+42" allowed) above zero.
    static InstalledAppRelease fromVersionInfo(const std::optional<std::string>& versionText,
                                               const std::optional<std::string>& buildText);

    friend bool operator==(const InstalledAppRelease&, const InstalledAppRelease&) = default;
};

namespace release_update_assessment {

struct PlatformUnavailable {
    std::optional<std::string> statusMessage;
    friend bool operator==(const PlatformUnavailable&, const PlatformUnavailable&) = default;
};

struct UpToDate {
    PlatformRelease release;
    friend bool operator==(const UpToDate&, const UpToDate&) = default;
};

struct UpdateAvailable {
    PlatformRelease release;
    bool requiresUpgrade = false;
    friend bool operator==(const UpdateAvailable&, const UpdateAvailable&) = default;
};

} // namespace release_update_assessment

using ReleaseUpdateAssessment =
    std::variant<release_update_assessment::PlatformUnavailable, release_update_assessment::UpToDate,
                 release_update_assessment::UpdateAvailable>;

/// Why a manifest could not be assessed. No user-facing text of its own: the
/// update check shows one general message for every failure.
class ReleaseUpdateEvaluationError : public std::runtime_error {
public:
    enum class Kind { unsupportedSchemaVersion, missingPlatform, invalidReleaseMetadata };

    static ReleaseUpdateEvaluationError unsupportedSchemaVersion(std::int64_t schemaVersion);
    static ReleaseUpdateEvaluationError missingPlatform(AppReleasePlatform platform);
    static ReleaseUpdateEvaluationError invalidReleaseMetadata(AppReleasePlatform platform);

    Kind kind() const { return kind_; }
    /// The schema version (unsupportedSchemaVersion only).
    std::int64_t schemaVersion() const { return schemaVersion_; }
    /// The platform (the other two kinds).
    AppReleasePlatform platform() const { return platform_; }

    friend bool operator==(const ReleaseUpdateEvaluationError& a, const ReleaseUpdateEvaluationError& b)
    {
        if (a.kind_ != b.kind_) return false;
        return a.kind_ == Kind::unsupportedSchemaVersion ? a.schemaVersion_ == b.schemaVersion_
                                                         : a.platform_ == b.platform_;
    }

private:
    ReleaseUpdateEvaluationError(Kind kind, std::int64_t schemaVersion, AppReleasePlatform platform,
                                 const std::string& message);
    Kind kind_;
    std::int64_t schemaVersion_ = 0;
    AppReleasePlatform platform_ = AppReleasePlatform::macOS;
};

namespace ReleaseUpdateEvaluator {

/// Pure; throws ReleaseUpdateEvaluationError.
ReleaseUpdateAssessment assess(const AppReleaseManifest& manifest, AppReleasePlatform platform,
                               const InstalledAppRelease& installedRelease);

} // namespace ReleaseUpdateEvaluator

} // namespace quendral
