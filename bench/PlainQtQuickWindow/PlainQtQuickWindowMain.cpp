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
//   quendral-plain-qt-quick-window --first-show-census <census file>
//     the same, but the page draws what a screen of the application drew at
//     its first show, the plain way: the census file (its format and how it is
//     taken: bench/WholeApplication/FirstShowCensus.h) gives each drawn item of
//     the screen, and the page puts each up at its place as a Text (every kind
//     of text), a Rectangle (rectangles, and in place of images and other
//     drawings, of their size), with a ListView over as many rows as the
//     screen's list at its place, whose delegate i draws shown row i of the
//     census (rows past the census draw them again in turn). Every property is
//     a literal but the one choice of a delegate's row (each delegate is a
//     Loader of its row's component: the one item a row makes that draws
//     nothing the screen's row does not); the page holds no Controls and no
//     layouts. The window's document is compiled before the show, as the
//     application's QML is compiled ahead. Once still it also writes what its
//     own page drew, counted by the same census ("plain_page_census=…"), so
//     that a page that does not draw what the screen drew is told.

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../UIThreadStallMeter.h"
#include "../WholeApplication/FirstShowCensus.h"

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
QQuickItem* itemNamed(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemNamed(child, name)) return found;
    }
    return nullptr;
}

/// A page's first show, as the application's first shows are read: `engine`'s window made from `source`, still
/// for half a second, then its page shown (`showsPage`); the longest stretch of the UI thread's processor time
/// from the show until `pageUp` says the page is up and the window has been still for half a second.
/// `afterReading` writes what else is told of the page once it is read.
int readPageShow(QGuiApplication& application, QQmlApplicationEngine& engine, const QByteArray& source,
                 const std::function<bool(QQuickWindow&)>& pageUp,
                 const std::function<void(QQuickWindow&)>& afterReading = {})
{
    engine.loadData(source);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
    if (!window) return 1;
    quendral::bench::UIThreadStallMeter meter;
    bool shown = false;
    double startedCPU = 0;
    bool up = false;
    int status = 1;
    QTimer still;
    still.setSingleShot(true);
    QObject::connect(window, &QQuickWindow::frameSwapped, &still, [&] {
        if (shown && !up) up = pageUp(*window);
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
        if (!up) return;
        meter.stop();
        std::printf("plain_page_max_ui_stall_ms=%.3f plain_page_ui_ms=%.3f\n", meter.longestCPUMs(),
                    quendral::bench::threadCpuMilliseconds() - startedCPU);
        if (afterReading) afterReading(*window);
        std::fflush(stdout);
        status = 0;
        QCoreApplication::quit();
    });
    QTimer::singleShot(60'000, &application, [] { QCoreApplication::quit(); });
    application.exec();
    return status;
}

/// The page of three lines a row: its first show until its first row shows.
int readFirstShowPage(QGuiApplication& application, int rows, int rowHeight, int rowsShown)
{
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    PlainRows model(rows);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("plainRows"), &model);
    engine.rootContext()->setContextProperty(QStringLiteral("plainRowHeight"), rowHeight);
    // Rows 10 pixels apart, as the application's lists space theirs.
    engine.rootContext()->setContextProperty(QStringLiteral("plainListHeight"), rowsShown * (rowHeight + 10));
    return readPageShow(application, engine, pageWindowSource, [](QQuickWindow& window) {
        const QQuickItem* row = itemNamed(window.contentItem(), QStringLiteral("plainPageRow_0"));
        return row && row->isVisible();
    });
}

// --- The page a census draws ---------------------------------------------------------------------------------

QString qmlNumber(double value) { return QString::number(value, 'g', 10); }

/// `text` as a QML string literal: JSON's escapes, and the two line separators JavaScript reads as line ends.
QString qmlString(const QString& text)
{
    QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    quoted = quoted.mid(1, quoted.size() - 2);
    quoted.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    quoted.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return quoted;
}

/// The QML name of a value of one of Text's enumerations, as the census writes it (its number).
QString enumName(const QJsonObject& item, const char* key, const std::vector<std::pair<int, const char*>>& names,
                 const char* otherwise)
{
    const int value = item.value(QLatin1String(key)).toInt(-1);
    for (const auto& [number, name] : names) {
        if (number == value) return QStringLiteral("Text.") + QLatin1String(name);
    }
    return QStringLiteral("Text.") + QLatin1String(otherwise);
}

