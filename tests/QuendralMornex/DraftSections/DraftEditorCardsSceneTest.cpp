// The draft editor's "Pricing" and business-policy "Shipping" cards drawn
// over their sections in a real scene (grabbed for review): ticking "Allow
// offers (optional)" enables the offer amounts, and an amount typed with a
// decimal comma keeps it on screen while the draft stores the point; the
// shipping card shows its business rows, or only its legacy slot.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/DraftSections/DraftEditorSectionsFixture.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Mode = EbayDraftPublishStructureMode;
using testing_support::QuickScene;
namespace Key = EbayDraftPublishFieldKey;

const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property DraftPricingSection pricing
    property DraftShippingSection shipping
    property SavedDraftFieldEditorModel editorModel: SavedDraftFieldEditorModel { }
    Column {
        x: 20; y: 20
        spacing: 16
        DraftPricingSectionCard {
            objectName: "pricingCard"
            section: host.pricing
            editorModel: host.editorModel
        }
        DraftShippingSectionCard {
            objectName: "shippingCard"
            section: host.shipping
            editorModel: host.editorModel
        }
    }
}
)qml";

struct DraftEditorCardsSceneTest : ::testing::Test, test_support::DraftEditorSectionsFixture {
    DraftEditorCardsSceneTest() { makeSections(); }

    std::unique_ptr<QuickScene> drawCards()
    {
        return QuickScene::fromSource(hostSource,
                                      {.initialProperties = {{"pricing", QVariant::fromValue(pricing.get())},
                                                             {"shipping", QVariant::fromValue(shipping.get())}},
                                       .windowSize = QSize(820, 660)});
    }
};

TEST_F(DraftEditorCardsSceneTest, TickingAllowOffersEnablesTheAmountsAndTheCardsAreDrawn)
{
    cacheAccount(true, {.payment = {{.policyID = "6200002", .name = "Immediate pay"}},
                        .fulfillment = {{.policyID = "6200001", .name = "Ground 2 days"}},
                        .returns = {{.policyID = "6200003", .name = "30 days buyer pays"}}});
    const auto draft = saveDraft(Mode::businessPolicies,
                                 {{Key::legacyPostalCode, "97201"}, {Key::legacyCountry, "US"}});
    ASSERT_TRUE(pricing->openDraft(qs(draft.id)));
    ASSERT_TRUE(shipping->openDraft(qs(draft.id), "EBAY_US"));
    auto scene = drawCards();

    EXPECT_EQ(scene->item("formatField")->property("text").toString(), "Buy It Now");
    EXPECT_EQ(scene->item("itemPriceField")->property("text").toString(), "149.00");
    EXPECT_EQ(scene->item("quantityField")->property("text").toString(), "1");
    EXPECT_TRUE(scene->item("paymentPolicyField")->isVisible());
    EXPECT_EQ(scene->item("paymentPolicyField")->property("text").toString(), "Immediate pay");
    EXPECT_EQ(scene->item("shippingPolicyField")->property("text").toString(), "Ground 2 days");
    EXPECT_EQ(scene->item("countryField")->property("text").toString(), "United States");
    EXPECT_EQ(scene->item("returnPolicyField")->property("text").toString(), "30 days buyer pays");
    EXPECT_TRUE(scene->item("locationNote")->property("text").toString().startsWith("Postal code and country"));
    EXPECT_FALSE(scene->item("legacyStack")->isVisible());

    QQuickItem* minimum = scene->item("minimumOfferField");
    EXPECT_FALSE(minimum->findChild<QQuickItem*>("offerAmountInput")->isEnabled());
    EXPECT_FALSE(scene->saveScreenshot("DraftEditorCardsBusinessPolicies").empty());

    scene->click("allowOffersCheckbox");
    ASSERT_TRUE(scene->waitUntil([&] { return minimum->findChild<QQuickItem*>("offerAmountInput")->isEnabled(); }));
    EXPECT_EQ(working(draft.id, Key::allowOffers), "true");
    EXPECT_TRUE(scene->item("autoAcceptField")->findChild<QQuickItem*>("offerAmountInput")->isEnabled());

    scene->click(minimum->findChild<QQuickItem*>("offerAmountInput"));
    scene->typeText("99,5");
    scene->settle();
    EXPECT_EQ(working(draft.id, Key::offerMinimumAmount), "99.5");
    EXPECT_EQ(minimum->findChild<QQuickItem*>("offerAmountInput")->property("text").toString(), "99,5");
    EXPECT_FALSE(scene->saveScreenshot("DraftEditorCardsOffersAllowed").empty());

    scene->click("allowOffersCheckbox");
    ASSERT_TRUE(scene->waitUntil([&] { return !minimum->findChild<QQuickItem*>("offerAmountInput")->isEnabled(); }));
    EXPECT_EQ(working(draft.id, Key::offerMinimumAmount), "99.5") << "unticking keeps the amount";
}

TEST_F(DraftEditorCardsSceneTest, LegacyModeHidesTheBusinessRowsAndThePaymentRow)
{
    cacheAccount(false);
    const auto draft = saveDraft(Mode::businessPolicies);
    ASSERT_TRUE(pricing->openDraft(qs(draft.id)));
    ASSERT_TRUE(shipping->openDraft(qs(draft.id), "EBAY_US"));
    auto scene = drawCards();
    EXPECT_FALSE(scene->item("paymentPolicyField")->isVisible());
    EXPECT_FALSE(scene->item("businessPolicyStack")->isVisible());
    EXPECT_TRUE(scene->item("legacyStack")->isVisible());
    shipping->close();
    ASSERT_TRUE(testing_support::processEventsUntil([this] { return store().jobs().pendingJobCount() == 0; }));
}

} // namespace
} // namespace quendral
