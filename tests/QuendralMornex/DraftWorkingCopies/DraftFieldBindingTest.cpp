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
#include "QuendralMornex/DraftWorkingCopies/PackageUnitCases.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLBuilder.h"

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
    // The box refuses growth past its limit; what it hands the binding is stored whole.
    title->setValue(QString(90, QChar('x')));
    EXPECT_EQ(title->value().toString(), QString(90, QChar('x')));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp");
    EXPECT_EQ(*savedDraftWrites, 0);

    timers->advance(1200ms);
    settle();
    EXPECT_EQ(*savedDraftWrites, 1);
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, std::string(90, 'x'));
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

/// The package block a Trading publish of this snapshot sends, read by the
/// publish's own rules (its reading of the texts and units, then the XML).
/// The package block a publish on the marketplace sends, or the sentence
/// that refuses the package (the upload's and readiness's one-system rule).
std::string publishedPackageBlock(const ListingEditorSnapshot& snapshot, const std::string& marketplaceID)
{
    const auto field = [&](std::string_view key) {
        const auto found = snapshot.fieldValuesByName.find(std::string(key));
        return found == snapshot.fieldValuesByName.end() ? std::string() : found->second;
    };
    namespace Publish = DraftCategoryFieldValueRules;
    const auto package = Publish::resolvedDraftPackageWeightAndSize(
        {.weight = field(Key::packageWeightValue),
         .weightUnit = Publish::resolvedDraftPackageWeightUnit(field(Key::packageWeightUnit)),
         .length = field(Key::packageDimensionLength),
         .width = field(Key::packageDimensionWidth),
         .height = field(Key::packageDimensionHeight),
         .dimensionUnit = Publish::resolvedDraftPackageDimensionUnit(field(Key::packageDimensionUnit))});
    if (!package) return {};
    const auto system = PackageMeasurementSystemRules::resolvedPackageSystem(
        {.hasWeight = package->weightValue.has_value(),
         .weightUnit = package->weightUnit.value_or(""),
         .hasDimensions = package->length.has_value(),
         .dimensionUnit = package->dimensionUnit.value_or("")},
        marketplaceID);
    if (!system.refusal.empty()) return system.refusal;
    return EbayTradingXMLBuilder::shippingPackageDetailsXML(
        {.packageWeightValue = package->weightValue,
         .packageWeightUnit = package->weightUnit.value_or(""),
         .packageLength = package->length,
         .packageWidth = package->width,
         .packageHeight = package->height,
         .packageDimensionUnit = package->dimensionUnit.value_or("")});
}

