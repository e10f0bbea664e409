// A draft moved to another category through the main view, over the real
// store with eBay's taxonomy and an OpenAI model on loopback fakes: the
// overlay and one operation lock for the change, the busy guard, a pick of
// the draft's own category, the draft category picker's choice, and a failure
// that leaves the draft as it was.

#include "QuendralMornex/DraftWorkflows/DraftCategoryChange.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/SellerWithModelTestFixture.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

struct DraftCategoryChangeTest : test_support::SellerWithModelTestFixture {
    SavedListingDraft lamp;
    std::unique_ptr<ContentView> contentView;

    DraftCategoryChangeTest()
    {
        signInSellerWithKeys();
        std::filesystem::create_directories(photoFolder());
        const Bytes jpeg = test::jpegPhoto(640, 480);
        files::writeAtomically(photoFolder() / "front.jpg", jpeg);
        files::writeAtomically(photoFolder().parent_path() / "outside.jpg", jpeg);
        lamp = draft("Brass Desk Lamp", {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0),
                                         SavedDraftImage(Uuid::random(), "IMG_2.jpg", "../outside.jpg", 0)});
        lamp.identifiedItem = "Brass desk lamp";
        lamp.editorSnapshot.categoryID = "20081";
        lamp.editorSnapshot.categoryPath = "Antiques > Lamps";
        lamp.editorSnapshot.fieldValuesByName = {{"Brand", "Acme"}};
        lamp.editorSnapshot.description = "";
        lamp.editorSnapshot.condition = "";
        seed({lamp});
        contentView = std::make_unique<ContentView>(store());
    }

    MainViewState& view() { return contentView->viewState(); }
    DraftCategoryChange& change() { return *contentView->draftCategoryChange(); }
    const DraftOperationsViewState& operations() { return view().operationsState(); }

    void waitUntilIdle()
    {
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            return operations().changingSavedDraftCategoryIDs.empty() &&
                   operations().changingPostRunDraftCategoryRowIDs.empty();
        }));
    }

    /// What readiness names for the lamp as it stands in `snapshot`.
    std::vector<std::string> readinessIssues(const ListingEditorSnapshot& snapshot)
    {
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        return store()
            .sellerMarketplaceListingReadiness(
                {.snapshot = snapshot, .images = lamp.images, .legacyShippingDetails = noDetails},
                store().draftReadinessEvaluatorDependencies())
            .issues;
    }

    std::vector<AppOperationLock> categoryLocks()
    {
        std::vector<AppOperationLock> locks;
        for (const AppOperationLock& lock : store().operationLocks()) {
            if (lock.kind == AppOperationKind::changeSavedDraftCategory ||
                lock.kind == AppOperationKind::changePostRunDraftCategory) {
                locks.push_back(lock);
            }
        }
        return locks;
    }
};

