#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

using StringList = std::vector<std::string>;

QUENDRAL_JSON_ENUM(EbayListingArchetype, ebayListingArchetypeTable)
QUENDRAL_JSON_ENUM(EbayCategoryConditionStrategy, ebayCategoryConditionStrategyTable)
QUENDRAL_JSON_ENUM(EbayProductVariant, ebayProductVariantTable)

// ---------------------------------------------------------------------------
// Library document

void to_json(Json& json, const EbayCategoryPolicySource& value)
{
    json = JsonWriter().set("title", value.title).set("url", value.url).take();
}

void from_json(const Json& json, EbayCategoryPolicySource& value)
{
    const JsonReader r(json);
    value.title = r.required<std::string>("title");
    value.url = r.required<std::string>("url");
}

void to_json(Json& json, const EbayCategoryPolicyTemplateMatch& value)
{
    json = JsonWriter()
               .set("categoryIDs", value.categoryIDs)
               .set("topLevelCategoryNames", value.topLevelCategoryNames)
               .set("requiredPathTerms", value.requiredPathTerms)
               .set("anyPathTerms", value.anyPathTerms)
               .set("requiredAnyPathTermGroups", value.requiredAnyPathTermGroups)
               .set("requiredDescendantAnyPathTermGroups", value.requiredDescendantAnyPathTermGroups)
               .set("excludedPathTerms", value.excludedPathTerms)
               .set("excludedDescendantPathTerms", value.excludedDescendantPathTerms)
               .take();
}

void from_json(const Json& json, EbayCategoryPolicyTemplateMatch& value)
{
    // A rule names only the lists it needs.
    const JsonReader r(json);
    value.categoryIDs = r.value<StringList>("categoryIDs", {});
    value.topLevelCategoryNames = r.value<StringList>("topLevelCategoryNames", {});
    value.requiredPathTerms = r.value<StringList>("requiredPathTerms", {});
    value.anyPathTerms = r.value<StringList>("anyPathTerms", {});
    value.requiredAnyPathTermGroups = r.value<std::vector<StringList>>("requiredAnyPathTermGroups", {});
    value.requiredDescendantAnyPathTermGroups = r.value<std::vector<StringList>>("requiredDescendantAnyPathTermGroups",
                                                                                 {});
    value.excludedPathTerms = r.value<StringList>("excludedPathTerms", {});
    value.excludedDescendantPathTerms = r.value<StringList>("excludedDescendantPathTerms", {});
}

void to_json(Json& json, const EbayCategoryPolicyTemplate& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("displayName", value.displayName)
               .set("priority", value.priority)
               .set("archetype", value.archetype)
               .set("conditionStrategy", value.conditionStrategy)
               .setOptional("match", value.match)
               .set("titleFieldAliases", value.titleFieldAliases)
               .set("searchIdentityFieldAliases", value.searchIdentityFieldAliases)
               .set("searchVariantFieldAliases", value.searchVariantFieldAliases)
               .set("descriptionFieldAliases", value.descriptionFieldAliases)
               .set("blockedProjectionFieldAliases", value.blockedProjectionFieldAliases)
               .set("instructions", value.instructions)
               .set("guidanceResourceNames", value.guidanceResourceNames)
               .set("sources", value.sources)
               .take();
}

void from_json(const Json& json, EbayCategoryPolicyTemplate& value)
{
    const JsonReader r(json);
    value.id = r.required<std::string>("id");
    value.displayName = r.required<std::string>("displayName");
    value.priority = r.required<int>("priority");
    value.archetype = r.required<EbayListingArchetype>("archetype");
    value.conditionStrategy = r.required<EbayCategoryConditionStrategy>("conditionStrategy");
    value.match = r.optional<EbayCategoryPolicyTemplateMatch>("match");
    value.titleFieldAliases = r.required<StringList>("titleFieldAliases");
    value.searchIdentityFieldAliases = r.required<StringList>("searchIdentityFieldAliases");
    value.searchVariantFieldAliases = r.required<StringList>("searchVariantFieldAliases");
    value.descriptionFieldAliases = r.required<StringList>("descriptionFieldAliases");
    value.blockedProjectionFieldAliases = r.required<StringList>("blockedProjectionFieldAliases");
    value.instructions = r.required<StringList>("instructions");
    value.guidanceResourceNames = r.value<StringList>("guidanceResourceNames", {});
    value.sources = r.required<std::vector<EbayCategoryPolicySource>>("sources");
}

void to_json(Json& json, const EbayTopLevelCategoryPolicyAssignment& value)
{
    json = JsonWriter()
               .set("categoryName", value.categoryName)
               .set("categoryNameAliases", value.categoryNameAliases)
               .set("templateIDs", value.templateIDs)
               .take();
}

