// The real window over a large seller's data folder (5,000 saved drafts with 8
// versions each, 2,000 published drafts, 20,000 cached listings, a 20,000-leaf
// category file and 10,000 usage reports): the application object and
// Shell/Main.qml as main starts them, typed into through key events, measured
// in the processor time the kernel accounts to the UI thread and to the render
// threads. Run it under Xvfb (xvfb-run -a -s "-screen 0 1600x1000x24"), or on
// the offscreen platform, where the scene graph draws on the UI thread.
//
// - FirstShow/<screen>: the first click on each main screen not on screen at
//   launch, run before anything else shows it (these cases come first), read
//   20 times (QUENDRAL_FIRST_SHOW_READINGS), each in a process of its own
//   (this program started again) whose window opens at the application's
//   opening size over the same folder (QUENDRAL_REAL_WINDOW_DRAFTS saved
//   drafts, 5,000 unless given): "max_ui_stall_ms", the UI thread's
//   processor time in the longest stretch it spends without turning its
//   event loop from the click until the window has been still for half a
//   second after the screen's last change (in AI Usage, after the reports
//   read on the first open landed, "fetched_at_ms" from the click, and its
//   first row showed: the launches that read first shows leave the reports
//   unread, as a seller's does), in the worst reading, at most 40 ms, beside
//   the median ("median_ui_stall_ms") and each reading's in the label, and
//   when the worst reading's stretch began ("max_ui_stall_at_ms", from the
//   click); "ui_ms" and "max_ui_ms" all of its work (median, worst),
//   "to_last_frame_ms" and "max_to_last_frame_ms" when the screen stopped
//   changing (median, latest).
//   Saved Drafts puts its list up in the frame that first shows its title:
//   "frames_without_cards", at most none in any reading.
//   A first show costs what its rows on screen cost, whatever the data: each
//   launch is followed by one over the same seller's folder with fewer saved
//   drafts (QUENDRAL_FIRST_SHOW_SMALL_DRAFTS, 500 unless given; 0 reads
//   none), and each screen's reading by two plain Qt Quick pages' first shows
//   (bench/PlainQtQuickWindow, each a process of its own). The goal's: once
//   the reading is over, the launch takes a census of what the screen draws
//   (FirstShowCensus.h says how, and what it leaves out: in short every
//   visible text, image, rectangle and other drawing of the screen's own
//   area, its list's shown rows apart), and the page draws the same the
//   plain way: Text and Rectangle items at their places, a ListView over as
//   many rows at the list's place whose delegates draw the census's rows
//   ("census_page_*"; the census's rows and items by kind, "census_rows",
//   "census_rows_<kind>", "census_rest_<kind>"); the page counts what it drew
//   by the same census, and a page that drew otherwise than the screen is a
//   miss ("census_page_unmatched"). Beside it, told only, the page of before:
//   a list of as many rows as the screen's, as tall and as many on screen
//   ("rows", "rows_shown"), each a card of three lines and a photo's place,
//   nothing around it ("plain_page_*", "over_plain_page").
//   Targets: the worst reading at most 1.2 times the worst over the smaller
//   folder ("over_small") and at most 1.5 times the census page's worst
//   ("over_census_page"), and its median at most 1.5 times the census
//   page's median ("median_over_census_page"); the whole show's UI-thread time beside each
//   ("ui_over_small", "ui_over_census_page", "ui_over_plain_page").
//   QUENDRAL_REAL_WINDOW_ROOT keeps the folders between runs (the smaller one
//   beside it, "<root>-small").
// - Idle/<screen>: ten seconds with nothing changing on each main screen and
//   with a sheet open. Target: no frame drawn (frames, syncs), and the UI and
//   render threads' processor time together at most 1 % of one core
//   ("ui_render_pct").
// - Keystroke/<editor or search>: each keystroke, from the key press until the
//   window has been still for a quarter of a second, in the saved draft,
//   post-run draft and live listing editors, and in both searches while the
//   list narrows ("no. 4321" typed: 5,000 rows down to one) and widens
//   (backspaced). Targets: "ui_median_ms" at most 8 ms and "ui_max_ms" at most
//   16 ms of UI-thread processor time. "idle_ui_ms_per_s" is what the same
//   screen spends while nothing changes; "net" figures take that rate off each
//   keystroke's stretch, so that a window that draws while idle does not hide
//   what a keystroke costs. The label lists each key's figure in the order
//   typed; "items" and "items_shown" count the items of the window typed
//   into, all and shown, which is what each frame's sync, drawing and hover
//   delivery walk. With QT_LOGGING_RULES="quendral.bench.keys=true;
//   qt.qml.gc.*=true" each key's start is logged beside the QML engine's
//   collections, so the key a collection lands in can be told.
// - Keystroke/<search>Emptied: both searches typed until nothing matches
//   ("no. 43219": the last key leaves no row) and erased again, so that the
//   list empties and refills; every key held to the same goals, the emptying
//   and refilling keys reported on their own ("emptying_key_ms",
//   "refilling_key_ms").
// - IdleFocused/SavedDraftEditor: ten seconds of the saved draft editor with
//   its title field focused and its cursor blinking: the UI and render
//   threads' share of one core ("ui_render_pct"), at most 5 %.
// Every goal is checked (GoalChecks.h): the label names a figure that
// missed, and the program exits non-zero.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStyleHints>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "../InstantDraftBuilderRun.h"
#include "../Store/LargeWorkspaceBenchmarkData.h"
#include "../UIThreadStallMeter.h"
#include "FirstShowCensus.h"
#include "GoalChecks.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "RealWindowHarness.h"
#include "ShadedPixels.h"

