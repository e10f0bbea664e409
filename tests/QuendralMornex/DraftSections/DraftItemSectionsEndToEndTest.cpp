// The application object with a saved ungraded trading card whose category
// the stored field catalog does not know yet: the seller opens the draft's
// item sections, which fetch the category's aspects and its condition
// descriptors from eBay's taxonomy; the seller edits the title, chooses
// "Graded", picks the grade and the grader, adds a custom item specific and
// chooses a store category; after the autosave "saved-drafts.json" holds every
// value and one more version of the draft. And each of a draft's specifics
// shows once, in one group, whatever the stored field catalog knows of its
// category, and the trash of a custom row takes that row's specific alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/CustomItemSpecifics.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;

// One aspect of each usage: Sport is required and limited to two values, Player/Athlete is
// recommended free text, and Year Manufactured is optional free text. The first test expects
// Sport's two values back, in this order, as the allowed values of the "sport" row.
const char* const cardAspects = R"json({"aspects":[
  {"localizedAspectName":"Sport","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Baseball"},{"localizedValue":"Basketball"}]},
  {"localizedAspectName":"Player/Athlete","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Year Manufactured","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"FREE_TEXT"}}]})json";

// Graded carries two required descriptors, the grader and the grade, while Ungraded carries none,
// so a change of condition changes the number of condition rows. One test below finds the Ungraded
// object by its exact text in order to add another condition after it. Respacing that object here
// makes the search fail, and std::string::replace then throws std::out_of_range.
const char* const cardConditions = R"json({"categoryTreeId":"0","categoryId":"183454","itemConditionRequired":true,
  "itemConditions":[
    {"conditionId":"2750","conditionDescription":"Graded","conditionDescriptors":[
      {"conditionDescriptorId":"27501","conditionDescriptorName":"Professional Grader",
       "conditionDescriptorConstraint":{"mode":"SELECTION_ONLY","usage":"REQUIRED",
         "cardinality":"SINGLE"},
       "conditionDescriptorValues":[
         {"conditionDescriptorValueId":"275010","conditionDescriptorValueName":"Professional Sports Authenticator (PSA)"},
         {"conditionDescriptorValueId":"275013","conditionDescriptorValueName":"Beckett Grading Services (BGS)"}]},
      {"conditionDescriptorId":"27502","conditionDescriptorName":"Grade",
       "conditionDescriptorConstraint":{"mode":"SELECTION_ONLY","usage":"REQUIRED",
         "cardinality":"SINGLE"},
       "conditionDescriptorValues":[{"conditionDescriptorValueId":"275020","conditionDescriptorValueName":"10"},
         {"conditionDescriptorValueId":"275021","conditionDescriptorValueName":"9.5"}]}]},
    {"conditionId":"4000","conditionDescription":"Ungraded"}]})json";

// Joins the googletest fixture to the shared store fixture. Each test builds the app itself rather
// than in a common set-up, because the taxonomy answers differ from test to test and are put in
// place first.
struct DraftItemSectionsEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;

    ~DraftItemSectionsEndToEndTest() override
    {
        // The adopted store belongs to the app, so the fixture lets go of it before the app is
        // destroyed. This body runs before the base class destructors, which therefore find no
        // pointer to a store that is already gone.
        adoptStore(nullptr);
        app.reset();
    }
};

TEST_F(DraftItemSectionsEndToEndTest, AGradedCardEditedThroughTheSectionsIsAutosavedWithEveryValue)
{
    // The answers must be in place before openDraft, which starts the fetch for the draft's
    // category.
    taxonomy.setItemAspects("0", categoryID, cardAspects);
    taxonomy.setConditionPolicy("EBAY_US", categoryID, cardConditions);
    // The update check is pointed at the local machine, so the test does not depend on an outside
    // update server.
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    // Adopted before the first use of store(), so that what the test seeds, what the sections edit
    // and what is read back at the end all live in the app's own store.
    adoptStore(app->store());
    signIn();
    cacheAccountData();
    // The cached account is copied, given its store categories and put back whole, so the rest of
    // the cached data stays as it was. The dereference needs cacheAccountData to have run.
    EbayAccountDataSnapshot account = *store().cachedEbayAccountData(EbayEnvironment::production);
    // Baseball names Cards as its parent by ID. That yields the single label "Cards > Baseball"
    // expected below: the parent is part of the path and is not offered as a choice itself.
    account.storeCategories = {{.categoryID = "10", .name = "Cards"},
                               {.categoryID = "11", .name = "Baseball", .parentCategoryID = "10"}};
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    SavedListingDraft card = makeDraft();
    // The card starts out plainly ungraded: the condition, the "Graded" value and the missing
    // grader, grade and certification number all agree. Any grade found on disk at the end must
    // then come from the edits made through the sections.
    card.editorSnapshot.condition = "Ungraded";
    card.editorSnapshot.optionalFieldNames = {"Year Manufactured", "Graded"};
    card.editorSnapshot.fieldValuesByName.erase("Professional Grader");
    card.editorSnapshot.fieldValuesByName.erase("Grade");
    card.editorSnapshot.fieldValuesByName.erase("Certification Number");
    card.editorSnapshot.fieldValuesByName["Graded"] = "No";
    saveDraft(card);

    DraftItemSections& sections = *app->contentView()->draftItemSections();
    ASSERT_TRUE(sections.openDraft(QString::fromStdString(draft.id.uuidString())));
    // openDraft returns while the category's metadata may still be loading, and the replies arrive
    // through the event loop. The rows are read once loading has ended, or the test stops after 20
    // seconds.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
    ASSERT_GT(ebay.requests(FakeEbayTaxonomy::aspectsPath("0")).size(), 0U) << "the aspects came from eBay";
    DraftFieldRowsModel& specifics = *sections.specificRows();
    DraftFieldRowsModel& condition = *sections.conditionRows();
    ASSERT_GE(specifics.indexOfKey("sport"), 0);
    EXPECT_EQ(specifics.data(specifics.index(specifics.indexOfKey("sport")), DraftFieldRowsModel::AllowedValuesRole)
                  .toStringList(),
              (QStringList{"Baseball", "Basketball"}));
    // eBay's Ungraded brings no descriptors: the card condition the upload
    // asks of an ungraded card comes from the built-in list.
    ASSERT_EQ(condition.count(), 2);
    EXPECT_EQ(condition.field(1).title, "Card Condition");

    sections.setTitle("1989 Upper Deck Ken Griffey Jr. #1 Rookie, PSA 10 Gem Mint");
    // Row 0 is the condition itself. Setting it rebuilds the rows below it, from two rows in all
    // to three, so the grade and the grader are then looked up by key and not by a remembered row
    // number.
    condition.setValue(0, "Graded");
    ASSERT_EQ(condition.count(), 3) << "Graded brings the grader and the grade";
    // Keys are the field names in lower case without spaces, so "Professional Grader" is found as
    // "professionalgrader".
    condition.setValue(condition.indexOfKey("grade"), "10");
    condition.setValue(condition.indexOfKey("professionalgrader"), "Professional Sports Authenticator (PSA)");
    // A custom specific takes two steps: the sections start a new one, then the sheet object saves
    // its name and value. The save reports whether it accepted them, hence the assertion.
    sections.addCustomItemSpecific();
    ASSERT_TRUE(app->contentView()->customItemSpecifics()->save("Slab Label", "Gem Mint"));
    EXPECT_EQ(sections.storeCategoryLabels(), QStringList{"Cards > Baseball"});
    sections.setStoreCategory("Cards > Baseball");

    // The autosave runs on its own timing, and the first entry in the version history is the sign
    // that it has happened. The draft in memory can be ahead of the file.
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !store().drafts()->savedDraftWithID(draft.id)->versionHistory.empty(); }, 10s));
    // Pending writes are flushed before the file is read. Without this, loadSavedDrafts could read
    // the file as it was before the autosave.
    store().drafts()->files().flushSavedDraftWrites();
    const auto onDisk = draftFiles().loadSavedDrafts();
    const auto saved = std::find_if(onDisk.begin(), onDisk.end(), [&](const auto& d) { return d.id == draft.id; });
    ASSERT_NE(saved, onDisk.end());
    const ListingEditorSnapshot& snapshot = saved->editorSnapshot;
    EXPECT_EQ(snapshot.title, "1989 Upper Deck Ken Griffey Jr. #1 Rookie, PSA 10 Gem Mint");
    EXPECT_EQ(snapshot.condition, "Graded");
    // The test does not set this field directly. It was saved as "No" and must turn to "Yes"
    // because the condition was changed to Graded, which keeps the two from contradicting each
    // other.
    EXPECT_EQ(snapshot.fieldValuesByName.at("Graded"), "Yes");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Grade"), "10");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Professional Grader"), "Professional Sports Authenticator (PSA)");
    EXPECT_EQ(snapshot.fieldValuesByName.at("Slab Label"), "Gem Mint");
    // A custom specific is stored in two places: its value under its name, and the name itself
    // among the optional fields.
    EXPECT_NE(std::find(snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end(), "Slab Label"),
              snapshot.optionalFieldNames.end());
    // The seller picks a label, but the draft keeps the ID behind it: "Cards > Baseball" becomes
    // "11", the ID of Baseball and not that of its parent.
    EXPECT_EQ(snapshot.fieldValuesByName.at(std::string(Key::storeCategoryID)), "11");
    // The title, condition, grade, grader, custom specific and store category were six separate
    // edits, yet they add one version in total, as the autosave gathers them.
    EXPECT_EQ(saved->versionHistory.size(), 1U);
}