void from_json(const Json& json, EbayTopLevelCategoryPolicyAssignment& value)
{
    const JsonReader r(json);
    value.categoryName = r.required<std::string>("categoryName");
    value.categoryNameAliases = r.value<StringList>("categoryNameAliases", {});
    value.templateIDs = r.required<StringList>("templateIDs");
}

std::vector<std::string> defaultSupportedMarketplaceIDs()
{
    std::vector<std::string> ids;
    for (const auto& marketplace : EbayMarketplace::supportedEnglish()) ids.push_back(marketplace.id);
    return ids;
}

void to_json(Json& json, const EbayCategoryPolicyLibraryDocument& value)
{
    json = JsonWriter()
               .set("schemaVersion", value.schemaVersion)
               .set("marketplaceID", value.marketplaceID)
               .set("supportedMarketplaceIDs", value.supportedMarketplaceIDs)
               .set("topLevelAssignments", value.topLevelAssignments)
               .set("templates", value.templates)
               .take();
}

void from_json(const Json& json, EbayCategoryPolicyLibraryDocument& value)
{
    const JsonReader r(json);
    value.schemaVersion = r.required<int>("schemaVersion");
    value.marketplaceID = r.value<std::string>("marketplaceID", "ENGLISH");
    value.supportedMarketplaceIDs = r.value<StringList>("supportedMarketplaceIDs", defaultSupportedMarketplaceIDs());
    value.topLevelAssignments = r.required<std::vector<EbayTopLevelCategoryPolicyAssignment>>("topLevelAssignments");
    value.templates = r.required<std::vector<EbayCategoryPolicyTemplate>>("templates");
}

// ---------------------------------------------------------------------------
// Resolved policy and projection

void to_json(Json& json, const EbayResolvedCategoryPolicy& value)
{
    json = JsonWriter()
               .set("schemaVersion", value.schemaVersion)
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTreeID", value.categoryTreeID)
               .set("categoryID", value.categoryID)
               .set("categoryPath", value.categoryPath)
               .set("topLevelCategoryName", value.topLevelCategoryName)
               .set("templateIDs", value.templateIDs)
               .set("archetype", value.archetype)
               .set("conditionStrategy", value.conditionStrategy)
               .set("factFieldNames", value.factFieldNames)
               .set("titleFieldNames", value.titleFieldNames)
               .set("searchIdentityFieldNames", value.searchIdentityFieldNames)
               .set("searchVariantFieldNames", value.searchVariantFieldNames)
               .set("descriptionFieldNames", value.descriptionFieldNames)
               .set("requiredFieldNames", value.requiredFieldNames)
               .set("recommendedFieldNames", value.recommendedFieldNames)
               .set("optionalFieldNames", value.optionalFieldNames)
               .set("instructions", value.instructions)
               .set("sources", value.sources)
               .take();
}

void from_json(const Json& json, EbayResolvedCategoryPolicy& value)
{
    const JsonReader r(json);
    value.schemaVersion = r.required<int>("schemaVersion");
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.categoryID = r.required<std::string>("categoryID");
    value.categoryPath = r.required<std::string>("categoryPath");
    value.topLevelCategoryName = r.required<std::string>("topLevelCategoryName");
    value.templateIDs = r.required<StringList>("templateIDs");
    value.archetype = r.required<EbayListingArchetype>("archetype");
    value.conditionStrategy = r.required<EbayCategoryConditionStrategy>("conditionStrategy");
    value.factFieldNames = r.required<StringList>("factFieldNames");
    value.titleFieldNames = r.required<StringList>("titleFieldNames");
    value.searchIdentityFieldNames = r.required<StringList>("searchIdentityFieldNames");
    value.searchVariantFieldNames = r.required<StringList>("searchVariantFieldNames");
    value.descriptionFieldNames = r.required<StringList>("descriptionFieldNames");
    value.requiredFieldNames = r.required<StringList>("requiredFieldNames");
    value.recommendedFieldNames = r.required<StringList>("recommendedFieldNames");
    value.optionalFieldNames = r.required<StringList>("optionalFieldNames");
    value.instructions = r.required<StringList>("instructions");
    value.sources = r.required<std::vector<EbayCategoryPolicySource>>("sources");
}

void to_json(Json& json, const EbayListingProjection& value)
{
    json = JsonWriter()
               .set("title", value.title)
               .set("searchTerm", value.searchTerm)
               .set("catalogSearchTerm", value.catalogSearchTerm)
               .set("productVariant", value.productVariant)
               .set("browseFilters", value.browseFilters)
               .set("usedFieldNames", value.usedFieldNames)
               .set("warnings", value.warnings)
               .take();
}

