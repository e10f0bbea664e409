// The mass update sheet as the seller sees it: a window over the main window,
// drawn for business-policy, legacy and mixed selections (screenshots), and
// driven with clicks and typing: tick "Price", type an amount, "Save", then
// "Go Back" with everything kept; an update's progress while it runs.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextBoundaryFinder>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Runs the mass update sheet on screen and checks what the seller can do with it. SetUp puts a
// real ContentView over the fixture's store and loads a small QML host whose SheetRouterLayer
// follows that view's sheets. A test marks drafts first, since the sheet opens only for a
// selection, then opens it through the draft workflow, finds items by name in the sheet's own
// window and sends them mouse and key events. Results are read back both from the items and from
// DraftsViewState. The scene is declared after the view it points to, so it is destroyed first.
struct MassUpdateSheetSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        QuickScene::Options options;
        // The router binding in the host reads contentView.sheets, so the view goes in as an
        // initial property. It is a plain pointer; the fixture keeps the ownership.
        options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}};
        options.windowSize = {1200, 800};
        scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    id: host
    property ContentView contentView
    SheetRouterLayer { anchors.fill: parent; router: host.contentView.sheets }
}
)qml",
                                       options);
    }

    // Stores one more draft and adds it to the bulk selection. Earlier marks stay, so two calls in
    // a row select two drafts. The random id keeps drafts with the same title apart.
    void markDraft(const std::string& title, EbayDraftPublishStructureMode mode)
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now;
        draft.editorSnapshot.title = title;
        draft.editorSnapshot.publishStructureMode = mode;
        // setSavedDrafts takes the whole list, so the present one is read, extended and handed
        // back; passing the new draft alone would drop the others.
        auto drafts = store().drafts()->savedDrafts();
        drafts.push_back(draft);
        store().drafts()->setSavedDrafts(drafts);
        view->viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.insert(draft.id); });
    }

    // Looks the window up afresh at each call, because the loader's item comes and goes with the
    // sheet. The result is null when the loader is not found, holds nothing or holds something
    // other than a window.
    QQuickWindow* sheetWindow() const
    {
        QObject* loader = scene->find(QStringLiteral("savedDraftMassUpdateSheetSlot"));
        return loader ? qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>()) : nullptr;
    }
    bool sheetShows() const { return sheetWindow() && sheetWindow()->isVisible(); }
    // The search starts at the content item of the sheet's window, as the host scene does not
    // contain the sheet's items. Null means no such item, which the tests also use to show that a
    // row is hidden.
    QQuickItem* sheetItem(const QString& name) const
    {
        QQuickWindow* window = sheetWindow();
        return window ? qobject_cast<QQuickItem*>(testing_support::findObject(window->contentItem(), name)) : nullptr;
    }

    // A failed ASSERT here leaves only this helper, not the test that called it.
    void openSheet()
    {
        view->draftWorkflows()->presentDraftMassUpdateSheet();
        ASSERT_TRUE(scene->waitUntil([&] { return sheetShows(); }));
        sheetWindow()->requestActivate();
        // requestActivate only asks the window system for the focus, so the helper waits until the
        // sheet really has it before keys are sent.
        ASSERT_TRUE(scene->waitUntil([&] { return QGuiApplication::focusWindow() == sheetWindow(); }));
        scene->settle(std::chrono::milliseconds(100));
    }
    void click(const QString& name)
    {
        QQuickItem* target = sheetItem(name);
        ASSERT_TRUE(target) << name.toStdString();
        // Scene coordinates are those of the sheet's window, which the click expects. An 80 by 30
        // button is hit at its local point (40, 15), mapped to wherever the layout put it.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(sheetWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        scene->settle();
    }
    void type(const QString& text)
    {
        // Text goes in one visible character at a time, so a surrogate pair or a combining accent
        // is not split over two key events. "$1,234.567" makes ten presses and ten releases.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        while (graphemes.toNextBoundary() != -1) {
            const QString character = text.mid(start, graphemes.position() - start);
            // The key code is left unknown because the field takes its input from the event's
            // text.
            QTest::sendKeyEvent(QTest::Press, sheetWindow(), Qt::Key_unknown, character, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, sheetWindow(), Qt::Key_unknown, character, Qt::NoModifier);
            start = graphemes.position();
        }
        scene->settle();
    }
    void screenshot(const QString& name)
    {
        const QImage image = sheetWindow()->grabWindow();
        ASSERT_FALSE(image.isNull());
        // QImage does not create folders when it saves, so the folder has to exist first.
        std::filesystem::create_directories(testing_support::screenshotFolder());
        image.save(
            QString::fromStdString((testing_support::screenshotFolder() / (name.toStdString() + ".png")).string()));
    }
    const DraftsViewState& drafts() const { return view->viewState().draftsState(); }
};

