/*
 * Reads and writes the saved templates and the last used setups as JSON files. Loading decodes the
 * text, normalises each configuration and, for templates, sorts the list. Saving first tries to
 * decode whatever is already at the path with the same decoder that loading uses, moves it aside
 * if that fails, and only then writes. Both sides therefore agree on what counts as unreadable. No
 * state is kept between calls, so each save replaces the whole file with what the caller passes.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace fs = std::filesystem;

// Uses only the file names, not the folders, so the sentence stays short enough to show to the
// seller.
std::string RunSetupDamagedFile::message() const
{
    return "Could not read " + file.filename().string() + " (" + reason + "). It was kept as " +
           preservedAs.filename().string() + ".";
}

namespace RunSetupStorageCoordinator {

namespace {

std::string readRunSetupFileText(const fs::path& filePath)
{
    const Bytes bytes = files::readFile(filePath);
    return std::string(bytes.begin(), bytes.end());
}

// Throws both when the text is not JSON and when an entry does not fit the template type, so one
// bad entry makes the whole file unreadable.
std::vector<RunSetupTemplate> decodeTemplates(const std::string& text)
{
    return parseJson(text).get<std::vector<RunSetupTemplate>>();
}

// Tries the keyed form first and falls back to a single snapshot. An empty object is a valid keyed
// file and gives an empty map.
LastUsedRunSetupSnapshots decodeLastUsedSnapshots(const std::string& text)
{
    const Json json = parseJson(text);
    LastUsedRunSetupSnapshots snapshots;
    std::optional<std::map<std::string, LastUsedRunSetupSnapshot>> byKey;
    try {
        byKey = json.get<std::map<std::string, LastUsedRunSetupSnapshot>>();
    } catch (const std::exception&) {
        // A failure here only means the file is not in the keyed form, so it is not reported yet.
        byKey.reset();
    }
    if (byKey) {
        for (auto& [key, snapshot] : *byKey) {
            // A key that names no known preset is skipped without failing, so the other entries
            // still load.
            if (const auto preset = runPresetIDFromRawValue(key))
                snapshots.insert_or_assign(*preset, std::move(snapshot));
        }
        return snapshots;
    }
    // The last attempt: if this throws as well, the exception leaves the function and marks the
    // file as unreadable.
    auto single = json.get<LastUsedRunSetupSnapshot>();
    const RunPresetID preset = single.configuration.presetID;
    snapshots.insert_or_assign(preset, std::move(single));
    return snapshots;
}

/// Moves an existing file that `decode` cannot read out of the way, so the
/// save that follows never replaces or removes it.
template <class Decode>
std::optional<RunSetupDamagedFile> setAsideUnreadableRunSetupFile(const fs::path& filePath, Date now,
                                                                  const Decode& decode)
{
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // existing file and is not silently written over.
    if (!fs::exists(fs::symlink_status(filePath))) return std::nullopt;
    std::string reason;
    try {
        // The decoded value is thrown away; only whether decoding succeeds matters here.
        decode(readRunSetupFileText(filePath));
        return std::nullopt;
    } catch (const std::exception&) {
        // The file is named in the sentence; a file error's own what() would name it again, by its path.
        reason = errorReason(std::current_exception());
    }
    try {
        // Braced values are evaluated left to right, so the reason is moved only after the file
        // has been set aside. If setting it aside throws, the reason is still whole for the error
        // below.
        return RunSetupDamagedFile{filePath, files::setAsideDamagedFile(filePath, now), std::move(reason)};
    } catch (const std::exception&) {
        throw FileError(filePath, "not replaced: it could not be read (" + reason + ") and could not be moved aside");
    }
}

} // namespace

// The effective date is the last use when there is one, even if the update is later. A template
// used on day 5 and updated on day 9 counts as day 5 and comes after an unused one updated on day
// 7. The comparison must stay a strict ordering, as stable_sort requires, so full ties return
// false.
std::vector<RunSetupTemplate> sortedTemplates(std::vector<RunSetupTemplate> templates)
{
    std::stable_sort(templates.begin(), templates.end(), [](const RunSetupTemplate& a, const RunSetupTemplate& b) {
        if (a.isPinned != b.isPinned) return a.isPinned;
        const Date aEffective = a.lastUsedAt.value_or(a.updatedAt);
        const Date bEffective = b.lastUsedAt.value_or(b.updatedAt);
        if (aEffective != bEffective) return aEffective > bEffective;
        if (a.updatedAt != b.updatedAt) return a.updatedAt > b.updatedAt;
        return text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
    return templates;
}

// Both lists are handled by value or const reference, so the caller's list changes only when it
// assigns the result.
std::vector<RunSetupTemplate> upsertTemplate(const RunSetupTemplate& runSetupTemplate,
                                             std::vector<RunSetupTemplate> templates)
{
    const auto existing = std::find_if(templates.begin(), templates.end(), [&](const RunSetupTemplate& stored) {
        return stored.id == runSetupTemplate.id;
    });
    if (existing != templates.end()) {
        *existing = runSetupTemplate;
    } else {
        templates.push_back(runSetupTemplate);
    }
    return sortedTemplates(std::move(templates));
}

std::vector<RunSetupTemplate> loadTemplates(const fs::path& filePath,
                                            const NormalizeConfiguration& normalizeConfiguration)
{
    if (!fs::exists(fs::symlink_status(filePath))) return {};
    std::vector<RunSetupTemplate> templates = decodeTemplates(readRunSetupFileText(filePath));
    // Normalised in memory only; the file keeps its old content until the next save.
    for (auto& stored : templates) stored.configuration = normalizeConfiguration(stored.configuration);
    return sortedTemplates(std::move(templates));
}

std::optional<RunSetupDamagedFile> saveTemplates(const std::vector<RunSetupTemplate>& templates,
                                                 const fs::path& filePath, Date now)
{
    // Has to come before the write, which would otherwise replace the unreadable file. An empty
    // list is still written, as an empty array.
    auto damaged = setAsideUnreadableRunSetupFile(filePath, now, decodeTemplates);
    files::writeAtomically(filePath, prettySorted(Json(templates)));
    return damaged;
}

LastUsedRunSetupSnapshots loadLastUsedSnapshots(const fs::path& filePath,
                                                const NormalizeConfiguration& normalizeConfiguration)
{
    if (!fs::exists(fs::symlink_status(filePath))) return {};
    LastUsedRunSetupSnapshots snapshots = decodeLastUsedSnapshots(readRunSetupFileText(filePath));
    for (auto& [preset, snapshot] : snapshots) snapshot.configuration = normalizeConfiguration(snapshot.configuration);
    return snapshots;
}

std::optional<RunSetupDamagedFile> saveLastUsedSnapshots(const LastUsedRunSetupSnapshots& snapshots,
                                                         const fs::path& filePath, Date now)
{
    auto damaged = setAsideUnreadableRunSetupFile(filePath, now, decodeLastUsedSnapshots);
    if (snapshots.empty()) {
        // A damaged file has already been renamed by now, so nothing is left at the path and the
        // removal is skipped.
        if (fs::exists(fs::symlink_status(filePath)) && !fs::remove(filePath)) {
            throw FileError(filePath, "could not be removed");
        }
        return damaged;
    }
    Json json = Json::object();
    // The raw preset value is the key that decoding turns back into a preset id, so the two
    // conversions must stay in step.
    for (const auto& [preset, snapshot] : snapshots) json[std::string(rawValue(preset))] = snapshot;
    files::writeAtomically(filePath, prettySorted(json));
    return damaged;
}

std::optional<LastUsedRunSetupSnapshot> loadLastUsedSnapshot(const fs::path& filePath,
                                                             const NormalizeConfiguration& normalizeConfiguration)
{
    std::optional<LastUsedRunSetupSnapshot> latest;
    for (auto& [preset, snapshot] : loadLastUsedSnapshots(filePath, normalizeConfiguration)) {
        // The comparison is strict, so on equal save times the preset that comes first in the
        // map's key order wins. Moving out is fine because the loop owns the loaded map.
        if (!latest || snapshot.savedAt > latest->savedAt) latest = std::move(snapshot);
    }
    return latest;
}

std::optional<RunSetupDamagedFile> saveLastUsedSnapshot(const std::optional<LastUsedRunSetupSnapshot>& snapshot,
                                                        const fs::path& filePath, Date now)
{
    LastUsedRunSetupSnapshots snapshots;
    // With no snapshot the map stays empty, which makes the call below remove the file. With one,
    // setups of all other presets are dropped from it.
    if (snapshot) snapshots.emplace(snapshot->configuration.presetID, *snapshot);
    return saveLastUsedSnapshots(snapshots, filePath, now);
}

} // namespace RunSetupStorageCoordinator
} // namespace quendral
