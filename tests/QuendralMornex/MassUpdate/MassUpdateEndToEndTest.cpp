// The mass update sheet through the application object, with eBay and OpenAI
// on loopback fakes, opened as the saved drafts workspace and the draft queue
// open it (drafts marked in the main view, then the sheet raised):
// - three marked trading cards get a price, a shipping policy and a graded
//   condition with its grader and grade: each is saved once with one more
//   version, in one write of "saved-drafts.json", and an unmarked card stays
//   as it was; "Save" and "Continue and Apply" are pressed in the real window;
// - after a Draft Builder run, two queue rows get a quantity: their working
//   copies and status lines change and "saved-drafts.json" does not;
// - legacy drafts with unsaved legacy shipping edits: opening the sheet
//   fetches the shipping service catalog once, its options fill in, and the
//   edits are still there after the update.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionSteps.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using testing_support::QuickScene;
using Field = MassUpdateField;
namespace Key = EbayDraftPublishFieldKey;

// Runs mass updates through the whole application: a test signs in, saves drafts, marks them in
// the view state, raises the sheet, fills in its form and confirms. It then compares the store,
// the view state and the draft file with what was there before. The first test presses the buttons
// in the sheet's window, and the other two call the sheet's methods directly. launch() has to come
// before the helpers that reach the view, the sheet or the store, since those go through the
// application object. The JSON here is the legacy test's catalog, and its two service codes are
// the ones used in that test's shipping edits.
const char* const legacyCatalogServices = R"({"shippingServices":[
    {"description":"USPS Ground Advantage","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"STANDARD","shippingCostTypes":["FLAT"],"shippingService":"USPSGroundAdvantage",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":2,"maxShippingTime":5},
    {"description":"Priority Mail","internationalService":false,"shippingCarrier":"USPS",
     "shippingCategory":"EXPEDITED","shippingCostTypes":["FLAT"],"shippingService":"USPSPriority",
     "packageLimits":{},"validForSellingFlow":true,"minShippingTime":1,"maxShippingTime":3}]})";

// The store fixture is a base class, so its fakes and settings exist before the members below that
// are built from them. The members in turn depend on their order: the queue run takes the browse
// catalog and the OpenAI fake.
struct MassUpdateEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    std::unique_ptr<QuendralMornexApp> app;
    // Saving the cards of a test counts as well, so a test sets this back to zero just before the
    // update it wants to measure.
    int draftFileWrites = 0;

    MassUpdateEndToEndTest()
    {
        // The provider asked for makes no difference: each one is sent to the same fake.
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
    }
    ~MassUpdateEndToEndTest() override
    {
        // The fixture lets go of the store before the application goes, so it is not left pointing
        // at a store that no longer exists. The application is then destroyed while the fakes it
        // talks to are still alive.
        adoptStore(nullptr);
        app.reset();
    }

    void launch()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        // From here on the fixture's helpers work on the application's own store, so a card saved
        // by a test is the one the sheet sees. The write counter is hooked in afterwards because
        // store() has to be that store.
        adoptStore(app->store());
        // Called ahead of a draft file write, whichever file it is for, hence the check on the
        // path. The tests flush the pending writes before they read the count.
        store().drafts()->files().setDraftFileBeforeWrite([this](const std::filesystem::path& file) {
            if (isSavedDraftsWrite(file)) ++draftFileWrites;
        });
    }

    // These look the objects up through the application each time and dereference without a check,
    // so they are for use after launch().
    ContentView& view() { return *app->contentView(); }
    MassUpdateSheet& sheet() { return *view().massUpdateSheet(); }
    const DraftsViewState& drafts() { return view().viewState().draftsState(); }
    // The id must be that of a saved draft. The result refers to the store's own draft, so a test
    // that needs the earlier content takes a copy before the update.
    const SavedListingDraft& stored(const Uuid& id) { return *store().drafts()->savedDraftWithID(id); }

    /// A saved draft of the fixture's trading card category, in the file; marked for bulk actions when asked.
    Uuid addCard(const std::string& title, bool marked, EbayDraftPublishStructureMode mode)
    {
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.title = title;
        card.editorSnapshot.publishStructureMode = mode;
        // The card starts ungraded and without the grading descriptors, so a grader or grade found
        // later can only have come from the update.
        card.editorSnapshot.condition = "Ungraded";
        for (const char* descriptor : {"Professional Grader", "Grade", "Certification Number"})
            card.editorSnapshot.fieldValuesByName.erase(descriptor);
        saveDraft(card);
        if (marked) {
            view().viewState().updateDraftsState(
                [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.insert(card.id); });
        }
        return card.id;
    }

    void enable(Field field) { sheet().setFieldEnabled(static_cast<int>(field), true); }
    void write(Field field, const char* text) { sheet().writeText(static_cast<int>(field), QString::fromUtf8(text)); }
    // May be null when the sheet has no row for the field, so check it before use.
    const MassUpdateRowDescriptor* row(Field field) { return sheet().rows()->row(field); }

    std::size_t catalogRequests() const
    {
        return ebay.requests(FakeEbayAccount::shippingServicesPath("EBAY_US")).size();
    }
};

