#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <xcb/xcb.h>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/AppRuntimeSupport.h"
#include "QuendralMornex/Shell/DataFolderWindowActivation.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

TEST(LinuxAppRuntimeSupport, IconComesFromTheModuleResources)
{
    const QIcon icon = LinuxAppRuntimeSupport::loadAppIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().value(0).width(), 256);
    EXPECT_TRUE(LinuxAppRuntimeSupport::loadAppIcon(QStringLiteral(":/QuendralMornex/resources/Missing.png")).isNull());
}

TEST(LinuxAppRuntimeSupport, TheGtkThemeGivesTheDesktopsFileDialogWhereNothingElseWasChosen)
{
    using Text = std::optional<std::string>;
    const struct {
        Text theme;
        Text platform;
        Text chosen;
    } cases[] = {
        {std::nullopt, std::nullopt, "gtk3"},
        {std::nullopt, "xcb", "gtk3"},
        {"", "wayland", "gtk3"},
        {"xdgdesktopportal", "xcb", std::nullopt},
        {"kde", std::nullopt, std::nullopt},
        {std::nullopt, "offscreen", std::nullopt},
        {std::nullopt, "offscreen:fontengine=freetype", std::nullopt},
        {std::nullopt, "minimal", std::nullopt},
        {std::nullopt, "vnc", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme.value_or("(unset)") + " on " + c.platform.value_or("(unset)"));
        EXPECT_EQ(LinuxAppRuntimeSupport::platformThemeForLaunch(c.theme, c.platform), c.chosen);
    }
}

TEST(LinuxAppRuntimeSupport, ToldASoftwareRasterizerFromAGPUByItsRendererName)
{
    const std::pair<const char*, bool> renderers[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Gallium 0.4 on SWR", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& [renderer, software] : renderers)
        EXPECT_EQ(LinuxAppRuntimeSupport::isSoftwareRasterizer(renderer), software) << renderer;
}

TEST(LinuxAppRuntimeSupport, TheTextureAtlasIsSizedForTheIconsUnlessTheEnvironmentSizesIt)
{
    const auto saved = [](const char* name) {
        return qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    };
    const std::optional<QByteArray> width = saved("QSG_ATLAS_WIDTH");
    const std::optional<QByteArray> height = saved("QSG_ATLAS_HEIGHT");
    qputenv("QSG_ATLAS_WIDTH", "1024");
    qunsetenv("QSG_ATLAS_HEIGHT");
    LinuxAppRuntimeSupport::configureTextureAtlas();
    EXPECT_EQ(qgetenv("QSG_ATLAS_WIDTH"), "1024");
    EXPECT_EQ(qgetenv("QSG_ATLAS_HEIGHT"), QByteArray::number(LinuxAppRuntimeSupport::textureAtlasSide));
    for (const auto& [name, value] : {std::pair{"QSG_ATLAS_WIDTH", width}, std::pair{"QSG_ATLAS_HEIGHT", height}})
        value ? qputenv(name, *value) : qunsetenv(name);
}

TEST(AppRuntimeSupport, PreparesTheProcess)
{
    AppRuntimeSupport::prepareForLaunch("/tmp/quendral-launch-data");
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull());
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.zelmoth.QuendralMornex"));
    // The installed clipboard writer reaches the desktop clipboard.
    PlatformClipboard::write("copied through the bridge");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied through the bridge"));
    // The installed navigation handler refuses what it must not open.
    EXPECT_FALSE(PlatformWorkspace::open(*Url::parse("file:///usr/bin/env")));
    PlatformWorkspace::configure(nullptr);
    PlatformClipboard::configure(nullptr);
}

constexpr const char* comeForwardDesktopVariable = "QUENDRAL_COME_FORWARD_ON_A_DESKTOP";
constexpr const char* comeForwardDesktopLine = "COME-FORWARD ";

/// Asks `activation` to bring its window forward, as a second copy's call
/// reaches it, at the X event that tells of the window's unmapping and before
/// the toolkit has read it (on a busy machine the ask and those events come
/// in one pass, the ask first): the ask then finds the window as the toolkit
/// last knew it, shown, while the server has it down.
class AskedAsTheWindowGoesDown : public QAbstractNativeEventFilter {
public:
    AskedAsTheWindowGoesDown(QWindow& window, DataFolderWindowActivation& activation)
        : window_(window), activation_(activation)
    {
    }
    bool asked = false;

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY && !asked &&
            reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window_.winId()) {
            asked = QMetaObject::invokeMethod(&activation_, "Activate", Qt::DirectConnection,
                                              Q_ARG(QVariantMap, QVariantMap{}));
        }
        return false;
    }

private:
    QWindow& window_;
    DataFolderWindowActivation& activation_;
};

