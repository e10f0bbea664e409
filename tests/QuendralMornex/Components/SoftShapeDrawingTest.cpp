// The software path of the soft shapes, as the suite's offscreen platform
// draws it (Qt's software scene graph, which draws no custom geometry): each
// shape that has a look of its own there finds it from its window and draws
// it by its stand-in, fed from its own properties.

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/SoftBackdrop.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

int largestChannelDifference(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST(SoftShapeDrawing, InSoftwareEachShapeIsDrawnByItsStandInFedFromItsOwnProperties)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            width: 800; height: 600
            AppBackdropView { anchors.fill: parent }
            RoundedBox {
                objectName: "box"
                x: 40; y: 40; width: 200; height: 100
                radius: 12
                fillStart: "#204080"
                fillEnd: "#204080"
                borderWidth: 1
                borderColor: "#000000"
                Rectangle { x: 10; y: 40; width: 10; height: 10; color: "#00ff00" }
            }
            Item {
                objectName: "card"
                x: 300; y: 40; width: 200; height: 100
                CoveredCardShadow { objectName: "cardShadow"; anchors.fill: parent; color: "black" }
            }
        }
    )",
                                        {.windowSize = {800, 600}});
    ASSERT_EQ(scene->window()->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    auto* wash = qobject_cast<BackdropWash*>(scene->item(QStringLiteral("backdropWash")));
    auto* box = qobject_cast<RoundedBox*>(scene->item(QStringLiteral("box")));
    ASSERT_TRUE(wash && box);
    ASSERT_TRUE(wash->drawnByStandIn());
    ASSERT_TRUE(box->drawnByStandIn());
    EXPECT_EQ(wash->standIn()->property("topColor").value<QColor>(), AppPalette::backgroundTop());
    EXPECT_EQ(wash->standIn()->property("glows").toList().size(), 2);

    // A change reaches the stand-in.
    box->setFillStart(QColor("#a02020"));
    box->setFillEnd(QColor("#a02020"));
    scene->settle();
    const QImage image = scene->window()->grabWindow();
    EXPECT_LE(largestChannelDifference(image.pixelColor(140, 90), QColor("#a02020")), 1);
    EXPECT_LE(largestChannelDifference(image.pixelColor(140, 40), QColor("#000000")), 1);
    // What the box holds lies over its drawing.
    EXPECT_EQ(image.pixelColor(55, 85), QColor("#00ff00"));

    // The backdrop's wash and glows, as its mesh would carry them: the stand-in
    // paints each glow at a quarter of its size, within a channel step or two.
    for (const QPoint point : {QPoint(2, 2), QPoint(300, 300), QPoint(700, 560), QPoint(790, 10)})
        EXPECT_LE(largestChannelDifference(image.pixelColor(point), wash->colorAt(point)), 2)
            << point.x() << ", " << point.y();

    // The card's shadow layers are drawn whole beneath the card, whose fill
    // then keeps its own colour.
    QObject* shadow = scene->find(QStringLiteral("cardShadow"));
    ASSERT_TRUE(shadow);
    QVariant seen;
    ASSERT_TRUE(QMetaObject::invokeMethod(shadow, "seenOver", Q_RETURN_ARG(QVariant, seen),
                                          Q_ARG(QVariant, QVariant::fromValue(QColor(10, 200, 30, 128)))));
    EXPECT_EQ(seen.value<QColor>(), QColor(10, 200, 30, 128));
    const QColor under = image.pixelColor(400, 90);
    const QColor backdrop = wash->colorAt(QPointF(400, 90));
    EXPECT_LT(under.green(), backdrop.green() - 60) << "both layers, black at 0.16 and 0.24";
}

} // namespace
} // namespace quendral