TEST_F(MassUpdateEndToEndTest, ThreeMarkedCardsGetAPricePolicyAndGradedConditionInOneSave)
{
    launch();
    signIn();
    cacheAccountData();
    storeCategory();
    const auto mode = EbayDraftPublishStructureMode::businessPolicies;
    const std::vector<Uuid> marked{addCard("Griffey rookie", true, mode), addCard("Ripken rookie", true, mode),
                                   addCard("Bonds rookie", true, mode)};
    const Uuid unmarked = addCard("Jeter rookie", false, mode);
    // A copy on purpose: comparing the whole draft later shows that nothing in the unmarked card
    // moved, its save time and version history included.
    const SavedListingDraft unmarkedBefore = stored(unmarked);
    draftFileWrites = 0;

    QuickScene::Options options;
    options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view())}};
    options.windowSize = {1200, 800};
    // A bare host for the sheets: the layer follows the content view's router, so raising the
    // sheet in C++ makes its window appear here.
    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    id: host
    property ContentView contentView
    SheetRouterLayer { anchors.fill: parent; router: host.contentView.sheets }
}
)qml",
                                        options);
    // The sheet is a window of its own, not an item of the host scene. It is looked up anew at
    // each use because it is missing before the sheet opens and may be gone after it closes; null
    // stands for both.
    const auto sheetWindow = [&]() -> QQuickWindow* {
        QObject* slot = scene->find(QStringLiteral("savedDraftMassUpdateSheetSlot"));
        return slot ? qobject_cast<QQuickWindow*>(slot->property("item").value<QObject*>()) : nullptr;
    };
    // Searches below the sheet window's content, as its items are not part of the host scene.
    const auto sheetItem = [&](const char* name) -> QQuickItem* {
        QQuickWindow* window = sheetWindow();
        return window ? qobject_cast<QQuickItem*>(
                            testing_support::findObject(window->contentItem(), QString::fromLatin1(name)))
                      : nullptr;
    };
    // Clicks like a user: the item has to be visible and enabled, and the mouse goes to its centre
    // in the coordinates of the sheet's window. ASSERT_TRUE leaves this lambda only, so a missing
    // button is reported and not clicked, but the test itself goes on.
    const auto click = [&](const char* name) {
        QQuickItem* target = sheetItem(name);
        ASSERT_TRUE(target && target->isVisible() && target->isEnabled()) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(sheetWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        scene->settle();
    };

    // The saved drafts workspace's mass update button.
    view().draftWorkflows()->presentDraftMassUpdateSheet();
    ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow() && sheetWindow()->isVisible(); }));
    EXPECT_FALSE(sheet().isPostRunBulkMode());
    EXPECT_EQ(sheet().subtitle(), QStringLiteral("3 drafts selected"));
    // The key is made of the environment, the marketplace and the publishing mode the selected
    // drafts share. Drafts with different modes give "mixed" as the last part, as the legacy test
    // shows.
    EXPECT_EQ(sheet().loadTaskKey(), QStringLiteral("production|EBAY_US|businessPolicies"));

    enable(Field::price);
    // Typed with a decimal comma; the drafts must end up with "31.5".
    write(Field::price, "31,5");
    enable(Field::shippingPolicy);
    const QString policyKey = QString::fromStdString(MassUpdateFieldList::dropdownKey("Shipping policy"));
    sheet().dropdowns()->setSearchText(policyKey, QStringLiteral("ground 2 days"));
    ASSERT_TRUE(sheet().dropdowns()->chooseSearchMatch(policyKey)) << "the cached account's policy";

    // The shared category's "Graded" condition needs its grader and grade before "Save" may go on.
    MassUpdateConditionSection& condition = *sheet().conditionSection();
    ASSERT_TRUE(condition.isEditable()) << condition.noticeReason().toStdString();
    condition.setIsEnabled(true);
    condition.setCondition(QStringLiteral("Graded"));
    // The condition alone is not enough: while the grader and grade are missing there is a
    // message, and the sheet as a whole refuses to apply, although price and policy are already
    // filled in.
    EXPECT_FALSE(condition.validationMessageText().isEmpty());
    EXPECT_FALSE(sheet().canApply());
    std::vector<std::string> required;
    for (const auto& field : condition.fieldRowList().rows()) {
        if (field.definition.isRequired) required.push_back(field.definition.displayName);
        if (field.definition.displayName == "Professional Grader") {
            condition.writeFieldValue(QString::fromStdString(field.definition.normalizedFieldName),
                                      QStringLiteral("Beckett Grading Services (BGS)"));
        } else if (field.definition.displayName == "Grade") {
            condition.writeFieldValue(QString::fromStdString(field.definition.normalizedFieldName),
                                      QStringLiteral("9.5"));
        }
    }
    // Compared in row order, so a further required field, or a change of order, would show up
    // here.
    EXPECT_EQ(required, (std::vector<std::string>{"Professional Grader", "Grade"}));
    EXPECT_TRUE(condition.validationMessageText().isEmpty()) << condition.validationMessageText().toStdString();
    // Lets the Save button catch up with the now complete form; the click below insists on an
    // enabled button.
    scene->settle();

    // Save changes no draft yet: it brings up the confirmation, and the update starts from the
    // button there.
    click("massUpdateSaveButton");
    ASSERT_TRUE(scene->waitUntil([&] {
        QQuickItem* title = sheetItem("massUpdateConfirmationTitle");
        return title && title->isVisible();
    }));
    EXPECT_EQ(sheetItem("massUpdateConfirmationTitle")->property("text").toString(),
              QStringLiteral("Apply bulk updates to 3 drafts?"));
    click("massUpdateApplyButton");
    ASSERT_TRUE(scene->waitUntil([&] { return !sheetWindow() || !sheetWindow()->isVisible(); }));
    // The sheet closes when the last draft is updated; the list says "Saving…"
    // until the one write of the update has ended on the store's writer.
    ASSERT_TRUE(scene->waitUntil([&] {
        return drafts().savedDraftMassUpdateStatusMessage !=
               std::string(DraftMassUpdateExecutionCoordinator::savedDraftsSavingStatusMessage);
    }));

    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 3 drafts.");
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
    // Pending writes have to end first, or the count and the file read below could be too early.
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(draftFileWrites, 1) << "one write for the whole update";
    const std::vector<SavedListingDraft> onDisk = draftFiles().loadSavedDrafts();
    ASSERT_EQ(onDisk.size(), 4U);
    for (const SavedListingDraft& draft : onDisk) {
        const ListingEditorSnapshot& snapshot = draft.editorSnapshot;
        if (draft.id == unmarked) {
            EXPECT_EQ(draft, unmarkedBefore) << "the unmarked card is untouched";
            continue;
        }
        // Price, policy and condition changed together, yet the draft gains a single version,
        // because the update saves it once.
        EXPECT_EQ(draft.versionHistory.size(), 1U) << snapshot.title;
        EXPECT_EQ(draft.lastSavedAt, now) << snapshot.title;
        EXPECT_EQ(snapshot.listPrice, "31.5") << snapshot.title;
        EXPECT_EQ(snapshot.fieldValuesByName.at(std::string(Key::fulfillmentPolicyID)), "6200001") << snapshot.title;
        EXPECT_EQ(snapshot.condition, "Graded") << snapshot.title;
        EXPECT_EQ(snapshot.fieldValuesByName.at("Professional Grader"), "Beckett Grading Services (BGS)");
        EXPECT_EQ(snapshot.fieldValuesByName.at("Grade"), "9.5");
        EXPECT_EQ(draft.versionHistory.front().snapshot.decoded().condition, "Ungraded")
            << "the version keeps the old content";
    }
}

