// Field bindings over the real working copies: what a control shows, what a
// write makes of the draft, and that a write reaches the store only through
// the autosave.

#include "QuendralMornex/DraftWorkingCopies/DraftFieldBinding.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftWorkingCopies/CustomItemSpecifics.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;
using Kind = DraftFieldBinding::Kind;

struct DraftFieldBindingTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass desk lamp");
    SavedListingDraft legacy = makeLegacyDraft();

    DraftFieldBindingTest() { open({lamp, legacy}); }

    SavedListingDraft makeLegacyDraft()
    {
        SavedListingDraft draft = makeSavedDraft("Cast iron skillet");
        draft.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        draft.editorSnapshot.fieldValuesByName = {{std::string(Key::legacyShippingServiceCode), "USPSGround"},
                                                  {std::string(Key::legacyShippingCost), "5.95"},
                                                  {std::string(Key::legacyShippingRateType), "flat"},
                                                  {std::string(Key::legacyFreeShipping), "false"}};
        TradingShippingDetailsSnapshot details;
        details.shippingType = "Flat";
        details.domesticServices.resize(1);
        details.domesticServices[0].serviceCode = "USPSGround";
        details.domesticServices[0].cost = "5.95";
        details.domesticServices[0].freeShipping = false;
        details.domesticServices[0].priority = 1;
        draft.legacyShippingDetails = details;
        return draft;
    }

    std::unique_ptr<DraftFieldBinding> bind(const SavedListingDraft& draft, Kind kind, const QString& key)
    {
        auto binding = std::make_unique<DraftFieldBinding>();
        binding->setStore(&store());
        binding->setWorkingCopies(&copies());
        binding->setDraftID(QString::fromStdString(draft.id.uuidString()));
        binding->setKind(kind);
        binding->setFieldKey(key);
        return binding;
    }

    std::string workingField(const Uuid& id, std::string_view key)
    {
        const auto values = copies().savedDraftSnapshot(id, {}).fieldValuesByName;
        const auto found = values.find(std::string(key));
        return found == values.end() ? "<absent>" : found->second;
    }
};

TEST_F(DraftFieldBindingTest, AWriteChangesOnlyTheWorkingCopyAndTheAutosaveStoresItOnce)
{
    auto title = bind(lamp, Kind::SnapshotText, "title");
    title->setMaxLength(80);
    EXPECT_EQ(title->value().toString(), "Brass desk lamp");

    QSignalSpy changes(title.get(), &DraftFieldBinding::valueChanged);
    title->setValue(QString(90, QChar('x')));
    EXPECT_EQ(title->value().toString(), QString(80, QChar('x')));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp");
    EXPECT_EQ(*savedDraftWrites, 0);

    timers->advance(1200ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, std::string(80, 'x'));
}

TEST_F(DraftFieldBindingTest, TwoControlsOfOneDraftSeeEachOthersWritesAndOtherDraftsStayQuiet)
{
    auto first = bind(lamp, Kind::ItemSpecific, "Brand");
    auto second = bind(lamp, Kind::ItemSpecific, "Brand");
    auto other = bind(legacy, Kind::ItemSpecific, "Brand");
    QSignalSpy otherChanges(other.get(), &DraftFieldBinding::valueChanged);
    first->setValue("Acme");
    EXPECT_EQ(second->value().toString(), "Acme");
    EXPECT_EQ(other->value().toString(), "");
    EXPECT_EQ(otherChanges.count(), 0);
}

TEST_F(DraftFieldBindingTest, AmountsReadADecimalCommaAndFocusedFieldsKeepIt)
{
    auto price = bind(lamp, Kind::SnapshotText, "listPrice");
    price->setInputFilter(DraftFieldBinding::InputFilter::Money);
    price->setValue("12,50");
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, {}).listPrice, "12.50");
    EXPECT_EQ(price->keystrokeText("$12,"), "12,");
    price->setValue("1,234.567");
    EXPECT_EQ(price->value().toString(), "1234.56");

    auto weight = bind(lamp, Kind::PublishField, QString::fromUtf8(Key::offerMinimumAmount.data()));
    weight->setInputFilter(DraftFieldBinding::InputFilter::Decimal);
    weight->setValue(" 7,5 ");
    EXPECT_EQ(workingField(lamp.id, Key::offerMinimumAmount), "7.5");
}

