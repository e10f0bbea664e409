#pragma once
// A seller's workspace with something on every screen, for the window tests
// that visit them all: the signed-in seller's account data and trading card
// category, photos and groups in a run workspace, saved drafts of both
// publish modes, published records, AI usage reports, and two live listings
// (one with its own shipping terms, one on business policies) that eBay's
// GetItem answers for. It also checks what the screen shows: every control
// reachable, no card's part past its card, no control over another, every
// popup inside the window, every overflowing area's scroll bar in sight and
// no bar where nothing scrolls or over a card's border, every menu made from
// a list in its list's order, with a screenshot; and it opens the location
// pickers and lists to check, and the sheets, each fitted to its screen.

#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Url.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/FakeEbayTrading.h"
#include "support/ProviderTestHelpers.h"

namespace quendral::test_support {

class SeededWorkspace : public JourneyHarness {
public:
    /// The live listing with its own shipping terms, and the one on business policies.
    static constexpr const char* legacyListingID = "110554459381";
    static constexpr const char* businessListingID = "110554459382";

    explicit SeededWorkspace(QString screenshotPrefix) : JourneyHarness(std::move(screenshotPrefix))
    {
        // Every screen as a seller meets it: made in steps at its first show.
        screenMaking = testing_support::ViewMaking::inSteps;
        trading.setHandler("GetItem", [this](const RecordedRequest& request) {
            const auto ids = FakeEbayTrading::requestElementTexts(request, "GetItemRequest/ItemID");
            return FakeEbayTrading::xml(getItem(!ids.empty() && ids.front() == businessListingID, listingPictures));
        });
    }

    Uuid businessDraftID;
    Uuid legacyDraftID;
    /// The pictures eBay's GetItem names for each live listing; none unless set.
    std::vector<Url> listingPictures;

    /// Signs the seller in with their account data, the card category and a leaf category list cached.
    void prepareSeller()
    {
        signInAndRemember();
        cacheAccountData();
        storeCategory();
        files::writeAtomically(store().ebayCategoryStorageURLs("EBAY_US").hierarchy,
                               "# category_tree_id: 0\n\n"
                               "183454\tSports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles\n"
                               "112581\tHome & Garden \\ Lamps, Lighting & Ceiling Fans \\ Lamps\n"
                               "233\tToys & Hobbies \\ Games\n");
    }

    /// Library photos (two of them selected) and `groupCount` groups in the workspace of `configuration`.
    void addPhotosAndGroups(const RunSessionConfiguration& configuration, int groupCount = 2)
    {
        store().runs()->applyRunConfiguration(configuration);
        const auto folder = store().backings().imageFolder;
        files::createDirectories(folder);
        const auto photo = [&](int index) {
            const std::string name = "seeded-" + std::to_string(index) + ".jpg";
            files::writeAtomically(folder / name, test::jpegPhoto(320 + 8 * index, 240));
            return ImportedImage(Uuid::random(), "IMG_" + std::to_string(1000 + index) + ".JPG", name, now);
        };
        std::vector<ImportedImage> library;
        for (int index = 0; index < 6; ++index) library.push_back(photo(index));
        store().photoLibrary()->setAvailableImages(library);
        std::vector<ImageRow> rows;
        for (int row = 0; row < groupCount; ++row)
            rows.push_back(
                {.id = Uuid::random(), .images = {photo(10 + 2 * row), photo(11 + 2 * row)}, .createdAt = now});
        store().photoLibrary()->setRows(rows);
        store().photoLibrary()->setSelectedImageIDs({library[0].id, library[1].id});
    }

