// Every sheet of the main window opened the way a seller opens it, from each
// place that opens it, in the real window: the sheet's window comes up with
// what it cannot work without, its main action does its work (against the
// loopback fakes where it reaches eBay), and no QML warning is reported on the
// way. One table of roads per workspace, each in one window.

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"
#include "QuendralMornex/RunActivity/RunFilesSheet.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/FakeEbayPictures.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct SheetOpenersSceneTest : ::testing::Test, test_support::SeededWorkspace {
    FakeEbayPictures pictures{ebay};

    SheetOpenersSceneTest() : SeededWorkspace(QStringLiteral("SheetOpeners"))
    {
        int width = 480;
        for (const char* side : {"front", "back"}) {
            const Bytes jpeg = test::jpegPhoto(width += 32, 360);
            listingPictures.push_back(pictures.add("/images/g/" + std::string(side) + "/s-l1600.jpg", "image/jpeg",
                                                   std::string(jpeg.begin(), jpeg.end())));
        }
        trading.setAnswer("ReviseFixedPriceItem",
                          FakeEbayTrading::answer("ReviseFixedPriceItem", "Success",
                                                  std::string("  <ItemID>") + legacyListingID + "</ItemID>"));
    }

    /// One way to a sheet: how the seller opens it, an item its window shows,
    /// the objects its window must hold from its opener (by property name),
    /// its main action and what holds once that is done.
    struct Road {
        const char* name;
        std::function<void()> open;
        QString shownItem;
        std::vector<const char*> needs;
        std::function<void()> action;
        std::function<bool()> done;
    };

    /// How long a step may take before the test gives up on it: reached only
    /// when the step never comes, however loaded the machine is.
    static constexpr std::chrono::seconds farTimeOut{60};

    /// The named item once it shows, or nullptr; "owner/name" is the item inside the named owner.
    QQuickItem* shownNamed(const QString& name)
    {
        QQuickItem* item = nullptr;
        waitUntil([&] { return (item = shownNow(name)) != nullptr; }, farTimeOut);
        return item;
    }
    /// The named item if it shows now, or nullptr; "owner/name" as above.
    static QQuickItem* shownNow(const QString& name)
    {
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        QQuickItem* item = slash < 0 ? itemInAnyWindow(name) : itemInside(name.left(slash), name.mid(slash + 1));
        return item && item->isVisible() ? item : nullptr;
    }
    /// Clicks the named item as the seller does: once it shows, takes clicks
    /// (a refresh that has told its end may still be finishing, its button
    /// not yet enabled) and stands still; a button must have taken the click.
    void clickNamed(const QString& name)
    {
        // Found again after each wait, which can make it anew (a row of a list refreshed).
        for (int look = 0; look < 3; ++look) {
            QPointer<QQuickItem> item = shownNamed(name);
            ASSERT_TRUE(item) << "nothing named " << name.toStdString() << " shows";
            ASSERT_TRUE(waitUntil(
                [&] {
                    if (!item) item = shownNow(name);
                    return item && item->isEnabled();
                },
                farTimeOut))
                << name.toStdString() << " never took clicks";
            scrollIntoView(item);
            if (item) testing_support::waitUntilStill(item);
            // An item unmade leaves its window at once and is deleted later.
            if (!item || !item->window()) continue;
            const bool button = item->metaObject()->indexOfSignal("clicked()") >= 0;
            QSignalSpy clicked(item, button ? SIGNAL(clicked()) : SIGNAL(destroyed()));
            click(item);
            if (button) {
                EXPECT_EQ(clicked.count(), 1) << name.toStdString() << " did not take the click";
            }
            return;
        }
        FAIL() << name.toStdString() << " was made anew at each of three looks";
    }
    /// Clicks the named items in turn, each once it shows.
    std::function<void()> clicks(std::vector<QString> names)
    {
        return [this, names] {
            for (const QString& name : names) ASSERT_NO_FATAL_FAILURE(clickNamed(name));
        };
    }
    /// Clicks into the named field and types `text` over what it holds.
    void typeOver(const QString& name, const QString& text)
    {
        scrollIntoView(shownNamed(name));
        // Found again after the scroll, which can make it anew.
        QQuickItem* field = shownNamed(name);
        ASSERT_TRUE(field) << "no field named " << name.toStdString() << " shows";
        ASSERT_NO_FATAL_FAILURE(typeInto(field, QString()));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeText(text);
    }

    /// Mass Update's price switched on, typed, saved and applied.
    void applyMassUpdatePrice(const QString& price)
    {
        ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("massUpdateEnable:Price")));
        ASSERT_NO_FATAL_FAILURE(typeOver(QStringLiteral("massUpdateText:Price"), price));
        ASSERT_NO_FATAL_FAILURE(
            clicks({QStringLiteral("massUpdateSaveButton"), QStringLiteral("massUpdateApplyButton")})());
    }
    /// The category at `path` found by `search` and chosen in the category picker.
    void chooseCategory(const QString& search, const QString& path)
    {
        ASSERT_NO_FATAL_FAILURE(typeOver(QStringLiteral("categoryPickerSearchField"), search));
        ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("categoryRowButton:") + path));
    }

    /// What the window holds in its property of that name, when that is an object.
    static QObject* held(QObject* window, const char* property)
    {
        return window ? window->property(property).value<QObject*>() : nullptr;
    }

    /// Every window of the application that shows over the main window.
    std::vector<QQuickWindow*> sheetWindows()
    {
        std::vector<QQuickWindow*> shown;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            if (quick && quick->isVisible() && quick != scene().window()) shown.push_back(quick);
        }
        return shown;
    }
    /// Closes whatever the road left open, the innermost sheet first, as the window's close button does.
    void closeEverySheet()
    {
        for (int attempt = 0; attempt < 8; ++attempt) {
            const std::vector<QQuickWindow*> shown = sheetWindows();
            if (shown.empty()) return;
            QPointer<QQuickWindow> innermost = shown.front();
            for (QQuickWindow* window : shown) {
                const bool hostsAnother = std::any_of(shown.begin(), shown.end(), [window](QQuickWindow* other) {
                    return other->transientParent() == window;
                });
                if (!hostsAnother) innermost = window;
            }
            innermost->close();
            waitUntil([&] { return !innermost || !innermost->isVisible(); });
        }
        ADD_FAILURE() << "a sheet would not close";
    }

    void travel(const Road& road)
    {
        SCOPED_TRACE(road.name);
        const qsizetype problemsBefore = scene().problems().size();
        ASSERT_NO_FATAL_FAILURE(road.open());
        const QPointer<QQuickItem> shown = waitForItem(road.shownItem, farTimeOut);
        ASSERT_TRUE(shown) << road.shownItem.toStdString() << " never shows";
        QQuickWindow* sheet = shown->window();
        ASSERT_NE(sheet, scene().window()) << "the sheet is a window of its own";
        for (const char* need : road.needs) EXPECT_TRUE(held(sheet, need)) << "the sheet has no " << need;
        pause(150ms);
        ASSERT_TRUE(shown) << road.shownItem.toStdString() << " went before its screenshot";
        screenshot(QString::fromLatin1(road.name), shown);
        ASSERT_NO_FATAL_FAILURE(road.action());
        EXPECT_TRUE(waitUntil(road.done, farTimeOut)) << "the main action did not do its work";

        closeEverySheet();
        const QStringList problems = scene().problems().mid(problemsBefore);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }

    int succeededLocks(AppOperationKind kind)
    {
        return static_cast<int>(std::count_if(
            store().operationLocks().begin(), store().operationLocks().end(), [kind](const AppOperationLock& lock) {
                return lock.kind == kind && lock.status.kind == AppOperationStatus::Kind::succeeded;
            }));
    }
    static RunFilesSheet* runFiles(const QString& shownItem)
    {
        QQuickItem* shown = itemInAnyWindow(shownItem);
        return shown ? qobject_cast<RunFilesSheet*>(held(shown->window(), "backend")) : nullptr;
    }
    /// The photo the lightbox that shows is on, or -1.
    static int lightboxIndex()
    {
        QQuickItem* content = itemInAnyWindow(QStringLiteral("lightboxContent"));
        auto* model = content ? qobject_cast<PhotoLightboxModel*>(held(content->window(), "model")) : nullptr;
        return model ? model->selectedIndex() : -1;
    }
    bool sheetUp(SheetRouter::Sheet sheet) { return view().sheets()->isPresented(sheet); }
    const ShellViewState& shell() { return view().viewState().shellState(); }

    /// Clicks the account data link of the profile's draft defaults note, where its text shows.
    void clickAccountDataLink()
    {
        scrollIntoView(waitForItem(QStringLiteral("ebayDraftDefaultsNote")));
        // Found again after the scroll, which can make it anew.
        QQuickItem* note = waitForItem(QStringLiteral("ebayDraftDefaultsNote"));
        ASSERT_TRUE(note) << "the draft defaults note shows";
        for (qreal y = 2; y < note->height(); y += 4) {
            for (qreal x = 2; x < note->width(); x += 6) {
                QString link;
                QMetaObject::invokeMethod(note, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (link.isEmpty()) continue;
                QTest::mouseClick(note->window(), Qt::LeftButton, Qt::NoModifier,
                                  note->mapToScene(QPointF(x, y)).toPoint());
                pause(30ms);
                return;
            }
        }
        ADD_FAILURE() << "the note shows no link";
    }

    static std::vector<EbayPricingCompSnapshot> comps()
    {
        return {{.itemID = "v1|204511|0",
                 .title = "Zenith H500, working",
                 .analyzedPrice = "145.00",
                 .source = "keyword",
                 .pricingBasis = "known_total"},
                {.itemID = "v1|204512|0",
                 .title = "Zenith Trans-Oceanic, restored",
                 .analyzedPrice = "189.00",
                 .source = "keyword",
                 .pricingBasis = "known_total"}};
    }
    /// The published records, each with three archived photos.
    void publishRecordsWithPhotos()
    {
        publishRecords();
        const auto folder = store().backings().publishedDraftImagesFolder;
        files::createDirectories(folder);
        std::vector<PublishedDraftRecord> records = store().drafts()->publishedDrafts();
        for (PublishedDraftRecord& record : records) {
            for (int index = 0; index < 3; ++index) {
                const std::string stored = Uuid::random().uuidString() + ".jpg";
                files::writeAtomically(folder / stored, test::jpegPhoto(300 + 20 * index, 240));
                record.images.emplace_back(Uuid::random(), "photo-" + std::to_string(index) + ".jpg", stored);
            }
        }
        store().drafts()->setPublishedDrafts(std::move(records));
    }
};

