#pragma once
// How the listing pipeline treats an eBay category: the hand-written category
// policy library with its vocabularies, the policy resolved for one leaf
// category and what it projects onto a listing, the stored catalog of all leaf
// policies with its coverage report, and eBay's own aspect and condition
// metadata of a category.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/EnumTable.h"

namespace quendral {

// ---------------------------------------------------------------------------
// EbayListingArchetype

/// The kind of product a policy describes.
enum class EbayListingArchetype {
    genericProduct,
    antiqueArtCollectible,
    apparel,
    automotivePart,
    book,
    camera,
    coinCurrency,
    consumerElectronics,
    craftSupply,
    footwear,
    giftCard,
    healthBeauty,
    homeGarden,
    industrialPart,
    jewelry,
    luxuryAccessory,
    media,
    musicalInstrument,
    petSupply,
    realEstate,
    service,
    sportingGood,
    stamp,
    ticketExperience,
    toyCollectible,
    tradingCardSingle,
    tradingCardProduct,
    vehicle,
    videoGame,
    watch,
};

inline constexpr auto ebayListingArchetypeTable = makeEnumTable<EbayListingArchetype>(
    EnumCase<EbayListingArchetype>{EbayListingArchetype::genericProduct, "generic_product"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::antiqueArtCollectible, "antique_art_collectible"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::apparel, "apparel"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::automotivePart, "automotive_part"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::book, "book"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::camera, "camera"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::coinCurrency, "coin_currency"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::consumerElectronics, "consumer_electronics"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::craftSupply, "craft_supply"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::footwear, "footwear"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::giftCard, "gift_card"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::healthBeauty, "health_beauty"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::homeGarden, "home_garden"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::industrialPart, "industrial_part"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::jewelry, "jewelry"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::luxuryAccessory, "luxury_accessory"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::media, "media"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::musicalInstrument, "musical_instrument"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::petSupply, "pet_supply"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::realEstate, "real_estate"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::service, "service"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::sportingGood, "sporting_good"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::stamp, "stamp"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::ticketExperience, "ticket_experience"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::toyCollectible, "toy_collectible"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::tradingCardSingle, "trading_card_single"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::tradingCardProduct, "trading_card_product"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::vehicle, "vehicle"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::videoGame, "video_game"},
    EnumCase<EbayListingArchetype>{EbayListingArchetype::watch, "watch"});

/// The 30 archetypes, generic product first, watch last.
inline constexpr auto allEbayListingArchetypes = ebayListingArchetypeTable.allCases();

constexpr std::string_view rawValue(EbayListingArchetype value) { return ebayListingArchetypeTable.raw(value); }
/// Exact, case-sensitive match; nothing for any other text.
constexpr std::optional<EbayListingArchetype> ebayListingArchetypeFromRawValue(std::string_view raw)
{
    return ebayListingArchetypeTable.fromRaw(raw);
}

/// Written as its text; any other text fails the enclosing record.
void to_json(nlohmann::json& json, const EbayListingArchetype& value);
void from_json(const nlohmann::json& json, EbayListingArchetype& value);

// ---------------------------------------------------------------------------
// EbayCategoryConditionStrategy

/// How a category handles item condition.
enum class EbayCategoryConditionStrategy {
    standard,
    apparelSizing,
    automotiveFitment,
    collectibleCertification,
    electronicsFunctional,
    /// Switches on the graded/ungraded handling of the listing projection.
    tradingCardGradedUngraded,
};

inline constexpr auto ebayCategoryConditionStrategyTable = makeEnumTable<EbayCategoryConditionStrategy>(
    EnumCase<EbayCategoryConditionStrategy>{EbayCategoryConditionStrategy::standard, "standard"},
    EnumCase<EbayCategoryConditionStrategy>{EbayCategoryConditionStrategy::apparelSizing, "apparel_sizing"},
    EnumCase<EbayCategoryConditionStrategy>{EbayCategoryConditionStrategy::automotiveFitment, "automotive_fitment"},
    EnumCase<EbayCategoryConditionStrategy>{EbayCategoryConditionStrategy::collectibleCertification,
                                            "collectible_certification"},
    EnumCase<EbayCategoryConditionStrategy>{EbayCategoryConditionStrategy::electronicsFunctional,
                                            "electronics_functional"},
    EnumCase<EbayCategoryConditionStrategy>{EbayCategoryConditionStrategy::tradingCardGradedUngraded,
                                            "trading_card_graded_ungraded"});

inline constexpr auto allEbayCategoryConditionStrategies = ebayCategoryConditionStrategyTable.allCases();

constexpr std::string_view rawValue(EbayCategoryConditionStrategy value)
{
    return ebayCategoryConditionStrategyTable.raw(value);
}
constexpr std::optional<EbayCategoryConditionStrategy> ebayCategoryConditionStrategyFromRawValue(std::string_view raw)
{
    return ebayCategoryConditionStrategyTable.fromRaw(raw);
}

void to_json(nlohmann::json& json, const EbayCategoryConditionStrategy& value);
void from_json(const nlohmann::json& json, EbayCategoryConditionStrategy& value);

// ---------------------------------------------------------------------------
// EbayProductVariant

/// The variant a listing projection settled on; anything but `standard` only
/// in graded-or-ungraded trading card categories.
enum class EbayProductVariant { standard, graded, ungraded, unknown };

inline constexpr auto ebayProductVariantTable = makeEnumTable<EbayProductVariant>(
    EnumCase<EbayProductVariant>{EbayProductVariant::standard, "standard"},
    EnumCase<EbayProductVariant>{EbayProductVariant::graded, "graded"},
    EnumCase<EbayProductVariant>{EbayProductVariant::ungraded, "ungraded"},
    EnumCase<EbayProductVariant>{EbayProductVariant::unknown, "unknown"});

inline constexpr auto allEbayProductVariants = ebayProductVariantTable.allCases();

constexpr std::string_view rawValue(EbayProductVariant value) { return ebayProductVariantTable.raw(value); }
constexpr std::optional<EbayProductVariant> ebayProductVariantFromRawValue(std::string_view raw)
{
    return ebayProductVariantTable.fromRaw(raw);
}

void to_json(nlohmann::json& json, const EbayProductVariant& value);
void from_json(const nlohmann::json& json, EbayProductVariant& value);

// ---------------------------------------------------------------------------
// The category policy library document

/// A published reference a template's rules were drawn from.
struct EbayCategoryPolicySource {
    std::string title{};
    std::string url{};

