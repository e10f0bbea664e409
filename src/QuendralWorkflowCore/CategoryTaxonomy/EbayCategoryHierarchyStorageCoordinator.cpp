#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"

#include <algorithm>
#include <system_error>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"

namespace quendral::EbayCategoryHierarchyStorageCoordinator {

namespace {

// The reader splits at every one of these, so none may stand inside a value.
std::string singleLineLeafText(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (char32_t c : text::codePoints(value)) {
        const bool breaksLine = c == U'\t' || (c >= U'\n' && c <= U'\r') || c == U'\u0085' || c == U'\u2028' ||
                                c == U'\u2029';
        out += breaksLine ? std::string(" ") : text::fromCodePoint(c);
    }
    return out;
}

bool hasLineBreakOrTab(std::string_view value)
{
    for (unsigned char c : value) {
        if (c == '\t' || (c >= '\n' && c <= '\r') || c >= 0x80) return true;
    }
    return false;
}

std::string leafLineText(std::string_view value)
{
    // Plain ASCII without control characters is the common case; skip the decoding for it.
    return hasLineBreakOrTab(value) ? singleLineLeafText(value) : std::string(value);
}

std::optional<std::string> readLeafFileText(const std::filesystem::path& file)
{
    try {
        auto bytes = files::readFileIfExists(file);
        if (!bytes) return std::nullopt;
        std::string content(bytes->begin(), bytes->end());
        if (!text::isValidUtf8(content)) return std::nullopt;
        return content;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Splits at the same line breaks as text::lines (U+000A to U+000D, U+0085,
// U+2028, U+2029) without copying every line: the file is read many times.
template <class Visit>
void forEachLeafFileLine(std::string_view content, Visit visit)
{
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < content.size()) {
        const auto c = static_cast<unsigned char>(content[index]);
        std::size_t breakLength = 0;
        if (c >= '\n' && c <= '\r') {
            breakLength = 1;
        } else if (c == 0xC2 && index + 1 < content.size() && static_cast<unsigned char>(content[index + 1]) == 0x85) {
            breakLength = 2;
        } else if (c == 0xE2 && index + 2 < content.size() && static_cast<unsigned char>(content[index + 1]) == 0x80 &&
                   (static_cast<unsigned char>(content[index + 2]) == 0xA8 ||
                    static_cast<unsigned char>(content[index + 2]) == 0xA9)) {
            breakLength = 3;
        }
        if (breakLength == 0) {
            ++index;
            continue;
        }
        visit(content.substr(start, index - start));
        index += breakLength;
        start = index;
    }
    visit(content.substr(start));
}

bool isAsciiLeafText(std::string_view line)
{
    for (unsigned char c : line) {
        if (c >= 0x80) return false;
    }
    return true;
}

std::string_view asciiTrimmedLeafText(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The common all-ASCII line is trimmed without decoding; any other goes the general way.
std::optional<EbayCategoryOption> parseLeafLineFast(std::string_view line)
{
    if (!isAsciiLeafText(line)) return parseStoredCategoryLine(line);
    const std::string_view trimmed = asciiTrimmedLeafText(line);
    if (trimmed.empty()) return std::nullopt;
    const auto tab = trimmed.find('\t');
    if (tab == std::string_view::npos) return EbayCategoryOption{"", std::string(trimmed)};
    const std::string_view path = asciiTrimmedLeafText(trimmed.substr(tab + 1));
    if (path.empty()) return std::nullopt;
    return EbayCategoryOption{std::string(asciiTrimmedLeafText(trimmed.substr(0, tab))), std::string(path)};
}

// The header block is the run of "#" lines the file starts with; it ends at
// the first other line (the blank line the writer puts after it). Past it a
// line is a leaf, whatever its first character.
template <class Visit>
void forEachLeafFileLineAfterHeader(std::string_view content, bool wantsHeader, Visit visit)
{
    bool inHeader = true;
    forEachLeafFileLine(content, [&](std::string_view line) {
        if (inHeader) {
            const std::string_view start = asciiTrimmedLeafText(line.substr(0, std::min<std::size_t>(line.size(), 8)));
            inHeader = !start.empty() && start.front() == '#';
        }
        if (inHeader == wantsHeader) visit(line);
    });
}

bool isWholeSecondsIso8601(const Json& value)
{
    return value.is_string() && !text::contains(value.get_ref<const std::string&>(), ".");
}

} // namespace

void to_json(Json& json, const Metadata& value)
{
    json = JsonWriter()
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTreeID", value.categoryTreeID)
               .set("categoryTreeVersion", value.categoryTreeVersion)
               .setDate("syncedAt", value.syncedAt)
               .set("leafCategoryCount", value.leafCategoryCount)
               .take();
}

void from_json(const Json& json, Metadata& value)
{
    const JsonReader r(json);
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.categoryTreeVersion = r.required<std::string>("categoryTreeVersion");
    if (const Json* synced = r.find("syncedAt"); synced && !isWholeSecondsIso8601(*synced)) {
        throw JsonReadError(JsonReadError::Kind::dataCorrupted, "syncedAt", "syncedAt",
                            "expected an ISO 8601 date in whole seconds");
    }
    value.syncedAt = r.requiredDate("syncedAt");
    value.leafCategoryCount = r.required<long long>("leafCategoryCount");
}

std::string makeHierarchyText(const EbayCategoryHierarchySnapshot& hierarchy, Date syncedAt)
{
    std::string out;
    out.reserve(256 + hierarchy.leafCategories.size() * 64);
    out += "# eBay Leaf Category Paths\n";
    out += "# marketplace_id: " + leafLineText(hierarchy.marketplaceID) + "\n";
    out += "# category_tree_id: " + leafLineText(hierarchy.categoryTreeID) + "\n";
    out += "# category_tree_version: " + leafLineText(hierarchy.categoryTreeVersion) + "\n";
    out += "# synced_at: " + date::iso8601(syncedAt) + "\n";
    out += "# format: category_id<TAB>Category 1 \\ Category 2 \\ Category N\n";
    std::string line;
    for (const auto& leaf : hierarchy.leafCategories) {
        line = leafLineText(leaf.categoryID);
        line += '\t';
        line += leafLineText(leaf.categoryPath);
        // A leaf the file cannot hold as it is (a line break or tab inside,
        // blanks at either end, an empty path) would read back as another
        // leaf, or merge with one; it is left out rather than changed.
        const auto readBack = parseLeafLineFast(line);
        if (!readBack || *readBack != leaf) continue;
        out += '\n';
        out += line;
    }
    return out;
}

void saveHierarchy(const EbayCategoryHierarchySnapshot& hierarchy, Date syncedAt, const HierarchyFiles& where)
{
    files::writeAtomically(where.categoryFile, makeHierarchyText(hierarchy, syncedAt));
    // The sidecar and line 5 of the file carry the same whole second.
    const Date wholeSeconds = std::chrono::time_point_cast<std::chrono::seconds>(syncedAt);
    saveMetadata({hierarchy.marketplaceID, hierarchy.categoryTreeID, hierarchy.categoryTreeVersion, wholeSeconds,
                  static_cast<long long>(hierarchy.leafCategories.size())},
                 where.metadataFile);
}

void saveMetadata(const Metadata& metadata, const std::filesystem::path& file)
{
    files::writeAtomically(file, prettySorted(Json(metadata)));
}

std::optional<Metadata> loadMetadata(const std::filesystem::path& file)
{
    const auto content = readLeafFileText(file);
    if (!content) return std::nullopt;
    try {
        return parseJson(*content).get<Metadata>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<EbayCategoryOption> parseStoredCategoryLine(std::string_view line)
{
    const std::string trimmed = text::trimmed(line);
    if (trimmed.empty()) return std::nullopt;
    const auto tab = trimmed.find('\t');
    if (tab == std::string::npos) return EbayCategoryOption{"", trimmed};
    std::string path = text::trimmed(std::string_view(trimmed).substr(tab + 1));
    if (path.empty()) return std::nullopt;
    return EbayCategoryOption{text::trimmed(std::string_view(trimmed).substr(0, tab)), std::move(path)};
}

std::vector<EbayCategoryOption> parseStoredCategories(std::string_view content)
{
    std::vector<EbayCategoryOption> options;
    options.reserve(content.size() / 48);
    forEachLeafFileLineAfterHeader(content, false, [&options](std::string_view line) {
        if (auto option = parseLeafLineFast(line)) options.push_back(std::move(*option));
    });
    return EbayCategoryHierarchyCoordinator::uniqueSortedByPath(std::move(options));
}

std::string headerCategoryTreeID(std::string_view content)
{
    constexpr std::string_view label = "# category_tree_id:";
    std::string found;
    forEachLeafFileLineAfterHeader(content, true, [&found, label](std::string_view line) {
        if (!found.empty()) return;
        const std::string trimmed = text::trimmed(line);
        if (!text::startsWithCaseInsensitive(trimmed, label)) return;
        found = text::trimmed(std::string_view(trimmed).substr(trimmed.find(':') + 1));
    });
    return found;
}

std::vector<EbayCategoryOption> loadStoredCategories(const std::filesystem::path& file)
{
    const auto content = readLeafFileText(file);
    return content ? parseStoredCategories(*content) : std::vector<EbayCategoryOption>{};
}

bool fileContainsCategoryIDs(const std::filesystem::path& file)
{
    for (const auto& option : loadStoredCategories(file)) {
        if (!option.categoryID.empty()) return true;
    }
    return false;
}

std::string loadStoredCategoryTreeID(const std::filesystem::path& categoryFile,
                                     const std::filesystem::path& metadataFile)
{
    if (const auto metadata = loadMetadata(metadataFile)) {
        if (std::string id = text::trimmed(metadata->categoryTreeID); !id.empty()) return id;
    }
    const auto content = readLeafFileText(categoryFile);
    return content ? headerCategoryTreeID(*content) : std::string();
}

EbayCategoryOption resolveCategoryOption(const std::vector<EbayCategoryOption>& stored,
                                         const EbayCategoryOption& option)
{
    EbayCategoryOption trimmed{text::trimmed(option.categoryID), text::trimmed(option.categoryPath)};
    if (!trimmed.categoryID.empty()) {
        for (const auto& candidate : stored) {
            if (text::equalsCaseInsensitive(candidate.categoryID, trimmed.categoryID)) return candidate;
        }
    }
    if (trimmed.categoryPath.empty()) return trimmed;
    for (const auto& candidate : stored) {
        if (text::equalsCaseInsensitive(candidate.categoryPath, trimmed.categoryPath)) return candidate;
    }
    return trimmed;
}

EbayCategoryOption resolveCategoryOption(const EbayCategoryOption& option, const std::filesystem::path& file)
{
    return resolveCategoryOption(loadStoredCategories(file), option);
}

std::optional<Date> fileModificationDate(const std::filesystem::path& file)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::file_clock::to_sys(written));
}

RefreshDecision refreshDecision(const RefreshRequest& request)
{
    const auto format = [&request](Date date) {
        return request.formatDate ? request.formatDate(date) : date::iso8601(date);
    };
    if (!files::exists(request.categoryFile)) return {true, "missing local category file"};
    if (!fileContainsCategoryIDs(request.categoryFile)) return {true, "local category file missing category IDs"};
    const auto fileDate = fileModificationDate(request.categoryFile);
    const auto metadata = loadMetadata(request.metadataFile);
    if (!metadata) {
        if (!fileDate) return {true, "unknown update timestamp"};
        if (date::isSameDay(*fileDate, request.asOf, request.timeZoneID)) {
            return {false, "already updated today (file timestamp)"};
        }
        return {true, "file timestamp " + format(*fileDate)};
    }
    const Date reference = fileDate && *fileDate >= metadata->syncedAt ? *fileDate : metadata->syncedAt;
    if (date::isSameDay(reference, request.asOf, request.timeZoneID)) return {false, "already updated today"};
    return {true, "last updated " + format(reference)};
}

} // namespace quendral::EbayCategoryHierarchyStorageCoordinator