    /// A saved draft of each publish mode, the business-policy one newest.
    void saveDraftsOfBothModes()
    {
        SavedListingDraft legacy = makeDraftWithRealPhotos();
        legacy.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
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
                                            .listingID = "12055445938" + std::to_string(index)});
            records.push_back(record);
        }
        store().drafts()->setPublishedDrafts(records);
    }

    /// `count` usage reports an hour apart, the newest first; the newest holds `newestItemCount` items, the
    /// second is Anthropic's, so that the provider filter has a choice.
    void addUsageReports(int newestItemCount = 0, int count = 3)
    {
        std::vector<RunUsageReport> reports;
        for (int index = 0; index < count; ++index) {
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
            if (index == 1) report.provider = LLMProvider::anthropic;
            for (int item = 1; index == 0 && item <= newestItemCount; ++item) {
                report.items.emplace_back(report.id, Uuid::random(), item,
                                          "Graded trading card, lot " + std::to_string(item), 2,
                                          item % 4 == 0 ? RowRunStatus::failed : RowRunStatus::success,
                                          report.startedAt, report.endedAt, 1000 + 10 * item, 80);
            }
            if (newestItemCount > 0 && index == 0) report.itemCount = newestItemCount;
            reports.push_back(report);
        }
        // Stored as a run stores them: the screen reads the reports from their folder when it first shows.
        for (const RunUsageReport& report : reports) store().storeRunUsageReport(report);
    }

    /// The two live listings in the cached snapshot, as a sync leaves them.
    void addLiveListings()
    {
        EbaySellerListingsSnapshot snapshot = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
        snapshot.syncedAt = now;
        snapshot.lastActiveFullRefreshAt = now;
        for (const auto& [id, title] : {std::pair{legacyListingID, "1989 Upper Deck Ken Griffey Jr. #1 Rookie"},
                                        std::pair{businessListingID, "1993 SP Derek Jeter #279 Rookie"}}) {
            snapshot.activeListings.push_back({.listingID = id,
                                               .title = title,
                                               .sku = std::string("QM-") + id,
                                               .listingStatus = "Active",
                                               .currentPrice = "249.50",
                                               .currency = "USD",
                                               .quantityAvailable = 1,
                                               .quantitySold = 0,
                                               .startTime = now - std::chrono::hours(240),
                                               .endTime = now + std::chrono::hours(480),
                                               .lastSeenAt = now});
        }
        store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, snapshot}});
    }

    /// A draft of the queue a finished Draft Builder run leaves on the Draft
    /// Builder screen: one row of `photoCount` photos identified as a tube
    /// radio, priced against `comps`. The row's id.
    Uuid addQueueDraft(int photoCount = 1, std::vector<EbayPricingCompSnapshot> comps = {})
    {
        const Uuid rowID = Uuid::random();
        RowRunResult built;
        built.rowID = rowID;
        built.status = RowRunStatus::success;
        built.identifiedItem = "Zenith Trans-Oceanic H500 tube radio";
        built.ebayTitleSuggestion = "Zenith Trans-Oceanic H500 Tube Radio, Black Leatherette";
        built.ebayPricingCompListings = std::move(comps);
        built.runAt = now;
        const auto folder = store().backings().imageFolder;
        files::createDirectories(folder);
        std::vector<ImportedImage> photos;
        for (int index = 0; index < photoCount; ++index) {
            const std::string name = "radio-" + std::to_string(index) + ".jpg";
            files::writeAtomically(folder / name, test::jpegPhoto(320 + 16 * index, 240));
            photos.emplace_back(Uuid::random(), "IMG_200" + std::to_string(index + 1) + ".JPG", name, now);
        }
        store().photoLibrary()->setRows({{.id = rowID, .images = photos, .createdAt = now}});
        store().photoLibrary()->setRowRunResultsByRowID({{rowID, built}});
        view().viewState().updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        view().draftWorkflows()->refreshPostRunListingEntries();
        return rowID;
    }

    /// A Fast ID run that reaches neither a model nor eBay: the real workflow
    /// over the store's bundles, every row identified as "Item <n>" at once.
    /// `inPreparation` runs on the worker while the run prepares, `beforeRow`
    /// before each row (numbered from 1).
    static RunCoordinators fakeFastIDRun(std::function<void()> inPreparation = {},
                                         std::function<void(int itemNumber)> beforeRow = {}, std::string notes = {})
    {
        RunCoordinators coordinators;
        coordinators.prepareWorkflow = [inPreparation](const RunSessionWorkflowCoordinator::Request& request,
                                                       const RunSessionWorkflowCoordinator::Dependencies&) {
            if (inPreparation) inPreparation();
            FastIdentificationWorkflowExecutionRequest execution;
            execution.presetDefinition = request.presetDefinition;
            execution.runStartedAt = request.runStartedAt;
            execution.logger = request.logger;
            execution.llmConfiguration.apiModelName = "gpt-test";
            execution.runContext = {.id = "general-item-identification", .displayName = "General"};
            return RunSessionWorkflowCoordinator::WorkflowExecutionRequest(execution);
        };
        coordinators.runFastIdentification =
            [beforeRow, notes](const FastIdentificationWorkflowCoordinator::Request& request,
                               const FastIdentificationWorkflowCoordinator::Dependencies& store,
                               const FastIdentificationRunCoordinator::ProgressCallbacks& progress) {
                FastIdentificationWorkflowCoordinator::Dependencies dependencies = store;
                dependencies.runDependencies.runRow = [beforeRow,
                                                       notes](const FastIdentificationRunCoordinator::RowRequest& row) {
                    if (beforeRow) beforeRow(row.itemNumber);
                    FastIdentificationRowCoordinator::Response response;
                    response.rowResult.status = RowRunStatus::success;
                    response.rowResult.identifiedItem = "Item " + std::to_string(row.itemNumber);
                    response.rowResult.estimatedPriceLow = "20";
                    response.rowResult.estimatedPriceHigh = "35";
                    response.rowResult.identificationNotes = notes;
                    if (!notes.empty()) response.rowResult.modelConfidence = "high";
                    response.queueStatus = RowQueueStatus::completed;
                    return response;
                };
                return FastIdentificationWorkflowCoordinator::run(request, dependencies, progress);
            };
        return coordinators;
    }

    /// The identification run's lock has ended.
    bool runFinished()
    {
        for (const AppOperationLock& lock : store().operationLocks())
            if (lock.kind == AppOperationKind::identificationRun && !lock.isActive()) return true;
        return false;
    }

    /// Opens the live listing of row `row` in its editor, through the row's menu; the editor's item, or nullptr.
    QQuickItem* openListingEditor(int row)
    {
        click(QStringLiteral("sellerListingsRowMenuButton_%1").arg(row));
        click(QStringLiteral("sellerListingsEditButton_%1").arg(row));
        return waitForItem(QStringLiteral("activeListingEditColumn"), std::chrono::seconds(10));
    }

    /// Waits for the screen to stand still, then expects the window that
    /// shows `inWindow` (the main window without one) free of every layout
    /// fault the inspection knows, and saves a screenshot of it.
    void expectLaidOut(const QString& state, QQuickItem* inWindow = nullptr)
    {
        // Kept guarded: the pause and the scrolls run the event loop.
        const QPointer<QQuickItem> shown = inWindow;
        const QPointer<QQuickWindow> window = inWindow ? inWindow->window() : scene().window();
        pause(std::chrono::milliseconds(300));
        ASSERT_TRUE(window);
        // The long editors make their rows and cards as they are scrolled to: each is laid out and checked there.
        QStringList faults;
        testing_support::visitEachScrolledToPart(window->contentItem(), [&] {
            if (!window) return true;
            for (const QString& fault : testing_support::layoutFaults(window))
                if (!faults.contains(fault)) faults.append(fault);
            return false;
        });
        ASSERT_TRUE(window);
        EXPECT_TRUE(faults.isEmpty()) << state.toStdString() << " at " << window->width() << "x" << window->height()
                                      << ":\n"
                                      << faults.join('\n').toStdString();
        screenshot(state, shown ? shown.data() : window->contentItem());
    }

    /// The named section cards that show all take the whole width of the named pane they scroll in: one
    /// width for every card of the pane, however wide the window.
    static void expectOneCardWidth(const QString& paneName, const QStringList& cardNames)
    {
        QQuickItem* pane = itemInAnyWindow(paneName);
        ASSERT_TRUE(pane) << paneName.toStdString() << " shows";
        const qreal paneWidth = pane->property("availableWidth").toReal();
        bool shown = false;
        for (const QString& name : cardNames) {
            QQuickItem* card = itemInAnyWindow(name);
            // A card made on the screen's demand is named by its loader; one not made yet is no card.
            if (card && card->inherits("QQuickLoader")) card = card->property("item").value<QQuickItem*>();
            if (!card || !card->isVisible()) continue;
            shown = true;
            EXPECT_NEAR(card->width(), paneWidth, 0.5)
                << name.toStdString() << " takes the width of " << paneName.toStdString();
        }
        EXPECT_TRUE(shown) << "no card shows";
    }

    /// Scrolls the named item into view and saves a screenshot of its window, as the seller sees it there.
    void screenshotShowing(const QString& state, const QString& objectName)
    {
        scrollIntoView(waitForItem(objectName));
        pause(std::chrono::milliseconds(200));
        // Found again after the scroll and the pause, which can make it anew.
        QQuickItem* item = waitForItem(objectName);
        ASSERT_TRUE(item) << objectName.toStdString() << " shows";
        screenshot(state, item);
    }

    /// Every shown item of `window` named `objectName`, in the order of the item tree.
    static std::vector<QQuickItem*> shownItemsNamed(QQuickWindow* window, const QString& objectName)
    {
        std::vector<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            if (item->objectName() == objectName) found.push_back(item);
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(window->contentItem());
        return found;
    }

    /// Scrolls every pane around `item` until its bottom edge lies just above the pane's, where the least
    /// room is left below it.
    void placeNearTheBottomOfItsPanes(QQuickItem* item)
    {
        for (QQuickItem* pane = item->parentItem(); pane; pane = pane->parentItem()) {
            if (!pane->inherits("QQuickFlickable")) continue;
            const qreal room = pane->property("contentHeight").toReal() - pane->height();
            if (room <= 0) continue;
            auto* content = pane->property("contentItem").value<QQuickItem*>();
            const qreal bottom = item->mapToItem(content, QPointF(0, item->height())).y();
            pane->setProperty("contentY", std::clamp(bottom - pane->height() + 12.0, 0.0, room));
        }
        const QPointer<QQuickItem> placed(item);
        pause(std::chrono::milliseconds(150));
        // Its pane lays it out at the place scrolled to on a frame of its own,
        // which a busy machine draws late: a click before that misses it.
        if (placed && placed->window()) testing_support::waitUntilStill(placed, std::chrono::seconds(30));
    }

    /// Runs the event loop until every row `list` shows stands where it stood a drawn frame before: a list
    /// lays its rows out, and moves those it makes or reuses, on frames of its own. False when it went.
    static bool waitUntilRowsStill(QQuickItem* list)
    {
        const QPointer<QQuickItem> watched = list;
        std::optional<std::vector<QRectF>> last;
        for (int frame = 0; frame < 200 && watched; ++frame) {
            std::vector<QRectF> rows;
            auto* content = watched->property("contentItem").value<QQuickItem*>();
            for (QQuickItem* row : content ? content->childItems() : QList<QQuickItem*>()) {
                if (row->isVisible()) rows.push_back(row->mapRectToScene(row->boundingRect()));
            }
            if (last == rows) return true;
            last = std::move(rows);
            // The list stands still itself: this draws one frame.
            if (!testing_support::waitUntilStill(watched)) return false;
        }
        return false;
    }

    /// Opens each location picker that shows in the window of `inWindow` (the main window without one),
    /// its field placed near the bottom of its pane, and expects the popover inside the window, its list
    /// showing its bar when it holds more than it shows and its last option reachable inside the window.
    /// A screenshot of the first opened: "<state>-location-picker".
    void expectLocationPickersInside(const QString& state, QQuickItem* inWindow = nullptr)
    {
        const QPointer<QQuickWindow> window = inWindow ? inWindow->window() : scene().window();
        std::vector<QPointer<QQuickItem>> fields;
        for (QQuickItem* field : shownItemsNamed(window, QStringLiteral("locationField"))) fields.emplace_back(field);
        EXPECT_FALSE(fields.empty()) << state.toStdString() << ": no location picker shows";
        for (std::size_t index = 0; index < fields.size(); ++index) {
            // A long editor unmakes the parts scrolled far away.
            QPointer<QQuickItem> field = fields[index];
            if (!field) continue;
            SCOPED_TRACE(state.toStdString() + ", location picker " + std::to_string(index));
            placeNearTheBottomOfItsPanes(field);
            // A part scrolled away leaves the scene at once and is deleted later.
            if (!field || field->window() != window) continue;
            click(field);
            ASSERT_TRUE(field && window) << "the field went with the click";
            const QPointer<QObject> popover = testing_support::findMadeObject(field, QStringLiteral("locationPopover"));
            ASSERT_TRUE(popover);
            // Opened once its opening transition has run, however slowly the frames come.
            ASSERT_TRUE(
                waitUntil([&] { return popover && popover->property("opened").toBool(); }, std::chrono::seconds(30)))
                << "the popover opens";
            // Its list lays its options out on frames of its own, which a busy machine draws late: looked at once
            // its rows stand where they stood a frame before.
            pause(std::chrono::milliseconds(200));
            ASSERT_TRUE(popover && field && window) << "the picker went while its list was laid out";
            const auto optionsList = [&]() -> QQuickItem* {
                auto* shown = popover ? popover->property("contentItem").value<QQuickItem*>() : nullptr;
                return shown ? qobject_cast<QQuickItem*>(
                                   testing_support::findMadeObject(shown, QStringLiteral("locationOptions")))
                             : nullptr;
            };
            ASSERT_TRUE(waitUntilRowsStill(optionsList())) << "the list of options comes to rest";
            ASSERT_TRUE(popover && field && window) << "the picker went while its list was laid out";
            const QStringList faults = testing_support::popupsPastTheWindow(window) +
                                       testing_support::hiddenOverflow(window) +
                                       testing_support::barsWithNothingToScroll(window) +
                                       testing_support::overlappingControls(window);
            EXPECT_TRUE(faults.isEmpty())
                << state.toStdString() << " at " << window->width() << "x" << window->height() << ":\n"
                << faults.join('\n').toStdString();
            if (index == 0) screenshot(state + QStringLiteral("-location-picker"), window->contentItem());
            auto* content = popover->property("contentItem").value<QQuickItem*>();
            // Its search field is rounded as the field it opened from is.
            auto* search = qobject_cast<QQuickItem*>(
                testing_support::findMadeObject(content, QStringLiteral("locationSearchField")));
            ASSERT_TRUE(search);
            auto* searchBox = search->property("background").value<QQuickItem*>();
            auto* fieldBox = field->property("background").value<QQuickItem*>();
            ASSERT_TRUE(searchBox && fieldBox);
            EXPECT_EQ(searchBox->property("radius").toReal(), fieldBox->property("radius").toReal())
                << "the search field's corners";
            const QPointer<QQuickItem> options = qobject_cast<QQuickItem*>(
                testing_support::findMadeObject(content, QStringLiteral("locationOptions")));
            ASSERT_TRUE(options);
            options->setProperty("contentY",
                                 std::max(0.0, options->property("contentHeight").toReal() - options->height()));
            pause(std::chrono::milliseconds(100));
            ASSERT_TRUE(waitUntilRowsStill(options)) << "the list of options comes to rest at its end";
            ASSERT_TRUE(options && window) << "the list went while it scrolled to its end";
            const QRectF list = options->mapRectToScene(options->boundingRect());
            EXPECT_LE(list.bottom(), window->height() + 1.0) << "the list's last option lies inside the window";
            EXPECT_GE(list.top(), -1.0);
            if (index == 0) screenshot(state + QStringLiteral("-location-picker-last-options"), window->contentItem());
            if (popover) QMetaObject::invokeMethod(popover, "close");
            ASSERT_TRUE(waitUntil([&] { return !popover || !popover->property("visible").toBool(); }));
        }
    }

    /// Expects the sheet's window at the size it asks for (`asked`; a side of
    /// 0: as its content asks) wherever its screen has room, and no larger than
    /// the room where it has not, its minimum size no larger than the room and
    /// its frame inside the screen's available area. The room: the available
    /// area less the window manager's frame.
    static void expectFitsItsScreen(const QString& state, QQuickWindow* sheet, QSize asked)
    {
        ASSERT_TRUE(sheet && sheet->screen()) << state.toStdString();
        const QRect available = sheet->screen()->availableGeometry();
        const QSize room = available.size().shrunkBy(sheet->frameMargins());
        const auto text = [](const QRect& rect) {
            return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) +
                   "x" + std::to_string(rect.height());
        };
        EXPECT_TRUE(available.contains(sheet->frameGeometry()))
            << state.toStdString() << " lies on the screen: its frame " << text(sheet->frameGeometry())
            << ", the screen's available area " << text(available);
        if (asked.width() > 0) {
            EXPECT_EQ(sheet->width(), std::min(asked.width(), room.width())) << state.toStdString();
        }
        if (asked.height() > 0) {
            EXPECT_EQ(sheet->height(), std::min(asked.height(), room.height())) << state.toStdString();
        }
        EXPECT_LE(sheet->minimumWidth(), room.width()) << state.toStdString();
        EXPECT_LE(sheet->minimumHeight(), room.height()) << state.toStdString();
    }

    /// Clicks `opener` and waits for the sheet that shows `shownItem` in a
    /// window of its own; that item, or nullptr (with a failure and a
    /// screenshot of what shows instead).
    QQuickItem* openSheet(const QString& state, QQuickItem* opener, const QString& shownItem)
    {
        EXPECT_TRUE(opener) << state.toStdString() << ": no opener shows";
        if (!opener) return nullptr;
        const QPointer<QQuickItem> guardedOpener = opener;
        scrollIntoView(guardedOpener);
        EXPECT_TRUE(guardedOpener) << state.toStdString() << ": the opener went with its scroll";
        if (!guardedOpener) return nullptr;
        click(guardedOpener);
        QQuickItem* shown = waitForItem(shownItem, std::chrono::seconds(10));
        if (!shown) screenshot(state + QStringLiteral("-never-shown"));
        EXPECT_TRUE(shown) << state.toStdString() << ": " << shownItem.toStdString() << " never shows";
        if (!shown) return nullptr;
        EXPECT_NE(shown->window(), scene().window()) << state.toStdString() << " opens as a window of its own";
        return shown;
    }

    /// Closes the sheet that shows `shownItem` with Escape, as the seller does.
    void closeSheetWithEscape(const QString& state, const QString& shownItem)
    {
        QQuickItem* shown = itemInAnyWindow(shownItem);
        ASSERT_TRUE(shown) << state.toStdString();
        const QPointer<QQuickWindow> sheet = shown->window();
        sheet->requestActivate();
        waitUntil([&] { return QGuiApplication::focusWindow() == sheet; });
        pressKey(Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* still = itemInAnyWindow(shownItem);
            return !still || still->window() == scene().window() || !still->window()->isVisible();
        })) << state.toStdString()
            << " closes on Escape";
    }

    /// How many lists each sheet opened, by state.
    std::map<QString, int> listsOpened;

    /// Opens a sheet with `opener`, expects it to fit its screen at `asked` (expectFitsItsScreen) and
    /// checks it once `shownItem` shows, then with each of its lists open; leaves it open.
    void expectSheetLaidOut(const QString& state, QQuickItem* opener, const QString& shownItem, QSize asked)
    {
        QQuickItem* shown = openSheet(state, opener, shownItem);
        if (!shown) return;
        expectFitsItsScreen(state, shown->window(), asked);
        expectLaidOut(state, shown);
        // Found again: the layout check scrolled the sheet through its parts.
        shown = itemInAnyWindow(shownItem);
        ASSERT_TRUE(shown) << state.toStdString() << ": " << shownItem.toStdString() << " went";
        listsOpened[state] = expectEachListInside(state, shown);
    }
    /// The same with the opener named, then closes the sheet with Escape.
    void expectSheetLaidOutAndClose(const QString& state, const QString& opener, const QString& shownItem, QSize asked)
    {
        QQuickItem* item = waitForItem(opener);
        ASSERT_TRUE(item) << state.toStdString() << ": nothing named " << opener.toStdString() << " shows";
        expectSheetLaidOutAndClose(state, item, shownItem, asked);
    }
    void expectSheetLaidOutAndClose(const QString& state, QQuickItem* opener, const QString& shownItem, QSize asked)
    {
        ASSERT_NO_FATAL_FAILURE(expectSheetLaidOut(state, opener, shownItem, asked));
        closeSheetWithEscape(state, shownItem);
    }

    /// Opens, one at a time, each menu and popover of the window of `inWindow` that its button opens,
    /// and the first drop-down list of each kind that opens in place below its field, and expects each
    /// inside the window, over no other control and showing its bar when it holds more than it shows.
    /// Location pickers are tried low in their panes by expectLocationPickersInside.
    /// How many opened.
    int expectEachListInside(const QString& state, QQuickItem* inWindow)
    {
        // The window stays while its lists open and close; guarded all the same, as the loop runs between.
        const QPointer<QQuickWindow> window = inWindow->window();
        int opened = 0;
        std::set<const QObject*> tried;
        const auto openEach = [&] {
            // A popup belongs to the item it is declared in; delegates of lists are not the QObject children
            // of their list, so the search goes down the items.
            std::vector<QPointer<QObject>> popups;
            const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
                if (!item->isVisible()) return;
                for (QObject* child : item->children())
                    if (child->inherits("QQuickPopup") && tried.insert(child).second) popups.emplace_back(child);
                for (QQuickItem* child : item->childItems()) walk(child);
            };
            if (!window) return true;
            walk(window->contentItem());
            for (const QPointer<QObject>& popup : popups) {
                if (!popup || popup->inherits("QQuickDialog") || popup->inherits("QQuickToolTip") ||
                    popup->objectName() == QLatin1String("locationPopover"))
                    continue;
                QPointer<QQuickItem> opener = popup->property("parent").value<QQuickItem*>();
                if (!opener || !opener->isVisible() || !opener->isEnabled() || opener->width() <= 0) continue;
                if (!opener->inherits("QQuickAbstractButton") && !opener->inherits("QQuickComboBox")) continue;
                const QString openerName = testing_support::describeItem(opener);
                scrollIntoView(opener);
                if (!opener || opener->window() != window) continue;
                click(opener);
                if (!waitUntil([&] { return popup && popup->property("opened").toBool(); },
                               std::chrono::milliseconds(800)))
                    continue;
                pause(std::chrono::milliseconds(150));
                if (!window) return true;
                const QStringList faults = testing_support::popupsPastTheWindow(window) +
                                           testing_support::hiddenOverflow(window) +
                                           testing_support::barsWithNothingToScroll(window) +
                                           testing_support::menusOutOfModelOrder(window);
                EXPECT_TRUE(faults.isEmpty())
                    << state.toStdString() << ", the list of " << openerName.toStdString() << ":\n"
                    << faults.join('\n').toStdString();
                if (opened++ == 0) screenshot(state + QStringLiteral("-list-open"), window->contentItem());
                if (popup) QMetaObject::invokeMethod(popup, "close");
                waitUntil([&] { return !popup || !popup->property("visible").toBool(); });
            }
            return false;
        };
        // The long forms make their parts as they are scrolled to.
        testing_support::visitEachScrolledToPart(window->contentItem(), openEach);
        if (!window) {
            ADD_FAILURE() << state.toStdString() << ": the window went while its lists opened";
            return opened;
        }
        // The drop-down lists that open in place, below their field: the first of each kind the sheet shows.
        std::vector<QPointer<QQuickItem>> chevrons;
        bool searchable = false;
        bool massUpdate = false;
        const std::function<void(QQuickItem*)> findChevrons = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            const QString name = item->objectName();
            if (item->isEnabled() && name == QLatin1String("searchableDropdownChevron") && !searchable) {
                searchable = true;
                chevrons.emplace_back(item);
            } else if (item->isEnabled() && name.endsWith(QLatin1String("|chevron")) && !massUpdate) {
                massUpdate = true;
                chevrons.emplace_back(item);
            }
            for (QQuickItem* child : item->childItems()) findChevrons(child);
        };
        findChevrons(window->contentItem());
        for (const QPointer<QQuickItem>& chevron : chevrons) {
            if (!chevron || !window) continue;
            const QString name = testing_support::describeItem(chevron);
            scrollIntoView(chevron);
            if (!chevron) continue;
            click(chevron);
            pause(std::chrono::milliseconds(250));
            if (!window) break;
            const QStringList faults = testing_support::popupsPastTheWindow(window) +
                                       testing_support::hiddenOverflow(window) +
                                       testing_support::barsWithNothingToScroll(window) +
                                       testing_support::overlappingControls(window);
            EXPECT_TRUE(faults.isEmpty()) << state.toStdString() << ", the list of " << name.toStdString() << ":\n"
                                          << faults.join('\n').toStdString();
            if (opened++ == 0) screenshot(state + QStringLiteral("-list-open"), window->contentItem());
            if (chevron) click(chevron);
        }
        return opened;
    }

