// The Fill Blank Specifics progress popup and the draft fills' layer drawn
// offscreen: a long message wraps inside the 280-point card and is never cut
// off; the layer shows the popup only while the draft on screen is filled,
// and the result alert until its OK.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Loads the progress popup by itself to measure its layout, then the layer around it with a real
// DraftSpecificsFill to follow its behaviour. In the layer tests, changes to the view state drive
// what is drawn, and a click on OK travels back the other way and clears the alert from that
// state.
TEST(DraftSpecificsFillSceneTest, ALongProgressMessageWrapsInsideTheCard)
{
    const QString message = QStringLiteral(
        "Analyzing draft photos and filling only fields that are currently blank. The provider can take a little "
        "while when a draft has many photos, so this card stays until the fill is done.");
    auto scene = QuickScene::load(QStringLiteral("SpecificsFill/ItemSpecificsFillProgressPopup.qml"),
                                  {.initialProperties = {{QStringLiteral("title"), QStringLiteral("Filling Specifics")},
                                                         {QStringLiteral("message"), message}},
                                   .windowSize = {640, 440}});
    // Layout has to finish before sizes and line counts mean anything.
    scene->settle(std::chrono::milliseconds(100));
    QQuickItem* card = scene->item(QStringLiteral("fillProgressCard"));
    QQuickItem* text = scene->item(QStringLiteral("fillProgressMessage"));
    ASSERT_TRUE(card && text);
    EXPECT_DOUBLE_EQ(card->width(), 280.0);
    EXPECT_GE(text->property("lineCount").toInt(), 4);
    EXPECT_FALSE(text->property("truncated").toBool());
    // The text may take at most 236 of the card's 280 points, which keeps room at its sides.
    EXPECT_LE(text->width(), 280.0 - 44.0);
    // An item's position is relative to its parent, so the text's rectangle is mapped into the
    // card before its top and bottom are compared with the card's edges.
    const QRectF inCard = text->mapRectToItem(card, QRectF(0, 0, text->width(), text->height()));
    EXPECT_GE(inCard.top(), 0.0);
    EXPECT_LE(inCard.bottom(), card->height()) << "the card grows with its message";
    // The dimming spans the full window width given above, not just the card.
    EXPECT_DOUBLE_EQ(scene->item(QStringLiteral("fillProgressDim"))->width(), 640.0);
    scene->saveScreenshot(QStringLiteral("specifics-fill-progress-popup"));
}

// The member order matters: fill keeps hold of view and reads shown through its callback, so both
// are declared first and destroyed after it. The callback looks at shown on each call, so a test
// changes the draft on screen by assigning to it.
struct DraftSpecificsFillLayerSceneTest : ::testing::Test, test_support::AppStoreFixture {
    MainViewState view;
    std::optional<Uuid> shown;
    DraftSpecificsFill fill{view, store(), {.shownDraftID = [this] { return shown; }}};

    std::unique_ptr<QuickScene> loadLayer()
    {
        // The scene gets a plain pointer to the fixture's fill. A test holds the scene as a local,
        // so it is gone before the fixture is.
        auto scene = QuickScene::load(
            QStringLiteral("SpecificsFill/DraftSpecificsFillLayer.qml"),
            {.initialProperties = {{QStringLiteral("fill"), QVariant::fromValue(&fill)}}, .windowSize = {720, 480}});
        scene->settle(std::chrono::milliseconds(50));
        return scene;
    }
};

TEST_F(DraftSpecificsFillLayerSceneTest, ThePopupFollowsTheDraftOnScreenAndTheAlertClosesOnOK)
{
    const Uuid lamp = Uuid::random();
    const Uuid other = Uuid::random();
    auto scene = loadLayer();
    QQuickItem* popup = scene->item(QStringLiteral("draftFillProgressPopup"));
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->isVisible());

    // Another draft's fill shows nothing over this one.
    shown = lamp;
    // Assigning shown signals nothing by itself; this state update is what makes the layer look
    // again, so shown is set first.
    view.updateOperationsState([&](DraftOperationsViewState& state) { state.fillingSavedDraftSpecificsIDs = {other}; });
    // An absence cannot be waited for by condition, so a popup shown by mistake gets 250 ms to
    // appear.
    scene->settle(std::chrono::milliseconds(250));
    EXPECT_FALSE(popup->isVisible());
    // The same ID now counts as a run row being filled. A match in either set brings up the popup,
    // while the other draft's fill is still marked as running.
    view.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.fillingPostRunDraftSpecificsRowIDs = {lamp}; });
    // Waits for full opacity, so the screenshot does not catch the popup halfway through its fade.
    ASSERT_TRUE(scene->waitUntil([&] { return popup->opacity() == 1.0; }));
    EXPECT_EQ(scene->item(QStringLiteral("fillProgressMessage"))->property("text").toString(),
              QStringLiteral("Analyzing draft photos and filling only fields that are currently blank."));
    scene->saveScreenshot(QStringLiteral("specifics-fill-layer-progress"));

    // The end of the fill and its result arrive in one update. The count 2 and the title given
    // here make up the message checked below.
    view.updateOperationsState([&](DraftOperationsViewState& state) {
        state.fillingPostRunDraftSpecificsRowIDs.clear();
        state.draftSpecificsFillResultAlertContext = DraftSpecificsFillResultAlertContext("Brass Desk Lamp", 2, lamp);
    });
    QObject* alert = scene->find(QStringLiteral("draftFillResultAlert"));
    ASSERT_TRUE(alert);
    // A Qt Quick popup reports opened only after its enter transition has finished, so the texts
    // and the screenshot are taken from the settled alert.
    ASSERT_TRUE(scene->waitUntil([&] { return alert->property("opened").toBool(); }));
    EXPECT_EQ(scene->item(QStringLiteral("draftFillResultAlertTitle"))->property("text").toString(),
              QStringLiteral("Specifics Filled"));
    EXPECT_EQ(scene->item(QStringLiteral("draftFillResultAlertMessage"))->property("text").toString(),
              QStringLiteral("Filled 2 blank item specifics for Brass Desk Lamp."));
    scene->saveScreenshot(QStringLiteral("specifics-fill-result-alert"));

    scene->click(QStringLiteral("draftFillResultAlertOK"));
    // Waits on the state rather than on the drawn alert: OK has to clear the context, since an
    // alert closed only on screen would still count as present.
    ASSERT_TRUE(scene->waitUntil([&] { return !view.operationsState().draftSpecificsFillResultAlertContext; }));
    EXPECT_FALSE(fill.hasResultAlert());
}

} // namespace
} // namespace quendral
