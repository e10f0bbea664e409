// Every QML file of the application module loads on its own, so a broken
// binding in a view that is otherwise only reached through another view (or
// not reached at all yet) still fails CI.

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// The module's QML files by their path inside the module ("Shell/Main.qml").
QStringList moduleQmlFiles()
{
    const QString moduleRoot = QStringLiteral(":/QuendralMornex/");
    QStringList files;
    QDirIterator entries(moduleRoot, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) files << entries.next().mid(moduleRoot.size());
    files.sort();
    return files;
}

TEST(QmlModuleTest, EveryViewLoadsOnItsOwnWithoutWarnings)
{
    // Main.qml needs the application object; its update check goes to a loopback
    // site that has no release to offer.
    test_support::AppStoreFixture storeFixture;
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(storeFixture.environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    // Only views that cannot be made without an object, or that declare what
    // they need as required properties, are listed here; every other view
    // loads with its defaults.
    const std::map<QString, QVariantMap> initialProperties{
        {QStringLiteral("Shell/Main.qml"), {{QStringLiteral("app"), QVariant::fromValue(&app)}}},
        {QStringLiteral("Shell/AppRootView.qml"),
         {{QStringLiteral("contentView"), QVariant::fromValue(app.contentView())}}},
        {QStringLiteral("Shell/ContentViewBody.qml"),
         {{QStringLiteral("contentView"), QVariant::fromValue(app.contentView())}}},
        {QStringLiteral("FieldControls/CustomItemSpecificEditorSheet.qml"),
         {{QStringLiteral("sheetTitle"), QStringLiteral("Add Custom Item Specific")},
          {QStringLiteral("initialFieldName"), QString()},
          {QStringLiteral("initialValue"), QString()},
          {QStringLiteral("save"), QVariant()},
          {QStringLiteral("dialogs"), QVariant::fromValue(app.contentView()->dialogs())}}},
    };

    const QStringList files = moduleQmlFiles();
    ASSERT_TRUE(files.contains(QStringLiteral("Shell/Main.qml"))) << files.join(' ').toStdString();
    ASSERT_TRUE(files.contains(QStringLiteral("Components/RowTag.qml"))) << files.join(' ').toStdString();
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto properties = initialProperties.find(file);
        testing_support::LoadedView view(file,
                                         properties == initialProperties.end() ? QVariantMap{} : properties->second);
        ASSERT_TRUE(view.root());
        // Bindings and handlers that run right after creation report here too.
        testing_support::processEventsFor(50ms);
        EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
    }
}

} // namespace
} // namespace quendral
