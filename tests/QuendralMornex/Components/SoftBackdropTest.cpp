// The backdrop drawn as one mesh of its wash and glows, carrying the middles
// of the panels lying on it while nothing fades, hides or clips them away.

#include "QuendralMornex/Components/SoftBackdrop.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quendral {
namespace {

/// `wash` over the top left 400 × 200 of `window`, from `top` down to `bottom`.
void spreadAcross(QQuickWindow& window, BackdropWash& wash, const QColor& top = QColor(255, 255, 255),
                  const QColor& bottom = QColor(255, 255, 255))
{
    wash.setParentItem(window.contentItem());
    wash.setSize({400, 200});
    wash.setTopColor(top);
    wash.setBottomColor(bottom);
}

/// What a frame of `window` does before it draws: its layouts settle and
/// each panel moved since the last looks again where it came to rest.
void prepareFrame(QQuickWindow& window) { (void)window.grabWindow(); }

TEST(SoftShapes, APanelDrawsItsBandOnlyWhileTheBackdropDrawsItsMiddle)
{
    QQuickWindow window;
    BackdropWash wash;
    spreadAcross(window, wash);
    BackdropPanelFill fill;
    fill.setParentItem(window.contentItem());
    fill.setPosition({50, 40});
    fill.setSize({200, 100});
    fill.setFillStart(QColor(0, 0, 0, 128));
    fill.setFillEnd(QColor(255, 255, 255, 128));
    fill.setRadius(14);
    fill.setActive(true);

    // The middle reaching into the rounded corners is left to the panel.
    fill.setInset(10);
    EXPECT_FALSE(fill.drawnByBackdrop());
    fill.setInset(20);
    ASSERT_TRUE(fill.drawnByBackdrop());
    const std::vector<SoftColoredVertex> band = fill.bandTriangles();
    ASSERT_FALSE(band.empty());
    for (const SoftColoredVertex& v : band) {
        if (v.color[3] == 0) continue;
        const auto want = fill.premultipliedFillAt(std::clamp(v.y / 100.0, 0.0, 1.0));
        for (std::size_t c = 0; c < 4; ++c) EXPECT_NEAR(v.color[c], want[c], 1e-6);
    }
}

TEST(SoftShapes, ABackdropIsItsWashWithItsGlowsBlendedOver)
{
    BackdropWash wash;
    wash.setSize({400, 200});
    wash.setTopColor(QColor(255, 255, 255));
    wash.setBottomColor(QColor(155, 55, 255));
    EXPECT_EQ(wash.colorAt({10, 0}), QColor(255, 255, 255));
    EXPECT_EQ(wash.colorAt({10, 200}), QColor(155, 55, 255));
    EXPECT_EQ(wash.colorAt({300, 100}).rgba(), QColor(205, 155, 255).rgba());

    // A glow centred on the top-left corner, as the window's: its colour at
    // its opacity over the wash, nothing of it past its rim; opaque still.
    RadialGlow glow;
    glow.setPosition({-100, -100});
    glow.setSize({200, 200});
    glow.setColor(QColor(0, 0, 0));
    glow.setOffsets({0, 1});
    glow.setOpacities({0.5, 0});
    wash.appendGlow(&glow);
    const QColor corner = wash.colorAt({0, 0});
    EXPECT_EQ(corner.alpha(), 255);
    EXPECT_NEAR(corner.red(), 128, 1);
    EXPECT_NEAR(corner.blue(), 128, 1);
    const QColor halfway = wash.colorAt({50, 0});
    EXPECT_NEAR(halfway.red(), 191, 1);
    EXPECT_EQ(wash.colorAt({150, 0}), QColor(255, 255, 255));
}

TEST(SoftShapes, APanelOnTheBackdropHasTheMiddleOfItsFillDrawnByTheBackdropWhileNothingFadesOrHidesIt)
{
    QQuickWindow window;
    BackdropWash wash;
    spreadAcross(window, wash, QColor(255, 255, 255), QColor(155, 55, 255));
    QQuickItem panel;
    panel.setParentItem(window.contentItem());
    panel.setPosition({50, 40});
    panel.setSize({200, 100});
    BackdropPanelFill fill;
    fill.setParentItem(&panel);
    fill.setSize({200, 100});
    fill.setFillStart(QColor(0, 0, 0, 128));
    fill.setFillEnd(QColor(255, 255, 255, 128));
    fill.setInset(10);
    EXPECT_FALSE(fill.drawnByBackdrop());
    fill.setActive(true);
    ASSERT_TRUE(fill.drawnByBackdrop());

    // The patches cover the backdrop once; those in the middle carry the fill.
    const auto middleOf = [&](const std::vector<BackdropPatch>& patches) {
        qreal area = 0;
        qreal middleArea = 0;
        QRectF middle;
        for (const BackdropPatch& patch : patches) {
            EXPECT_TRUE(QRectF(0, 0, 400, 200).contains(patch.rect));
            area += patch.rect.width() * patch.rect.height();
            if (patch.layers.empty()) continue;
            middleArea += patch.rect.width() * patch.rect.height();
            middle = middle.united(patch.rect);
        }
        EXPECT_DOUBLE_EQ(area, 400 * 200);
        EXPECT_DOUBLE_EQ(middleArea, middle.width() * middle.height());
        return middle;
    };
    std::vector<BackdropPatch> patches = wash.patches();
    EXPECT_EQ(middleOf(patches), QRectF(60, 50, 180, 80));
    // The middle's edges cut the backdrop only where the middle lies along
    // them: above it, beside it on either side, the middle, below it.
    EXPECT_EQ(patches.size(), 5u);

    // Halfway down the panel, the fill's mid grey at its opacity over the wash.
    const QPointF point(150, 90);
    const auto inside = std::find_if(patches.begin(), patches.end(), [&](const BackdropPatch& patch) {
        return !patch.layers.empty() && patch.rect.contains(point);
    });
    ASSERT_NE(inside, patches.end());
    const std::array<qreal, 4> drawn = wash.meshColorAt(point, *inside);
    const QColor under = wash.colorAt(point);
    const qreal opacity = 128.0 / 255;
    const qreal grey = 0.5 * opacity;
    EXPECT_NEAR(drawn[0], grey + under.redF() * (1 - opacity), 1e-6);
    EXPECT_NEAR(drawn[1], grey + under.greenF() * (1 - opacity), 1e-6);
    EXPECT_NEAR(drawn[2], grey + under.blueF() * (1 - opacity), 1e-6);
    EXPECT_NEAR(drawn[3], 1, 1e-6);
    const auto outside = std::find_if(patches.begin(), patches.end(),
                                      [](const BackdropPatch& patch) { return patch.rect.contains(QPointF(20, 20)); });
    ASSERT_NE(outside, patches.end());
    EXPECT_TRUE(outside->layers.empty());

    // A move draws the middle where the panel is now.
    panel.setX(70);
    EXPECT_EQ(middleOf(wash.patches()), QRectF(80, 50, 180, 80));

    // Faded, hidden or turned, the panel draws its whole fill itself.
    const std::vector<std::function<void(bool)>> handsBack = {
        [&](bool on) { panel.setOpacity(on ? 0.5 : 1); },
        [&](bool on) { panel.setVisible(!on); },
        [&](bool on) { panel.setRotation(on ? 3 : 0); },
        [&](bool on) { wash.setVisible(!on); },
        [&](bool on) { fill.setActive(!on); },
    };
    for (std::size_t i = 0; i < handsBack.size(); ++i) {
        handsBack[i](true);
        prepareFrame(window);
        EXPECT_FALSE(fill.drawnByBackdrop()) << i;
        EXPECT_TRUE(middleOf(wash.patches()).isEmpty()) << i;
        handsBack[i](false);
        prepareFrame(window);
        EXPECT_TRUE(fill.drawnByBackdrop()) << i;
    }
}

TEST(SoftShapes, ACardOnSuchAPanelHasItsMiddleDrawnOverThePanelsWhereItLiesWithinItAndIsNotClippedAway)
{
    QQuickWindow window;
    BackdropWash wash;
    spreadAcross(window, wash);
    const auto filled = [](QQuickItem* parent, QRectF rect, QColor colour, qreal inset) {
        auto* item = new QQuickItem;
        item->setParentItem(parent);
        item->setPosition(rect.topLeft());
        item->setSize(rect.size());
        auto* fill = new BackdropPanelFill;
        fill->setParentItem(item);
        fill->setSize(rect.size());
        fill->setFillStart(colour);
        fill->setFillEnd(colour);
        fill->setInset(inset);
        fill->setActive(true);
        return std::pair{std::unique_ptr<QQuickItem>(item), fill};
    };
    auto [panel, panelFill] = filled(window.contentItem(), {0, 0, 300, 200}, QColor(0, 0, 0, 51), 20);
    // A scrolling pane in the panel, clipping its cards.
    QQuickItem viewport;
    viewport.setParentItem(panel.get());
    viewport.setPosition({20, 20});
    viewport.setSize({260, 160});
    viewport.setClip(true);
    auto [card, cardFill] = filled(&viewport, {20, 20, 100, 60}, QColor(255, 0, 0, 128), 10);
    ASSERT_TRUE(panelFill->drawnByBackdrop());
    ASSERT_TRUE(cardFill->drawnByBackdrop());

    const auto patchAt = [&](const QPointF& point) {
        const std::vector<BackdropPatch> patches = wash.patches();
        const auto found = std::find_if(patches.begin(), patches.end(),
                                        [&](const BackdropPatch& patch) { return patch.rect.contains(point); });
        return found == patches.end() ? BackdropPatch{} : *found;
    };
    // The card's red over the panel's grey over the wash.
    const QPointF point(90, 70);
    const BackdropPatch both = patchAt(point);
    ASSERT_EQ(both.layers.size(), 2U);
    const std::array<qreal, 4> drawn = wash.meshColorAt(point, both);
    const qreal red = 128.0 / 255;
    const qreal panelGrey = 1 - 51.0 / 255;
    EXPECT_NEAR(drawn[0], red + panelGrey * (1 - red), 1e-6);
    EXPECT_NEAR(drawn[1], panelGrey * (1 - red), 1e-6);
    EXPECT_NEAR(drawn[3], 1, 1e-6);

    // Scrolled to the pane's edge, only what the pane shows of it.
    card->setY(120);
    ASSERT_TRUE(cardFill->drawnByBackdrop());
    EXPECT_EQ(patchAt({90, 175}).layers.size(), 2U);
    EXPECT_EQ(patchAt({90, 185}).layers.size(), 0U);

    // Over the panel's band, or on a panel that draws its own fill, a card
    // draws its own.
    card->setY(20);
    auto [edge, edgeFill] = filled(panel.get(), {5, 100, 100, 60}, QColor(0, 0, 255, 128), 10);
    EXPECT_FALSE(edgeFill->drawnByBackdrop());
    edge->setX(30);
    prepareFrame(window);
    EXPECT_TRUE(edgeFill->drawnByBackdrop());
    panelFill->setInset(150);
    EXPECT_FALSE(panelFill->drawnByBackdrop());
    EXPECT_FALSE(edgeFill->drawnByBackdrop());
    EXPECT_FALSE(cardFill->drawnByBackdrop());
    panelFill->setInset(20);
    EXPECT_TRUE(edgeFill->drawnByBackdrop());
    EXPECT_TRUE(cardFill->drawnByBackdrop());
}

// A layout settling moves a panel and what holds it many times in one turn (a
// column placing its children, a list making its cards): each panel looks
// again once, where it came to rest, before the frame that shows it is drawn,
// not once for each move of each item above it.
TEST(SoftShapes, PanelsMovedManyTimesInOneTurnLookAgainOnceWhereTheyCameToRest)
{
    QQuickWindow window;
    window.resize(400, 200);
    BackdropWash wash;
    spreadAcross(window, wash);
    QQuickItem panel;
    panel.setParentItem(window.contentItem());
    panel.setSize({300, 200});
    BackdropPanelFill panelFill;
    panelFill.setParentItem(&panel);
    panelFill.setSize({300, 200});
    panelFill.setInset(20);
    panelFill.setFillStart(QColor(0, 0, 0, 51));
    panelFill.setFillEnd(QColor(0, 0, 0, 51));
    panelFill.setActive(true);
    QQuickItem column;
    column.setParentItem(&panel);
    std::vector<std::unique_ptr<BackdropPanelFill>> cards;
    for (int i = 0; i < 6; ++i) {
        auto card = std::make_unique<BackdropPanelFill>();
        card->setParentItem(&column);
        card->setPosition({0, i * 25.0});
        card->setSize({100, 20});
        card->setInset(5);
        card->setFillStart(QColor(255, 0, 0, 128));
        card->setFillEnd(QColor(255, 0, 0, 128));
        card->setActive(true);
        cards.push_back(std::move(card));
    }
    prepareFrame(window);
    ASSERT_TRUE(panelFill.drawnByBackdrop());
    const auto allDrawnByBackdrop = [&] {
        return std::ranges::all_of(cards, [](const auto& card) { return card->drawnByBackdrop(); });
    };

    // Placed step by step, ending over the panel's band at its left edge.
    const quint64 before = BackdropPanelFill::refreshCount();
    for (int step = 1; step <= 40; ++step) column.setPosition({40.0 - step, 25.0 + step % 7});
    column.setSize({120, 150});
    prepareFrame(window);
    EXPECT_LE(BackdropPanelFill::refreshCount() - before, cards.size()) << "one look a card, where it came to rest";
    EXPECT_TRUE(std::ranges::none_of(cards, [](const auto& card) { return card->drawnByBackdrop(); }));

    // And back within the panel's middle.
    for (int step = 1; step <= 40; ++step) column.setPosition({static_cast<qreal>(step), 20.0 + step % 5});
    prepareFrame(window);
    EXPECT_TRUE(allDrawnByBackdrop());
}

} // namespace
} // namespace quendral