// The child of the desktop test below: a window shown on the display, brought
// forward by the application's own activation when a second copy's ask comes
// as the window manager minimizes it. Skipped unless that test starts it.
TEST(LinuxAppRuntimeSupport, DesktopCopy)
{
    if (!std::getenv(comeForwardDesktopVariable)) GTEST_SKIP() << "runs only as the child of the desktop test";
    QQuickWindow window;
    window.setTitle(QStringLiteral("Quendral Mornex"));
    window.resize(480, 320);
    const test_support::ScratchFolder folder("come-forward");
    DataFolderWindowActivation activation(folder.path(),
                                          [&window] { LinuxAppRuntimeSupport::bringWindowForward(window); });
    AskedAsTheWindowGoesDown ask(window, activation);
    QCoreApplication::instance()->installNativeEventFilter(&ask);
    window.show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return window.isExposed(); }, std::chrono::seconds(30)));
    std::printf("%sshown %llu\n", comeForwardDesktopLine, static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return ask.asked; }, std::chrono::seconds(60)))
        << "the window never went down";
    std::printf("%sasked\n", comeForwardDesktopLine);
    std::fflush(stdout);
    // Kept running until the parent, which looks from outside, ends it.
    testing_support::processEventsUntil([&] { return false; }, std::chrono::seconds(60));
    QCoreApplication::instance()->removeNativeEventFilter(&ask);
}

constexpr const char* frameAsksDesktopVariable = "QUENDRAL_FRAME_ASKS_ON_A_DESKTOP";
constexpr const char* frameAsksDesktopLine = "FRAME-ASKS ";

/// Once armed, holds the render thread inside the window's next frame, after
/// its draw is recorded and before its swap (where the processor draws most
/// of it on a busy machine), until it is let go or ten seconds pass.
class FrameHeldOpen {
public:
    explicit FrameHeldOpen(QQuickWindow& window)
    {
        QObject::connect(
            &window, &QQuickWindow::afterRendering, &window, [this] { holdIfArmed(); }, Qt::DirectConnection);
    }
    void arm()
    {
        const std::lock_guard guard(mutex_);
        armed_ = true;
    }
    bool holding()
    {
        const std::lock_guard guard(mutex_);
        return holding_;
    }
    void letGo()
    {
        const std::lock_guard guard(mutex_);
        armed_ = false;
        letGo_ = holding_;
        changed_.notify_all();
    }

private:
    void holdIfArmed()
    {
        std::unique_lock lock(mutex_);
        if (!std::exchange(armed_, false)) return;
        holding_ = true;
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return letGo_; });
        holding_ = false;
        letGo_ = false;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool armed_ = false;
    bool holding_ = false;
    bool letGo_ = false;
};

/// Sees the window's asks for a frame and its closes before anything else
/// does; a close is told (whether the held frame was still drawing) and kept
/// from the window, and lets the frame go.
class CloseWhileAFrameDraws : public QObject {
public:
    CloseWhileAFrameDraws(QWindow& window, FrameHeldOpen& frame) : frame_(frame) { window.installEventFilter(this); }
    int asks = 0;
    std::optional<bool> closedWhileDrawing;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest) ++asks;
        if (event->type() != QEvent::Close) return false;
        closedWhileDrawing = frame_.holding();
        frame_.letGo();
        event->ignore();
        return true;
    }

private:
    FrameHeldOpen& frame_;
};

// The child of the desktop test below: a window whose frames are asked for in
// turn, as the launch's window asks while it waits for the keyring. Its render
// thread is held inside a frame by construction; meanwhile the window asks
// for another frame, or the desktop exposes it, and the desktop's close comes:
// the close is taken while that frame still draws. Skipped unless that test
// starts it.
TEST(LinuxAppRuntimeSupport, FrameAsksDesktopCopy)
{
    if (!std::getenv(frameAsksDesktopVariable)) GTEST_SKIP() << "runs only as the child of the desktop test";
    QQuickWindow window;
    window.setTitle(QStringLiteral("Quendral Mornex"));
    window.resize(480, 320);
    const std::unique_ptr<QObject> framesInTurn = LinuxAppRuntimeSupport::askNoFrameWhileOneDraws(window);
    // After the holder's own signals and filter: this holds the render thread
    // where the holder counts the frame drawing, and sees the asks it holds.
    FrameHeldOpen frame(window);
    CloseWhileAFrameDraws closes(window, frame);
    std::atomic<int> swapped = 0;
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&swapped] { ++swapped; }, Qt::DirectConnection);
    window.show();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return swapped > 0; }, std::chrono::seconds(30)));
    for (const std::string meanwhile : {"ask", "expose"}) {
        SCOPED_TRACE(meanwhile);
        closes.closedWhileDrawing.reset();
        frame.arm();
        window.update();
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return frame.holding(); }, std::chrono::seconds(30)));
        // Every frame before the held one has swapped.
        const int before = swapped;
        if (meanwhile == "ask") {
            const int asked = closes.asks;
            window.update();
            ASSERT_TRUE(
                testing_support::processEventsUntil([&] { return closes.asks > asked; }, std::chrono::seconds(30)));
        }
        // The desktop exposes the window where asked, then closes it.
        std::printf("%s%s %llu\n", frameAsksDesktopLine, meanwhile.c_str(),
                    static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return closes.closedWhileDrawing.has_value(); },
                                                        std::chrono::seconds(60)))
            << "no close came";
        EXPECT_TRUE(*closes.closedWhileDrawing) << "the close waited for the frame's end";
        // The frame asked for meanwhile is drawn once the held one ends.
        EXPECT_TRUE(
            testing_support::processEventsUntil([&] { return swapped >= before + 2; }, std::chrono::seconds(30)))
            << swapped - before << " frames swapped after the held one began";
    }
}

} // namespace
} // namespace quendral
