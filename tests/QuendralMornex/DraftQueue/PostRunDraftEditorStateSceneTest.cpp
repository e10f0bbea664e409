// The draft queue's editor state drawn offscreen over the real main view:
// the selected draft first with its quick sections and two placeholders,
// then, the turns run, the whole column; screenshots of both.

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "QuendralMornex/DraftQueue/PostRunDraftDetailFixture.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property ContentView contentView
    property string rowId
    PostRunDraftEditorState {
        anchors.fill: parent
        anchors.margins: 16
        contentView: host.contentView
        rowId: host.rowId
    }
}
)qml";

struct PostRunDraftEditorStateSceneTest : ::testing::Test, test_support::PostRunDraftDetailFixture {
    std::unique_ptr<QuickScene> drawEditorState(const Uuid& rowID)
    {
        view->viewState().updateShellState([&](ShellViewState& state) { state.expandedRunRowID = rowID; });
        auto scene = QuickScene::fromSource(
            hostSource, {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())},
                                               {QStringLiteral("rowId"), qs(rowID)}},
                         .windowSize = QSize(900, 1100)});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    bool shown(QuickScene& scene, const char* name) { return scene.item(QString::fromUtf8(name))->isVisible(); }
};

TEST_F(PostRunDraftEditorStateSceneTest, TheQuickSectionsFirstThenTheWholeColumn)
{
    open();
    auto scene = drawEditorState(rowA);
    EXPECT_EQ(detail().rowIdText(), qs(rowA));
    EXPECT_EQ(detail().detailPhase(), 0);
    EXPECT_TRUE(shown(*scene, "postRunTitleCard"));
    EXPECT_TRUE(shown(*scene, "postRunCategoryCard"));
    EXPECT_TRUE(shown(*scene, "postRunConditionAndSpecificsLoading"));
    EXPECT_TRUE(shown(*scene, "postRunEditorSectionsLoading"));
    EXPECT_FALSE(shown(*scene, "postRunPricingSection"));
    EXPECT_FALSE(shown(*scene, "postRunItemSpecificsSection"));
    scene->saveScreenshot(QStringLiteral("PostRunDraftEditorStatePhase0"));

    runTurn();
    scene->settle();
    EXPECT_FALSE(shown(*scene, "postRunEditorSectionsLoading"));
    EXPECT_TRUE(shown(*scene, "postRunConditionAndSpecificsLoading"));
    EXPECT_TRUE(shown(*scene, "postRunPricingSection"));
    runTurn();
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(detail().detailPhase(), 2);
    EXPECT_FALSE(shown(*scene, "postRunConditionAndSpecificsLoading"));
    for (const char* section : {"postRunConditionSection", "postRunItemSpecificsSection", "postRunDescriptionSection",
                                "postRunPricingSection", "postRunShippingSection", "postRunMetadataSection"}) {
        EXPECT_TRUE(shown(*scene, section)) << section;
    }
    scene->saveScreenshot(QStringLiteral("PostRunDraftEditorStatePhase2"));
}

// A step of the preparation shows several sections at once: their cards are
// made over the frames after it, not in the one turn that shows them.
TEST_F(PostRunDraftEditorStateSceneTest, TheSectionsAStepShowsAreMadeOverTheFramesAfterIt)
{
    open();
    auto scene = drawEditorState(rowA);
    const std::vector<QQuickItem*> loaders{
        scene->item(QStringLiteral("postRunDescriptionSection")), scene->item(QStringLiteral("postRunPricingSection")),
        scene->item(QStringLiteral("postRunShippingSection")), scene->item(QStringLiteral("postRunMetadataSection"))};
    const auto made = [](QQuickItem* loader) { return loader->property("item").value<QQuickItem*>() != nullptr; };
    const auto waiting = [&made](QQuickItem* loader) { return loader->property("active").toBool() && !made(loader); };
    // The test gives the engine its time to make objects, so that what the turn
    // itself made is told apart from what later frames make, however fast or
    // loaded the machine is.
    QQmlIncubationController steps;
    scene->engine().setIncubationController(&steps);

    runTurn();
    // The turn's sections become active once the frame has placed them; none may be made by then.
    ASSERT_TRUE(scene->waitUntil([&] { return std::any_of(loaders.begin(), loaders.end(), waiting); }));
    EXPECT_TRUE(std::none_of(loaders.begin(), loaders.end(), made));
    for (int step = 0; step < 20000 && (!made(loaders.front()) || std::any_of(loaders.begin(), loaders.end(), waiting));
         ++step) {
        steps.incubateFor(0);
        QCoreApplication::processEvents();
    }
    // Those near what the column shows are all made in the end.
    EXPECT_TRUE(made(loaders.front()));
    EXPECT_FALSE(std::any_of(loaders.begin(), loaders.end(), waiting));
    scene->engine().setIncubationController(nullptr);
}

// The script garbage the sections leave as they are made is collected once
// the column has settled, not later in the seller's typing; a keystroke
// schedules no collection of its own.
TEST_F(PostRunDraftEditorStateSceneTest, TheSettledColumnIsCollectedOnceAndTypingSchedulesNoCollection)
{
    open();
    auto scene = drawEditorState(rowA);
    QObject* collection = scene->find(QStringLiteral("postRunDraftDetailSettledCollection"));
    ASSERT_NE(collection, nullptr);
    runTurn();
    runTurn();
    EXPECT_TRUE(collection->property("running").toBool());
    EXPECT_TRUE(scene->waitForProperty(collection, "running", false));

    auto* title = scene->item(QStringLiteral("itemTitleField"))->findChild<QQuickItem*>(QStringLiteral("fieldText"));
    ASSERT_NE(title, nullptr);
    title->forceActiveFocus();
    scene->pressKey(Qt::Key_End);
    scene->typeText(QStringLiteral(" lamp"));
    scene->settle();
    EXPECT_TRUE(detail().itemSections()->title().endsWith(QStringLiteral(" lamp")));
    EXPECT_FALSE(collection->property("running").toBool());
}

TEST_F(PostRunDraftEditorStateSceneTest, TheEditorStateGoingAwayLetsGoOfItsRow)
{
    open();
    {
        auto scene = drawEditorState(rowC);
        EXPECT_EQ(detail().rowIdText(), qs(rowC));
    }
    EXPECT_EQ(detail().rowIdText(), QString());
    runTurn();
    EXPECT_EQ(phase(rowC), 0);
}

} // namespace
} // namespace quendral
