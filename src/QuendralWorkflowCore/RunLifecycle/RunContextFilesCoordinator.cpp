#include "QuendralWorkflowCore/RunLifecycle/RunContextFilesCoordinator.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"

namespace quendral::RunContextFilesCoordinator {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view generalContextFileName = "general-item-identification.md";

/// The first text "general-item-identification.md" shipped with.
constexpr std::string_view oldestGeneralContextText =
    "# General Item Identification\n\nIdentify the primary item shown across the images in the row.\n\n"
    "## Output Requirements\n- Return strict JSON only.\n- Use concise phrasing.\n"
    "- If uncertain, still provide the best guess and lower confidence.";

bool hasMarkdownExtension(const fs::path& path) { return text::lowercased(path.extension().string()) == ".md"; }

/// The "*.md" files directly in a folder; none when it cannot be listed.
std::vector<fs::path> shippedMarkdownFiles(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
        if (entry->path().extension() == ".md" && entry->is_regular_file(error)) found.push_back(entry->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<std::string> readContextText(const fs::path& file)
{
    try {
        std::string contents = files::readTextFile(file);
        if (!text::isValidUtf8(contents)) return std::nullopt;
        return contents;
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return std::nullopt;
    }
}

} // namespace

const MarkdownFiles& builtInRunContextMarkdownFiles()
{
    static const MarkdownFiles texts{
        {"general-item-identification.md",
         "# Draft Builder\n\nIdentify the primary item shown across the images in the row.\n\n## Output "
         "Requirements\n- Return strict JSON only.\n- Use concise phrasing.\n- If uncertain, still provide the best "
         "guess and lower confidence."},
        {"sports-cards.md",
         "# Sports Cards\n\nFocus on identifying sports trading cards.\n\n## Priority\n- Sport\n- Player name\n- Card "
         "brand/set\n- Year if visible"},
        {"sports-trading-card-singles.md",
         "# Sports Trading Card Singles\n\nFocus on identifying a single sports trading card for eBay listing.\n\n## "
         "Priority\n- Sport\n- Player or athlete\n- Set or manufacturer\n- Parallel, variation, or notable features\n- "
         "Season/year and team if visible\n\n## Rules\n- Treat the item as one sports trading card, not a lot or "
         "sealed product, unless the images clearly show otherwise.\n- Prefer the exact player, set, and parallel "
         "naming visible on the card.\n- Use concise eBay-safe phrasing."},
        {"non-sport-trading-card-singles.md",
         "# Non-Sport Trading Card Singles\n\nFocus on identifying a single non-sport trading card for eBay "
         "listing.\n\n## Priority\n- Franchise, property, or series\n- Character, subject, or featured person\n- Set "
         "or manufacturer\n- Insert, parallel, autograph, memorabilia, sketch, or other notable variation\n- Year and "
         "card number if visible\n\n## Rules\n- Treat the item as one non-sport trading card, not a lot or sealed "
         "product, unless the images clearly show otherwise.\n- Prefer the exact franchise, character, set, and "
         "insert naming visible on the card.\n- Use concise eBay-safe phrasing."},
        {"pokemon-cards.md",
         "# Pokemon Cards\n\nFocus on Pokemon card identification.\n\n## Priority\n- Pokemon name\n- Card set and "
         "number if visible\n- Edition/holo cues if visible"},
        {"jeans.md",
         "# Jeans\n\nFocus on apparel identification for jeans.\n\n## Priority\n- Brand\n- Fit/style (straight, slim, "
         "bootcut, etc.)\n- Color/wash\n- Key distinguishing details"},
        {"purses.md",
         "# Purses\n\nFocus on handbag and purse identification.\n\n## Priority\n- Brand/designer (if visible)\n- "
         "Style/type (tote, crossbody, satchel, etc.)\n- Material/color\n- Distinct hardware/logo features"},
    };
    return texts;
}

MarkdownFiles defaultRunContextMarkdownFiles(const std::optional<fs::path>& resourcesDirectory)
{
    MarkdownFiles texts = builtInRunContextMarkdownFiles();
    if (!resourcesDirectory) return texts;
    std::vector<fs::path> resources = shippedMarkdownFiles(*resourcesDirectory / "DefaultContexts");
    // Those at the top of the resources come second, so they win.
    for (auto& file : shippedMarkdownFiles(*resourcesDirectory)) resources.push_back(std::move(file));
    for (const auto& file : resources) {
        if (auto contents = readContextText(file)) texts[file.filename().string()] = std::move(*contents);
    }
    return texts;
}

MarkdownFiles legacyDefaultRunContextMarkdownFiles()
{
    MarkdownFiles texts = builtInRunContextMarkdownFiles();
    texts[std::string(generalContextFileName)] = std::string(oldestGeneralContextText);
    return texts;
}

void ensureDefaultRunContextFiles(const fs::path& contextsDirectory, const std::optional<fs::path>& resourcesDirectory)
{
    const MarkdownFiles defaults = defaultRunContextMarkdownFiles(resourcesDirectory);
    const MarkdownFiles legacy = legacyDefaultRunContextMarkdownFiles();
    for (const auto& [fileName, defaultText] : defaults) {
        const fs::path target = contextsDirectory / fileName;
        std::error_code error;
        if (!fs::exists(fs::symlink_status(target, error))) {
            files::writeAtomically(target, defaultText);
            continue;
        }
        const auto legacyText = legacy.find(fileName);
        if (legacyText == legacy.end()) continue;
        const auto existing = readContextText(target);
        if (!existing || !text::canonicallyEqual(*existing, legacyText->second)) continue;
        if (text::canonicallyEqual(*existing, defaultText)) continue;
        files::writeAtomically(target, defaultText);
    }
}

std::vector<RunContextDefinition> scanRunContexts(const fs::path& contextsDirectory)
{
    std::vector<fs::path> found;
    for (const auto& entry : files::listFolder(contextsDirectory)) {
        if (hasMarkdownExtension(entry.path)) found.push_back(entry.path);
    }
    text::sortLocalizedCaseInsensitive(found, [](const fs::path& path) { return path.filename().string(); });
    std::vector<RunContextDefinition> contexts;
    contexts.reserve(found.size());
    for (const auto& path : found) {
        const std::string id = path.stem().string();
        contexts.push_back(RunContextDefinition{id, displayNameForContext(id), Url::fromFilePath(path)});
    }
    return contexts;
}

std::string displayNameForContext(std::string_view id)
{
    const std::string key = text::lowercased(text::trimmed(id));
    if (key == "general-item-identification") return "Draft Builder";
    if (key == "fast-item-identification") return "Fast ID";
    const std::string spaced = text::replacingAll(text::replacingAll(id, "_", " "), "-", " ");
    std::vector<std::string> words;
    for (const auto& piece : text::split(spaced, " ")) {
        if (piece.empty()) continue;
        const std::string lower = text::lowercased(piece);
        const auto graphemes = text::graphemes(lower);
        std::string word = text::uppercased(graphemes.front());
        for (std::size_t i = 1; i < graphemes.size(); ++i) word += graphemes[i];
        words.push_back(std::move(word));
    }
    return text::join(words, " ");
}

RunContextSelection refreshedSelection(const std::vector<RunContextDefinition>& contexts,
                                       const RunContextSelection& current)
{
    const auto holds = [&](const std::string& id) {
        return std::any_of(contexts.begin(), contexts.end(),
                           [&](const RunContextDefinition& context) { return context.id == id; });
    };
    const auto preferred = RunContextCompositionCoordinator::preferredDefaultRunContextID(contexts);
    RunContextSelection next = current;
    if (!holds(next.selectedRunContextID)) next.selectedRunContextID = preferred.value_or("");
    if (!holds(next.configurationRunContextID)) {
        next.configurationRunContextID = preferred ? *preferred : next.selectedRunContextID;
    }
    return next;
}

} // namespace quendral::RunContextFilesCoordinator
