#include "QuendralMornex/Updates/AppUpdateViews.h"

#include <QDate>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Tone = AppUpdateController::StatusTone;

struct RecordingNavigator : ExternalNavigationHandling {
    bool open(const Url& url) override
    {
        opened.push_back(url.string());
        return true;
    }
    void reveal(const std::vector<Url>&) override {}
    std::vector<std::string> opened;
};

std::string releaseManifest(int build, std::optional<int> minimum = std::nullopt)
{
    std::string entry = R"("available": true, "version": "2.4", "build": )" + std::to_string(build) +
                        R"(, "downloadPageURL": "https://quendralmornex.zelmoth.com/download/2.4")";
    if (minimum) entry += R"(, "minimumSupportedBuild": )" + std::to_string(*minimum);
    return R"({"schemaVersion": 1, "platforms": {"linux": {)" + entry + "}}}";
}

struct AppUpdateViewsTest : ::testing::Test {
    QTemporaryDir folder;
    std::string manifest = releaseManifest(40);
    std::atomic<bool> holdAnswers{false};
    std::shared_ptr<RecordingNavigator> navigator = std::make_shared<RecordingNavigator>();

    void SetUp() override { PlatformWorkspace::configure(navigator); }
    void TearDown() override { PlatformWorkspace::configure(nullptr); }

    std::unique_ptr<AppUpdateController> makeController(InstalledAppRelease installed = {"2.0", 40})
    {
        auto client = std::make_shared<testing_support::ScriptedHttpClient>([this](const HttpRequest&) {
            while (holdAnswers) std::this_thread::sleep_for(1ms);
            HttpResponse response;
            response.statusCode = 200;
            response.body.assign(manifest.begin(), manifest.end());
            return response;
        });
        return std::make_unique<AppUpdateController>(AppUpdateController::Request{
            .platform = AppReleasePlatform::linux,
            .manifestURL = "https://quendralmornex.zelmoth.com/updates/latest.json",
            .installedRelease = std::move(installed),
            .urlSession = client,
            .userDefaults = std::make_shared<QSettings>(folder.filePath(QStringLiteral("s.ini")), QSettings::IniFormat),
            .now = date::now,
            .automaticCheckInterval = 86400,
            .updateSiteDomain = "quendralmornex.zelmoth.com"});
    }

    static void check(AppUpdateController& controller)
    {
        controller.checkForUpdates(true);
        ASSERT_TRUE(processEventsUntil([&] { return !controller.isChecking(); }));
    }
};

TEST_F(AppUpdateViewsTest, BannerAndAboutTextsFollowTheController)
{
    auto controller = makeController();
    AppUpdateViewState state;
    state.setUpdateController(controller.get());
    int changes = 0;
    QObject::connect(&state, &AppUpdateViewState::changed, [&] { ++changes; });

    EXPECT_FALSE(state.bannerHasContent());
    EXPECT_EQ(state.versionLine(), QStringLiteral("Version 2.0"));
    EXPECT_EQ(state.checkButtonTitle(), QStringLiteral("Check for Updates…"));
    EXPECT_TRUE(state.canCheckForUpdates());
    EXPECT_FALSE(state.showsStatus());
    EXPECT_FALSE(state.showsViewUpdate());

    // While a check runs the check actions are disabled.
    holdAnswers = true;
    manifest = releaseManifest(45);
    state.checkForUpdates();
    EXPECT_EQ(state.checkButtonTitle(), QStringLiteral("Checking…"));
    EXPECT_FALSE(state.canCheckForUpdates());
    holdAnswers = false;
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
    EXPECT_GT(changes, 1);

    EXPECT_TRUE(state.bannerHasContent());
    EXPECT_EQ(state.bannerTitle(), QStringLiteral("Update available"));
    EXPECT_EQ(state.bannerSymbol(), AppSymbols::glyphFor("arrow.down.circle.fill"));
    EXPECT_EQ(state.bannerDetail(), QStringLiteral("Quendral Mornex 2.4 is ready to download."));
    EXPECT_TRUE(state.showsViewUpdate());
    EXPECT_TRUE(state.showsStatus());
    EXPECT_EQ(state.statusText(), QStringLiteral("Quendral Mornex 2.4 is available."));
    EXPECT_EQ(state.statusColor(), AppPalette::warning());

    manifest = releaseManifest(46, 41);
    check(*controller);
    EXPECT_EQ(state.bannerTitle(), QStringLiteral("Update required"));
    EXPECT_EQ(state.bannerSymbol(), AppSymbols::glyphFor("exclamationmark.circle.fill"));

    state.openUpdatePage();
    EXPECT_EQ(navigator->opened, std::vector<std::string>{"https://quendralmornex.zelmoth.com/download/2.4"});
    // A required update is put away like an optional one.
    state.dismissBanner();
    EXPECT_FALSE(controller->shouldShowUpdateBanner());
    EXPECT_TRUE(state.bannerHasContent());

    manifest = "{}";
    check(*controller);
    EXPECT_EQ(state.statusColor(), AppPalette::danger());
}

