// The post-run draft editor's two drawn pieces in a real offscreen scene: the
// failed build panel, and the photo card controls, whose remove button is off
// for a draft's only photo and says why when the pointer rests on it.

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

QVariantMap failedPanelRow(const char* title, const char* value)
{
    return {{QStringLiteral("title"), QString::fromUtf8(title)}, {QStringLiteral("value"), QString::fromUtf8(value)}};
}

TEST(DraftWorkflowsScene, TheFailedBuildPanelShowsItsRowsInOrder)
{
    const QVariantList rows = {failedPanelRow("Group photos", "3"), failedPanelRow("Last setup", "Draft Builder"),
                               failedPanelRow("Last attempt", "Mar 5, 2026, 10:45 AM"),
                               failedPanelRow("Result", "Draft build failed")};
    auto scene = QuickScene::load(QStringLiteral("DraftWorkflows/FailedResultEditorState.qml"),
                                  {.initialProperties = {{QStringLiteral("rows"), rows}}});
    ASSERT_TRUE(scene->root());
    EXPECT_EQ(scene->find(QStringLiteral("sectionTitle"))->property("text").toString(),
              QStringLiteral("DRAFT BUILD FAILED"));
    for (int index = 0; index < 4; ++index) {
        QObject* row = scene->find(QStringLiteral("failedResultRow%1").arg(index));
        ASSERT_TRUE(row) << index;
        EXPECT_EQ(row->property("title"), rows[index].toMap().value(QStringLiteral("title")));
        EXPECT_EQ(row->property("value"), rows[index].toMap().value(QStringLiteral("value")));
    }
    EXPECT_GT(scene->item(QStringLiteral("failedResultSection"))->height(), 0);
    scene->saveScreenshot(QStringLiteral("DraftWorkflowsFailedResultEditorState"));
}

TEST(DraftWorkflowsScene, TheOnlyPhotosRemoveButtonIsOffAndExplainsWhy)
{
    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    width: 220; height: 160
    color: "#556677"
    property int removed: 0
    property int rotated: 0
    property alias canRemove: controls.canRemove
    ListingPhotoCardControls {
        id: controls
        objectName: "controls"
        anchors.fill: parent
        anchors.margins: 8
        canRemove: false
        onRemoveRequested: parent.removed += 1
        onRotateClockwiseRequested: parent.rotated += 1
    }
}
)qml");
    ASSERT_TRUE(scene->root());
    QObject* root = scene->root();
    QQuickItem* removeButton = scene->item(QStringLiteral("removePhotoButton"));
    ASSERT_TRUE(removeButton);
    EXPECT_FALSE(removeButton->isEnabled());
    EXPECT_DOUBLE_EQ(removeButton->opacity(), 0.45);

    scene->click(QStringLiteral("removePhotoButton"));
    scene->click(QStringLiteral("rotatePhotoButton"));
    EXPECT_EQ(root->property("removed").toInt(), 0);
    EXPECT_EQ(root->property("rotated").toInt(), 1);

    // The pointer resting on the dimmed button brings up the rule's message.
    QQuickItem* holder = scene->item(QStringLiteral("removePhotoHolder"));
    const QPointF centre = holder->mapToScene(QPointF(holder->width() / 2, holder->height() / 2));
    QTest::mouseMove(scene->window(), centre.toPoint());
    // The holder's help card is made once the pointer rests on it.
    QObject* toolTip = nullptr;
    EXPECT_TRUE(scene->waitUntil([&] {
        for (QObject* candidate : holder->findChildren<QObject*>()) {
            if (candidate->inherits("QQuickToolTip") && candidate->property("visible").toBool()) toolTip = candidate;
        }
        return toolTip != nullptr;
    }));
    ASSERT_TRUE(toolTip && toolTip->inherits("QQuickToolTip"));
    EXPECT_EQ(toolTip->property("text").toString(),
              QStringLiteral("A draft must keep at least one photo. Add another photo before removing this one."));
    scene->saveScreenshot(QStringLiteral("DraftWorkflowsPhotoCardControlsDisabled"));

    root->setProperty("canRemove", true);
    EXPECT_EQ(scene->find(QStringLiteral("controls"))->property("removeHelpText").toString(),
              QStringLiteral("Remove image"));
    scene->click(QStringLiteral("removePhotoButton"));
    EXPECT_EQ(root->property("removed").toInt(), 1);
}

} // namespace
} // namespace quendral