void from_json(const Json& json, EbayListingProjection& value)
{
    const JsonReader r(json);
    value.title = r.required<std::string>("title");
    value.searchTerm = r.required<std::string>("searchTerm");
    value.catalogSearchTerm = r.required<std::string>("catalogSearchTerm");
    value.productVariant = r.required<EbayProductVariant>("productVariant");
    value.browseFilters = r.required<StringList>("browseFilters");
    value.usedFieldNames = r.required<StringList>("usedFieldNames");
    value.warnings = r.required<StringList>("warnings");
}

// ---------------------------------------------------------------------------
// Catalog and coverage report

void to_json(Json& json, const EbayCategoryPolicyCatalogSnapshot& value)
{
    json = JsonWriter()
               .set("schemaVersion", value.schemaVersion)
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTreeID", value.categoryTreeID)
               .set("categoryTreeVersion", value.categoryTreeVersion)
               .setDate("generatedAt", value.generatedAt)
               .set("policiesByCategoryID", value.policiesByCategoryID)
               .take();
}

void from_json(const Json& json, EbayCategoryPolicyCatalogSnapshot& value)
{
    const JsonReader r(json);
    value.schemaVersion = r.required<int>("schemaVersion");
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.categoryTreeVersion = r.required<std::string>("categoryTreeVersion");
    value.generatedAt = r.requiredDate("generatedAt");
    value.policiesByCategoryID = r.required<std::map<std::string, EbayResolvedCategoryPolicy>>("policiesByCategoryID");
}

void to_json(Json& json, const EbayCategoryPolicyCoverageReport& value)
{
    json = JsonWriter()
               .set("schemaVersion", value.schemaVersion)
               .set("marketplaceID", value.marketplaceID)
               .set("categoryTreeID", value.categoryTreeID)
               .set("categoryTreeVersion", value.categoryTreeVersion)
               .setDate("generatedAt", value.generatedAt)
               .set("leafCategoryCount", value.leafCategoryCount)
               .set("specializedCategoryCount", value.specializedCategoryCount)
               .set("universalOnlyCategoryCount", value.universalOnlyCategoryCount)
               .set("detailedGuidanceCategoryCount", value.detailedGuidanceCategoryCount)
               .set("subtypeGuidanceCategoryCount", value.subtypeGuidanceCategoryCount)
               .set("universalGuidanceOnlyCategoryCount", value.universalGuidanceOnlyCategoryCount)
               .set("metadataEnrichedCategoryCount", value.metadataEnrichedCategoryCount)
               .set("unmatchedTopLevelCategoryNames", value.unmatchedTopLevelCategoryNames)
               .set("categoryCountByTemplateID", value.categoryCountByTemplateID)
               .set("categoryCountByGuidanceResourceName", value.categoryCountByGuidanceResourceName)
               .take();
}

void from_json(const Json& json, EbayCategoryPolicyCoverageReport& value)
{
    const JsonReader r(json);
    value.schemaVersion = r.required<int>("schemaVersion");
    value.marketplaceID = r.required<std::string>("marketplaceID");
    value.categoryTreeID = r.required<std::string>("categoryTreeID");
    value.categoryTreeVersion = r.required<std::string>("categoryTreeVersion");
    value.generatedAt = r.requiredDate("generatedAt");
    value.leafCategoryCount = r.required<int>("leafCategoryCount");
    value.specializedCategoryCount = r.required<int>("specializedCategoryCount");
    value.universalOnlyCategoryCount = r.required<int>("universalOnlyCategoryCount");
    // Reports written before guidance was counted lack the guidance figures.
    value.detailedGuidanceCategoryCount = r.value<int>("detailedGuidanceCategoryCount", 0);
    value.subtypeGuidanceCategoryCount = r.value<int>("subtypeGuidanceCategoryCount", 0);
    value.universalGuidanceOnlyCategoryCount = r.value<int>("universalGuidanceOnlyCategoryCount", 0);
    value.metadataEnrichedCategoryCount = r.required<int>("metadataEnrichedCategoryCount");
    value.unmatchedTopLevelCategoryNames = r.required<StringList>("unmatchedTopLevelCategoryNames");
    value.categoryCountByTemplateID = r.required<std::map<std::string, int>>("categoryCountByTemplateID");
    value.categoryCountByGuidanceResourceName = r.value<std::map<std::string, int>>(
        "categoryCountByGuidanceResourceName", {});
}

// ---------------------------------------------------------------------------
// Aspect and condition metadata

void to_json(Json& json, const EbayCategoryAspectMetadata& value)
{
    json = JsonWriter()
               .set("fieldName", value.fieldName)
               .set("aspectUsage", value.aspectUsage)
               .set("aspectRequired", value.aspectRequired)
               .set("aspectDataType", value.aspectDataType)
               .set("aspectMode", value.aspectMode)
               .set("aspectFormat", value.aspectFormat)
               .set("itemToAspectCardinality", value.itemToAspectCardinality)
               .setOptional("aspectEnabledForVariations", value.aspectEnabledForVariations)
               .set("aspectApplicableTo", value.aspectApplicableTo)
               .set("expectedRequiredByDate", value.expectedRequiredByDate)
               .setOptional("relevanceSearchCount", value.relevanceSearchCount)
               .set("allowedValues", value.allowedValues)
               .setOptional("maxLength", value.maxLength)
               .take();
}