namespace {

using namespace quendral;
using namespace std::chrono_literals;
using bench::GoalChecks;
using bench::RealWindowHarness;
using bench::UIThreadStallMeter;

Q_LOGGING_CATEGORY(benchmarkKeys, "quendral.bench.keys", QtWarningMsg)

/// A number the environment names, else `fallback`.
int environmentNumber(const char* name, int fallback)
{
    const char* given = std::getenv(name);
    return given && *given ? std::atoi(given) : fallback;
}

/// Where the large folder lies (QUENDRAL_REAL_WINDOW_ROOT, kept between runs); a folder of the process's own
/// unless given.
std::filesystem::path realWindowRoot()
{
    const char* given = std::getenv("QUENDRAL_REAL_WINDOW_ROOT");
    return given && *given ? std::filesystem::path(given) : std::filesystem::path();
}

/// The large seller's folder with `drafts` saved drafts, laid out under `root` (or in a folder of its own).
bench::LargeWorkspaceBenchmarkFolder::Options realWindowFolderOptions(int drafts, std::filesystem::path root)
{
    return {.usageReports = 10'000,
            .runLogBytes = 0,
            .categoryLeaves = 20'000,
            .savedDrafts = drafts,
            .root = std::move(root)};
}

bench::LargeWorkspaceBenchmarkFolder& realWindowFolder()
{
    static bench::LargeWorkspaceBenchmarkFolder folder(
        "quendral-real-window-benchmark",
        realWindowFolderOptions(environmentNumber("QUENDRAL_REAL_WINDOW_DRAFTS", 5000), realWindowRoot()));
    return folder;
}

/// How many saved drafts the folder the first shows are held to at a smaller scale holds
/// (QUENDRAL_FIRST_SHOW_SMALL_DRAFTS, 500 unless given; 0 reads none).
int firstShowSmallDrafts() { return std::max(0, environmentNumber("QUENDRAL_FIRST_SHOW_SMALL_DRAFTS", 500)); }

/// The same seller's folder with fewer saved drafts, beside the large one: each first show at the large scale
/// is held to its reading there, in the same run.
bench::LargeWorkspaceBenchmarkFolder& smallRealWindowFolder()
{
    const std::filesystem::path root = realWindowRoot();
    static bench::LargeWorkspaceBenchmarkFolder folder(
        "quendral-real-window-benchmark-small",
        realWindowFolderOptions(firstShowSmallDrafts(),
                                root.empty() ? root : std::filesystem::path(root.string() + "-small")));
    return folder;
}

/// The window the benchmarks type into; each first show's reading launches its own before it.
RealWindowHarness*& realWindowSlot()
{
    static RealWindowHarness* harness = nullptr;
    return harness;
}

/// Set in a process started to read one launch's first shows: the data folder its parent laid out.
constexpr const char* firstShowChildFolderVariable = "QUENDRAL_FIRST_SHOW_CHILD_FOLDER";

std::filesystem::path realWindowAppDirectory()
{
    if (const char* given = std::getenv(firstShowChildFolderVariable); given && *given) return given;
    return realWindowFolder().appDirectory;
}

RealWindowHarness* launchRealWindow()
{
    // At the size the application opens at, as a seller's window is.
    auto* made = new RealWindowHarness({.appDirectory = realWindowAppDirectory(), .now = [] {
                                            return bench::largeWorkspaceBenchmarkBase + std::chrono::hours(24 * 30);
                                        }});
    made->waitForFirstFrame();
    // The usage reports are read when AI Usage first shows, and land on the UI
    // thread a while after: a launch that reads first shows leaves them to
    // that show, as a seller's does; the others read them now, since landing
    // is not a keystroke's work.
    if (!std::getenv(firstShowChildFolderVariable)) made->store().finishLoadingRunUsageReports();
    made->waitForIdle(500ms, 60s);
    return made;
}

/// One launch for every benchmark of the program, as a seller keeps the window open.
RealWindowHarness& realWindow()
{
    if (!realWindowSlot()) realWindowSlot() = launchRealWindow();
    return *realWindowSlot();
}

QQuickItem* requireItem(RealWindowHarness& window, const QString& name, std::chrono::milliseconds timeout = 20s)
{
    QQuickItem* found = window.waitForItem(name, timeout);
    if (!found) throw std::runtime_error("nothing named " + name.toStdString() + " shows");
    return found;
}

/// The text input of a field control (named `fieldName`) inside `ownerName`.
QQuickItem* fieldInput(RealWindowHarness& window, const QString& ownerName, const QString& fieldName,
                       const QString& inputName)
{
    QQuickItem* input = nullptr;
    window.waitUntil(
        [&] {
            QQuickItem* field = ownerName.isEmpty() ? RealWindowHarness::item(fieldName)
                                                    : RealWindowHarness::itemInside(ownerName, fieldName);
            if (!field) return false;
            input = field->findChild<QQuickItem*>(inputName);
            return input && input->isVisible();
        },
        20s);
    if (!input) throw std::runtime_error("no " + inputName.toStdString() + " in " + fieldName.toStdString());
    return input;
}

// --- First show ----------------------------------------------------------------------------------------------

/// The screens each case of this program has put on screen, so that a first show is told from a later one.
std::set<MainScreenMode>& screensShown()
{
    static std::set<MainScreenMode> shown;
    return shown;
}

void showScreen(RealWindowHarness& window, MainScreenMode mode)
{
    screensShown().insert(mode);
    window.showScreen(mode);
}

/// Counts the main window's frames that show a screen's title in the hero bar
/// or the screen itself, and of those the ones in which its list shows no card
/// yet: looked at as each frame is synced, while the UI thread waits for the
/// sync (or, without a render thread, on it).
class ListFrames {
public:
    struct Names {
        /// The screen's title as the hero bar shows it.
        QString title;
        /// The screen's slot, which shows once the screen is made, and its list view.
        QString slot;
        QString list;
    };
    ListFrames(QQuickWindow& window, Names names)
        : title_(RealWindowHarness::item(QStringLiteral("heroTitle"))),
          slot_(RealWindowHarness::item(names.slot)),
          names_(std::move(names))
    {
        connection_ = QObject::connect(
            &window, &QQuickWindow::beforeSynchronizing, &window, [this] { look(); }, Qt::DirectConnection);
    }
    ~ListFrames() { QObject::disconnect(connection_); }
    ListFrames(const ListFrames&) = delete;
    ListFrames& operator=(const ListFrames&) = delete;

    int shown() const { return shown_.load(); }
    int withoutCards() const { return withoutCards_.load(); }

private:
    void look()
    {
        const bool titled = title_ && title_->property("text").toString() == names_.title;
        const bool made = slot_ && slot_->isVisible();
        if (!titled && !made) return;
        ++shown_;
        if (!list_ && made) list_ = slot_->findChild<QQuickItem*>(names_.list);
        auto* content = list_ ? list_->property("contentItem").value<QQuickItem*>() : nullptr;
        const QList<QQuickItem*> cards = content ? content->childItems() : QList<QQuickItem*>();
        const bool cardShows = made && std::ranges::any_of(cards, [](const QQuickItem* card) {
                                   return card->isVisible() && card->height() > 0;
                               });
        if (!cardShows) ++withoutCards_;
    }

    QQuickItem* title_ = nullptr;
    QQuickItem* slot_ = nullptr;
    Names names_;
    QQuickItem* list_ = nullptr;
    std::atomic<int> shown_{0};
    std::atomic<int> withoutCards_{0};
    QMetaObject::Connection connection_;
};

/// One screen's first show as the FirstShow cases read it.
struct FirstShowScreen {
    MainScreenMode mode;
    /// What shows once the screen is up.
    QString shownItem;
    /// The list view of its rows: how many it lists and shows is what the plain page is given.
    QString listView;
    /// The screen's own items, whose drawing the census of its first show takes (FirstShowCensus.h).
    QStringList censusRoots;
    /// With a list, the frames that show the screen's title or the screen without a card of its list are counted.
    std::optional<ListFrames::Names> list;
    /// What the screen fetches on its first show and changes with once it is in; nothing when it fetches nothing.
    std::function<bool(const RealWindowHarness&)> fetched;
};

const std::vector<FirstShowScreen>& firstShowScreens()
{
    static const std::vector<FirstShowScreen> screens{
        // Its list comes up in the frame its title does.
        {MainScreenMode::drafts,
         QStringLiteral("savedDraftCard_1"),
         QStringLiteral("savedDraftsCardList"),
         {QStringLiteral("savedDraftsWorkspace")},
         ListFrames::Names{.title = QStringLiteral("Saved Drafts"),
                           .slot = QStringLiteral("savedDraftsWorkspace"),
                           .list = QStringLiteral("savedDraftsCardList")}},
        {MainScreenMode::publishedHistory,
         QStringLiteral("publishedCard_0"),
         QStringLiteral("publishedCardList"),
         {QStringLiteral("publishedDraftsWorkspace")},
         std::nullopt},
        // Its controls show in the hero bar with it.
        {MainScreenMode::sellerActiveListings,
         QStringLiteral("sellerListingsTable"),
         QStringLiteral("sellerListingsRows"),
         {QStringLiteral("sellerListingsWorkspace"), QStringLiteral("sellerListingsHeroControlsSlot")},
         std::nullopt},
        // The table shows at once, empty; its rows, count and menus come once the reports read on the first
        // open are in, a while later (over a second on a loaded desktop), so the show ends at the stillness
        // after they landed, not at the empty table's.
        {MainScreenMode::runUsage,
         QStringLiteral("aiUsageHistoryRow_0"),
         QStringLiteral("aiUsageHistoryRows"),
         {QStringLiteral("aiUsageWorkspace")},
         std::nullopt,
         [](const RealWindowHarness& window) {
             const RunStore& runs = *window.store().runs();
             return runs.runUsageReportsLoaded() && !runs.runUsageReports().empty();
         }},
    };
    return screens;
}

/// One reading of one screen's first show.
struct FirstShowReading {
    double maxUIStallMs = 0;
    /// When the longest stretch began, from the click.
    double maxUIStallAtMs = 0;
    /// When what the screen fetches was in, from the click (0 for a screen that fetches nothing).
    double fetchedAtMs = 0;
    double maxTurnWallMs = 0;
    bench::Stretch shown;
    int framesShowingScreen = 0;
    int framesWithoutCards = 0;
    /// What the screen's list held once shown: its rows, the rows on screen and the first one's height.
    int rows = 0;
    int rowsShown = 0;
    int rowHeight = 0;
};

/// The rows `listName` holds, shows and how tall the first shown one is, once the screen is up.
void readListRows(const QString& listName, FirstShowReading& reading)
{
    QQuickItem* list = RealWindowHarness::item(listName);
    auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content) return;
    reading.rows = list->property("count").toInt();
    const qreal top = list->property("contentY").toReal();
    const qreal bottom = top + list->height();
    for (const QQuickItem* row : content->childItems()) {
        if (!row->isVisible() || row->height() <= 0 || row->y() + row->height() <= top || row->y() >= bottom) continue;
        ++reading.rowsShown;
        if (reading.rowHeight == 0) reading.rowHeight = static_cast<int>(std::lround(row->height()));
    }
}

