#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <set>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"

namespace quendral {

EbayCategoryPolicyLibraryError::EbayCategoryPolicyLibraryError(Kind kind, std::string payload, std::string description)
    : kind_(kind), payload_(std::move(payload)), description_(std::move(description))
{
}

EbayCategoryPolicyLibraryError EbayCategoryPolicyLibraryError::missingBundledGuidance(std::string resourceName)
{
    std::string description = "The bundled eBay category guidance file '" + resourceName + ".md' is missing or empty.";
    return {Kind::missingBundledGuidance, std::move(resourceName), std::move(description)};
}

EbayCategoryPolicyLibraryError EbayCategoryPolicyLibraryError::invalidBundledLibrary(std::string reason)
{
    std::string description = "The bundled eBay category policy library is invalid: " + reason;
    return {Kind::invalidBundledLibrary, std::move(reason), std::move(description)};
}

EbayCategoryPolicyLibraryError EbayCategoryPolicyLibraryError::missingBundledLibrary()
{
    return {Kind::missingBundledLibrary, {}, "The bundled eBay category policy library is missing."};
}

namespace EbayCategoryPolicyLibrary {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view policyLibraryFolderName = "EbayCategoryPolicies";
constexpr std::string_view policyLibraryFileName = "family-policies.json";

std::optional<fs::path> firstExistingPolicyResource(const std::vector<fs::path>& candidates)
{
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

// A resource name is a plain file name: anything that would walk to another
// folder names no resource.
bool isPlainPolicyResourceName(std::string_view name)
{
    return name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string readPolicyResourceText(const fs::path& path)
{
    std::string contents = files::readTextFile(path);
    if (text::fromCodePoints(text::codePoints(contents)) != contents) {
        throw FileError(path, "the file is not UTF-8 text");
    }
    return contents;
}

struct LoadedPolicyLibrary {
    EbayCategoryPolicyLibraryDocument document;
    std::map<std::string, std::string> guidance;
};

LoadedPolicyLibrary loadPolicyLibraryWithGuidance(const fs::path& resourceFolder)
{
    const auto libraryFile = firstExistingPolicyResource({
        resourceFolder / policyLibraryFolderName / policyLibraryFileName,
        resourceFolder / policyLibraryFileName,
    });
    if (!libraryFile) throw EbayCategoryPolicyLibraryError::missingBundledLibrary();

    LoadedPolicyLibrary loaded;
    try {
        loaded.document = parseJson(readPolicyResourceText(*libraryFile)).get<EbayCategoryPolicyLibraryDocument>();
        // Every name once, in a fixed order, so the same fault is always the one reported.
        std::set<std::string> names;
        for (const auto& policyTemplate : loaded.document.templates) {
            for (const auto& name : policyTemplate.guidanceResourceNames) names.insert(text::trimmed(name));
        }
        for (const std::string& name : names) loaded.guidance.emplace(name, loadGuidanceMarkdown(resourceFolder, name));
    } catch (const EbayCategoryPolicyLibraryError&) {
        throw;
    } catch (const std::exception&) {
        // A file of it the disk would not give is told by the disk's reason, never by its path.
        throw EbayCategoryPolicyLibraryError::invalidBundledLibrary(errorReason(std::current_exception()));
    }
    return loaded;
}

struct SharedPolicyLibraryState {
    std::mutex mutex;
    std::optional<fs::path> resourceFolder;
    Logger logger;
    std::shared_ptr<const EbayCategoryPolicyLibraryBundle> loaded;
};

SharedPolicyLibraryState& sharedPolicyLibraryState()
{
    static SharedPolicyLibraryState state;
    return state;
}

} // namespace

EbayCategoryPolicyLibraryDocument loadBundled(const std::filesystem::path& resourceFolder)
{
    return loadPolicyLibraryWithGuidance(resourceFolder).document;
}

std::string loadGuidanceMarkdown(const std::filesystem::path& resourceFolder, std::string_view resourceName)
{
    const std::string name = text::trimmed(resourceName);
    if (name.empty() || !isPlainPolicyResourceName(name)) {
        throw EbayCategoryPolicyLibraryError::missingBundledGuidance(name);
    }
    const std::string fileName = name + ".md";
    const auto file = firstExistingPolicyResource({
        resourceFolder / policyLibraryFolderName / "Guidance" / fileName,
        resourceFolder / policyLibraryFolderName / fileName,
        resourceFolder / fileName,
    });
    if (!file) throw EbayCategoryPolicyLibraryError::missingBundledGuidance(name);
    std::string guidance = text::trimmed(readPolicyResourceText(*file));
    if (guidance.empty()) throw EbayCategoryPolicyLibraryError::missingBundledGuidance(name);
    return guidance;
}

std::string guidanceMarkdown(const EbayCategoryPolicyLibraryBundle& library,
                             const std::vector<std::string>& templateIDs)
{
    std::set<std::string> wanted;
    for (const auto& id : templateIDs) wanted.insert(text::lowercased(text::trimmed(id)));

    std::vector<const EbayCategoryPolicyTemplate*> templates;
    for (const auto& policyTemplate : library.document.templates) {
        if (wanted.contains(text::lowercased(policyTemplate.id))) templates.push_back(&policyTemplate);
    }
    std::stable_sort(templates.begin(), templates.end(), [](const auto* first, const auto* second) {
        if (first->priority != second->priority) return first->priority < second->priority;
        return first->id < second->id;
    });

    std::vector<std::string> names;
    for (const auto* policyTemplate : templates) {
        names.insert(names.end(), policyTemplate->guidanceResourceNames.begin(),
                     policyTemplate->guidanceResourceNames.end());
    }
    std::vector<std::string> texts;
    for (const std::string& name : uniqueStrings(names)) {
        const auto found = library.guidanceByResourceName.find(name);
        if (found == library.guidanceByResourceName.end()) {
            throw EbayCategoryPolicyLibraryError::missingBundledGuidance(name);
        }
        texts.push_back(found->second);
    }
    return text::join(texts, "\n\n---\n\n");
}

std::string guidanceMarkdown(const std::vector<std::string>& templateIDs)
{
    return guidanceMarkdown(*shared(), templateIDs);
}

std::vector<std::string> uniqueStrings(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

EbayCategoryPolicyLibraryBundle load(const std::filesystem::path& resourceFolder)
{
    EbayCategoryPolicyLibraryBundle bundle;
    try {
        LoadedPolicyLibrary loaded = loadPolicyLibraryWithGuidance(resourceFolder);
        bundle.document = std::move(loaded.document);
        bundle.guidanceByResourceName = std::move(loaded.guidance);
    } catch (const std::exception&) {
        bundle.document = EbayCategoryPolicyCoordinator::fallbackLibrary();
        bundle.fallbackReason = errorReason(std::current_exception());
    }
    return bundle;
}

void configureShared(std::filesystem::path resourceFolder, Logger logger)
{
    auto& state = sharedPolicyLibraryState();
    const std::lock_guard lock(state.mutex);
    state.resourceFolder = std::move(resourceFolder);
    state.logger = std::move(logger);
    state.loaded.reset();
}

std::shared_ptr<const EbayCategoryPolicyLibraryBundle> shared()
{
    auto& state = sharedPolicyLibraryState();
    std::unique_lock lock(state.mutex);
    if (state.loaded) return state.loaded;

    EbayCategoryPolicyLibraryBundle bundle;
    if (state.resourceFolder) {
        bundle = load(*state.resourceFolder);
    } else {
        bundle.document = EbayCategoryPolicyCoordinator::fallbackLibrary();
        bundle.fallbackReason = "No resource folder was configured for the eBay category policy library.";
    }
    auto loaded = std::make_shared<const EbayCategoryPolicyLibraryBundle>(std::move(bundle));
    state.loaded = loaded;
    const Logger logger = state.logger;
    lock.unlock();

    // Logged outside the lock, so a logger may itself read the library.
    if (loaded->fallbackReason) {
        const std::string line = "Using the built-in eBay category policy library: " + *loaded->fallbackReason;
        if (logger) {
            logger(line);
        } else {
            std::cerr << line << '\n';
        }
    }
    return loaded;
}

} // namespace EbayCategoryPolicyLibrary
} // namespace quendral
