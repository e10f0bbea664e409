// The main window at its minimum size (1200 by 700), at the size it opens at
// (1200 by 820) and at 1440 by 900, over a workspace with photos, groups,
// saved drafts of both publish modes, published records, live listings and
// usage reports: on every screen every enabled button, field and menu lies
// inside the window or inside a scroll area that can bring it in, no card's
// part reaches past its card, no two controls lie over each other, every open
// popup lies inside the window, every area that holds more than it shows
// keeps its scroll bar in sight, no bar shows where nothing scrolls or lies
// over a card's border, every menu made from a list keeps the list's order
// from the screen's first show, and every editor's cards take its pane's
// whole width. The activity centre is seen with three operations and with
// more than its list shows, and a photo's help shows beside the pointer.
// The same holds for every sheet at the size it opens at, each of its lists
// opened in turn, and each sheet keeps its own size on a desktop's screen
// (a laptop's: SheetsOnALaptopScreenSceneTest). The AI Usage history,
// scrolled sideways to its end, is there again when the seller comes back to
// it, in a window widened meanwhile too. A screenshot of each screen at each
// size, and of each sheet, goes into the build folder.

#include <QColor>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralMornex/DraftQueue/DraftQueueLoadingWatch.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using test_support::DraftQueueRun;
using test_support::runUntilTheQueueHasLoaded;

struct WindowSize {
    const char* name;
    /// Invalid: the size the window opens at by itself.
    QSize size;
};

std::string windowSizeName(const ::testing::TestParamInfo<WindowSize>& info) { return info.param.name; }

struct WindowLayoutSceneTest : ::testing::TestWithParam<WindowSize>, test_support::SeededWorkspace {
    WindowLayoutSceneTest() : SeededWorkspace(QStringLiteral("WindowLayout-") + QLatin1String(GetParam().name)) {}

    /// Scrolls to the yes-or-no field `row` and clicks its button; false when the row has none.
    bool clickBooleanField(QQuickItem* rowItem)
    {
        // Guarded: each scroll runs the event loop, which can unmake what it scrolled past.
        const QPointer<QQuickItem> row = rowItem;
        scrollIntoView(row);
        if (!row) return false;
        const QPointer<QQuickItem> button = qobject_cast<QQuickItem*>(
            testing_support::findObject(row, QStringLiteral("booleanFieldButton")));
        if (!button) return false;
        scrollIntoView(button);
        if (!button) return false;
        click(button);
        return true;
    }

    void launchAtTheSize()
    {
        launch(GetParam().size);
        QQuickWindow* window = scene().window();
        EXPECT_GE(window->width(), window->minimumWidth()) << "the window opens at its minimum or wider";
        EXPECT_GE(window->height(), window->minimumHeight());
        if (GetParam().size.isValid()) {
            EXPECT_EQ(window->size(), GetParam().size);
        }
        prepareSeller();
    }

    void selectSavedDraft(const Uuid& id)
    {
        view().viewState().updateDraftsState([&](DraftsViewState& state) { state.selectedSavedDraftID = id; });
    }

    /// The pointer rests on the saved draft's large photo, three quarters of the way across and a quarter down: the
    /// photo's help shows just below and beside the pointer, not centred over the photo as a whole.
    void expectPhotoHelpBesideThePointer(const QString& state)
    {
        const auto findPhoto = [] {
            return itemInside(QStringLiteral("savedDraftPhotoPreview"), QStringLiteral("photoPreviewButton"));
        };
        ASSERT_TRUE(findPhoto());
        scrollIntoView(findPhoto());
        pause(100ms);
        // Found again after the scroll and the pause; held guarded through the waits for its help.
        const QPointer<QQuickItem> photo = findPhoto();
        ASSERT_TRUE(photo);
        const QPoint pointer = photo->mapToScene(QPointF(photo->width() * 3 / 4, photo->height() / 4)).toPoint();
        QTest::mouseMove(photo->window(), pointer - QPoint(20, 20));
        QTest::mouseMove(photo->window(), pointer);
        QPointer<QObject> help;
        ASSERT_TRUE(waitUntil([&] {
            help = photo ? testing_support::findMadeObject(photo, QStringLiteral("appToolTip")) : nullptr;
            return help && help->property("opened").toBool();
        })) << "the photo's help shows while the pointer rests on it";
        pause(100ms);
        ASSERT_TRUE(photo && help) << "the photo or its help went while the help showed";
        auto* card = help->property("background").value<QQuickItem*>();
        ASSERT_TRUE(card);
        const QRectF shown = card->mapRectToScene(card->boundingRect());
        EXPECT_NEAR(shown.left(), pointer.x(), 24) << "beside the pointer, not centred over the photo";
        EXPECT_GE(shown.top(), pointer.y()) << "below the pointer, clear of what it points at";
        EXPECT_LE(shown.top(), pointer.y() + 32);
        screenshot(state, photo);
        ASSERT_TRUE(photo);
        QTest::mouseMove(photo->window(), QPoint(4, photo->window()->height() - 4));
        waitUntil([&] { return !photo || !testing_support::findMadeObject(photo, QStringLiteral("appToolTip")); });
    }