TEST_F(MassUpdateEndToEndTest, TwoQueueRowsGetAQuantityWithoutTouchingSavedDrafts)
{
    launch();
    prepareSellerWithOpenAI("sk-mass-update-key-41c9");
    const Uuid saved = addCard("Griffey rookie", false, EbayDraftPublishStructureMode::businessPolicies);
    // The saved drafts as the disk holds them: the file and its journal.
    const auto savedDraftsBytes = [&] {
        // Joins the draft file and its journal into one string, so a change to either shows. A
        // missing file reads as "(none)", which keeps it apart from an empty one, and the
        // separator shows where the first ends.
        std::string bytes;
        for (const auto& file : {store().backings().draftsFilePath,
                                 store().drafts()->files().draftStorageCoordinator().savedDraftsJournalPath()}) {
            bytes += files::readFileIfExists(file) ? files::readTextFile(file) : std::string("(none)");
            bytes += "\n--\n";
        }
        return bytes;
    };
    // Taken before the queue run, so the comparison at the end covers the run as well as the
    // update.
    const std::string fileBefore = savedDraftsBytes();
    queueRun.answer();
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    const std::vector<Uuid> rows = test_support::DraftQueueRun::addRows(store(), now);
    store().runs()->runAllRows();
    ASSERT_TRUE(processEventsUntil([&] { return test_support::DraftQueueRun::runFinished(store()); }, 60s));
    for (const Uuid& rowID : rows) {
        ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(rowID).status, RowRunStatus::success)
            << store().lastErrorMessage().value_or("");
    }
    ASSERT_TRUE(view().draftWorkflows()->shouldShowPostRunListingWorkspace());

    // The queue's rows ticked, and the saved card marked in the other workspace: the queue wins.
    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.selectedRowIDsForDraftSaving = {rows[0], rows[1]};
        state.selectedSavedDraftIDsForBulkEditing = {saved};
    });
    // A copy, since the update rewrites these lines in the view state.
    const auto statusLinesBefore = view().viewState().operationsState().postRunDraftUploadStatusByRowID;
    DraftWorkingCopies& copies = *view().draftWorkingCopies();
    std::vector<ListingEditorSnapshot> before;
    for (const Uuid& rowID : rows) before.push_back(*copies.originalPostRunDraftSnapshot(rowID));
    draftFileWrites = 0;

    view().draftWorkflows()->presentDraftMassUpdateSheet();
    ASSERT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    ASSERT_TRUE(sheet().isPostRunBulkMode());
    EXPECT_EQ(sheet().subtitle(), QStringLiteral("2 drafts selected"));
    enable(Field::quantity);
    write(Field::quantity, "3 pcs");
    // The form already holds the cleaned quantity: "3 pcs" is kept as "3" as soon as it is
    // written.
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.quantity.value, "3");
    sheet().save();
    EXPECT_EQ(sheet().confirmationMessage(),
              QStringLiteral("You are about to overwrite selected fields on 2 draft-queue listings. This updates the "
                             "current draft state immediately."));
    sheet().continueAndApply();
    // The update is spread over turns of the event loop, so events have to be processed until the
    // sheet reports that it has finished.
    ASSERT_TRUE(processEventsUntil([&] { return !sheet().applying(); }));

    EXPECT_EQ(drafts().postRunDraftMassUpdateStatusMessage, "Updated 2 drafts.");
    // The queue and the saved drafts have separate status messages; an update of queue rows leaves
    // the other one unset.
    EXPECT_FALSE(drafts().savedDraftMassUpdateStatusMessage);
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    const auto& statusLines = view().viewState().operationsState().postRunDraftUploadStatusByRowID;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const ListingEditorSnapshot working = copies.savedDraftSnapshot(rows[index], before[index]);
        EXPECT_EQ(working.fieldValuesByName.at(std::string(Key::availableQuantity)), "3");
        // The expected content is the old one with a single field replaced, so comparing whole
        // snapshots catches a change to anything else.
        ListingEditorSnapshot expected = before[index];
        expected.fieldValuesByName[std::string(Key::availableQuantity)] = "3";
        EXPECT_EQ(working, expected) << "only the quantity moved";
        ASSERT_TRUE(statusLines.contains(rows[index]));
        EXPECT_TRUE(statusLines.at(rows[index]).starts_with("Draft updated."));
        // The run may have left a status line on the row already. A row without one counts as
        // having an empty line, so either way the text must be new.
        EXPECT_NE(statusLinesBefore.contains(rows[index]) ? statusLinesBefore.at(rows[index]) : std::string(),
                  statusLines.at(rows[index]));
    }
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(draftFileWrites, 0);
    EXPECT_EQ(savedDraftsBytes(), fileBefore) << "nothing is saved";
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 1U);
}

