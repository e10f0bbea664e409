#include "QuendralWorkflowCore/RunSetup/RunSetupSheetRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = RunSetupSheetRules;
using Kind = Rules::FormSectionKind;

const RunPresetDefinition& draftBuilder() { return runPresetDefinition(RunPresetID::generalItemIdentification); }
const RunPresetDefinition& fastID() { return runPresetDefinition(RunPresetID::fastItemIdentification); }

std::vector<std::string> titles(const std::vector<Rules::FormSection>& sections)
{
    std::vector<std::string> result;
    for (const Rules::FormSection& section : sections) result.push_back(section.title);
    return result;
}

TEST(RunSetupSheetRulesTest, PresetFlagsAndHeader)
{
    EXPECT_FALSE(Rules::showsCategoryDefaults(fastID()));
    EXPECT_FALSE(Rules::showsDraftDefaults(fastID()));
    EXPECT_TRUE(Rules::showsCategoryDefaults(draftBuilder()));
    EXPECT_TRUE(Rules::showsDraftDefaults(draftBuilder()));
    // Neither built-in preset names a category of its own; one that does (even padded) has a fixed category.
    EXPECT_FALSE(Rules::hasFixedCategory(fastID()));
    EXPECT_FALSE(Rules::hasFixedCategory(draftBuilder()));
    RunPresetDefinition fixed = draftBuilder();
    fixed.fixedCategoryID = "  \n";
    EXPECT_FALSE(Rules::hasFixedCategory(fixed));
    fixed.fixedCategoryID = " 261068 ";
    EXPECT_TRUE(Rules::hasFixedCategory(fixed));

    EXPECT_EQ(fastID().setupTitle, "Fast ID Setup");
    EXPECT_FALSE(Rules::showsSetupDescription(fastID()));
    EXPECT_EQ(draftBuilder().setupTitle, "Draft Builder Setup");
    EXPECT_TRUE(Rules::showsSetupDescription(draftBuilder()));

    RunSetupTemplate pinned{.name = "Vintage Cameras", .isPinned = true};
    EXPECT_EQ(Rules::templateBanner(pinned),
              (Rules::TemplateBanner{"pin.circle.fill",
                                     "Template in use: Vintage Cameras \u2022 Save Template updates it in place."}));
    pinned.isPinned = false;
    EXPECT_EQ(Rules::templateBanner(pinned).symbolName, "bookmark.circle.fill");
}

TEST(RunSetupSheetRulesTest, SectionsInOrderPerPreset)
{
    const auto builder = Rules::formSections(draftBuilder(), true, true, false);
    EXPECT_EQ(titles(builder), (std::vector<std::string>{"Instructions", "Listing Description", "AI Provider",
                                                         "Photos Per Group", "Category Defaults", "Draft Defaults"}));
    EXPECT_EQ(builder.front().subtitle, "Applied before Draft Builder begins.");
    EXPECT_EQ(builder[4].subtitle, "Choose an eBay category for this Draft Builder setup, then set any required or "
                                   "recommended defaults plus visible dependent fields.");
    EXPECT_EQ(Rules::formSections(draftBuilder(), true, true, true)[4].subtitle,
              "This Draft Builder setup is locked to one eBay category. Defaults come from that taxonomy, including "
              "dependent required fields.");

    const auto fast = Rules::formSections(fastID(), false, false, false);
    EXPECT_EQ(titles(fast), (std::vector<std::string>{"Instructions", "Fast ID Mode", "AI Provider", "Photos Per Group",
                                                      "Category Suggestions"}));
    EXPECT_EQ(fast[1].kind, Kind::fastIDMode);
    EXPECT_EQ(fast[4].kind, Kind::categorySuggestions);
    EXPECT_EQ(Rules::sectionKindName(Kind::categorySuggestions), "categorySuggestions");
    // The two defaults sections follow their flags only.
    EXPECT_EQ(Rules::formSections(draftBuilder(), false, false, false).size(), 4U);
}

TEST(RunSetupSheetRulesTest, DraftDefaultsModeAndTaskKey)
{
    EXPECT_EQ(Rules::draftDefaultsMode(std::nullopt), EbayDraftPublishStructureMode::businessPolicies);
    EbayAccountDataSnapshot account;
    account.sellerProfileOptedIn = true;
    EXPECT_EQ(Rules::draftDefaultsMode(account), EbayDraftPublishStructureMode::businessPolicies);
    account.sellerProfileOptedIn = false;
    EXPECT_EQ(Rules::draftDefaultsMode(account), EbayDraftPublishStructureMode::legacyTrading);

    EXPECT_EQ(
        Rules::draftDefaultsTaskKey(EbayEnvironment::production, "", EbayDraftPublishStructureMode::businessPolicies),
        "production||businessPolicies");
    EXPECT_EQ(Rules::draftDefaultsTaskKey(EbayEnvironment::production, "EBAY_GB",
                                          EbayDraftPublishStructureMode::legacyTrading),
              "production|EBAY_GB|legacyTrading");
    EXPECT_TRUE(Rules::draftDefaultsTaskLoadsCatalog(EbayDraftPublishStructureMode::legacyTrading));
    EXPECT_FALSE(Rules::draftDefaultsTaskLoadsCatalog(EbayDraftPublishStructureMode::businessPolicies));
}