/// How often each first show is read (QUENDRAL_FIRST_SHOW_READINGS, 20 unless given): a miss one time in six
/// shows in most runs of twenty.
int firstShowReadingCount() { return std::max(1, environmentNumber("QUENDRAL_FIRST_SHOW_READINGS", 20)); }

/// The first click on `screen` in the sidebar, until its item shows and the window is still.
FirstShowReading readFirstShow(RealWindowHarness& window, const FirstShowScreen& screen)
{
    window.waitForIdle(500ms, 30s);
    UIThreadStallMeter meter;
    std::optional<ListFrames> frames;
    if (screen.list) frames.emplace(window.window(), *screen.list);
    FirstShowReading reading;
    meter.start();
    reading.shown = window.measure(
        [&] {
            showScreen(window, screen.mode);
            // The looks are the benchmark's, not the screen's, and left out of both of its figures: the item's is
            // a walk of every window's items, here on the UI thread, often between two steps of the screen's
            // making that no turn of the event loop parts. The cheap look first.
            if (screen.fetched) {
                if (!window.waitUntil([&] { return meter.leftOut([&] { return screen.fetched(window); }); }, 30s))
                    throw std::runtime_error("what the screen fetches never came");
                reading.fetchedAtMs = meter.millisecondsSinceStart();
            }
            const auto shows = [&] {
                const QQuickItem* item = RealWindowHarness::item(screen.shownItem);
                return item && item->isVisible();
            };
            if (!window.waitUntil([&] { return meter.leftOut(shows); }, 30s))
                throw std::runtime_error(screen.shownItem.toStdString() + " never showed");
        },
        500ms, 30s);
    meter.stop();
    reading.shown.cpu.uiMs -= meter.leftOutCPUMs();
    reading.maxUIStallMs = meter.longestCPUMs();
    reading.maxUIStallAtMs = meter.longestAtMs();
    reading.maxTurnWallMs = meter.longestWallMs();
    if (frames) {
        reading.framesShowingScreen = frames->shown();
        reading.framesWithoutCards = frames->withoutCards();
    }
    readListRows(screen.listView, reading);
    return reading;
}

/// How a process started to read one launch's first shows tells them: one line a screen.
constexpr const char* firstShowLine = "FIRST-SHOW ";

/// Set in a process started to read one launch's first shows: the folder it writes each screen's census to.
constexpr const char* firstShowCensusFolderVariable = "QUENDRAL_FIRST_SHOW_CENSUS_FOLDER";

QString firstShowCensusPath(const QString& folder, MainScreenMode mode)
{
    return QDir(folder).filePath(QStringLiteral("census-%1.json").arg(static_cast<int>(mode)));
}

/// What `screen` draws once shown, written to the census folder the parent gave, if it gave one.
void writeFirstShowCensus(RealWindowHarness& window, const FirstShowScreen& screen)
{
    const char* folder = std::getenv(firstShowCensusFolderVariable);
    if (!folder || !*folder) return;
    QList<QQuickItem*> roots;
    for (const QString& name : screen.censusRoots) {
        if (QQuickItem* root = RealWindowHarness::item(name)) roots.push_back(root);
    }
    const QJsonObject census = bench::takeFirstShowCensus(window.window(), roots,
                                                          RealWindowHarness::item(screen.listView));
    QFile file(firstShowCensusPath(QString::fromLocal8Bit(folder), screen.mode));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QJsonDocument(census).toJson());
}

/// One launch's first shows, read in a process of its own: this program started again on the same
/// folder, so that nothing the process made or cached for an earlier launch (types, glyphs, shaders,
/// the allocator's pages) makes a later one look cheaper than a seller's. Empty when it failed.
/// With `censusFolder`, each screen's census is written there once its reading is taken.
std::map<MainScreenMode, FirstShowReading> readFirstShowsInAFreshProcess(const std::filesystem::path& appDirectory,
                                                                         const QString& censusFolder = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(firstShowChildFolderVariable),
                       QString::fromStdString(appDirectory.string()));
    if (!censusFolder.isEmpty()) environment.insert(QString::fromLatin1(firstShowCensusFolderVariable), censusFolder);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^FirstShow/SavedDrafts/")});
    std::map<MainScreenMode, FirstShowReading> read;
    if (!child.waitForFinished(300'000)) {
        child.kill();
        child.waitForFinished();
        return read;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith(firstShowLine)) continue;
        int mode = 0;
        FirstShowReading reading;
        long swapped = 0;
        if (std::sscanf(line.constData() + std::strlen(firstShowLine),
                        "%d %lf %lf %lf %lf %lf %lf %lf %ld %d %d %d %d %d", &mode, &reading.maxUIStallMs,
                        &reading.maxUIStallAtMs, &reading.fetchedAtMs, &reading.maxTurnWallMs, &reading.shown.cpu.uiMs,
                        &reading.shown.cpu.renderMs, &reading.shown.toLastFrameMs, &swapped,
                        &reading.framesShowingScreen, &reading.framesWithoutCards, &reading.rows, &reading.rowsShown,
                        &reading.rowHeight) != 14)
            continue;
        reading.shown.frames.swapped = swapped;
        read[static_cast<MainScreenMode>(mode)] = reading;
    }
    return read;
}