    /// `count` listings syncs more in the activity centre's history, each ended with a line of detail.
    void addFinishedSyncs(int count)
    {
        std::vector<AppOperationLock> locks = store().operationLocks();
        for (int index = 0; index < count; ++index) {
            now += std::chrono::seconds(1);
            const Uuid id = AppOperationLockCoordinator::beginOperation(
                locks,
                {.kind = AppOperationKind::syncEbaySellerListings,
                 .scope = AppOperationScope::workspace(),
                 .title = "Syncing eBay listings",
                 .detail = "Reading page 1",
                 .isBlocking = false,
                 .isCancelable = true},
                now);
            AppOperationLockCoordinator::finishOperation(
                locks,
                {.operationID = id,
                 .status = AppOperationStatus::succeeded(),
                 .detail = "Synced 450 active listings for Live; 3 changed since the last sync."},
                now);
        }
        store().setOperationLocks(std::move(locks));
    }
};

TEST_P(WindowLayoutSceneTest, RunWorkspacesWithPhotosAndGroups)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    click(QStringLiteral("sidebarItem_draftBuilder"));
    ASSERT_TRUE(waitForItem(QStringLiteral("landingLaunchButton")));
    expectLaidOut(QStringLiteral("draft-builder-landing"));

    addPhotosAndGroups(RunSessionConfiguration::generalItemIdentification());
    ASSERT_TRUE(waitForItem(QStringLiteral("runAction_run")));
    expectLaidOut(QStringLiteral("draft-builder"));
    // The activity centre's panel is made when it first opens: it is laid out in its slot then. With three
    // operations in its history, then with more than its list shows.
    for (const auto& [count, state] :
         {std::pair{3, "draft-builder-activity-centre"}, std::pair{5, "draft-builder-activity-centre-long"}}) {
        addFinishedSyncs(count);
        click(QStringLiteral("activityButton"));
        ASSERT_TRUE(waitForItem(QStringLiteral("activityCenterPanel")));
        ASSERT_TRUE(
            scene().waitUntil([&] { return scene().item(QStringLiteral("activityCenterSlot"))->opacity() == 1; }));
        expectLaidOut(QLatin1String(state));
        click(QStringLiteral("activityCenterClose"));
        ASSERT_TRUE(
            scene().waitUntil([&] { return !scene().item(QStringLiteral("activityCenterSlot"))->isVisible(); }));
    }

    click(QStringLiteral("sidebarItem_fastID"));
    addPhotosAndGroups(RunSessionConfiguration::fastItemIdentification());
    ASSERT_TRUE(waitForItem(QStringLiteral("runAction_run")));
    expectLaidOut(QStringLiteral("fast-id"));
}

TEST_P(WindowLayoutSceneTest, SavedAndPublishedDraftsUsageAndListings)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    publishRecords();
    addUsageReports();
    addLiveListings();

    click(QStringLiteral("sidebarItem_drafts"));
    selectSavedDraft(businessDraftID);
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftShippingCard")));
    expectLaidOut(QStringLiteral("saved-draft-business-policies"));
    expectOneCardWidth(QStringLiteral("savedDraftDetailScroll"),
                       {QStringLiteral("savedDraftGallery"), QStringLiteral("savedDraftReadinessCard"),
                        QStringLiteral("savedDraftTitleCard"), QStringLiteral("savedDraftCategoryCard"),
                        QStringLiteral("savedDraftConditionCard"), QStringLiteral("savedDraftItemSpecificsCard"),
                        QStringLiteral("savedDraftDescriptionCard"), QStringLiteral("savedDraftPricingCard"),
                        QStringLiteral("savedDraftShippingCard"), QStringLiteral("savedDraftMetadataCard")});
    ASSERT_NO_FATAL_FAILURE(expectPhotoHelpBesideThePointer(QStringLiteral("saved-draft-photo-help")));
    screenshotShowing(QStringLiteral("saved-draft-business-policies-description"),
                      QStringLiteral("savedDraftDescriptionCard"));
    screenshotShowing(QStringLiteral("saved-draft-business-policies-pricing"), QStringLiteral("savedDraftPricingCard"));
    selectSavedDraft(legacyDraftID);
    pause(200ms);
    expectLaidOut(QStringLiteral("saved-draft-legacy"));
    screenshotShowing(QStringLiteral("saved-draft-legacy-shipping"), QStringLiteral("savedDraftShippingCard"));

    click(QStringLiteral("sidebarItem_publishedHistory"));
    expectLaidOut(QStringLiteral("published-history"));
    expectOneCardWidth(QStringLiteral("publishedDetailScroll"),
                       {QStringLiteral("publishedGallery"), QStringLiteral("publishedSnapshotCard"),
                        QStringLiteral("publishedItemSpecificsCard"), QStringLiteral("publishedDescriptionCard"),
                        QStringLiteral("publishedListingCard")});

    click(QStringLiteral("sidebarItem_runUsage"));
    expectLaidOut(QStringLiteral("ai-usage"));

    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    expectLaidOut(QStringLiteral("live-listings"));
}

