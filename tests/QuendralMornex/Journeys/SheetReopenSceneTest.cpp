// Sheets opened, closed and opened again in a changed state, three times
// each, in the real main window: the mass update sheet across the three
// publish modes of its selection. Nothing crashes and no QML warning is
// reported (the scene fails the test on any).

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Mode = EbayDraftPublishStructureMode;

struct SheetReopenSceneTest : ::testing::Test, test_support::JourneyHarness {
    SheetReopenSceneTest() : JourneyHarness(QStringLiteral("SheetReopen")) {}

    /// Two drafts of each publish mode; their ids by mode.
    std::map<Mode, std::vector<Uuid>> draftsByMode;

    void saveDraftsOfBothModes()
    {
        for (const Mode mode : {Mode::businessPolicies, Mode::legacyTrading}) {
            for (int index = 0; index < 2; ++index) {
                SavedListingDraft made = makeDraftWithRealPhotos();
                made.editorSnapshot.publishStructureMode = mode;
                made.editorSnapshot.title += " " + std::to_string(index);
                saveDraft(made);
                draftsByMode[mode].push_back(made.id);
            }
        }
    }

    void mark(const std::set<Uuid>& ids)
    {
        view().viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = ids; });
        pause(30ms);
    }
};

TEST_F(SheetReopenSceneTest, MassUpdateAcrossThePublishModesOfItsSelection)
{
    launch();
    signInAndRemember();
    cacheAccountData();
    storeCategory();
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftsUpdate")));

    const std::vector<Uuid>& business = draftsByMode.at(Mode::businessPolicies);
    const std::vector<Uuid>& legacy = draftsByMode.at(Mode::legacyTrading);
    struct Selection {
        const char* mode;
        std::set<Uuid> drafts;
    };
    const std::vector<Selection> selections{
        {"business-policies", {business.begin(), business.end()}},
        {"mixed", {business.front(), legacy.front()}},
        {"legacy", {legacy.begin(), legacy.end()}},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Selection& selection : selections) {
            SCOPED_TRACE(std::to_string(round) + " " + selection.mode);
            mark(selection.drafts);
            click(QStringLiteral("savedDraftsUpdate"));
            QQuickItem* subtitle = waitForItem(QStringLiteral("massUpdateSubtitle"));
            ASSERT_TRUE(subtitle);
            pause(100ms);
            if (round == 2) screenshot(QStringLiteral("mass-update-%1").arg(QLatin1String(selection.mode)), subtitle);
            if (round == 1) {
                // Closed by an update this time.
                click(QStringLiteral("massUpdateEnable:Price"));
                ASSERT_NO_FATAL_FAILURE(
                    typeInto(waitForItem(QStringLiteral("massUpdateText:Price")), QStringLiteral("12")));
                click(QStringLiteral("massUpdateSaveButton"));
                click(QStringLiteral("massUpdateApplyButton"));
            } else {
                click(QStringLiteral("massUpdateCancelButton"));
            }
            ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("massUpdateSubtitle")); }));
        }
    }
}

} // namespace
} // namespace quendral
