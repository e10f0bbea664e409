// Every QML file of the application module loads on its own, so a broken
// binding in a view that is otherwise only reached through another view (or
// not reached at all yet) still fails CI.

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunSetup/RunSetupTemplatePicker.h"
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Sheets/StoreMessageAlert.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/LaunchKeyringRead.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"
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
    ContentView& contentView = *app.contentView();
    SheetRouter* router = contentView.sheets();
    const auto object = [](QObject* given) { return QVariant::fromValue(given); };
    // A sheet window of the router: its size comes from the router's table.
    const auto sheetWindow = [&](SheetRouter::Sheet sheet, QVariantMap more) {
        more.insert(QStringLiteral("router"), object(router));
        more.insert(QStringLiteral("sheet"), static_cast<int>(sheet));
        return more;
    };
    const QVariantMap withContentView{{QStringLiteral("contentView"), object(&contentView)}};
    const QVariantMap withProviderChoice{{QStringLiteral("choice"), object(contentView.llmProviderChoice())}};
    const QVariantMap withUpdateController{{QStringLiteral("updateController"), object(app.updateController())}};
    LaunchKeyringState launchKeyring;
    launchKeyring.setFailure("The keyring stayed locked");
    const std::map<QString, QVariantMap> initialProperties{
        {QStringLiteral("Shell/Main.qml"), {{QStringLiteral("app"), object(&app)}}},
        {QStringLiteral("Shell/AppRootView.qml"), withContentView},
        {QStringLiteral("Shell/ContentViewBody.qml"), withContentView},
        {QStringLiteral("Shell/DataFolderUnavailableWindow.qml"),
         {{QStringLiteral("message"), QStringLiteral("Another copy of Quendral Mornex is using this data.")}}},
        {QStringLiteral("Shell/KeyringUnreadView.qml"), {{QStringLiteral("launchKeyring"), object(&launchKeyring)}}},
        {QStringLiteral("Shell/QuendralMornexCommands.qml"), withUpdateController},
        {QStringLiteral("Updates/AboutWindow.qml"), withUpdateController},
        {QStringLiteral("Sheets/SheetWindow.qml"), sheetWindow(SheetRouter::RunLogsSheet, {})},
        {QStringLiteral("Profile/ProfileSheetWindow.qml"),
         sheetWindow(SheetRouter::ProfileSheet,
                     {{QStringLiteral("profileSheet"), object(contentView.profileSheet())}})},
        {QStringLiteral("Profile/KeyTestResultWindow.qml"),
         {{QStringLiteral("sheet"), object(contentView.profileSheet())}}},
        {QStringLiteral("Profile/EbayOAuthCompletionWindow.qml"),
         {{QStringLiteral("connection"), object(contentView.profileSheet()->ebayConnection())}}},
        {QStringLiteral("SellerSettings/EbayAccountDataSheetWindow.qml"),
         sheetWindow(SheetRouter::EbayAccountDataSheet, {{QStringLiteral("store"), object(app.store())}})},
        {QStringLiteral("RunActivity/RunFilesSheetWindow.qml"),
         sheetWindow(SheetRouter::RunLogsSheet, withContentView)},
        {QStringLiteral("RunSetup/RunSetupSheetWindow.qml"), sheetWindow(SheetRouter::RunSetupSheet, withContentView)},
        {QStringLiteral("RunSetup/RunSetupTemplatePickerSheet.qml"),
         sheetWindow(SheetRouter::RunSetupTemplatePickerSheet,
                     {{QStringLiteral("picker"), object(contentView.runSetupTemplatePicker())}})},
        {QStringLiteral("RunSetup/RunSetupTemplateNameSheet.qml"),
         {{QStringLiteral("nameSheet"), object(contentView.runSetupTemplateSaveSheet())}}},
        {QStringLiteral("RunSetup/EditorLLMProviderMenu.qml"), withProviderChoice},
        {QStringLiteral("RunSetup/RuntimeLLMProviderMenu.qml"), withProviderChoice},
        {QStringLiteral("MassUpdate/MassUpdateSheetWindow.qml"),
         sheetWindow(SheetRouter::SavedDraftMassUpdateSheet,
                     {{QStringLiteral("massUpdateSheet"), object(contentView.massUpdateSheet())}})},
        {QStringLiteral("PhotoViewer/PhotoLightboxSheet.qml"),
         {{QStringLiteral("model"), object(router->photoLightbox())}}},
        {QStringLiteral("PhotoViewer/PricingCompsUsedSheet.qml"),
         {{QStringLiteral("model"), object(router->pricingComps())}}},
        {QStringLiteral("SellerListings/ActiveListingEditSheet.qml"),
         sheetWindow(SheetRouter::SellerActiveListingEditSheet, withContentView)},
        {QStringLiteral("CategoryPicker/CategoryPickerSheet.qml"),
         {{QStringLiteral("picker"), object(contentView.draftCategoryPicker())}}},
        {QStringLiteral("SpecificsFill/FillPhotoChoiceCard.qml"),
         {{QStringLiteral("choice"), object(contentView.draftFillPhotoChoice())}}},
        {QStringLiteral("Sheets/StoreMessageAlertDialog.qml"),
         {{QStringLiteral("alert"), QVariant::fromValue(router->storeMessages())},
          {QStringLiteral("hostWindow"), object(nullptr)}}},
        {QStringLiteral("WorkspaceDialogs/WorkspaceConfirmationDialog.qml"),
         {{QStringLiteral("dialogs"), object(contentView.dialogs())}, {QStringLiteral("entry"), QVariant()}}},
        {QStringLiteral("AIUsage/AIUsageCell.qml"), {{QStringLiteral("fonts"), object(nullptr)}}},
        {QStringLiteral("FieldControls/CustomItemSpecificEditorSheet.qml"),
         {{QStringLiteral("sheetTitle"), QStringLiteral("Add Custom Item Specific")},
          {QStringLiteral("initialFieldName"), QString()},
          {QStringLiteral("initialValue"), QString()},
          {QStringLiteral("save"), QVariant()},
          {QStringLiteral("storeMessages"), QVariant::fromValue(contentView.sheets()->storeMessages())},
          {QStringLiteral("valueMaxLength"), 800},
          {QStringLiteral("valueRefusal"), QVariant()}}},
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