TEST_F(DraftCategoryChangeTest, ASavedDraftIsRebuiltUnderOneLockAndASecondPickWaitsForTheFirst)
{
    openAI.enqueue("chat", openAI.completion(R"({"field_values": {"Type": "desk lamp", "Color": "Green",
        "Finish": "Polished brass", "Condition": "Used", "Description": "A brass desk lamp with its green shade."}})"));
    view().updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = lamp.id};
    });
    view().updateDraftsState([&](DraftsViewState& state) {
        state.expandedSavedDraftDropdownFieldKey = lamp.id.uuidString() + "|brand|dropdown";
    });

    change().applyDraftCategorySelection(lamp.id, {"112581", "Home & Garden > Lamps"});
    EXPECT_FALSE(operations().draftCategoryPickerContext);
    ASSERT_TRUE(operations().draftCategoryChangeOverlayContext);
    EXPECT_EQ(operations().draftCategoryChangeOverlayContext->title, "Updating eBay Category");
    EXPECT_EQ(operations().draftCategoryChangeOverlayContext->detail,
              "Changing Brass Desk Lamp to Home & Garden > Lamps and refreshing category-dependent fields.");
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id),
              "Updating category and refreshing item specifics...");
    ASSERT_EQ(categoryLocks().size(), 1u);
    EXPECT_TRUE(categoryLocks()[0].isBlocking);
    EXPECT_EQ(categoryLocks()[0].progressLabel, "Refreshing item specifics...");
    EXPECT_TRUE(operations().changingSavedDraftCategoryIDs.contains(lamp.id));
    const auto locksBefore = store().operationLocks();
    change().applyDraftCategorySelection(lamp.id, {"112581", "Home & Garden > Lamps"}); // busy: ignored
    EXPECT_EQ(store().operationLocks(), locksBefore) << "the second pick touched nothing";

    waitUntilIdle();

    ASSERT_EQ(categoryLocks().size(), 1u) << "one lock begun and finished";
    EXPECT_EQ(categoryLocks()[0].status, AppOperationStatus::succeeded());
    EXPECT_FALSE(operations().draftCategoryChangeOverlayContext);
    EXPECT_FALSE(operations().activeDraftCategoryChangeOperationID);
    ASSERT_EQ(openAI.requestCount("chat"), 1u);
    const std::string body = openAI.chatRequestBodies().at(0).dump();
    std::size_t images = 0;
    for (std::size_t at = body.find("data:image"); at != std::string::npos; at = body.find("data:image", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 1u) << "the photo whose stored name leaves the folder is left out";

    const auto& edits = view().draftsState().savedDraftSnapshotEditsByID;
    ASSERT_TRUE(edits.contains(lamp.id)) << "the rebuilt listing is the draft's working copy";
    EXPECT_EQ(edits.at(lamp.id).categoryID, "112581");
    EXPECT_EQ(edits.at(lamp.id).fieldValuesByName.at("Type"), "Desk Lamp");
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id).rfind("Category updated to ", 0), 0u);
    EXPECT_FALSE(view().draftsState().expandedSavedDraftDropdownFieldKey) << "its open dropdown closed";
    EXPECT_TRUE(view().draftsState().savedDraftAutosavePhaseByID.contains(lamp.id)) << "its autosave is queued";
    EXPECT_EQ(store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot, lamp.editorSnapshot) << "not yet saved";
}