TEST_F(SheetOpenersSceneTest, TheProfileAccountDataAndRunFileSheets)
{
    launch();
    prepareSeller();
    // Bound as a launch binds it: the profile then holds the workspace's session, which its Save keeps.
    store().rebuildSellerWorkspaceBackings();
    files::writeAtomically(store().locations().logsDirectoryPath / "run-20261228-091500.log",
                           "=== Draft Builder Run Started ===\nGroups: 2\n");
    files::writeAtomically(store().locations().resultsDirectoryPath / "run-20261228-091500.csv",
                           "item,price\nZenith radio,145.00\n");

    const std::vector<Road> roads{
        {"profile-from-sidebar",
         clicks({QStringLiteral("sidebarTool_profile")}),
         QStringLiteral("profileSectionsScroller"),
         {"router", "profileSheet"},
         clicks({QStringLiteral("saveProfileButton")}),
         [&] { return !sheetUp(SheetRouter::ProfileSheet); }},
        {"account-data-from-sidebar",
         clicks({QStringLiteral("sidebarTool_ebayAccount")}),
         QStringLiteral("accountDataContent"),
         {"router", "store"},
         clicks({QStringLiteral("refreshFromEbayButton")}),
         [&] { return succeededLocks(AppOperationKind::syncEbayAccountData) == 1; }},
        {"account-data-from-profile",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("sidebarTool_profile")));
             ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("ebayDraftDefaultsSectionHeader")));
             ASSERT_NO_FATAL_FAILURE(clickAccountDataLink());
         },
         QStringLiteral("accountDataContent"),
         {"router", "store"},
         clicks({QStringLiteral("refreshFromEbayButton")}),
         [&] { return succeededLocks(AppOperationKind::syncEbayAccountData) == 2; }},
        {"account-data-from-activity-centre",
         [&] {
             std::string id;
             for (const AppOperationLock& lock : store().operationLocks())
                 if (lock.kind == AppOperationKind::syncEbayAccountData) id = lock.id.uuidString();
             ASSERT_FALSE(id.empty()) << "the refreshes left their operation";
             ASSERT_NO_FATAL_FAILURE(
                 clicks({QStringLiteral("activityButton"), QStringLiteral("reveal_") + QString::fromStdString(id)})());
         },
         QStringLiteral("accountDataContent"),
         {"router", "store"},
         clicks({QStringLiteral("refreshFromEbayButton")}),
         [&] { return succeededLocks(AppOperationKind::syncEbayAccountData) == 3; }},
        {"run-logs-from-sidebar",
         clicks({QStringLiteral("sidebarTool_runLogs")}),
         QStringLiteral("runFilesTitle"),
         {"router", "backend"},
         clicks({QStringLiteral("runFileRow_0")}),
         [&] {
             RunFilesSheet* sheet = runFiles(QStringLiteral("runFilesTitle"));
             return sheet && sheet->previewTitle().endsWith(QStringLiteral(".log")) && sheet->preview()->rowCount() > 0;
         }},
        {"run-results-from-sidebar",
         clicks({QStringLiteral("sidebarTool_runResults")}),
         QStringLiteral("runFilesTitle"),
         {"router", "backend"},
         clicks({QStringLiteral("runFileRow_0")}),
         [&] {
             RunFilesSheet* sheet = runFiles(QStringLiteral("runFilesTitle"));
             return sheet && sheet->previewTitle() == QStringLiteral("run-20261228-091500.csv") &&
                    sheet->preview()->rowCount() > 0;
         }},
    };
    for (const Road& road : roads) ASSERT_NO_FATAL_FAILURE(travel(road));
}

