#pragma once
// The listing policy of an eBay category, resolved from the category policy
// library: which templates apply to a category, their merged archetype,
// condition strategy, field roles and written rules, the policy's block of
// the AI prompts, and the policies of a whole category tree with the library's
// coverage of it.
//
// Every operation reads the library it is given; the caller loads it once
// (EbayCategoryPolicyLibrary::load) and hands the same copy to every row.
// Typical use, once a draft's category and its aspect metadata are known:
//   const auto policy = EbayCategoryPolicyCoordinator::resolvePolicy(library.document,
//       {.marketplaceID = "EBAY_US", .categoryID = id, .categoryPath = path, .fieldMetadata = aspects});
//   prompt += EbayCategoryPolicyCoordinator::promptMarkdown(policy, library);

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

struct EbayCategoryPolicyLibraryBundle;
struct EbayCategoryFieldCatalogSnapshot;

namespace EbayCategoryPolicyCoordinator {

// ---------------------------------------------------------------------------
// The built-in library

/// The library used whenever the resource library cannot be loaded: schema
/// version 4, marketplace "ENGLISH", no assignments, and the one template
/// "universal" (generic product, standard condition).
EbayCategoryPolicyLibraryDocument fallbackLibrary();

// ---------------------------------------------------------------------------
// Template matching

/// Lower-cased (locale-independent) with every scalar that is not a letter,
/// mark or number removed: "Cell Phones & Accessories" gives
/// "cellphonesaccessories". Names, terms, aliases and values compare in it.
std::string normalize(std::string_view text);

/// The segments of a category path, top level first: split at backslashes,
/// else at colons; pieces trimmed, empty ones dropped. A path without either
/// is one trimmed segment (none when blank).
std::vector<std::string> categoryPathSegments(std::string_view categoryPath);

/// Whether the template's `match` rule applies to the category. Exclusions
/// win over everything; a listed id matches on its own; otherwise every path
/// condition must hold (a rule without one never matches by path). Terms are
/// substrings of the normal form of the whole path or of the path below the
/// top level; a term whose normal form is empty never occurs.
bool templateMatches(const EbayCategoryPolicyTemplate& policyTemplate, std::string_view categoryID,
                     std::string_view categoryPath);

/// The first template of each id compared lower-cased, in order.
std::vector<EbayCategoryPolicyTemplate> deduplicatedTemplates(const std::vector<EbayCategoryPolicyTemplate>& templates);

// ---------------------------------------------------------------------------
// Resolution

/// The category a policy is resolved for.
struct PolicyRequest {
    /// Blank: the library's own marketplace id.
    std::string marketplaceID{};
    std::string categoryTreeID{};
    std::string categoryID{};
    std::string categoryPath{};
    /// eBay's aspects of the category; empty when unknown.
    std::span<const EbayCategoryAspectMetadata> fieldMetadata{};
};

/// The category's policy under `library`. Never fails: a category no template
/// reaches gets the built-in "universal" template. The matched templates are
/// "universal", those of the first top-level assignment naming the path's top
/// level, and every template whose rule matches; the highest priority (then
/// the greatest id) sets archetype and condition strategy, and higher
/// priorities lead every alias list.
EbayResolvedCategoryPolicy resolvePolicy(const EbayCategoryPolicyLibraryDocument& library,
                                         const PolicyRequest& request);

/// How aliases resolve to field names.
struct FieldNameLimits {
    /// Append every required, recommended or search-relevant aspect after the alias matches.
    bool appendHighRelevanceFields = false;
    int maximumCount = 0;
};

/// The aspect names the aliases stand for, in alias order: the aspect with
/// the same normal form, else the first whose normal form ends with the
/// alias's or is an ending of it. Without aspects the aliases themselves.
/// Unique by normal form and cut to the maximum.
std::vector<std::string> resolvedFieldNames(const std::vector<std::string>& aliases,
                                            std::span<const EbayCategoryAspectMetadata> fieldMetadata,
                                            FieldNameLimits limits);

/// Not required, and usage "RECOMMENDED" or a date from which eBay will require it.
bool isRecommended(const EbayCategoryAspectMetadata& aspect);

/// Required before recommended before optional; then those with a required-by
/// date; then the higher search relevance; then by name, localized and
/// ignoring case. Ties keep their order in a stable sort.
bool aspectMetadataComesBefore(const EbayCategoryAspectMetadata& first, const EbayCategoryAspectMetadata& second);

/// Trimmed, blank entries and those whose normal form is empty dropped, the
/// first of each normal form kept, order unchanged.
std::vector<std::string> uniqueStrings(const std::vector<std::string>& values);

/// Sources with a blank address dropped, the first of each address compared
/// trimmed and lower-cased kept, title and address trimmed.
std::vector<EbayCategoryPolicySource> uniqueSources(const std::vector<EbayCategoryPolicySource>& sources);

// ---------------------------------------------------------------------------
// Prompt block

/// The policy as the "## Generated eBay Category Policy" Markdown block of the
/// AI prompts: marketplace, category, archetype, condition strategy, the four
/// field roles, the written rules, the guidance playbooks of its templates
/// (taken from `library`) and the fixed projection rules. No line break at
/// the end.
std::string promptMarkdown(const EbayResolvedCategoryPolicy& policy, const EbayCategoryPolicyLibraryBundle& library);

// ---------------------------------------------------------------------------
// Catalog and coverage

struct CatalogRequest {
    const EbayCategoryHierarchySnapshot& hierarchy;
    /// Aspect metadata of the leaves; entries of another category tree are ignored.
    const EbayCategoryFieldCatalogSnapshot& fieldCatalog;
    Date generatedAt{};
    const EbayCategoryPolicyLibraryDocument& library;
};

/// The policy of every leaf with a non-blank id, under the trimmed id (a later
/// repeat replaces an earlier one), carrying the library's schema version.
EbayCategoryPolicyCatalogSnapshot makeCatalog(const CatalogRequest& request);

/// How well the library covers the catalog: specialised and universal-only
/// policies, guidance depth, template and guidance use, categories with aspect
/// metadata, and the top-level names no assignment knows (sorted by name,
/// localized and ignoring case, then exactly).
EbayCategoryPolicyCoverageReport makeCoverageReport(const EbayCategoryPolicyCatalogSnapshot& catalog,
                                                    const EbayCategoryFieldCatalogSnapshot& fieldCatalog,
                                                    const EbayCategoryPolicyLibraryDocument& library);

} // namespace EbayCategoryPolicyCoordinator
} // namespace quendral
