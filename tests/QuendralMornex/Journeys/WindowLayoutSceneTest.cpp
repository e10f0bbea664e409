// The main window at its minimum size (1200 by 700) and at the size it opens
// at, over a workspace with photos, groups, saved drafts of both publish
// modes, published records, live listings and usage reports: on every screen
// every enabled button, field and menu lies inside the window or inside a
// scroll area that can bring it in, and no card's part reaches past its card.
// A screenshot of each screen at each size goes into the build folder.

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/ImageFixtures.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Mode = EbayDraftPublishStructureMode;

struct WindowSize {
    const char* name;
    /// Invalid: the size the window opens at by itself.
    QSize size;
};

std::string windowSizeName(const ::testing::TestParamInfo<WindowSize>& info) { return info.param.name; }

struct WindowLayoutSceneTest : ::testing::TestWithParam<WindowSize>, test_support::JourneyHarness {
    WindowLayoutSceneTest() : JourneyHarness(QStringLiteral("WindowLayout-") + QLatin1String(GetParam().name)) {}

    void launchAtTheSize()
    {
        launch(GetParam().size);
        QQuickWindow* window = scene().window();
        EXPECT_GE(window->width(), window->minimumWidth()) << "the window opens at its minimum or wider";
        EXPECT_GE(window->height(), window->minimumHeight());
        if (GetParam().size.isValid()) {
            EXPECT_EQ(window->size(), GetParam().size);
        }
        signInAndRemember();
        cacheAccountData();
        storeCategory();
    }

    /// Library photos and two groups in the workspace of `preset`, their files on disk.
    void addPhotosAndGroups(const RunSessionConfiguration& configuration)
    {
        store().applyRunConfiguration(configuration);
        const auto folder = store().backings().imageDirectoryURL;
        files::createDirectories(folder);
        const auto photo = [&](int index) {
            const std::string name = "layout-" + std::to_string(index) + ".jpg";
            files::writeAtomically(folder / name, test::jpegPhoto(320 + 8 * index, 240));
            return ImportedImage(Uuid::random(), "IMG_" + std::to_string(1000 + index) + ".JPG", name, now);
        };
        std::vector<ImportedImage> library;
        for (int index = 0; index < 6; ++index) library.push_back(photo(index));
        store().photoLibrary()->setAvailableImages(library);
        std::vector<ImageRow> rows;
        for (int row = 0; row < 2; ++row) {
            rows.push_back(
                {.id = Uuid::random(), .images = {photo(10 + 2 * row), photo(11 + 2 * row)}, .createdAt = now});
        }
        store().photoLibrary()->setRows(rows);
        store().photoLibrary()->setSelectedImageIDs({library[0].id, library[1].id});
    }

    /// A saved draft of each publish mode; the legacy one has two domestic services.
    void saveDraftsOfBothModes()
    {
        SavedListingDraft legacy = makeDraftWithRealPhotos();
        legacy.editorSnapshot.publishStructureMode = Mode::legacyTrading;
        legacy.editorSnapshot.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie, own shipping terms";
        saveDraft(legacy);
        legacyDraftID = legacy.id;
        SavedListingDraft business = makeDraftWithRealPhotos();
        saveDraft(business);
        businessDraftID = business.id;
    }

    void publishRecords()
    {
        std::vector<PublishedDraftRecord> records;
        for (int index = 0; index < 3; ++index) {
            PublishedDraftRecord record;
            record.id = Uuid::random();
            record.sourceDraftID = Uuid::random();
            record.originalDraftCreatedAt = now - std::chrono::hours(48);
            record.lastPublishedAt = now - std::chrono::hours(index);
            record.identifiedItem = "Published card " + std::to_string(index);
            record.suggestedPrice = "19.99";
            record.editorSnapshot = makeDraft().editorSnapshot;
            record.editorSnapshot.title = "Published card " + std::to_string(index);
            record.publishEvents.push_back({.id = Uuid::random(),
                                            .publishedAt = record.lastPublishedAt,
                                            .environment = EbayEnvironment::production,
                                            .listingID = "11055445938" + std::to_string(index)});
            records.push_back(record);
        }
        store().drafts()->setPublishedDrafts(records);
    }

    void addUsageReports()
    {
        std::vector<RunUsageReport> reports;
        for (int index = 0; index < 3; ++index) {
            RunUsageReport report;
            report.id = Uuid::random();
            report.presetID = RunPresetID::generalItemIdentification;
            report.workflowName = "Draft Builder";
            report.runTypeID = "general-item-identification";
            report.runTypeName = "General";
            report.modelName = "gpt-4.1-mini";
            report.startedAt = now - std::chrono::hours(3 + index);
            report.endedAt = report.startedAt + std::chrono::minutes(4);
            report.itemCount = 4;
            report.succeededItemCount = 3;
            report.failedItemCount = 1;
            report.billableInputTokens = 12000;
            report.billableOutputTokens = 900;
            reports.push_back(report);
        }
        store().runs()->setRunUsageReports(reports);
    }

    /// Waits for what the screen shows to stand still, then checks and screenshots it.
    void expectLaidOut(const QString& state, QQuickItem* inWindow = nullptr)
    {
        pause(300ms);
        QQuickWindow* window = inWindow ? inWindow->window() : scene().window();
        const QStringList faults = testing_support::layoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << state.toStdString() << " at " << window->width() << "x" << window->height()
                                      << ":\n"
                                      << faults.join('\n').toStdString();
        screenshot(state, inWindow);
    }

    void selectSavedDraft(const Uuid& id)
    {
        view().viewState().updateDraftsState([&](DraftsViewState& state) { state.selectedSavedDraftID = id; });
    }

    Uuid legacyDraftID;
    Uuid businessDraftID;
};

TEST_P(WindowLayoutSceneTest, RunWorkspacesWithPhotosAndGroups)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    click(QStringLiteral("sidebarItem_draftBuilder"));
    addPhotosAndGroups(RunSessionConfiguration::generalItemIdentification());
    ASSERT_TRUE(waitForItem(QStringLiteral("runAction_run")));
    expectLaidOut(QStringLiteral("draft-builder"));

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

    click(QStringLiteral("sidebarItem_drafts"));
    selectSavedDraft(businessDraftID);
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftShippingCard")));
    expectLaidOut(QStringLiteral("saved-draft-business-policies"));
    selectSavedDraft(legacyDraftID);
    pause(200ms);
    expectLaidOut(QStringLiteral("saved-draft-legacy"));

    click(QStringLiteral("sidebarItem_publishedHistory"));
    expectLaidOut(QStringLiteral("published-history"));

    click(QStringLiteral("sidebarItem_runUsage"));
    expectLaidOut(QStringLiteral("ai-usage"));

    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    expectLaidOut(QStringLiteral("live-listings"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowLayoutSceneTest,
                         ::testing::Values(WindowSize{"minimum", QSize(1200, 700)}, WindowSize{"opening", QSize()}),
                         windowSizeName);

} // namespace
} // namespace quendral