// A custom item specific's row is framed as the section's other rows are at
// every size: its name where theirs stands (above or beside), its box and
// buttons from their fields' left edge to their right. The live listings
// table shows every header whole, its columns sharing the card's width with
// nothing hidden sideways, each row's cells under their headers.
TEST_P(WindowLayoutSceneTest, CustomSpecificRowsAndListingHeadersAtEverySize)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    auto drafts = store().drafts()->savedDrafts();
    for (auto& draft : drafts) {
        if (draft.id != businessDraftID) continue;
        draft.editorSnapshot.fieldValuesByName["Handmade Detail"] = "Painted rim";
        // Within the box's 800 characters, past the 65 eBay takes of a value.
        draft.editorSnapshot.fieldValuesByName["Maker Story"] = std::string(70, 'm');
    }
    store().drafts()->setSavedDrafts(std::move(drafts));
    addLiveListings();

    click(QStringLiteral("sidebarItem_drafts"));
    selectSavedDraft(businessDraftID);
    QQuickItem* custom = waitForItem(QStringLiteral("customRow_Handmade Detail"), std::chrono::seconds(10));
    ASSERT_TRUE(custom);
    scrollIntoView(custom);
    QQuickItem* card = itemInAnyWindow(QStringLiteral("savedDraftItemSpecificsCard"));
    ASSERT_TRUE(card);
    QQuickItem* other = nullptr;
    for (QQuickItem* item : shownItemsNamed(card->window(), QStringLiteral("fieldControl"))) {
        if (!custom->isAncestorOf(item) && card->isAncestorOf(item)) other = item;
    }
    ASSERT_TRUE(other) << "another row of the section";
    const auto frame = [](QQuickItem* control) { return control->parentItem(); };
    auto* control = qobject_cast<QQuickItem*>(testing_support::findObject(custom, QStringLiteral("fieldControl")));
    ASSERT_TRUE(control);
    const QRectF mine = control->mapRectToScene(control->boundingRect());
    const QRectF theirs = other->mapRectToScene(other->boundingRect());
    EXPECT_NEAR(mine.left(), theirs.left(), 0.5) << "the box starts where the other fields start";
    EXPECT_NEAR(mine.right(), theirs.right(), 0.5) << "the buttons end where the other fields end";
    EXPECT_EQ(frame(control)->property("sideBySide").toBool(), frame(other)->property("sideBySide").toBool())
        << "the name stands where the other rows' names stand";
    for (const char* button : {"customItemSpecificEdit", "customItemSpecificRemove", "customItemSpecificBox"}) {
        auto* part = qobject_cast<QQuickItem*>(testing_support::findObject(custom, QLatin1String(button)));
        ASSERT_TRUE(part) << button;
        const QRectF shown = part->mapRectToScene(part->boundingRect());
        EXPECT_GE(shown.left(), mine.left() - 0.5) << button;
        EXPECT_LE(shown.right(), mine.right() + 0.5) << button;
    }
    // A value eBay refuses as too long is outlined and told under its box, as every refused row is.
    const auto refusalOf = [](QQuickItem* row) {
        return qobject_cast<QQuickItem*>(testing_support::findObject(row, QStringLiteral("customItemSpecificRefusal")));
    };
    const auto outlineOf = [](QQuickItem* row) {
        auto* box = qobject_cast<QQuickItem*>(
            testing_support::findObject(row, QStringLiteral("customItemSpecificBox")));
        return box->property("border").value<QObject*>()->property("color").value<QColor>();
    };
    ASSERT_TRUE(refusalOf(custom));
    EXPECT_FALSE(refusalOf(custom)->isVisible());
    EXPECT_EQ(outlineOf(custom), FieldEditorRules::boxOutlineColor(false));
    QQuickItem* tooLong = waitForItem(QStringLiteral("customRow_Maker Story"), std::chrono::seconds(10));
    ASSERT_TRUE(tooLong);
    scrollIntoView(tooLong);
    QQuickItem* note = refusalOf(tooLong);
    ASSERT_TRUE(note && note->isVisible());
    EXPECT_EQ(note->property("text").toString(),
              QString::fromUtf8(DraftItemSectionRules::tooLongValueNote.data(),
                                static_cast<qsizetype>(DraftItemSectionRules::tooLongValueNote.size())));
    EXPECT_EQ(outlineOf(tooLong), FieldEditorRules::boxOutlineColor(true));
    const QRectF told = note->mapRectToScene(note->boundingRect());
    EXPECT_GE(told.left(), mine.left() - 0.5);
    EXPECT_LE(told.right(), mine.right() + 0.5) << "the note stands under the box";
    screenshotShowing(QStringLiteral("saved-draft-custom-specific"), QStringLiteral("customRow_Handmade Detail"));

    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    QQuickItem* table = waitForItem(QStringLiteral("sellerListingsTableFlickable"));
    ASSERT_TRUE(table);
    ASSERT_TRUE(waitForItem(QStringLiteral("sellerListingsRowPrice")));
    pause(200ms);
    EXPECT_LE(table->property("contentWidth").toReal(), table->width() + 0.5) << "nothing hides sideways";
    const QRectF shownTable = table->mapRectToScene(table->boundingRect());
    for (const char* title : {"Item", "Current Price", "Available", "Sold", "Custom Label (SKU)", "Time Listed",
                              "Start Date", "End Date"}) {
        SCOPED_TRACE(title);
        QQuickItem* text = itemInAnyWindow(QStringLiteral("sellerListingsHeaderTitle_") + QLatin1String(title));
        ASSERT_TRUE(text && text->isVisible());
        const QRectF shown = text->mapRectToScene(text->boundingRect());
        EXPECT_GE(shown.left(), shownTable.left() - 0.5);
        EXPECT_LE(shown.right(), shownTable.right() + 0.5) << "the header shows whole";
        EXPECT_FALSE(text->property("truncated").toBool());
        EXPECT_LE(text->property("contentWidth").toReal(), text->width() + 0.5);
        EXPECT_LE(text->property("lineCount").toInt(), QString::fromLatin1(title).count(QLatin1Char(' ')) + 1)
            << "the title wraps only between its words";
    }
    QQuickItem* priceHeader = itemInAnyWindow(QStringLiteral("sellerListingsHeader_Current Price"));
    QQuickItem* price = itemInAnyWindow(QStringLiteral("sellerListingsRowPrice"));
    ASSERT_TRUE(priceHeader && price);
    EXPECT_NEAR(price->mapToScene(QPointF(0, 0)).x(), priceHeader->mapToScene(QPointF(0, 0)).x(), 0.5);
    EXPECT_NEAR(price->width(), priceHeader->width(), 0.5) << "each cell under its header";
    expectLaidOut(QStringLiteral("live-listings-headers"));
}

