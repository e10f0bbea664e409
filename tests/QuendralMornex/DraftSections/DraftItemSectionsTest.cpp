// The listing editor's item sections over a saved draft's working copy: what
// is shown is never written, each limit holds where the seller types, an edit
// updates its own row in place, the condition brings its descriptors, the
// store category is matched onto the synced leaves, and the custom item
// specifics go through their sheet.

#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "QuendralMornex/DraftSections/DraftItemSectionsFixture.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;

struct DraftItemSectionsTest : ::testing::Test, test_support::DraftItemSectionsFixture {
    DraftItemSectionsTest() { makeItemSections(); }

    bool hasEdit(const Uuid& id) { return state.draftsState().savedDraftSnapshotEditsByID.contains(id); }
};

TEST_F(DraftItemSectionsTest, AStoredTitleOrSkuOverTheLimitIsShownAndLeftUntilTheSellerEditsIt)
{
    const std::string longTitle = std::string(100, 't');
    const std::string longSku = std::string(60, 'k');
    const auto draft = saveCard(longTitle, longSku);
    openCard(draft);
    EXPECT_EQ(sections->title().toStdString(), longTitle) << "showing never cuts";
    EXPECT_EQ(sections->sku().toStdString(), longSku) << "showing never cuts";
    EXPECT_FALSE(hasEdit(draft.id)) << "showing never writes";

    // The boxes refuse growth past their limits; what they hand the sections is
    // the seller's, and is stored whole, for readiness to name.
    sections->setTitle(QString::fromStdString(std::string(100, 'x')));
    EXPECT_EQ(workingCopy(draft.id).title, std::string(100, 'x'));
    sections->setSku(QString::fromStdString(std::string(60, 's')));
    EXPECT_EQ(workingCopy(draft.id).sku, std::string(60, 's'));
    sections->setTitle("  spaced  ");
    EXPECT_EQ(workingCopy(draft.id).title, "  spaced  ") << "nothing is trimmed";

    std::string emoji;
    for (int index = 0; index < 80; ++index) emoji += "\U0001F44D\U0001F3FD";
    sections->setTitle(QString::fromStdString(emoji));
    EXPECT_EQ(workingCopy(draft.id).title, emoji);

    sections->setDescription(QString::fromStdString(std::string(4100, 'd')));
    EXPECT_EQ(workingCopy(draft.id).description, std::string(4100, 'd'));
    sections->setConditionDescription(QString::fromStdString(std::string(1200, 'c')));
    EXPECT_EQ(workingCopy(draft.id).conditionDescription, std::string(1200, 'c'));
    EXPECT_EQ(workingCopy(draft.id).title, emoji) << "each write starts from the current working copy";
}

TEST_F(DraftItemSectionsTest, AnEditUpdatesItsOwnRowNeverResetsTheModel)
{
    const auto draft = saveCard();
    openCard(draft);
    DraftFieldRowsModel& rows = *sections->specificRows();
    ASSERT_GE(rows.count(), 3);
    const int player = rows.indexOfKey("playerathlete");
    ASSERT_GE(player, 0);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removals(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(&rows, &QAbstractItemModel::dataChanged);

    rows.setValue(player, "Ken Griffey Jr.");
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.at("Player/Athlete"), "Ken Griffey Jr.");
    EXPECT_EQ(rows.value(player), "Ken Griffey Jr.");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(removals.count(), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<QModelIndex>().row(), player);

    const int sport = rows.indexOfKey("sport");
    const QStringList before = rows.data(rows.index(sport), DraftFieldRowsModel::AllowedValuesRole).toStringList();
    rows.setValue(player, "Ken Griffey");
    const QStringList after = rows.data(rows.index(sport), DraftFieldRowsModel::AllowedValuesRole).toStringList();
    EXPECT_TRUE(before.constData() == after.constData()) << "allowed values are shared, never rebuilt";
    EXPECT_FALSE(rows.data(rows.index(sport), DraftFieldRowsModel::ShowsClearButtonRole).toBool())
        << "a required field has no Clear";
    EXPECT_TRUE(rows.data(rows.index(player), DraftFieldRowsModel::ShowsClearButtonRole).toBool());
    EXPECT_EQ(rows.data(rows.index(rows.indexOfKey("features")), DraftFieldRowsModel::MaxLengthRole).toInt(), 0)
        << "a multi-valued aspect has no limit";
}