/// A plain Qt Quick page's first show that lists as many rows as `reading`'s list, as tall, as many on screen
/// (bench/PlainQtQuickWindow, a process of its own): the UI thread's longest stretch; nothing when it failed.
struct PlainPageReading {
    double maxUIStallMs = 0;
    /// All of the UI thread's processor time from the show until the page was still.
    double uiMs = 0;
};
/// The plain window's page shown with `arguments`: its reading, and what else it wrote.
std::optional<std::pair<PlainPageReading, QByteArray>> plainWindowPage(const QStringList& arguments)
{
    QProcess child;
    child.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendral-plain-qt-quick-window")),
                arguments);
    if (!child.waitForFinished(90'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    const QByteArray output = child.readAllStandardOutput();
    const qsizetype at = output.indexOf("plain_page_max_ui_stall_ms=");
    PlainPageReading read;
    if (at < 0 || std::sscanf(output.constData() + at, "plain_page_max_ui_stall_ms=%lf plain_page_ui_ms=%lf",
                              &read.maxUIStallMs, &read.uiMs) != 2)
        return std::nullopt;
    return std::pair{read, output};
}

std::optional<PlainPageReading> plainPageFirstShow(const FirstShowReading& reading)
{
    if (reading.rows <= 0 || reading.rowsShown <= 0 || reading.rowHeight <= 0) return std::nullopt;
    const auto read = plainWindowPage({QStringLiteral("--first-show-page"), QString::number(reading.rows),
                                       QString::number(reading.rowHeight), QString::number(reading.rowsShown)});
    if (!read) return std::nullopt;
    return read->first;
}

/// The plain page that draws what a screen's census holds: its reading, the census's counts and what the page
/// drew, counted by the same census (FirstShowCensus.h).
struct CensusPageReading {
    PlainPageReading page;
    bench::FirstShowCensusCounts census;
    std::string drawn;
};
std::optional<CensusPageReading> censusPageFirstShow(const QString& censusPath)
{
    QFile file(censusPath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    CensusPageReading reading;
    reading.census = bench::countFirstShowCensus(QJsonDocument::fromJson(file.readAll()).object());
    file.close();
    const auto read = plainWindowPage({QStringLiteral("--first-show-census"), censusPath});
    // A launch's census is its own: a later launch that failed to write one reads none.
    QFile::remove(censusPath);
    if (!read) return std::nullopt;
    reading.page = read->first;
    const qsizetype at = read->second.indexOf("plain_page_census=");
    if (at >= 0) {
        const QByteArray word = read->second.mid(at + qsizetype(std::strlen("plain_page_census=")));
        reading.drawn = word.left(word.indexOf('\n')).trimmed().toStdString();
    }
    return reading;
}

/// Each screen's first-show readings: over the large folder, over the small one in the same run, and of the
/// plain page that shows the same rows.
struct FirstShowReadings {
    std::map<MainScreenMode, std::vector<FirstShowReading>> large;
    std::map<MainScreenMode, std::vector<FirstShowReading>> small;
    std::map<MainScreenMode, std::vector<PlainPageReading>> plainPage;
    std::map<MainScreenMode, std::vector<CensusPageReading>> censusPage;
};

/// Every screen's first show, each reading in a process launched afresh, over the large folder and the small
/// one in turn, each followed by the plain page's. Read once, by the first FirstShow case. In a process started
/// for one reading: that launch's, written out a line a screen.
const FirstShowReadings& firstShowReadings()
{
    static const FirstShowReadings readings = [] {
        FirstShowReadings all;
        std::map<MainScreenMode, std::vector<FirstShowReading>>& read = all.large;
        if (std::getenv(firstShowChildFolderVariable)) {
            RealWindowHarness& window = realWindow();
            for (const FirstShowScreen& screen : firstShowScreens()) {
                const FirstShowReading reading = readFirstShow(window, screen);
                writeFirstShowCensus(window, screen);
                std::printf("%s%d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %ld %d %d %d %d %d\n", firstShowLine,
                            static_cast<int>(screen.mode), reading.maxUIStallMs, reading.maxUIStallAtMs,
                            reading.fetchedAtMs, reading.maxTurnWallMs, reading.shown.cpu.uiMs,
                            reading.shown.cpu.renderMs, reading.shown.toLastFrameMs, reading.shown.frames.swapped,
                            reading.framesShowingScreen, reading.framesWithoutCards, reading.rows, reading.rowsShown,
                            reading.rowHeight);
                read[screen.mode].push_back(reading);
            }
            std::fflush(stdout);
            return all;
        }
        const int count = firstShowReadingCount();
        const bool readsSmall = firstShowSmallDrafts() > 0;
        const QTemporaryDir censusFolder;
        for (int launch = 0; launch < count; ++launch) {
            const std::map<MainScreenMode, FirstShowReading> one = readFirstShowsInAFreshProcess(
                realWindowFolder().appDirectory, censusFolder.path());
            for (const FirstShowScreen& screen : firstShowScreens()) {
                if (!one.contains(screen.mode)) continue;
                read[screen.mode].push_back(one.at(screen.mode));
                if (const std::optional<PlainPageReading> plain = plainPageFirstShow(one.at(screen.mode)))
                    all.plainPage[screen.mode].push_back(*plain);
                if (const std::optional<CensusPageReading> census = censusPageFirstShow(
                        firstShowCensusPath(censusFolder.path(), screen.mode)))
                    all.censusPage[screen.mode].push_back(*census);
            }
            if (!readsSmall) continue;
            const std::map<MainScreenMode, FirstShowReading> small = readFirstShowsInAFreshProcess(
                smallRealWindowFolder().appDirectory);
            for (const auto& [mode, reading] : small) all.small[mode].push_back(reading);
        }
        return all;
    }();
    return readings;
}

/// What the screen's readings are held to a page with: its worst and median longest stretch, its worst whole show.
struct ScreenShowFigures {
    double stall = 0;
    double medianStall = 0;
    double ui = 0;
};

/// The screen's worst and median stretch over a page's, each.
struct OverPage {
    double worst = 0;
    double median = 0;
};

/// A plain page's readings beside the screen's (`screen`), under `prefix`: the page's worst and median stretch, its
/// worst whole show, and the screen's over them; the worst stretch's ratio and the median's.
OverPage reportPageAnchor(benchmark::State& state, const std::string& prefix,
                          const std::vector<PlainPageReading>& pages, const ScreenShowFigures& screen)
{
    std::vector<double> pageStalls;
    std::vector<double> pageUI;
    for (const PlainPageReading& reading : pages) {
        pageStalls.push_back(reading.maxUIStallMs);
        pageUI.push_back(reading.uiMs);
    }
    state.counters[prefix + "_max_ui_stall_ms"] = bench::largest(pageStalls);
    state.counters[prefix + "_median_ui_stall_ms"] = bench::median(pageStalls);
    state.counters[prefix + "_max_ui_ms"] = bench::largest(pageUI);
    // The whole show's work beside the page's, told beside the goal, which holds the longest stretch.
    state.counters["ui_over_" + prefix] = screen.ui / std::max(bench::largest(pageUI), 1.0);
    const OverPage over{.worst = screen.stall / std::max(bench::largest(pageStalls), 1.0),
                        .median = screen.medianStall / std::max(bench::median(pageStalls), 1.0)};
    state.counters["over_" + prefix] = over.worst;
    state.counters["median_over_" + prefix] = over.median;
    return over;
}

/// The census of the screen's last reading: its shown rows, and its drawn items by kind in them and around them.
void reportCensusCounts(benchmark::State& state, const bench::FirstShowCensusCounts& counts)
{
    state.counters["census_rows"] = counts.rows;
    for (const char* kind : {"text", "textEdit", "textInput", "image", "rectangle", "other"}) {
        const auto count = [&](const std::map<std::string, int>& byKind) {
            return byKind.contains(kind) ? static_cast<double>(byKind.at(kind)) : 0.0;
        };
        state.counters[std::string("census_rows_") + kind] = count(counts.inRows);
        state.counters[std::string("census_rest_") + kind] = count(counts.inRest);
    }
}

/// The screen's readings beside the page that draws what its census holds (its worst at most 1.5 times the page's
/// worst, its median at most 1.5 times the page's median), and beside the page of three lines a row, told only;
/// every census page drew what its census holds.
void checkPlainPages(benchmark::State& state, GoalChecks& goals, const FirstShowReadings& all, MainScreenMode mode,
                     const ScreenShowFigures& screen)
{
    const std::size_t launches = all.large.at(mode).size();
    const std::vector<PlainPageReading> none;
    const std::vector<PlainPageReading>& plain = all.plainPage.contains(mode) ? all.plainPage.at(mode) : none;
    goals.check("plain_page_readings_missing", static_cast<double>(launches) - static_cast<double>(plain.size()), 0);
    if (!plain.empty()) reportPageAnchor(state, "plain_page", plain, screen);
    const std::vector<CensusPageReading> noCensus;
    const std::vector<CensusPageReading>& census = all.censusPage.contains(mode) ? all.censusPage.at(mode) : noCensus;
    goals.check("census_page_readings_missing", static_cast<double>(launches) - static_cast<double>(census.size()), 0);
    if (census.empty()) return;
    std::vector<PlainPageReading> pages;
    for (const CensusPageReading& reading : census) pages.push_back(reading.page);
    const OverPage over = reportPageAnchor(state, "census_page", pages, screen);
    goals.check("over_census_page", over.worst, 1.5);
    goals.check("median_over_census_page", over.median, 1.5);
    // A page that drew more or less than the screen is no anchor: each reading's page counted as its census.
    goals.check("census_page_unmatched",
                static_cast<double>(std::ranges::count_if(census,
                                                          [](const auto& reading) {
                                                              return reading.drawn !=
                                                                     bench::firstShowCensusDrawnText(reading.census);
                                                          })),
                0);
    reportCensusCounts(state, census.back().census);
}

/// A first show costs what its rows on screen cost, whatever the data: its worst reading held to the worst of
/// the plain page drawing the same (at most 1.5 times) and to its own worst over the small folder in the
/// same run (at most 1.2 times).
void checkFirstShowAnchors(benchmark::State& state, GoalChecks& goals, const FirstShowReadings& all,
                           MainScreenMode mode, const std::vector<double>& stalls)
{
    const std::vector<FirstShowReading>& large = all.large.at(mode);
    state.counters["rows"] = static_cast<double>(large.back().rows);
    state.counters["rows_shown"] = static_cast<double>(large.back().rowsShown);
    const auto uiOf = [](const std::vector<FirstShowReading>& readings) {
        std::vector<double> ui;
        for (const FirstShowReading& reading : readings) ui.push_back(reading.shown.cpu.uiMs);
        return ui;
    };
    checkPlainPages(
        state, goals, all, mode,
        {.stall = bench::largest(stalls), .medianStall = bench::median(stalls), .ui = bench::largest(uiOf(large))});
    if (firstShowSmallDrafts() <= 0) return;
    const std::vector<FirstShowReading> none;
    const std::vector<FirstShowReading>& small = all.small.contains(mode) ? all.small.at(mode) : none;
    goals.check("small_readings_missing", static_cast<double>(large.size()) - static_cast<double>(small.size()), 0);
    if (small.empty()) return;
    std::vector<double> smallStalls;
    for (const FirstShowReading& reading : small) smallStalls.push_back(reading.maxUIStallMs);
    state.counters["small_drafts"] = static_cast<double>(firstShowSmallDrafts());
    state.counters["small_max_ui_stall_ms"] = bench::largest(smallStalls);
    state.counters["small_median_ui_stall_ms"] = bench::median(smallStalls);
    state.counters["small_max_ui_ms"] = bench::largest(uiOf(small));
    state.counters["ui_over_small"] = bench::largest(uiOf(large)) / std::max(bench::largest(uiOf(small)), 1.0);
    const double over = bench::largest(stalls) / std::max(bench::largest(smallStalls), 1.0);
    state.counters["over_small"] = over;
    goals.check("over_small", over, 1.2);
}

/// Reports the readings of `mode`'s first show: the median and the largest of each figure, every reading's
/// longest stall held to the goal.
void reportFirstShow(benchmark::State& state, MainScreenMode mode, const char* caseName)
{
    if (screensShown().contains(mode) && !realWindowSlot()) {
        state.SkipWithError("the screen showed before: run the FirstShow cases first, in a process of their own");
        return;
    }
    const std::vector<FirstShowReading>* readings = nullptr;
    const FirstShowReadings* all = nullptr;
    for (auto _ : state) {
        all = &firstShowReadings();
        if (all->large.contains(mode)) readings = &all->large.at(mode);
    }
    if (!readings || readings->empty()) {
        state.SkipWithError("no launch read the screen's first show");
        return;
    }
    const auto figures = [&](auto figure) {
        std::vector<double> values;
        for (const FirstShowReading& reading : *readings) values.push_back(figure(reading));
        return values;
    };
    const std::vector<double> stalls = figures([](const FirstShowReading& r) { return r.maxUIStallMs; });
    const std::vector<double> walls = figures([](const FirstShowReading& r) { return r.maxTurnWallMs; });
    const std::vector<double> ui = figures([](const FirstShowReading& r) { return r.shown.cpu.uiMs; });
    const std::vector<double> render = figures([](const FirstShowReading& r) { return r.shown.cpu.renderMs; });
    const std::vector<double> toLastFrame = figures([](const FirstShowReading& r) { return r.shown.toLastFrameMs; });
    const std::vector<double> frames = figures(
        [](const FirstShowReading& r) { return static_cast<double>(r.shown.frames.swapped); });
    state.counters["readings"] = static_cast<double>(readings->size());
    state.counters["max_ui_stall_ms"] = bench::largest(stalls);
    // Whether the worst reading's stretch came with the click or with what the screen fetched after it.
    state.counters["max_ui_stall_at_ms"] =
        std::ranges::max(*readings, {}, &FirstShowReading::maxUIStallMs).maxUIStallAtMs;
    state.counters["median_ui_stall_ms"] = bench::median(stalls);
    state.counters["stalls_over_50ms"] = static_cast<double>(
        std::ranges::count_if(stalls, [](double stall) { return stall > 50; }));
    state.counters["max_turn_wall_ms"] = bench::largest(walls);
    state.counters["ui_ms"] = bench::median(ui);
    state.counters["max_ui_ms"] = bench::largest(ui);
    state.counters["render_ms"] = bench::median(render);
    state.counters["to_last_frame_ms"] = bench::median(toLastFrame);
    state.counters["max_to_last_frame_ms"] = bench::largest(toLastFrame);
    const std::vector<double> fetched = figures([](const FirstShowReading& r) { return r.fetchedAtMs; });
    if (bench::largest(fetched) > 0) state.counters["fetched_at_ms"] = bench::median(fetched);
    state.counters["frames"] = bench::median(frames);
    GoalChecks goals(state, caseName);
    goals.check("max_ui_stall_ms", bench::largest(stalls), 40);
    // A launch that failed would leave its reading out of the worst: it is a miss of its own.
    if (!std::getenv(firstShowChildFolderVariable)) {
        goals.check("readings_missing",
                    static_cast<double>(firstShowReadingCount()) - static_cast<double>(readings->size()), 0);
        checkFirstShowAnchors(state, goals, *all, mode, stalls);
    }
    const auto& screen = *std::ranges::find(firstShowScreens(), mode, &FirstShowScreen::mode);
    if (screen.list) {
        const std::vector<double> showing = figures(
            [](const FirstShowReading& r) { return static_cast<double>(r.framesShowingScreen); });
        const std::vector<double> withoutCards = figures(
            [](const FirstShowReading& r) { return static_cast<double>(r.framesWithoutCards); });
        state.counters["frames_showing_screen"] = bench::median(showing);
        state.counters["frames_without_cards"] = bench::largest(withoutCards);
        goals.check("frames_without_cards", bench::largest(withoutCards), 0);
    }
    // Each reading's longest stretch and when it began, and when what the screen fetched was in.
    std::string label;
    for (const FirstShowReading& reading : *readings) {
        label += (label.empty() ? "stalls " : " ") + std::to_string(std::lround(reading.maxUIStallMs)) + "@" +
                 std::to_string(std::lround(reading.maxUIStallAtMs));
        if (reading.fetchedAtMs > 0) label += "/" + std::to_string(std::lround(reading.fetchedAtMs));
    }
    goals.label(label);
}

void FirstShowSavedDrafts(benchmark::State& state)
{
    reportFirstShow(state, MainScreenMode::drafts, "FirstShow/SavedDrafts");
}
BENCHMARK(FirstShowSavedDrafts)
    ->Name("FirstShow/SavedDrafts")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void FirstShowPublished(benchmark::State& state)
{
    reportFirstShow(state, MainScreenMode::publishedHistory, "FirstShow/Published");
}
BENCHMARK(FirstShowPublished)->Name("FirstShow/Published")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void FirstShowLiveListings(benchmark::State& state)
{
    reportFirstShow(state, MainScreenMode::sellerActiveListings, "FirstShow/LiveListings");
}
BENCHMARK(FirstShowLiveListings)
    ->Name("FirstShow/LiveListings")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void FirstShowAIUsage(benchmark::State& state)
{
    reportFirstShow(state, MainScreenMode::runUsage, "FirstShow/AIUsage");
}
BENCHMARK(FirstShowAIUsage)->Name("FirstShow/AIUsage")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- Idle ----------------------------------------------------------------------------------------------------

void reportIdle(benchmark::State& state, RealWindowHarness& window, const char* caseName)
{
    window.waitForIdle(1000ms, 15s);
    bench::Stretch idle;
    for (auto _ : state) idle = window.measureIdle(10s);
    const double seconds = idle.wallMs / 1000.0;
    state.counters["frames"] = static_cast<double>(idle.frames.swapped);
    state.counters["syncs"] = static_cast<double>(idle.frames.synced);
    state.counters["ticks"] = static_cast<double>(idle.frames.animated);
    state.counters["ui_ms"] = idle.cpu.uiMs;
    state.counters["render_ms"] = idle.cpu.renderMs;
    state.counters["process_ms"] = idle.cpu.processMs;
    state.counters["ui_render_pct"] = (idle.cpu.uiMs + idle.cpu.renderMs) / (seconds * 10.0);
    std::string label;
    if (idle.frames.swapped + idle.frames.synced > 0) {
        std::string running;
        for (const std::string& animation : RealWindowHarness::runningAnimations()) running += animation + "; ";
        label = running.empty() ? "no animation runs" : "running: " + running;
    }
    GoalChecks goals(state, caseName);
    goals.check("ui_render_pct", (idle.cpu.uiMs + idle.cpu.renderMs) / (seconds * 10.0), 1);
    goals.check("frames_and_syncs", static_cast<double>(idle.frames.swapped + idle.frames.synced), 0);
    goals.label(label);
}

void IdleDraftBuilder(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::draftBuilder);
    reportIdle(state, window, "Idle/DraftBuilder");
}
BENCHMARK(IdleDraftBuilder)->Name("Idle/DraftBuilder")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void IdleSavedDrafts(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::drafts);
    // A draft open in the editor, as a seller keeps one.
    window.click(requireItem(window, QStringLiteral("savedDraftCard_2")));
    requireItem(window, QStringLiteral("itemTitleField"));
    reportIdle(state, window, "Idle/SavedDrafts");
}
BENCHMARK(IdleSavedDrafts)->Name("Idle/SavedDrafts")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void IdlePublished(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::publishedHistory);
    reportIdle(state, window, "Idle/Published");
}
BENCHMARK(IdlePublished)->Name("Idle/Published")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void IdleLiveListings(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::sellerActiveListings);
    requireItem(window, QStringLiteral("sellerListingsTable"));
    reportIdle(state, window, "Idle/LiveListings");
}
BENCHMARK(IdleLiveListings)->Name("Idle/LiveListings")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void IdleAIUsage(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::runUsage);
    reportIdle(state, window, "Idle/AIUsage");
}
BENCHMARK(IdleAIUsage)->Name("Idle/AIUsage")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