TEST_F(SheetOpenersSceneTest, TheRunSetupItsTemplatesAndItsCategoryPicker)
{
    launch();
    prepareSeller();
    const auto made = store().runs()->saveRunSetupTemplate(
        "Graded cards", false, RunSessionConfiguration::generalItemIdentification(), std::nullopt);
    ASSERT_TRUE(made);
    const QString useTemplate[] = {QStringLiteral("landingTemplateButton"),
                                   QStringLiteral("templatePickerRow:Graded lots"),
                                   QStringLiteral("templatePickerUseSelected")};
    const auto templateNamed = [&](const std::string& name) {
        const auto& all = store().runs()->runSetupTemplates();
        return std::any_of(all.begin(), all.end(), [&](const RunSetupTemplate& saved) { return saved.name == name; });
    };

    click(QStringLiteral("sidebarItem_draftBuilder"));
    const std::vector<Road> roads{
        {"template-rename-from-template-picker",
         clicks({useTemplate[0], QStringLiteral("templatePickerRowMenuButton:Graded cards"),
                 QStringLiteral("templatePickerRenameItem:Graded cards")}),
         QStringLiteral("templateNameField"),
         {"nameSheet"},
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeOver(QStringLiteral("templateNameField"), QStringLiteral("Graded lots")));
             ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("templateNameConfirm")));
         },
         [&] { return templateNamed("Graded lots"); }},
        {"template-picker-from-landing",
         clicks({useTemplate[0]}),
         QStringLiteral("templatePickerTitle"),
         {"router", "picker"},
         clicks({useTemplate[1], useTemplate[2]}),
         [&] {
             return !sheetUp(SheetRouter::RunSetupTemplatePickerSheet) && sheetUp(SheetRouter::RunSetupSheet) &&
                    itemInAnyWindow(QStringLiteral("runSetupTemplateBanner"));
         }},
        {"run-setup-from-template-picker",
         clicks({useTemplate[0], useTemplate[1], useTemplate[2]}),
         QStringLiteral("runSetupContinueButton"),
         {"router", "contentView"},
         clicks({QStringLiteral("runSetupContinueButton")}),
         [&] { return !sheetUp(SheetRouter::RunSetupSheet) && shell().hasCompletedWorkflowSetup; }},
        {"run-setup-from-action-bar",
         clicks({QStringLiteral("runAction_setup")}),
         QStringLiteral("runSetupContinueButton"),
         {"router", "contentView"},
         clicks({QStringLiteral("runSetupContinueButton")}),
         [&] { return !sheetUp(SheetRouter::RunSetupSheet); }},
        {"template-name-from-run-setup",
         clicks({QStringLiteral("runAction_setup"), QStringLiteral("runSetupSaveAsNewButton")}),
         QStringLiteral("templateNameField"),
         {"nameSheet"},
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeOver(QStringLiteral("templateNameField"), QStringLiteral("Weekly lots")));
             ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("templateNameConfirm")));
         },
         [&] { return templateNamed("Weekly lots"); }},
        {"category-picker-from-run-setup",
         clicks({QStringLiteral("runAction_setup"), QStringLiteral("categoryPickerField/pickerFieldButton")}),
         QStringLiteral("categoryPickerSearchField"),
         {"picker"},
         [&] {
             chooseCategory(QStringLiteral("lamps"),
                            QStringLiteral("Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps"));
         },
         [&] { return shell().runSetupPreferredCategoryID == "112581"; }},
        {"run-setup-from-landing",
         clicks({QStringLiteral("sidebarItem_fastID"), QStringLiteral("landingLaunchButton")}),
         QStringLiteral("runSetupContinueButton"),
         {"router", "contentView"},
         clicks({QStringLiteral("runSetupContinueButton")}),
         [&] { return !sheetUp(SheetRouter::RunSetupSheet) && shell().mainScreenMode == MainScreenMode::fastID; }},
    };
    for (const Road& road : roads) ASSERT_NO_FATAL_FAILURE(travel(road));
}