    friend bool operator==(const EbayCategoryPolicySource&, const EbayCategoryPolicySource&) = default;
};

/// Both keys required.
void to_json(nlohmann::json& json, const EbayCategoryPolicySource& value);
void from_json(const nlohmann::json& json, EbayCategoryPolicySource& value);

/// Which categories a template applies to on its own. Terms are compared in
/// their normal form (lower case, letters and digits only), as substrings of
/// the path; the whole path, or the descendant path below the top level.
struct EbayCategoryPolicyTemplateMatch {
    std::vector<std::string> categoryIDs{};
    std::vector<std::string> topLevelCategoryNames{};
    std::vector<std::string> requiredPathTerms{};
    std::vector<std::string> anyPathTerms{};
    std::vector<std::vector<std::string>> requiredAnyPathTermGroups{};
    std::vector<std::vector<std::string>> requiredDescendantAnyPathTermGroups{};
    std::vector<std::string> excludedPathTerms{};
    std::vector<std::string> excludedDescendantPathTerms{};

    friend bool operator==(const EbayCategoryPolicyTemplateMatch&, const EbayCategoryPolicyTemplateMatch&) = default;
};

/// All eight lists written; each missing or null key reads as an empty list.
void to_json(nlohmann::json& json, const EbayCategoryPolicyTemplateMatch& value);
void from_json(const nlohmann::json& json, EbayCategoryPolicyTemplateMatch& value);

/// One rule set of the library.
struct EbayCategoryPolicyTemplate {
    /// Unique within the document, also ignoring letter case; "universal" is
    /// the template that applies to every category.
    std::string id{};
    std::string displayName{};
    /// The highest priority sets the archetype and condition strategy.
    int priority = 0;
    EbayListingArchetype archetype = EbayListingArchetype::genericProduct;
    EbayCategoryConditionStrategy conditionStrategy = EbayCategoryConditionStrategy::standard;
    /// Absent: the template applies only through a top-level assignment, or
    /// as the universal template.
    std::optional<EbayCategoryPolicyTemplateMatch> match{};
    std::vector<std::string> titleFieldAliases{};
    std::vector<std::string> searchIdentityFieldAliases{};
    std::vector<std::string> searchVariantFieldAliases{};
    std::vector<std::string> descriptionFieldAliases{};
    /// Fields that never feed a title or a search.
    std::vector<std::string> blockedProjectionFieldAliases{};
    std::vector<std::string> instructions{};
    /// Each name stands for "<name>.md" in the guidance folder.
    std::vector<std::string> guidanceResourceNames{};
    std::vector<EbayCategoryPolicySource> sources{};

