#include "PlainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>
#include <string>

namespace quendral::bench {

std::optional<ResidentMemory> plainWindowMemory(const QString& cacheHome)
{
    // Built beside this program (bench/CMakeLists.txt).
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quendral-plain-qt-quick-window"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    child.setProcessEnvironment(environment);
    child.start(program, {QStringLiteral("--report-memory")});
    if (!child.waitForFinished(90'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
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