void from_json(const Json& json, EbayCategoryAspectMetadata& value)
{
    const JsonReader r(json);
    value.fieldName = r.required<std::string>("fieldName");
    value.aspectUsage = r.required<std::string>("aspectUsage");
    value.aspectRequired = r.required<bool>("aspectRequired");
    value.aspectDataType = r.required<std::string>("aspectDataType");
    value.aspectMode = r.required<std::string>("aspectMode");
    value.aspectFormat = r.required<std::string>("aspectFormat");
    value.itemToAspectCardinality = r.required<std::string>("itemToAspectCardinality");
    value.aspectEnabledForVariations = r.optional<bool>("aspectEnabledForVariations");
    value.aspectApplicableTo = r.required<StringList>("aspectApplicableTo");
    value.expectedRequiredByDate = r.required<std::string>("expectedRequiredByDate");
    value.relevanceSearchCount = r.optional<int>("relevanceSearchCount");
    value.allowedValues = r.required<StringList>("allowedValues");
    value.maxLength = r.optional<int>("maxLength");
}

void to_json(Json& json, const EbayCategoryConditionDescriptorValueMetadata& value)
{
    json = JsonWriter()
               .set("valueID", value.valueID)
               .set("valueName", value.valueName)
               .set("valueHelpText", value.valueHelpText)
               .set("additionalHelpText", value.additionalHelpText)
               .setOptional("applicableDescriptorID", value.applicableDescriptorID)
               .setOptional("applicableDescriptorValueIDs", value.applicableDescriptorValueIDs)
               .take();
}

void from_json(const Json& json, EbayCategoryConditionDescriptorValueMetadata& value)
{
    const JsonReader r(json);
    value.valueID = r.required<std::string>("valueID");
    value.valueName = r.required<std::string>("valueName");
    value.valueHelpText = r.required<std::string>("valueHelpText");
    value.additionalHelpText = r.required<StringList>("additionalHelpText");
    value.applicableDescriptorID = r.optional<std::string>("applicableDescriptorID");
    value.applicableDescriptorValueIDs = r.optional<StringList>("applicableDescriptorValueIDs");
}

void to_json(Json& json, const EbayCategoryConditionDescriptorMetadata& value)
{
    json = JsonWriter()
               .set("descriptorID", value.descriptorID)
               .set("descriptorName", value.descriptorName)
               .set("descriptorHelpText", value.descriptorHelpText)
               .set("mode", value.mode)
               .set("usage", value.usage)
               .set("cardinality", value.cardinality)
               .setOptional("maxLength", value.maxLength)
               .set("defaultValueID", value.defaultValueID)
               .set("applicableDescriptorIDs", value.applicableDescriptorIDs)
               .set("descriptorValues", value.descriptorValues)
               .take();
}

void from_json(const Json& json, EbayCategoryConditionDescriptorMetadata& value)
{
    const JsonReader r(json);
    value.descriptorID = r.required<std::string>("descriptorID");
    value.descriptorName = r.required<std::string>("descriptorName");
    value.descriptorHelpText = r.required<std::string>("descriptorHelpText");
    value.mode = r.required<std::string>("mode");
    value.usage = r.required<std::string>("usage");
    value.cardinality = r.required<std::string>("cardinality");
    value.maxLength = r.optional<int>("maxLength");
    value.defaultValueID = r.required<std::string>("defaultValueID");
    value.applicableDescriptorIDs = r.required<StringList>("applicableDescriptorIDs");
    value.descriptorValues = r.required<std::vector<EbayCategoryConditionDescriptorValueMetadata>>("descriptorValues");
}

void to_json(Json& json, const EbayCategoryConditionMetadata& value)
{
    json = JsonWriter()
               .set("conditionID", value.conditionID)
               .set("conditionDescription", value.conditionDescription)
               .set("conditionHelpText", value.conditionHelpText)
               .set("conditionDescriptors", value.conditionDescriptors)
               .take();
}

void from_json(const Json& json, EbayCategoryConditionMetadata& value)
{
    const JsonReader r(json);
    value.conditionID = r.required<std::string>("conditionID");
    value.conditionDescription = r.required<std::string>("conditionDescription");
    value.conditionHelpText = r.required<std::string>("conditionHelpText");
    value.conditionDescriptors = r.required<std::vector<EbayCategoryConditionDescriptorMetadata>>(
        "conditionDescriptors");
}

} // namespace quendral