// Every date of the live listings table has the shape of every other: at the
// wide window each date and its time stand on one line, and where the table is
// narrower each date stands over its time on every row, the longest dates'
// words never parted from each other.
TEST_P(WindowLayoutSceneTest, EveryDateOfTheListingsTableHasOneShape)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    addLiveListings();
    auto byEnvironment = store().sellerListings()->ebaySellerListingsByEnvironment();
    auto& listings = byEnvironment.at(EbayEnvironment::production).activeListings;
    ASSERT_EQ(listings.size(), 2u);
    // Among the widest dates and times the table can show, beside the short ones the other listing keeps.
    listings[0].startTime = date::parseIso8601("2026-05-28T16:58:00Z");
    listings[0].endTime = date::parseIso8601("2027-12-22T17:36:00Z");
    store().sellerListings()->setEbaySellerListingsByEnvironment(std::move(byEnvironment));

    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    ASSERT_TRUE(waitForItem(QStringLiteral("sellerListingsRowEndDate")));
    pause(200ms);
    QQuickWindow* window = scene().window();
    std::vector<QQuickItem*> cells = shownItemsNamed(window, QStringLiteral("sellerListingsRowStartDate"));
    for (QQuickItem* cell : shownItemsNamed(window, QStringLiteral("sellerListingsRowEndDate"))) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 4u) << "two dates a row";
    const bool wide = GetParam().size.width() >= 1440;
    for (QQuickItem* cell : cells) {
        const QString shown = cell->property("text").toString();
        SCOPED_TRACE(shown.toStdString());
        const int lines = cell->property("lineCount").toInt();
        EXPECT_EQ(lines, wide ? 1 : 2) << (wide ? "a date and its time on one line" : "the date over its time");
        EXPECT_LE(cell->property("contentWidth").toReal(), cell->width() - cell->property("leftPadding").toReal() -
                                                               cell->property("rightPadding").toReal() + 0.5)
            << "within its column";
        if (!wide) {
            const QStringList parts = shown.split(QLatin1Char('\n'));
            ASSERT_EQ(parts.size(), 2);
            EXPECT_FALSE(parts[0].contains(QLatin1Char(':'))) << "the date above";
            EXPECT_TRUE(parts[1].contains(QLatin1Char(':'))) << "its time below";
        }
    }
    screenshotShowing(QStringLiteral("live-listings-dates"), QStringLiteral("sellerListingsRows"));
    if (wide) return;
    // Widened on the screen, every row takes one line again.
    window->resize(1440, window->height());
    EXPECT_TRUE(waitUntil([&] {
        for (QQuickItem* cell : shownItemsNamed(window, QStringLiteral("sellerListingsRowEndDate"))) {
            if (cell->property("lineCount").toInt() != 1) return false;
        }
        for (QQuickItem* cell : shownItemsNamed(window, QStringLiteral("sellerListingsRowStartDate"))) {
            if (cell->property("lineCount").toInt() != 1) return false;
        }
        return true;
    })) << "a widened window's dates on one line";
}

