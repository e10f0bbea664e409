/*
 * Answers the questions a run setup form asks while it is being built, working only from the
 * values passed in. The preset tests rest on one comparison with the Fast ID preset, so the
 * header, the default sections and the section list agree on which preset is special. The caller
 * works out the visibility flags first and hands them to the section builder, which takes them as
 * given. The option builders turn domain lists into value and label pairs in source order. Those
 * without input build their list once, on the first call, and then share it by reference.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupSheetRules.h"

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral::RunSetupSheetRules {

// Compares the id alone; the preset's workflow name plays no part.
bool isFastIDPreset(const RunPresetDefinition& preset) { return preset.id == RunPresetID::fastItemIdentification; }

bool showsCategoryDefaults(const RunPresetDefinition& preset) { return !isFastIDPreset(preset); }

bool showsDraftDefaults(const RunPresetDefinition& preset) { return !isFastIDPreset(preset); }

// Trimming makes an id of nothing but spaces count as no category: "  " gives false, " 123 " gives
// true.
bool hasFixedCategory(const RunPresetDefinition& preset) { return !text::trimmed(preset.fixedCategoryID).empty(); }

bool showsSetupDescription(const RunPresetDefinition& preset) { return !isFastIDPreset(preset); }

TemplateBanner templateBanner(const RunSetupTemplate& activeTemplate)
{
    return {.symbolName = activeTemplate.isPinned ? "pin.circle.fill" : "bookmark.circle.fill",
            .text = "Template in use: " + activeTemplate.name + " \u2022 Save Template updates it in place."};
}

// The views point at string literals, so they stay valid for the whole run and the caller need not
// copy them.
std::string_view sectionKindName(FormSectionKind kind)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new kind that has no name here.
    switch (kind) {
    case FormSectionKind::instructions: return "instructions";
    case FormSectionKind::listingDescription: return "listingDescription";
    case FormSectionKind::fastIDMode: return "fastIDMode";
    case FormSectionKind::aiProvider: return "aiProvider";
    case FormSectionKind::photosPerGroup: return "photosPerGroup";
    case FormSectionKind::categorySuggestions: return "categorySuggestions";
    case FormSectionKind::categoryDefaults: return "categoryDefaults";
    case FormSectionKind::draftDefaults: return "draftDefaults";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. It falls back
    // to the kind a default FormSection has.
    return "instructions";
}

// The order of the push_back calls is the display order. Fast ID with both flags false gives five
// sections: instructions, fastIDMode, aiProvider, photosPerGroup, categorySuggestions. Another
// preset with both flags true gives six: instructions, listingDescription, aiProvider,
// photosPerGroup, categoryDefaults, draftDefaults. The flags are not compared with the preset, so
// a Fast ID preset passed with a true flag gets that section too.
std::vector<FormSection> formSections(const RunPresetDefinition& preset, bool categoryDefaultsShown,
                                      bool draftDefaultsShown, bool fixedCategory)
{
    const bool fastID = isFastIDPreset(preset);
    const std::string& workflow = preset.workflowName;
    std::vector<FormSection> sections;
    sections.push_back({.kind = FormSectionKind::instructions,
                        .title = "Instructions",
                        .subtitle = "Applied before " + workflow + " begins."});
    // Exactly one of these two sections appears, so the second place in the form is always filled.
    if (fastID) {
        sections.push_back({.kind = FormSectionKind::fastIDMode, .title = "Fast ID Mode"});
    } else {
        sections.push_back({.kind = FormSectionKind::listingDescription, .title = "Listing Description"});
    }
    sections.push_back({.kind = FormSectionKind::aiProvider, .title = "AI Provider"});
    sections.push_back({.kind = FormSectionKind::photosPerGroup, .title = "Photos Per Group"});
    if (fastID) sections.push_back({.kind = FormSectionKind::categorySuggestions, .title = "Category Suggestions"});
    // fixedCategory only picks the wording of this subtitle; when the section is hidden it has no
    // effect.
    if (categoryDefaultsShown) {
        sections.push_back({.kind = FormSectionKind::categoryDefaults,
                            .title = "Category Defaults",
                            .subtitle = fixedCategory
                                            ? "This " + workflow +
                                                  " setup is locked to one eBay category. Defaults come from that "
                                                  "taxonomy, including dependent required fields."
                                            : "Choose an eBay category for this " + workflow +
                                                  " setup, then set any required or recommended defaults plus visible "
                                                  "dependent fields."});
    }
    if (draftDefaultsShown) {
        sections.push_back({.kind = FormSectionKind::draftDefaults,
                            .title = "Draft Defaults",
                            .subtitle = "Applied to every draft created while building drafts. Use these for publish "
                                        "defaults that are independent of category taxonomy."});
    }
    return sections;
}

// An account that has not been loaded yet counts as a business policies account, so the mode can
// change once its data arrives.
EbayDraftPublishStructureMode draftDefaultsMode(const std::optional<EbayAccountDataSnapshot>& accountData)
{
    return accountData ? defaultDraftPublishStructureMode(*accountData)
                       : EbayDraftPublishStructureMode::businessPolicies;
}

// A change in any of the three parts changes the key, and equal inputs always give an equal key.
// The marketplace id goes in untrimmed, so two ids that differ only by a space give different
// keys.
std::string draftDefaultsTaskKey(EbayEnvironment environment, std::string_view marketplaceID,
                                 EbayDraftPublishStructureMode mode)
{
    return std::string(rawValue(environment)) + "|" + std::string(marketplaceID) + "|" + std::string(rawValue(mode));
}

bool draftDefaultsTaskLoadsCatalog(EbayDraftPublishStructureMode mode)
{
    return mode == EbayDraftPublishStructureMode::legacyTrading;
}

std::string selectedCategoryLabel(std::string_view categoryPath)
{
    // Trimmed before the test, so a path of spaces ends in an empty label and never reaches
    // readableCategoryPath.
    const std::string path = text::trimmed(categoryPath);
    if (path.empty()) return {};
    return readableCategoryPath(path);
}

EbayLegacyShippingRateType shippingRateType(bool freeShipping, std::string_view storedRateType)
{
    // Tested first, so a stored rate type is ignored while shipping is free, even when it names
    // another valid type.
    if (freeShipping) return EbayLegacyShippingRateType::flat;
    return resolvedEbayLegacyShippingRateType(storedRateType, EbayLegacyShippingRateType::flat);
}

// Nothing is filtered or merged: the result has one entry per policy in the same order, and two
// policies with the same id give two options.
std::vector<SearchableSelectionOption> policyOptions(const std::vector<EbayPolicySummary>& policies)
{
    std::vector<SearchableSelectionOption> options;
    options.reserve(policies.size());
    for (const EbayPolicySummary& policy : policies) {
        options.push_back({.value = policy.policyID, .label = DraftOptionLabels::policyDisplayLabel(policy)});
    }
    return options;
}

std::vector<SearchableSelectionOption> serviceOptions(const std::vector<EbayShippingServiceSummary>& services)
{
    // Each code asks the lookup for its own label, so a service without a
    // code can never shift the labels of the services after it.
    const EbayShippingServiceDisplayLookup lookup(services);
    std::vector<SearchableSelectionOption> options;
    // An upper bound, since services without a code are skipped below.
    options.reserve(services.size());
    for (const EbayShippingServiceSummary& service : services) {
        // Whitespace alone counts as no code. A code that is kept goes into the option untrimmed,
        // and the same text is used to look up its label.
        if (text::isBlank(service.serviceCode)) continue;
        options.push_back({.value = service.serviceCode, .label = lookup.displayLabel(service.serviceCode)});
    }
    return options;
}

std::vector<SearchableSelectionOption> storeCategoryOptions(const StoreCategoryEditorOptions& options)
{
    std::vector<SearchableSelectionOption> result;
    // The ids and labels are parallel lists matched by position. Stopping at the shorter one keeps
    // both index reads in range: 5 ids with 4 labels give 4 options, and the fifth id is left out.
    const std::size_t count = std::min(options.categoryIDs.size(), options.displayOptions.size());
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        result.push_back({.value = options.categoryIDs[i], .label = options.displayOptions[i]});
    }
    return result;
}

const std::vector<SearchableSelectionOption>& countryOptions()
{
    // The lambda runs once, on the first call, and the language makes that initialisation
    // thread-safe. Later calls return the same list, so the reference can be kept while the
    // program runs.
    static const std::vector<SearchableSelectionOption> options = [] {
        std::vector<SearchableSelectionOption> result;
        for (const EbayCountryOption& country : EbayCountryResolver::supportedOptions()) {
            result.push_back({.value = country.code, .label = country.displayName});
        }
        return result;
    }();
    return options;
}

const std::vector<SearchableSelectionOption>& handlingTimeOptions()
{
    // The values are the day counts as text, not numbers, so a stored setting has to match them as
    // strings.
    static const std::vector<SearchableSelectionOption> options{{.value = "0", .label = "Same business day"},
                                                                {.value = "1", .label = "1 business day"},
                                                                {.value = "2", .label = "2 business days"},
                                                                {.value = "3", .label = "3 business days"}};
    return options;
}

const std::vector<SearchableSelectionOption>& returnsPaidByOptions()
{
    static const std::vector<SearchableSelectionOption> options{{.value = "Buyer", .label = "Buyer"},
                                                                {.value = "Seller", .label = "Seller"}};
    return options;
}

const std::vector<SearchableSelectionOption>& returnWindowOptions()
{
    // Copies the shared legacy pairs into the option type once; value and label stay separate
    // because the stored code differs from the text shown.
    static const std::vector<SearchableSelectionOption> options = [] {
        std::vector<SearchableSelectionOption> result;
        for (const EbayLegacyTradingOption& option :
             LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs()) {
            result.push_back({.value = option.value, .label = option.label});
        }
        return result;
    }();
    return options;
}

const std::vector<SearchableSelectionOption>& photosPerRowOptions()
{
    static const std::vector<SearchableSelectionOption> options = [] {
        std::vector<SearchableSelectionOption> result;
        for (RunPhotosPerRowOption option : allRunPhotosPerRowOptions) {
            // Copied into a string of its own because it fills both fields: the value stored for a
            // choice is the very text the seller sees.
            const std::string name(displayName(option));
            result.push_back({.value = name, .label = name});
        }
        return result;
    }();
    return options;
}

// Returns copies, so editing the result leaves the given list alone. No match gives an empty list,
// and the order of the input, including any pinned-first sorting, carries over.
std::vector<RunSetupTemplate> templatesForPreset(const std::vector<RunSetupTemplate>& templates, RunPresetID preset)
{
    std::vector<RunSetupTemplate> result;
    for (const RunSetupTemplate& candidate : templates) {
        if (candidate.presetID() == preset) result.push_back(candidate);
    }
    return result;
}

} // namespace quendral::RunSetupSheetRules