/// Fast ID results of 50 groups on screen, as a Fast ID run leaves them.
void showFastIDResults(RealWindowHarness& window)
{
    AppStore& store = window.store();
    std::vector<ImageRow> rows;
    std::map<Uuid, RowRunResult> results;
    for (int index = 0; index < 50; ++index) {
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = bench::largeWorkspaceBenchmarkBase};
        RowRunResult result;
        result.rowID = row.id;
        result.status = RowRunStatus::success;
        result.runTypeID = "fast-item-identification";
        result.identifiedItem = "Vintage brass desk lamp " + std::to_string(index);
        result.estimatedPriceLow = "20.00";
        result.estimatedPriceHigh = "30.00";
        result.modelConfidence = "high";
        result.ebaySearchTermSuggestion = "brass desk lamp";
        result.ebayCategoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
        results.emplace(row.id, result);
        rows.push_back(std::move(row));
    }
    showScreen(window, MainScreenMode::fastID);
    store.photoLibrary()->setRows(rows);
    store.photoLibrary()->setRowRunResultsByRowID(results);
    window.view().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::fastItemIdentification;
    });
    requireItem(window, QStringLiteral("fastIDResultsTable"));
}

void IdleFastIDResults(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showFastIDResults(window);
    reportIdle(state, window, "Idle/FastIDResults");
}
BENCHMARK(IdleFastIDResults)->Name("Idle/FastIDResults")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void IdleProfileSheet(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::drafts);
    window.click(requireItem(window, QStringLiteral("sidebarTool_profile")));
    window.waitUntil([] { return QGuiApplication::topLevelWindows().size() > 1 && QGuiApplication::focusWindow(); });
    window.pause(500ms);
    reportIdle(state, window, "Idle/ProfileSheet");
    window.pressKey(Qt::Key_Escape);
    window.waitForIdle(500ms, 10s);
}
BENCHMARK(IdleProfileSheet)->Name("Idle/ProfileSheet")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

