/*
 * Checks how chips of given sizes are broken into lines, first through the layout's static
 * functions and then through the QML item. One table feeds both the measuring and the placing
 * function, so the size reported and the positions given must agree on where lines wrap. The scene
 * test repeats the same three chips at width 130 and then widens the item to see it lay them out
 * again.
 */
#include "QuendralMornex/Components/DraftRibbonFlowLayout.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

const DraftRibbonFlowLayout::Metrics ribbonMetrics{.spacing = 8, .rowSpacing = 8};
// On one line these take 50 + 8 + 60 + 8 + 70 = 196, the width at which the wrapping cases below
// turn.
const std::vector<QSizeF> threeChips{{50, 20}, {60, 30}, {70, 20}};

struct FlowCase {
    const char* name;
    std::vector<QSizeF> sizes;
    // Empty means no limit on the width, so nothing wraps; 0 is a real limit that puts each chip
    // on its own line.
    std::optional<qreal> width;
    QSizeF expectedSize;
    std::vector<QPointF> expectedOrigins; ///< placed in bounds of the proposed width at (0, 0)
};

// At width 130 the first two chips take 118, and the third would reach 196, so it wraps. The first
// line is 30 high, which puts the third chip at 30 + 8 = 38 and makes the whole 38 + 20 = 58 high.
// The reported width is that of the widest line, 118, not the 130 offered.
TEST(DraftRibbonFlowLayout, MeasuresAndPlacesWrappedLines)
{
    const std::vector<FlowCase> cases{
        {"third chip wraps", threeChips, 130, {118, 58}, {{0, 0}, {58, 0}, {0, 38}}},
        {"open width keeps one line", threeChips, std::nullopt, {196, 30}, {{0, 0}, {58, 0}, {126, 0}}},
        {"zero width gives each its own line", threeChips, 0, {70, 86}, {{0, 0}, {0, 28}, {0, 66}}},
        {"a line exactly as wide does not wrap", threeChips, 196, {196, 30}, {{0, 0}, {58, 0}, {126, 0}}},
        {"one point less wraps", threeChips, 195, {118, 58}, {{0, 0}, {58, 0}, {0, 38}}},
        {"a child wider than the bounds keeps its width", {{300, 20}}, 100, {300, 20}, {{0, 0}}},
        {"wide child after a narrow one", {{40, 20}, {300, 10}}, 100, {300, 38}, {{0, 0}, {0, 28}}},
        {"no children", {}, 100, {0, 0}, {}},
        {"tallest of a line sets the next line",
         {{30, 10}, {30, 40}, {30, 10}, {80, 10}},
         100,
         {80, 76},
         {{0, 0}, {38, 0}, {0, 48}, {0, 66}}},
    };
    for (const FlowCase& flowCase : cases) {
        SCOPED_TRACE(flowCase.name);
        EXPECT_EQ(DraftRibbonFlowLayout::sizeThatFits(flowCase.sizes, flowCase.width, ribbonMetrics),
                  flowCase.expectedSize);
        // Placing needs bounds of a definite width, so the open-width case checks the size only.
        if (!flowCase.width) continue;
        const auto frames = DraftRibbonFlowLayout::placements(flowCase.sizes, QRectF(0, 0, *flowCase.width, 500),
                                                              ribbonMetrics);
        // Stops here on a wrong count, since the loop below indexes the expected lists by frame.
        ASSERT_EQ(frames.size(), flowCase.sizes.size());
        for (std::size_t index = 0; index < frames.size(); ++index) {
            EXPECT_EQ(frames[index].topLeft(), flowCase.expectedOrigins[index]) << index;
            EXPECT_EQ(frames[index].size(), flowCase.sizes[index]) << index;
        }
    }
}

TEST(DraftRibbonFlowLayout, PlacesFromTheBoundsOrigin)
{
    // The origin shifts each chip and uses up none of the width: the second stands at 10 + 50 + 8
    // = 68, the third at 5 + 30 + 8 = 43.
    const auto frames = DraftRibbonFlowLayout::placements(threeChips, QRectF(10, 5, 130, 100), ribbonMetrics);
    EXPECT_EQ(frames[1].topLeft(), QPointF(68, 5));
    EXPECT_EQ(frames[2].topLeft(), QPointF(10, 43));
}

TEST(DraftRibbonFlowLayout, LaysOutItsChildrenInTheScene)
{
    auto view = testing_support::LoadedView::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            width: 400; height: 200
            DraftRibbonFlowLayout {
                objectName: "flow"
                width: 130
                spacing: 8
                rowSpacing: 8
                Rectangle { objectName: "a"; implicitWidth: 50; implicitHeight: 20 }
                Rectangle { objectName: "b"; implicitWidth: 60; implicitHeight: 30 }
                Rectangle { objectName: "c"; implicitWidth: 70; implicitHeight: 20 }
            }
        })");
    ASSERT_TRUE(view->root());
    auto* flow = qobject_cast<QQuickItem*>(view->find(QStringLiteral("flow")));
    auto* third = qobject_cast<QQuickItem*>(view->find(QStringLiteral("c")));
    ASSERT_TRUE(flow && third);
    // Events are run until the third chip reaches its line, so the checks after it see a finished
    // layout.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return third->y() == 38; }));
    EXPECT_EQ(third->x(), 0);
    EXPECT_EQ(flow->implicitHeight(), 58);
    // The implicit width stays that of a single line, 196, even at width 130, while the implicit
    // height follows the wrapped lines.
    EXPECT_EQ(flow->implicitWidth(), 196);

    // 400 has room for all 196, so the third chip moves up to the first line at 50 + 8 + 60 + 8 =
    // 126.
    flow->setWidth(400);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return third->y() == 0; }));
    EXPECT_EQ(third->x(), 126);
    EXPECT_EQ(flow->implicitHeight(), 30);
    EXPECT_TRUE(view->problems().isEmpty()) << view->problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral
