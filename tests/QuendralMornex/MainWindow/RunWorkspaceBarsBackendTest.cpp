// The action and status bars over the real store and main view: what they
// show follows the store and the view live, each button does what it says
// only while enabled, and every symbol they name is drawn by the icon font.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariantMap>

#include <memory>
#include <set>
#include <string>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/MainWindow/RunActionBar.h"
#include "QuendralMornex/MainWindow/RunStatusBar.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

// GoogleTest builds a new fixture object for each test, so a view made in one test is not carried
// into the next. Both bars are reached through the one main view, which lets a test change the
// store or the view state and then read the result back from the bars.
struct RunWorkspaceBarsBackendTest : ::testing::Test, test_support::AppStoreFixture {
    // The view is built on the first call and kept, so a signal spy and every later read in the
    // same test work on the same bars. A test may fill the store before that first call.
    ContentView& view()
    {
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }
    RunActionBar& actionBar() { return *view().runActionBar(); }
    RunStatusBar& statusBar() { return *view().runStatusBar(); }

    /// "key:on" or "key:off" for each button, in order.
    static QStringList states(const QVariantList& buttons)
    {
        QStringList out;
        for (const auto& button : buttons) {
            const QVariantMap map = button.toMap();
            // A map without an "enabled" entry reads as false and gives ":off". A map with key
            // "run" and enabled false becomes "run:off".
            out << map.value("key").toString() + (map.value("enabled").toBool() ? ":on" : ":off");
        }
        return out;
    }
    // An absent button gives an empty map, whose text then reads as an empty string, so a
    // comparison with a real label fails as an ordinary expectation.
    static QVariantMap button(const QVariantList& buttons, const QString& key)
    {
        for (const auto& entry : buttons) {
            if (entry.toMap().value("key") == key) return entry.toMap();
        }
        return {};
    }

    // Each call makes a random id, so photos that share the file name "a.jpg" are still told apart
    // when they are selected by id.
    ImportedImage photo() { return ImportedImage(Uuid::random(), "a.jpg", "a.jpg", now); }

private:
    // A derived member is destroyed before the base classes, so the view goes away while the store
    // fixture it was built over still exists.
    std::unique_ptr<ContentView> view_;
};

TEST_F(RunWorkspaceBarsBackendTest, ActionBarFollowsTheLibraryTheRunAndThePostRunWorkspace)
{
    QSignalSpy changes(&actionBar(), &RunActionBar::changed);
    // With an empty library the group and clear buttons stay listed but off, while reset is left
    // out of the list altogether.
    EXPECT_EQ(states(actionBar().leadingButtons()),
              (QStringList{"setup:on", "importPhotos:on", "createGroup:off", "clearSelection:off"}));
    EXPECT_EQ(states(actionBar().trailingButtons()), QStringList{"run:off"});
    // The style travels inside a variant map, so it is read back as an integer and compared with
    // the enum value.
    EXPECT_EQ(button(actionBar().trailingButtons(), "run").value("style").toInt(), AppButtonStyle::Primary);

    // Two library photos selected: the group button counts them, reset shows and setup closes.
    const ImportedImage first = photo();
    const ImportedImage second = photo();
    store().photoLibrary()->setAvailableImages({first, second});
    store().photoLibrary()->setSelectedImageIDs({first.id, second.id});
    // Two store changes must bring at least two announcements. The lower bound leaves room for a
    // change that is announced more than once.
    EXPECT_GE(changes.count(), 2);
    EXPECT_EQ(states(actionBar().leadingButtons()),
              (QStringList{"setup:off", "importPhotos:on", "createGroup:on", "clearSelection:on", "reset:on"}));
    EXPECT_EQ(button(actionBar().leadingButtons(), "createGroup").value("text"), QStringLiteral("Create Group (2)"));

    actionBar().trigger("clearSelection");
    // The press reaches the store itself: the selection is emptied, not just the look of the
    // button.
    EXPECT_TRUE(store().photoLibrary()->selectedImageIDs().empty());
    actionBar().trigger("reset");
    // Reset only raises the confirmation flag in the shell state.
    EXPECT_TRUE(view().viewState().shellState().showingResetConfirmation);
    actionBar().trigger("importPhotos");
    EXPECT_TRUE(view().viewState().shellState().showingImporter);
    // A disabled button does nothing when pressed.
    actionBar().trigger("run");
    EXPECT_FALSE(view().viewState().shellState().showingGeneralRunConfirmation);
    actionBar().trigger("setup");
    // Setup was listed as off once photos arrived, so the press must leave no preset open for run
    // setup.
    EXPECT_EQ(view().viewState().shellState().activeRunSetupPresetID, std::nullopt);

    // A Fast ID run that still prepares (its lock taken, its rows not begun) holds the bar as a running one.
    view().setMainScreenMode(MainScreenMode::fastID);
    // Only the operation id is set here and the running flag is still unset, so the bar has to
    // look at the id as well as the flag.
    store().runs()->setActiveRunOperationID(Uuid::random());
    EXPECT_TRUE(actionBar().leadingButtons().isEmpty());
    EXPECT_FALSE(actionBar().isProviderMenuEnabled());
    EXPECT_EQ(states(actionBar().trailingButtons()), (QStringList{"run:off", "stop:on"}));
    // Taking the id away brings the leading buttons back, so the next step tests the running flag
    // on its own.
    store().runs()->setActiveRunOperationID(std::nullopt);
    EXPECT_FALSE(actionBar().leadingButtons().isEmpty());

    // A Fast ID run in progress: only the provider menu (disabled), the run and the stop button.
    store().runs()->setIsRunningRows(true);
    EXPECT_TRUE(actionBar().leadingButtons().isEmpty());
    EXPECT_FALSE(actionBar().isProviderMenuEnabled());
    EXPECT_EQ(button(actionBar().trailingButtons(), "run").value("text"), QStringLiteral("Running Fast ID..."));
    EXPECT_EQ(button(actionBar().trailingButtons(), "stop").value("text"), QStringLiteral("Stop Fast ID"));
    // Stopping only records a request. The running flag stays true, so the stop button remains in
    // the list but turns off and changes its symbol.
    actionBar().trigger("stop");
    EXPECT_TRUE(store().runs()->isStopRunRequested());
    EXPECT_EQ(states(actionBar().trailingButtons()), (QStringList{"run:off", "stop:off"}));
    EXPECT_EQ(button(actionBar().trailingButtons(), "stop").value("symbol"), QStringLiteral("hourglass.circle"));

    // The run is over and its results take the workspace.
    store().runs()->setIsStopRunRequested(false);
    store().runs()->setIsRunningRows(false);
    // The preset matches the Fast ID screen chosen earlier, and it is set in the same update as
    // the collapse flag.
    view().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::fastItemIdentification;
    });
    // Reset is the only button left after the run, and the provider menu is hidden here, where
    // during the run it was shown as disabled.
    EXPECT_EQ(states(actionBar().leadingButtons()), QStringList{"reset:on"});
    EXPECT_TRUE(actionBar().trailingButtons().isEmpty());
    EXPECT_FALSE(actionBar().showsProviderMenu());
}