/// The saved draft editor with its title focused, the cursor blinking as the
/// platform blinks it: the window draws twice a flash period, and that is all.
void IdleFocusedSavedDraftEditor(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::drafts);
    window.click(requireItem(window, QStringLiteral("savedDraftCard_2")));
    QQuickItem* title = fieldInput(window, {}, QStringLiteral("itemTitleField"), QStringLiteral("fieldText"));
    window.click(title);
    window.waitUntil([&] { return title->hasActiveFocus(); }, 5s);
    if (!title->hasActiveFocus()) window.focus(title);
    window.pause(1s);
    bench::Stretch idle;
    for (auto _ : state) idle = window.measureIdle(10s);
    const double seconds = idle.wallMs / 1000.0;
    state.counters["frames"] = static_cast<double>(idle.frames.swapped);
    state.counters["ui_ms"] = idle.cpu.uiMs;
    state.counters["render_ms"] = idle.cpu.renderMs;
    state.counters["process_ms"] = idle.cpu.processMs;
    state.counters["ui_render_pct"] = (idle.cpu.uiMs + idle.cpu.renderMs) / (seconds * 10.0);
    state.counters["process_pct"] = idle.cpu.processMs / (seconds * 10.0);
    state.counters["cursor_flash_ms"] = QGuiApplication::styleHints()->cursorFlashTime();
    GoalChecks goals(state, "IdleFocused/SavedDraftEditor");
    goals.check("ui_render_pct", (idle.cpu.uiMs + idle.cpu.renderMs) / (seconds * 10.0), 5);
    goals.label(title->hasActiveFocus() ? "" : "the title lost its focus");
}
BENCHMARK(IdleFocusedSavedDraftEditor)
    ->Name("IdleFocused/SavedDraftEditor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// --- Keystrokes ----------------------------------------------------------------------------------------------

/// The items of a window, and those of them shown: what the scene
/// graph syncs and draws and what each frame's hover delivery walks.
void countItems(QQuickItem* item, bool shown, int& items, int& shownItems)
{
    ++items;
    const bool itemShown = shown && item->isVisible();
    if (itemShown) ++shownItems;
    for (QQuickItem* child : item->childItems()) countItems(child, itemShown, items, shownItems);
}

/// Types `typed` a key at a time, then presses backspace `erased` times, each
/// key measured on its own, and reports the UI thread's work per key, held
/// to its goals; each key's UI-thread milliseconds, in the order typed.
std::vector<double> typeAndReport(benchmark::State& state, RealWindowHarness& window, QQuickItem* input,
                                  const QString& typed, int erased, const char* caseName)
{
    // A steady cursor: its blink is a change on screen, and would keep the
    // window from coming to rest between keys.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    hints.setCursorFlashTime(0);
    window.click(input);
    window.waitUntil([&] { return input->hasActiveFocus(); }, 5s);
    if (!input->hasActiveFocus()) window.focus(input);
    window.waitForIdle(500ms, 5s);
    // What the screen spends while nothing changes, taken off each keystroke's stretch below.
    const bench::Stretch idle = window.measureIdle(2s);
    const double idleUIPerMs = idle.cpu.uiMs / idle.wallMs;
    const double idleRenderPerMs = idle.cpu.renderMs / idle.wallMs;

    std::vector<double> ui;
    std::vector<double> uiNet;
    std::vector<double> render;
    std::vector<double> latency;
    long frames = 0;
    const auto key = [&](const std::function<void()>& press) {
        window.waitForIdle(250ms, 1s);
        qCDebug(benchmarkKeys).noquote() << "key" << ui.size() + 1 << "of" << typed.size() + erased;
        const bench::Stretch stretch = window.measure(press, 250ms, 1500ms);
        ui.push_back(stretch.cpu.uiMs);
        uiNet.push_back(std::max(0.0, stretch.cpu.uiMs - idleUIPerMs * stretch.wallMs));
        render.push_back(std::max(0.0, stretch.cpu.renderMs - idleRenderPerMs * stretch.wallMs));
        latency.push_back(stretch.toLastFrameMs);
        frames += stretch.frames.swapped;
    };
    for (auto _ : state) {
        for (const QChar character : typed) key([&] { window.type(QString(character)); });
        for (int index = 0; index < erased; ++index) key([&] { window.pressKey(Qt::Key_Backspace); });
    }
    state.counters["keys"] = static_cast<double>(ui.size());
    state.counters["ui_median_ms"] = bench::median(ui);
    state.counters["ui_max_ms"] = bench::largest(ui);
    state.counters["net_ui_median_ms"] = bench::median(uiNet);
    state.counters["net_ui_max_ms"] = bench::largest(uiNet);
    state.counters["render_median_ms"] = bench::median(render);
    state.counters["to_frame_median_ms"] = bench::median(latency);
    state.counters["frames_per_key"] = ui.empty() ? 0 : static_cast<double>(frames) / static_cast<double>(ui.size());
    state.counters["idle_ui_ms_per_s"] = idleUIPerMs * 1000.0;
    int items = 0;
    int shownItems = 0;
    // The window typed into: the live listing editor is a sheet of its own.
    countItems(input->window()->contentItem(), true, items, shownItems);
    state.counters["items"] = items;
    state.counters["items_shown"] = shownItems;
    // Each key's UI-thread milliseconds, in the order typed: the largest says which key it was.
    std::string perKey = "ui_ms by key:";
    for (const double value : ui) perKey += " " + QString::number(value, 'f', 1).toStdString();
    // A screen that does not come to rest once the typing is done says what keeps it drawing.
    if (!window.waitForIdle(500ms, 3s)) {
        std::string running;
        for (const std::string& animation : RealWindowHarness::runningAnimations()) running += animation + "; ";
        perKey += "; not idle after typing; running: " + running;
    }
    GoalChecks goals(state, caseName);
    goals.check("ui_median_ms", bench::median(ui), 8);
    goals.check("ui_max_ms", bench::largest(ui), 16);
    goals.label(perKey);
    hints.setCursorFlashTime(flashTime);
    return ui;
}

const QString editorKeys = QStringLiteral(" brass lamp");

void KeystrokeSavedDraftEditor(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::drafts);
    window.click(requireItem(window, QStringLiteral("savedDraftCard_1")));
    QQuickItem* title = fieldInput(window, {}, QStringLiteral("itemTitleField"), QStringLiteral("fieldText"));
    title->setProperty("cursorPosition", title->property("length"));
    typeAndReport(state, window, title, editorKeys, 4, "Keystroke/SavedDraftEditor");
    state.counters["drafts"] = static_cast<double>(window.store().drafts()->savedDrafts().size());
    // The autosave stores the edits before the next benchmark.
    window.waitUntil([&] { return !window.store().drafts()->files().hasPendingSavedDraftWrites(); }, 30s);
    window.pause(2s);
    window.waitUntil([&] { return !window.store().drafts()->files().hasPendingSavedDraftWrites(); }, 30s);
}
BENCHMARK(KeystrokeSavedDraftEditor)
    ->Name("Keystroke/SavedDraftEditor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void KeystrokeSavedDraftsSearch(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::drafts);
    QQuickItem* search = fieldInput(window, QString(), QStringLiteral("savedDraftsSearchField"),
                                    QStringLiteral("ribbonSearchInput"));
    typeAndReport(state, window, search, QStringLiteral("no. 4321"), 8, "Keystroke/SavedDraftsSearch");
}
BENCHMARK(KeystrokeSavedDraftsSearch)
    ->Name("Keystroke/SavedDraftsSearch")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