TEST_F(DraftItemSectionsTest, AnEditAnnouncesOnlyTheValuesItMoved)
{
    // Each signal drives its own bindings in every section card: a key typed
    // into the title must not set the description's or the metadata's going.
    const std::vector<std::pair<const char*, void (DraftItemSections::*)()>> signalNames{
        {"changed", &DraftItemSections::changed},
        {"title", &DraftItemSections::titleChanged},
        {"sku", &DraftItemSections::skuChanged},
        {"description", &DraftItemSections::descriptionChanged},
        {"conditionDescription", &DraftItemSections::conditionDescriptionChanged},
        {"category", &DraftItemSections::categoryChanged},
        {"fieldRows", &DraftItemSections::fieldRowsChanged}};
    const struct {
        const char* name;
        std::function<void(DraftItemSections&)> edit;
        std::set<std::string> announced;
    } cases[] = {
        {"a title key", [](DraftItemSections& s) { s.setTitle(s.title() + " b"); }, {"title"}},
        {"a key past the title's limit",
         [](DraftItemSections& s) { s.setTitle(s.title() + QString(90, 'x')); },
         {"title"}},
        {"the title as it is", [](DraftItemSections& s) { s.setTitle(s.title()); }, {}},
        {"an SKU", [](DraftItemSections& s) { s.setSku("SKU-1"); }, {"sku"}},
        {"the description", [](DraftItemSections& s) { s.setDescription("A bright card."); }, {"description"}},
        {"the condition's description",
         [](DraftItemSections& s) { s.setConditionDescription("Sharp corners."); },
         {"conditionDescription"}},
        {"a specific", [](DraftItemSections& s) { s.specificRows()->setValue(0, "Football"); }, {}},
        // The ungraded card's Card Condition row gives way to the grader and
        // grade in place: no section's look changes.
        {"graded, which swaps the descriptor rows",
         [](DraftItemSections& s) { s.conditionRows()->setValue(0, "Graded"); },
         {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto draft = saveCard();
        openCard(draft);
        std::map<std::string, int> counts;
        std::vector<QMetaObject::Connection> connections;
        for (const auto& [name, signal] : signalNames) {
            connections.push_back(
                QObject::connect(sections.get(), signal, [&counts, name = std::string(name)] { ++counts[name]; }));
        }
        testCase.edit(*sections);
        for (const auto& connection : connections) QObject::disconnect(connection);
        for (const auto& [name, signal] : signalNames) {
            EXPECT_EQ(counts[name], testCase.announced.contains(name) ? 1 : 0) << name;
        }
    }

    // Anything else still announces every value: a draft opened afresh shows all of it.
    const auto draft = saveCard("Another title");
    int titles = 0;
    int others = 0;
    QObject::connect(sections.get(), &DraftItemSections::titleChanged, [&] { ++titles; });
    QObject::connect(sections.get(), &DraftItemSections::changed, [&] { ++others; });
    openCard(draft);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(sections->title(), "Another title");
}

TEST_F(DraftItemSectionsTest, ACategoryFetchThatBringsNothingNewLeavesTheOpenedDraftAlone)
{
    // A draft whose category nothing is stored for: opening it asks for the
    // category's fields, and an answer with nothing in it is what the editor
    // already shows.
    using namespace std::chrono_literals;
    const auto draft = saveCard();
    int announced = 0;
    std::vector<QMetaObject::Connection> connections;
    for (const auto signal : {&DraftItemSections::changed, &DraftItemSections::titleChanged,
                              &DraftItemSections::fieldRowsChanged, &DraftItemSections::categoryChanged}) {
        connections.push_back(QObject::connect(sections.get(), signal, [&announced] { ++announced; }));
    }
    QSignalSpy resets(sections->specificRows(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(sections->specificRows(), &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(sections->openDraft(qs(draft.id)));
    ASSERT_TRUE(sections->isLoadingCategoryMetadata());
    const int announcedByOpening = announced;
    const qsizetype changesByOpening = changes.count();
    EXPECT_GT(announcedByOpening, 0) << "the opened draft is shown";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections->isLoadingCategoryMetadata(); }, 10s));
    EXPECT_EQ(announced, announcedByOpening) << "nothing is announced again";
    EXPECT_EQ(changes.count(), changesByOpening);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(sections->title().toStdString(), draft.editorSnapshot.title);
    for (const auto& connection : connections) QObject::disconnect(connection);
}

// The category's Ungraded brings no descriptors, so the upload asks the
// built-in card condition of an ungraded card: its row shows in place of the
// description, and Graded brings the category's grader and grade instead.
TEST_F(DraftItemSectionsTest, ChoosingGradedBringsTheDescriptorsInPlaceOfTheCardCondition)
{
    const auto draft = saveCard();
    openCard(draft);
    DraftFieldRowsModel& rows = *sections->conditionRows();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.field(1).title, "Card Condition");
    EXPECT_EQ(rows.data(rows.index(1), DraftFieldRowsModel::AllowedValuesRole).toStringList(),
              (QStringList{"Lightly Played (Excellent)", "Moderately Played (Very Good)", "Heavily Played (Poor)"}));
    EXPECT_FALSE(sections->showsConditionDescription());
    EXPECT_EQ(rows.value(0), "Ungraded");
    EXPECT_EQ(rows.data(rows.index(0), DraftFieldRowsModel::AllowedValuesRole).toStringList(),
              (QStringList{"Graded", "Ungraded"}));
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);

    rows.setValue(0, "Graded");
    const auto working = workingCopy(draft.id);
    EXPECT_EQ(working.condition, "Graded");
    EXPECT_EQ(working.fieldValuesByName.at("Condition"), "Graded");
    EXPECT_EQ(working.fieldValuesByName.at("Graded"), "Yes");
    ASSERT_EQ(rows.count(), 3);
    EXPECT_EQ(rows.field(1).title, "Professional Grader");
    EXPECT_EQ(rows.field(2).title, "Grade");
    EXPECT_FALSE(sections->showsConditionDescription());
    EXPECT_EQ(resets.count(), 0);

    rows.setValue(2, "10");
    rows.setValue(1, "Professional Sports Authenticator (PSA)");
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.at("Grade"), "10");
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.at("Professional Grader"),
              "Professional Sports Authenticator (PSA)");

    rows.setValue(0, "Ungraded");
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.at("Graded"), "No");
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.field(1).title, "Card Condition");
}

