// Every sheet on a laptop's 1366 by 768 screen, over the main window at its
// minimum size (1200 by 700) where a window manager opens it, in the middle of
// the screen. Each opens through the control the seller clicks, the nested
// ones over the sheet they belong to: the run setup's category picker and
// template save sheet over the run setup, the rename sheet over the template
// picker, the account data sheet over the profile. Each lies on the screen at
// the size it asks for where the screen has room and as tall as the screen's
// available area where it has not, its minimum no larger, and every button,
// field and menu it holds can be reached there, scrolled into view where its
// content scrolls. The offscreen platform's screen is set as a process
// starts: the test runs itself again as a child on that screen.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

const QSize laptopScreen(1366, 768);

struct SheetsOnALaptopScreenSceneTest : ::testing::Test, test_support::SeededWorkspace {
    SheetsOnALaptopScreenSceneTest() : SeededWorkspace(QStringLiteral("SheetsOnALaptopScreen")) {}

    static bool onTheLaptopScreen() { return QGuiApplication::primaryScreen()->size() == laptopScreen; }

    /// Runs this test again in a process of its own whose screen is the laptop's; its output on failure.
    static void runAgainOnTheLaptopScreen()
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(testing_support::testScreenVariable),
                           QStringLiteral("%1x%2").arg(laptopScreen.width()).arg(laptopScreen.height()));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
        ASSERT_TRUE(child.waitForFinished(110000)) << "the child on the laptop's screen did not finish";
        const std::string output = child.readAll().toStdString();
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    }

    /// The main window at its minimum size in the middle of the screen's available area.
    void launchInTheMiddleOfTheScreen()
    {
        launch(QSize(1200, 700));
        QQuickWindow* window = scene().window();
        const QRect available = window->screen()->availableGeometry();
        window->setPosition(available.x() + (available.width() - window->width()) / 2,
                            available.y() + (available.height() - window->height()) / 2);
        pause(100ms);
    }

    /// A saved draft whose build priced it against three comparables. They carry no item id, so the sheet
    /// shows its placeholder and opens no eBay page.
    Uuid saveDraftWithComparables()
    {
        SavedListingDraft draft = makeDraftWithRealPhotos();
        draft.runResult.ebayPricingCompListings = {
            {.title = "1989 Upper Deck Ken Griffey Jr. #1 PSA 9", .analyzedPrice = "212.00"},
            {.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 Gem Mint", .analyzedPrice = "265.00"},
            {.title = "Ken Griffey Jr. 1989 Upper Deck Star Rookie #1 PSA 10", .analyzedPrice = "249.99"}};
        saveDraft(draft);
        return draft.id;
    }

    /// Where in the text a click lands on its link, found the way the pointer would: none without one.
    static std::optional<QPointF> linkPoint(QQuickItem* text)
    {
        for (qreal y = 2; y < text->height(); y += 4)
            for (qreal x = 2; x < text->width(); x += 4) {
                QString link;
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (!link.isEmpty()) return QPointF(x, y);
            }
        return std::nullopt;
    }
};

TEST_F(SheetsOnALaptopScreenSceneTest, TheMainWindowOpensWithinTheScreen)
{
    launch(QSize());
    QQuickWindow* window = scene().window();
    const QRect available = window->screen()->availableGeometry();
    const QMargins frame = window->frameMargins();
    if (!onTheLaptopScreen()) {
        // A desktop's screen has room: the opening size.
        EXPECT_EQ(window->size(), QSize(1200, 820));
        quit();
        runAgainOnTheLaptopScreen();
        return;
    }
    EXPECT_EQ(window->size(), QSize(1200, available.height() - frame.top() - frame.bottom()));
    EXPECT_TRUE(available.contains(window->frameGeometry())) << "the window's frame lies on the screen";
    EXPECT_EQ(window->minimumSize(), QSize(1200, 700)) << "the root view's floor holds";
    scene().settle(100ms);
    EXPECT_TRUE(waitForItem(QStringLiteral("sidebarItem_drafts"))) << "the window draws at the size it opened at";
    quit();
}

