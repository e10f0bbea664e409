#pragma once
// The two run setup files of a seller workspace: "run-templates.json" (the
// saved templates, in display order) and "last-run-setup.json" (the last used
// setup of each preset). Pretty-printed JSON with sorted keys and ISO 8601
// UTC dates in whole seconds, replaced atomically. The caller passes the
// locations (the seller workspace layout holds both files).
//
// Both files hold the seller's data: a file that cannot be read is never
// overwritten or deleted by a save. The save renames it beside itself to
// "<name>.damaged-<yyyyMMdd-HHmmss>" first and answers what it did, for the
// caller to report; when it cannot be moved, the save throws and leaves it.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

/// A run setup file that could not be read, moved aside before a save.
struct RunSetupDamagedFile {
    std::filesystem::path file;
    /// Where the unreadable file now lies.
    std::filesystem::path preservedAs;
    /// Why it could not be read.
    std::string reason;

    /// "Could not read run-templates.json (reason). It was kept as run-templates.json.damaged-20260102-030405."
    std::string message() const;

    friend bool operator==(const RunSetupDamagedFile&, const RunSetupDamagedFile&) = default;
};

namespace RunSetupStorageCoordinator {

using NormalizeConfiguration = std::function<RunSessionConfiguration(const RunSessionConfiguration&)>;
using LastUsedRunSetupSnapshots = std::map<RunPresetID, LastUsedRunSetupSnapshot>;

/// Pinned first, then the later effective date (last use, else update), the
/// later update, the name (localized, case-insensitive); stable otherwise.
std::vector<RunSetupTemplate> sortedTemplates(std::vector<RunSetupTemplate> templates);

/// The list with the template replacing the one of the same id, or added, in display order.
std::vector<RunSetupTemplate> upsertTemplate(const RunSetupTemplate& runSetupTemplate,
                                             std::vector<RunSetupTemplate> templates);

/// The stored templates, each configuration normalised, in display order; an
/// empty list when there is no file. Throws when the file cannot be read.
std::vector<RunSetupTemplate> loadTemplates(const std::filesystem::path& filePath,
                                            const NormalizeConfiguration& normalizeConfiguration);

/// Writes the list in the given order. `now` dates the name an unreadable
/// file is kept under; the answer says when one was moved aside. Throws on
/// write failure (the previous file stays intact).
std::optional<RunSetupDamagedFile> saveTemplates(const std::vector<RunSetupTemplate>& templates,
                                                 const std::filesystem::path& filePath, Date now);

/// The stored setups under their preset keys (other keys skipped), each
/// configuration normalised; a file of one snapshot (the older form) reads
/// under its configuration's preset; an empty map when there is no file.
/// Throws when the file is neither form.
LastUsedRunSetupSnapshots loadLastUsedSnapshots(const std::filesystem::path& filePath,
                                                const NormalizeConfiguration& normalizeConfiguration);

/// Writes the map; an empty map removes the file instead (an unreadable one
/// is moved aside, never removed).
std::optional<RunSetupDamagedFile> saveLastUsedSnapshots(const LastUsedRunSetupSnapshots& snapshots,
                                                         const std::filesystem::path& filePath, Date now);

/// The most recently saved setup of any preset.
std::optional<LastUsedRunSetupSnapshot> loadLastUsedSnapshot(const std::filesystem::path& filePath,
                                                             const NormalizeConfiguration& normalizeConfiguration);

/// The file with only this setup, or none (which removes the file).
std::optional<RunSetupDamagedFile> saveLastUsedSnapshot(const std::optional<LastUsedRunSetupSnapshot>& snapshot,
                                                        const std::filesystem::path& filePath, Date now);

} // namespace RunSetupStorageCoordinator
} // namespace quendral
