// The panel card keeps its radius, lines and shadow at any size and never
// clips what its content draws in the corners.

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

TEST(PanelCard, SameLinesAtEverySizeAndContentReachesTheCorners)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            width: 640; height: 400
            PanelCard {
                objectName: "small"
                x: 20; y: 20; width: 120; height: 60
                Rectangle { objectName: "cornerMark"; width: 6; height: 6; color: "red" }
            }
            PanelCard {
                objectName: "large"
                x: 180; y: 20; width: 420; height: 340
            }
        }
    )",
                                        {.windowSize = {640, 400}});
    for (const char* name : {"small", "large"}) {
        QQuickItem* card = scene->item(QString::fromLatin1(name));
        ASSERT_TRUE(card);
        EXPECT_FALSE(card->clip()) << name;
        EXPECT_DOUBLE_EQ(card->property("cornerRadius").toDouble(), 14) << name;
        QObject* stroke = testing_support::findObject(card, QStringLiteral("panelCardStroke"));
        ASSERT_TRUE(stroke);
        EXPECT_DOUBLE_EQ(stroke->property("radius").toDouble(), 14) << name;
        EXPECT_DOUBLE_EQ(qobject_cast<QQuickItem*>(stroke)->width(), card->width()) << name;
        EXPECT_DOUBLE_EQ(stroke->property("borderWidth").toDouble(), 1) << name;
        // The faint inner line, just inside the border.
        EXPECT_GT(stroke->property("hairlineColor").value<QColor>().alpha(), 0) << name;
        QObject* shadow = testing_support::findObject(card, QStringLiteral("panelCardShadow"));
        ASSERT_TRUE(shadow);
        EXPECT_DOUBLE_EQ(shadow->property("radius").toDouble(), 12) << name;
        EXPECT_DOUBLE_EQ(shadow->property("verticalOffset").toDouble(), 7) << name;
        EXPECT_EQ(shadow->property("color").value<QColor>(), AppPalette::shadow()) << name;
    }

    // The mark in the top-left corner, where the rounded outline cuts the
    // card, is drawn: the card clips nothing.
    scene->settle();
    const QImage image = scene->window()->grabWindow();
    const QColor corner = image.pixelColor(21, 21);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 80);
    scene->saveScreenshot(QStringLiteral("panel-card"));
}

} // namespace
} // namespace quendral
