// The two paths the window is drawn by. The suite's offscreen platform draws
// with Qt's software scene graph and a seller's window with OpenGL, and the
// soft shapes choose their drawing from the window's renderer, so a scene
// test alone sees only the software one. Here the main window, on its
// landing and on Saved Drafts, is drawn offscreen and by a child of this test
// under Xvfb with OpenGL (Mesa's llvmpipe, as on a machine without a GPU),
// and the two are held to each other pixel by pixel. Under OpenGL the child
// also checks every workspace for a panel whose middle the backdrop draws
// over something drawn beneath the panel, which would hide it.

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "QuendralMornex/Components/SoftBackdrop.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

// Set in the child: the folder its OpenGL screenshots go to.
constexpr const char* drawingInto = "QUENDRAL_DRAWING_PATHS_INTO";

const char* const screens[] = {"landing", "saved-drafts"};

// The items in the order the scene graph draws them: an item's children of
// negative z before it, the rest after it, each in order of z.
void collectInPaintOrder(QQuickItem* item, std::vector<QQuickItem*>& order)
{
    if (!item->isVisible() || item->opacity() <= 0) return;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : children)
        if (child->z() < 0) collectInPaintOrder(child, order);
    order.push_back(item);
    for (QQuickItem* child : children)
        if (child->z() >= 0) collectInPaintOrder(child, order);
}

// Where an item draws, in the scene: its own triangles for the soft shapes
// (a shadow's ring lies along the edges of an item as large as its card),
// its bounds for anything else.
std::vector<QRectF> drawnRectsInScene(const QQuickItem* item)
{
    std::vector<QRectF> rects;
    const auto addTriangles = [&](const auto& triangles) {
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            QRectF box;
            for (std::size_t k = i; k < i + 3; ++k) box = box.united(QRectF(triangles[k].x, triangles[k].y, 0, 0));
            rects.push_back(item->mapRectToScene(box));
        }
    };
    if (const auto* shadow = qobject_cast<const SoftShadow*>(item))
        addTriangles(shadow->triangles());
    else if (const auto* layer = qobject_cast<const CardShadowLayer*>(item))
        addTriangles(layer->triangles());
    else if (const auto* box = qobject_cast<const RoundedBox*>(item))
        addTriangles(box->triangles());
    else if (const auto* fill = qobject_cast<const BackdropPanelFill*>(item))
        addTriangles(fill->bandTriangles());
    else
        rects.push_back(item->mapRectToScene(item->boundingRect()));
    return rects;
}

bool drawsNothing(const QQuickItem* item)
{
    if (!(item->flags() & QQuickItem::ItemHasContents) || item->width() <= 0 || item->height() <= 0) return true;
    if (item->inherits("QQuickRectangle")) {
        const auto* border = item->property("border").value<QObject*>();
        return item->property("color").value<QColor>().alpha() == 0 &&
               (!border || border->property("width").toReal() <= 0) && item->property("gradient").isNull();
    }
    return false;
}

// The items drawn over the backdrop and beneath a panel whose middle the
// backdrop draws, within that middle: the backdrop's mesh would hide them
// and show the panel's fill over the backdrop alone.
QStringList drawnBeneathPanelMiddles(QQuickWindow* window)
{
    std::vector<QQuickItem*> order;
    collectInPaintOrder(window->contentItem(), order);
    const auto washAt = std::find_if(order.begin(), order.end(),
                                     [](QQuickItem* item) { return qobject_cast<BackdropWash*>(item) != nullptr; });
    QStringList found;
    if (washAt == order.end()) return found;
    const auto* wash = qobject_cast<BackdropWash*>(*washAt);
    const auto describe = [](const QQuickItem* item) {
        QStringList path;
        for (; item; item = item->parentItem())
            if (!item->objectName().isEmpty()) path.prepend(item->objectName());
        return path.join('/');
    };
    for (auto at = washAt + 1; at != order.end(); ++at) {
        const auto* fill = qobject_cast<BackdropPanelFill*>(*at);
        if (!fill || !fill->drawnByBackdrop()) continue;
        const QRectF middle = wash->mapRectToScene(fill->layerIn(wash).middle);
        for (auto beneath = washAt + 1; beneath != at; ++beneath) {
            const QQuickItem* item = *beneath;
            if (drawsNothing(item)) continue;
            // A panel's band lies outside its middle, which holds this one's.
            if (const auto* under = qobject_cast<const BackdropPanelFill*>(item);
                under && under->drawnByBackdrop() && wash->mapRectToScene(under->layerIn(wash).middle).contains(middle))
                continue;
            const std::vector<QRectF> drawn = drawnRectsInScene(item);
            if (std::any_of(drawn.begin(), drawn.end(), [&](const QRectF& rect) {
                    const QRectF overlap = rect.intersected(middle);
                    return overlap.width() > 0.5 && overlap.height() > 0.5;
                }))
                found << QStringLiteral("%1 (%2) beneath the panel %3")
                             .arg(describe(item), QString::fromLatin1(item->metaObject()->className()), describe(fill));
        }
    }
    return found;
}