    friend bool operator==(const EbayCategoryPolicyTemplate&, const EbayCategoryPolicyTemplate&) = default;
};

/// Every key written but "match" when absent. Reading: "match" and
/// "guidanceResourceNames" may be missing (absent, empty); every other key is
/// required, and an archetype or strategy outside its vocabulary fails.
void to_json(nlohmann::json& json, const EbayCategoryPolicyTemplate& value);
void from_json(const nlohmann::json& json, EbayCategoryPolicyTemplate& value);

/// The templates every category under one top-level eBay category receives.
struct EbayTopLevelCategoryPolicyAssignment {
    std::string categoryName{};
    std::vector<std::string> categoryNameAliases{};
    /// Ids that name no template of the document contribute nothing.
    std::vector<std::string> templateIDs{};

    friend bool operator==(const EbayTopLevelCategoryPolicyAssignment&,
                           const EbayTopLevelCategoryPolicyAssignment&) = default;
};

/// "categoryNameAliases" may be missing (empty); the other keys are required.
void to_json(nlohmann::json& json, const EbayTopLevelCategoryPolicyAssignment& value);
void from_json(const nlohmann::json& json, EbayTopLevelCategoryPolicyAssignment& value);

/// The ids of the supported English marketplaces, in their order: the default
/// of a library's `supportedMarketplaceIDs`.
std::vector<std::string> defaultSupportedMarketplaceIDs();

/// The whole category policy library.
struct EbayCategoryPolicyLibraryDocument {
    /// Copied into every policy and catalog resolved from the library; a
    /// stored catalog of another version is stale.
    int schemaVersion = 0;
    std::string marketplaceID = "ENGLISH";
    std::vector<std::string> supportedMarketplaceIDs = defaultSupportedMarketplaceIDs();
    /// In document order: the first assignment that names a category's top
    /// level is the one that counts.
    std::vector<EbayTopLevelCategoryPolicyAssignment> topLevelAssignments{};
    std::vector<EbayCategoryPolicyTemplate> templates{};

    friend bool operator==(const EbayCategoryPolicyLibraryDocument&,
                           const EbayCategoryPolicyLibraryDocument&) = default;
};

/// Every key written. Reading: "marketplaceID" and "supportedMarketplaceIDs"
/// may be missing ("ENGLISH", the English marketplaces); the other three keys
/// are required. Any fault fails the whole document.
void to_json(nlohmann::json& json, const EbayCategoryPolicyLibraryDocument& value);
void from_json(const nlohmann::json& json, EbayCategoryPolicyLibraryDocument& value);

// ---------------------------------------------------------------------------
// Resolved policy and listing projection

/// What the library says about one leaf category once its templates are
/// combined with the category's live aspect metadata.
struct EbayResolvedCategoryPolicy {
    int schemaVersion = 0;
    std::string marketplaceID{};
    std::string categoryTreeID{};
    std::string categoryID{};
    std::string categoryPath{};
    std::string topLevelCategoryName{};
    /// Lowest priority first.
    std::vector<std::string> templateIDs{};
    EbayListingArchetype archetype = EbayListingArchetype::genericProduct;
    EbayCategoryConditionStrategy conditionStrategy = EbayCategoryConditionStrategy::standard;
    std::vector<std::string> factFieldNames{};
    std::vector<std::string> titleFieldNames{};          ///< at most 14
    std::vector<std::string> searchIdentityFieldNames{}; ///< at most 10
    std::vector<std::string> searchVariantFieldNames{};  ///< at most 10
    std::vector<std::string> descriptionFieldNames{};    ///< at most 18
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::vector<std::string> instructions{};
    std::vector<EbayCategoryPolicySource> sources{};

