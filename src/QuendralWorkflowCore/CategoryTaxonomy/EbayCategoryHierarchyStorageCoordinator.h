#pragma once
// Keeps a marketplace's leaf category list on disk between runs: the
// leaf-category file (a commented header, then one "<id><TAB><path>" line per
// leaf) and its JSON sidecar, and decides when the list is due for a new
// download. Every operation reads the files anew; EbayLeafCategoryFile is the
// cached reader for callers that ask many times.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral::EbayCategoryHierarchyStorageCoordinator {

/// The sidecar: when and from which tree the leaf-category file was made.
struct Metadata {
    std::string marketplaceID{};
    std::string categoryTreeID{};
    std::string categoryTreeVersion{};
    /// Whole seconds in the file.
    Date syncedAt{};
    long long leafCategoryCount = 0;

    friend bool operator==(const Metadata&, const Metadata&) = default;
};

/// All five keys written and required; "syncedAt" only in whole seconds.
void to_json(nlohmann::json& json, const Metadata& value);
void from_json(const nlohmann::json& json, Metadata& value);

struct RefreshDecision {
    bool shouldRefresh = false;
    std::string reason{};

    friend bool operator==(const RefreshDecision&, const RefreshDecision&) = default;
};

/// The file's text: six "# " header lines, an empty line, then one line per
/// leaf in the snapshot's order, joined by line feeds with none at the end.
/// Line breaks and tabs inside header values become spaces. A leaf that would
/// not read back as itself (a line break or tab inside its id or path, blanks
/// at either end, an empty path) is left out.
std::string makeHierarchyText(const EbayCategoryHierarchySnapshot& hierarchy, Date syncedAt);

/// Where one marketplace's leaf list lives.
struct HierarchyFiles {
    std::filesystem::path categoryFile{};
    std::filesystem::path metadataFile{};
};

/// Writes a downloaded hierarchy: the leaf-category file first, then its
/// sidecar, each replaced atomically; throws the file error. The list is
/// fetched again when lost, so nothing is kept aside.
void saveHierarchy(const EbayCategoryHierarchySnapshot& hierarchy, Date syncedAt, const HierarchyFiles& files);

/// Pretty-printed with sorted keys, replaced atomically; throws the file error.
void saveMetadata(const Metadata& metadata, const std::filesystem::path& file);
/// Nothing when the file is missing, unreadable or does not decode.
std::optional<Metadata> loadMetadata(const std::filesystem::path& file);

/// One leaf line of the file: trimmed; a blank line gives nothing; split at
/// the first tab into trimmed id and path; a line without a tab is a path
/// with an empty id; an empty path gives nothing. A leading "#" is part of
/// the id (or path): comments stand only in the header block.
std::optional<EbayCategoryOption> parseStoredCategoryLine(std::string_view line);
/// The options of a whole text after its header block (the "#" lines it
/// starts with), unique by path (an entry with an id wins over one without)
/// and sorted by path in the current locale ignoring case.
std::vector<EbayCategoryOption> parseStoredCategories(std::string_view text);
/// The tree id of the first "# category_tree_id:" line (any case) of the header block that names one.
std::string headerCategoryTreeID(std::string_view text);

/// The stored categories, sorted; empty when the file is missing or unreadable.
std::vector<EbayCategoryOption> loadStoredCategories(const std::filesystem::path& file);
/// Whether any stored category has an id.
bool fileContainsCategoryIDs(const std::filesystem::path& file);
/// The sidecar's trimmed tree id, else the file header's, else empty.
std::string loadStoredCategoryTreeID(const std::filesystem::path& categoryFile,
                                     const std::filesystem::path& metadataFile);

/// The stored category with the option's trimmed id (ignoring case), else,
/// when the id is blank or unknown, with its trimmed path (ignoring case);
/// else the option trimmed.
EbayCategoryOption resolveCategoryOption(const std::vector<EbayCategoryOption>& stored,
                                         const EbayCategoryOption& option);
EbayCategoryOption resolveCategoryOption(const EbayCategoryOption& option, const std::filesystem::path& file);

/// The last modification of a file; nothing when it cannot be read.
std::optional<Date> fileModificationDate(const std::filesystem::path& file);

struct RefreshRequest {
    Date asOf{};
    std::filesystem::path categoryFile{};
    std::filesystem::path metadataFile{};
    /// The calendar's time zone (an Olson id); empty: the user's current one.
    std::string timeZoneID{};
    /// Words a date for the reason ("last updated <date>").
    std::function<std::string(Date)> formatDate{};
};

/// Whether the leaf list is due: missing file, no ids, or not written on the
/// calendar day of `asOf` (the later of the sidecar's sync time and the
/// file's modification time counts).
RefreshDecision refreshDecision(const RefreshRequest& request);

} // namespace quendral::EbayCategoryHierarchyStorageCoordinator