TEST_F(DraftItemSectionsTest, TheStoreCategoryIsMatchedOntoTheSyncedLeaves)
{
    const struct {
        const char* name;
        std::vector<EbayStoreCategorySummary> categories;
        std::string stored;
        QString shown;
        QStringList labels;
    } cases[] = {
        {"a stored id", {{"1", "Toys"}, {"2", "Dolls", 2, 1, "1"}}, "2", "Toys > Dolls", {"Toys > Dolls"}},
        {"a stored label",
         {{"1", "Toys"}, {"2", "Dolls", 2, 1, "1"}},
         "toys > dolls",
         "Toys > Dolls",
         {"Toys > Dolls"}},
        {"ids that differ in case or spaces", {{"A7", "Lamps"}, {" a7 ", "Lamps"}}, "", "", {"Lamps"}},
        {"an id no longer synced", {}, "77", "Unavailable store category [77]", {}},
    };
    cacheAccount(true);
    const auto withStoreCategories = [this](std::vector<EbayStoreCategorySummary> categories) {
        EbayAccountDataSnapshot account = *store().cachedEbayAccountData(EbayEnvironment::production);
        account.storeCategories = std::move(categories);
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    };
    for (const auto& item : cases) {
        withStoreCategories(item.categories);
        const auto draft = saveDraft(EbayDraftPublishStructureMode::businessPolicies,
                                     item.stored.empty() ? std::vector<std::pair<std::string_view, std::string>>{}
                                                         : std::vector<std::pair<std::string_view, std::string>>{
                                                               {Key::storeCategoryID, item.stored}});
        ASSERT_TRUE(sections->openDraft(qs(draft.id)));
        EXPECT_EQ(sections->storeCategory(), item.shown) << item.name;
        EXPECT_EQ(sections->storeCategoryLabels(), item.labels) << item.name;
    }
    EXPECT_EQ(sections->storeCategoryPlaceholder(), "No store categories synced");

    withStoreCategories({{"1", "Toys"}, {"2", "Dolls", 2, 1, "1"}});
    const auto draft = saveDraft(EbayDraftPublishStructureMode::businessPolicies, {{Key::storeCategoryID, "1"}});
    ASSERT_TRUE(sections->openDraft(qs(draft.id)));
    EXPECT_EQ(sections->storeCategoryPlaceholder(), "Select store category");
    sections->setStoreCategory("Toys > Dolls");
    EXPECT_EQ(working(draft.id, Key::storeCategoryID), "2");
    sections->setStoreCategory("Garden");
    EXPECT_EQ(working(draft.id, Key::storeCategoryID), "<absent>") << "an unknown choice is not kept";
    sections->setStoreCategory("Toys > Dolls");
    sections->setStoreCategory("");
    EXPECT_EQ(working(draft.id, Key::storeCategoryID), "<absent>") << "clearing never stores an empty value";
}