// Every package box shows its number under the caption of the unit it is
// stored in, on every marketplace the editors pass (none signed in, US, GB,
// DE); typing into one box leaves the others' size alone; and what the boxes
// say is what a Trading publish sends. Before, a caller's marketplace
// captioned the boxes: 12 x 9 x 4 inches showed as centimetres, and typing a
// height stored all three in centimetres.
TEST_F(DraftFieldBindingTest, PackageBoxesShowAndWriteTheUnitTheDraftHoldsOnEveryMarketplace)
{
    // What a publish sends once "5" is the height and "4" the secondary box:
    // weight and dimensions in one system, on a site that reads it; a package
    // stored in two systems, or in one its site does not read, is refused
    // with its units named, never sent to be read as another.
    const struct Sent {
        const char* major;
        const char* minor;
        const char* measurementUnit;
        /// On every marketplace, else only where the site reads another system.
        const char* refusal;
        bool refusedEverywhere;
    } sentFor[] = {
        {R"(<WeightMajor unit="lbs">1<)", R"(<WeightMinor unit="oz">4<)", "English",
         "Package weight is in pounds, but eBay ", false},
        {"", "", "", "Package weight is in pounds but its dimensions are in centimeters", true},
        {"", "", "", "Package weight is in kilograms but its dimensions are in inches", true},
        {R"(<WeightMajor unit="kg">0<)", R"(<WeightMinor unit="gr">4<)", "Metric",
         "Package weight is in kilograms, but eBay United States", false},
    };
    const auto& cases = test_support::packageUnitCases();
    ASSERT_EQ(cases.size(), std::size(sentFor));
    std::vector<SavedListingDraft> drafts;
    for (const auto& c : cases) {
        SavedListingDraft draft = makeSavedDraft(std::string("Parcel in ") + c.weightUnit);
        for (const auto& [key, value] : c.fields()) draft.editorSnapshot.fieldValuesByName[key] = value;
        drafts.push_back(draft);
    }
    SavedListingDraft empty = makeSavedDraft("Parcel not yet weighed");
    drafts.push_back(empty);

    for (const std::string& marketplace : test_support::packageUnitMarketplaces()) {
        view.reset(); // the last marketplace's edits go with its view
        open(drafts);
        const auto boxes = [&](const SavedListingDraft& draft) {
            std::vector<std::unique_ptr<DraftFieldBinding>> made;
            made.push_back(bind(draft, Kind::PackageWeightPrimary, {}));
            made.push_back(bind(draft, Kind::PackageWeightSecondary, {}));
            for (const auto key :
                 {Key::packageDimensionLength, Key::packageDimensionWidth, Key::packageDimensionHeight})
                made.push_back(bind(draft, Kind::PackageDimension, QString::fromUtf8(key.data(), key.size())));
            for (auto& box : made) box->setMarketplaceID(QString::fromStdString(marketplace));
            return made;
        };
        for (std::size_t index = 0; index < cases.size(); ++index) {
            const auto& c = cases[index];
            const Sent& sent = sentFor[index];
            const Uuid& id = drafts[index].id;
            SCOPED_TRACE((marketplace.empty() ? std::string("no seller") : marketplace) + ", " + c.weightUnit +
                         " and " + c.dimensionUnit);
            auto made = boxes(drafts[index]);
            auto& pounds = *made[0];
            auto& ounces = *made[1];
            EXPECT_EQ(pounds.unitLabel(), c.primaryCaption);
            EXPECT_EQ(ounces.unitLabel(), c.secondaryCaption);
            EXPECT_EQ(pounds.value().toString(), c.primary);
            EXPECT_EQ(ounces.value().toString(), c.secondary);
            for (std::size_t box = 2; box < 5; ++box) EXPECT_EQ(made[box]->unitLabel(), c.dimensionCaption);
            EXPECT_EQ(made[2]->value().toString(), "12");

            made[4]->setValue("5");
            EXPECT_EQ(workingField(id, Key::packageDimensionLength), "12");
            EXPECT_EQ(workingField(id, Key::packageDimensionWidth), "9");
            EXPECT_EQ(workingField(id, Key::packageDimensionHeight), "5");
            EXPECT_EQ(workingField(id, Key::packageDimensionUnit), c.dimensionUnit) << "the others keep their size";
            EXPECT_EQ(made[3]->unitLabel(), c.dimensionCaption);

            ounces.setValue("4");
            EXPECT_EQ(pounds.value().toString(), c.primary) << "the other box keeps its weight";
            EXPECT_EQ(ounces.value().toString(), "4");
            EXPECT_EQ(pounds.unitLabel(), c.primaryCaption);
            const std::string block = publishedPackageBlock(copies().savedDraftSnapshot(id, {}), marketplace);
            const bool englishSite = marketplace.empty() || marketplace == "EBAY_US";
            if (sent.refusedEverywhere || englishSite != (std::string(sent.measurementUnit) == "English")) {
                EXPECT_EQ(block.find(sent.refusal), 0U) << block;
                continue;
            }
            EXPECT_NE(block.find(sent.major), std::string::npos) << block;
            EXPECT_NE(block.find(sent.minor), std::string::npos) << block;
            EXPECT_NE(block.find(std::string("<MeasurementUnit>") + sent.measurementUnit), std::string::npos) << block;
            EXPECT_NE(block.find("<PackageLength>12<"), std::string::npos) << block;
            EXPECT_NE(block.find("<PackageDepth>5<"), std::string::npos) << block;
        }

        // A draft without a package takes the units of the marketplace it
        // will publish to (before a sign-in, the default US one), and keeps them.
        const bool us = marketplace.empty() || marketplace == "EBAY_US";
        auto made = boxes(empty);
        EXPECT_EQ(made[0]->unitLabel(), us ? "lbs." : "kg.") << marketplace;
        EXPECT_EQ(made[4]->unitLabel(), us ? "in." : "cm.") << marketplace;
        made[4]->setValue("5");
        made[0]->setValue("2");
        EXPECT_EQ(workingField(empty.id, Key::packageDimensionUnit), us ? "INCH" : "CENTIMETER") << marketplace;
        EXPECT_EQ(workingField(empty.id, Key::packageWeightUnit), us ? "POUND" : "KILOGRAM") << marketplace;
        EXPECT_EQ(made[2]->unitLabel(), us ? "in." : "cm.") << marketplace;
    }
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