// eBay's policy may link the Grade one way only, to a grader it merely
// recommends: with the grader still blank, the Grade eBay requires is there
// to fill, offering eBay's grades.
TEST_F(DraftItemSectionsEndToEndTest, TheGradeEbayRequiresShowsWhileTheGraderItNamesIsBlank)
{
    taxonomy.setItemAspects("0", categoryID, cardAspects);
    taxonomy.setConditionPolicy("EBAY_US", categoryID,
                                FakeEbayTaxonomy::tradingCardConditionPolicyWithRecommendedGrader(categoryID));
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    signIn();
    cacheAccountData();
    SavedListingDraft card = makeDraft();
    // Clears the values that would otherwise fill the rows under test. The condition keeps what
    // makeDraft gave it, so the rows depend on the policy alone and not on a grade left over.
    for (const char* name : {"Professional Grader", "Grade", "Certification Number"})
        card.editorSnapshot.fieldValuesByName.erase(name);
    saveDraft(card);

    DraftItemSections& sections = *app->contentView()->draftItemSections();
    ASSERT_TRUE(sections.openDraft(QString::fromStdString(draft.id.uuidString())));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
    DraftFieldRowsModel& condition = *sections.conditionRows();
    QStringList keys;
    // The keys are joined into one string so that the check covers which rows exist and their
    // order, and a failure prints the whole list. The certification number is not among the rows
    // expected.
    for (int row = 0; row < condition.count(); ++row)
        keys << condition.data(condition.index(row), DraftFieldRowsModel::KeyRole).toString();
    EXPECT_EQ(keys.join(", ").toStdString(), "conditiontype, professionalgrader, grade");
    const int grade = condition.indexOfKey("grade");
    ASSERT_GE(grade, 0);
    // These grades come from this test's own policy. They differ from the "10" and "9.5" of
    // cardConditions, so a match shows that the row offers what this category's policy lists.
    EXPECT_EQ(condition.data(condition.index(grade), DraftFieldRowsModel::AllowedValuesRole)
                  .toStringList()
                  .join(", ")
                  .toStdString(),
              "10, 9, 8.5, 8, Authentic");
}

// A condition the seller typed that names none of the category's is shown as
// typed, as readiness names it: the grader and grade left beside it make the
// card Graded neither in the editor nor in the rows it offers to fill. Where
// the category lists Used beside Graded and Ungraded, the editor offers the
// two alone and works out which from the fields, but only for a condition the
// category lists.
TEST_F(DraftItemSectionsEndToEndTest, AConditionTheCategoryDoesNotListShowsAsTypedWhateverGradeIsLeft)
{
    std::string withUsed = cardConditions;
    const std::string ungraded = R"({"conditionId":"4000","conditionDescription":"Ungraded"})";
    // Inserts Used straight after Ungraded, so the category lists Graded, Ungraded and Used in
    // that order. The rest of the policy is the same as in the first test.
    withUsed.replace(withUsed.find(ungraded), ungraded.size(),
                     ungraded + R"(,{"conditionId":"3000","conditionDescription":"Used"})");
    taxonomy.setItemAspects("0", categoryID, cardAspects);
    taxonomy.setConditionPolicy("EBAY_US", categoryID, withUsed);
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    signIn();
    cacheAccountData();
    // Both texts contain the name of a listed condition when case is ignored: "Ungraded card"
    // holds "Ungraded" and "Not graded" holds "graded". A match on part of the text would
    // therefore pick a condition the seller did not name.
    for (const char* typed : {"Ungraded card", "Not graded"}) {
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.condition = typed;
        // Grader and grade both hold values the policy lists, the strongest hint of a graded card
        // the fields can give. The typed condition must still win over them.
        card.editorSnapshot.fieldValuesByName["Professional Grader"] = "Professional Sports Authenticator (PSA)";
        card.editorSnapshot.fieldValuesByName["Grade"] = "10";
        saveDraft(card);

        DraftItemSections& sections = *app->contentView()->draftItemSections();
        ASSERT_TRUE(sections.openDraft(QString::fromStdString(draft.id.uuidString())));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
        DraftFieldRowsModel& condition = *sections.conditionRows();
        // One row means the condition alone. Graded would bring the grader and grade, three rows
        // in all, and Ungraded would bring "Card Condition", two rows as in the first test, so the
        // count rules out both readings.
        ASSERT_EQ(condition.count(), 1) << typed << ": no grader or grade rows";
        EXPECT_EQ(condition.data(condition.index(0), DraftFieldRowsModel::ValueRole).toString().toStdString(), typed);
    }
}

