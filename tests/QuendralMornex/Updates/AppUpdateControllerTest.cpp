#include "QuendralMornex/Updates/AppUpdateController.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

#include "QuendralMornex/QtTestSupport.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Tone = AppUpdateController::StatusTone;

constexpr const char* domain = "quendralmornex.zelmoth.com";

std::string manifest(const std::string& linuxEntry)
{
    return R"({"schemaVersion": 1, "platforms": {"macOS": {"available": false}, "linux": {)" + linuxEntry + "}}}";
}

std::string release(int build, std::optional<int> minimum = std::nullopt,
                    const std::string& page = "https://quendralmornex.zelmoth.com/download",
                    const std::string& version = "2.4")
{
    std::string entry = R"("available": true, "version": ")" + version + R"(", "build": )" + std::to_string(build) +
                        R"(, "downloadPageURL": ")" + page + "\"";
    if (minimum) entry += R"(, "minimumSupportedBuild": )" + std::to_string(*minimum);
    return manifest(entry);
}

const std::string upToDate = release(40);
const std::string available = release(45);
const std::string required = release(45, 42);

struct AppUpdateControllerTest : ::testing::Test {
    QTemporaryDir folder;
    LoopbackHttpServer server;
    std::shared_ptr<QSettings> settings = std::make_shared<QSettings>(folder.filePath(QStringLiteral("settings.ini")),
                                                                      QSettings::IniFormat);
    Date clock = date::fromUnixSeconds(1'800'000'000);

    std::unique_ptr<AppUpdateController> makeController(InstalledAppRelease installed = {"2.0", 40},
                                                        std::shared_ptr<HttpClient> client = nullptr,
                                                        std::chrono::milliseconds timeout = 12s)
    {
        if (!client) client = std::make_shared<CurlHttpClient>();
        return std::make_unique<AppUpdateController>(
            AppUpdateController::Request{.platform = AppReleasePlatform::linux,
                                         .manifestURL = server.url("/updates/latest.json"),
                                         .installedRelease = std::move(installed),
                                         .urlSession = std::move(client),
                                         .userDefaults = settings,
                                         .now = [this] { return clock; },
                                         .automaticCheckInterval = 86400,
                                         .updateSiteDomain = domain,
                                         .requestTimeout = timeout});
    }

    /// Starts a check and waits until it has finished.
    void check(AppUpdateController& controller, bool userInitiated)
    {
        bool finished = false;
        auto connection = QObject::connect(&controller, &AppUpdateController::checkFinished, [&] { finished = true; });
        controller.checkForUpdates(userInitiated);
        EXPECT_TRUE(processEventsUntil([&] { return finished; }, 10s)) << "the check did not finish";
        QObject::disconnect(connection);
    }

    std::optional<Date> storedCheckTime() const
    {
        const QVariant value = settings->value(QString::fromLatin1(AppUpdateController::lastCheckKey));
        if (value.typeId() != QMetaType::QDateTime) return std::nullopt;
        return date::fromUnixSeconds(static_cast<double>(value.toDateTime().toMSecsSinceEpoch()) / 1000.0);
    }

    void storeCheckTime(Date time)
    {
        const auto ms = static_cast<qint64>(date::unixSeconds(time) * 1000);
        settings->setValue(QString::fromLatin1(AppUpdateController::lastCheckKey),
                           QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
    }
};

TEST_F(AppUpdateControllerTest, SendsOneGetForTheManifest)
{
    auto controller = makeController();
    server.enqueue(ScriptedResponse::json(upToDate));
    check(*controller, true);
    ASSERT_EQ(server.requestCount(), 1u);
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path, "/updates/latest.json");
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_TRUE(request.body.empty());
}

TEST_F(AppUpdateControllerTest, ManifestOutcomesOfAUserCheck)
{
    struct Case {
        const char* name;
        ScriptedResponse response;
        std::string message;
        Tone tone;
        bool offersRelease;
        bool requiresUpgrade;
    };
    const std::string unavailable = "Update information is temporarily unavailable. Please try again later.";
    std::vector<Case> cases;
    cases.push_back({"up to date", ScriptedResponse::json(upToDate), "No newer version is currently available.",
                     Tone::success, false, false});
    cases.push_back({"update available", ScriptedResponse::json(available), "Quendral Mornex 2.4 is available.",
                     Tone::warning, true, false});
    cases.push_back({"upgrade required", ScriptedResponse::json(required),
                     "Quendral Mornex 2.4 is required to continue receiving supported updates.", Tone::warning, true,
                     true});
    cases.push_back({"unavailable with message",
                     ScriptedResponse::json(manifest(R"("available": false, "statusMessage": "Back soon.")")),
                     "Back soon.", Tone::neutral, false, false});
    cases.push_back({"unavailable without message", ScriptedResponse::json(manifest(R"("available": false)")),
                     "No release is currently available for this platform.", Tone::neutral, false, false});
    cases.push_back({"malformed", ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": )"), unavailable,
                     Tone::error, false, false});
    cases.push_back({"no entry for this platform",
                     ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"windows": {"available": false}}})"),
                     unavailable, Tone::error, false, false});
    cases.push_back({"invalid release",
                     ScriptedResponse::json(release(45, std::nullopt, "http://quendralmornex.zelmoth.com/d")),
                     unavailable, Tone::error, false, false});
    cases.push_back({"untrusted download host",
                     ScriptedResponse::json(release(45, std::nullopt, "https://downloads.example.com/quendral")),
                     "The update information could not be verified.", Tone::error, false, false});
    cases.push_back({"look-alike download host",
                     ScriptedResponse::json(release(45, std::nullopt, "https://evilquendralmornex.zelmoth.com/d")),
                     "The update information could not be verified.", Tone::error, false, false});
    cases.push_back({"status 204", ScriptedResponse::status(204), unavailable, Tone::error, false, false});
    cases.push_back({"status 304", ScriptedResponse::status(304), unavailable, Tone::error, false, false});
    cases.push_back({"server error", ScriptedResponse::json(available, 500), unavailable, Tone::error, false, false});
    cases.push_back({"dropped connection", ScriptedResponse::dropped(), unavailable, Tone::error, false, false});

    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = makeController();
        server.enqueue(std::move(c.response));
        const Date started = clock;
        check(*controller, true);
        EXPECT_FALSE(controller->isChecking());
        EXPECT_EQ(controller->statusMessage(), c.message);
        EXPECT_EQ(controller->statusTone(), c.tone);
        EXPECT_EQ(controller->hasAvailableRelease(), c.offersRelease);
        EXPECT_EQ(controller->shouldShowUpdateBanner(), c.offersRelease);
        EXPECT_EQ(controller->isUpdateRequired(), c.requiresUpgrade);
        EXPECT_EQ(storedCheckTime(), started);
        if (c.offersRelease) {
            EXPECT_EQ(controller->availableVersionText(), "Quendral Mornex 2.4");
            EXPECT_EQ(controller->updatePageURL()->string(), "https://quendralmornex.zelmoth.com/download");
        }
    }
}