// Left out of the comparison: text, which the two paths rasterise each their
// own way by design (distance fields under OpenGL, the font's own outlines in
// software), so a glyph's edge may differ by most of the range; and the soft
// drop shadows, which the software path draws none of, as it drew none of the
// shader shadows they replace.
void hideWhatOnePathDrawsAlone(QQuickItem* item)
{
    if (item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") ||
        qobject_cast<SoftShadow*>(item))
        item->setOpacity(0);
    for (QQuickItem* child : item->childItems()) hideWhatOnePathDrawsAlone(child);
}

struct DrawingPathsTest : ::testing::Test, test_support::AppStoreFixture {
    SavedListingDraft draft(std::string title, int hoursAgo)
    {
        SavedListingDraft value;
        value.id = Uuid::random();
        value.createdAt = now - std::chrono::hours(hoursAgo);
        value.editorSnapshot.title = std::move(title);
        value.suggestedPrice = "24.99";
        return value;
    }

    /// Draws each screen into `folder`; under OpenGL, checks every workspace's panels too.
    void drawScreens(const std::filesystem::path& folder, bool underOpenGL)
    {
        std::filesystem::create_directories(folder);
        store().drafts()->setSavedDrafts(
            {draft("Brass desk lamp with green glass shade", 1), draft("Walnut stool", 2), draft("Blue jug", 3)});
        ContentView view(store());
        auto scene = QuickScene::load(
            QStringLiteral("Shell/AppRootView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view)}},
             .windowSize = {1280, 800}});
        const bool openGL = scene->window()->rendererInterface()->graphicsApi() == QSGRendererInterface::OpenGL;
        ASSERT_EQ(openGL, underOpenGL);
        const QPointer<QObject> screensShown = scene->find(QStringLiteral("mainScreenContent"));
        ASSERT_TRUE(screensShown);
        // Drawn once the window puts the screen up (a screen made at its first
        // show comes up over several frames), then once two frames in a row
        // come out alike: the screen has settled, its fades and late parts
        // drawn, however late a busy machine draws them. What one path draws
        // alone is hidden again before each frame, a part made late among it.
        const auto save = [&](const char* screen, const char* name) {
            const QPointer<QQuickItem> shown = scene->item(QString::fromLatin1(screen));
            ASSERT_TRUE(shown);
            ASSERT_TRUE(scene->waitUntil(
                [&] {
                    return screensShown && shown &&
                           screensShown->property("displayedScreen").value<QQuickItem*>() == shown;
                },
                60s))
                << screen << " is never put up";
            QImage drawn;
            bool settled = false;
            for (int frame = 0; frame < 400 && !settled; ++frame) {
                scene->settle(50ms);
                hideWhatOnePathDrawsAlone(scene->window()->contentItem());
                QImage next = scene->window()->grabWindow();
                settled = !drawn.isNull() && next == drawn;
                drawn = std::move(next);
            }
            ASSERT_TRUE(settled) << name << " never stood still for two frames";
            ASSERT_TRUE(drawn.save(QString::fromStdString((folder / name).string() + ".png")));
        };
        const auto editorBarFill = [&]() -> QObject* {
            QObject* bar = testing_support::findObject(scene->window()->contentItem(),
                                                       QStringLiteral("savedDraftActionBar"));
            return bar ? testing_support::findObject(bar, QStringLiteral("ribbonShellFill")) : nullptr;
        };
        save("runWorkspace", screens[0]);
        scene->click(QStringLiteral("sidebarItem_drafts"));
        ASSERT_TRUE(
            scene->waitUntil([&] { return view.viewState().shellState().mainScreenMode == MainScreenMode::drafts; }));
        // The saved drafts screen says it has settled: the draft it shows is
        // up, and, under OpenGL, where the backdrop draws the panels' middles,
        // the editor's bar over it is drawn once, its fill's middle by the
        // backdrop, never again over it by the bar itself.
        ASSERT_TRUE(scene->waitUntil([&] { return view.savedDraftDetail()->hasDraft(); }, 60s));
        if (underOpenGL) {
            ASSERT_TRUE(scene->waitUntil(
                [&] {
                    QObject* barFill = editorBarFill();
                    return barFill && barFill->property("drawnByBackdrop").toBool();
                },
                60s))
                << "the editor's bar draws its whole fill over the backdrop";
        }
        save("savedDraftsWorkspace", screens[1]);
        if (!underOpenGL) return;

        for (const char* item :
             {"sidebarItem_drafts", "sidebarItem_publishedHistory", "sidebarItem_runUsage",
              "sidebarItem_sellerActiveListings", "sidebarItem_fastID", "sidebarItem_draftBuilder"}) {
            scene->click(QString::fromLatin1(item));
            scene->settle(300ms);
            EXPECT_EQ(drawnBeneathPanelMiddles(scene->window()), QStringList()) << item;
        }
    }