// Runs the same draft against three states of the stored catalog and compares the groups shown,
// then deletes each custom row in turn on a fresh draft. After each deletion both the working copy
// and the rows on screen are compared with what they were, less that one name.
TEST_F(DraftItemSectionsEndToEndTest, EachSpecificShowsOnceAndACustomRowsTrashTakesItsOwnAlone)
{
    // Three categories of one catalog: one it lists whole, one it lists in
    // part, and one it does not hold (eBay knows nothing of it either, as when
    // it cannot be reached).
    constexpr const char* allListed = "261328";
    constexpr const char* partlyListed = "261329";
    constexpr const char* notStored = "261330";
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    // The catalog is written straight to the marketplace's own storage files before any draft is
    // opened. This test gives the fake taxonomy no answers, so these files are what decides which
    // names count as listed.
    const auto files = store().ebayCategoryStorageURLs("EBAY_US");
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = now};
    const auto aspect = [](std::string name, std::string usage) {
        return EbayCategoryAspectMetadata{.fieldName = std::move(name), .aspectUsage = std::move(usage)};
    };
    EbayCategoryFieldCatalogEntry whole{.categoryID = allListed, .categoryTreeID = "0", .syncedAt = now};
    whole.requiredFieldNames = {"Brand"};
    whole.recommendedFieldNames = {"Color"};
    whole.optionalFieldNames = {"Year Manufactured"};
    whole.fieldMetadata = {aspect("Brand", "REQUIRED"), aspect("Color", "RECOMMENDED"),
                           aspect("Year Manufactured", "OPTIONAL")};
    // This entry leaves out Color and Year Manufactured on purpose, although the draft holds
    // values for both.
    EbayCategoryFieldCatalogEntry part{.categoryID = partlyListed, .categoryTreeID = "0", .syncedAt = now};
    part.requiredFieldNames = {"Brand"};
    part.fieldMetadata = {aspect("Brand", "REQUIRED")};
    catalog.categoriesByCategoryID = {{allListed, whole}, {partlyListed, part}};
    EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, files.fieldCatalog, files.fieldCatalogMetadata);
    signIn();
    DraftItemSections& sections = *app->contentView()->draftItemSections();

    // Each call saves a draft with the same specifics and returns it as the baseline for
    // comparison. "Model" has a value but stands in none of the three name lists, so its value
    // alone must be enough to give it a row.
    const auto draftIn = [&](const char* category) {
        SavedListingDraft made = makeDraft();
        ListingEditorSnapshot& snapshot = made.editorSnapshot;
        snapshot.categoryID = category;
        snapshot.condition = "Used";
        snapshot.requiredFieldNames = {"Brand"};
        snapshot.recommendedFieldNames = {"Color"};
        snapshot.optionalFieldNames = {"Year Manufactured", "Finish"};
        snapshot.fieldValuesByName = {{"Brand", "Zenith"},
                                      {"Color", "Black"},
                                      {"Year Manufactured", "1957"},
                                      {"Finish", "Leather"},
                                      {"Model", "H500"}};
        saveDraft(made);
        return made;
    };
    // Collects row titles by group title, in row order. A group without rows gets no entry at all,
    // and a specific shown twice would appear as an extra name, so comparing whole maps catches
    // both missing and repeated rows.
    const auto groups = [&] {
        std::map<std::string, std::vector<std::string>> names;
        const DraftFieldRowsModel& specifics = *sections.specificRows();
        for (int row = 0; row < specifics.count(); ++row) {
            names[std::string(DraftItemSectionRules::groupTitle(specifics.field(row).group))].push_back(
                specifics.field(row).title);
        }
        const DraftFieldRowsModel& custom = *sections.customRows();
        for (int row = 0; row < custom.count(); ++row) names["Custom"].push_back(custom.field(row).title);
        return names;
    };
    using Groups = std::map<std::string, std::vector<std::string>>;
    // Color stays in Recommended even where the catalog lacks it, as the draft's own list names it
    // so. An optional name is treated otherwise: Year Manufactured is in Optional where the
    // catalog lists it and falls to Custom in the other two cases, beside Finish and Model.
    const struct {
        const char* metadata;
        const char* categoryID;
        Groups shown;
    } cases[] = {
        {"not stored",
         notStored,
         {{"Required", {"Brand"}}, {"Recommended", {"Color"}}, {"Custom", {"Year Manufactured", "Finish", "Model"}}}},
        {"all listed",
         allListed,
         {{"Required", {"Brand"}},
          {"Recommended", {"Color"}},
          {"Optional", {"Year Manufactured"}},
          {"Custom", {"Finish", "Model"}}}},
        {"partly listed",
         partlyListed,
         {{"Required", {"Brand"}}, {"Recommended", {"Color"}}, {"Custom", {"Year Manufactured", "Finish", "Model"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.metadata);
        const SavedListingDraft shown = draftIn(c.categoryID);
        ASSERT_TRUE(sections.openDraft(QString::fromStdString(shown.id.uuidString())));
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
        EXPECT_EQ(groups(), c.shown);

        // Each custom row's trash, on a draft of its own: only that specific goes.
        for (const std::string& name : c.shown.at("Custom")) {
            SCOPED_TRACE(name);
            // Every deletion starts from a new draft, so the result of one does not carry over
            // into the next and each expected state differs from the full one by a single name.
            const SavedListingDraft deleted = draftIn(c.categoryID);
            ASSERT_TRUE(sections.openDraft(QString::fromStdString(deleted.id.uuidString())));
            ASSERT_TRUE(
                testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
            const int row = sections.customRows()->indexOfKey(QString::fromStdString(normalizedListingFieldKey(name)));
            ASSERT_GE(row, 0);
            sections.removeCustomItemSpecific(row);
            // Read from the working copy, which already holds the deletion, so there is no need to
            // wait for an autosave here.
            const ListingEditorSnapshot left = app->contentView()->draftWorkingCopies()->savedDraftSnapshot(deleted.id,
                                                                                                            {});
            // The expected draft loses the value and, where the name is listed as optional, that
            // name too. For "Model" the second erase finds nothing, since it was held by its value
            // alone. The required and recommended names must come through unchanged.
            ListingEditorSnapshot expected = deleted.editorSnapshot;
            expected.fieldValuesByName.erase(name);
            std::erase(expected.optionalFieldNames, name);
            EXPECT_EQ(left.fieldValuesByName, expected.fieldValuesByName);
            EXPECT_EQ(left.requiredFieldNames, expected.requiredFieldNames);
            EXPECT_EQ(left.recommendedFieldNames, expected.recommendedFieldNames);
            EXPECT_EQ(left.optionalFieldNames, expected.optionalFieldNames);
            Groups after = c.shown;
            // With the category not stored, deleting "Finish" leaves Custom with Year Manufactured
            // and Model. Emptied groups are dropped from the map because groups() makes no entry
            // for them, and indexing "Optional" creates an empty entry where there was none, which
            // has to go again.
            std::erase(after["Custom"], name);
            if (after["Custom"].empty()) after.erase("Custom");
            std::erase(after["Optional"], name);
            if (after["Optional"].empty()) after.erase("Optional");
            EXPECT_EQ(groups(), after);
        }
    }
}

// What the seller types into a field eBay holds to its own values takes the
// listed value it spells in another case or spacing, and nothing else: a
// sign, a point, a fraction bar or a range dash is part of the value, so the
// typed text stays in the draft, readiness names it and the field is marked.
TEST_F(DraftItemSectionsEndToEndTest, ATypedValueTakesOnlyTheListedValueItSpellsAnotherWay)
{
    // Every aspect here accepts listed values only, and most are chosen so that dropping
    // punctuation would change the meaning: "-1.00" and "+1.00" would become the same, "10.5"
    // would read as 105, "1/2" as 12 and "3-4" as 34.
    taxonomy.setItemAspects("0", categoryID, R"json({"aspects":[
  {"localizedAspectName":"Sport","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Baseball"}]},
  {"localizedAspectName":"Diopter","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"-1.00"},{"localizedValue":"+1.00"}]},
  {"localizedAspectName":"Size","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"10.5"},{"localizedValue":"11"}]},
  {"localizedAspectName":"Scale","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"1/2"},{"localizedValue":"1/4"}]},
  {"localizedAspectName":"Age","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"3-4"},{"localizedValue":"5-6"}]},
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Navy Blue"},{"localizedValue":"Red"}]}]})json");
    taxonomy.setConditionPolicy("EBAY_US", categoryID, cardConditions);
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    signIn();
    cacheAccountData();
    SavedListingDraft lens = makeDraft();
    lens.editorSnapshot.recommendedFieldNames = {"Diopter", "Size", "Scale", "Age", "Color"};
    saveDraft(lens);
    ContentView& view = *app->contentView();
    // Readiness is read from the action bar further down, so the draft is listed and selected in
    // the view state as well as opened in the sections.
    view.viewState().updateDraftsState([&](DraftsViewState& state) {
        state.filteredSavedDraftsCache = SharedCache(std::vector<Uuid>{draft.id});
        state.selectedSavedDraftID = draft.id;
    });
    DraftItemSections& sections = *view.draftItemSections();
    ASSERT_TRUE(sections.openDraft(QString::fromStdString(draft.id.uuidString())));
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
    DraftFieldRowsModel& specifics = *sections.specificRows();

    // A dash between digits counts, so "34" is refused, while "3 - 4" differs from "3-4" in
    // spacing alone and is accepted. Between words a dash is just another way to space them, so
    // "navy-blue" finds "Navy Blue", but the slash in "Navy/Blue" does not.
    const struct {
        const char* key;
        const char* typed;
        /// The sentence readiness says of it, none where it spells a listed value.
        const char* refused;
    } cases[] = {
        {"diopter", "1.00", "Field 'Diopter' uses '1.00', but this category only allows: -1.00, +1.00."},
        {"diopter", "-1.00", nullptr},
        {"size", "105", "Field 'Size' uses '105', but this category only allows: 10.5, 11."},
        {"scale", "12", "Field 'Scale' uses '12', but this category only allows: 1/2, 1/4."},
        {"age", "34", "Field 'Age' uses '34', but this category only allows: 3-4, 5-6."},
        {"age", "3 - 4", nullptr},
        {"color", "navy-blue", nullptr},
        {"color", "  navy   blue ", nullptr},
        {"color", "NAVYBLUE", nullptr},
        {"color", "Navy/Blue", "Field 'Color' uses 'Navy/Blue', but this category only allows: Navy Blue, Red."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = '" + c.typed + "'");
        const int row = specifics.indexOfKey(c.key);
        ASSERT_GE(row, 0);
        specifics.setValue(row, c.typed);
        // The row keeps the typed text exactly, even the extra spaces of "  navy   blue " that do
        // match a listed value. Matching must not rewrite the field under the seller's hands.
        EXPECT_EQ(specifics.value(row).toStdString(), c.typed) << "the field shows what was typed";
        // Readiness follows an edit with a delay, so the wait works both ways: until a complaint
        // about this field appears where one is expected, and until there is none where the value
        // is accepted.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] {
                const bool named = view.savedDraftActionBar()->readinessIssues().join("\n").contains(
                    QString::fromStdString(std::string("Field '") + specifics.field(row).title + "' uses"));
                return named == (c.refused != nullptr);
            },
            5s))
            << view.savedDraftActionBar()->readinessIssues().join(" | ").toStdString();
        if (c.refused) {
            // On a list of strings, contains compares whole entries, so the full sentence with its
            // allowed values must match. The wait above looked for the opening of the sentence
            // alone.
            EXPECT_TRUE(view.savedDraftActionBar()->readinessIssues().contains(c.refused))
                << view.savedDraftActionBar()->readinessIssues().join(" | ").toStdString();
        }
        // The field itself says so too, where the seller looks at the value.
        EXPECT_EQ(specifics.data(specifics.index(row), DraftFieldRowsModel::RefusalRole).toString().isEmpty(),
                  c.refused == nullptr);
        // Several cases share a field, so each one leaves it blank for the next.
        specifics.setValue(row, "");
    }
}

// A value held under a second spelling of a shown name shows too: in the
// listed row while that row's own spelling holds none (as readiness and the
// upload read it), else in a Custom row of its own, whose trash and sheet
// touch that spelling alone.
TEST_F(DraftItemSectionsEndToEndTest, EachValueUnderAnotherSpellingShowsInOneRowOfItsOwn)
{
    constexpr const char* listed = "261328";
    constexpr const char* notStored = "261330";
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    const auto files = store().ebayCategoryStorageURLs("EBAY_US");
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = now};
    EbayCategoryFieldCatalogEntry entry{.categoryID = listed, .categoryTreeID = "0", .syncedAt = now};
    entry.requiredFieldNames = {"Brand"};
    entry.recommendedFieldNames = {"Color"};
    entry.fieldMetadata = {{.fieldName = "Brand", .aspectUsage = "REQUIRED"},
                           {.fieldName = "Color", .aspectUsage = "RECOMMENDED"}};
    catalog.categoriesByCategoryID = {{listed, entry}};
    EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, files.fieldCatalog, files.fieldCatalogMetadata);
    signIn();
    DraftItemSections& sections = *app->contentView()->draftItemSections();
    CustomItemSpecifics& sheet = *app->contentView()->customItemSpecifics();

    using Values = std::map<std::string, std::string>;
    // Saves and opens a draft whose values are exactly those given, replacing the ones makeDraft
    // supplies, while the name lists stay the same for every case. The returned draft is the
    // baseline for later comparisons.
    const auto open = [&](const char* category, const Values& values) {
        SavedListingDraft made = makeDraft();
        made.editorSnapshot.categoryID = category;
        made.editorSnapshot.condition = "Used";
        made.editorSnapshot.requiredFieldNames = {"Brand"};
        made.editorSnapshot.recommendedFieldNames = {"Color"};
        made.editorSnapshot.optionalFieldNames = {"Finish"};
        made.editorSnapshot.fieldValuesByName = values;
        saveDraft(made);
        // EXPECT is used because this lambda returns a value, and googletest's ASSERT macros work
        // only in functions returning void.
        EXPECT_TRUE(sections.openDraft(QString::fromStdString(made.id.uuidString())));
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }, 20s));
        return made;
    };
    // Every row as "group title=value".
    const auto shown = [&] {
        std::vector<std::string> rows;
        for (const DraftFieldRowsModel* model : {sections.specificRows(), sections.customRows()}) {
            for (int row = 0; row < model->count(); ++row) {
                rows.push_back(std::string(DraftItemSectionRules::groupTitle(model->field(row).group)) + " " +
                               model->field(row).title + "=" + model->value(row).toStdString());
            }
        }
        return rows;
    };
    const auto working = [&](const SavedListingDraft& made) {
        return app->contentView()->draftWorkingCopies()->savedDraftSnapshot(made.id, {});
    };
    // Looks for the exact title, since the spellings here differ by case alone and a lower-case
    // key could not tell "Finish" from "finish". Gives -1 when no row has that title.
    const auto customRow = [&](const std::string& title) {
        const DraftFieldRowsModel& custom = *sections.customRows();
        for (int row = 0; row < custom.count(); ++row)
            if (custom.field(row).title == title) return row;
        return -1;
    };
    using Rows = std::vector<std::string>;
    // With "Brand" blank, "BRAND" fills the Brand row and gets no row of its own. With Zenith
    // under "Brand", Acme moves to a Custom row titled BRAND. "FINISH" alone fills the Finish row
    // in the same way. The third and fourth entries are also used by position further down, so
    // their order matters.
    const struct {
        const char* name;
        Values values;
        Rows rows;
    } cases[] = {
        {"a blank listed spelling",
         {{"Brand", ""}, {"BRAND", "Acme"}, {"Color", "Red"}},
         {"Required Brand=Acme", "Recommended Color=Red", "Custom Finish="}},
        {"no listed spelling", {{"BRAND", "Acme"}}, {"Required Brand=Acme", "Recommended Color=", "Custom Finish="}},
        {"two spellings with values",
         {{"Brand", "Zenith"}, {"BRAND", "Acme"}, {"Color", "Red"}, {"COLOR", "Blue"}, {"FINISH", "Matte"}},
         {"Required Brand=Zenith", "Recommended Color=Red", "Custom Finish=Matte", "Custom BRAND=Acme",
          "Custom COLOR=Blue"}},
        {"a custom name in two spellings",
         {{"Finish", "Gloss"}, {"finish", "Matte"}},
         {"Required Brand=", "Recommended Color=", "Custom Finish=Gloss", "Custom finish=Matte"}},
    };
    // The rows must be the same whether or not the catalog holds the category, because the draft's
    // own lists name Brand and Color.
    for (const char* category : {listed, notStored}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(category) + ": " + c.name);
            open(category, c.values);
            EXPECT_EQ(shown(), c.rows);
        }

        // Each second spelling's trash takes that spelling alone.
        const Values both = cases[2].values;
        for (const char* spelling : {"BRAND", "COLOR", "finish"}) {
            SCOPED_TRACE(std::string(category) + ": trash " + spelling);
            // "finish" needs the fourth case, where Finish has a value too and leaves it a row of
            // its own. In the third case the only such spelling is "FINISH", which is shown in the
            // Finish row.
            const SavedListingDraft made = open(category, spelling == std::string("finish") ? cases[3].values : both);
            const int row = customRow(spelling);
            ASSERT_GE(row, 0);
            sections.removeCustomItemSpecific(row);
            // Just the one value goes. The name lists stay whole, so "Finish" remains an optional
            // name after "finish" is deleted.
            ListingEditorSnapshot expected = made.editorSnapshot;
            expected.fieldValuesByName.erase(spelling);
            EXPECT_EQ(working(made).fieldValuesByName, expected.fieldValuesByName);
            EXPECT_EQ(working(made).requiredFieldNames, expected.requiredFieldNames);
            EXPECT_EQ(working(made).recommendedFieldNames, expected.recommendedFieldNames);
            EXPECT_EQ(working(made).optionalFieldNames, expected.optionalFieldNames);
        }
        // The listed custom row's trash leaves the spelling shown on its own.
        {
            SCOPED_TRACE(std::string(category) + ": trash Finish");
            const SavedListingDraft made = open(category, cases[3].values);
            // Here the listed spelling itself goes, with its name, so no blank Finish row is left
            // behind and "finish" keeps its value in its own row.
            sections.removeCustomItemSpecific(customRow("Finish"));
            EXPECT_EQ(working(made).fieldValuesByName, (Values{{"finish", "Matte"}}));
            EXPECT_EQ(shown(), (Rows{"Required Brand=", "Recommended Color=", "Custom finish=Matte"}));
        }

        // Its sheet changes that spelling alone, or renames it away from the shown name.
        SCOPED_TRACE(std::string(category) + ": the sheet");
        const SavedListingDraft made = open(category, both);
        // The sheet has to be told which row it edits before a save. Otherwise "BRAND" could not
        // be told apart from the Brand row.
        sections.editCustomItemSpecific(customRow("BRAND"));
        ASSERT_TRUE(sheet.save("BRAND", "Acme Ltd"));
        Values expected = both;
        expected["BRAND"] = "Acme Ltd";
        EXPECT_EQ(working(made).fieldValuesByName, expected);
        // Editing the value does not add "BRAND" to the optional names, where it was not listed
        // before.
        EXPECT_EQ(working(made).optionalFieldNames, made.editorSnapshot.optionalFieldNames);
        sections.editCustomItemSpecific(customRow("BRAND"));
        // "Brand" already holds Zenith. Accepting the rename would put Acme Ltd in its place, so
        // the save is refused and the values stay as they were.
        EXPECT_FALSE(sheet.save("Brand", "Acme Ltd")) << "the shown name is not taken over";
        EXPECT_EQ(working(made).fieldValuesByName, expected);
        // The refused save leaves the sheet on the same row, so this save needs no new call to
        // edit. The rename moves the value from "BRAND" to "Maker" and adds the new name after
        // "Finish" among the optional names.
        ASSERT_TRUE(sheet.save("Maker", "Acme Ltd"));
        expected.erase("BRAND");
        expected["Maker"] = "Acme Ltd";
        EXPECT_EQ(working(made).fieldValuesByName, expected);
        EXPECT_EQ(working(made).optionalFieldNames, (std::vector<std::string>{"Finish", "Maker"}));
    }
}

} // namespace
} // namespace quendral
