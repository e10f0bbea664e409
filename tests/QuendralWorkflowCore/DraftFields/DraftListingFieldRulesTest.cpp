#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace quendral {
namespace {

namespace Rules = DraftListingFieldRules;
namespace Key = EbayDraftPublishFieldKey;

// What the seller left in a box is stored as it stands: past eBay's limit
// too, for readiness to name, and never trimmed.
TEST(DraftListingFieldRulesTest, AWriteKeepsTheSellersTextWholeWhateverItsLength)
{
    ListingEditorSnapshot snapshot;
    const std::string long81(81, 't');
    Rules::setSnapshotText(snapshot, &ListingEditorSnapshot::title, long81);
    EXPECT_EQ(snapshot.title, long81);
    Rules::setSnapshotText(snapshot, &ListingEditorSnapshot::sku, "  keep  ");
    EXPECT_EQ(snapshot.sku, "  keep  ");
    for (const char* name : {"Item Title", "eBay Title", "title", "Custom Label (SKU)", "SKU", "Brand"}) {
        SCOPED_TRACE(name);
        Rules::setAspectFieldValue(snapshot, name, long81);
        EXPECT_EQ(Rules::aspectFieldValue(snapshot, name), long81);
    }
}

TEST(DraftListingFieldRulesTest, ItemSpecificsKeepEmptyValuesWhilePublishFieldsDropThem)
{
    ListingEditorSnapshot snapshot;
    Rules::setAspectFieldValue(snapshot, "Brand", "");
    EXPECT_TRUE(snapshot.fieldValuesByName.contains("Brand"));
    // A second spelling's row cleared leaves nothing behind; the shown name keeps its empty value.
    snapshot.recommendedFieldNames = {"Color"};
    snapshot.fieldValuesByName["Color"] = "Blue";
    snapshot.fieldValuesByName["COLOR"] = "Teal";
    Rules::setAspectFieldValue(snapshot, "COLOR", "");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("COLOR"));
    Rules::setAspectFieldValue(snapshot, "Color", " ");
    EXPECT_TRUE(snapshot.fieldValuesByName.contains("Color"));

    Rules::setPublishFieldValue(snapshot, Key::listingDuration, " DAYS_7 ");
    EXPECT_EQ(Rules::publishFieldValue(snapshot, Key::listingDuration, "GTC"), "DAYS_7");
    Rules::setPublishFieldValue(snapshot, Key::listingDuration, "  ");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains(std::string(Key::listingDuration)));
    EXPECT_EQ(Rules::publishFieldValue(snapshot, Key::listingDuration, "GTC"), "GTC");
}

TEST(DraftListingFieldRulesTest, IdentifierFieldsShareTheDraftsIdentifier)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"UPC", " 012345678905 "}, {"EAN", "4006381333931"}};
    EXPECT_EQ(Rules::identifierFieldValue(snapshot, "UPC"), "012345678905");
    EXPECT_EQ(Rules::identifierFieldValue(snapshot, "EAN"), "4006381333931");

    Rules::setIdentifierFieldValue(snapshot, "EAN", " 5012345678900 ");
    EXPECT_EQ(snapshot.identifierType, "EAN");
    EXPECT_EQ(snapshot.identifierValue, "5012345678900");
    EXPECT_EQ(Rules::identifierFieldValue(snapshot, "UPC"), "5012345678900");

    Rules::setIdentifierFieldValue(snapshot, "UPC", "  ");
    EXPECT_EQ(snapshot.identifierType, "UPC");
    EXPECT_EQ(snapshot.identifierValue, "");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("UPC"));
    EXPECT_EQ(Rules::identifierFieldValue(snapshot, "EAN"), "5012345678900");
}

TEST(DraftListingFieldRulesTest, TheConditionIsCopiedIntoTheDraftsConditionField)
{
    ListingEditorSnapshot snapshot;
    snapshot.requiredFieldNames = {"Item Condition", "Graded"};
    Rules::setConditionValue(snapshot, " Graded ");
    EXPECT_EQ(snapshot.condition, "Graded");
    EXPECT_EQ(snapshot.fieldValuesByName["Item Condition"], "Graded");
    EXPECT_EQ(snapshot.fieldValuesByName["Graded"], "Yes");
    EXPECT_EQ(Rules::conditionValue(snapshot, DraftCategoryEditMetadata{}), "Graded");
    Rules::setConditionValue(snapshot, "");
    EXPECT_FALSE(snapshot.fieldValuesByName.contains("Item Condition"));
}

