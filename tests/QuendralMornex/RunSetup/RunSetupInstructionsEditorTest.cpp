/*
 * Loads the instructions editor's QML in a test scene bound to the view's real buffer, then types
 * into it and reads both ends. Keystrokes travel from the editor to the buffer and on into the
 * form's snapshot, and an applied snapshot travels back to the editor.
 */
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct RunSetupInstructionsEditorTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    // Declared after the view so that it is destroyed first: the loaded QML holds the buffer
    // pointer obtained from the view.
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        QuickScene::Options options;
        options.initialProperties = {
            {QStringLiteral("buffer"), QVariant::fromValue(view->runSetupInstructionsBuffer())}};
        options.windowSize = {420, 200};
        scene = QuickScene::load(QStringLiteral("RunSetup/RunSetupInstructionsEditor.qml"), options);
    }
    // In Qt Quick this property also reads false when a parent item is hidden, so a true result
    // means the placeholder is really showing.
    bool placeholderShown() const
    {
        return scene->find(QStringLiteral("instructionsPlaceholder"))->property("visible").toBool();
    }
};

// The placeholder shows exactly while the text is empty; typing goes to the
// buffer as typed and leaves the rest of the form alone; a snapshot applied
// while the editor is up replaces its text at once.
TEST_F(RunSetupInstructionsEditorTest, TypingFillsTheBufferAndThePlaceholderFollowsTheText)
{
    EXPECT_TRUE(placeholderShown());
    // A copy, not a reference, so the later comparison is with the state before typing.
    const ShellViewState formBefore = view->viewState().shellState();

    scene->focus(QStringLiteral("instructionsText"));
    scene->typeText(QStringLiteral(" "));
    scene->settle();
    EXPECT_FALSE(placeholderShown()) << "only spaces still hide it";
    scene->typeText(QStringLiteral("Box"));
    EXPECT_EQ(view->runSetupInstructionsBuffer()->text(), " Box");
    EXPECT_EQ(view->viewState().shellState(), formBefore);
    EXPECT_EQ(view->runSetupForm()->currentRunSetupDraftSnapshot().additionalInstructions, " Box");
    scene->saveScreenshot(QStringLiteral("run-setup-instructions-editor"));

    // Four presses, one for each character of " Box".
    for (int i = 0; i < 4; ++i) scene->pressKey(Qt::Key_Backspace);
    scene->settle();
    EXPECT_TRUE(placeholderShown());

    // Starts from the current snapshot, so the instructions are all that changes.
    RunSetupDraftSnapshot snapshot = view->runSetupForm()->currentRunSetupDraftSnapshot();
    snapshot.additionalInstructions = "Mention the original box";
    view->runSetupForm()->applyRunSetupDraftSnapshot(snapshot);
    scene->settle();
    EXPECT_EQ(scene->find(QStringLiteral("instructionsText"))->property("text").toString(),
              QStringLiteral("Mention the original box"));
    EXPECT_FALSE(placeholderShown());
}

} // namespace
} // namespace quendral