TEST_P(WindowLayoutSceneTest, TheDraftQueueAfterADraftBuilderRun)
{
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    addresses.llmProviderAPIBaseURL = [&openAI](LLMProvider) { return openAI.baseURL(); };
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    useOpenAIKey("sk-window-layout-5b21");
    DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    queueRun.answer();
    click(QStringLiteral("sidebarItem_draftBuilder"));
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    DraftQueueRun::addRows(store(), now);
    ASSERT_TRUE(runUntilTheQueueHasLoaded(scene(), view(), store())) << store().lastErrorMessage().value_or("");
    ASSERT_TRUE(waitForItem(QStringLiteral("postRunTitleCard")));
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* shipping = itemInAnyWindow(QStringLiteral("postRunShippingSection"));
        return shipping && shipping->isVisible();
    })) << "the queue draft's editor shows all its sections";
    expectLaidOut(QStringLiteral("draft-queue"));
    expectOneCardWidth(QStringLiteral("postRunDraftDetailScroll"),
                       {QStringLiteral("postRunReadinessCard"), QStringLiteral("postRunPhotosSection"),
                        QStringLiteral("postRunTitleCard"), QStringLiteral("postRunCategoryCard"),
                        QStringLiteral("postRunConditionSection"), QStringLiteral("postRunItemSpecificsSection"),
                        QStringLiteral("postRunDescriptionSection"), QStringLiteral("postRunPricingSection"),
                        QStringLiteral("postRunShippingSection"), QStringLiteral("postRunMetadataSection")});
    screenshotShowing(QStringLiteral("draft-queue-title"), QStringLiteral("postRunTitleCard"));
    screenshotShowing(QStringLiteral("draft-queue-shipping"), QStringLiteral("postRunShippingSection"));
    quit();
}

// Every sheet at the size it opens at, over the window at its own, on a
// desktop's screen: each keeps the size it asks for.
struct SheetLayoutSceneTest : ::testing::Test, test_support::SeededWorkspace {
    SheetLayoutSceneTest() : SeededWorkspace(QStringLiteral("SheetLayout")) {}
};

TEST_F(SheetLayoutSceneTest, EverySheetAtTheSizeItOpensAt)
{
    launch(QSize());
    prepareSeller();
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    addLiveListings();

    click(QStringLiteral("sidebarItem_draftBuilder"));
    expectSheetLaidOutAndClose(QStringLiteral("run-setup"), QStringLiteral("landingLaunchButton"),
                               QStringLiteral("runSetupContinueButton"), {860, 760});
    expectSheetLaidOutAndClose(QStringLiteral("template-picker"), QStringLiteral("landingTemplateButton"),
                               QStringLiteral("templatePickerTitle"), {980, 620});
    expectSheetLaidOutAndClose(QStringLiteral("profile"), QStringLiteral("sidebarTool_profile"),
                               QStringLiteral("profileSectionsScroller"), {760, 720});
    expectSheetLaidOutAndClose(QStringLiteral("account-data"), QStringLiteral("sidebarTool_ebayAccount"),
                               QStringLiteral("accountDataContent"), {980, 680});
    expectSheetLaidOutAndClose(QStringLiteral("run-logs"), QStringLiteral("sidebarTool_runLogs"),
                               QStringLiteral("runFilesTitle"), {1180, 820});
    expectSheetLaidOutAndClose(QStringLiteral("run-results"), QStringLiteral("sidebarTool_runResults"),
                               QStringLiteral("runFilesTitle"), {1180, 820});
    EXPECT_GT(listsOpened[QStringLiteral("run-setup")], 0) << "the run setup's menus open";

    click(QStringLiteral("sidebarItem_drafts"));
    for (const auto& [name, id] :
         {std::pair{"business-policies", businessDraftID}, std::pair{"legacy", legacyDraftID}}) {
        view().viewState().updateDraftsState([&, id = id](DraftsViewState& state) {
            state.selectedSavedDraftID = id;
            state.selectedSavedDraftIDsForBulkEditing = {id};
        });
        const QString mode = QLatin1String(name);
        expectSheetLaidOutAndClose(QStringLiteral("mass-update-") + mode, QStringLiteral("savedDraftsUpdate"),
                                   QStringLiteral("massUpdateSubtitle"), {860, 900});
    }
    expectSheetLaidOutAndClose(QStringLiteral("category-picker"), QStringLiteral("changeCategoryButton"),
                               QStringLiteral("categoryPickerSearchField"), {760, 880});
    expectSheetLaidOutAndClose(
        QStringLiteral("photo-lightbox"),
        itemInside(QStringLiteral("savedDraftPhotoPreview"), QStringLiteral("photoPreviewButton")),
        QStringLiteral("lightboxContent"), {980, 720});

    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    for (int row = 0; row < 2; ++row) {
        QQuickItem* editor = openListingEditor(row);
        ASSERT_TRUE(editor) << "the listing editor of row " << row << " opens";
        expectFitsItsScreen(QStringLiteral("listing-editor-%1").arg(row), editor->window(), {1180, 820});
        // One search at a time: a search that finds nothing scrolls, and what scrolls away is no longer made.
        ASSERT_TRUE(waitUntil([&] {
            const auto shows = [](const QString& name) {
                QQuickItem* card = itemInAnyWindow(name);
                return card && card->isVisible();
            };
            return shows(QStringLiteral("activeListingShippingCard")) ||
                   shows(QStringLiteral("activeListingLegacyShippingCard"));
        }));
        expectLaidOut(QStringLiteral("listing-editor-%1").arg(row), editor);
        expectOneCardWidth(QStringLiteral("activeListingEditScroll"),
                           {QStringLiteral("activeListingMediaCard"), QStringLiteral("activeListingTitleCard"),
                            QStringLiteral("activeListingCategoryCard"), QStringLiteral("activeListingConditionCard"),
                            QStringLiteral("activeListingItemSpecificsCard"),
                            QStringLiteral("activeListingDescriptionCard"), QStringLiteral("activeListingPricingCard"),
                            QStringLiteral("activeListingShippingCard"),
                            QStringLiteral("activeListingLegacyShippingCard")});
        screenshotShowing(QStringLiteral("listing-editor-%1-shipping").arg(row),
                          row == 0 ? QStringLiteral("activeListingLegacyShippingCard")
                                   : QStringLiteral("activeListingShippingCard"));
        editor->window()->requestActivate();
        waitUntil([&] { return QGuiApplication::focusWindow() == editor->window(); });
        pressKey(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("activeListingEditColumn")); }));
    }
}