    friend bool operator==(const EbayResolvedCategoryPolicy&, const EbayResolvedCategoryPolicy&) = default;
};

/// All 19 keys written and required.
void to_json(nlohmann::json& json, const EbayResolvedCategoryPolicy& value);
void from_json(const nlohmann::json& json, EbayResolvedCategoryPolicy& value);

/// The listing values projected from an item's fields under a policy.
struct EbayListingProjection {
    std::string title{};
    std::string searchTerm{};
    std::string catalogSearchTerm{};
    EbayProductVariant productVariant = EbayProductVariant::standard;
    /// Browse filter expressions ("conditionIds:{2750}").
    std::vector<std::string> browseFilters{};
    std::vector<std::string> usedFieldNames{};
    std::vector<std::string> warnings{};

    friend bool operator==(const EbayListingProjection&, const EbayListingProjection&) = default;
};

/// All 7 keys written and required.
void to_json(nlohmann::json& json, const EbayListingProjection& value);
void from_json(const nlohmann::json& json, EbayListingProjection& value);

// ---------------------------------------------------------------------------
// Policy catalog and coverage report

/// The library resolved in advance for every leaf category of a category tree.
struct EbayCategoryPolicyCatalogSnapshot {
    int schemaVersion = 0;
    std::string marketplaceID{};
    std::string categoryTreeID{};
    std::string categoryTreeVersion{};
    Date generatedAt{};
    /// Keyed by the trimmed leaf category id.
    std::map<std::string, EbayResolvedCategoryPolicy> policiesByCategoryID{};

    friend bool operator==(const EbayCategoryPolicyCatalogSnapshot&,
                           const EbayCategoryPolicyCatalogSnapshot&) = default;
};

/// Every key written and required; "generatedAt" in ISO 8601.
void to_json(nlohmann::json& json, const EbayCategoryPolicyCatalogSnapshot& value);
void from_json(const nlohmann::json& json, EbayCategoryPolicyCatalogSnapshot& value);

/// Counts over one policy catalog: where the library is thin.
struct EbayCategoryPolicyCoverageReport {
    int schemaVersion = 0;
    std::string marketplaceID{};
    std::string categoryTreeID{};
    std::string categoryTreeVersion{};
    /// The catalog's time, not the report's.
    Date generatedAt{};
    int leafCategoryCount = 0;
    int specializedCategoryCount = 0;
    int universalOnlyCategoryCount = 0;
    int detailedGuidanceCategoryCount = 0;
    int subtypeGuidanceCategoryCount = 0;
    int universalGuidanceOnlyCategoryCount = 0;
    int metadataEnrichedCategoryCount = 0;
    std::vector<std::string> unmatchedTopLevelCategoryNames{};
    std::map<std::string, int> categoryCountByTemplateID{};
    std::map<std::string, int> categoryCountByGuidanceResourceName{};

    friend bool operator==(const EbayCategoryPolicyCoverageReport&, const EbayCategoryPolicyCoverageReport&) = default;
};

/// Every key written. Reading: the three guidance counts and
/// "categoryCountByGuidanceResourceName" may be missing (0, empty; reports
/// written before guidance was counted); every other key is required.
void to_json(nlohmann::json& json, const EbayCategoryPolicyCoverageReport& value);
void from_json(const nlohmann::json& json, EbayCategoryPolicyCoverageReport& value);

// ---------------------------------------------------------------------------
// Category aspect and condition metadata, as eBay gives it

/// One item aspect (item specific) of a category.
struct EbayCategoryAspectMetadata {
    /// The key under which drafts hold the aspect's value.
    std::string fieldName{};
    /// "REQUIRED", "RECOMMENDED", "OPTIONAL" or empty.
    std::string aspectUsage{};
    bool aspectRequired = false;
    std::string aspectDataType{};
    /// "FREE_TEXT" or "SELECTION_ONLY"; empty when eBay gives none.
    std::string aspectMode{};
    std::string aspectFormat{};
    /// "SINGLE", "MULTI" (or "MULTIPLE"), or empty.
    std::string itemToAspectCardinality{};
    std::optional<bool> aspectEnabledForVariations{};
    std::vector<std::string> aspectApplicableTo{};
    std::string expectedRequiredByDate{};
    std::optional<int> relevanceSearchCount{};
    std::vector<std::string> allowedValues{};
    std::optional<int> maxLength{};