private:
    /// GetItem's answer: the graded card, with its own shipping and return
    /// terms or with the seller's business policies.
    static std::string getItem(bool onBusinessPolicies, const std::vector<Url>& pictures)
    {
        std::string pictureDetails;
        for (const Url& picture : pictures) pictureDetails += "<PictureURL>" + picture.string() + "</PictureURL>";
        if (!pictureDetails.empty()) pictureDetails = "<PictureDetails>" + pictureDetails + "</PictureDetails>";
        const std::string id = onBusinessPolicies ? businessListingID : legacyListingID;
        const std::string terms =
            onBusinessPolicies
                ? "<SellerProfiles><SellerShippingProfile><ShippingProfileID>6200001</ShippingProfileID>"
                  "<ShippingProfileName>Ground 2 days</ShippingProfileName></SellerShippingProfile>"
                  "<SellerReturnProfile><ReturnProfileID>6200003</ReturnProfileID><ReturnProfileName>30 days buyer "
                  "pays</ReturnProfileName></SellerReturnProfile><SellerPaymentProfile><PaymentProfileID>6200002"
                  "</PaymentProfileID><PaymentProfileName>Immediate pay</PaymentProfileName>"
                  "</SellerPaymentProfile></SellerProfiles>"
                : "<ShippingDetails><ShippingServiceOptions><ShippingService>USPSGroundAdvantage</ShippingService>"
                  "<ShippingServiceCost currencyID=\"USD\">4.50</ShippingServiceCost><ShippingServicePriority>1"
                  "</ShippingServicePriority></ShippingServiceOptions><ShippingServiceOptions><ShippingService>"
                  "USPSPriority</ShippingService><ShippingServiceCost currencyID=\"USD\">9.95</ShippingServiceCost>"
                  "<ShippingServicePriority>2</ShippingServicePriority></ShippingServiceOptions><ShippingType>Flat"
                  "</ShippingType></ShippingDetails><ReturnPolicy><RefundOption>MoneyBack</RefundOption>"
                  "<ReturnsWithinOption>Days_30</ReturnsWithinOption><ReturnsAcceptedOption>ReturnsAccepted"
                  "</ReturnsAcceptedOption><ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption></ReturnPolicy>";
        return FakeEbayTrading::answer(
            "GetItem", "Success",
            "<Item><ItemID>" + id + "</ItemID><Title>1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10</Title><SKU>QM-" +
                id +
                "</SKU><ListingType>FixedPriceItem</ListingType><ListingDuration>GTC</ListingDuration>"
                "<Country>US</Country><Currency>USD</Currency><Location>Portland, OR</Location>"
                "<PostalCode>97201</PostalCode><PrimaryCategory><CategoryID>183454</CategoryID><CategoryName>"
                "Sports Mem, Cards &amp; Fan Shop:Sports Trading Cards:Trading Card Singles</CategoryName>"
                "</PrimaryCategory><Quantity>1</Quantity><SellingStatus><CurrentPrice currencyID=\"USD\">249.50"
                "</CurrentPrice><QuantitySold>0</QuantitySold><ListingStatus>Active</ListingStatus></SellingStatus>"
                "<ConditionID>2750</ConditionID><ConditionDisplayName>Graded</ConditionDisplayName>"
                "<ConditionDescriptors><ConditionDescriptor><Name>27501</Name><Value>275010</Value>"
                "</ConditionDescriptor><ConditionDescriptor><Name>27502</Name><Value>275020</Value>"
                "</ConditionDescriptor></ConditionDescriptors><ItemSpecifics><NameValueList><Name>Sport</Name>"
                "<Value>Baseball</Value></NameValueList></ItemSpecifics>" +
                terms + "<Description><![CDATA[<p>Rookie card, graded PSA 10.</p>]]></Description>" + pictureDetails +
                "<DispatchTimeMax>2</DispatchTimeMax></Item>");
    }
};

} // namespace quendral::test_support