TEST_F(DraftFieldBindingTest, ADomesticShippingCostWritesTheDetailsAndTheFlatFields)
{
    auto cost = bind(legacy, Kind::LegacyServiceText, "cost");
    cost->setInputFilter(DraftFieldBinding::InputFilter::Money);
    EXPECT_EQ(cost->value().toString(), "5.95");
    cost->setValue("12,50");
    EXPECT_EQ(cost->value().toString(), "12.50");
    EXPECT_EQ(workingField(legacy.id, Key::legacyShippingCost), "12.50");
    const auto details = copies().savedDraftLegacyShippingDetails(legacy.id, {});
    ASSERT_TRUE(details);
    EXPECT_EQ(details->domesticServices.at(0).cost, "12.50");

    auto free = bind(legacy, Kind::LegacyServiceFreeShipping, {});
    free->setValue(true);
    EXPECT_EQ(workingField(legacy.id, Key::legacyFreeShipping), "true");
    EXPECT_EQ(workingField(legacy.id, Key::legacyShippingCost), "0");

    auto international = bind(legacy, Kind::InternationalShipping, {});
    international->setValue(true);
    EXPECT_TRUE(international->value().toBool());
    auto coverage = bind(legacy, Kind::LegacyLocations, "shipToLocations");
    EXPECT_EQ(coverage->value().toString(), "Worldwide");

    timers->advance(1200ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
    ASSERT_TRUE(stored(legacy.id).legacyShippingDetails);
    EXPECT_EQ(stored(legacy.id).legacyShippingDetails->internationalServices.size(), 1u);
    EXPECT_EQ(stored(legacy.id).editorSnapshot.fieldValuesByName.at(std::string(Key::legacyFreeShipping)), "true");
}

TEST_F(DraftFieldBindingTest, PackageWeightBoxesWriteAPlainCombinedWeight)
{
    auto pounds = bind(lamp, Kind::PackageWeightPrimary, {});
    auto ounces = bind(lamp, Kind::PackageWeightSecondary, {});
    pounds->setMarketplaceID("EBAY_US");
    ounces->setMarketplaceID("EBAY_US");
    pounds->setValue("3");
    ounces->setValue("6");
    EXPECT_EQ(workingField(lamp.id, Key::packageWeightValue), "3.375");
    EXPECT_EQ(workingField(lamp.id, Key::packageWeightUnit), "POUND");
    EXPECT_EQ(pounds->value().toString(), "3");
    EXPECT_EQ(ounces->value().toString(), "6");
}

TEST_F(DraftFieldBindingTest, CustomItemSpecificsSaveThroughTheWorkingCopyOrExplainWhyNot)
{
    CustomItemSpecifics& specifics = *view->customItemSpecifics();
    const CustomItemSpecificEditorContext context(lamp.id, lamp.editorSnapshot, {}, std::nullopt, "", "");
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.customItemSpecificEditorContext = context; });

    EXPECT_FALSE(specifics.save("SKU", "x"));
    EXPECT_EQ(store().lastErrorMessageText(),
              "This field is already managed by the category. Use the standard item specifics section instead.");
    EXPECT_TRUE(view->viewState().operationsState().customItemSpecificEditorContext);

    EXPECT_TRUE(specifics.save(" Pattern ", "Striped"));
    EXPECT_FALSE(view->viewState().operationsState().customItemSpecificEditorContext);
    EXPECT_EQ(workingField(lamp.id, "Pattern"), "Striped");
    EXPECT_EQ(stored(lamp.id).editorSnapshot.optionalFieldNames.size(), 0u);

    specifics.deleteCustomItemSpecific(QString::fromStdString(lamp.id.uuidString()), "pattern");
    EXPECT_EQ(workingField(lamp.id, "Pattern"), "<absent>");
}

} // namespace
} // namespace quendral
