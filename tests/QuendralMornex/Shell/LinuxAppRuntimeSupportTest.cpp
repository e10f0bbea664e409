#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

} // namespace
} // namespace quendral
