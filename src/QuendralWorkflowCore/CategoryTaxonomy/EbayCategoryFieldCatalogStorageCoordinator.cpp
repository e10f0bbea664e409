#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"

#include <vector>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayCategoryFieldCatalogStorageCoordinator {

namespace {

template <class Record>
std::optional<Record> loadFieldCatalogRecord(const std::filesystem::path& file)
{
    try {
        const auto bytes = files::readFileIfExists(file);
        if (!bytes) return std::nullopt;
        const Json document = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (hasFractionalCatalogDates(document)) return std::nullopt;
        return document.get<Record>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

bool hasFractionalCatalogDates(const Json& document)
{
    // Walked without recursion: the document is read from disk.
    std::vector<const Json*> pending{&document};
    while (!pending.empty()) {
        const Json* value = pending.back();
        pending.pop_back();
        if (value->is_object()) {
            for (auto it = value->begin(); it != value->end(); ++it) {
                if ((it.key() == "syncedAt" || it.key() == "generatedAt") && it->is_string() &&
                    text::contains(it->get_ref<const std::string&>(), ".")) {
                    return true;
                }
                if (it->is_structured()) pending.push_back(&*it);
            }
        } else if (value->is_array()) {
            for (const auto& element : *value) {
                if (element.is_structured()) pending.push_back(&element);
            }
        }
    }
    return false;
}

Date distantPast() { return date::earliestReadable; }

std::optional<EbayCategoryFieldCatalogMetadata> loadMetadata(const std::filesystem::path& file)
{
    return loadFieldCatalogRecord<EbayCategoryFieldCatalogMetadata>(file);
}

EbayCategoryFieldCatalogSnapshot loadCatalog(const std::filesystem::path& file,
                                             const std::filesystem::path& metadataFile,
                                             std::string_view expectedMarketplaceID)
{
    const auto summary = loadMetadata(metadataFile);
    if (auto catalog = loadFieldCatalogRecord<EbayCategoryFieldCatalogSnapshot>(file)) return std::move(*catalog);
    if (summary) return emptyCatalog(summary->categoryTreeID, summary->marketplaceID);
    return emptyCatalog("", expectedMarketplaceID);
}

EbayCategoryFieldCatalogSnapshot emptyCatalog(std::string categoryTreeID, std::string_view marketplaceID)
{
    return EbayCategoryFieldCatalogSnapshot{
        EbayMarketplace::resolve(marketplaceID).id, std::move(categoryTreeID), distantPast(), {}};
}

EbayCategoryFieldCatalogMetadata metadata(const EbayCategoryFieldCatalogSnapshot& catalog)
{
    long long fieldCount = 0;
    for (const auto& [id, entry] : catalog.categoriesByCategoryID)
        fieldCount += static_cast<long long>(entry.fieldMetadata.size());
    return EbayCategoryFieldCatalogMetadata{catalog.marketplaceID, catalog.categoryTreeID, catalog.syncedAt,
                                            static_cast<long long>(catalog.categoriesByCategoryID.size()), fieldCount};
}

void saveCatalog(const EbayCategoryFieldCatalogSnapshot& catalog, const std::filesystem::path& file,
                 const std::filesystem::path& metadataFile)
{
    files::writeAtomically(file, prettySorted(Json(catalog)));
    saveMetadata(metadata(catalog), metadataFile);
}

void saveMetadata(const EbayCategoryFieldCatalogMetadata& summary, const std::filesystem::path& file)
{
    files::writeAtomically(file, prettySorted(Json(summary)));
}

bool isEntryCurrent(const EbayCategoryFieldCatalogEntry& entry, const CurrencyRequest& request)
{
    const std::string expected = text::trimmed(request.expectedCategoryTreeID);
    if (!expected.empty() && text::trimmed(entry.categoryTreeID) != expected) return false;
    return date::isSameDay(entry.syncedAt, request.asOf, request.timeZoneID);
}

} // namespace quendral::EbayCategoryFieldCatalogStorageCoordinator