    /// The check each workspace had, shown a panel that says it lies on the
    /// backdrop where a plain rectangle lies beneath it, and one where nothing does.
    static void findsAPanelOverSomethingDrawnOnTheBackdrop()
    {
        auto scene = QuickScene::fromSource(R"(
            import QtQuick
            import QuendralMornex
            Item {
                width: 800; height: 600
                AppBackdropView { anchors.fill: parent }
                Rectangle { objectName: "beneath"; x: 100; y: 100; width: 300; height: 200; color: "#336699" }
                PanelCard { objectName: "onBackdrop"; x: 60; y: 60; width: 400; height: 300; liesOnBackdrop: true }
                PanelCard { objectName: "clear"; x: 480; y: 60; width: 280; height: 300; liesOnBackdrop: true }
            }
        )",
                                            {.windowSize = {800, 600}});
        scene->settle();
        const QStringList found = drawnBeneathPanelMiddles(scene->window());
        ASSERT_EQ(found.size(), 1) << found.join('\n').toStdString();
        EXPECT_TRUE(found.front().startsWith(QStringLiteral("beneath (QQuickRectangle) beneath the panel onBackdrop")))
            << found.front().toStdString();
    }
};

TEST_F(DrawingPathsTest, TheMainWindowLooksAlikeInSoftwareAndWithOpenGLAndNoPanelHidesWhatLiesBeneathIt)
{
    if (const char* into = std::getenv(drawingInto)) {
        // The child, under Xvfb: the pointer off the window, so nothing shows its hover.
        QCursor::setPos(1599, 999);
        drawScreens(into, true);
        findsAPanelOverSomethingDrawnOnTheBackdrop();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";

    const std::filesystem::path folder = testing_support::screenshotFolder() / "drawing-paths";
    std::filesystem::remove_all(folder);
    drawScreens(folder / "software", false);
    if (HasFatalFailure()) return;

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QString::fromLatin1(drawingInto), QString::fromStdString((folder / "opengl").string()));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun,
                {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1000x24 -nolisten tcp"),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=DrawingPathsTest.*")});
    ASSERT_TRUE(child.waitForFinished(100000)) << "the child under Xvfb did not finish";
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    ASSERT_EQ(child.exitCode(), 0) << output.toStdString();

    // The tolerance, on each pixel's largest channel difference: at most
    // 1.5 of 255 on average, beyond 8 on at most 0.5 % of the pixels and
    // beyond 32 on at most 0.05 %. The paths draw the same shapes each its
    // own way: the backdrop's mesh of 400-pixel cells beside a gradient with
    // the glows painted at a quarter of their size (within a few steps of a
    // channel, over most of the window), and the triangles' smoothed edges
    // beside a Rectangle's, which at a rounded corner, where the software
    // scene graph leaves a gradient's corner unsmoothed, differ by most of the
    // range on a few pixels (measured: a mean of 1.1 and 0.7, beyond 8 on
    // 0.02 % and 0.23 %, beyond 32 on 0.007 % and 0.018 %). A shape missing
    // on one path, or a look of its own there, differs over its whole area:
    // a backdrop without its glows differs beyond 8 on 18 % of the window.
    for (const char* name : screens) {
        SCOPED_TRACE(name);
        const QImage software(QString::fromStdString((folder / "software" / name).string() + ".png"));
        const QImage openGL(QString::fromStdString((folder / "opengl" / name).string() + ".png"));
        ASSERT_FALSE(software.isNull());
        ASSERT_EQ(openGL.size(), software.size());
        double total = 0;
        qint64 beyondEight = 0;
        qint64 beyondThirtyTwo = 0;
        for (int y = 0; y < software.height(); ++y)
            for (int x = 0; x < software.width(); ++x) {
                const QRgb a = software.pixel(x, y);
                const QRgb b = openGL.pixel(x, y);
                const int difference = std::max(
                    {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
                total += difference;
                beyondEight += difference > 8;
                beyondThirtyTwo += difference > 32;
            }
        const qint64 pixels = qint64(software.width()) * software.height();
        EXPECT_LE(total / pixels, 1.5);
        EXPECT_LE(beyondEight, pixels / 200);
        EXPECT_LE(beyondThirtyTwo, pixels / 2000);
    }
}

} // namespace
} // namespace quendral
