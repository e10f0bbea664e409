// Sheets opened, closed and opened again in a changed state, three times
// each, in the real main window: the mass update sheet across the three
// publish modes of its selection, closed by Cancel and by an update; the
// profile without a key, with one, with another provider; the run setup of one
// workflow, then the other; the account data sheet with other policies; and
// the live listing editor for a listing on business policies and one with
// its own shipping terms in turn. Nothing crashes and no QML warning is
// reported (the scene fails the test on any).

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Journeys/SeededWorkspace.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Mode = EbayDraftPublishStructureMode;

struct SheetReopenSceneTest : ::testing::Test, test_support::SeededWorkspace {
    SheetReopenSceneTest() : SeededWorkspace(QStringLiteral("SheetReopen")) {}

    /// Two drafts of each publish mode; their ids by mode.
    std::map<Mode, std::vector<Uuid>> draftsByMode;

    void saveTwoDraftsOfEachMode()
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

    /// Opens a sheet with the named button, waits for `shownItem`, screenshots the
    /// last round's, and closes it with Escape.
    void openAndClose(const QString& opener, const QString& shownItem, const QString& screenshotName)
    {
        click(opener);
        ASSERT_TRUE(waitForItem(shownItem, 10s)) << shownItem.toStdString() << " shows";
        pause(100ms);
        // Found again after the pause, which can make it anew.
        QQuickItem* shown = waitForItem(shownItem, 10s);
        ASSERT_TRUE(shown) << shownItem.toStdString() << " shows";
        if (!screenshotName.isEmpty()) screenshot(screenshotName, shown);
        const QPointer<QQuickWindow> sheet = shown->window();
        sheet->requestActivate();
        waitUntil([&] { return QGuiApplication::focusWindow() == sheet; });
        pressKey(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* still = itemInAnyWindow(shownItem);
            return !still || !still->window()->isVisible();
        })) << shownItem.toStdString()
            << " closes on Escape";
    }
};

TEST_F(SheetReopenSceneTest, MassUpdateAcrossThePublishModesOfItsSelection)
{
    launch();
    prepareSeller();
    ASSERT_NO_FATAL_FAILURE(saveTwoDraftsOfEachMode());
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

TEST_F(SheetReopenSceneTest, ProfileRunSetupAccountDataAndListingEditorInChangedStates)
{
    launch();
    prepareSeller();
    addLiveListings();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const bool last = round == 2;
        const auto name = [&](const char* sheet) { return last ? QString::fromLatin1(sheet) : QString(); };

        // The profile: no key, then an OpenAI key, then another provider chosen.
        UserProfile profile = store().profile();
        profile.openAIAPIKey = round == 0 ? "" : "sk-reopen-profile-4c1d";
        profile.selectedLLMProvider = round == 2 ? LLMProvider::anthropic : LLMProvider::openAI;
        store().setProfile(profile);
        ASSERT_NO_FATAL_FAILURE(openAndClose(QStringLiteral("sidebarTool_profile"),
                                             QStringLiteral("profileSectionsScroller"), name("profile")));

        // The run setup of one workflow, then of the other.
        click(round % 2 == 0 ? QStringLiteral("sidebarItem_draftBuilder") : QStringLiteral("sidebarItem_fastID"));
        ASSERT_NO_FATAL_FAILURE(openAndClose(QStringLiteral("landingLaunchButton"),
                                             QStringLiteral("runSetupContinueButton"), name("run-setup")));

        // The account data sheet, with a policy more each time, then none on the last.
        EbayAccountDataSnapshot account = store().ebayAccount()->ebayAccountDataByEnvironment().at(
            EbayEnvironment::production);
        if (last) {
            account.sellerProfileOptedIn = false;
            account.policies.fulfillmentPolicies.clear();
        } else {
            account.policies.fulfillmentPolicies.push_back(
                {.policyID = "63000" + std::to_string(round), .name = "Freight " + std::to_string(round)});
        }
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        ASSERT_NO_FATAL_FAILURE(openAndClose(QStringLiteral("sidebarTool_ebayAccount"),
                                             QStringLiteral("accountDataContent"), name("account-data")));

        // The live listing editor, for the listing of the other kind each time.
        click(QStringLiteral("sidebarItem_sellerActiveListings"));
        QQuickItem* editor = openListingEditor(round % 2);
        ASSERT_TRUE(editor) << "the listing editor opens";
        pause(200ms);
        if (last) screenshot(QStringLiteral("listing-editor"), editor);
        editor->window()->requestActivate();
        waitUntil([&] { return QGuiApplication::focusWindow() == editor->window(); });
        pressKey(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("activeListingEditColumn")); }));
    }
}

} // namespace
} // namespace quendral