TEST_F(MassUpdateSheetSceneTest, BusinessPolicyLegacyAndMixedSelections)
{
    struct Case {
        const char* screenshot;
        std::vector<EbayDraftPublishStructureMode> modes;
        const char* shown;
        const char* hidden;
    };
    using Mode = EbayDraftPublishStructureMode;
    const std::vector<Case> cases{
        {"MassUpdateSheet-businessPolicies",
         {Mode::businessPolicies, Mode::businessPolicies},
         "massUpdateTitle:Shipping policy",
         "massUpdateTitle:Returns"},
        {"MassUpdateSheet-legacy", {Mode::legacyTrading}, "massUpdateTitle:Returns", "massUpdateTitle:Payment policy"},
        {"MassUpdateSheet-mixed",
         {Mode::legacyTrading, Mode::businessPolicies},
         "massUpdateModeNotice",
         "massUpdateTitle:Country"},
    };
    for (const Case& c : cases) {
        // markDraft only adds to the selection. Without this step the legacy case would run with
        // three drafts, two of them left from the first case, and count as mixed.
        view->viewState().updateDraftsState(
            [](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.clear(); });
        for (const Mode mode : c.modes) markDraft("Lamp", mode);
        openSheet();
        EXPECT_EQ(sheetWindow()->title(), QStringLiteral("Mass Update Drafts"));
        EXPECT_GE(sheetWindow()->width(), 860);
        // The sheet is a window of its own, so it can be taller than the 800 of the host window.
        EXPECT_GE(sheetWindow()->height(), 900);
        ASSERT_TRUE(sheetItem(QStringLiteral("massUpdateSubtitle")));
        // The expected text covers both word forms: one mode gives "1 draft selected", two give "2
        // drafts selected".
        EXPECT_EQ(sheetItem(QStringLiteral("massUpdateSubtitle"))->property("text").toString().toStdString(),
                  std::to_string(c.modes.size()) + (c.modes.size() == 1 ? " draft selected" : " drafts selected"));
        EXPECT_TRUE(sheetItem(QString::fromLatin1(c.shown))) << c.screenshot;
        EXPECT_FALSE(sheetItem(QString::fromLatin1(c.hidden))) << c.screenshot;
        EXPECT_FALSE(sheetItem(QStringLiteral("massUpdateSaveButton"))->isEnabled()) << "every field off";
        screenshot(QString::fromLatin1(c.screenshot));
        click(QStringLiteral("massUpdateCancelButton"));
        // The next case waits for a visible sheet, and one still open from this case would satisfy
        // that wait too early.
        ASSERT_TRUE(scene->waitUntil([&] { return !sheetShows(); })) << c.screenshot;
    }
}