QString textQml(const QJsonObject& item)
{
    QString made = QStringLiteral("; text: ") + qmlString(item.value("text").toString());
    if (item.contains("pixelSize")) {
        made += QStringLiteral("; font.pixelSize: ") + qmlNumber(item.value("pixelSize").toDouble());
    } else if (item.contains("pointSize")) {
        made += QStringLiteral("; font.pointSize: ") + qmlNumber(item.value("pointSize").toDouble());
    }
    made += QStringLiteral("; font.family: ") + qmlString(item.value("family").toString());
    made += QStringLiteral("; font.weight: ") + qmlNumber(item.value("weight").toDouble());
    if (item.value("italic").toBool()) made += QStringLiteral("; font.italic: true");
    made += QStringLiteral("; wrapMode: ") +
            enumName(item, "wrapMode", {{0, "NoWrap"}, {1, "WordWrap"}, {3, "WrapAnywhere"}, {4, "Wrap"}}, "NoWrap");
    made += QStringLiteral("; elide: ") +
            enumName(item, "elide", {{0, "ElideLeft"}, {1, "ElideRight"}, {2, "ElideMiddle"}, {3, "ElideNone"}},
                     "ElideNone");
    made += QStringLiteral("; horizontalAlignment: ") +
            enumName(item, "horizontalAlignment",
                     {{1, "AlignLeft"}, {2, "AlignRight"}, {4, "AlignHCenter"}, {8, "AlignJustify"}}, "AlignLeft");
    made += QStringLiteral("; verticalAlignment: ") +
            enumName(item, "verticalAlignment", {{0x20, "AlignTop"}, {0x40, "AlignBottom"}, {0x80, "AlignVCenter"}},
                     "AlignTop");
    made += QStringLiteral("; textFormat: ") +
            enumName(item, "textFormat",
                     {{0, "PlainText"}, {1, "RichText"}, {2, "AutoText"}, {3, "MarkdownText"}, {4, "StyledText"}},
                     "PlainText");
    if (item.contains("maximumLineCount") && item.value("maximumLineCount").toInt() < 2147483647)
        made += QStringLiteral("; maximumLineCount: ") + qmlNumber(item.value("maximumLineCount").toDouble());
    return made + QStringLiteral("; color: \"") + item.value("color").toString() + QStringLiteral("\"");
}

QString rectangleQml(const QJsonObject& item)
{
    QString made = QStringLiteral("; color: \"") + item.value("color").toString() + QStringLiteral("\"");
    if (item.value("borderWidth").toDouble() > 0) {
        made += QStringLiteral("; border.width: ") + qmlNumber(item.value("borderWidth").toDouble()) +
                QStringLiteral("; border.color: \"") + item.value("borderColor").toString() + QStringLiteral("\"");
    }
    if (item.value("radius").toDouble() > 0)
        made += QStringLiteral("; radius: ") + qmlNumber(item.value("radius").toDouble());
    if (item.contains("gradient")) {
        made += QStringLiteral("; gradient: Gradient {");
        for (const QJsonValue& stop : item.value("gradient").toArray()) {
            made += QStringLiteral(" GradientStop { position: ") + qmlNumber(stop.toArray().at(0).toDouble()) +
                    QStringLiteral("; color: \"") + stop.toArray().at(1).toString() + QStringLiteral("\" }");
        }
        made += QStringLiteral(" }");
    }
    return made;
}

/// One drawn item of the census, the plain way, `dx` to the right of where the census put it.
QString itemQml(const QJsonObject& item, double dx)
{
    const QString kind = item.value("kind").toString();
    QString made = quendral::bench::isTextKind(kind) ? QStringLiteral("Text {") : QStringLiteral("Rectangle {");
    made += QStringLiteral(" x: ") + qmlNumber(item.value("x").toDouble() + dx) + QStringLiteral("; y: ") +
            qmlNumber(item.value("y").toDouble()) + QStringLiteral("; width: ") +
            qmlNumber(item.value("width").toDouble()) + QStringLiteral("; height: ") +
            qmlNumber(item.value("height").toDouble());
    if (item.contains("opacity")) made += QStringLiteral("; opacity: ") + qmlNumber(item.value("opacity").toDouble());
    if (quendral::bench::isTextKind(kind)) {
        made += textQml(item);
    } else if (kind == QStringLiteral("rectangle")) {
        made += rectangleQml(item);
    } else {
        // An image's or another drawing's place, of its size.
        made += kind == QStringLiteral("image") ? QStringLiteral("; color: \"#ffd8d8d8\"")
                                                : QStringLiteral("; color: \"#ffe8e8e8\"");
    }
    return made + QStringLiteral(" }\n");
}

