// The draft editor's legacy Shipping content over the main view's real
// working copies: international shipping switched on and off, the return
// pickers hidden with their values kept, the handling time reaching the
// stored draft by the autosave, and calculated rates marking the package rows
// required.

#include "QuendralMornex/DraftSections/DraftLegacyShippingMode.h"

#include <gtest/gtest.h>

#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;
using Row = DraftLegacyShippingMode::Row;

// Opens a legacy draft with one flat-rate domestic service in the shipping section, changes it
// through the rows of the legacy mode object, and compares what the rows show with what the draft
// holds. An edit lands first in the working copy, where workingField reads the values stored by
// name and workingDetails reads the structured shipping details. The stored draft follows once the
// test moves its timers on. The mode object is fetched once in the constructor and is still used
// after the section has opened another draft, so the tests count on it staying the same object.
class DraftLegacyShippingModeTest : public ::testing::Test, public test_support::DraftEditingTestFixture {
protected:
    // Initialised after the bases and before the constructor body, so legacyDraft may use the
    // fixture bases and its own locals but not other or legacyMode, which are not set at that
    // point.
    SavedListingDraft draft = legacyDraft();
    SavedListingDraft other = makeSavedDraft("Enamel dutch oven");
    DraftLegacyShippingMode* legacyMode = nullptr;

    DraftLegacyShippingModeTest()
    {
        // Both drafts have to be in place before openDraft, which is given just an id. The second
        // one serves the test that changes drafts while the section is open.
        open({draft, other});
        EXPECT_TRUE(section().openDraft(QString::fromStdString(draft.id.uuidString()), QStringLiteral("EBAY_US")));
        // The cast gives null unless the section hands out a DraftLegacyShippingMode, and mode()
        // dereferences the result, so the tests depend on the draft having opened in legacy mode.
        legacyMode = qobject_cast<DraftLegacyShippingMode*>(section().legacyMode());
    }

    DraftShippingSection& section() { return *view->draftShippingSection(); }
    DraftLegacyShippingMode& mode() { return *legacyMode; }

    // Describes one service twice, as plain field values and as a structured entry: USPSGround at
    // 5.95, flat, not free. Keep both in step when changing either, or the draft contradicts
    // itself.
    SavedListingDraft legacyDraft()
    {
        SavedListingDraft legacy = makeSavedDraft("Cast iron skillet");
        legacy.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        legacy.editorSnapshot.fieldValuesByName = {{std::string(Key::legacyShippingServiceCode), "USPSGround"},
                                                   {std::string(Key::legacyShippingCost), "5.95"},
                                                   {std::string(Key::legacyShippingRateType), "flat"},
                                                   {std::string(Key::legacyFreeShipping), "false"}};
        TradingShippingDetailsSnapshot details;
        details.shippingType = "Flat";
        details.domesticServices = {LegacyShippingWorkingDetails::blankServiceEntry(1)};
        details.domesticServices[0].serviceCode = "USPSGround";
        details.domesticServices[0].cost = "5.95";
        details.domesticServices[0].freeShipping = false;
        legacy.legacyShippingDetails = details;
        return legacy;
    }

    // Reads the working copy, not the stored draft. A missing key comes back as "<absent>", which
    // keeps it apart from a key stored with empty text.
    std::string workingField(std::string_view key)
    {
        const auto values = copies().savedDraftSnapshot(draft.id, {}).fieldValuesByName;
        const auto found = values.find(std::string(key));
        return found == values.end() ? "<absent>" : found->second;
    }
    // A draft without details reads as a default-constructed snapshot, so callers can look at its
    // members without testing for a value first.
    TradingShippingDetailsSnapshot workingDetails()
    {
        return copies().savedDraftLegacyShippingDetails(draft.id, {}).value_or(TradingShippingDetailsSnapshot{});
    }
};