TEST_P(WindowLayoutSceneTest, TheFastIDResultsAfterARun)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    click(QStringLiteral("sidebarItem_fastID"));
    addPhotosAndGroups(RunSessionConfiguration::fastItemIdentification());
    store().runs()->setRunCoordinators(fakeFastIDRun());
    store().runs()->runAllRows();
    ASSERT_TRUE(waitUntil([&] { return runFinished(); }, 10s));
    ASSERT_TRUE(waitForItem(QStringLiteral("fastIDResultRow_1")));
    expectLaidOut(QStringLiteral("fast-id-results"));
}

/// Shift and the wheel over the middle of `item`, one notch towards the right.
void sendShiftWheel(QQuickItem* item)
{
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QWheelEvent wheel(at, item->window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier,
                      Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(item->window(), &wheel);
}

// The states where the window at 1,200 wide once hid or covered things, in
// one window per size (the two 1,200 sizes and 1440 by 900): AI Usage with no
// filter, a provider chosen and custom dates, each with its menu open; the
// call details of a report of twelve items; the Fast ID results with many rows
// and long notes; every location picker of a saved draft, a live listing, the
// profile's draft defaults and the run setup opened low in its pane; and each
// wide table scrolled sideways with Shift and the wheel.
struct NarrowWindowSceneTest : WindowLayoutSceneTest {
    /// One notch of Shift and the wheel over `item`, and time for the table to move.
    void shiftWheel(QQuickItem* item)
    {
        sendShiftWheel(item);
        pause(100ms);
    }

    /// Shift and the wheel move the named table sideways, and not down.
    void expectShiftWheelScrollsSideways(const QString& tableFlickable, const QString& over)
    {
        QQuickItem* table = waitForItem(tableFlickable);
        ASSERT_TRUE(table);
        table->setProperty("contentX", 0);
        // Found after the first look, which can scroll the table's parts, and guarded through the pause.
        const QPointer<QQuickItem> target = waitForItem(over);
        ASSERT_TRUE(target);
        shiftWheel(target);
        table = waitForItem(tableFlickable);
        ASSERT_TRUE(table);
        EXPECT_GT(table->property("contentX").toReal(), 0) << tableFlickable.toStdString() << " scrolls sideways";
    }
};

TEST_P(NarrowWindowSceneTest, UsageFiltersCallDetailsFastIDResultsAndLocationPickers)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
    addUsageReports(12);
    addLiveListings();

    // AI Usage: no filter, then a provider, then custom dates; each menu open once.
    click(QStringLiteral("sidebarItem_runUsage"));
    click(QStringLiteral("aiUsageProviderFilterButton"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageProviderFilterOption_0")));
    expectLaidOut(QStringLiteral("ai-usage-provider-menu"));
    click(QStringLiteral("aiUsageProviderFilterOption_0"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageResetFilters")));
    expectLaidOut(QStringLiteral("ai-usage-provider-chosen"));
    click(QStringLiteral("aiUsageDateFilterButton"));
    click(QStringLiteral("aiUsageDateFilterOption_3"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageCustomRange")));
    expectLaidOut(QStringLiteral("ai-usage-custom-dates"));
    // A click on the Provider menu opens it, and resets nothing.
    click(QStringLiteral("aiUsageProviderFilterButton"));
    EXPECT_TRUE(waitForItem(QStringLiteral("aiUsageProviderFilterOption_1"))) << "the provider menu opens";
    EXPECT_TRUE(itemInAnyWindow(QStringLiteral("aiUsageCustomRange"))->isVisible()) << "the filters stand";
    pressKey(Qt::Key_Escape);
    click(QStringLiteral("aiUsageResetFilters"));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("aiUsageResetFilters"))->isVisible(); }));

    // The call details of the twelve items: every row in reach of the one scroller.
    click(QStringLiteral("aiUsageHistoryOpen_0"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageItemsCard")));
    expectLaidOut(QStringLiteral("ai-usage-details"));
    QQuickItem* lastRow = waitForItem(QStringLiteral("aiUsageItemRow_11"));
    EXPECT_TRUE(lastRow) << "the twelfth item's row is made";
    if (lastRow) {
        scrollIntoView(lastRow);
        const QRectF lastRect = lastRow->mapRectToScene(lastRow->boundingRect());
        EXPECT_LE(lastRect.bottom(), scene().window()->height()) << "the last item scrolls into the window";
    }
    screenshot(QStringLiteral("ai-usage-details-last-items"));
    EXPECT_NO_FATAL_FAILURE(
        expectShiftWheelScrollsSideways(QStringLiteral("aiUsageItemsTable"), QStringLiteral("aiUsageItemRow_11")));
    screenshot(QStringLiteral("ai-usage-details-sideways"));
    // The wheel alone over the table goes on to the page.
    if (QQuickItem* page = waitForItem(QStringLiteral("aiUsageDetailView")); page && lastRow) {
        page->setProperty("contentY", 0);
        pause(100ms);
        QQuickItem* firstRow = waitForItem(QStringLiteral("aiUsageItemRow_0"));
        ASSERT_TRUE(firstRow);
        const QPointF at = firstRow->mapToScene(QPointF(firstRow->width() / 4, firstRow->height() / 2));
        QWheelEvent wheel(at, scene().window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(scene().window(), &wheel);
        pause(100ms);
        EXPECT_GT(page->property("contentY").toReal(), 0) << "the wheel over the items scrolls the page down";
    }
    click(QStringLiteral("aiUsageAllEntries"));

    // The Fast ID results: more rows than the table shows, notes of two lines, both bars.
    click(QStringLiteral("sidebarItem_fastID"));
    addPhotosAndGroups(RunSessionConfiguration::fastItemIdentification(), 8);
    store().runs()->setRunCoordinators(fakeFastIDRun(
        {}, {},
        "Ink signature on the sweet spot, light corner wear on the back, centred about 60/40 left to right; "
        "the holder shows a small scratch over the grade label."));
    store().runs()->runAllRows();
    ASSERT_TRUE(waitUntil([&] { return runFinished(); }, 10s));
    ASSERT_TRUE(waitForItem(QStringLiteral("fastIDResultRow_1")));
    expectLaidOut(QStringLiteral("fast-id-results-long-notes"));
    EXPECT_NO_FATAL_FAILURE(
        expectShiftWheelScrollsSideways(QStringLiteral("fastIDTableFlickable"), QStringLiteral("fastIDResultRow_1")));
    screenshot(QStringLiteral("fast-id-results-sideways"));

    // The location pickers of a saved draft with its own shipping terms, international shipping on.
    click(QStringLiteral("sidebarItem_drafts"));
    selectSavedDraft(legacyDraftID);
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftShippingCard")));
    pause(200ms);
    click(QStringLiteral("offerInternationalCheckbox"));
    ASSERT_TRUE(waitForItem(QStringLiteral("coverageFieldPicker")));
    ASSERT_NO_FATAL_FAILURE(expectLocationPickersInside(QStringLiteral("saved-draft-legacy")));

    // A live listing's, in its editor.
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    QQuickItem* editor = openListingEditor(0);
    ASSERT_TRUE(editor);
    QPointer<QQuickItem> legacyCard = waitForItem(QStringLiteral("activeListingLegacyShippingCard"));
    ASSERT_TRUE(legacyCard);
    scrollIntoView(legacyCard);
    ASSERT_TRUE(legacyCard) << "the card the editor opened with stays while it is scrolled to";
    const auto inEditor = [&](const QString& name) {
        return qobject_cast<QQuickItem*>(testing_support::findObject(editor->window(), name));
    };
    QPointer<QQuickItem> international = inEditor(QStringLiteral("offerInternationalCheckbox"));
    ASSERT_TRUE(international);
    scrollIntoView(international);
    ASSERT_TRUE(international);
    click(international);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* coverage = inEditor(QStringLiteral("coverageField"));
        return coverage && coverage->isVisible();
    }));
    ASSERT_NO_FATAL_FAILURE(expectLocationPickersInside(QStringLiteral("listing-editor-legacy"), editor));
    editor->window()->requestActivate();
    waitUntil([&] { return QGuiApplication::focusWindow() == editor->window(); });
    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("activeListingEditColumn")); }));

    // The profile's draft defaults, for an account without business policies.
    EbayAccountDataSnapshot account = store().ebayAccount()->ebayAccountDataByEnvironment().at(
        EbayEnvironment::production);
    account.sellerProfileOptedIn = false;
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    click(QStringLiteral("sidebarTool_profile"));
    ASSERT_TRUE(waitForItem(QStringLiteral("profileSectionsScroller"), 10s));
    click(QStringLiteral("ebayDraftDefaultsSectionHeader"));
    QQuickItem* shippingRow = waitForItem(QStringLiteral("internationalShippingRow"), 10s);
    ASSERT_TRUE(shippingRow)
        << "the draft defaults of an account without business policies offer international shipping";
    ASSERT_TRUE(clickBooleanField(shippingRow));
    QQuickItem* coverage = waitForItem(QStringLiteral("coveragePicker"));
    ASSERT_TRUE(coverage);
    // The sheet makes and unmakes its parts as the pickers scroll by: the picker may be gone after.
    // A sheet closed goes with its window.
    QPointer<QQuickWindow> profileSheet = coverage->window();
    ASSERT_NO_FATAL_FAILURE(expectLocationPickersInside(QStringLiteral("profile-draft-defaults"), coverage));
    click(QStringLiteral("profileCloseButton"));
    EXPECT_TRUE(waitUntil([&] { return !profileSheet || !profileSheet->isVisible(); })) << "the profile closes";

    // The run setup's, for the same account.
    click(QStringLiteral("sidebarItem_draftBuilder"));
    click(QStringLiteral("landingLaunchButton"));
    QQuickItem* runShipping = waitForItem(QStringLiteral("internationalShippingField"), 10s);
    ASSERT_TRUE(runShipping) << "the run setup offers international shipping";
    ASSERT_TRUE(clickBooleanField(runShipping));
    QQuickItem* runCoverage = waitForItem(QStringLiteral("internationalCoverageField"));
    ASSERT_TRUE(runCoverage);
    ASSERT_NO_FATAL_FAILURE(expectLocationPickersInside(QStringLiteral("run-setup"), runCoverage));

    // The live listings fit the window with nothing to scroll sideways; Shift
    // and the wheel move the other wide tables sideways.
    pressKey(Qt::Key_Escape);
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    QQuickItem* listings = waitForItem(QStringLiteral("sellerListingsTableFlickable"));
    ASSERT_TRUE(listings);
    EXPECT_LE(listings->property("contentWidth").toReal(), listings->width() + 0.5) << "nothing hides sideways";
    click(QStringLiteral("sidebarItem_runUsage"));
    EXPECT_NO_FATAL_FAILURE(
        expectShiftWheelScrollsSideways(QStringLiteral("aiUsageHistoryTable"), QStringLiteral("aiUsageHistoryRow_0")));
}

