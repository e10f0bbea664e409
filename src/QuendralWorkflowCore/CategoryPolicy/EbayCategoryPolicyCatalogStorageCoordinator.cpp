/*
 * Reads and writes the two generated JSON records and refreshes the policies of a catalog in
 * memory. Both loads go through one template that turns a failure into an empty result, while the
 * saves let exceptions reach the caller. The refresh hands each category known to both catalogs to
 * EbayCategoryPolicyCoordinator::resolvePolicy and touches no file, so its result lasts only if
 * the caller saves it.
 */
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCatalogStorageCoordinator.h"

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"

namespace quendral::EbayCategoryPolicyCatalogStorageCoordinator {

namespace {

// Shared by both loads; `Record` only decides what the parsed document is decoded into. Callers
// get the same empty result for a missing file and a damaged one and cannot tell them apart.
template <class Record>
std::optional<Record> loadPolicyCatalogRecord(const std::filesystem::path& file)
{
    try {
        const auto bytes = files::readFileIfExists(file);
        if (!bytes) return std::nullopt;
        const Json document = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        // Checked on the raw document before decoding, so a single fractional date rejects the
        // whole file.
        if (EbayCategoryFieldCatalogStorageCoordinator::hasFractionalCatalogDates(document)) return std::nullopt;
        return document.get<Record>();
    } catch (const std::exception&) {
        // Covers reading, parsing and decoding alike, because all three happen inside the try
        // block.
        return std::nullopt;
    }
}

} // namespace

std::optional<EbayCategoryPolicyCatalogSnapshot> loadCatalog(const std::filesystem::path& file)
{
    return loadPolicyCatalogRecord<EbayCategoryPolicyCatalogSnapshot>(file);
}

void saveCatalog(const EbayCategoryPolicyCatalogSnapshot& catalog, const std::filesystem::path& file)
{
    files::writeAtomically(file, prettySorted(Json(catalog)));
}

std::optional<EbayCategoryPolicyCoverageReport> loadCoverageReport(const std::filesystem::path& file)
{
    return loadPolicyCatalogRecord<EbayCategoryPolicyCoverageReport>(file);
}

void saveCoverageReport(const EbayCategoryPolicyCoverageReport& report, const std::filesystem::path& file)
{
    files::writeAtomically(file, prettySorted(Json(report)));
}

EbayCategoryPolicyCatalogSnapshot enrichedCatalog(const EnrichmentRequest& request)
{
    const auto& catalog = request.catalog;
    const auto* library = request.library;
    // Works on a copy, so policies without a usable field entry come through unchanged and the
    // caller's catalog is left alone.
    EbayCategoryPolicyCatalogSnapshot result = catalog;
    result.generatedAt = request.generatedAt;
    std::shared_ptr<const EbayCategoryPolicyLibraryBundle> shared;
    const std::string catalogTreeID = text::trimmed(catalog.categoryTreeID);
    for (const auto& [categoryID, entry] : request.fieldCatalog.categoriesByCategoryID) {
        const std::string entryTreeID = text::trimmed(entry.categoryTreeID);
        if (!entryTreeID.empty() && !catalogTreeID.empty() && entryTreeID != catalogTreeID) continue;
        const auto existing = result.policiesByCategoryID.find(categoryID);
        if (existing == result.policiesByCategoryID.end()) continue;
        // Fetched only when the first policy needs it, so a refresh that matches nothing never
        // asks for the shared library. The pointer is held outside the loop to keep `document`
        // alive for later rounds.
        if (!library && !shared) shared = EbayCategoryPolicyLibrary::shared();
        const EbayCategoryPolicyLibraryDocument& document = library ? *library : shared->document;
        // Path rules in the templates can only match against a path, so a blank one in the entry
        // must not replace the stored one.
        const std::string path = text::isBlank(entry.categoryPath) ? existing->second.categoryPath : entry.categoryPath;
        existing->second = EbayCategoryPolicyCoordinator::resolvePolicy(document,
                                                                        {.marketplaceID = catalog.marketplaceID,
                                                                         .categoryTreeID = catalog.categoryTreeID,
                                                                         .categoryID = categoryID,
                                                                         .categoryPath = path,
                                                                         .fieldMetadata = entry.fieldMetadata});
    }
    return result;
}

} // namespace quendral::EbayCategoryPolicyCatalogStorageCoordinator
