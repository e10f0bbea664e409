// A plain Qt Quick window and nothing of this project: the Qt modules the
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

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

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