// The AI Usage history scrolled sideways to its end, with more rows than it
// shows: it stands at its end again, its rows beside their bar, once the
// seller comes back from a report's details, and from another screen after
// widening the window from 1200 by 700 to 1440 by 900.
struct AIUsageHistoryAtItsEndSceneTest : ::testing::Test, test_support::SeededWorkspace {
    AIUsageHistoryAtItsEndSceneTest() : SeededWorkspace(QStringLiteral("AIUsageHistoryAtItsEnd")) {}

    QQuickItem* table() { return waitForItem(QStringLiteral("aiUsageHistoryTable")); }
    qreal furthest() { return table()->property("contentWidth").toReal() - table()->width(); }

    /// The table at its end, the first row's edge left of the rows' bar; a screenshot of it.
    void expectAtItsEndBesideTheBar(const QString& state)
    {
        ASSERT_TRUE(table() && waitForItem(QStringLiteral("aiUsageHistoryRow_0")));
        pause(200ms);
        // Found again after the pause, which can make the rows anew.
        QQuickItem* row = waitForItem(QStringLiteral("aiUsageHistoryRow_0"));
        ASSERT_TRUE(table() && row);
        QQuickItem* bar = nullptr;
        for (QQuickItem* child : table()->childItems())
            if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical)
                bar = child;
        ASSERT_TRUE(bar && bar->isVisible()) << state.toStdString() << ": the rows' bar shows";
        EXPECT_NEAR(table()->property("contentX").toReal(), furthest(), 0.5)
            << state.toStdString() << ": the table stands at its end";
        const qreal rowRight = row->mapToScene(QPointF(row->width(), 0)).x();
        const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
        EXPECT_LE(rowRight, barLeft) << state.toStdString() << ": the first row lies beside the bar, not under it";
        screenshot(state);
    }
};