TEST(DraftListingFieldRulesTest, YesNoFieldsReadAffirmativeKeysAndAlwaysStoreText)
{
    ListingEditorSnapshot snapshot;
    const struct {
        std::string stored;
        bool expected;
    } cases[] = {{"Enabled", true}, {"Yes!", true}, {"no", false}, {"   ", true}};
    for (const auto& item : cases) {
        snapshot.fieldValuesByName[std::string(Key::allowOffers)] = item.stored;
        EXPECT_EQ(Rules::booleanFieldValue(snapshot, Key::allowOffers, true), item.expected) << item.stored;
    }
    Rules::setBooleanFieldValue(snapshot, Key::allowOffers, false);
    EXPECT_EQ(snapshot.fieldValuesByName[std::string(Key::allowOffers)], "false");
}

TEST(DraftListingFieldRulesTest, OptionsAreShownByLabelAndStoredByValue)
{
    const std::vector<std::string> allowed = {"GTC", "DAYS_7"};
    const auto label = [](std::string_view value) {
        return value == "GTC" ? std::string("Good 'Til Canceled") : value == "DAYS_7" ? "7 Days" : std::string(value);
    };
    ListingEditorSnapshot snapshot;
    EXPECT_EQ(Rules::mappedOptionLabel(snapshot, Key::listingDuration, "GTC", allowed, label), "Good 'Til Canceled");
    EXPECT_EQ(Rules::mappedOptionLabel(snapshot, Key::listingDuration, "", allowed, label), "");
    Rules::setMappedOption(snapshot, Key::listingDuration, "7 Days", allowed, true, label);
    EXPECT_EQ(snapshot.fieldValuesByName[std::string(Key::listingDuration)], "DAYS_7");
    Rules::setMappedOption(snapshot, Key::listingDuration, "Forever", allowed, false, label);
    EXPECT_EQ(snapshot.fieldValuesByName[std::string(Key::listingDuration)], "Forever");
    EXPECT_EQ(Rules::mappedOptionLabel(snapshot, Key::listingDuration, "GTC", allowed, label), "Forever");
    Rules::setMappedOption(snapshot, Key::listingDuration, "Forever", allowed, true, label);
    EXPECT_FALSE(snapshot.fieldValuesByName.contains(std::string(Key::listingDuration)));
    Rules::setMappedOption(snapshot, Key::listingDuration, "GTC", {}, true, label);
    EXPECT_FALSE(snapshot.fieldValuesByName.contains(std::string(Key::listingDuration)));
}

TEST(DraftListingFieldRulesTest, PoliciesAreShownByLabelAndStoredById)
{
    EbayPolicySummary standard;
    standard.policyID = "111";
    standard.name = "Standard";
    const std::vector<EbayPolicySummary> policies = {standard};
    ListingEditorSnapshot snapshot;
    const auto key = Key::fulfillmentPolicyID;

    EXPECT_EQ(Rules::policyLabel(snapshot, key, "111", policies), "Standard");
    snapshot.fieldValuesByName[std::string(key)] = "999";
    EXPECT_EQ(Rules::policyLabel(snapshot, key, "111", policies), "Unavailable policy [999]");
    snapshot.fieldValuesByName[std::string(key)] = "Shipping policy [123]";
    EXPECT_EQ(Rules::policyLabel(snapshot, key, "", policies), "Unavailable policy [123]");

    Rules::setPolicy(snapshot, key, "standard", policies, true);
    EXPECT_EQ(snapshot.fieldValuesByName[std::string(key)], "111");
    Rules::setPolicy(snapshot, key, "Other", policies, true);
    EXPECT_FALSE(snapshot.fieldValuesByName.contains(std::string(key)));
    // A stored label that quotes an id shows and stores that policy, never one
    // whose id is a part of it.
    EbayPolicySummary sixty;
    sixty.policyID = "60";
    sixty.name = "Sixty";
    EbayPolicySummary sixOhOne;
    sixOhOne.policyID = "601";
    sixOhOne.name = "Six Oh One";
    const std::vector<EbayPolicySummary> numbered = {sixty, sixOhOne};
    snapshot.fieldValuesByName[std::string(key)] = "Shipping 601";
    EXPECT_EQ(Rules::policyLabel(snapshot, key, "", numbered), "Six Oh One");
    Rules::setPolicy(snapshot, key, "Shipping 601", numbered, true);
    EXPECT_EQ(snapshot.fieldValuesByName[std::string(key)], "601");
    Rules::setPolicy(snapshot, key, "Shipping 6012", numbered, true);
    EXPECT_FALSE(snapshot.fieldValuesByName.contains(std::string(key)));
    // No policies loaded: what was typed is kept even when only known policies count.
    Rules::setPolicy(snapshot, key, "Other", {}, true);
    EXPECT_EQ(snapshot.fieldValuesByName[std::string(key)], "Other");
}

} // namespace
} // namespace quendral
