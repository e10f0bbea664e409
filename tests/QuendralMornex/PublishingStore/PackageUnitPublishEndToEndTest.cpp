// A saved draft's package on the seller's road: the draft file the store
// reads, the editor's boxes over it, readiness as the screens show it, and
// the AddFixedPriceItem the fake eBay receives (or the refusal before any
// request). Every unit is the unit table's; every word it does not spell is
// refused by name; a weight goes in whole ounces or grams, a fraction rounded up.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftFieldBinding.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;
using Kind = DraftFieldBinding::Kind;

struct PackageUnitPublishEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<ContentView> view;

    PackageUnitPublishEndToEndTest() { prepareSellerAndDraft(); }

    /// The card with no package but its type, and `fields` in its place.
    SavedListingDraft draftWithPackage(const std::map<std::string, std::string>& fields)
    {
        SavedListingDraft card = makeDraft();
        for (const auto key : {Key::packageWeightValue, Key::packageWeightUnit, Key::packageDimensionLength,
                               Key::packageDimensionWidth, Key::packageDimensionHeight, Key::packageDimensionUnit})
            card.editorSnapshot.fieldValuesByName.erase(std::string(key));
        for (const auto& [key, value] : fields) card.editorSnapshot.fieldValuesByName[key] = value;
        return card;
    }

    /// Saves the draft (in place of its earlier form) to the drafts file and
    /// has the store read the file back, as at the next start, with the
    /// editor opened over it.
    void saveAndReadBack(SavedListingDraft card)
    {
        std::vector<SavedListingDraft> drafts = store().drafts()->savedDrafts();
        std::erase_if(drafts, [&](const SavedListingDraft& saved) { return saved.id == card.id; });
        store().drafts()->setSavedDrafts(std::move(drafts));
        saveDraft(std::move(card));
        const std::vector<SavedListingDraft> onDisk = draftFiles().loadSavedDrafts();
        const auto found = std::find_if(onDisk.begin(), onDisk.end(),
                                        [&](const SavedListingDraft& saved) { return saved.id == draft.id; });
        ASSERT_NE(found, onDisk.end());
        EXPECT_EQ(found->editorSnapshot, draft.editorSnapshot) << "the file holds the draft as it was saved";
        store().drafts()->setSavedDrafts(onDisk);
        draft = *found;
        view.reset();
        view = std::make_unique<ContentView>(store());
    }

    std::unique_ptr<DraftFieldBinding> box(Kind kind, std::string_view key, const std::string& marketplace)
    {
        auto binding = std::make_unique<DraftFieldBinding>();
        binding->setStore(&store());
        binding->setWorkingCopies(view->draftWorkingCopies());
        binding->setDraftID(QString::fromStdString(draft.id.uuidString()));
        binding->setKind(kind);
        binding->setFieldKey(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        binding->setMarketplaceID(QString::fromStdString(marketplace));
        return binding;
    }

    /// What the editor's boxes show: each caption, and the two weight boxes' texts.
    struct Boxes {
        std::string primaryCaption;
        std::string secondaryCaption;
        std::string dimensionCaption;
        std::string primary;
        std::string secondary;
        std::string length;

        friend bool operator==(const Boxes&, const Boxes&) = default;
        friend void PrintTo(const Boxes& boxes, std::ostream* out)
        {
            *out << "captions " << boxes.primaryCaption << " / " << boxes.secondaryCaption << " / "
                 << boxes.dimensionCaption << ", boxes " << boxes.primary << " / " << boxes.secondary << " / "
                 << boxes.length;
        }
    };
    Boxes editorBoxes(const std::string& marketplace)
    {
        const auto primary = box(Kind::PackageWeightPrimary, "", marketplace);
        const auto secondary = box(Kind::PackageWeightSecondary, "", marketplace);
        const auto length = box(Kind::PackageDimension, Key::packageDimensionLength, marketplace);
        return {primary->unitLabel().toStdString(),          secondary->unitLabel().toStdString(),
                length->unitLabel().toStdString(),           primary->value().toString().toStdString(),
                secondary->value().toString().toStdString(), length->value().toString().toStdString()};
    }

    /// Readiness of the draft as the screens show it.
    SavedDraftListingReadiness readiness()
    {
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        return store().sellerMarketplaceListingReadiness(
            {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
            store().draftReadinessEvaluatorDependencies());
    }

    /// The package texts of the request the fake received last.
    std::vector<std::string> sentPackage(const char* element) const
    {
        return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(),
                                                    std::string("ShippingPackageDetails/") + element);
    }
};

