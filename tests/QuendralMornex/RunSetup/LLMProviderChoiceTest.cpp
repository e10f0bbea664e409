// The AI provider choice over the real store and main view: the run setup
// field follows the profile's keys and the open form, a pick stays in the
// form, and the runtime menu (the action bar's too) writes the store's next
// run configuration and remembers the setup only when something changes.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QVariantMap>

#include <memory>

#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/LLMProviderChoice.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct LLMProviderChoiceTest : ::testing::Test, test_support::AppStoreFixture {
    ContentView& view()
    {
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }
    LLMProviderChoice& choice() { return *view().llmProviderChoice(); }

    void saveKeys(bool google, bool anthropic, LLMProvider selected = LLMProvider::openAI)
    {
        UserProfile profile = store().profile();
        profile.selectedLLMProvider = selected;
        profile.additionalKeys.clear();
        if (google) profile.additionalKeys.push_back({Uuid::random(), "Google API Key", "g-1"});
        if (anthropic) profile.additionalKeys.push_back({Uuid::random(), "Anthropic API Key", "a-1"});
        store().setProfile(profile);
    }

    static QStringList entryTexts(const QVariantList& entries)
    {
        QStringList texts;
        for (const auto& entry : entries) {
            const QVariantMap map = entry.toMap();
            texts << map.value("provider").toString() + ":" + map.value("symbol").toString();
        }
        return texts;
    }

private:
    std::unique_ptr<ContentView> view_;
};

TEST_F(LLMProviderChoiceTest, RunSetupFieldFollowsTheKeysTheFormsPresetAndItsFastIDMode)
{
    saveKeys(false, false);
    EXPECT_TRUE(choice().isFieldLocked());
    EXPECT_TRUE(choice().fieldOptions().isEmpty());
    EXPECT_EQ(choice().fieldSelectionLabel(), QString());
    EXPECT_EQ(choice().contextMessage(),
              QStringLiteral("This run will use GPT-5.6 Terra (OpenAI). API keys are managed in Profile."));

    QSignalSpy changes(&choice(), &LLMProviderChoice::changed);
    saveKeys(true, true, LLMProvider::google);
    EXPECT_GE(changes.count(), 1);
    EXPECT_FALSE(choice().isFieldLocked());
    EXPECT_EQ(choice().fieldSelectionValue(), QStringLiteral("google"));
    EXPECT_EQ(choice().fieldSelectionLabel(), QStringLiteral("Gemini 3.1 Pro Preview (Google)"));

    // The Fast ID form in economy mode names the cheaper models.
    view().viewState().updateShellState([](ShellViewState& state) {
        state.activeRunSetupPresetID = RunPresetID::fastItemIdentification;
        state.runSetupFastIdentificationMode = FastIdentificationMode::economy;
    });
    EXPECT_EQ(choice().fieldSelectionLabel(), QStringLiteral("Gemini 3.6 Flash (Google)"));
    const QVariantList options = choice().fieldOptions();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[1].toMap().value("label").toString(),
              QStringLiteral("Claude Haiku 4.5 (Anthropic) \u2014 Not recommended"));

    // A pick stays in the form; the next run's configuration is untouched.
    choice().chooseFieldProvider(QStringLiteral("anthropic"));
    EXPECT_EQ(view().viewState().shellState().runSetupLLMProviderOverride, LLMProvider::anthropic);
    EXPECT_EQ(choice().fieldSelectionLabel(), QStringLiteral("Claude Haiku 4.5 (Anthropic)"));
    EXPECT_TRUE(choice().contextMessage().contains(QStringLiteral("Claude is not recommended")));
    EXPECT_EQ(store().runs()->activeRunConfiguration().llmProviderOverride, std::nullopt);
    choice().chooseFieldProvider(QStringLiteral("Claude"));
    EXPECT_EQ(view().viewState().shellState().runSetupLLMProviderOverride, LLMProvider::anthropic);

    // The editors offer the configured providers.
    EXPECT_EQ(choice().availableEditorProviders(), (QStringList{"google", "anthropic"}));
    EXPECT_EQ(entryTexts(choice().editorMenuEntries(QStringLiteral("anthropic"))),
              (QStringList{"google:cpu", "anthropic:checkmark"}));
    EXPECT_EQ(LLMProviderChoice::editorMenuTitle(QStringLiteral("google")), QStringLiteral("AI: Gemini (Google)"));
}