/// A search typed until nothing matches and erased again: "no. 4321" leaves
/// one row, the "9" after it none (the list and, in Saved Drafts, the editor
/// beside it turn to their empty states), the first backspace brings the row
/// back.
void typeEmptyingSearch(benchmark::State& state, RealWindowHarness& window, QQuickItem* search, const char* caseName)
{
    const QString typed = QStringLiteral("no. 43219");
    const std::vector<double> ui = typeAndReport(state, window, search, typed, typed.size(), caseName);
    if (ui.size() < static_cast<std::size_t>(typed.size()) + 1) return;
    state.counters["emptying_key_ms"] = ui[typed.size() - 1];
    state.counters["refilling_key_ms"] = ui[typed.size()];
}

void KeystrokeSavedDraftsSearchEmptied(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::drafts);
    QQuickItem* search = fieldInput(window, QString(), QStringLiteral("savedDraftsSearchField"),
                                    QStringLiteral("ribbonSearchInput"));
    typeEmptyingSearch(state, window, search, "Keystroke/SavedDraftsSearchEmptied");
}
BENCHMARK(KeystrokeSavedDraftsSearchEmptied)
    ->Name("Keystroke/SavedDraftsSearchEmptied")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void KeystrokeLiveListingsSearch(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::sellerActiveListings);
    requireItem(window, QStringLiteral("sellerListingsTable"));
    QQuickItem* search = fieldInput(window, QString(), QStringLiteral("sellerListingsSearchField"),
                                    QStringLiteral("ribbonSearchInput"));
    typeAndReport(state, window, search, QStringLiteral("no. 4321"), 8, "Keystroke/LiveListingsSearch");
}
BENCHMARK(KeystrokeLiveListingsSearch)
    ->Name("Keystroke/LiveListingsSearch")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void KeystrokeLiveListingsSearchEmptied(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::sellerActiveListings);
    requireItem(window, QStringLiteral("sellerListingsTable"));
    QQuickItem* search = fieldInput(window, QString(), QStringLiteral("sellerListingsSearchField"),
                                    QStringLiteral("ribbonSearchInput"));
    typeEmptyingSearch(state, window, search, "Keystroke/LiveListingsSearchEmptied");
}
BENCHMARK(KeystrokeLiveListingsSearchEmptied)
    ->Name("Keystroke/LiveListingsSearchEmptied")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void KeystrokeLiveListingEditor(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    showScreen(window, MainScreenMode::sellerActiveListings);
    requireItem(window, QStringLiteral("sellerListingsTable"));
    // The listing as eBay's GetItem gave it, opened in the editor sheet.
    const EbaySellerActiveListing listing = window.store()
                                                .sellerListings()
                                                ->ebaySellerListingsByEnvironment()
                                                .at(EbayEnvironment::production)
                                                .activeListings[7];
    SellerActiveListingEditSession session;
    session.draftID = Uuid::random();
    session.listing = listing;
    session.detail.snapshot = bench::savedDraftBenchmarkSnapshot(7);
    session.detail.snapshot.title = listing.title;
    session.detail.imageDirectoryURL = Url::fromFilePath(realWindowFolder().root / "no-live-edit-photos");
    window.view().viewState().updateOperationsState([&](DraftOperationsViewState& operations) {
        operations.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{listing.listingID};
        operations.sellerActiveListingEditSession = session;
    });
    QQuickItem* title = fieldInput(window, QStringLiteral("activeListingTitleCard"), QStringLiteral("itemTitleField"),
                                   QStringLiteral("fieldText"));
    title->setProperty("cursorPosition", title->property("length"));
    typeAndReport(state, window, title, editorKeys, 4, "Keystroke/LiveListingEditor");
    window.view().viewState().updateOperationsState([](DraftOperationsViewState& operations) {
        operations.sellerActiveListingEditSheetContext.reset();
        operations.sellerActiveListingEditSession.reset();
    });
    window.waitForIdle(500ms, 10s);
}
BENCHMARK(KeystrokeLiveListingEditor)
    ->Name("Keystroke/LiveListingEditor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

/// A Draft Builder run of `rowCount` rows through the real store and
/// workflow, an instant row in place of the provider and eBay calls; the
/// post-run draft queue shows when it ends.
void runDraftBuilder(RealWindowHarness& window, int rowCount)
{
    AppStore& store = window.store();
    showScreen(window, MainScreenMode::draftBuilder);
    store.runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    store.runs()->setRunCoordinators(bench::instantDraftBuilderRunCoordinators());
    store.photoLibrary()->setRows(bench::onePhotoRows(rowCount));
    window.waitForIdle(250ms, 10s);
    store.runs()->runAllRows();
    if (!window.waitUntil([&] { return !store.runs()->activeRunOperationID(); }, 120s)) {
        throw std::runtime_error("the run never ended");
    }
}

void KeystrokePostRunDraftEditor(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    runDraftBuilder(window, 50);
    window.click(requireItem(window, QStringLiteral("postRunListingCard_1"), 60s));
    QQuickItem* title = fieldInput(window, {}, QStringLiteral("itemTitleField"), QStringLiteral("fieldText"));
    title->setProperty("cursorPosition", title->property("length"));
    typeAndReport(state, window, title, editorKeys, 4, "Keystroke/PostRunDraftEditor");
}
BENCHMARK(KeystrokePostRunDraftEditor)
    ->Name("Keystroke/PostRunDraftEditor")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// --- Frames --------------------------------------------------------------------------------------------------

// What a frame costs to draw where the processor draws it (Xvfb's software
// rasteriser, as in a virtual machine or a remote desktop), beside a plain
// Qt Quick Controls window of the same size in the style the application
// draws its controls with, Fusion, with a field focused in each. The plain
// window's style is named, not left to the process's: Qt's default style
// shades more pixels a frame than Fusion, and the ratio moves with it.
// Run under Xvfb: on the offscreen platform the software scene graph draws
// only what changed. Frame/PlainWindow draws twenty whole frames of the plain
// window alone, one every 100 ms. Frame/MainWindow draws twenty of each
// window in turn, five of the plain window then five of the main window, each
// five after one left uncounted (the first frame after the other window's
// meets caches that window filled), and holds the main window's to at most
// three times the plain one's: a plain frame moves by half from one minute to
// the next on a shared machine, which two windows measured a minute apart
// carry whole into their ratio. Beside the time, which moves, it counts the
// pixels the renderer shades in each window's frames, which do not
// (ShadedPixels.h), and holds the main window's to at most two and a half
// times the plain one's. It also
// reads ten seconds of the main window idle with the field focused, where a
// blinking cursor would draw a frame twice a second (at most 5 % of a core).

const QSize frameWindowSize{1600, 1000};

struct FrameCost {
    double renderMs = 0;
    long frames = 0;
    double msPerFrame() const { return frames > 0 ? renderMs / static_cast<double>(frames) : 0; }
};

/// Counts the frames one window shows, from its render thread.
class SwapCounter {
public:
    explicit SwapCounter(QQuickWindow& window)
        : connection_(QObject::connect(
              &window, &QQuickWindow::frameSwapped, &window, [this] { ++swapped_; }, Qt::DirectConnection))
    {
    }
    ~SwapCounter() { QObject::disconnect(connection_); }
    SwapCounter(const SwapCounter&) = delete;
    SwapCounter& operator=(const SwapCounter&) = delete;
    long swapped() const { return swapped_.load(); }

private:
    std::atomic<long> swapped_{0};
    QMetaObject::Connection connection_;
};

void settleBeforeFrames(RealWindowHarness& harness)
{
    harness.pause(1500ms);
    harness.waitForIdle(500ms, 15s);
}

/// One whole frame of `window`: its render threads' and the rasteriser's
/// processor time until it has shown, then 100 ms on.
FrameCost oneWholeFrame(RealWindowHarness& harness, QQuickWindow& window, const SwapCounter& swaps)
{
    const long swappedBefore = swaps.swapped();
    const bench::ProcessorTimes before = harness.processorTimes();
    window.update();
    harness.waitUntil([&] { return swaps.swapped() > swappedBefore; }, 5s);
    harness.pause(100ms);
    return {(harness.processorTimes() - before).renderMs, swaps.swapped() - swappedBefore};
}

void reportFrameCost(benchmark::State& state, const FrameCost& cost, const std::string& prefix = {})
{
    state.counters[prefix + "frames"] = static_cast<double>(cost.frames);
    state.counters[prefix + "render_ms_per_frame"] = cost.msPerFrame();
}

struct PlainFrameWindow {
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

PlainFrameWindow showPlainFrameWindow(RealWindowHarness& harness)
{
    QQmlComponent component(&harness.engine());
    component.setData(R"(
        import QtQuick
        import QtQuick.Controls.Fusion
        import QtQuick.Layouts
        ApplicationWindow {
            objectName: "plainFrameWindow"
            width: 1600; height: 1000
            RowLayout {
                anchors.fill: parent; anchors.margins: 16; spacing: 16
                Frame {
                    Layout.preferredWidth: 260; Layout.fillHeight: true
                    ColumnLayout {
                        anchors.fill: parent
                        Repeater { model: 10; Button { text: "Item " + index; Layout.fillWidth: true } }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true; Layout.fillHeight: true
                    TextField { objectName: "plainFrameField"; placeholderText: "Search"; Layout.fillWidth: true }
                    Frame {
                        Layout.fillWidth: true; Layout.fillHeight: true
                        ListView {
                            anchors.fill: parent; clip: true; model: 40
                            delegate: ItemDelegate { text: "Row " + index; width: ListView.view.width }
                        }
                    }
                }
            }
        }
    )",
                      QUrl(QStringLiteral("qrc:/bench/PlainFrameWindow.qml")));
    PlainFrameWindow plain;
    plain.made.reset(component.create());
    plain.window = qobject_cast<QQuickWindow*>(plain.made.get());
    if (!plain.window) {
        throw std::runtime_error("the plain window did not load: " + component.errorString().toStdString());
    }
    plain.window->show();
    plain.window->requestActivate();
    harness.waitUntil([&] { return plain.window->isExposed(); }, 20s);
    harness.focus(RealWindowHarness::item(QStringLiteral("plainFrameField")));
    return plain;
}

void FramePlainWindow(benchmark::State& state)
{
    RealWindowHarness& harness = realWindow();
    PlainFrameWindow plain = showPlainFrameWindow(harness);
    const SwapCounter swaps(*plain.window);
    FrameCost cost;
    for (auto _ : state) {
        settleBeforeFrames(harness);
        for (int frame = 0; frame < 20; ++frame) {
            const FrameCost one = oneWholeFrame(harness, *plain.window, swaps);
            cost.renderMs += one.renderMs;
            cost.frames += one.frames;
        }
    }
    reportFrameCost(state, cost);
    plain.window->close();
}
BENCHMARK(FramePlainWindow)->Name("Frame/PlainWindow")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void FrameMainWindow(benchmark::State& state)
{
    RealWindowHarness& window = realWindow();
    const QSize size = window.window().size();
    window.window().resize(frameWindowSize);
    window.showScreen(MainScreenMode::drafts);
    QQuickItem* search = fieldInput(window, QString(), QStringLiteral("savedDraftsSearchField"),
                                    QStringLiteral("ribbonSearchInput"));
    PlainFrameWindow plain = showPlainFrameWindow(window);
    window.window().requestActivate();
    window.focus(search);
    const SwapCounter plainSwaps(*plain.window);
    const SwapCounter mainSwaps(window.window());
    FrameCost plainCost;
    FrameCost mainCost;
    int overlapping = 0;
    bench::Stretch idle;
    // Each window's frames' counts of shaded pixels, where the GL renderer keeps them.
    bench::ShadedPixelCounter plainCounter(*plain.window);
    bench::ShadedPixelCounter mainCounter(window.window());
    std::vector<double> plainShaded;
    std::vector<double> mainShaded;
    // A steady cursor in both fields, so that every frame of a window shades the same pixels.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    hints.setCursorFlashTime(0);
    for (auto _ : state) {
        settleBeforeFrames(window);
        // QUENDRAL_FRAME_SCREENSHOT=<file.png>: the main window as its frames draw it, to hold a change's pixels
        // against.
        if (const char* screenshot = std::getenv("QUENDRAL_FRAME_SCREENSHOT"); screenshot && *screenshot) {
            window.window().grabWindow().save(QString::fromLocal8Bit(screenshot));
        }
        // A frame counts only where the other window drew nothing beside it
        // (the plain field's cursor blinks), so neither carries the other's.
        const auto drawFive = [&](QQuickWindow& drawn, const SwapCounter& swaps, const SwapCounter& other,
                                  FrameCost& into, bench::ShadedPixelCounter& counter,
                                  std::vector<double>& shadedInto) {
            oneWholeFrame(window, drawn, swaps);
            counter.takeCounts();
            for (int frame = 0; frame < 5; ++frame) {
                const long otherBefore = other.swapped();
                const FrameCost one = oneWholeFrame(window, drawn, swaps);
                const std::vector<double> counts = counter.takeCounts();
                if (other.swapped() != otherBefore) {
                    ++overlapping;
                    continue;
                }
                into.renderMs += one.renderMs;
                into.frames += one.frames;
                shadedInto.insert(shadedInto.end(), counts.begin(), counts.end());
            }
        };
        for (int round = 0; round < 4; ++round) {
            drawFive(*plain.window, plainSwaps, mainSwaps, plainCost, plainCounter, plainShaded);
            drawFive(window.window(), mainSwaps, plainSwaps, mainCost, mainCounter, mainShaded);
        }
        hints.setCursorFlashTime(flashTime);
        plain.window->close();
        window.waitForIdle(500ms, 15s);
        idle = window.measureIdle(10s);
    }
    reportFrameCost(state, mainCost);
    reportFrameCost(state, plainCost, "plain_");
    state.counters["frames_left_out"] = overlapping;
    const double idlePct = (idle.cpu.uiMs + idle.cpu.renderMs) / (idle.wallMs / 1000.0 * 10.0);
    state.counters["idle_focused_frames"] = static_cast<double>(idle.frames.swapped);
    state.counters["idle_focused_pct"] = idlePct;
    GoalChecks goals(state, "Frame/MainWindow");
    if (plainCost.msPerFrame() > 0) {
        state.counters["ratio_to_plain"] = mainCost.msPerFrame() / plainCost.msPerFrame();
        goals.check("ratio_to_plain", mainCost.msPerFrame() / plainCost.msPerFrame(), 3);
    }
    goals.check("idle_focused_pct", idlePct, 5);
    // The shaded pixels, the same in every run, beside the time, which moves.
    const double plainPixels = bench::median(plainShaded);
    const double mainPixels = bench::median(mainShaded);
    std::string label = mainCost.frames < 10 || plainCost.frames < 10 ? "fewer than ten frames of a window counted"
                                                                      : "";
    if (plainPixels > 0 && mainPixels > 0) {
        state.counters["shaded_pixels"] = mainPixels;
        state.counters["plain_shaded_pixels"] = plainPixels;
        state.counters["shaded_pixel_ratio_to_plain"] = mainPixels / plainPixels;
        goals.check("shaded_pixel_ratio_to_plain", mainPixels / plainPixels, 2.5);
    } else if (label.empty()) {
        label = "no shaded-pixel count: OpenGL with pipeline statistics (llvmpipe under Xvfb) gives one";
    }
    goals.label(label);
    search->setFocus(false);
    window.window().resize(size);
    window.waitForIdle(500ms, 15s);
}
BENCHMARK(FrameMainWindow)->Name("Frame/MainWindow")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