    friend bool operator==(const EbayCategoryAspectMetadata&, const EbayCategoryAspectMetadata&) = default;
};

/// Absent fields are left out; reading accepts them missing or null. Every
/// other key is required with its JSON type.
void to_json(nlohmann::json& json, const EbayCategoryAspectMetadata& value);
void from_json(const nlohmann::json& json, EbayCategoryAspectMetadata& value);

/// One allowed value of a condition descriptor.
struct EbayCategoryConditionDescriptorValueMetadata {
    std::string valueID{};
    std::string valueName{};
    std::string valueHelpText{};
    std::vector<std::string> additionalHelpText{};
    /// When present, the value applies only together with this descriptor.
    std::optional<std::string> applicableDescriptorID{};
    /// When present, only while that descriptor holds one of these values.
    std::optional<std::vector<std::string>> applicableDescriptorValueIDs{};

    friend bool operator==(const EbayCategoryConditionDescriptorValueMetadata&,
                           const EbayCategoryConditionDescriptorValueMetadata&) = default;
};

void to_json(nlohmann::json& json, const EbayCategoryConditionDescriptorValueMetadata& value);
void from_json(const nlohmann::json& json, EbayCategoryConditionDescriptorValueMetadata& value);

/// One condition descriptor (a trading card's grader, grade, card condition).
struct EbayCategoryConditionDescriptorMetadata {
    std::string descriptorID{};
    std::string descriptorName{};
    std::string descriptorHelpText{};
    std::string mode{};
    std::string usage{};
    std::string cardinality{};
    std::optional<int> maxLength{};
    std::string defaultValueID{};
    std::vector<std::string> applicableDescriptorIDs{};
    std::vector<EbayCategoryConditionDescriptorValueMetadata> descriptorValues{};

    friend bool operator==(const EbayCategoryConditionDescriptorMetadata&,
                           const EbayCategoryConditionDescriptorMetadata&) = default;
};

void to_json(nlohmann::json& json, const EbayCategoryConditionDescriptorMetadata& value);
void from_json(const nlohmann::json& json, EbayCategoryConditionDescriptorMetadata& value);

/// One allowed item condition of a category.
struct EbayCategoryConditionMetadata {
    /// eBay's numeric condition id, as text ("1000").
    std::string conditionID{};
    std::string conditionDescription{};
    std::string conditionHelpText{};
    std::vector<EbayCategoryConditionDescriptorMetadata> conditionDescriptors{};

    friend bool operator==(const EbayCategoryConditionMetadata&, const EbayCategoryConditionMetadata&) = default;
};

void to_json(nlohmann::json& json, const EbayCategoryConditionMetadata& value);
void from_json(const nlohmann::json& json, EbayCategoryConditionMetadata& value);

/// The condition policy of one category as fetched (not stored as such).
struct EbayCategoryConditionRequirements {
    std::string categoryTreeID{};
    std::string categoryID{};
    /// Absent when eBay does not say.
    std::optional<bool> itemConditionRequired{};
    std::vector<EbayCategoryConditionMetadata> conditions{};

    friend bool operator==(const EbayCategoryConditionRequirements&,
                           const EbayCategoryConditionRequirements&) = default;
};

/// One condition descriptor as chosen for a listing being published.
struct EbayDraftUploadConditionDescriptor {
    std::string descriptorID{};
    std::vector<std::string> valueIDs{};
    /// Free text such as a certification number.
    std::optional<std::string> additionalInfo{};

    friend bool operator==(const EbayDraftUploadConditionDescriptor&,
                           const EbayDraftUploadConditionDescriptor&) = default;
};

/// The item-specific fields of one category, split by importance.
struct EbayCategoryFieldRequirements {
    std::vector<std::string> requiredFieldNames{};
    std::vector<std::string> recommendedFieldNames{};
    std::vector<std::string> optionalFieldNames{};
    std::vector<EbayCategoryAspectMetadata> fieldMetadata{};

    friend bool operator==(const EbayCategoryFieldRequirements&, const EbayCategoryFieldRequirements&) = default;
};

} // namespace quendral