/// The list of the census's rows: its delegate i draws shown row i (i past the rows: i modulo their count).
QString listQml(const QJsonObject& list, const QJsonArray& rows)
{
    QString made = QStringLiteral("ListView {\n objectName: \"plainPageList\"\n");
    for (const char* key : {"x", "y", "width", "height", "spacing", "cacheBuffer", "topMargin"})
        made += QStringLiteral(" ") + QLatin1String(key) + QStringLiteral(": ") +
                qmlNumber(list.value(QLatin1String(key)).toDouble()) + QStringLiteral("\n");
    made += QStringLiteral(" clip: ") +
            (list.value("clip").toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    made += QStringLiteral("\n model: ") + qmlNumber(list.value("count").toDouble()) + QStringLiteral("\n");
    made += QStringLiteral(" property list<Component> plainRows: [\n");
    for (qsizetype at = 0; at < rows.size(); ++at) {
        const QJsonObject row = rows.at(at).toObject();
        made += QStringLiteral("  Component { Item { width: ") +
                qmlNumber(row.value("x").toDouble() + row.value("width").toDouble()) + QStringLiteral("; height: ") +
                qmlNumber(row.value("height").toDouble()) + QStringLiteral("\n");
        for (const QJsonValue& item : row.value("items").toArray())
            made += QStringLiteral("   ") + itemQml(item.toObject(), row.value("x").toDouble());
        made += QStringLiteral("  } }") + (at + 1 < rows.size() ? QStringLiteral(",\n") : QStringLiteral("\n"));
    }
    made += QStringLiteral(" ]\n delegate: Loader { required property int index; sourceComponent: "
                           "ListView.view.plainRows[index % ") +
            qmlNumber(std::max<double>(1, static_cast<double>(rows.size()))) + QStringLiteral("] }\n}\n");
    return made;
}

/// The window of the page that draws what `census` holds: the plain window's few controls beside it, as the
/// application's sidebar is beside its screens.
QByteArray censusWindowSource(const QJsonObject& census)
{
    const QJsonObject window = census.value("window").toObject();
    QString page;
    const QJsonArray rest = census.value("rest").toArray();
    const bool hasList = census.contains("list") && !census.value("rows").toArray().isEmpty();
    const qsizetype restBefore = hasList ? census.value("list").toObject().value("restBefore").toInt() : rest.size();
    for (qsizetype at = 0; at < rest.size(); ++at) {
        if (at == restBefore) page += listQml(census.value("list").toObject(), census.value("rows").toArray());
        page += itemQml(rest.at(at).toObject(), 0);
    }
    if (hasList && restBefore >= rest.size())
        page += listQml(census.value("list").toObject(), census.value("rows").toArray());
    const QString source = QStringLiteral(R"qml(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: %1
    height: %2
    visible: true
    title: "Plain window"
    property bool showsPage: false
    Column {
        x: 16
        y: 16
        spacing: 8
        Label { text: "A plain Qt Quick window" }
        TextField { width: 180; placeholderText: "Text" }
        Button { text: "OK" }
    }
    Loader {
        objectName: "plainPage"
        anchors.fill: parent
        active: showsPage
        sourceComponent: Item {
%3        }
    }
}
)qml")
                               .arg(qmlNumber(window.value("width").toDouble()),
                                    qmlNumber(window.value("height").toDouble()), page);
    return source.toUtf8();
}

/// The page a census file draws: its first show until its first row (or, without a list, the page) shows;
/// then what it drew, by the same census.
int readCensusPage(QGuiApplication& application, const QString& censusPath)
{
    QFile file(censusPath);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QJsonObject census = QJsonDocument::fromJson(file.readAll()).object();
    if (census.value("version").toInt() != 1) return 1;
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QQmlApplicationEngine engine;
    const auto pageOf = [](QQuickWindow& window) {
        QQuickItem* loader = itemNamed(window.contentItem(), QStringLiteral("plainPage"));
        return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
    };
    const auto listOf = [](QQuickWindow& window) {
        return itemNamed(window.contentItem(), QStringLiteral("plainPageList"));
    };
    const bool hasList = census.contains("list") && !census.value("rows").toArray().isEmpty();
    return readPageShow(
        application, engine, censusWindowSource(census),
        [&](QQuickWindow& window) {
            QQuickItem* page = pageOf(window);
            if (!page || !hasList) return page != nullptr;
            QQuickItem* list = listOf(window);
            QQuickItem* row = nullptr;
            if (list) QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, 0));
            return row && row->isVisible();
        },
        [&](QQuickWindow& window) {
            const QJsonObject drawn = quendral::bench::takeFirstShowCensus(window, {pageOf(window)}, listOf(window));
            std::printf(
                "plain_page_census=%s\n",
                quendral::bench::firstShowCensusDrawnText(quendral::bench::countFirstShowCensus(drawn)).c_str());
        });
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
    if (argc > 2 && std::strcmp(argv[1], "--first-show-census") == 0)
        return readCensusPage(application, QString::fromLocal8Bit(argv[2]));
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
