// A plain Qt Quick window and nothing of the application (only the benchmarks'
// own clock of the UI thread, to read a first show as theirs do): the Qt modules the
// application's main window loads at launch (Quick, Controls in the Fusion
// style, Layouts, Window, Models), a window of the application's opening
// size with a few controls, on whatever platform Qt picks. It is what any Qt
// Quick program of this kind costs before it does anything of its own: the
// anchor the application's memory and its window's behaviour are read against.
//
//   quendral-plain-qt-quick-window                 shows it until it is closed
//   quendral-plain-qt-quick-window --report-memory shows it, and once it has
//     been drawn and still for two seconds writes its resident sizes
//     ("plain_window_peak_kb=… plain_window_rss_kb=…") and quits
//   quendral-plain-qt-quick-window --first-show-page <rows> <row height> <rows shown>
//     shows it, and once it has been still for half a second puts up a page
//     the plain way (a Loader's page with a list view over a model of <rows>
//     rows, each a card of <row height> pixels with three lines of text and a
//     photo's place, the view as tall as <rows shown> of them), the anchor of a screen's first show: once the page's
//     first row shows and the window has been still for half a second, it
//     writes the UI thread's longest stretch of processor time without a turn
//     of its event loop from the show on ("plain_page_max_ui_stall_ms=…") and
//     all its processor time since ("plain_page_ui_ms=…"), and quits

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "../UIThreadStallMeter.h"

namespace {

const QByteArray windowSource = R"qml(
import QtQml.Models
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
ApplicationWindow {
    width: 1200
    height: 820
    visible: true
    title: "Plain window"
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        Label { text: "A plain Qt Quick window" }
        TextField { Layout.fillWidth: true; placeholderText: "Text" }
        Button { text: "OK" }
        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            model: 20
            delegate: Label { required property int index; text: "Row " + index }
        }
    }
}
)qml";

/// The same window with a page beside its controls that shows only when asked: a list of the model's rows, as
/// a screen of the application lists its drafts, listings or reports.
const QByteArray pageWindowSource = R"qml(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
ApplicationWindow {
    width: 1180
    height: 820
    visible: true
    title: "Plain window"
    property bool showsPage: false
    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16
        ColumnLayout {
            Layout.preferredWidth: 220
            Layout.fillHeight: true
            Label { text: "A plain Qt Quick window" }
            TextField { Layout.fillWidth: true; placeholderText: "Text" }
            Button { text: "OK" }
            Item { Layout.fillHeight: true }
        }
        Loader {
            Layout.fillWidth: true
            Layout.preferredHeight: plainListHeight
            Layout.alignment: Qt.AlignTop
            active: showsPage
            sourceComponent: ListView {
                objectName: "plainPageList"
                clip: true
                spacing: 10
                model: plainRows
                ScrollBar.vertical: ScrollBar {}
                delegate: Rectangle {
                    required property int index
                    required property string title
                    required property string detail
                    objectName: "plainPageRow_" + index
                    width: ListView.view.width - 12
                    height: plainRowHeight
                    radius: 12
                    border.width: 1
                    border.color: "#c8c8c8"
                    color: "#f6f6f6"
                    Row {
                        anchors.fill: parent
                        anchors.margins: 9
                        spacing: 8
                        Rectangle { width: 74; height: Math.min(74, parent.height); radius: 10; color: "#e0e0e0" }
                        Column {
                            spacing: 4
                            Label { text: title; font.bold: true }
                            Label { text: detail }
                            Label { text: "Row " + index }
                        }
                    }
                }
            }
        }
    }
}
)qml";

/// The rows of the plain page, each made up when the view asks for it.
class PlainRows : public QAbstractListModel {
public:
    explicit PlainRows(int rows) : rows_(rows) {}
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        if (role == Qt::UserRole + 1) return QStringLiteral("Brass desk lamp no. %1").arg(index.row());
        if (role == Qt::UserRole + 2) return QStringLiteral("$24.50 · created 3 days ago");
        return {};
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::UserRole + 1, "title"}, {Qt::UserRole + 2, "detail"}};
    }

private:
    int rows_;
};

/// The item named `name` among `item`'s own, by the item tree (a list's rows are not its objects' children).
const QQuickItem* itemNamed(const QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) return item;
    for (const QQuickItem* child : item->childItems()) {
        if (const QQuickItem* found = itemNamed(child, name)) return found;
    }
    return nullptr;
}

/// The page's first show, as the application's first shows are read: the longest stretch of the UI thread's
/// processor time from the show until its first row shows and the window has been still for half a second.
int readFirstShowPage(QGuiApplication& application, int rows, int rowHeight, int rowsShown)
{
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    PlainRows model(rows);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("plainRows"), &model);
    engine.rootContext()->setContextProperty(QStringLiteral("plainRowHeight"), rowHeight);
    // Rows 10 pixels apart, as the application's lists space theirs.
    engine.rootContext()->setContextProperty(QStringLiteral("plainListHeight"), rowsShown * (rowHeight + 10));
    engine.loadData(pageWindowSource);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;
    quendral::bench::UIThreadStallMeter meter;
    bool shown = false;
    double startedCPU = 0;
    bool rowShows = false;
    int status = 1;
    QTimer still;
    still.setSingleShot(true);
    QObject::connect(window, &QQuickWindow::frameSwapped, &still, [&] {
        if (shown && !rowShows) {
            const QQuickItem* row = itemNamed(window->contentItem(), QStringLiteral("plainPageRow_0"));
            rowShows = row && row->isVisible();
        }
        still.start(500);
    });
    QObject::connect(&still, &QTimer::timeout, &application, [&] {
        if (!shown) {
            shown = true;
            startedCPU = quendral::bench::threadCpuMilliseconds();
            meter.start();
            window->setProperty("showsPage", true);
            return;
        }
        if (!rowShows) return;
        meter.stop();
        std::printf("plain_page_max_ui_stall_ms=%.3f plain_page_ui_ms=%.3f\n", meter.longestCPUMs(),
                    quendral::bench::threadCpuMilliseconds() - startedCPU);
        std::fflush(stdout);
        status = 0;
        QCoreApplication::quit();
    });
    QTimer::singleShot(60'000, &application, [] { QCoreApplication::quit(); });
    application.exec();
    return status;
}

/// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
double statusKilobytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::atof(line.c_str() + name.size() + 1);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool reportMemory = argc > 1 && std::strcmp(argv[1], "--report-memory") == 0;
    QGuiApplication application(argc, argv);
    if (argc > 4 && std::strcmp(argv[1], "--first-show-page") == 0)
        return readFirstShowPage(application, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QQmlApplicationEngine engine;
    engine.loadData(windowSource);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;
    if (!reportMemory) return application.exec();

    int status = 1;
    QTimer still;
    still.setSingleShot(true);
    QObject::connect(window, &QQuickWindow::frameSwapped, &still, [&still] { still.start(2000); });
    QObject::connect(&still, &QTimer::timeout, &application, [&status] {
        std::printf("plain_window_peak_kb=%.0f plain_window_rss_kb=%.0f\n", statusKilobytes("VmHWM"),
                    statusKilobytes("VmRSS"));
        std::fflush(stdout);
        status = 0;
        QCoreApplication::quit();
    });
    QTimer::singleShot(60'000, &application, [] { QCoreApplication::quit(); });
    application.exec();
    return status;
}