// A category change never drops what the seller typed: a value no field of
// the new category names stays as a custom item specific under its own name,
// whether the category's fields cannot be read (eBay out of reach) or they
// load, for a saved draft and for a draft of the last run alike, and the status
// line counts them. Before, the four values of the offline change were gone
// without a word, and the autosave made that the draft's next restore point.
TEST_F(DraftCategoryChangeTest, TheSellersItemSpecificsStayAsCustomOnesWhateverTheNewCategoryLists)
{
    using Values = std::map<std::string, std::string>;
    const Values typed = {{"Brand", "Acme"}, {"Color", "Green"}, {"Model", "M-35"}, {"Type", "Standard"}};
    struct Case {
        const char* name;
        /// eBay out of reach: the connection drops on the requests for the
        /// category's fields (a category the fake eBay does not know besides).
        bool offline;
        bool postRunDraft;
        EbayCategoryOption category;
        /// What the draft holds after the change, and what the editor shows.
        Values holds;
        std::vector<std::string> suggestedFields;
        std::vector<std::string> customFields;
        std::string status;
    };
    const std::string offlineStatus = "Category updated to Toys & Hobbies > Lamps. Review specifics and save the "
                                      "draft. 4 item specifics the new category does not list were kept as custom "
                                      "item specifics.";
    const std::vector<Case> cases = {
        // Brand and Color carry over; eBay's Type takes only its own values,
        // so the seller's Standard stays for readiness to name, and the
        // photos leave it alone; Model, which the category does not list, stays.
        {"the category's fields loaded",
         false,
         false,
         {"112581", "Home & Garden > Lamps"},
         {{"Brand", "Acme"}, {"Color", "Green"}, {"Condition", "Used"}, {"Model", "M-35"}, {"Type", "Standard"}},
         {"Brand", "Type", "Color", "Finish"},
         {"Model"},
         "Category updated to Home & Garden > Lamps. Review specifics and save the draft. 1 item specific the new "
         "category does not list was kept as a custom item specific. Kept as they were, but eBay will refuse them "
         "until they are changed: Field 'Type' uses 'Standard', but this category only allows: Desk Lamp, Floor "
         "Lamp."},
        {"offline, a saved draft",
         true,
         false,
         {"261068", "Toys & Hobbies > Lamps"},
         typed,
         {},
         {"Brand", "Color", "Model", "Type"},
         offlineStatus},
        {"offline, a draft of the last run",
         true,
         true,
         {"261068", "Toys & Hobbies > Lamps"},
         typed,
         {},
         {"Brand", "Color", "Model", "Type"},
         "Category updated to Toys & Hobbies > Lamps. Review specifics and save or publish. 4 item specifics the new "
         "category does not list were kept as custom item specifics."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.offline) {
            for (const std::string& path :
                 {FakeEbayTaxonomy::aspectsPath("0"), FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US")})
                ebay.enqueue("GET", path, ScriptedResponse::dropped());
        }
        Uuid draftID = lamp.id;
        ListingEditorSnapshot stored = lamp.editorSnapshot;
        if (c.postRunDraft) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            RowRunResult result;
            result.rowID = row.id;
            result.status = RowRunStatus::success;
            result.identifiedItem = "Brass desk lamp";
            store().photoLibrary()->setRows({row});
            store().photoLibrary()->setRowRunResultsByRowID({{row.id, result}});
            draftID = row.id;
            stored = {};
        }
        contentView->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
            draftID, stored, [&](ListingEditorSnapshot& snapshot) {
                snapshot = lamp.editorSnapshot;
                snapshot.fieldValuesByName = typed;
                snapshot.description = "Solid brass, green glass shade.";
            });
        // Asked only where the category names a blank field.
        if (!c.suggestedFields.empty())
            openAI.enqueue(
                "chat",
                openAI.completion(R"({"field_values": {"Type": "desk lamp", "Finish": "", "Condition": "Used"}})"));
        const std::size_t chatsBefore = openAI.requestCount("chat");

        change().applyDraftCategorySelection(draftID, c.category);
        waitUntilIdle();

        const auto& statuses = c.postRunDraft ? operations().postRunDraftUploadStatusByRowID
                                              : operations().draftUploadStatusByDraftID;
        EXPECT_EQ(statuses.at(draftID), c.status);
        const ListingEditorSnapshot holds = contentView->draftWorkingCopies()->savedDraftSnapshot(draftID, {});
        EXPECT_EQ(holds.categoryID, c.category.categoryID);
        Values specifics;
        for (const auto& [name, value] : holds.fieldValuesByName)
            if (!name.starts_with("__ebay_")) specifics.emplace(name, value);
        EXPECT_EQ(specifics, c.holds);
        EXPECT_EQ(openAI.requestCount("chat"), chatsBefore + (c.suggestedFields.empty() ? 0 : 1));

        DraftItemSections& sections = *contentView->draftItemSections();
        ASSERT_TRUE(sections.openDraft(QString::fromStdString(draftID.uuidString())));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));
        const auto titles = [](DraftFieldRowsModel& rows) {
            std::vector<std::string> names;
            for (int i = 0; i < rows.count(); ++i) names.push_back(rows.field(i).title);
            return names;
        };
        EXPECT_EQ(titles(*sections.specificRows()), c.suggestedFields);
        EXPECT_EQ(sections.hasSuggestedFields(), !c.suggestedFields.empty());
        EXPECT_EQ(titles(*sections.customRows()), c.customFields);
        for (int i = 0; i < sections.customRows()->count(); ++i)
            EXPECT_EQ(sections.customRows()->value(i).toStdString(), c.holds.at(sections.customRows()->field(i).title));
        sections.close();
    }
}