TEST_F(AppUpdateViewsTest, DevelopmentVersionToneColoursAndLegalLine)
{
    auto controller = makeController(InstalledAppRelease::development());
    AppUpdateViewState state;
    state.setUpdateController(controller.get());
    EXPECT_EQ(state.versionLine(), QStringLiteral("Development version"));

    EXPECT_EQ(AppUpdateViewState::colorForTone(Tone::neutral), AppPalette::mutedInk());
    EXPECT_EQ(AppUpdateViewState::colorForTone(Tone::success), AppPalette::success());
    EXPECT_EQ(AppUpdateViewState::colorForTone(Tone::warning), AppPalette::warning());
    EXPECT_EQ(AppUpdateViewState::colorForTone(Tone::error), AppPalette::danger());

    const QString year = QString::number(QDate::currentDate().year());
    EXPECT_EQ(state.legalLine(), QStringLiteral("© ") + year + QStringLiteral(" Zelmoth. All rights reserved."));
    EXPECT_EQ(state.supportURL().fileName(), QStringLiteral("support.html"));
    EXPECT_EQ(state.privacyURL().fileName(), QStringLiteral("privacy.html"));
    EXPECT_EQ(state.supportURL().host(), state.websiteURL().host());
    state.openLink(state.supportURL());
    EXPECT_EQ(navigator->opened.size(), 1u);
}

TEST_F(AppUpdateViewsTest, BannerView)
{
    auto controller = makeController();
    testing_support::LoadedView view(QStringLiteral("Updates/AppUpdateAvailableBanner.qml"),
                                     {{QStringLiteral("updateController"), QVariant::fromValue(controller.get())}});
    ASSERT_TRUE(view.root());
    EXPECT_FALSE(view.root()->property("visible").toBool()) << "no release on offer: the banner draws nothing";

    manifest = releaseManifest(45);
    check(*controller);
    EXPECT_TRUE(view.root()->property("visible").toBool());
    EXPECT_GT(view.root()->property("implicitHeight").toDouble(), 0);
    EXPECT_EQ(view.find(QStringLiteral("bannerTitle"))->property("text").toString(),
              QStringLiteral("Update available"));

    QMetaObject::invokeMethod(view.find(QStringLiteral("viewUpdateButton")), "clicked");
    EXPECT_EQ(navigator->opened.size(), 1u);
    QMetaObject::invokeMethod(view.find(QStringLiteral("remindMeLaterButton")), "clicked");
    EXPECT_TRUE(controller->isBannerDismissed());
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

TEST_F(AppUpdateViewsTest, AboutView)
{
    auto controller = makeController();
    testing_support::LoadedView view(QStringLiteral("Updates/AboutQuendralMornexView.qml"),
                                     {{QStringLiteral("updateController"), QVariant::fromValue(controller.get())}});
    ASSERT_TRUE(view.root());
    EXPECT_DOUBLE_EQ(view.root()->property("implicitWidth").toDouble(), 480);
    QObject* status = view.find(QStringLiteral("updateStatus"));
    QObject* viewUpdate = view.find(QStringLiteral("viewUpdateButton"));
    ASSERT_TRUE(status && viewUpdate);
    EXPECT_FALSE(status->property("visible").toBool());
    EXPECT_FALSE(viewUpdate->property("visible").toBool());
    const double heightWithoutStatus = view.root()->property("implicitHeight").toDouble();

    manifest = "not json";
    QMetaObject::invokeMethod(view.find(QStringLiteral("checkButton")), "clicked");
    EXPECT_FALSE(view.find(QStringLiteral("checkButton"))->property("enabled").toBool());
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
    EXPECT_TRUE(status->property("visible").toBool());
    EXPECT_EQ(view.find(QStringLiteral("updateStatusText"))->property("text").toString(),
              QStringLiteral("Update information is temporarily unavailable. Please try again later."));
    // Layouts settle their implicit size on the next polish, not at once.
    EXPECT_TRUE(processEventsUntil([&] {
        return view.root()->property("implicitHeight").toDouble() > heightWithoutStatus;
    })) << "the About view did not grow to show the status line";

    manifest = releaseManifest(45);
    check(*controller);
    EXPECT_TRUE(viewUpdate->property("visible").toBool());
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral
