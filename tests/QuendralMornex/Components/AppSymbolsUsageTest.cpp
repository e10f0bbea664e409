// Every symbol name a view asks the icon table for resolves to a glyph the
// icon font draws: a name missing from the table would show as nothing.

#include <QDirIterator>
#include <QFile>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/ActivityCenter/ActivityOperationRow.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/HeroBarRules.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral {
namespace {

/// Symbol names written as literals in the module's QML: inside
/// `AppSymbols.glyph(...)` (both branches of a choice included) and as the value
/// of a `systemImage` property. Each name maps to the first file that uses it.
std::map<std::string, QString> symbolNamesInQml()
{
    const QRegularExpression glyphCall(QStringLiteral(R"(AppSymbols\.glyph\(([^)]*)\))"));
    const QRegularExpression systemImage(QStringLiteral(R"(systemImage\s*:\s*"([^"]+)\")"));
    const QRegularExpression literal(QStringLiteral(R"("([^"]+)\")"));
    std::map<std::string, QString> names;
    QDirIterator entries(QStringLiteral(":/QuendralMornex/"), {QStringLiteral("*.qml")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto call = glyphCall.globalMatch(source); call.hasNext();) {
            const QString arguments = call.next().captured(1);
            for (auto name = literal.globalMatch(arguments); name.hasNext();) {
                names.emplace(name.next().captured(1).toStdString(), path);
            }
        }
        for (auto property = systemImage.globalMatch(source); property.hasNext();) {
            names.emplace(property.next().captured(1).toStdString(), path);
        }
    }
    return names;
}

TEST(AppSymbolsUsageTest, EverySymbolNamedInQmlOrByTheWindowsRulesIsDrawn)
{
    std::map<std::string, QString> names = symbolNamesInQml();
    ASSERT_TRUE(names.contains("bookmark.fill")) << "the landing's template button is not found in the QML";

    // Names the main window's rules hand to the views.
    const WorkspaceNavigationState state{};
    for (const auto& item : WorkspaceNavigationRules::sidebarNavigationItems(state, {})) {
        names.emplace(item.systemImage, QStringLiteral("sidebar navigation items"));
    }
    for (const auto& item : WorkspaceNavigationRules::sidebarToolItems()) {
        names.emplace(item.systemImage, QStringLiteral("sidebar tool items"));
    }
    for (const RunPresetID preset : {RunPresetID::generalItemIdentification, RunPresetID::fastItemIdentification}) {
        names.emplace(WorkspaceNavigationRules::workflowSetupLaunchButton(preset).systemImage,
                      QStringLiteral("landing launch button"));
    }
    names.emplace(HeroBarRules::activityButtonLook(0, 0).systemImage, QStringLiteral("activity button"));
    names.emplace(HeroBarRules::activityButtonLook(1, 0).systemImage, QStringLiteral("activity button"));

    // The activity centre's rows, one symbol per kind of operation.
    for (int kind = 0; kind <= static_cast<int>(AppOperationKind::syncEbaySellerListings); ++kind) {
        names.emplace(ActivityOperationRow::symbolName(static_cast<AppOperationKind>(kind)),
                      QStringLiteral("activity centre rows"));
    }

    const QRawFont icons = QRawFont::fromFont(AppSymbols::symbolFont(18));
    for (const auto& [name, where] : names) {
        const QString glyph = AppSymbols::glyphFor(name);
        ASSERT_EQ(glyph.size(), 1) << name << " (" << where.toStdString() << ") is not in the symbol table";
        EXPECT_TRUE(icons.supportsCharacter(glyph.at(0))) << name;
    }
}

} // namespace
} // namespace quendral
