#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Shell/AppRuntimeSupport.h"

namespace quendral {
namespace {

TEST(LinuxAppRuntimeSupport, IconComesFromTheModuleResources)
{
    const QIcon icon = LinuxAppRuntimeSupport::loadAppIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_GE(icon.availableSizes().value(0).width(), 256);
    EXPECT_TRUE(LinuxAppRuntimeSupport::loadAppIcon(QStringLiteral(":/QuendralMornex/resources/Missing.png")).isNull());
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

} // namespace
} // namespace quendral
