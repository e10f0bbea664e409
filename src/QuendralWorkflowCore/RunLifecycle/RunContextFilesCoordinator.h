#pragma once
// The run-context files in the data folder's "contexts": the default texts
// written there (built in, or shipped beside the program as resources), the
// upgrade of defaults the seller never edited, the scan that lists the
// contexts, their display names, and the selection kept valid after a scan.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RunContextFilesCoordinator {

/// File name (with ".md") to text.
using MarkdownFiles = std::map<std::string, std::string>;

/// The seven texts written into the program.
const MarkdownFiles& builtInRunContextMarkdownFiles();

/// The built-in texts, then every "*.md" of `resourcesDirectory`/"DefaultContexts",
/// then every "*.md" directly in `resourcesDirectory`, each replacing the
/// entry of its file name; a resource that cannot be read is skipped. Read
/// afresh on every call.
MarkdownFiles defaultRunContextMarkdownFiles(const std::optional<std::filesystem::path>& resourcesDirectory);

/// Texts earlier versions wrote as defaults: a file still holding one was
/// never edited and may be brought up to date.
MarkdownFiles legacyDefaultRunContextMarkdownFiles();

/// Writes each default file missing from `contextsDirectory`, and replaces a
/// file that still holds its legacy default with the current default. A file
/// the seller edited, or one that cannot be read, is left alone; no file is
/// deleted. Throws the first write error.
void ensureDefaultRunContextFiles(const std::filesystem::path& contextsDirectory,
                                  const std::optional<std::filesystem::path>& resourcesDirectory);

/// Every item of the folder (hidden ones included) whose extension is "md"
/// in any case, sorted by file name (localized, case-insensitive). Throws
/// FileError when the folder cannot be listed.
std::vector<RunContextDefinition> scanRunContexts(const std::filesystem::path& contextsDirectory);

/// "Draft Builder" and "Fast ID" for the two preset contexts; otherwise the
/// id's words ("_" and "-" separate them) each with one capital letter.
std::string displayNameForContext(std::string_view id);

/// The selected context and the active setup's context after a scan.
struct RunContextSelection {
    std::string selectedRunContextID;
    std::string configurationRunContextID;

    friend bool operator==(const RunContextSelection&, const RunContextSelection&) = default;
};

/// Keeps an id the contexts still hold (exact match); otherwise the selected
/// id becomes the preferred default (empty without contexts), and the
/// setup's id the preferred default, else the corrected selected id.
RunContextSelection refreshedSelection(const std::vector<RunContextDefinition>& contexts,
                                       const RunContextSelection& current);

} // namespace quendral::RunContextFilesCoordinator