TEST_F(DraftItemSectionsTest, CustomItemSpecificsGoThroughTheirSheet)
{
    const auto draft = saveCard();
    openCard(draft);
    DraftFieldRowsModel& custom = *sections->customRows();
    EXPECT_EQ(custom.count(), 0);

    sections->addCustomItemSpecific();
    ASSERT_TRUE(state.operationsState().customItemSpecificEditorContext);
    EXPECT_FALSE(state.operationsState().customItemSpecificEditorContext->existingFieldName);
    ASSERT_TRUE(customSpecifics->save("Finish", "Matte"));
    EXPECT_FALSE(state.operationsState().customItemSpecificEditorContext) << "the sheet closes";
    ASSERT_EQ(custom.count(), 1);
    EXPECT_EQ(custom.field(0).title, "Finish");
    EXPECT_EQ(custom.value(0), "Matte");
    EXPECT_EQ(custom.field(0).maxLength, 800);

    // The row takes a long value and marks it; renaming it through the sheet keeps it whole, marked alike.
    const std::string longValue = std::string(120, 'm');
    const auto refusalOf = [&custom](int row) {
        return custom.data(custom.index(row), DraftFieldRowsModel::RefusalRole).toString().toStdString();
    };
    custom.setValue(0, QString::fromStdString(longValue));
    EXPECT_EQ(refusalOf(0), DraftItemSectionRules::tooLongValueNote);
    sections->editCustomItemSpecific(0);
    const auto context = state.operationsState().customItemSpecificEditorContext;
    ASSERT_TRUE(context);
    EXPECT_EQ(context->initialValue, longValue);
    EXPECT_EQ(customSpecifics->valueRefusal("Surface", QString::fromStdString(longValue)).toStdString(),
              DraftItemSectionRules::tooLongValueNote);
    ASSERT_TRUE(customSpecifics->save("Surface", QString::fromStdString(longValue)));
    EXPECT_FALSE(store().lastErrorMessage().has_value());
    ASSERT_EQ(custom.count(), 1);
    EXPECT_EQ(custom.field(0).title, "Surface");
    EXPECT_EQ(custom.value(0), QString::fromStdString(longValue));
    EXPECT_EQ(refusalOf(0), DraftItemSectionRules::tooLongValueNote);

    sections->editCustomItemSpecific(0);
    EXPECT_FALSE(customSpecifics->save("Sport", "x")) << "a category aspect is not custom";
    ASSERT_TRUE(customSpecifics->save("FINISH", "Satin"));
    EXPECT_EQ(custom.field(0).title, "FINISH");

    sections->removeCustomItemSpecific(0);
    EXPECT_EQ(custom.count(), 0);
    EXPECT_FALSE(workingCopy(draft.id).fieldValuesByName.contains("FINISH"));
}