// The change's note under the editor's header names what still stands, and
// only that: a refused value the seller changes leaves it, and so does the
// kept custom item specific the seller deletes. Before, "1 item specific ...
// was kept" stayed after the seller deleted it.
TEST_F(DraftCategoryChangeTest, TheNoteListsOnlyWhatTheChangeKeptThatStillStands)
{
    contentView->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        lamp.id, lamp.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
            snapshot.fieldValuesByName = {{"Brand", "Acme"}, {"Model", "M-35"}, {"Type", "Standard"}};
        });
    openAI.enqueue("chat", openAI.completion(R"({"field_values": {"Finish": "", "Condition": "Used"}})"));
    change().applyDraftCategorySelection(lamp.id, {"112581", "Home & Garden > Lamps"});
    waitUntilIdle();

    view().updateDraftsState([&](DraftsViewState& state) {
        state.filteredSavedDraftsCache = SharedCache(std::vector<Uuid>{lamp.id});
        state.selectedSavedDraftID = lamp.id;
    });
    SavedDraftActionBar& bar = *contentView->savedDraftActionBar();
    const std::string lead = "Category updated to Home & Garden > Lamps. Review specifics and save the draft. 1 item "
                             "specific the new category does not list was kept as a custom item specific.";
    const std::string refusedType = " Kept as they were, but eBay will refuse them until they are changed: Field "
                                    "'Type' uses 'Standard', but this category only allows: Desk Lamp, Floor Lamp.";
    EXPECT_EQ(bar.statusMessage().toStdString(), lead + refusedType);

    DraftItemSections& sections = *contentView->draftItemSections();
    ASSERT_TRUE(sections.openDraft(QString::fromStdString(lamp.id.uuidString())));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));
    DraftFieldRowsModel& rows = *sections.specificRows();
    int typeRow = -1;
    for (int i = 0; i < rows.count(); ++i)
        if (rows.field(i).title == "Type") typeRow = i;
    ASSERT_GE(typeRow, 0);
    rows.setValue(typeRow, "Desk Lamp");
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return bar.statusMessage().toStdString() == lead; }))
        << bar.statusMessage().toStdString();

    DraftFieldRowsModel& custom = *sections.customRows();
    int modelRow = -1;
    for (int i = 0; i < custom.count(); ++i)
        if (custom.field(i).title == "Model") modelRow = i;
    ASSERT_GE(modelRow, 0) << "the kept specific shows as a custom row";
    sections.removeCustomItemSpecific(modelRow);
    const std::string changed = "Category updated to Home & Garden > Lamps. Review specifics and save the draft.";
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return bar.statusMessage().toStdString() == changed; }))
        << bar.statusMessage().toStdString();
    sections.close();
}

