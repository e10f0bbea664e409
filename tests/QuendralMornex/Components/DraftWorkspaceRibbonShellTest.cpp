// The ribbon panel of the draft workspaces: how it stacks what it is given,
// its size with nothing inside, and one look at it for review.

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// The panel puts an inset of 10 round its content, and the children's own positions are counted
// from inside it. That is why the first child maps to (10, 10) in the panel while the second has y
// = 30 + 10 = 40, not 50.
TEST(DraftWorkspaceRibbonShell, StacksAnyChildrenLeadingAlignedTenPointsApart)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            DraftWorkspaceRibbonShell {
                objectName: "shell"
                Rectangle { objectName: "first"; implicitWidth: 120; implicitHeight: 30 }
                Text { objectName: "second"; text: "Status"; textFormat: Text.PlainText }
                Rectangle { objectName: "third"; implicitWidth: 60; implicitHeight: 12 }
            }
            DraftWorkspaceRibbonShell { objectName: "empty"; x: 300 }
        })");
    ASSERT_TRUE(scene->root());
    QQuickItem* first = scene->item(QStringLiteral("first"));
    QQuickItem* second = scene->item(QStringLiteral("second"));
    QQuickItem* third = scene->item(QStringLiteral("third"));
    EXPECT_EQ(first->mapToItem(scene->item(QStringLiteral("shell")), QPointF(0, 0)), QPointF(10, 10));
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(second->y(), 40);
    EXPECT_EQ(third->x(), 0);
    // The text's height depends on the font, so it is read from the item and not written as a
    // number.
    EXPECT_EQ(third->y(), 40 + second->height() + 10);

    QQuickItem* shell = scene->item(QStringLiteral("shell"));
    // The widest child sets the width: 120 plus 10 on either side.
    EXPECT_EQ(shell->implicitWidth(), 140);
    // The last child's top and its height of 12, plus the inset above and below, 20 in all.
    EXPECT_EQ(shell->implicitHeight(), third->y() + 12 + 20);

    // Nothing inside: the inset alone, still a decorated panel.
    QQuickItem* empty = scene->item(QStringLiteral("empty"));
    // 10 on each side and no content. A spacing counted without children would make the height
    // more than 20.
    EXPECT_EQ(empty->width(), 20);
    EXPECT_EQ(empty->height(), 20);
}

TEST(DraftWorkspaceRibbonShell, RibbonsOfDifferentContentShareOneChrome)
{
    auto scene = QuickScene::fromSource(
        R"(
        import QtQuick
        import QuendralMornex
        Rectangle {
            width: 720; height: 300
            color: AppPalette.paper
            Column {
                x: 24; y: 24; width: 672; spacing: 24
                DraftWorkspaceRibbonShell {
                    width: parent.width
                    DraftWorkspaceRibbonHeader {
                        width: 652
                        title: "Saved Drafts"
                        accessories: [
                            Component { PillButton { text: "Publish Selected"; pillStyle: AppButtonStyle.primary } },
                            Component { PillButton { text: "Delete"; pillStyle: AppButtonStyle.danger } }
                        ]
                    }
                    DraftRibbonSearchField { width: 320; placeholder: "Search drafts" }
                }
                DraftWorkspaceRibbonShell {
                    objectName: "small"
                    RowTag { title: "Autosave queued" }
                }
            }
        })",
        {.windowSize = QSize(720, 300)});
    ASSERT_TRUE(scene->root());
    // Gives the scene time to finish drawing before it is grabbed below.
    scene->settle(std::chrono::milliseconds(200));
    QQuickItem* small = scene->item(QStringLiteral("small"));
    // 20 is the width of an empty panel, so anything above it shows that the tag inside has been
    // given room.
    EXPECT_GT(small->width(), 20);
    // Only the writing of the picture is checked; its look is not compared with anything.
    EXPECT_TRUE(std::filesystem::exists(scene->saveScreenshot(QStringLiteral("DraftWorkspaceRibbonShell"))));
}

} // namespace
} // namespace quendral