TEST_F(SheetsOnALaptopScreenSceneTest, EverySheetFitsTheScreenWithAllItHoldsInReach)
{
    if (!onTheLaptopScreen()) {
        runAgainOnTheLaptopScreen();
        return;
    }
    ASSERT_NO_FATAL_FAILURE(launchInTheMiddleOfTheScreen());
    prepareSeller();
    const Uuid draftID = saveDraftWithComparables();
    addLiveListings();

    // The run setup, and the sheets that open over it.
    click(QStringLiteral("sidebarItem_draftBuilder"));
    ASSERT_NO_FATAL_FAILURE(expectSheetLaidOut(QStringLiteral("run-setup"),
                                               waitForItem(QStringLiteral("landingLaunchButton")),
                                               QStringLiteral("runSetupContinueButton"), {860, 760}));
    QQuickItem* categoryField = waitForItem(QStringLiteral("categoryPickerField"));
    ASSERT_TRUE(categoryField);
    scrollIntoView(categoryField);
    expectSheetLaidOutAndClose(QStringLiteral("run-setup-category-picker"),
                               categoryField->findChild<QQuickItem*>(QStringLiteral("pickerFieldButton")),
                               QStringLiteral("categoryPickerSearchField"), {760, 880});
    // A template saved from the run setup, for the rename sheet below.
    ASSERT_NO_FATAL_FAILURE(expectSheetLaidOut(QStringLiteral("template-save"),
                                               waitForItem(QStringLiteral("runSetupSaveTemplateButton")),
                                               QStringLiteral("templateNameField"), {520, 0}));
    typeInto(waitForItem(QStringLiteral("templateNameField")), QString());
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeText(QStringLiteral("Laptop Lots"));
    click(QStringLiteral("templateNameConfirm"));
    ASSERT_TRUE(waitUntil([] { return !itemInAnyWindow(QStringLiteral("templateNameField")); }))
        << "the template is saved and its sheet closes";
    ASSERT_NO_FATAL_FAILURE(
        closeSheetWithEscape(QStringLiteral("run-setup"), QStringLiteral("runSetupContinueButton")));

    ASSERT_NO_FATAL_FAILURE(expectSheetLaidOut(QStringLiteral("template-picker"),
                                               waitForItem(QStringLiteral("landingTemplateButton")),
                                               QStringLiteral("templatePickerTitle"), {980, 620}));
    click(QStringLiteral("templatePickerRowMenuButton:Laptop Lots"));
    expectSheetLaidOutAndClose(QStringLiteral("template-rename"),
                               waitForItem(QStringLiteral("templatePickerRenameItem:Laptop Lots")),
                               QStringLiteral("templateNameField"), {480, 0});
    ASSERT_NO_FATAL_FAILURE(
        closeSheetWithEscape(QStringLiteral("template-picker"), QStringLiteral("templatePickerTitle")));

    // The profile, and the account data sheet its draft defaults' note opens over it.
    ASSERT_NO_FATAL_FAILURE(expectSheetLaidOut(QStringLiteral("profile"),
                                               waitForItem(QStringLiteral("sidebarTool_profile")),
                                               QStringLiteral("profileSectionsScroller"), {760, 720}));
    click(QStringLiteral("ebayDraftDefaultsSectionHeader"));
    QQuickItem* note = waitForItem(QStringLiteral("ebayDraftDefaultsNote"));
    ASSERT_TRUE(note);
    scrollIntoView(note);
    pause(100ms);
    const std::optional<QPointF> link = linkPoint(note);
    ASSERT_TRUE(link) << "the note links to the account data";
    QQuickWindow* profile = note->window();
    QTest::mouseClick(profile, Qt::LeftButton, Qt::NoModifier, note->mapToScene(*link).toPoint());
    QQuickItem* nested = waitForItem(QStringLiteral("accountDataContent"), 10s);
    ASSERT_TRUE(nested) << "the account data sheet opens over the profile";
    EXPECT_EQ(nested->window()->transientParent(), profile);
    expectFitsItsScreen(QStringLiteral("profile-account-data"), nested->window(), {980, 680});
    expectLaidOut(QStringLiteral("profile-account-data"), nested);
    ASSERT_NO_FATAL_FAILURE(
        closeSheetWithEscape(QStringLiteral("profile-account-data"), QStringLiteral("accountDataContent")));
    ASSERT_NO_FATAL_FAILURE(closeSheetWithEscape(QStringLiteral("profile"), QStringLiteral("profileSectionsScroller")));

    expectSheetLaidOutAndClose(QStringLiteral("account-data"), QStringLiteral("sidebarTool_ebayAccount"),
                               QStringLiteral("accountDataContent"), {980, 680});
    expectSheetLaidOutAndClose(QStringLiteral("run-logs"), QStringLiteral("sidebarTool_runLogs"),
                               QStringLiteral("runFilesTitle"), {1180, 820});
    expectSheetLaidOutAndClose(QStringLiteral("run-results"), QStringLiteral("sidebarTool_runResults"),
                               QStringLiteral("runFilesTitle"), {1180, 820});

    // A saved draft's sheets.
    click(QStringLiteral("sidebarItem_drafts"));
    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftID = draftID;
        state.selectedSavedDraftIDsForBulkEditing = {draftID};
    });
    expectSheetLaidOutAndClose(QStringLiteral("mass-update"), QStringLiteral("savedDraftsUpdate"),
                               QStringLiteral("massUpdateSubtitle"), {860, 900});
    expectSheetLaidOutAndClose(QStringLiteral("category-picker"), QStringLiteral("changeCategoryButton"),
                               QStringLiteral("categoryPickerSearchField"), {760, 880});
    expectSheetLaidOutAndClose(
        QStringLiteral("photo-lightbox"),
        itemInside(QStringLiteral("savedDraftPhotoPreview"), QStringLiteral("photoPreviewButton")),
        QStringLiteral("lightboxContent"), {980, 720});
    expectSheetLaidOutAndClose(QStringLiteral("comps-used"), QStringLiteral("viewCompsUsedButton"),
                               QStringLiteral("compsCaption"), {1180, 760});
    expectSheetLaidOutAndClose(QStringLiteral("custom-item-specific"), QStringLiteral("addCustomItemSpecificButton"),
                               QStringLiteral("customSpecificTitle"), {560, 340});

    // A live listing's editor.
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    QQuickItem* editor = openListingEditor(0);
    ASSERT_TRUE(editor) << "the listing editor opens";
    expectFitsItsScreen(QStringLiteral("listing-editor"), editor->window(), {1180, 820});
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* card = itemInAnyWindow(QStringLiteral("activeListingLegacyShippingCard"));
        return card && card->isVisible();
    }));
    expectLaidOut(QStringLiteral("listing-editor"), editor);
    ASSERT_NO_FATAL_FAILURE(
        closeSheetWithEscape(QStringLiteral("listing-editor"), QStringLiteral("activeListingEditColumn")));
}

} // namespace
} // namespace quendral