// A change to a category and back gives every value the seller typed back
// once, under its own field: on the way, a Color the new category's list
// refuses and a Finish longer than it takes stay as they were (never dropped,
// never cut) where readiness names them, and the status line says so in the
// same sentences, with the path written as the category field shows it.
// Before, Green was gone without a word and stayed gone after changing back.
TEST_F(DraftCategoryChangeTest, ChangingToACategoryAndBackGivesEveryTypedValueBackOnce)
{
    UserProfile profile = store().profile();
    profile.openAIAPIKey.clear(); // no model: what comes back is what was kept
    store().setProfile(profile);
    const std::string shades = "112590";
    taxonomy.setItemAspects("0", shades, R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"COLOR","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Red"},{"localizedValue":"Blue"}]},
  {"localizedAspectName":"Finish","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"FREE_TEXT",
   "aspectMaxLength":20}}]})");
    taxonomy.setConditionPolicy("EBAY_US", shades, R"({"categoryTreeId":"0","categoryId":"112590",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"}]})");
    // The local category list keeps eBay's paths with " \ ".
    EbayCategoryHierarchySnapshot leaves{
        .marketplaceID = "EBAY_US", .categoryTreeID = "0", .categoryTreeVersion = "130"};
    leaves.leafCategories = {{"112581", "Home & Garden \\ Lamps"}, {shades, "Home & Garden \\ Lamp Shades"}};
    const auto urls = store().ebayCategoryStorageURLs("EBAY_US");
    EbayCategoryHierarchyStorageCoordinator::saveHierarchy(
        leaves, now, {.categoryFile = urls.hierarchy, .metadataFile = urls.hierarchyMetadata});

    using Values = std::map<std::string, std::string>;
    const std::string finish = "Polished brass, hand-rubbed"; // 27 characters
    const std::string features(84, 'f');
    const Values typed = {
        {"Brand", "Acme"}, {"Color", "Green"}, {"Features", features}, {"Finish", finish}, {"Type", "Desk Lamp"}};
    contentView->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        lamp.id, lamp.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
            snapshot.categoryID = "112581";
            snapshot.categoryPath = "Home & Garden \\ Lamps";
            snapshot.fieldValuesByName = typed;
            snapshot.description = "Solid brass, green glass shade.";
        });
    const auto specifics = [&] {
        Values held;
        for (const auto& [name, value] :
             contentView->draftWorkingCopies()->savedDraftSnapshot(lamp.id, {}).fieldValuesByName)
            if (!name.starts_with("__ebay_")) held.emplace(name, value);
        return held;
    };
    const std::string refusedColor = "Field 'COLOR' uses 'Green', but this category only allows: Red, Blue.";
    const std::string longFeatures =
        "Item specific 'Features' has 84 characters; eBay takes at most 65. Shorten it and save again.";
    const std::string longFinish =
        "Item specific 'Finish' has 27 characters; eBay takes at most 20. Shorten it and save again.";

    change().applyDraftCategorySelection(lamp.id, {shades, "Home & Garden \\ Lamp Shades"});
    waitUntilIdle();
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id),
              "Category updated to Home & Garden > Lamp Shades. Review specifics and save the draft. 2 item specifics "
              "the new category does not list were kept as custom item specifics. Kept as they were, but eBay will "
              "refuse them until they are changed: " +
                  refusedColor + " " + longFeatures + " " + longFinish);
    EXPECT_EQ(
        specifics(),
        (Values{
            {"Brand", "Acme"}, {"COLOR", "Green"}, {"Features", features}, {"Finish", finish}, {"Type", "Desk Lamp"}}));
    const ListingEditorSnapshot inShades = contentView->draftWorkingCopies()->savedDraftSnapshot(lamp.id, {});
    const std::vector<std::string> issues = readinessIssues(inShades);
    for (const std::string& named : {refusedColor, longFeatures, longFinish})
        EXPECT_NE(std::find(issues.begin(), issues.end(), named), issues.end()) << named;

    change().applyDraftCategorySelection(lamp.id, {"112581", "Home & Garden \\ Lamps"});
    waitUntilIdle();
    EXPECT_EQ(specifics(), typed) << "every typed value once, under its own field";
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id),
              "Category updated to Home & Garden > Lamps. Review specifics and save the draft. 1 item specific the new "
              "category does not list was kept as a custom item specific. Kept as they were, but eBay will refuse "
              "them until they are changed: " +
                  longFeatures);
}