using Texts = std::vector<std::string>;

// A unit word in a draft file (another writer, a hand edit) is read only as
// the unit it spells: the boxes caption it so, readiness passes it and eBay
// is sent it in its system. A word that only holds a unit's spelling names
// none: the boxes show it as it stands, readiness refuses it by name, and
// the publish refuses it with the same sentence before any request. Before,
// "millimeters", "kilometers" and "decimeters" were captioned "m." and 300
// went as 30000 centimetres; "1500 milligrams" showed and went as 1 kg 500 g.
TEST_F(PackageUnitPublishEndToEndTest, AUnitWordInADraftFileIsReadOnlyAsTheUnitItSpells)
{
    const struct Case {
        const char* marketplace;
        const char* weight; // with its word below, else the dimensions are
        const char* word;
        Boxes shown;
        /// The sentence readiness and the publish give, or "" when it goes.
        const char* refusal;
        Texts major;
        Texts minor;
        Texts length;
        const char* measurementUnit;
    } cases[] = {
        {"EBAY_GB",
         nullptr,
         "millimeters",
         {"kg.", "g.", "millimeters", "", "", "300"},
         "Package dimensions unit \"MILLIMETERS\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB",
         nullptr,
         "kilometers",
         {"kg.", "g.", "kilometers", "", "", "300"},
         "Package dimensions unit \"KILOMETERS\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB",
         nullptr,
         "decimeters",
         {"kg.", "g.", "decimeters", "", "", "300"},
         "Package dimensions unit \"DECIMETERS\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB",
         nullptr,
         "mm",
         {"kg.", "g.", "mm", "", "", "300"},
         "Package dimensions unit \"MM\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB",
         nullptr,
         "Metric",
         {"kg.", "g.", "Metric", "", "", "300"},
         "Package dimensions unit \"METRIC\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB", nullptr, "centimetres", {"kg.", "g.", "cm.", "", "", "300"}, "", {}, {}, {"300"}, "Metric"},
        {"EBAY_GB", nullptr, "m", {"kg.", "g.", "m.", "", "", "300"}, "", {}, {}, {"30000"}, "Metric"},
        {"EBAY_US", nullptr, "inches", {"lbs.", "oz.", "in.", "", "", "300"}, "", {}, {}, {"300"}, "English"},
        {"EBAY_US", nullptr, "ft", {"lbs.", "oz.", "ft.", "", "", "300"}, "", {}, {}, {"3600"}, "English"},
        {"EBAY_GB",
         "1500",
         "milligrams",
         {"milligrams", "milligrams", "cm.", "1500", "", ""},
         "Package weight unit \"MILLIGRAMS\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB",
         "1500",
         "mg",
         {"mg", "mg", "cm.", "1500", "", ""},
         "Package weight unit \"MG\" is not one eBay reads",
         {},
         {},
         {},
         ""},
        {"EBAY_GB", "1500", "grams", {"kg.", "g.", "cm.", "1", "500", ""}, "", {"1"}, {"500"}, {}, "Metric"},
        {"EBAY_GB", "1.5", "kg", {"kg.", "g.", "cm.", "1", "500", ""}, "", {"1"}, {"500"}, {}, "Metric"},
        {"EBAY_US", "1.5", "lbs", {"lbs.", "oz.", "in.", "1", "8", ""}, "", {"1"}, {"8"}, {}, "English"},
        {"EBAY_US", "20", "ounces", {"lbs.", "oz.", "in.", "1", "4", ""}, "", {"1"}, {"4"}, {}, "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marketplace) + ": " + (c.weight ? c.weight : "300 x 200 x 100") + " " + c.word);
        sellOn(c.marketplace);
        std::map<std::string, std::string> package;
        if (c.weight) {
            package = {{std::string(Key::packageWeightValue), c.weight}, {std::string(Key::packageWeightUnit), c.word}};
        } else {
            package = {{std::string(Key::packageDimensionLength), "300"},
                       {std::string(Key::packageDimensionWidth), "200"},
                       {std::string(Key::packageDimensionHeight), "100"},
                       {std::string(Key::packageDimensionUnit), c.word}};
        }
        saveAndReadBack(draftWithPackage(package));
        EXPECT_EQ(draft.editorSnapshot.fieldValue(c.weight ? Key::packageWeightUnit : Key::packageDimensionUnit),
                  c.word);

        const Boxes shown = editorBoxes(c.marketplace);
        EXPECT_EQ(shown, c.shown);

        const SavedDraftListingReadiness judged = readiness();
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        if (*c.refusal) {
            ASSERT_EQ(judged.issues.size(), 1U) << text::join(judged.issues, "\n");
            EXPECT_EQ(judged.issues[0].find(c.refusal), 0U) << judged.issues[0];
            EXPECT_NE(messageOf([&] { publish(); }).find(judged.issues[0]), std::string::npos);
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            continue;
        }
        EXPECT_TRUE(judged.issues.empty()) << text::join(judged.issues, "\n");
        publish();
        ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
        EXPECT_EQ(sentPackage("WeightMajor"), c.major);
        EXPECT_EQ(sentPackage("WeightMinor"), c.minor);
        EXPECT_EQ(sentPackage("PackageLength"), c.length);
        EXPECT_EQ(sentPackage("MeasurementUnit"), Texts{c.measurementUnit});
    }
}

// The ounce and gram boxes of a light parcel (a card, a stamp) through the
// editor, the draft file and the publish: what was typed is kept and read
// back as typed, readiness says the weight goes rounded up, and eBay gets a
// whole number of ounces or grams, never nothing. Before, 0.5 oz was kept
// as 0.0312 lb, read back as 0.4992 oz and sent, like 0.4 oz and 0.4 g, as
// 0 and 0, and 1.4 oz went as 1 oz, with nothing said in readiness.
TEST_F(PackageUnitPublishEndToEndTest, ALightParcelGoesAsWholeOuncesOrGramsRoundedUpAndReadsBackAsTyped)
{
    const struct Case {
        const char* marketplace;
        const char* typed;
        const char* sentMajor;
        const char* sentMinor;
        const char* sentAs;
    } cases[] = {
        {"EBAY_US", "0.1", "0", "1", "1 oz"},   {"EBAY_US", "0.4", "0", "1", "1 oz"},
        {"EBAY_US", "0.5", "0", "1", "1 oz"},   {"EBAY_US", "1.4", "0", "2", "2 oz"},
        {"EBAY_US", "15.99", "1", "0", "1 lb"}, {"EBAY_GB", "0.1", "0", "1", "1 g"},
        {"EBAY_GB", "0.4", "0", "1", "1 g"},    {"EBAY_GB", "0.5", "0", "1", "1 g"},
        {"EBAY_GB", "1.4", "0", "2", "2 g"},    {"EBAY_GB", "15.99", "0", "16", "16 g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marketplace) + ": " + c.typed);
        const bool us = std::string(c.marketplace) == "EBAY_US";
        sellOn(c.marketplace);
        saveAndReadBack(draftWithPackage({}));
        {
            const auto secondary = box(Kind::PackageWeightSecondary, "", c.marketplace);
            EXPECT_EQ(secondary->unitLabel().toStdString(), us ? "oz." : "g.");
            secondary->setValue(QString::fromUtf8(c.typed));
        }
        SavedListingDraft typed = draft;
        typed.editorSnapshot = view->draftWorkingCopies()->savedDraftSnapshot(draft.id, draft.editorSnapshot);
        saveAndReadBack(typed);

        const Boxes shown = editorBoxes(c.marketplace);
        EXPECT_EQ(shown.primary, "");
        EXPECT_EQ(shown.secondary, c.typed) << "read back as typed";
        const SavedDraftListingReadiness judged = readiness();
        EXPECT_TRUE(judged.issues.empty()) << text::join(judged.issues, "\n");
        EXPECT_EQ(judged.notes,
                  Texts{std::string("Package weight goes to eBay as ") + c.sentAs + ": eBay takes whole " +
                        (us ? "ounces" : "grams") + ", so a fraction of one is rounded up."});

        publish();
        EXPECT_EQ(sentPackage("WeightMajor"), Texts{c.sentMajor});
        EXPECT_EQ(sentPackage("WeightMinor"), Texts{c.sentMinor});
        EXPECT_EQ(sentPackage("MeasurementUnit"), Texts{us ? "English" : "Metric"});
    }
}

// One table for every unit code on the US, UK and Canadian sites: the boxes
// caption the unit as the table names it, and readiness, the publish's
// refusal and the MeasurementUnit sent agree: a site that reads the unit's
// system gets it (feet and metres as the inches and centimetres they are,
// readiness noting a weight that goes rounded up), any other refuses it in
// readiness and at the publish with one sentence, before any request.
TEST_F(PackageUnitPublishEndToEndTest, EveryUnitCodeAgreesInTheBoxesReadinessThePublishAndMeasurementUnit)
{
    const struct Row {
        const char* code;
        bool weight;
        const char* system;
        Boxes shown;
        Texts major;
        Texts minor;
        Texts length;
        /// The weight as sent, where readiness notes it rounded up; else "".
        const char* roundedTo;
    } rows[] = {
        {"POUND", true, "English", {"lbs.", "oz.", "in.", "2", "8", ""}, {"2"}, {"8"}, {}, ""},
        {"OUNCE", true, "English", {"lbs.", "oz.", "in.", "", "2.5", ""}, {"0"}, {"3"}, {}, "3 oz"},
        {"KILOGRAM", true, "Metric", {"kg.", "g.", "cm.", "2", "500", ""}, {"2"}, {"500"}, {}, ""},
        {"GRAM", true, "Metric", {"kg.", "g.", "cm.", "", "2.5", ""}, {"0"}, {"3"}, {}, "3 g"},
        {"INCH", false, "English", {"lbs.", "oz.", "in.", "", "", "12"}, {}, {}, {"12"}, ""},
        {"FEET", false, "English", {"lbs.", "oz.", "ft.", "", "", "12"}, {}, {}, {"144"}, ""},
        {"CENTIMETER", false, "Metric", {"kg.", "g.", "cm.", "", "", "12"}, {}, {}, {"12"}, ""},
        {"METER", false, "Metric", {"kg.", "g.", "m.", "", "", "12"}, {}, {}, {"1200"}, ""},
    };
    const struct Site {
        const char* marketplace;
        bool readsEnglish;
        bool readsMetric;
    } sites[] = {{"EBAY_US", true, false}, {"EBAY_GB", false, true}, {"EBAY_CA", true, true}};
    for (const Site& site : sites) {
        sellOn(site.marketplace);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(site.marketplace) + ": " + row.code);
            if (row.weight) {
                saveAndReadBack(draftWithPackage(
                    {{std::string(Key::packageWeightValue), "2.5"}, {std::string(Key::packageWeightUnit), row.code}}));
            } else {
                saveAndReadBack(draftWithPackage({{std::string(Key::packageDimensionLength), "12"},
                                                  {std::string(Key::packageDimensionWidth), "9"},
                                                  {std::string(Key::packageDimensionHeight), "4"},
                                                  {std::string(Key::packageDimensionUnit), row.code}}));
            }
            const Boxes shown = editorBoxes(site.marketplace);
            EXPECT_EQ(shown, row.shown);

            const bool english = std::string(row.system) == "English";
            const SavedDraftListingReadiness judged = readiness();
            const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
            if (!(english ? site.readsEnglish : site.readsMetric)) {
                ASSERT_EQ(judged.issues.size(), 1U) << text::join(judged.issues, "\n");
                EXPECT_NE(judged.issues[0].find(", but eBay "), std::string::npos) << judged.issues[0];
                EXPECT_TRUE(judged.notes.empty());
                EXPECT_NE(messageOf([&] { publish(); }).find(judged.issues[0]), std::string::npos);
                EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
                continue;
            }
            EXPECT_TRUE(judged.issues.empty()) << text::join(judged.issues, "\n");
            EXPECT_EQ(judged.notes, *row.roundedTo
                                        ? Texts{std::string("Package weight goes to eBay as ") + row.roundedTo +
                                                ": eBay takes whole " + (english ? "ounces" : "grams") +
                                                ", so a fraction of one is rounded up."}
                                        : Texts{});
            publish();
            ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
            EXPECT_EQ(sentPackage("MeasurementUnit"), Texts{row.system});
            EXPECT_EQ(sentPackage("WeightMajor"), row.major);
            EXPECT_EQ(sentPackage("WeightMinor"), row.minor);
            EXPECT_EQ(sentPackage("PackageLength"), row.length);
        }
    }
}

} // namespace
} // namespace quendral
