// The software path of the soft shapes, as the suite's offscreen platform
// draws it (Qt's software scene graph, which draws no custom geometry): each
// shape that has a look of its own there finds it from its window and draws
// it by its stand-in, fed from its own properties.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/SoftBackdrop.h"
#include "QuendralMornex/Components/SoftShapeDrawing.h"
#include "QuendralMornex/Components/SoftShapeGeometry.h"
#include "QuendralMornex/Components/SoftShapeItems.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// The widest gap between two colours over red, green and blue, in 8-bit steps; alpha is left out.
// (160, 32, 32) against (161, 30, 32) gives 2.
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
    // Both ends take the same colour, which makes the fill flat: one expected colour then holds at
    // any height inside the border.
    box->setFillEnd(QColor("#a02020"));
    scene->settle();
    const QImage image = scene->window()->grabWindow();
    // The box lies at (40, 40) and is 200 by 100, so (140, 90) is its centre and (140, 40) is in
    // its top pixel row, the border one pixel wide. The green child covers 50 to 60 across and 80
    // to 90 down in the window, which puts (55, 85) inside it.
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
    // The method is found by name at run time, so a wrong name or argument type shows only in the
    // returned bool; hence the assert on the call itself.
    ASSERT_TRUE(QMetaObject::invokeMethod(shadow, "seenOver", Q_RETURN_ARG(QVariant, seen),
                                          Q_ARG(QVariant, QVariant::fromValue(QColor(10, 200, 30, 128)))));
    EXPECT_EQ(seen.value<QColor>(), QColor(10, 200, 30, 128));
    // The centre of the card, clear of the box, which ends at x 240. Two black layers leave 0.84 ×
    // 0.76, about 0.64, of the backdrop: a green of 240 would fall to about 153, a drop of 87. The
    // stronger layer alone would take off only about 58 and miss the bound of 60.
    const QColor under = image.pixelColor(400, 90);
    const QColor backdrop = wash->colorAt(QPointF(400, 90));
    EXPECT_LT(under.green(), backdrop.green() - 60) << "both layers, black at 0.16 and 0.24";
}

/// The warnings logged while it lives.
class LoggedWarnings {
public:
    // Qt's message handler is one for the whole process, so the one in place is kept and put back
    // on destruction. Messages are not passed on to it meanwhile.
    LoggedWarnings() { previous_ = qInstallMessageHandler(&LoggedWarnings::record); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    // A copy would put the earlier handler back when it died, while the first object still counts
    // on recording.
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;
    // Static because the handler is a plain function pointer with no object to reach. The list
    // therefore outlives each LoggedWarnings, and a test must clear it before it starts.
    static QStringList& lines()
    {
        static QStringList logged;
        return logged;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg) lines().append(message);
    }
    QtMessageHandler previous_ = nullptr;
};

// Each shape's stand-in takes every property the shape feeds it, under the
// same name, when made and again when one changes: a name kept on one side
// alone would leave the software drawing in its defaults.
TEST(SoftShapeDrawing, EveryStandInTakesEachPropertyItsShapeFeedsIt)
{
    struct Case {
        const char* shape;
        QByteArray changed;
        QVariant value;
    };
    LoggedWarnings::lines().clear();
    // Installed before the scene is made, so that warnings from loading the components are caught
    // too, and kept until the test ends.
    const LoggedWarnings warnings;
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            width: 800; height: 600
            AppBackdropView { anchors.fill: parent }
            RoundedBox {
                objectName: "box"
                x: 40; y: 40; width: 200; height: 100
                radius: 12; fillStart: "#204080"; fillEnd: "#102040"
                borderWidth: 1; borderColor: "#000000"; hairlineColor: "#ffffff"
            }
            CardShadowLayer {
                objectName: "shadowLayer"
                x: 300; y: 40; width: 200; height: 100
                cornerRadius: 12; spread: 4; verticalOffset: 2; color: "#40000000"
            }
        }
    )",
                                        {.windowSize = {800, 600}});
    for (const Case& c : {Case{"backdropWash", "topColor", QColor("#123456")}, Case{"box", "borderWidth", 3.0},
                          Case{"shadowLayer", "spread", 7.0}}) {
        auto* shape = qobject_cast<SoftShapeItem*>(scene->find(QString::fromLatin1(c.shape)));
        ASSERT_TRUE(shape) << c.shape;
        ASSERT_TRUE(shape->drawnByStandIn()) << c.shape;
        ASSERT_TRUE(shape->setProperty(c.changed.constData(), c.value)) << c.shape;
        for (const QByteArray& name : shape->fedProperties()) {
            // The value alone would not prove the name: setProperty on an undeclared name adds a
            // dynamic property, which then reads back equal. Only a declared property has an index
            // in the meta-object.
            EXPECT_GE(shape->standIn()->metaObject()->indexOfProperty(name.constData()), 0)
                << c.shape << "." << name.constData();
            EXPECT_EQ(shape->standIn()->property(name.constData()), shape->property(name.constData()))
                << c.shape << "." << name.constData();
        }
    }
    EXPECT_TRUE(LoggedWarnings::lines().isEmpty()) << LoggedWarnings::lines().join("\n").toStdString();
}