// A colour the seller typed, and two spellings of one custom name with their
// own values, go from A to B and back as they were, with and without a model
// to fill the blanks: eBay's own Color lists Multicolor, so the colour
// reading meant for a model's answer turned Teal into Multicolor and Dark
// Green into Green at the first change, and the way back kept that; of
// Finish=Matte and finish=Gloss the second was dropped unsaid and left out
// of the kept count. Now both stay, counted and named as readiness names
// them.
TEST_F(DraftCategoryChangeTest, ATypedColourAndTwoSpellingsOfANameComeThroughAChangeAndBackAsTyped)
{
    const std::string lamps = "112581";
    const std::string shades = "112597";
    const std::string colorAspect = R"(
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"},
   "aspectValues":[{"localizedValue":"Black"},{"localizedValue":"Blue"},{"localizedValue":"Gold"},
   {"localizedValue":"Green"},{"localizedValue":"Multicolor"},{"localizedValue":"White"}]})";
    const std::string brandAndType = R"(
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Desk Lamp"},{"localizedValue":"Floor Lamp"}]},)";
    taxonomy.setItemAspects("0", lamps, R"({"aspects":[)" + brandAndType + colorAspect + "]}");
    taxonomy.setItemAspects("0", shades, R"({"aspects":[)" + brandAndType + colorAspect + R"(,
  {"localizedAspectName":"Shade Material","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"FREE_TEXT"}}]})");
    taxonomy.setConditionPolicy("EBAY_US", shades, R"({"categoryTreeId":"0","categoryId":"112597",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"}]})");
    const std::string pair = "Item specifics 'Finish' and 'finish' are one name to eBay, which takes each name once. "
                             "Keep one and save again.";
    using Values = std::map<std::string, std::string>;
    const auto specifics = [&] {
        Values held;
        for (const auto& [name, value] :
             contentView->draftWorkingCopies()->savedDraftSnapshot(lamp.id, {}).fieldValuesByName)
            if (!name.starts_with("__ebay_") && name != "Shade Material") held.emplace(name, value);
        return held;
    };
    for (const bool online : {false, true}) {
        UserProfile profile = store().profile();
        profile.openAIAPIKey = online ? "sk-test" : "";
        store().setProfile(profile);
        for (const std::string color :
             {"Teal", "Navy", "Burgundy", "Turquoise", "Charcoal", "Cream", "Dark Green", "Navy Blue", "Rose Gold"}) {
            SCOPED_TRACE(std::string(online ? "online: " : "offline: ") + color);
            const Values typed = {
                {"Brand", "Acme"}, {"Color", color}, {"Finish", "Matte"}, {"Type", "Desk Lamp"}, {"finish", "Gloss"}};
            contentView->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
                lamp.id, lamp.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
                    snapshot.categoryID = lamps;
                    snapshot.categoryPath = "Home & Garden > Lamps";
                    snapshot.fieldValuesByName = typed;
                    snapshot.optionalFieldNames = {"Finish"};
                    snapshot.description = "Solid brass.";
                });
            if (online)
                openAI.enqueue("chat", openAI.completion(
                                           R"({"field_values": {"Shade Material": "Glass", "Color": "Multicolor"}})"));

            change().applyDraftCategorySelection(lamp.id, {shades, "Home & Garden > Lamp Shades"});
            waitUntilIdle();
            EXPECT_EQ(specifics(), typed);
            const std::string status = operations().draftUploadStatusByDraftID.at(lamp.id);
            EXPECT_NE(status.find("2 item specifics the new category does not list were kept as custom item "
                                  "specifics. Kept as they were, but eBay will refuse them until they are changed: " +
                                  pair),
                      std::string::npos)
                << status;
            const ListingEditorSnapshot inShades = contentView->draftWorkingCopies()->savedDraftSnapshot(lamp.id, {});
            const std::vector<std::string> issues = readinessIssues(inShades);
            EXPECT_NE(std::find(issues.begin(), issues.end(), pair), issues.end()) << text::join(issues, "\n");

            change().applyDraftCategorySelection(lamp.id, {lamps, "Home & Garden > Lamps"});
            waitUntilIdle();
            EXPECT_EQ(specifics(), typed) << "every typed value back as typed";
        }
    }

    // A category that names Finish carries Matte into its field and keeps
    // finish=Gloss beside it, named as readiness names it.
    const std::string finishes = "112598";
    taxonomy.setItemAspects("0", finishes, R"({"aspects":[)" + brandAndType + colorAspect + R"(,
  {"localizedAspectName":"Finish","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"FREE_TEXT"}}]})");
    taxonomy.setConditionPolicy("EBAY_US", finishes, R"({"categoryTreeId":"0","categoryId":"112598",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"}]})");
    change().applyDraftCategorySelection(lamp.id, {finishes, "Home & Garden > Lamp Finishes"});
    waitUntilIdle();
    const Values held = specifics();
    EXPECT_EQ(held.at("Finish"), "Matte");
    EXPECT_EQ(held.at("finish"), "Gloss");
    const std::string status = operations().draftUploadStatusByDraftID.at(lamp.id);
    EXPECT_NE(status.find("Kept as they were, but eBay will refuse them until they are changed: " + pair),
              std::string::npos)
        << status;
}