// The sheet judges a name as the upload does: one longer than eBay takes is
// refused, never cut to a different name, and so is one more item specific
// than a listing may have. Before, a name of 70 was saved cut to 65.
TEST_F(DraftItemSectionsTest, TheCustomItemSpecificSheetRefusesWhatEbayWouldRefuse)
{
    const auto draft = saveCard();
    openCard(draft);
    const std::size_t before = workingCopy(draft.id).fieldValuesByName.size();

    sections->addCustomItemSpecific();
    EXPECT_FALSE(customSpecifics->save(QString(70, 'n'), "Matte"));
    EXPECT_EQ(store().lastErrorMessage(), std::string(CustomItemSpecificRules::nameTooLongMessage));
    EXPECT_TRUE(state.operationsState().customItemSpecificEditorContext) << "the sheet stays open";
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.size(), before) << "nothing stored";

    // Fill the listing up to eBay's 45 item specifics, one sheet at a time.
    for (int index = 1;; ++index) {
        sections->addCustomItemSpecific();
        if (!customSpecifics->save(QString("Detail %1").arg(index), "as typed")) break;
        ASSERT_LT(index, 46);
    }
    EXPECT_EQ(store().lastErrorMessage(), std::string(CustomItemSpecificRules::tooManyItemSpecificsMessage));
    EXPECT_EQ(DraftCategoryFieldValueRules::draftItemSpecificCount(workingCopy(draft.id), cardCategory()), 45U);
    EXPECT_TRUE(customSpecifics->save("Notes", "")) << "a name without a value is not sent";
}

TEST_F(DraftItemSectionsTest, TheMetadataOffersCompsAndSoldListingsOnlyWhenThereAreAny)
{
    auto draft = saveCard();
    openCard(draft);
    EXPECT_TRUE(sections->showsMetadata());
    EXPECT_FALSE(sections->canViewCompsUsed());
    EXPECT_FALSE(sections->canVerifySoldListings()) << "no name or search terms";

    auto drafts = store().drafts()->savedDrafts();
    for (auto& stored : drafts) {
        if (stored.id != draft.id) continue;
        stored.identifiedItem = "Ken Griffey Jr. rookie card";
        stored.runResult.identifiedItem = "1989 Upper Deck Ken Griffey Jr.";
        stored.runResult.runAt = now;
        stored.runResult.ebayPricingCompListings = {EbayPricingCompSnapshot{}};
    }
    store().drafts()->setSavedDrafts(std::move(drafts));
    EXPECT_TRUE(sections->canViewCompsUsed());
    EXPECT_TRUE(sections->canVerifySoldListings());
    sections->viewCompsUsed();
    const auto& context = state.shellState().pricingCompsUsedContext;
    ASSERT_TRUE(context);
    EXPECT_EQ(context->rowID, draft.id);
    EXPECT_EQ(context->snapshotAt, now) << "without a market check time, the run's time";

    sections->close();
    EXPECT_FALSE(sections->showsMetadata());
    EXPECT_EQ(sections->specificRows()->count(), 0);
}

} // namespace
} // namespace quendral