TEST_F(DraftLegacyShippingModeTest, SwitchingInternationalShippingOnStartsFromWorldwideAndOffClearsIt)
{
    ASSERT_TRUE(section().isLegacyMode());
    ASSERT_EQ(mode().draftID(), QString::fromStdString(draft.id.uuidString()));
    EXPECT_FALSE(mode().showsInternationalBlock());
    EXPECT_EQ(mode().internationalShipping()->value(), QVariant(false));
    EXPECT_EQ(mode().internationalRows()->count(), 0);
    // Kept so that the test can ask for a higher revision after the edit without fixing how many
    // steps one edit takes.
    const int before = mode().revision();

    // One write has several effects: the coverage becomes Worldwide, one service row appears, and
    // the international side takes the flat rate of the domestic side, so the combined shipping
    // type stays "Flat".
    mode().internationalShipping()->setValue(true);
    EXPECT_GT(mode().revision(), before) << "the card is told";
    EXPECT_TRUE(mode().showsInternationalBlock());
    EXPECT_EQ(mode().coverage()->value().toString(), QStringLiteral("Worldwide"));
    // An assertion that stops the test, because row(0) below needs a row to exist.
    ASSERT_EQ(mode().internationalRows()->count(), 1);
    EXPECT_EQ(mode().internationalRows()->row(0).title, "International Service 1");
    EXPECT_EQ(mode().internationalRows()->row(0).destinationsText, "Worldwide");
    EXPECT_EQ(workingDetails().shippingType, "Flat") << "both sides flat";
    EXPECT_EQ(mode().internationalRateType()->value().toString(), QStringLiteral("Flat rate"));
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(draft.id));

    // Narrowing the coverage and excluding a country, then switching off: all of it goes.
    mode().coverage()->setValue(QStringLiteral("Europe"));
    mode().exclusions()->setValue(QStringLiteral("Russia"));
    // Nothing was set on the service row itself. Its destinations follow the coverage from
    // Worldwide to Europe.
    EXPECT_EQ(mode().internationalRows()->row(0).destinationsText, "Europe");
    mode().internationalShipping()->setValue(false);
    EXPECT_FALSE(mode().showsInternationalBlock());
    EXPECT_EQ(mode().internationalRows()->count(), 0);
    // Hiding the block is not enough. The lists in the working details have to be empty as well,
    // or the draft would still carry Europe and the excluded country.
    EXPECT_TRUE(workingDetails().shipToLocations.empty());
    EXPECT_TRUE(workingDetails().excludeShipToLocations.empty());
    EXPECT_EQ(mode().coverage()->value().toString(), QString());

    // On again: Worldwide and one blank service, not the old coverage.
    mode().internationalShipping()->setValue(true);
    EXPECT_EQ(mode().coverage()->value().toString(), QStringLiteral("Worldwide"));
    EXPECT_EQ(mode().exclusions()->value().toString(), QString());
    ASSERT_EQ(mode().internationalRows()->count(), 1);
    EXPECT_EQ(mode().internationalRows()->row(0).serviceLabel, "");
}

// The accepted flag alone decides whether the return terms are shown. The window and the payer
// live under their own keys, so clearing the flag leaves them in place and setting it again brings
// the same labels back.
TEST_F(DraftLegacyShippingModeTest, ReturnPickersShowOnlyWhileReturnsAreAcceptedAndKeepTheirValuesWhenHidden)
{
    EXPECT_FALSE(mode().returnsAccepted());
    EXPECT_FALSE(mode().showsReturnTerms());
    EXPECT_EQ(mode().fieldText(Row::ReturnWindow), "");

    mode().setReturnsAccepted(true);
    EXPECT_TRUE(mode().showsReturnTerms());
    EXPECT_EQ(workingField(Key::legacyReturnsAccepted), "true");
    // The row takes the label and stores a code: "30 days" becomes "Days_30", and reading the row
    // turns it back into "30 days". "Buyer" is the same text in both directions.
    mode().setFieldText(Row::ReturnWindow, "30 days");
    mode().setFieldText(Row::ReturnShippingPaidBy, "Buyer");
    EXPECT_EQ(workingField(Key::legacyReturnWindow), "Days_30");
    EXPECT_EQ(workingField(Key::legacyReturnShippingCostPayer), "Buyer");

    mode().setReturnsAccepted(false);
    EXPECT_FALSE(mode().showsReturnTerms());
    EXPECT_EQ(workingField(Key::legacyReturnsAccepted), "false") << "the key stays, written false";
    EXPECT_EQ(workingField(Key::legacyReturnWindow), "Days_30");
    EXPECT_EQ(workingField(Key::legacyReturnShippingCostPayer), "Buyer");

    mode().setReturnsAccepted(true);
    EXPECT_EQ(mode().fieldText(Row::ReturnWindow), "30 days");
    EXPECT_EQ(mode().fieldText(Row::ReturnShippingPaidBy), "Buyer");
}