// A list with one choice fills a field the seller left blank, never one the
// seller typed: the seller's Green stays, named by the status line and by
// readiness, while the blank Shade Color takes the list's White. Before,
// Green became Blue without a word, and the upload sent Blue.
TEST_F(DraftCategoryChangeTest, AListsOnlyChoiceFillsABlankFieldButNeverReplacesWhatTheSellerTyped)
{
    UserProfile profile = store().profile();
    profile.openAIAPIKey.clear(); // no model: what comes back is what was kept or filled by the list
    store().setProfile(profile);
    const std::string blueShades = "112595";
    taxonomy.setItemAspects("0", blueShades, R"({"aspects":[
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Blue"}]},
  {"localizedAspectName":"Shade Color","aspectConstraint":{"aspectUsage":"RECOMMENDED",
   "aspectMode":"SELECTION_ONLY"},"aspectValues":[{"localizedValue":"White"}]}]})");
    taxonomy.setConditionPolicy("EBAY_US", blueShades, R"({"categoryTreeId":"0","categoryId":"112595",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"}]})");
    contentView->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        lamp.id, lamp.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
            snapshot.fieldValuesByName = {{"Brand", "Acme"}, {"Color", "Green"}};
            snapshot.description = "Solid brass, green glass shade.";
        });

    change().applyDraftCategorySelection(lamp.id, {blueShades, "Home & Garden > Blue Lamp Shades"});
    waitUntilIdle();

    const std::string refused = "Field 'Color' uses 'Green', but this category only allows: Blue.";
    const std::string status = operations().draftUploadStatusByDraftID.at(lamp.id);
    EXPECT_NE(status.find("Kept as they were, but eBay will refuse them until they are changed: " + refused),
              std::string::npos)
        << status;
    const ListingEditorSnapshot held = contentView->draftWorkingCopies()->savedDraftSnapshot(lamp.id, {});
    EXPECT_EQ(held.fieldValuesByName.at("Color"), "Green") << "the seller's value stays";
    EXPECT_EQ(held.fieldValuesByName.at("Shade Color"), "White") << "a blank field takes the only choice";
    const std::vector<std::string> issues = readinessIssues(held);
    EXPECT_NE(std::find(issues.begin(), issues.end(), refused), issues.end()) << text::join(issues, "\n");
}

// What the photos fill on a change stops at the 45 item specifics eBay
// takes, the category's required fields first: with Brand and 43 kept
// details, Type is filled and Color and Finish stay blank. Before, all three
// were, and the listing went out with 47.
TEST_F(DraftCategoryChangeTest, ThePhotosFillNoFieldPastTheItemSpecificsEbayTakes)
{
    openAI.enqueue(
        "chat",
        openAI.completion(
            R"({"field_values": {"Type": "desk lamp", "Color": "Green", "Finish": "Brass", "Condition": "Used"}})"));
    contentView->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        lamp.id, lamp.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
            for (int index = 1; index <= 43; ++index)
                snapshot.fieldValuesByName["Detail " + std::to_string(index)] = "as typed";
            snapshot.description = "Solid brass.";
        });

    change().applyDraftCategorySelection(lamp.id, {"112581", "Home & Garden > Lamps"});
    waitUntilIdle();

    const ListingEditorSnapshot held = contentView->draftWorkingCopies()->savedDraftSnapshot(lamp.id, {});
    EXPECT_EQ(held.fieldValuesByName.at("Type"), "Desk Lamp");
    EXPECT_FALSE(held.fieldValuesByName.contains("Color"));
    EXPECT_FALSE(held.fieldValuesByName.contains("Finish"));
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id),
              "Category updated to Home & Garden > Lamps. Review specifics and save the draft. 43 item specifics the "
              "new category does not list were kept as custom item specifics.");
}

TEST_F(DraftCategoryChangeTest, TheDraftPickerOpensOnItsContextAndAChoiceStartsTheChangeAfterItClosed)
{
    openAI.enqueue("chat", openAI.completion(R"({"field_values": {"Type": "desk lamp"}})"));
    const EbayCategoryOption current{"20081", "Antiques > Lamps"};
    const EbayCategoryOption suggested{"112581", "Home & Garden > Lamps"};
    const auto categories = std::make_shared<const std::vector<EbayCategoryOption>>(
        std::vector<EbayCategoryOption>{current, suggested, {"261068", "Toys & Hobbies > Building Toys"}});
    CategoryPickerModel& picker = *contentView->draftCategoryPicker();
    ASSERT_FALSE(picker.isOpen());
    view().updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = lamp.id,
                                                                      .currentCategory = current,
                                                                      .suggestedCategories = {suggested},
                                                                      .allCategories = categories};
    });
    ASSERT_TRUE(picker.isOpen());
    EXPECT_EQ(picker.selectedCategoryText(), "Antiques > Lamps");
    picker.setActiveSegmentText("favorites");
    ASSERT_EQ(picker.suggestionRows()->count(), 1) << "the draft's suggestion is offered";

    picker.setActiveSegmentText("allCategories");
    picker.setSearchText("home & garden");
    ASSERT_EQ(picker.categoryRows()->count(), 1);
    picker.categoryRows()->activate(0);
    EXPECT_FALSE(picker.isOpen());
    EXPECT_FALSE(operations().draftCategoryPickerContext);
    EXPECT_FALSE(operations().changingSavedDraftCategoryIDs.contains(lamp.id)) << "not inside the picker's close";
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return operations().changingSavedDraftCategoryIDs.contains(lamp.id); }));
    waitUntilIdle();
    const auto& edits = view().draftsState().savedDraftSnapshotEditsByID;
    ASSERT_TRUE(edits.contains(lamp.id));
    EXPECT_EQ(edits.at(lamp.id).categoryID, "112581");

    // Closed without a choice, it only lets go of the context.
    view().updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = DraftCategoryPickerContext{
            .draftID = lamp.id, .currentCategory = suggested, .allCategories = categories};
    });
    ASSERT_TRUE(picker.isOpen());
    picker.done();
    EXPECT_FALSE(operations().draftCategoryPickerContext);
    QCoreApplication::processEvents();
    EXPECT_EQ(categoryLocks().size(), 1u) << "no second change";
}

