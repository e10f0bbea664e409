// No view makes one of Qt's stock menus, menu items, menu bars, tool tips,
// switches, progress bars, combo boxes, busy indicators or tool buttons: each
// is drawn in Qt's own style, in another face and colours (the last two in
// grey), beside the application's fields. The App* components of Components/
// wrap them once in the application's look.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quendral {
namespace {

/// "<file>:<line>: <text>" for each stock control a QML file of the module makes,
/// outside the App* components that wrap them.
QStringList stockControlUses()
{
    const QRegularExpression made(QStringLiteral(
        R"((?:^|[\s:])(Menu|MenuItem|MenuSeparator|MenuBar|MenuBarItem|ToolTip|Switch|ProgressBar|ComboBox|BusyIndicator|ToolButton)\s*\{)"));
    const QRegularExpression attached(QStringLiteral(R"(\bToolTip\.[a-z]+\s*:)"));
    QStringList uses;
    QDirIterator entries(QStringLiteral(":/QuendralMornex/"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.startsWith(QStringLiteral(":/QuendralMornex/Components/App"))) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QString line = lines[index].trimmed();
            if (line.startsWith(QStringLiteral("//"))) continue;
            if (made.match(line).hasMatch() || attached.match(line).hasMatch())
                uses << QStringLiteral("%1:%2: %3").arg(path).arg(index + 1).arg(line);
        }
    }
    return uses;
}

TEST(AppControlsUsageTest, EveryMenuTooltipSwitchProgressBarSpinnerAndToolButtonIsTheApplicationsOwn)
{
    const QStringList uses = stockControlUses();
    EXPECT_TRUE(uses.isEmpty()) << uses.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quendral
