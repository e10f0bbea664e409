#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogModels.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

void to_json(Json& json, const EbayCategoryFieldCatalogEntry& value)
{
    json = JsonWriter()
               .set("categoryID", value.categoryID)
               .set("categoryPath", value.categoryPath)
               .set("categoryTreeID", value.categoryTreeID)
               .setDate("syncedAt", value.syncedAt)
               .set("requiredFieldNames", value.requiredFieldNames)
               .set("recommendedFieldNames", value.recommendedFieldNames)
               .set("optionalFieldNames", value.optionalFieldNames)
               .set("fieldMetadata", value.fieldMetadata)
               .setOptional("itemConditionRequired", value.itemConditionRequired)
               .set("conditionMetadata", value.conditionMetadata)
               .take();
}

void from_json(const Json& json, EbayCategoryFieldCatalogEntry& value)
{
    // Entries written before condition policies were cached lack the last two keys.
    const JsonReader r(json);
    value.categoryID = r.required<std::string>("categoryID");
    value.categoryPath = r.required<std::string>("categoryPath");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.syncedAt = r.requiredDate("syncedAt");
    value.requiredFieldNames = r.value<std::vector<std::string>>("requiredFieldNames", {});
    value.recommendedFieldNames = r.value<std::vector<std::string>>("recommendedFieldNames", {});
    value.optionalFieldNames = r.value<std::vector<std::string>>("optionalFieldNames", {});
    value.fieldMetadata = r.value<std::vector<EbayCategoryAspectMetadata>>("fieldMetadata", {});
    value.itemConditionRequired = r.optional<bool>("itemConditionRequired");
    value.conditionMetadata = r.value<std::vector<EbayCategoryConditionMetadata>>("conditionMetadata", {});
}

void to_json(Json& json, const EbayCategoryFieldCatalogSnapshot& value)
{
    json = JsonWriter()
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTreeID", value.categoryTreeID)
               .setDate("syncedAt", value.syncedAt)
               .set("categoriesByCategoryID", value.categoriesByCategoryID)
               .take();
}

void from_json(const Json& json, EbayCategoryFieldCatalogSnapshot& value)
{
    const JsonReader r(json);
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.syncedAt = r.requiredDate("syncedAt");
    value.categoriesByCategoryID = r.required<std::map<std::string, EbayCategoryFieldCatalogEntry>>(
        "categoriesByCategoryID");
}

void to_json(Json& json, const EbayCategoryFieldCatalogMetadata& value)
{
    json = JsonWriter()
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTreeID", value.categoryTreeID)
               .setDate("syncedAt", value.syncedAt)
               .set("cachedCategoryCount", value.cachedCategoryCount)
               .set("cachedFieldCount", value.cachedFieldCount)
               .take();
}

void from_json(const Json& json, EbayCategoryFieldCatalogMetadata& value)
{
    const JsonReader r(json);
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.syncedAt = r.requiredDate("syncedAt");
    value.cachedCategoryCount = r.required<long long>("cachedCategoryCount");
    value.cachedFieldCount = r.required<long long>("cachedFieldCount");
}

} // namespace quendral