TEST_F(DraftCategoryChangeTest, PickingTheDraftsOwnCategoryOnlyClosesThePicker)
{
    view().updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = lamp.id};
    });
    change().applyDraftCategorySelection(lamp.id, {" 20081 ", "Somewhere > Else"});
    change().applyDraftCategorySelection(Uuid::random(), {"112581", "Home & Garden > Lamps"});

    EXPECT_FALSE(operations().draftCategoryPickerContext);
    EXPECT_FALSE(operations().draftCategoryChangeOverlayContext);
    EXPECT_TRUE(categoryLocks().empty());
    EXPECT_TRUE(operations().draftUploadStatusByDraftID.empty());
    EXPECT_EQ(openAI.requestCount(), 0u);
}

TEST_F(DraftCategoryChangeTest, AFailedRebuildKeepsTheDraftAndSaysWhyEverywhere)
{
    const ListingEditorSnapshot before = lamp.editorSnapshot;
    change().applyDraftCategorySelection(lamp.id, {"99999", ""});
    waitUntilIdle();

    EXPECT_FALSE(view().draftsState().savedDraftSnapshotEditsByID.contains(lamp.id));
    // The program's own sentence, without a request's status.
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id),
              "Category update failed: Selected category path is empty.");
    EXPECT_EQ(store().lastErrorMessage(), "Failed to update draft category: Selected category path is empty.");
    ASSERT_EQ(categoryLocks().size(), 1u);
    EXPECT_EQ(categoryLocks()[0].status.kind, AppOperationStatus::Kind::failed);
    EXPECT_FALSE(operations().draftCategoryChangeOverlayContext);
    EXPECT_TRUE(operations().changingSavedDraftCategoryIDs.empty());
    EXPECT_EQ(store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot, before);
}

TEST_F(DraftCategoryChangeTest, ARowsChangeWritesOnlyThePostRunStatusLines)
{
    const Uuid rowID = Uuid::random();
    ImageRow row;
    row.id = rowID;
    store().photoLibrary()->setRows({row});
    RowRunResult result;
    result.rowID = rowID;
    result.status = RowRunStatus::success;
    result.identifiedItem = "Mantel clock";
    result.ebayCategoryID = "20081";
    result.ebayCategoryPath = "Antiques > Clocks";
    store().photoLibrary()->setRowRunResultsByRowID({{rowID, result}});

    change().applyDraftCategorySelection(rowID, {"99999", ""});
    EXPECT_EQ(categoryLocks().at(0).kind, AppOperationKind::changePostRunDraftCategory);
    EXPECT_EQ(categoryLocks().at(0).scope, AppOperationScope::postRunDraft(rowID));
    waitUntilIdle();

    EXPECT_EQ(operations().postRunDraftUploadStatusByRowID.at(rowID).rfind("Category update failed: ", 0), 0u);
    EXPECT_TRUE(operations().draftUploadStatusByDraftID.empty());
}

} // namespace
} // namespace quendral
