#include "PlainWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "RealWindowHarness.h"

namespace quendral::bench {

namespace {

constexpr const char* plainWindowVariable = "QUENDRAL_BENCH_PLAIN_WINDOW";

/// Every module the application's windows import, in a window of the opening size with a few controls.
const QByteArray plainWindowSource = R"qml(
import QtQml.Models
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Window
import QtWebEngine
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
double processStatusKilobytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::atof(line.c_str() + name.size() + 1);
    }
    return 0;
}

} // namespace

bool isPlainWindowProcess() { return qEnvironmentVariable(plainWindowVariable) == QLatin1String("1"); }

int runPlainWindow()
{
    QGuiApplication& application = RealWindowHarness::application();
    int status = 1;
    {
        QQmlApplicationEngine engine;
        engine.loadData(plainWindowSource);
        auto* window = engine.rootObjects().isEmpty() ? nullptr
                                                      : qobject_cast<QQuickWindow*>(engine.rootObjects().front());
        if (window) {
            // Drawn, then two seconds still, as the session is read after its screens came to rest.
            QTimer still;
            still.setSingleShot(true);
            QObject::connect(window, &QQuickWindow::frameSwapped, &still, [&still] { still.start(2000); });
            QObject::connect(&still, &QTimer::timeout, &application, [&status] {
                std::printf("plain_window_peak_kb=%.0f plain_window_rss_kb=%.0f\n", processStatusKilobytes("VmHWM"),
                            processStatusKilobytes("VmRSS"));
                std::fflush(stdout);
                status = 0;
                QCoreApplication::quit();
            });
            QTimer::singleShot(60'000, &application, [] { QCoreApplication::quit(); });
            application.exec();
        }
    }
    RealWindowHarness::shutDownApplication();
    return status;
}

std::optional<ResidentMemory> plainWindowMemory()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(plainWindowVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(90'000) || child.exitCode() != 0) return std::nullopt;
    const std::string output = child.readAllStandardOutput().toStdString();
    double peakKB = 0;
    double presentKB = 0;
    const std::size_t at = output.find("plain_window_peak_kb=");
    if (at == std::string::npos ||
        std::sscanf(output.c_str() + at, "plain_window_peak_kb=%lf plain_window_rss_kb=%lf", &peakKB, &presentKB) != 2)
        return std::nullopt;
    return ResidentMemory{.peakMB = peakKB * 1024.0 / 1e6, .presentMB = presentKB * 1024.0 / 1e6};
}

} // namespace quendral::bench
