// The AI providers and eBay sections and the result window drawn offscreen
// over a real profile sheet: they load without warnings, follow the sheet's
// state, and screenshots of the main states go to the build folder.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

#include "QuendralMornex/Profile/AIProvidersSection.h"
#include "QuendralMornex/Profile/EbayConnection.h"
#include "QuendralMornex/Profile/KeyTestResultSheet.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Profile/SellerWorkspaceCardsModel.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Runs the profile sections' QML offscreen against a real ProfileSheet built over the fixture's
// store. A test calls open() and hands the section objects to a scene as raw pointers; it then
// checks both directions, input reaching the sheet's state and that state showing in the items.
// The sheet is declared before the two sections that take it by reference, so it is destroyed
// after them, and the scenes are locals of the test bodies, so they go before everything they
// point at.
struct ProfileSectionsSceneTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    std::unique_ptr<ProfileSheet> sheet;
    std::unique_ptr<AIProvidersSection> aiProviders;
    std::unique_ptr<EbayConnection> connection;

    // Called by each test rather than from SetUp, so that a test can first prepare the store, as
    // the eBay test does with signIn(). The sheet has to exist before the sections dereference it,
    // and appeared() comes once both are in place.
    void open()
    {
        sheet = std::make_unique<ProfileSheet>(store(), ProfileSheet::Wiring{});
        aiProviders = std::make_unique<AIProvidersSection>(*sheet);
        connection = std::make_unique<EbayConnection>(*sheet);
        sheet->appeared();
    }
};

TEST_F(ProfileSectionsSceneTest, TheProviderCardsShowTheSheetsKeysAndTheFailedTestsWindow)
{
    open();
    // Set before the scene is loaded, so the Gemini field has to pick its text up from the backend
    // and not from typing.
    aiProviders->setKey("google", "AIza-typed");
    aiProviders->setProviderExpanded("anthropic", true);
    aiProviders->setProviderExpanded("google", true);
    auto scene = QuickScene::load(
        "Profile/AIProvidersSectionContent.qml",
        {.initialProperties = {{"backend", QVariant::fromValue(aiProviders.get())}, {"width", 640}},
         .windowSize = {680, 900}});
    ASSERT_TRUE(scene->item("aiProviderCard_anthropic"));
    // Each card spans the section, so that its header row is there to click.
    EXPECT_EQ(scene->item("aiProviderCard_openAI")->width(), 640);
    scene->click("aiProviderCard_openAIHeader");
    // The input is looked up again until it exists, because the click on the header may take
    // effect only after some event processing.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find("apiKeyField_openAIInput") != nullptr; }));
    // Typed key by key: the card is not made again under the seller's fingers.
    scene->click("apiKeyField_openAIInput");
    scene->typeText("sk-abc");
    // All six characters have to arrive: a card rebuilt after the "s" would take the focus with it
    // and leave a shorter key in the state.
    EXPECT_EQ(sheet->state().openAIAPIKey, "sk-abc");
    ASSERT_TRUE(scene->item("providerWarning_anthropic"));
    EXPECT_TRUE(scene->item("apiKeyField_googleInput")->property("text").toString() == "AIza-typed");
    // 2 is TextInput.Password in Qt Quick: the text property still returns the typed key while the
    // field draws it masked.
    EXPECT_EQ(scene->item("apiKeyField_googleInput")->property("echoMode").toInt(), 2) << "password echo";
    scene->saveScreenshot("profile-ai-providers");

    // The result is placed in the sheet directly, so the window is tested without asking a
    // provider.
    sheet->presentKeyTestResult(KeyTestResult::failure("Incorrect API key provided: sk-proj-****."));
    KeyTestResultSheet result;
    result.setSheet(sheet.get());
    auto window = QuickScene::load(
        "Profile/KeyTestResultSheetView.qml",
        {.initialProperties = {{"result", QVariant::fromValue(&result)}}, .windowSize = {420, 300}});
    EXPECT_EQ(window->item("keyTestResultHeading")->property("text").toString(), "Test Failed");
    EXPECT_EQ(window->item("keyTestResultMessage")->property("text").toString(),
              "Incorrect API key provided: sk-proj-****.");
    window->saveScreenshot("profile-key-test-failed");
    window->click("keyTestResult_ok");
    // The OK button has to clear the result in the sheet's own state, not merely hide the window.
    EXPECT_FALSE(sheet->state().keyTestResult);
}

TEST_F(ProfileSectionsSceneTest, TheActiveProviderIsASelectionOnlyMenuField)
{
    open();
    auto scene = QuickScene::load(
        "Profile/AIProvidersSectionContent.qml",
        {.initialProperties = {{"backend", QVariant::fromValue(aiProviders.get())}, {"width", 640}},
         .windowSize = {680, 900}});
    QQuickItem* field = scene->item("activeAIProviderMenu");
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->inherits("QQuickComboBox")) << "no stock combo box";
    EXPECT_EQ(field->width(), 640);
    QQuickItem* shown = field->findChild<QQuickItem*>("selectionText");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), "ChatGPT");

    scene->click(field);
    // Looked up as a QObject because Qt Quick popups are not items; "opened" turns true only when
    // the enter transition is over, so the widths below are measured on a settled menu.
    QObject* menu = field->findChild<QObject*>("selectionMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(scene->waitUntil([&] { return menu->property("opened").toBool(); }));
    const QStringList labels{"ChatGPT", "Gemini", "Claude — Not recommended", "Kimi"};
    for (int index = 0; index < labels.size(); ++index) {
        auto* option = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("selectionOption_%1").arg(index)));
        ASSERT_TRUE(option) << index;
        EXPECT_EQ(option->property("text").toString(), labels[index]);
        // The implicit width is what the label needs; an option narrower than that would cut off
        // the longest one, the Claude entry with its note.
        EXPECT_GE(option->width(), option->implicitWidth()) << "shown whole";
    }
    EXPECT_GE(menu->property("width").toReal(), field->width()) << "as wide as the field at least";
    scene->saveScreenshot("profile-active-provider-menu");

    scene->click(qobject_cast<QQuickItem*>(scene->find("selectionOption_2")));
    EXPECT_EQ(sheet->state().selectedLLMProvider, LLMProvider::anthropic);
    // The closed field shows the bare name, without the "Not recommended" note the menu option
    // carries.
    EXPECT_TRUE(scene->waitUntil([&] { return shown->property("text").toString() == "Claude"; }));
    EXPECT_TRUE(scene->waitUntil([&] { return !menu->property("opened").toBool(); }));
}

TEST_F(ProfileSectionsSceneTest, TheEbaySectionShowsTheConnectedSellerAndItsTokens)
{
    // Signed in before open(), so that the sheet loads a profile that is already connected.
    signIn();
    open();
    auto scene = QuickScene::load(
        "Profile/EbayConnectionSectionContent.qml",
        {.initialProperties = {{"connection", QVariant::fromValue(connection.get())},
                               {"workspaceCards", QVariant::fromValue(sheet->sellerWorkspaceCards())},
                               {"width", 640}},
         .windowSize = {680, 1000}});
    EXPECT_FALSE(scene->item("noSellerWorkspaceText")->isVisible());
    EXPECT_TRUE(scene->item("reauthorizeCurrentAccountButton")->isVisible());
    scene->saveScreenshot("profile-ebay-connected");

    // Only the client secret is cleared, and that alone has to disable the token refresh; settle()
    // lets the change reach the button before it is read.
    connection->setClientSecret(QString());
    scene->settle();
    EXPECT_FALSE(scene->item("refreshEbayTokenButton")->isEnabled());
}

} // namespace
} // namespace quendral