TEST_F(SheetOpenersSceneTest, TheDraftAndListingSheets)
{
    launch();
    PricingCompsModel& shownComps = *view().sheets()->pricingComps();
    // The comps sheet shows eBay's own item page beside its list: here no page is opened.
    shownComps.setItemPageBase("not an address/");
    prepareSeller();
    saveDraftsOfBothModes();
    addLiveListings();
    {
        // The saved drafts came from a run that priced them against two comparables.
        auto drafts = store().drafts()->savedDrafts();
        for (SavedListingDraft& saved : drafts) {
            saved.runResult.identifiedItem = saved.identifiedItem;
            saved.runResult.runAt = now;
            saved.runResult.ebayPricingCompListings = comps();
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
    }
    const auto savedPrices = [&] {
        std::vector<std::string> prices;
        for (const SavedListingDraft& saved : store().drafts()->savedDrafts())
            prices.push_back(saved.editorSnapshot.listPrice);
        return prices;
    };
    const auto savedCategory = [&] {
        const auto selected = view().viewState().draftsState().selectedSavedDraftID;
        for (const SavedListingDraft& saved : store().drafts()->savedDrafts())
            if (selected && saved.id == *selected) return saved.editorSnapshot.categoryID;
        return std::string();
    };
    Uuid rowID;
    const auto queueSnapshot = [&] { return view().draftWorkingCopies()->savedDraftSnapshot(rowID, {}); };

    const std::vector<Road> roads{
        {"mass-update-from-saved-drafts",
         clicks({QStringLiteral("sidebarItem_drafts"), QStringLiteral("savedDraftsSelectVisible"),
                 QStringLiteral("savedDraftsUpdate")}),
         QStringLiteral("massUpdateSubtitle"),
         {"router", "massUpdateSheet"},
         [&] { applyMassUpdatePrice(QStringLiteral("12")); },
         [&] {
             return savedPrices() == std::vector<std::string>{"12", "12"};
         }},
        {"category-picker-from-saved-draft",
         clicks({QStringLiteral("savedDraftCard_0"), QStringLiteral("changeCategoryButton")}),
         QStringLiteral("categoryPickerSearchField"),
         {"picker"},
         [&] { chooseCategory(QStringLiteral("games"), QStringLiteral("Toys & Hobbies > Games")); },
         [&] { return savedCategory() == "233"; }},
        {"lightbox-from-saved-draft",
         clicks({QStringLiteral("savedDraftPhotoPreview/photoPreviewButton")}),
         QStringLiteral("lightboxContent"),
         {"model"},
         clicks({QStringLiteral("lightboxNextButton")}),
         [] { return lightboxIndex() == 1; }},
        {"comps-from-saved-draft",
         clicks({QStringLiteral("viewCompsUsedButton")}),
         QStringLiteral("compsList"),
         {"model"},
         clicks({QStringLiteral("compRow_v1|204512|0")}),
         [&] { return shownComps.selectedItemID() == QStringLiteral("v1|204512|0"); }},
        {"lightbox-from-published-draft",
         [&] {
             publishRecordsWithPhotos();
             ASSERT_NO_FATAL_FAILURE(
                 clicks({QStringLiteral("sidebarItem_publishedHistory"), QStringLiteral("publishedCard_0"),
                         QStringLiteral("publishedPhotoPreview/photoPreviewButton")})());
         },
         QStringLiteral("lightboxContent"),
         {"model"},
         clicks({QStringLiteral("lightboxNextButton")}),
         [] { return lightboxIndex() == 1; }},
        {"mass-update-from-draft-queue",
         [&] {
             ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("sidebarItem_draftBuilder")));
             rowID = addQueueDraft(3, comps());
             ASSERT_NO_FATAL_FAILURE(clicks({QStringLiteral("postRunListingCard_0/postRunListingCardToggle"),
                                             QStringLiteral("draftQueueUpdate")})());
         },
         QStringLiteral("massUpdateSubtitle"),
         {"router", "massUpdateSheet"},
         [&] { applyMassUpdatePrice(QStringLiteral("14")); },
         [&] { return queueSnapshot().listPrice == "14"; }},
        {"category-picker-from-queue-draft",
         clicks({QStringLiteral("postRunListingCard_0"), QStringLiteral("postRunCategoryCard/changeCategoryButton")}),
         QStringLiteral("categoryPickerSearchField"),
         {"picker"},
         [&] { chooseCategory(QStringLiteral("games"), QStringLiteral("Toys & Hobbies > Games")); },
         [&] { return queueSnapshot().categoryID == "233"; }},
        {"lightbox-from-queue-draft",
         clicks({QStringLiteral("postRunPhotoPreview/photoPreviewButton")}),
         QStringLiteral("lightboxContent"),
         {"model"},
         clicks({QStringLiteral("lightboxNextButton")}),
         [] { return lightboxIndex() == 1; }},
        {"comps-from-queue-draft",
         clicks({QStringLiteral("postRunMetadataSection/viewCompsUsedButton")}),
         QStringLiteral("compsList"),
         {"model"},
         clicks({QStringLiteral("compRow_v1|204512|0")}),
         [&] { return shownComps.selectedItemID() == QStringLiteral("v1|204512|0"); }},
        {"lightbox-from-listing-editor",
         clicks({QStringLiteral("sidebarItem_sellerActiveListings"), QStringLiteral("sellerListingsRowMenuButton_1"),
                 QStringLiteral("sellerListingsEditButton_1"),
                 QStringLiteral("listingMediaPreview/photoPreviewButton")}),
         QStringLiteral("lightboxContent"),
         {"model"},
         clicks({QStringLiteral("lightboxNextButton")}),
         [] { return lightboxIndex() == 1; }},
        {"listing-editor-from-listings-table",
         clicks({QStringLiteral("sellerListingsRowMenuButton_0"), QStringLiteral("sellerListingsEditButton_0")}),
         QStringLiteral("activeListingEditColumn"),
         {"router", "contentView", "editor"},
         [&] {
             ASSERT_NO_FATAL_FAILURE(typeOver(QStringLiteral("itemTitleField/fieldText"),
                                              QStringLiteral("1989 Upper Deck Ken Griffey Jr. #1 Rookie Gem Mint")));
             ASSERT_NO_FATAL_FAILURE(clickNamed(QStringLiteral("activeListingEditPublishButton")));
         },
         [&] {
             return trading.requests("ReviseFixedPriceItem").size() == 1 &&
                    !view().viewState().operationsState().sellerActiveListingEditSheetContext;
         }},
    };
    for (const Road& road : roads) ASSERT_NO_FATAL_FAILURE(travel(road));
}

} // namespace
} // namespace quendral