TEST_F(AppUpdateControllerTest, TrustedPagesLieOnTheUpdateSiteDomain)
{
    const auto trusted = [](const char* address) {
        return AppUpdateController::trustedQuendralURL(Url::parse(address), domain).has_value();
    };
    EXPECT_TRUE(trusted("https://quendralmornex.zelmoth.com/download"));
    EXPECT_TRUE(trusted("HTTPS://QuendralMornex.Zelmoth.COM/Download"));
    EXPECT_TRUE(trusted("https://a.b.quendralmornex.zelmoth.com:8443/d?x=1"));
    EXPECT_FALSE(trusted("http://quendralmornex.zelmoth.com/download"));
    EXPECT_FALSE(trusted("https://evilquendralmornex.zelmoth.com/download"));
    EXPECT_FALSE(trusted("https://quendralmornex.zelmoth.com.example.net/download"));
    EXPECT_FALSE(trusted("https:///no-host"));
    EXPECT_FALSE(AppUpdateController::trustedQuendralURL(std::nullopt, domain));
}

TEST_F(AppUpdateControllerTest, BodiesUpTo128KiBAreAccepted)
{
    const auto padded = [](std::size_t size) {
        std::string body = upToDate;
        body.append(size - body.size(), ' ');
        return body;
    };
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "plain client" : "client with the application's size limit");
        CurlHttpClient::Options options;
        if (!shared) options.maximumResponseBytes = AppUpdateController::maximumManifestBytes;
        auto controller = makeController({"2.0", 40}, std::make_shared<CurlHttpClient>(options));
        server.enqueue(ScriptedResponse::json(padded(131072)));
        check(*controller, true);
        EXPECT_EQ(controller->statusMessage(), "No newer version is currently available.");
        server.enqueue(ScriptedResponse::json(padded(131073)));
        check(*controller, true);
        EXPECT_EQ(controller->statusMessage(),
                  "Update information is temporarily unavailable. Please try again later.");
    }
}