using Corner = QSGGeometry::ColoredPoint2D;

// White at `alpha`, premultiplied, so that all four channels hold the same byte; 0 gives a wholly
// clear corner.
Corner corner(float x, float y, unsigned char alpha)
{
    Corner c;
    c.set(x, y, alpha, alpha, alpha, alpha);
    return c;
}

// Compared exactly, without tolerance: sharing a corner may only copy it, never shift its place or
// colour.
bool sameCorner(const Corner& a, const Corner& b)
{
    return a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

/// The node's triangles, three corners each, as the renderer reads them.
std::vector<Corner> drawnCorners(const QSGGeometry& geometry)
{
    const Corner* points = geometry.vertexDataAsColoredPoint2D();
    // Without indices the vertices are themselves the corners, in drawing order.
    if (geometry.indexCount() == 0) return {points, points + geometry.vertexCount()};
    std::vector<Corner> corners;
    // The indices are read as 16-bit, so the geometry must hold that type. Indices 0, 1, 2, 1, 3,
    // 2 over four vertices unfold to six corners.
    for (int i = 0; i < geometry.indexCount(); ++i) corners.push_back(points[geometry.indexDataAsUShort()[i]]);
    return corners;
}

TEST(SoftShapeDrawing, AChannelsByteIsRoundedHalfUpAsLroundRoundsIt)
{
    // Values out of range on both sides, a negative zero and a NaN, besides the plain ends.
    std::vector<double> values = {-1.0, -0.0, 0.0, 1.0, 1.5, 1e30, std::nan("")};
    for (int k = 0; k < 256; ++k) {
        // The tie between two bytes, with its nearest doubles on either side. For k = 127 it is
        // 127.5 / 255 = 0.5, which rounds up to 128, while the double just below gives 127. For k
        // = 255 it lies past 1 and clamps to 255.
        const double half = (k + 0.5) / 255;
        values.insert(values.end(), {double(k) / 255, half, std::nextafter(half, 0.0), std::nextafter(half, 1.0)});
    }
    for (const double value : values) {
        // std::clamp lets a NaN through and lround leaves its result for one unspecified, so the
        // expected 0 is chosen apart.
        const long expected = std::isnan(value) ? 0 : std::lround(std::clamp(value, 0.0, 1.0) * 255);
        EXPECT_EQ(SoftShapeDrawing::colorByte(value), expected) << value;
        const float single = static_cast<float>(value);
        // Worked out anew from the float, since narrowing can cross a tie: the double just below
        // 0.5 becomes exactly 0.5f and so gives 128 instead of 127.
        const long expectedSingle = std::isnan(single) ? 0 : std::lround(std::clamp(single, 0.0f, 1.0f) * 255);
        EXPECT_EQ(SoftShapeDrawing::colorByte(single), expectedSingle) << single;
    }
}

TEST(SoftShapeDrawing, AShapesTrianglesKeepEachCornerOnceAndDrawTheSameTrianglesInTheirOrder)
{
    SoftShapes::RoundedBoxColors colors;
    colors.fillTop = SoftShapeDrawing::premultipliedFloats(QColor("#f4f6fb"));
    colors.fillBottom = SoftShapeDrawing::premultipliedFloats(QColor("#e8ecf5"));
    colors.border = SoftShapeDrawing::premultipliedFloats(QColor(20, 30, 60, 40));
    colors.hairline = SoftShapeDrawing::premultipliedFloats(QColor(255, 255, 255, 120));
    // A box with its border and hairline, and a card's shadow: rings of quads and fans.
    const std::vector<SoftColoredVertex> box = SoftShapes::roundedRectBox(QRectF(0.5, 0.5, 220, 35), 12, 1, colors);
    const std::vector<SoftShapeVertex> shadow = SoftShapes::roundedRectFalloff(
        QRectF(10, 10, 300, 90), 12, SoftShapes::blurredEdgeStops(18), SoftShapes::Inside::open);
    // Keeps the comparison from passing on empty or trivial shapes.
    ASSERT_GT(box.size(), 300u);
    ASSERT_GT(shadow.size(), 300u);

    // The expected corners, one for each vertex given and in the same order, with nothing shared.
    std::vector<Corner> givenBox;
    for (const SoftColoredVertex& v : box) {
        givenBox.emplace_back();
        givenBox.back().set(v.x, v.y, SoftShapeDrawing::colorByte(v.color[0]), SoftShapeDrawing::colorByte(v.color[1]),
                            SoftShapeDrawing::colorByte(v.color[2]), SoftShapeDrawing::colorByte(v.color[3]));
    }
    const float shadowAlpha = static_cast<float>(QColor(0, 0, 0, 60).alphaF());
    std::vector<Corner> givenShadow;
    for (const SoftShapeVertex& v : shadow) {
        // Black stays 0 in red, green and blue however it is premultiplied, so only the alpha
        // varies: 60 at full opacity, 30 at half.
        givenShadow.push_back(corner(v.x, v.y, 0));
        givenShadow.back().a = SoftShapeDrawing::colorByte(shadowAlpha * v.opacity);
    }

    // Given no earlier node, each call returns one that never joins a scene graph, so the test has
    // to own and delete it.
    const std::unique_ptr<QSGNode> boxNode(SoftShapeDrawing::paintColoredTriangles(nullptr, box));
    const std::unique_ptr<QSGNode> shadowNode(
        SoftShapeDrawing::paintSoftTriangles(nullptr, shadow, QColor(0, 0, 0, 60)));
    const struct {
        const char* name;
        QSGNode* node;
        const std::vector<Corner>& given;
    } painted[] = {{"box", boxNode.get(), givenBox}, {"shadow", shadowNode.get(), givenShadow}};
    for (const auto& shape : painted) {
        const QSGGeometry& geometry = *static_cast<QSGGeometryNode*>(shape.node)->geometry();
        EXPECT_EQ(geometry.indexType(), QSGGeometry::UnsignedShortType);
        // One index for each given corner. It must hold before the loop below, which reads both
        // lists by the same position.
        ASSERT_EQ(geometry.indexCount(), static_cast<int>(shape.given.size())) << shape.name;
        // Fewer vertices than half the indices means that a stored corner serves more than two
        // triangle corners on average.
        EXPECT_LT(geometry.vertexCount() * 2, geometry.indexCount()) << shape.name << ": corners shared";
        // Compared position by position, because blended triangles depend on their order: the same
        // set drawn in another order could look different.
        const std::vector<Corner> drawn = drawnCorners(geometry);
        for (std::size_t i = 0; i < drawn.size(); ++i)
            ASSERT_TRUE(sameCorner(drawn[i], shape.given[i])) << shape.name << ": corner " << i;
    }
}

TEST(SoftShapeDrawing, CornersAreSharedOnlyWhereTheyMatchInPlaceAndColourAndPastSixteenBitIndicesStandAlone)
{
    QSGGeometryNode* node = SoftShapeDrawing::vertexColoredNode(nullptr);
    // Owns the node; the typed pointer beside it serves to reach the geometry.
    const std::unique_ptr<QSGNode> owned(node);
    // Three triangles, the third with one corner in another colour.
    const std::vector<Corner> triangles = {corner(0, 0, 255),  corner(10, 0, 255),  corner(0, 10, 255),
                                           corner(10, 0, 255), corner(10, 10, 255), corner(0, 10, 255),
                                           corner(10, 0, 128), corner(10, 10, 255), corner(0, 10, 255)};
    SoftShapeDrawing::setTriangles(*node, triangles);
    // Nine corners come down to five: (0, 0), (10, 0), (0, 10) and (10, 10) at 255, and (10, 0)
    // again at 128.
    EXPECT_EQ(node->geometry()->vertexCount(), 5);
    ASSERT_EQ(node->geometry()->indexCount(), 9);
    // Corner 6 opens the third triangle. Matching by place alone would have given it the opaque
    // (10, 0) stored earlier.
    EXPECT_TRUE(sameCorner(drawnCorners(*node->geometry())[6], corner(10, 0, 128)));

    // 70,002 distinct corners: more than a 16-bit index reaches.
    std::vector<Corner> many;
    // Each x is used once, and floats hold whole numbers of this size exactly, so no two corners
    // can be merged.
    for (int i = 0; i < 70'002; ++i) many.push_back(corner(float(i), float(i % 3), 200));
    // The same node is filled again, so the nine indices from before must be gone as well.
    SoftShapeDrawing::setTriangles(*node, many);
    EXPECT_EQ(node->geometry()->indexCount(), 0);
    ASSERT_EQ(node->geometry()->vertexCount(), 70'002);
    // Position 69,999 lies past 65,535, the highest 16-bit value; cut to 16 bits it would land on
    // corner 4,463.
    EXPECT_TRUE(sameCorner(node->geometry()->vertexDataAsColoredPoint2D()[69'999], many[69'999]));
}

} // namespace
} // namespace quendral