TEST(RunSetupSheetRulesTest, CategoryLabelJoinsPathSegments)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Cameras \\ Film Cameras \\ Rangefinders", "Cameras > Film Cameras > Rangefinders"},
        {"Cameras\\Film Cameras\\Rangefinders", "Cameras > Film Cameras > Rangefinders"},
        {"  \n ", ""},
        {"", ""},
        // Both kinds: only the spaced separators are replaced.
        {"Toys \\ Action\\Figures \\ Lots", "Toys > Action\\Figures > Lots"},
        {"  Books \\ Fiction \n", "Books > Fiction"},
    };
    for (const auto& [path, label] : cases) EXPECT_EQ(Rules::selectedCategoryLabel(path), label) << path;
}

TEST(RunSetupSheetRulesTest, ShippingRateTypeFollowsFreeShipping)
{
    EXPECT_EQ(Rules::shippingRateType(true, "calculated"), EbayLegacyShippingRateType::flat);
    EXPECT_EQ(Rules::shippingRateType(false, "calculated"), EbayLegacyShippingRateType::calculated);
    EXPECT_EQ(Rules::shippingRateType(false, "freight"), EbayLegacyShippingRateType::flat);
    EXPECT_EQ(Rules::shippingRateType(false, ""), EbayLegacyShippingRateType::flat);
}

TEST(RunSetupSheetRulesTest, OptionListsKeepTheirOrderAndLabels)
{
    const std::vector<EbayPolicySummary> policies{
        {.policyID = "P1", .name = "  Ground  "}, {.policyID = "P2", .name = " \t "}, {.policyID = "P3", .name = ""}};
    EXPECT_EQ(
        Rules::policyOptions(policies),
        (std::vector<SearchableSelectionOption>{{"P1", "Ground"}, {"P2", "Unnamed policy"}, {"P3", "Unnamed policy"}}));

    EXPECT_EQ(
        Rules::handlingTimeOptions(),
        (std::vector<SearchableSelectionOption>{
            {"0", "Same business day"}, {"1", "1 business day"}, {"2", "2 business days"}, {"3", "3 business days"}}));
    EXPECT_EQ(Rules::returnsPaidByOptions(),
              (std::vector<SearchableSelectionOption>{{"Buyer", "Buyer"}, {"Seller", "Seller"}}));
    const auto& photos = Rules::photosPerRowOptions();
    ASSERT_EQ(photos.size(), 13U);
    EXPECT_EQ(photos.front(), (SearchableSelectionOption{"Custom", "Custom"}));
    EXPECT_EQ(photos[1], (SearchableSelectionOption{"1", "1"}));
    EXPECT_EQ(photos.back(), (SearchableSelectionOption{"12", "12"}));
    EXPECT_EQ(Rules::returnWindowOptions().front().value, "Days_14");
    EXPECT_FALSE(Rules::countryOptions().empty());

    // A service without a code is left out and shifts no label; shared names carry their code.
    const std::vector<EbayShippingServiceSummary> services{
        {.serviceCode = "", .description = "Broken"},
        {.serviceCode = "USPSGround", .description = "Ground"},
        {.serviceCode = "UPSGround", .description = "Ground"},
        {.serviceCode = "USPSPriority", .description = "Priority Mail"}};
    const auto options = Rules::serviceOptions(services);
    ASSERT_EQ(options.size(), 3U);
    EXPECT_EQ(options[0].value, "USPSGround");
    EXPECT_EQ(options[0].label, "Ground [USPSGround]");
    EXPECT_EQ(options[2], (SearchableSelectionOption{"USPSPriority", "Priority Mail"}));

    EXPECT_EQ(Rules::storeCategoryOptions({.categoryIDs = {"1", "2"}, .displayOptions = {"Shirts", "Shirts > Tees"}}),
              (std::vector<SearchableSelectionOption>{{"1", "Shirts"}, {"2", "Shirts > Tees"}}));
}

TEST(RunSetupSheetRulesTest, TemplatesOfThePresetKeepTheirOrder)
{
    auto make = [](std::string name, RunPresetID preset) {
        RunSetupTemplate value{.name = std::move(name)};
        value.configuration.presetID = preset;
        return value;
    };
    const std::vector<RunSetupTemplate> templates{make("B", RunPresetID::generalItemIdentification),
                                                  make("F", RunPresetID::fastItemIdentification),
                                                  make("A", RunPresetID::generalItemIdentification)};
    const auto builder = Rules::templatesForPreset(templates, RunPresetID::generalItemIdentification);
    ASSERT_EQ(builder.size(), 2U);
    EXPECT_EQ(builder[0].name, "B");
    EXPECT_EQ(builder[1].name, "A");
    EXPECT_EQ(Rules::templatesForPreset(templates, RunPresetID::fastItemIdentification).size(), 1U);
}

} // namespace
} // namespace quendral