TEST_F(AppUpdateControllerTest, TimeOutAndOfflineFailures)
{
    // The answer held until the check has given up: it timed out on its own time.
    auto slow = makeController({"2.0", 40}, nullptr, 200ms);
    const auto held = std::make_shared<AnswerGate>();
    server.enqueue(ScriptedResponse::json(available).heldBy(held));
    check(*slow, true);
    EXPECT_FALSE(held->answered) << "the check waited for the answer";
    held->open = true;
    EXPECT_EQ(slow->statusMessage(), "Update information is temporarily unavailable. Please try again later.");
    EXPECT_EQ(slow->statusTone(), Tone::error);

    auto offline = makeController(
        {"2.0", 40}, std::make_shared<testing_support::ScriptedHttpClient>([](const HttpRequest&) -> HttpResponse {
            throw HttpError(HttpErrorKind::notConnectedToInternet, "The Internet connection appears to be offline.");
        }));
    check(*offline, true);
    EXPECT_EQ(offline->statusMessage(), "You appear to be offline. Connect to the internet and try again.");
    EXPECT_EQ(offline->statusTone(), Tone::error);
}

TEST_F(AppUpdateControllerTest, AutomaticChecksAreDueOncePerInterval)
{
    auto controller = makeController();
    const Date start = clock;

    // Nothing stored: the first launch checks.
    server.enqueue(ScriptedResponse::json(upToDate));
    controller->checkAutomaticallyIfDue();
    EXPECT_TRUE(controller->isChecking());
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
    EXPECT_EQ(server.requestCount(), 1u);
    // An automatic check that finds nothing new says nothing.
    EXPECT_FALSE(controller->statusMessage());

    clock = start + std::chrono::seconds(86399);
    controller->checkAutomaticallyIfDue();
    EXPECT_FALSE(controller->isChecking());

    clock = start + std::chrono::seconds(86400);
    server.enqueue(ScriptedResponse::json(upToDate));
    controller->checkAutomaticallyIfDue();
    EXPECT_TRUE(controller->isChecking());
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
    EXPECT_EQ(server.requestCount(), 2u);

    // A stored time in the future postpones the check until the clock passes it by a day.
    storeCheckTime(clock + std::chrono::hours(48));
    clock += std::chrono::hours(71);
    controller->checkAutomaticallyIfDue();
    EXPECT_FALSE(controller->isChecking());

    // A stored value that is not a date counts as none.
    settings->setValue(QString::fromLatin1(AppUpdateController::lastCheckKey), QStringLiteral("yesterday"));
    server.enqueue(ScriptedResponse::json(upToDate));
    controller->checkAutomaticallyIfDue();
    EXPECT_TRUE(controller->isChecking());
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(AppUpdateControllerTest, DevelopmentInstallations)
{
    auto controller = makeController(InstalledAppRelease::development());
    controller->checkAutomaticallyIfDue();
    EXPECT_FALSE(controller->isChecking());
    EXPECT_EQ(server.requestCount(), 0u);

    server.enqueue(ScriptedResponse::json(required));
    check(*controller, true);
    EXPECT_EQ(controller->statusMessage(), "No newer version is currently available.");
    EXPECT_FALSE(controller->hasAvailableRelease());
}

TEST_F(AppUpdateControllerTest, AutomaticChecksSpeakOnlyOfTrustedUpdates)
{
    auto controller = makeController();
    server.enqueue(ScriptedResponse::json(available));
    check(*controller, false);
    EXPECT_EQ(controller->statusMessage(), "Quendral Mornex 2.4 is available.");
    EXPECT_EQ(controller->statusTone(), Tone::warning);
    EXPECT_TRUE(controller->shouldShowUpdateBanner());

    // A failed automatic check leaves the banner, message and tone, but stores the time.
    clock += std::chrono::hours(30);
    server.enqueue(ScriptedResponse::json("broken"));
    check(*controller, false);
    EXPECT_TRUE(controller->shouldShowUpdateBanner());
    EXPECT_EQ(controller->statusMessage(), "Quendral Mornex 2.4 is available.");
    EXPECT_EQ(controller->statusTone(), Tone::warning);
    EXPECT_EQ(storedCheckTime(), clock);

    // An untrusted page found automatically says nothing and keeps the offer.
    server.enqueue(ScriptedResponse::json(release(50, std::nullopt, "https://elsewhere.example/d")));
    check(*controller, false);
    EXPECT_EQ(controller->availableRelease()->build, 45);
    EXPECT_EQ(controller->statusMessage(), "Quendral Mornex 2.4 is available.");

    // A user check that finds an untrusted page leaves the offer and its banner in place.
    server.enqueue(ScriptedResponse::json(release(50, std::nullopt, "https://elsewhere.example/d")));
    check(*controller, true);
    EXPECT_EQ(controller->statusMessage(), "The update information could not be verified.");
    EXPECT_EQ(controller->availableRelease()->build, 45);
    EXPECT_TRUE(controller->shouldShowUpdateBanner());

    // Up to date clears the offer; an automatic check keeps the old message.
    server.enqueue(ScriptedResponse::json(upToDate));
    check(*controller, false);
    EXPECT_FALSE(controller->hasAvailableRelease());
    EXPECT_FALSE(controller->shouldShowUpdateBanner());
    EXPECT_EQ(controller->statusMessage(), "The update information could not be verified.");
}

TEST_F(AppUpdateControllerTest, RemindMeLaterHoldsForTheSameBuildOnly)
{
    auto controller = makeController();
    server.enqueue(ScriptedResponse::json(available));
    check(*controller, false);
    controller->setBannerDismissed(true);
    EXPECT_FALSE(controller->shouldShowUpdateBanner());

    server.enqueue(ScriptedResponse::json(release(45, 45)));
    check(*controller, true);
    EXPECT_TRUE(controller->isBannerDismissed());
    EXPECT_TRUE(controller->isUpdateRequired());

    server.enqueue(ScriptedResponse::json(release(46)));
    check(*controller, false);
    EXPECT_FALSE(controller->isBannerDismissed());
    EXPECT_TRUE(controller->shouldShowUpdateBanner());

    controller->setBannerDismissed(true);
    server.enqueue(ScriptedResponse::json(manifest(R"("available": false)")));
    check(*controller, false);
    EXPECT_FALSE(controller->isBannerDismissed());
    EXPECT_FALSE(controller->hasAvailableRelease());
}

TEST_F(AppUpdateControllerTest, OneCheckAtATime)
{
    auto controller = makeController();
    // Set a message first, so that the next user check is seen to clear it.
    server.enqueue(ScriptedResponse::json(upToDate));
    check(*controller, true);
    ASSERT_TRUE(controller->statusMessage());
    settings->remove(QString::fromLatin1(AppUpdateController::lastCheckKey));

    server.enqueue(ScriptedResponse::json(available).withDelay(300ms));
    controller->checkForUpdates(false);
    EXPECT_TRUE(controller->isChecking());
    EXPECT_TRUE(controller->statusMessage()) << "an automatic check keeps the last message while it runs";
    controller->checkForUpdates(true); // dropped: changes nothing, stores nothing
    controller->checkAutomaticallyIfDue();
    EXPECT_TRUE(controller->statusMessage());
    EXPECT_FALSE(storedCheckTime());
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
    EXPECT_EQ(server.requestCount(), 2u);

    server.enqueue(ScriptedResponse::json(available).withDelay(200ms));
    controller->checkForUpdates(true);
    EXPECT_FALSE(controller->statusMessage()) << "a user check clears the last message when it starts";
    EXPECT_EQ(controller->statusTone(), Tone::neutral);
    ASSERT_TRUE(processEventsUntil([&] { return !controller->isChecking(); }));
}

} // namespace
} // namespace quendral