TEST_F(DraftLegacyShippingModeTest, TheLocationRowsAndHandlingTimeReachTheStoredDraftByTheAutosave)
{
    EXPECT_EQ(mode().fieldText(Row::HandlingTime), "");
    // Labels and typed text are converted on the way in. "1 business day" ends up as "1", the item
    // location loses its outer spaces, " 97#201 " loses its spaces and the # sign to become
    // "97201", and "United States" becomes "US".
    mode().setFieldText(Row::HandlingTime, "1 business day");
    mode().setFieldText(Row::ItemLocation, "  Portland, OR ");
    mode().setFieldText(Row::PostalCode, " 97#201 ");
    mode().setFieldText(Row::Country, "United States");
    EXPECT_EQ(mode().fieldText(Row::HandlingTime), "1 business day");
    EXPECT_EQ(mode().fieldText(Row::Country), "United States");
    EXPECT_EQ(workingField(Key::legacyPostalCode), "97201");
    EXPECT_EQ(workingField(Key::legacyCountry), "US");
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(draft.id));

    // Up to here the edits exist just in the working copy. The timers are moved on by 1200 ms and
    // settle() is called before the stored draft is read.
    timers->advance(1200ms);
    settle();
    const auto& values = stored(draft.id).editorSnapshot.fieldValuesByName;
    EXPECT_EQ(values.at(std::string(Key::legacyDispatchTimeMax)), "1");
    EXPECT_EQ(values.at(std::string(Key::legacyLocationName)), "Portland, OR");
    EXPECT_EQ(values.at(std::string(Key::legacyCountry)), "US");
    // The flag was true after the edits and has to drop once they are stored, otherwise the draft
    // would still count as changed.
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(draft.id));
}

// A calculated rate on one side is enough to require the package rows, so the requirement may fall
// away only when both sides are flat again.
TEST_F(DraftLegacyShippingModeTest, CalculatedRatesOnEitherSideMarkThePackageRowsRequired)
{
    EXPECT_FALSE(mode().packageRowsRequired());
    mode().domesticRateType()->setValue(QStringLiteral("Calculated"));
    EXPECT_TRUE(mode().packageRowsRequired());
    EXPECT_EQ(mode().domesticRows()->rateType(), EbayLegacyShippingRateType::calculated);
    EXPECT_EQ(workingDetails().shippingType, "Calculated");

    // The order matters. International shipping takes over the domestic rate at the moment it is
    // switched on, so the domestic side must already be calculated. Setting the domestic side back
    // to flat then leaves a mixed type, and the last change makes both sides flat.
    mode().internationalShipping()->setValue(true);
    mode().domesticRateType()->setValue(QStringLiteral("Flat rate"));
    EXPECT_EQ(workingDetails().shippingType, "FlatDomesticCalculatedInternational")
        << "switching on kept the calculated rate for both sides";
    EXPECT_TRUE(mode().packageRowsRequired());
    mode().internationalRateType()->setValue(QStringLiteral("Flat rate"));
    EXPECT_FALSE(mode().packageRowsRequired());
    EXPECT_EQ(workingDetails().shippingType, "Flat");
}

TEST_F(DraftLegacyShippingModeTest, ServiceRowsFollowEditsMadeThroughThemAndElsewhere)
{
    ASSERT_EQ(mode().domesticRows()->count(), 1);
    EXPECT_EQ(mode().domesticRows()->row(0).cost, "5.95");
    mode().domesticRows()->addService();
    ASSERT_EQ(mode().domesticRows()->count(), 2);
    EXPECT_EQ(mode().domesticRows()->row(1).title, "Domestic Service 2");

    // A quantity above one asks for the additional cost even at calculated rates.
    mode().domesticRateType()->setValue(QStringLiteral("Calculated"));
    EXPECT_FALSE(mode().domesticRows()->row(0).showsAdditionalCost);
    // The quantity is edited through the working copies and not through the card, so the row can
    // show the additional cost only by following changes made elsewhere.
    copies().editSavedDraftWorkingSnapshot(draft.id, {}, [](ListingEditorSnapshot& snapshot) {
        snapshot.fieldValuesByName[std::string(Key::availableQuantity)] = "2";
    });
    EXPECT_TRUE(mode().domesticRows()->row(0).showsAdditionalCost);

    // Another draft: the rows are the other draft's.
    ASSERT_TRUE(section().openDraft(QString::fromStdString(other.id.uuidString()), QStringLiteral("EBAY_US")));
    EXPECT_EQ(mode().draftID(), QString::fromStdString(other.id.uuidString()));
    ASSERT_TRUE(mode().domesticRows());
    // At most one row is accepted, and its cost must be empty, so neither the service added above
    // nor the 5.95 of the first draft can remain on screen.
    EXPECT_LE(mode().domesticRows()->count(), 1);
    for (int index = 0; index < mode().domesticRows()->count(); ++index) {
        EXPECT_EQ(mode().domesticRows()->row(index).cost, "");
    }
}

} // namespace
} // namespace quendral