TEST_F(MassUpdateSheetSceneTest, TickPriceTypeAnAmountSaveAndGoBack)
{
    markDraft("Lamp", EbayDraftPublishStructureMode::businessPolicies);
    openSheet();
    click(QStringLiteral("massUpdateEnable:Price"));
    EXPECT_TRUE(drafts().savedDraftMassUpdateForm.price.isEnabled);
    click(QStringLiteral("massUpdateText:Price"));
    type(QStringLiteral("$1,234.567"));
    // The form drops the dollar sign and the comma and cuts the third decimal: rounding would have
    // given 1234.57. The field itself drops only the sign.
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.price.value, "1234.56");
    EXPECT_EQ(sheetItem(QStringLiteral("massUpdateText:Price"))->property("text").toString(),
              QStringLiteral("1,234.567"))
        << "the field keeps what was typed while it has the focus";

    QQuickItem* save = sheetItem(QStringLiteral("massUpdateSaveButton"));
    ASSERT_TRUE(save->isEnabled());
    click(QStringLiteral("massUpdateSaveButton"));
    ASSERT_TRUE(scene->waitUntil([&] {
        QQuickItem* title = sheetItem(QStringLiteral("massUpdateConfirmationTitle"));
        return title && title->isVisible();
    }));
    EXPECT_EQ(sheetItem(QStringLiteral("massUpdateConfirmationTitle"))->property("text").toString(),
              QStringLiteral("Apply bulk updates to 1 draft?"));
    screenshot(QStringLiteral("MassUpdateSheet-confirmation"));
    click(QStringLiteral("massUpdateGoBackButton"));
    // Waits on the state and not on the title item, so the form is checked once "Go Back" has
    // taken effect.
    ASSERT_TRUE(scene->waitUntil([&] { return !drafts().showingSavedDraftMassUpdateConfirmation; }));
    EXPECT_TRUE(sheetShows());
    EXPECT_TRUE(drafts().savedDraftMassUpdateForm.price.isEnabled);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.price.value, "1234.56");

    // Escape in the confirmation is "Go Back" too.
    click(QStringLiteral("massUpdateSaveButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return drafts().showingSavedDraftMassUpdateConfirmation; }));
    // The wait above sees only the state flag; this pause lets the scene catch up before the key
    // is sent.
    scene->settle(std::chrono::milliseconds(100));
    QTest::keyClick(sheetWindow(), Qt::Key_Escape);
    ASSERT_TRUE(scene->waitUntil([&] { return !drafts().showingSavedDraftMassUpdateConfirmation; }));
    // Escape closes one level only: the confirmation goes, the sheet and its form stay.
    EXPECT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.price.value, "1234.56");
}

TEST_F(MassUpdateSheetSceneTest, AnUpdateShowsItsProgressUntilItEnds)
{
    for (int i = 0; i < 12; ++i)
        markDraft("Lamp " + std::to_string(i), EbayDraftPublishStructureMode::businessPolicies);
    openSheet();
    MassUpdateSheet* sheet = view->massUpdateSheet();
    sheet->setFieldEnabled(static_cast<int>(MassUpdateField::price), true);
    sheet->writeText(static_cast<int>(MassUpdateField::price), QStringLiteral("12"));
    // Has to be set before the update starts, because continueAndApply handles the first draft
    // within the call. With no time to spare, a turn stops after one draft.
    sheet->setApplyTurnBudget(std::chrono::microseconds(0));
    sheet->continueAndApply();

    // One draft a turn, and no turn has run since: the footer shows the first.
    QQuickItem* progress = sheetItem(QStringLiteral("massUpdateProgress"));
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(sheetItem(QStringLiteral("massUpdateProgressText"))->property("text").toString(),
              QStringLiteral("Saving 1 of 12 drafts\u2026"));
    EXPECT_FALSE(sheetItem(QStringLiteral("massUpdateSaveButton"))->isEnabled());
    EXPECT_FALSE(sheetItem(QStringLiteral("massUpdateCancelButton"))->isEnabled());
    screenshot(QStringLiteral("MassUpdateSheet-applying"));

    // The sheet closes before the file is necessarily written, and the final message waits for the
    // write, so both are awaited.
    ASSERT_TRUE(
        scene->waitUntil([&] { return !sheetShows() && !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 12 drafts.");
}

} // namespace
} // namespace quendral