TEST_F(AIUsageHistoryAtItsEndSceneTest, BackFromDetailsAndFromAnotherScreenInAWiderWindow)
{
    launch(QSize(1200, 700));
    addUsageReports(0, 16);
    click(QStringLiteral("sidebarItem_runUsage"));
    QQuickItem* firstRow = waitForItem(QStringLiteral("aiUsageHistoryRow_0"));
    ASSERT_TRUE(table() && firstRow);
    // Shift and the wheel, notch by notch, to the table's end.
    for (int notch = 0; notch < 100 && table()->property("contentX").toReal() < furthest() - 0.5; ++notch) {
        sendShiftWheel(firstRow);
        pause(20ms);
    }
    ASSERT_NO_FATAL_FAILURE(expectAtItsEndBesideTheBar(QStringLiteral("scrolled-to-its-end")));

    click(QStringLiteral("aiUsageHistoryOpen_0"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageDetails")));
    click(QStringLiteral("aiUsageAllEntries"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageHistoryCard")));
    ASSERT_NO_FATAL_FAILURE(expectAtItsEndBesideTheBar(QStringLiteral("back-from-details")));

    click(QStringLiteral("sidebarItem_draftBuilder"));
    ASSERT_TRUE(waitForItem(QStringLiteral("landingLaunchButton")));
    scene().window()->resize(1440, 900);
    pause(200ms);
    click(QStringLiteral("sidebarItem_runUsage"));
    ASSERT_NO_FATAL_FAILURE(expectAtItsEndBesideTheBar(QStringLiteral("back-in-a-wider-window")));
}

INSTANTIATE_TEST_SUITE_P(Sizes, NarrowWindowSceneTest,
                         ::testing::Values(WindowSize{"minimum", QSize(1200, 700)}, WindowSize{"opening", QSize()},
                                           WindowSize{"wide", QSize(1440, 900)}),
                         windowSizeName);

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLayoutSceneTest,
                         ::testing::Values(WindowSize{"minimum", QSize(1200, 700)}, WindowSize{"opening", QSize()},
                                           WindowSize{"wide", QSize(1440, 900)}),
                         windowSizeName);

} // namespace
} // namespace quendral