TEST_F(RunWorkspaceBarsBackendTest, StatusBarShowsProgressSummaryBulkPublishAndWarning)
{
    EXPECT_FALSE(statusBar().hasActivityCapsule());
    EXPECT_FALSE(statusBar().hasWarningCapsule());

    QSignalSpy changes(&statusBar(), &RunStatusBar::changed);
    store().runs()->setLastRunSummaryMessage("Built 3 drafts.");
    store().runs()->setRunWarningMessage("Pricing skipped for 1 group.");
    // The count is exact: each of the two setters announces once.
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(statusBar().activityText(), QStringLiteral("Built 3 drafts."));
    EXPECT_EQ(statusBar().activitySymbol(), QStringLiteral("checkmark.seal.fill"));
    EXPECT_EQ(statusBar().activityTint(), AppPalette::ink());
    EXPECT_EQ(statusBar().warningTint(), AppPalette::warning());

    // A bulk publish of the post-run drafts shows once its workspace is on screen.
    view().viewState().updateOperationsState([](DraftOperationsViewState& operations) {
        operations.postRunDraftBulkPublishProgressMessage = "Publishing 1 of 3...";
    });
    EXPECT_EQ(statusBar().activityText(), QStringLiteral("Built 3 drafts."));
    view().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
    });
    EXPECT_EQ(statusBar().activityText(), QStringLiteral("Publishing 1 of 3..."));
    EXPECT_EQ(statusBar().activitySymbol(), QStringLiteral("arrow.up.circle.fill"));

    // No earlier message is cleared, so the capsule has to choose by rank: run progress comes
    // before the bulk publish, which comes before the last summary. The warning has a capsule of
    // its own and keeps its text throughout.
    store().runs()->setRunProgressMessage("Group 1 of 3");
    EXPECT_EQ(statusBar().activitySymbol(), QStringLiteral("gearshape.2.fill"));
    EXPECT_EQ(statusBar().warningText(), QStringLiteral("Pricing skipped for 1 group."));
}

TEST_F(RunWorkspaceBarsBackendTest, EverySymbolTheBarsNameIsDrawn)
{
    // The names are listed by hand, so a symbol newly named by a bar is checked only after it is
    // added here.
    const std::set<std::string> symbols{"slider.horizontal.3",
                                        "square.and.arrow.down",
                                        "plus.circle.fill",
                                        "xmark.circle",
                                        "arrow.counterclockwise.circle",
                                        "play.fill",
                                        "hourglass",
                                        "stop.fill",
                                        "hourglass.circle",
                                        "cpu",
                                        "checkmark",
                                        "gearshape.2.fill",
                                        "arrow.up.circle.fill",
                                        "checkmark.seal.fill",
                                        "exclamationmark.triangle.fill",
                                        "xmark"};
    // The expectation does not stop the loop, and the streamed name tells which symbol has no
    // glyph, so one run reports every missing one.
    for (const auto& symbol : symbols) EXPECT_FALSE(AppSymbols::glyphFor(symbol).isEmpty()) << symbol;
}

} // namespace
} // namespace quendral
