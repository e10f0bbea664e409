// The draft queue's editor state drawn offscreen over the real main view:
// the selected draft first with its quick sections and two placeholders,
// then, the turns run, the whole column; screenshots of both.

#include <QQuickItem>

#include <gtest/gtest.h>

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
