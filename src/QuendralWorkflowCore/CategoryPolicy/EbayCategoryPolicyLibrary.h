#pragma once
// The category policy library that ships among the application resources: how
// it and its guidance playbooks are found, read and validated, and the one
// loaded copy the whole process shares. When the resource library cannot be
// loaded, the built-in library (EbayCategoryPolicyCoordinator::fallbackLibrary)
// stands in and the reason is logged.
//
// Resources are looked up under a resource folder (the application passes its
// installed "resources" folder, tests the source tree's):
//   library   EbayCategoryPolicies/family-policies.json, else family-policies.json
//   guidance  EbayCategoryPolicies/Guidance/<name>.md, else EbayCategoryPolicies/<name>.md, else <name>.md

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

namespace quendral {

/// Why the resource library could not be loaded. `what()` is the description.
class EbayCategoryPolicyLibraryError : public std::exception {
public:
    enum class Kind { missingBundledGuidance, invalidBundledLibrary, missingBundledLibrary };

    /// "The bundled eBay category guidance file '<name>.md' is missing or empty."
    static EbayCategoryPolicyLibraryError missingBundledGuidance(std::string resourceName);
    /// "The bundled eBay category policy library is invalid: <reason>"
    static EbayCategoryPolicyLibraryError invalidBundledLibrary(std::string reason);
    /// "The bundled eBay category policy library is missing."
    static EbayCategoryPolicyLibraryError missingBundledLibrary();

    Kind kind() const { return kind_; }
    /// The guidance resource name, or the reason; empty for a missing library.
    const std::string& payload() const { return payload_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    EbayCategoryPolicyLibraryError(Kind kind, std::string payload, std::string description);
    Kind kind_;
    std::string payload_;
    std::string description_;
};

/// The library as the process uses it: the document, the guidance texts its
/// templates name (read and validated with it), and, when the built-in library
/// stands in, why.
struct EbayCategoryPolicyLibraryBundle {
    EbayCategoryPolicyLibraryDocument document{};
    /// Trimmed guidance text by trimmed resource name, for every name the
    /// document's templates give.
    std::map<std::string, std::string> guidanceByResourceName{};
    /// Absent when the resource library loaded.
    std::optional<std::string> fallbackReason{};

    bool usesFallbackLibrary() const { return fallbackReason.has_value(); }
};

namespace EbayCategoryPolicyLibrary {

/// Reads and decodes the library under `resourceFolder` and checks that every
/// guidance file its templates name exists and is not blank. A missing or blank
/// guidance file is `missingBundledGuidance`; every other fault (unreadable
/// file, bad JSON, a missing key, an unknown archetype, guidance that is not
/// UTF-8) is `invalidBundledLibrary` with the underlying reason.
EbayCategoryPolicyLibraryDocument loadBundled(const std::filesystem::path& resourceFolder);

/// One guidance file's text, trimmed. A blank name, a name that is not a plain
/// file name, a missing file or a blank text is `missingBundledGuidance`; a
/// file that cannot be read (or is not UTF-8) throws FileError unchanged.
std::string loadGuidanceMarkdown(const std::filesystem::path& resourceFolder, std::string_view resourceName);

/// The guidance of the templates with these ids (trimmed, compared ignoring
/// case; unknown ids ignored), lowest priority first, each resource once,
/// joined by "\n\n---\n\n". Empty when they name none. Throws
/// `missingBundledGuidance` when the bundle lacks a named text.
std::string guidanceMarkdown(const EbayCategoryPolicyLibraryBundle& library,
                             const std::vector<std::string>& templateIDs);
/// The same from the shared library.
std::string guidanceMarkdown(const std::vector<std::string>& templateIDs);

/// Trimmed, blank entries dropped, the first of entries equal when lower-cased
/// kept, order unchanged.
std::vector<std::string> uniqueStrings(const std::vector<std::string>& values);

/// The resource library with its guidance, or, on any fault, the built-in
/// library with the fault as `fallbackReason`. Never throws.
EbayCategoryPolicyLibraryBundle load(const std::filesystem::path& resourceFolder);

/// Receives one line per fallback to the built-in library.
using Logger = std::function<void(const std::string& line)>;

/// Points the shared library at the application's resource folder. Call it at
/// start-up; the library is read on first use of `shared()`. Configuring again
/// drops the loaded copy, so the next use reads the new folder. Without a
/// logger, fallbacks are written to standard error.
void configureShared(std::filesystem::path resourceFolder, Logger logger = {});

/// The process's one loaded library, read once on first use and then shared
/// (thread-safe). Falls back to the built-in library, logging why, when the
/// folder was never configured or its library cannot be loaded.
std::shared_ptr<const EbayCategoryPolicyLibraryBundle> shared();

} // namespace EbayCategoryPolicyLibrary
} // namespace quendral