TEST_F(MassUpdateEndToEndTest, LegacyDraftsKeepTheirUnsavedShippingEdits)
{
    account.setShippingServices("EBAY_US", legacyCatalogServices);
    launch();
    signIn();
    cacheAccountData();
    storeCategory();
    const auto mode = EbayDraftPublishStructureMode::legacyTrading;
    const Uuid lamp = addCard("Griffey rookie", true, mode);
    const Uuid shade = addCard("Ripken rookie", true, mode);

    // Both have shipping edits in their editors that the autosave has not written yet; the lamp a title too.
    TradingShippingDetailsSnapshot lampShipping;
    lampShipping.shippingType = "Flat";
    lampShipping.domesticServices = {{.serviceCode = "USPSGroundAdvantage", .cost = "4.50", .priority = 1}};
    TradingShippingDetailsSnapshot shadeShipping;
    shadeShipping.shippingType = "Flat";
    shadeShipping.domesticServices = {{.serviceCode = "USPSPriority", .cost = "9.00", .priority = 1}};
    ListingEditorSnapshot lampEdit = stored(lamp).editorSnapshot;
    lampEdit.title = "Griffey rookie, sleeved";
    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftSnapshotEditsByID[lamp] = lampEdit;
        state.savedDraftLegacyShippingDetailsEditsByID[lamp] = lampShipping;
        state.savedDraftLegacyShippingDetailsEditsByID[shade] = shadeShipping;
    });

    // The saved draft editor beside the list loads the shipping services of the legacy draft it shows.
    const Uuid mixed = addCard("Bonds rookie", true, EbayDraftPublishStructureMode::businessPolicies);
    // Waits for the editor's own request to arrive before the sheet is raised; otherwise it could
    // be mistaken for one made by the sheet.
    ASSERT_TRUE(processEventsUntil([&] { return catalogRequests() == 1U; }, 30s));
    const std::size_t editorRequests = catalogRequests();
    // With a business-policy draft in the selection the mode is mixed: nothing to load.
    view().draftWorkflows()->presentDraftMassUpdateSheet();
    EXPECT_EQ(sheet().loadTaskKey(), QStringLiteral("production|EBAY_US|mixed"));
    // The condition is never true, so this simply runs the event loop for 200 ms and gives an
    // unwanted request time to show up.
    processEventsUntil([] { return false; }, 200ms);
    EXPECT_EQ(catalogRequests(), editorRequests);
    sheet().cancel();
    view().viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.erase(mixed); });

    // Legacy drafts only: opening the sheet loads the catalog; the shipping service row offers its services.
    view().draftWorkflows()->presentDraftMassUpdateSheet();
    EXPECT_EQ(sheet().loadTaskKey(), QStringLiteral("production|EBAY_US|legacyTrading"));
    ASSERT_TRUE(processEventsUntil([&] { return !sheet().optionLists().shippingServiceOptions.empty(); }, 30s));
    // Still the one request made for the editor: the sheet's options are filled from that catalog
    // without a second fetch.
    EXPECT_EQ(catalogRequests(), 1U);
    ASSERT_TRUE(row(Field::legacyShippingServiceCode));
    EXPECT_EQ(row(Field::legacyShippingServiceCode)->placeholder, "Select shipping service");

    // These entries are there to be thrown away: after Cancel, the reopened sheet must start from
    // an empty form.
    enable(Field::legacyDispatchTimeMax);
    write(Field::legacyDispatchTimeMax, "2");
    enable(Field::price);
    write(Field::price, "12,5");
    sheet().cancel();
    // Open again: the catalog is fresh, so the store does not ask eBay again.
    view().draftWorkflows()->presentDraftMassUpdateSheet();
    // Checked without waiting: the options have to be there as soon as the sheet is open again.
    EXPECT_FALSE(sheet().optionLists().shippingServiceOptions.empty());
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{}) << "Cancel started the form afresh";
    enable(Field::price);
    write(Field::price, "12,5");
    enable(Field::legacyDispatchTimeMax);
    const QString handlingKey = QString::fromStdString(MassUpdateFieldList::dropdownKey("Handling time"));
    // The search uses the label the user sees, while the drafts store the bare number of days,
    // "2".
    sheet().dropdowns()->setSearchText(handlingKey, QStringLiteral("2 business days"));
    ASSERT_TRUE(sheet().dropdowns()->chooseSearchMatch(handlingKey));
    sheet().save();
    sheet().continueAndApply();
    ASSERT_TRUE(processEventsUntil([&] { return !sheet().applying(); }));
    processEventsUntil([&] { return false; }, 200ms);
    EXPECT_EQ(catalogRequests(), 1U) << "fetched once";

    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 2 drafts.");
    store().drafts()->files().flushSavedDraftWrites();
    for (const auto& [id, shipping] : {std::pair{lamp, lampShipping}, std::pair{shade, shadeShipping}}) {
        const SavedListingDraft& draft = stored(id);
        EXPECT_EQ(draft.editorSnapshot.listPrice, "12.5");
        EXPECT_EQ(draft.editorSnapshot.fieldValuesByName.at(std::string(Key::legacyDispatchTimeMax)), "2");
        // Written with the update, or still waiting in the editor for its autosave: never lost.
        const auto& edits = drafts().savedDraftLegacyShippingDetailsEditsByID;
        // Looks in the editor's pending edits first and then in the stored draft. If the details
        // were in neither, the empty default would differ from what was entered and the check
        // would fail.
        const TradingShippingDetailsSnapshot kept =
            edits.contains(id) ? edits.at(id) : draft.legacyShippingDetails.value_or(TradingShippingDetailsSnapshot{});
        EXPECT_EQ(kept, shipping);
    }
    EXPECT_EQ(stored(lamp).editorSnapshot.title, "Griffey rookie, sleeved") << "the unsaved title went with it";
    // Once the title is saved its pending edit must go, or the editor would go on treating the
    // draft as changed.
    EXPECT_FALSE(drafts().savedDraftSnapshotEditsByID.contains(lamp));
    // Read back from the disk, so the shipping details must have reached the file and not just the
    // store's memory.
    for (const SavedListingDraft& draft : draftFiles().loadSavedDrafts()) {
        if (draft.id == lamp || draft.id == shade) {
            EXPECT_TRUE(draft.legacyShippingDetails) << "the file holds them";
        }
    }
}

} // namespace
} // namespace quendral