TEST_F(LLMProviderChoiceTest, RuntimeMenuWritesTheNextRunsProviderAndRemembersTheSetupOnce)
{
    saveKeys(false, false, LLMProvider::openAI);
    const Uuid templateID = Uuid::random();
    view().viewState().updateShellState([&](ShellViewState& state) { state.currentWorkflowTemplateID = templateID; });
    const RunPresetID preset = store().runs()->activeRunConfiguration().presetID;
    QSignalSpy remembered(store().runs(), &RunStore::lastUsedRunSetupSnapshotsByPresetIDChanged);

    EXPECT_EQ(choice().runtimeMenuTitle(), QStringLiteral("AI Provider: ChatGPT (OpenAI)"));
    choice().chooseRuntimeProvider(QStringLiteral("moonshot"));
    EXPECT_EQ(store().runs()->activeRunConfiguration().llmProviderOverride, LLMProvider::moonshot);
    ASSERT_EQ(remembered.count(), 1);
    const auto& snapshot = store().runs()->lastUsedRunSetupSnapshotsByPresetID().at(preset);
    EXPECT_EQ(snapshot.configuration.llmProviderOverride, LLMProvider::moonshot);
    EXPECT_EQ(snapshot.sourceTemplateID, templateID);
    EXPECT_EQ(choice().runtimeMenuTitle(), QStringLiteral("AI Provider: Kimi K3 (Moonshot)"));
    EXPECT_EQ(entryTexts(choice().runtimeMenuEntries()),
              (QStringList{"openAI:cpu", "google:cpu", "anthropic:cpu", "moonshot:checkmark"}));

    // The same provider again writes nothing.
    choice().chooseRuntimeProvider(QStringLiteral("moonshot"));
    EXPECT_EQ(remembered.count(), 1);

    // The profile's own provider clears the override.
    choice().chooseRuntimeProvider(QStringLiteral("openAI"));
    EXPECT_EQ(store().runs()->activeRunConfiguration().llmProviderOverride, std::nullopt);
    EXPECT_EQ(remembered.count(), 2);
    choice().chooseRuntimeProvider(QStringLiteral("nobody"));
    EXPECT_EQ(remembered.count(), 2);
}

TEST_F(LLMProviderChoiceTest, MenusAndProviderFieldDrawInAScene)
{
    saveKeys(true, true, LLMProvider::google);
    auto scene = testing_support::QuickScene::fromSource(
        R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: root
    property LLMProviderChoice choice
    property RunSetupFieldControls controls
    property string editorProvider: "google"
    color: AppPalette.surface
    Column {
        x: 16; y: 16
        spacing: 12
        Row {
            spacing: 12
            RuntimeLLMProviderMenu { choice: root.choice }
            EditorLLMProviderMenu {
                choice: root.choice
                selectedProvider: root.editorProvider
                onProviderSelected: provider => root.editorProvider = provider
            }
        }
        RunSetupProviderField { choice: root.choice; controls: root.controls }
    }
}
)qml",
        {.initialProperties = {{QStringLiteral("choice"), QVariant::fromValue(&choice())},
                               {QStringLiteral("controls"), QVariant::fromValue(view().runSetupFieldControls())}},
         .windowSize = QSize(740, 320)});

    EXPECT_EQ(scene->find(QStringLiteral("editorProviderMenuButton"))->property("text").toString(),
              QStringLiteral("AI: Gemini (Google)"));
    EXPECT_EQ(scene->find(QStringLiteral("providerContextMessage"))->property("text").toString(),
              QStringLiteral("This run will use Gemini 3.1 Pro Preview (Google). API keys are managed in Profile."));

    scene->click(QStringLiteral("runtimeProviderMenuButton"));
    auto* anthropic = scene->find(QStringLiteral("runtimeProviderOption_anthropic"));
    ASSERT_TRUE(anthropic);
    ASSERT_TRUE(scene->waitUntil([&] { return qobject_cast<QQuickItem*>(anthropic)->isVisible(); }));
    // Every entry is shown whole, the cautioned one's caution included.
    EXPECT_TRUE(
        anthropic->property("text").toString().endsWith(QStringLiteral("Claude (Anthropic) — Not recommended")));
    for (const char* provider : {"openAI", "google", "anthropic", "moonshot"}) {
        auto* option = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("runtimeProviderOption_") + provider));
        ASSERT_TRUE(option) << provider;
        EXPECT_GE(option->width(), option->implicitWidth()) << provider << " is cut short";
    }
    scene->saveScreenshot(QStringLiteral("RuntimeProviderMenuOpen"));
    scene->click(qobject_cast<QQuickItem*>(anthropic));
    EXPECT_EQ(store().runs()->activeRunConfiguration().llmProviderOverride, LLMProvider::anthropic);
    EXPECT_TRUE(scene->waitUntil([&] {
        return scene->find(QStringLiteral("runtimeProviderMenuButton"))->property("text").toString() ==
               QStringLiteral("AI Provider: Claude (Anthropic)");
    }));

    scene->click(QStringLiteral("editorProviderMenuButton"));
    auto* editorAnthropic = scene->find(QStringLiteral("editorProviderOption_anthropic"));
    ASSERT_TRUE(editorAnthropic);
    ASSERT_TRUE(scene->waitUntil([&] { return qobject_cast<QQuickItem*>(editorAnthropic)->isVisible(); }));
    EXPECT_GE(qobject_cast<QQuickItem*>(editorAnthropic)->width(),
              qobject_cast<QQuickItem*>(editorAnthropic)->implicitWidth());
    scene->click(qobject_cast<QQuickItem*>(editorAnthropic));
    EXPECT_EQ(scene->root()->property("editorProvider").toString(), QStringLiteral("anthropic"));
    // A pick makes the entries anew, the one clicked among them; the menu still closes.
    for (const QString& menu : {QStringLiteral("runtimeProviderMenu"), QStringLiteral("editorProviderMenu")}) {
        EXPECT_TRUE(scene->waitUntil([&] { return !scene->find(menu)->property("opened").toBool(); }))
            << menu.toStdString() << " stays open after a pick";
    }
    EXPECT_EQ(view().viewState().shellState().runSetupLLMProviderOverride, std::nullopt)
        << "the editor's pick is the editor's to store";
    EXPECT_FALSE(scene->saveScreenshot(QStringLiteral("ProviderChoice")).empty());
}

} // namespace
} // namespace quendral
