// The policies of a whole category tree and the library's coverage of them.

#include <algorithm>
#include <map>
#include <set>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"

namespace quendral::EbayCategoryPolicyCoordinator {

// Resolves one policy for each leaf with a non-blank id, whether or not the field catalog knows
// it. The result is keyed by the trimmed id, so leaves whose ids differ only in surrounding blanks
// share an entry and the later leaf wins. The schema version comes from the library, the
// marketplace and tree from the hierarchy, and the date from the caller.
EbayCategoryPolicyCatalogSnapshot makeCatalog(const CatalogRequest& request)
{
    const EbayCategoryPolicyLibraryDocument& library = request.library;
    const std::string hierarchyTreeID = text::trimmed(request.hierarchy.categoryTreeID);

    EbayCategoryPolicyCatalogSnapshot catalog;
    catalog.schemaVersion = library.schemaVersion;
    catalog.marketplaceID = request.hierarchy.marketplaceID;
    catalog.categoryTreeID = request.hierarchy.categoryTreeID;
    catalog.categoryTreeVersion = request.hierarchy.categoryTreeVersion;
    catalog.generatedAt = request.generatedAt;

    for (const EbayCategoryOption& leaf : request.hierarchy.leafCategories) {
        const std::string categoryID = text::trimmed(leaf.categoryID);
        if (categoryID.empty()) continue;
        // Left empty when the field catalog has nothing usable for the leaf; resolvePolicy then
        // works from the template aliases alone.
        std::span<const EbayCategoryAspectMetadata> metadata;
        if (const auto entry = request.fieldCatalog.categoriesByCategoryID.find(categoryID);
            entry != request.fieldCatalog.categoriesByCategoryID.end()) {
            const std::string entryTreeID = text::trimmed(entry->second.categoryTreeID);
            // A blank tree id on either side counts as agreement, so only two named and different
            // trees keep the aspects out. An entry for " 0 " fits a hierarchy of "0" because both
            // are trimmed; an entry for "3" does not.
            if (entryTreeID.empty() || hierarchyTreeID.empty() || entryTreeID == hierarchyTreeID) {
                metadata = entry->second.fieldMetadata;
            }
        }
        catalog.policiesByCategoryID[categoryID] = resolvePolicy(library,
                                                                 {.marketplaceID = request.hierarchy.marketplaceID,
                                                                  .categoryTreeID = request.hierarchy.categoryTreeID,
                                                                  .categoryID = categoryID,
                                                                  .categoryPath = leaf.categoryPath,
                                                                  .fieldMetadata = metadata});
    }
    return catalog;
}

// Goes through the policies once and looks their template ids up again in `library`, because a
// policy keeps the ids but not the guidance names. The library should therefore be the one the
// catalog was resolved with.
EbayCategoryPolicyCoverageReport makeCoverageReport(const EbayCategoryPolicyCatalogSnapshot& catalog,
                                                    const EbayCategoryFieldCatalogSnapshot& fieldCatalog,
                                                    const EbayCategoryPolicyLibraryDocument& library)
{

    std::set<std::string> knownTopLevelNames;
    for (const auto& assignment : library.topLevelAssignments) {
        knownTopLevelNames.insert(normalize(assignment.categoryName));
        for (const auto& alias : assignment.categoryNameAliases) knownTopLevelNames.insert(normalize(alias));
    }
    std::map<std::string, const EbayCategoryPolicyTemplate*> templateIndex;
    for (const auto& policyTemplate : library.templates) {
        // The first template of an id is kept, the same choice matchedPolicyTemplates makes. The
        // pointers lead into `library`, which must outlive the index.
        templateIndex.emplace(policyTemplate.id, &policyTemplate);
    }

    EbayCategoryPolicyCoverageReport report;
    std::set<std::string> unmatched;
    for (const auto& [categoryID, policy] : catalog.policiesByCategoryID) {
        // Each category raises exactly one of the two counters, so together they add up to the
        // leaf count. The ids {"universal"} or none at all count as universal only; {"universal",
        // "x"} counts as specialized.
        const bool specialized = std::any_of(policy.templateIDs.begin(), policy.templateIDs.end(),
                                             [](const std::string& id) { return id != "universal"; });
        ++(specialized ? report.specializedCategoryCount : report.universalOnlyCategoryCount);

        // Sets, so that the counts below are categories and not mentions: when two templates of
        // one policy name the same resource, its count still rises by one.
        std::set<std::string> specificGuidance;
        std::set<std::string> subtypeGuidance;
        std::set<std::string> allGuidance;
        for (const auto& id : policy.templateIDs) {
            // Counted before the lookup, so an id the library lacks still appears here, though it
            // adds no guidance.
            ++report.categoryCountByTemplateID[id];
            const auto found = templateIndex.find(id);
            if (found == templateIndex.end()) continue;
            const EbayCategoryPolicyTemplate& policyTemplate = *found->second;
            for (const auto& name : policyTemplate.guidanceResourceNames) {
                if (policyTemplate.id != "universal") specificGuidance.insert(name);
                // A template with a match rule of its own counts as a subtype; one reached only
                // through a top-level assignment has no such rule.
                if (policyTemplate.match) subtypeGuidance.insert(name);
                allGuidance.insert(name);
            }
        }
        // Judged by resource names, not by templates: a category counted as specialized above
        // still lands in the universal count here if its specific templates name no guidance.
        ++(specificGuidance.empty() ? report.universalGuidanceOnlyCategoryCount : report.detailedGuidanceCategoryCount);
        if (!subtypeGuidance.empty()) ++report.subtypeGuidanceCategoryCount;
        for (const auto& name : allGuidance) ++report.categoryCountByGuidanceResourceName[name];

        // An entry without aspects does not count as enrichment.
        if (const auto entry = fieldCatalog.categoriesByCategoryID.find(policy.categoryID);
            entry != fieldCatalog.categoriesByCategoryID.end() && !entry->second.fieldMetadata.empty()) {
            ++report.metadataEnrichedCategoryCount;
        }
        const std::string topLevelForm = normalize(policy.topLevelCategoryName);
        // Compared by normalized form but stored as written, so two spellings of one unknown name
        // can both be listed. A name that normalizes to nothing is left out.
        if (!topLevelForm.empty() && !knownTopLevelNames.contains(topLevelForm)) {
            unmatched.insert(policy.topLevelCategoryName);
        }
    }

    report.schemaVersion = catalog.schemaVersion;
    report.marketplaceID = catalog.marketplaceID;
    report.categoryTreeID = catalog.categoryTreeID;
    report.categoryTreeVersion = catalog.categoryTreeVersion;
    report.generatedAt = catalog.generatedAt;
    report.leafCategoryCount = static_cast<int>(catalog.policiesByCategoryID.size());
    // The set walks in exact text order, so names that collate alike come out in that order.
    report.unmatchedTopLevelCategoryNames.assign(unmatched.begin(), unmatched.end());
    text::sortLocalizedCaseInsensitive(report.unmatchedTopLevelCategoryNames);
    return report;
}

} // namespace quendral::EbayCategoryPolicyCoordinator
