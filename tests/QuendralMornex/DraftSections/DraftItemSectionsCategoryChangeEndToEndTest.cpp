// A draft moved from a lamp category to a mixer category through the real
// change, with eBay's taxonomy on the loopback fake, drawn in the real
// editor of a saved draft and of a draft of the last run: the moment the
// change ends, the item specifics and the condition show the mixers' fields
// with their lists, the values those lists refuse are marked, and the seller
// picks one of the mixers' colours from the open list. Before, the rows kept
// the lamps' fields and lists until the draft was opened again, and a pick
// from the lamps' list was saved for readiness to refuse. A version restored
// from another category and a row built again in one do the same, and a mass
// update of the draft open in the editor shows in its rows. A graded card in
// a card category whose policy names no conditions, stored there or moved
// there, is offered the rows of the built-in card lists readiness asks for.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftCategoryChange.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftReadinessStatus.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/SellerWithModelTestFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

const QByteArray savedEditorSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property ContentView contentView
    SavedDraftDetailPane {
        anchors.fill: parent
        anchors.margins: 16
        contentView: host.contentView
    }
    WorkspaceDialogsLayer { anchors.fill: parent; dialogs: host.contentView ? host.contentView.dialogs : null }
}
)qml";

const QByteArray postRunEditorSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property ContentView contentView
    property string rowId
    PostRunDraftEditorState {
        anchors.fill: parent
        anchors.margins: 16
        contentView: host.contentView
        rowId: host.rowId
    }
    WorkspaceDialogsLayer { anchors.fill: parent; dialogs: host.contentView ? host.contentView.dialogs : null }
}
)qml";

const std::string lamps = "112581";
const std::string mixers = "133701";
const std::string cards = "261328";
const std::string cardsPath = "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Sports Trading Card Singles";

struct DraftItemSectionsCategoryChangeEndToEndTest : test_support::SellerWithModelTestFixture {
    std::unique_ptr<ContentView> contentView;

    DraftItemSectionsCategoryChangeEndToEndTest()
    {
        signInSellerWithKeys(""); // no model: the change keeps what the draft holds
        // Lamps: Type typed freely, Color from eBay's list.
        taxonomy.setItemAspects("0", lamps, R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Green"},{"localizedValue":"Brass"},{"localizedValue":"Black"}]}]})");
        // Mixers: Type and Color from lists of their own, and a third condition.
        taxonomy.setItemAspects("0", mixers, R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Stand Mixer"},{"localizedValue":"Hand Mixer"}]},
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"White"},{"localizedValue":"Red"}]}]})");
        taxonomy.setConditionPolicy("EBAY_US", mixers, R"({"categoryTreeId":"0","categoryId":"133701",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
  {"conditionId":"3000","conditionDescription":"Used"},
  {"conditionId":"7000","conditionDescription":"For parts or not working"}]})");
    }

    /// A lamp's listing: Acme's green desk lamp, used.
    static void describeLamp(ListingEditorSnapshot& snapshot)
    {
        snapshot.title = "Acme Green Desk Lamp";
        snapshot.categoryID = lamps;
        snapshot.categoryPath = "Home & Garden > Lamps";
        snapshot.condition = "Used";
        snapshot.requiredFieldNames = {"Brand", "Type"};
        snapshot.recommendedFieldNames = {"Color"};
        snapshot.optionalFieldNames = {};
        snapshot.fieldValuesByName = {{"Brand", "Acme"}, {"Type", "Desk lamp"}, {"Color", "Green"}};
    }

    /// The lamp saved in the workspace, then the main view over it.
    SavedListingDraft seedLamp()
    {
        SavedListingDraft lamp = draft("Acme Green Desk Lamp");
        describeLamp(lamp.editorSnapshot);
        seed({lamp});
        contentView = std::make_unique<ContentView>(store());
        return lamp;
    }
    /// The saved draft editor, the draft listed and chosen.
    std::unique_ptr<QuickScene> drawSavedEditor(const Uuid& draftID)
    {
        contentView->viewState().updateDraftsState([&](DraftsViewState& state) {
            state.filteredSavedDraftsCache = SharedCache(std::vector<Uuid>{draftID});
            state.selectedSavedDraftID = draftID;
        });
        auto scene = QuickScene::fromSource(
            savedEditorSource,
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(contentView.get())}},
             .windowSize = QSize(900, 2600)});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    /// A finished run's row with this build, the queue shown with it expanded.
    void showRunRow(const Uuid& rowID, const RowRunResult& result)
    {
        store().photoLibrary()->setRows({{.id = rowID, .images = {}, .createdAt = now}});
        store().photoLibrary()->setRowRunResultsByRowID({{rowID, result}});
        contentView = std::make_unique<ContentView>(store());
        contentView->setMainScreenMode(MainScreenMode::draftBuilder);
        contentView->viewState().updateAllStates([&](ShellViewState& shell, DraftsViewState& drafts, auto&) {
            shell.expandedRunRowID = rowID;
            drafts.isPostRunCollapseMode = true;
            drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
    }
    /// The lamp's row of the last run shown, its draft described by the
    /// seller over the run's build; the row's id.
    Uuid showDescribedLampRow()
    {
        const Uuid rowID = Uuid::random();
        showRunRow(rowID, lampResult(rowID));
        DraftWorkingCopies& copies = *contentView->draftWorkingCopies();
        copies.editSavedDraftWorkingSnapshot(
            rowID, copies.originalPostRunDraftSnapshot(rowID).value_or(ListingEditorSnapshot{}), describeLamp);
        return rowID;
    }
    RowRunResult lampResult(const Uuid& rowID) const
    {
        RowRunResult result;
        result.rowID = rowID;
        result.status = RowRunStatus::success;
        result.identifiedItem = "Green desk lamp";
        result.ebayCategoryID = lamps;
        result.ebayCategoryPath = "Home & Garden > Lamps";
        result.ebayCategoryRequiredFields = "Brand, Type";
        result.ebayCategoryRecommendedFields = "Color";
        result.runAt = now;
        return result;
    }
    /// The draft queue's editor of the row.
    std::unique_ptr<QuickScene> drawPostRunEditor(const Uuid& rowID)
    {
        auto scene = QuickScene::fromSource(
            postRunEditorSource,
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(contentView.get())},
                                   {QStringLiteral("rowId"), QString::fromStdString(rowID.uuidString())}},
             .windowSize = QSize(900, 2600)});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    DraftItemSections& sectionsOf(bool postRun)
    {
        return postRun ? *contentView->postRunDraftDetail()->itemSections() : *contentView->draftItemSections();
    }

    void changeCategory(const Uuid& draftID, const std::string& categoryID = mixers,
                        const std::string& categoryPath = "Home & Garden > Kitchen > Mixers")
    {
        contentView->draftCategoryChange()->applyDraftCategorySelection(draftID, {categoryID, categoryPath});
        const DraftOperationsViewState& operations = contentView->viewState().operationsState();
        ASSERT_TRUE(testing_support::processEventsUntil([&] {
            return operations.changingSavedDraftCategoryIDs.empty() &&
                   operations.changingPostRunDraftCategoryRowIDs.empty();
        }));
        const auto& statuses = operations.draftUploadStatusByDraftID.contains(draftID)
                                   ? operations.draftUploadStatusByDraftID
                                   : operations.postRunDraftUploadStatusByRowID;
        ASSERT_EQ(statuses.at(draftID).rfind("Category updated to " + categoryPath + ".", 0), 0u)
            << statuses.at(draftID);
    }

    /// The one the row shows: a control it no longer shows may await its deletion beside it.
    static QQuickItem* child(QQuickItem* parent, const char* name)
    {
        if (!parent) return nullptr;
        for (QQuickItem* found : parent->findChildren<QQuickItem*>(QString::fromUtf8(name)))
            if (found->window() && found->isVisible()) return found;
        return nullptr;
    }
    static QStringList listed(QQuickItem* row)
    {
        QQuickItem* control = child(row, "draftFieldRowDropdownControl");
        return control ? control->property("rawAllowedValues").toStringList() : QStringList{};
    }
    static bool marked(QQuickItem* row)
    {
        QQuickItem* note = child(row, "draftFieldRowRefusal");
        return note && note->isVisible();
    }

    /// eBay's sports card singles, whose condition policy names no
    /// conditions: a card there is listed by the built-in card lists.
    void offerCardsWithoutConditions()
    {
        taxonomy.setItemAspects("0", cards, R"({"aspects":[
  {"localizedAspectName":"Sport","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}}]})");
        taxonomy.setConditionPolicy("EBAY_US", cards,
                                    R"({"categoryTreeId":"0","categoryId":")" + cards + R"(","itemConditions":[]})");
    }

    /// What readiness names of the draft's card descriptors, as the screens judge it.
    std::vector<std::string> cardIssues(const Uuid& draftID)
    {
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        const ListingEditorSnapshot snapshot = contentView->draftWorkingCopies()->savedDraftSnapshot(draftID, {});
        std::vector<std::string> issues;
        for (std::string& issue : store()
                                      .sellerMarketplaceListingReadiness(
                                          {.snapshot = snapshot, .images = {}, .legacyShippingDetails = noDetails},
                                          store().draftReadinessEvaluatorDependencies())
                                      .issues) {
            if (issue.find("Grade") != std::string::npos || issue.find("Card Condition") != std::string::npos)
                issues.push_back(std::move(issue));
        }
        return issues;
    }

    /// What the editor's readiness card lists of the card descriptors.
    std::vector<std::string> shownCardIssues(bool postRun)
    {
        SavedDraftReadinessStatus& status = postRun ? *contentView->postRunDraftDetail()->readinessStatus()
                                                    : *contentView->savedDraftReadinessStatus();
        std::vector<std::string> issues;
        for (const QString& issue : status.listedIssues()) {
            if (issue.contains(QStringLiteral("Grade")) || issue.contains(QStringLiteral("Card Condition")))
                issues.push_back(issue.toStdString());
        }
        return issues;
    }

    /// A graded card in the card category, in the editor drawn: the
    /// grader, grade and certification number rows the built-in lists ask
    /// for, the stored grade the lists refuse marked; the seller picks PSA
    /// and 9.5 from their lists and readiness has nothing more to say of them.
    void expectTheCardListsRowsUntilReady(QuickScene& scene, const Uuid& draftID, bool postRun,
                                          const std::string& storedGrade)
    {
        const auto row = [&](const char* key) {
            return qobject_cast<QQuickItem*>(scene.find(QStringLiteral("conditionRow_") + key));
        };
        DraftItemSections& sections = sectionsOf(postRun);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));
        ASSERT_NE(store().draftCategoryEditMetadata(cards), DraftCategoryEditMetadata{}) << "the category is held";
        ASSERT_TRUE(store().draftCategoryEditMetadata(cards).conditionMetadata.empty());
        ASSERT_TRUE(scene.waitUntil([&] { return row("grade") && row("professionalgrader"); }))
            << "the rows readiness asks for";
        EXPECT_TRUE(row("certificationnumber"));
        EXPECT_EQ(listed(row("professionalgrader")).size(), 19);
        EXPECT_EQ(listed(row("professionalgrader")).front(), QStringLiteral("Professional Sports Authenticator (PSA)"));
        EXPECT_EQ(listed(row("grade")).size(), 23);
        EXPECT_EQ(marked(row("grade")), !storedGrade.empty()) << "a stored grade the list refuses is marked";
        EXPECT_FALSE(marked(row("professionalgrader")));
        EXPECT_EQ(cardIssues(draftID),
                  std::vector<std::string>{"Professional Grader is required for graded trading cards."});
        EXPECT_TRUE(scene.waitUntil([&] {
            return shownCardIssues(postRun) ==
                   std::vector<std::string>{"Professional Grader is required for graded trading cards."};
        })) << "the readiness card judges by the category fetched on opening, before any edit";
        EXPECT_FALSE(scene
                         .saveScreenshot(postRun ? "DraftItemSectionsBuiltInCardRowsPostRun"
                                                 : "DraftItemSectionsBuiltInCardRowsSaved")
                         .empty());

        const auto pick = [&](const char* key, const QString& typed, bool fromList) {
            scene.click(child(row(key), "dropdownBox"));
            // Found at each look: the rows are made anew when the category's lists land.
            const auto search = [&] { return child(row(key), "dropdownSearchField"); };
            ASSERT_TRUE(search());
            ASSERT_TRUE(scene.waitUntil([&] { return search() && search()->hasActiveFocus(); }));
            scene.pressKey(Qt::Key_A, Qt::ControlModifier);
            scene.typeText(typed);
            if (!fromList) {
                scene.pressKey(Qt::Key_Return);
                return;
            }
            ASSERT_TRUE(scene.waitUntil([&] { return scene.find(QStringLiteral("dropdownOption0")) != nullptr; }));
            scene.click(scene.item(QStringLiteral("dropdownOption0")));
        };
        const auto working = [&] { return contentView->draftWorkingCopies()->savedDraftSnapshot(draftID, {}); };
        // "PSA" filters the list down to its grader; Return takes only a name the text spells.
        pick("professionalgrader", QStringLiteral("PSA"), true);
        ASSERT_TRUE(scene.waitUntil(
            [&] { return working().fieldValue("Professional Grader") == "Professional Sports Authenticator (PSA)"; }));
        const std::vector<std::string> gradeLeft =
            storedGrade.empty() ? std::vector<std::string>{"Grade is required for graded trading cards."}
                                : std::vector<std::string>{"Value '" + storedGrade +
                                                           "' is not valid for 'Grade'. Allowed: 10, 9.5, 9, 8.5, 8, "
                                                           "7.5, 7, 6.5, 6, 5.5, 5, 4.5, ..."};
        EXPECT_EQ(cardIssues(draftID), gradeLeft);
        EXPECT_TRUE(scene.waitUntil([&] { return shownCardIssues(postRun) == gradeLeft; }))
            << "the editor's readiness card names the grade";
        pick("grade", QStringLiteral("9.5"), false);
        ASSERT_TRUE(scene.waitUntil([&] { return working().fieldValue("Grade") == "9.5"; }));
        EXPECT_TRUE(scene.waitUntil([&] { return !marked(row("grade")); }));
        EXPECT_EQ(cardIssues(draftID), std::vector<std::string>{}) << "PSA and 9.5 clear readiness";
        EXPECT_TRUE(scene.waitUntil([&] { return shownCardIssues(postRun).empty(); })) << "and its card shows it";
        expectTheCertificationNumberRow(scene, draftID, postRun);
    }

    /// The certification number the seller types into its row: held to the
    /// 30 characters eBay takes, shown only there, never again as a custom
    /// specific, and marked while a stored one is longer.
    void expectTheCertificationNumberRow(QuickScene& scene, const Uuid& draftID, bool postRun)
    {
        const QString tooLong = QStringLiteral("PSA-2027-0001-0002-0003-0004-0005");
        static const std::string tooLongNote =
            "'Certification Number' can have at most 30 characters. Shorten it and save again.";
        const auto certificationRow = [&] {
            return qobject_cast<QQuickItem*>(scene.find(QStringLiteral("conditionRow_certificationnumber")));
        };
        const auto working = [&] { return contentView->draftWorkingCopies()->savedDraftSnapshot(draftID, {}); };
        const auto namesTooLong = [&] {
            const ListingEditorSnapshot snapshot = working();
            const std::optional<TradingShippingDetailsSnapshot> noDetails;
            const auto issues = store()
                                    .sellerMarketplaceListingReadiness(
                                        {.snapshot = snapshot, .images = {}, .legacyShippingDetails = noDetails},
                                        store().draftReadinessEvaluatorDependencies())
                                    .issues;
            return std::ranges::find(issues, tooLongNote) != issues.end();
        };
        ASSERT_TRUE(certificationRow());
        if (text::graphemeCount(working().fieldValue("Certification Number")) > 30) {
            EXPECT_TRUE(namesTooLong());
            EXPECT_TRUE(marked(certificationRow())) << "a stored number longer than eBay takes is marked";
        }
        QQuickItem* box = child(child(certificationRow(), "draftFieldRowText"), "fieldText");
        ASSERT_TRUE(box);
        scene.click(box);
        scene.pressKey(Qt::Key_A, Qt::ControlModifier);
        scene.typeText(tooLong);
        ASSERT_TRUE(scene.waitUntil([&] { return !working().fieldValue("Certification Number").empty(); }));
        scene.settle();
        // The box takes no more than eBay does, or than the longer number it replaced:
        // the seller shortens a long one to what eBay takes.
        EXPECT_LE(text::graphemeCount(working().fieldValue("Certification Number")),
                  static_cast<std::size_t>(tooLong.size()));
        for (int key = 0; key < 5 && text::graphemeCount(working().fieldValue("Certification Number")) > 30; ++key)
            scene.pressKey(Qt::Key_Backspace);
        EXPECT_EQ(working().fieldValue("Certification Number"), tooLong.left(30).toStdString())
            << "the row holds the number to what eBay takes";
        EXPECT_FALSE(namesTooLong());
        EXPECT_TRUE(scene.waitUntil([&] { return !marked(certificationRow()); }));
        const DraftFieldRowsModel& custom = *sectionsOf(postRun).customRows();
        for (int index = 0; index < custom.count(); ++index) {
            EXPECT_NE(custom.field(index).key, "certificationnumber") << "shown once, in the Condition section";
            EXPECT_NE(custom.field(index).key, "professionalgrader");
            EXPECT_NE(custom.field(index).key, "grade");
        }
        EXPECT_FALSE(scene.find(QStringLiteral("customRow_Certification Number")));
    }

    /// Every editor and road, driven the same way: the lamp's rows, the
    /// move to the mixers by `road`, the mixers' rows, a pick.
    void expectTheMixersFieldsAtOnce(QuickScene& scene, const Uuid& draftID, bool postRun,
                                     const std::function<void()>& road, const QString& screenshot)
    {
        const auto row = [&](const char* field) {
            return qobject_cast<QQuickItem*>(scene.find(QStringLiteral("specificRow_") + field));
        };
        ASSERT_TRUE(scene.waitUntil([&] { return row("Color") && !listed(row("Color")).isEmpty(); }));
        ASSERT_TRUE(row("Type"));
        EXPECT_TRUE(child(row("Type"), "draftFieldRowText")) << "the lamps take any Type";
        EXPECT_EQ(listed(row("Color")), (QStringList{"Green", "Brass", "Black"}));
        EXPECT_FALSE(marked(row("Color")));

        road();
        DraftItemSections& sections = sectionsOf(postRun);
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));
        scene.settle();

        ASSERT_TRUE(scene.waitUntil([&] { return child(row("Type"), "draftFieldRowDropdown") != nullptr; }))
            << "Type takes the mixers' list";
        EXPECT_EQ(listed(row("Type")), (QStringList{"Stand Mixer", "Hand Mixer"}));
        EXPECT_TRUE(marked(row("Type"))) << "the lamp's Desk lamp is not a mixer's Type";
        EXPECT_EQ(listed(row("Color")), (QStringList{"White", "Red"}));
        EXPECT_TRUE(marked(row("Color"))) << "Green is not among the mixers' colours";
        const DraftFieldRowsModel& condition = *sections.conditionRows();
        ASSERT_EQ(condition.count(), 1);
        EXPECT_EQ(condition.data(condition.index(0), DraftFieldRowsModel::AllowedValuesRole).toStringList(),
                  (QStringList{"New", "Used", "For parts or not working"}));
        EXPECT_FALSE(scene.saveScreenshot(screenshot).empty());

        // The seller opens Color's list and takes Red, which only the mixers list.
        scene.click(child(row("Color"), "dropdownBox"));
        const auto search = [&] { return child(row("Color"), "dropdownSearchField"); };
        ASSERT_TRUE(search());
        ASSERT_TRUE(scene.waitUntil([&] { return search() && search()->hasActiveFocus(); }));
        scene.pressKey(Qt::Key_A, Qt::ControlModifier);
        scene.typeText(QStringLiteral("Red"));
        scene.pressKey(Qt::Key_Return);
        const auto working = [&] { return contentView->draftWorkingCopies()->savedDraftSnapshot(draftID, {}); };
        ASSERT_TRUE(scene.waitUntil([&] { return working().fieldValue("Color") == "Red"; }));
        EXPECT_EQ(working().categoryID, mixers);
        EXPECT_TRUE(scene.waitUntil([&] { return !marked(row("Color")); }));
    }
};

TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, TheSavedDraftEditorShowsTheNewCategorysFieldsAtOnce)
{
    const SavedListingDraft lamp = seedLamp();
    auto scene = drawSavedEditor(lamp.id);
    ASSERT_TRUE(scene->problems().isEmpty()) << scene->problems().join("\n").toStdString();

    expectTheMixersFieldsAtOnce(
        *scene, lamp.id, false, [&] { changeCategory(lamp.id); }, "DraftItemSectionsAfterCategoryChangeSaved");
}

// A restored version in another category is a category change too.
TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, ARestoredVersionInAnotherCategoryShowsThatCategorysFieldsAtOnce)
{
    SavedListingDraft lamp = draft("Acme Green Desk Lamp");
    describeLamp(lamp.editorSnapshot);
    ListingEditorSnapshot asMixer = lamp.editorSnapshot;
    asMixer.categoryID = mixers;
    asMixer.categoryPath = "Home & Garden > Kitchen > Mixers";
    SavedDraftVersion earlier{.id = Uuid::random(), .savedAt = now - 2 * hour};
    earlier.snapshot = asMixer;
    lamp.versionHistory = {earlier};
    seed({lamp});
    contentView = std::make_unique<ContentView>(store());
    auto scene = drawSavedEditor(lamp.id);

    const auto restore = [&] {
        scene->click(QStringLiteral("savedDraftRestoreButton"));
        QObject* menu = scene->find(QStringLiteral("savedDraftRestoreMenu"));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(scene->waitUntil([&] { return menu->property("opened").toBool(); }));
        ASSERT_TRUE(scene->item(QStringLiteral("savedDraftRestoreVersion_0")));
        scene->click(scene->item(QStringLiteral("savedDraftRestoreVersion_0")));
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot.categoryID == mixers; }));
    };
    expectTheMixersFieldsAtOnce(*scene, lamp.id, false, restore, "DraftItemSectionsAfterVersionRestore");
    store().drafts()->files().flushSavedDraftWrites();
}

// A mass update writes the stored draft under the open editor, which shows
// it without a working copy of its own: the condition row shows what the
// update wrote. Before, it showed the condition of the draft as opened.
TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, TheSavedDraftEditorShowsWhatAMassUpdateWroteUnderIt)
{
    const SavedListingDraft lamp = seedLamp();
    auto scene = drawSavedEditor(lamp.id);
    DraftItemSections& sections = sectionsOf(false);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));
    ASSERT_EQ(sections.conditionRows()->count(), 1);
    const QString conditionRow = "conditionRow_" + QString::fromStdString(sections.conditionRows()->field(0).key);
    const auto shownCondition = [&] {
        QQuickItem* text = child(scene->item(conditionRow), "dropdownValueText");
        return text ? text->property("text").toString() : QString();
    };
    ASSERT_TRUE(scene->waitUntil([&] { return shownCondition() == QStringLiteral("Used"); }));

    contentView->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.insert(lamp.id); });
    contentView->draftWorkflows()->presentDraftMassUpdateSheet();
    MassUpdateSheet& sheet = *contentView->massUpdateSheet();
    MassUpdateConditionSection& condition = *sheet.conditionSection();
    ASSERT_TRUE(condition.isEditable()) << condition.noticeReason().toStdString();
    condition.setIsEnabled(true);
    condition.setCondition(QStringLiteral("New"));
    sheet.save();
    sheet.continueAndApply();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet.applying(); }));
    ASSERT_EQ(store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot.condition, "New");

    EXPECT_TRUE(scene->waitUntil([&] { return shownCondition() == QStringLiteral("New"); }))
        << "shown: " << shownCondition().toStdString();
    store().drafts()->files().flushSavedDraftWrites();
}

TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, TheEditorOfADraftOfTheLastRunShowsTheNewCategorysFieldsAtOnce)
{
    const Uuid rowID = Uuid::random();
    showRunRow(rowID, lampResult(rowID));
    DraftWorkingCopies& copies = *contentView->draftWorkingCopies();
    copies.editSavedDraftWorkingSnapshot(
        rowID, copies.originalPostRunDraftSnapshot(rowID).value_or(ListingEditorSnapshot{}), describeLamp);
    auto scene = drawPostRunEditor(rowID);
    ASSERT_TRUE(scene->problems().isEmpty()) << scene->problems().join("\n").toStdString();

    expectTheMixersFieldsAtOnce(
        *scene, rowID, true, [&] { changeCategory(rowID); }, "DraftItemSectionsAfterCategoryChangePostRun");
}

// A row built again in another category, with no edit of the seller's over
// it: its editor shows the new build's category at once.
TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, ARowBuiltAgainInAnotherCategoryShowsThatCategorysFieldsAtOnce)
{
    const Uuid rowID = Uuid::random();
    showRunRow(rowID, lampResult(rowID));
    auto scene = drawPostRunEditor(rowID);
    const auto row = [&](const char* field) {
        return qobject_cast<QQuickItem*>(scene->find(QStringLiteral("specificRow_") + field));
    };
    ASSERT_TRUE(scene->waitUntil([&] { return row("Color") && !listed(row("Color")).isEmpty(); }));
    EXPECT_EQ(listed(row("Color")), (QStringList{"Green", "Brass", "Black"}));
    ASSERT_TRUE(row("Type"));
    EXPECT_TRUE(child(row("Type"), "draftFieldRowText"));

    RowRunResult asMixer = lampResult(rowID);
    asMixer.identifiedItem = "Stand mixer";
    asMixer.ebayCategoryID = mixers;
    asMixer.ebayCategoryPath = "Home & Garden > Kitchen > Mixers";
    store().photoLibrary()->setRowRunResultsByRowID({{rowID, asMixer}});
    DraftItemSections& sections = sectionsOf(true);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));

    // The rows were made again: the fields came in after the row's new build.
    ASSERT_TRUE(scene->waitUntil([&] { return child(row("Type"), "draftFieldRowDropdown") != nullptr; }));
    EXPECT_EQ(listed(row("Type")), (QStringList{"Stand Mixer", "Hand Mixer"}));
    EXPECT_TRUE(scene->waitUntil([&] {
        return listed(row("Color")) == QStringList{"White", "Red"};
    })) << listed(row("Color")).join(", ").toStdString();
}

// A graded card in a card category whose condition policy names no
// conditions is judged by the built-in card lists, and every editor offers
// their rows: a saved draft stored there with a grade the lists refuse, and
// a draft of the last run moved there through the category picker. Before,
// readiness asked for the Professional Grader while the Condition section
// offered no row for it, and the refused grade had no mark.
TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, AGradedCardJudgedByTheBuiltInListsIsOfferedTheirRows)
{
    offerCardsWithoutConditions();
    SavedListingDraft card = draft("1989 Upper Deck Ken Griffey Jr. #1 Rookie");
    card.editorSnapshot.categoryID = cards;
    card.editorSnapshot.categoryPath = cardsPath;
    card.editorSnapshot.condition = "Graded";
    card.editorSnapshot.requiredFieldNames = {"Sport"};
    card.editorSnapshot.fieldValuesByName = {
        {"Sport", "Baseball"}, {"Grade", "95"}, {"Certification Number", "PSA-2027-0001-0002-0003-0004-0009"}};
    seed({card});
    contentView = std::make_unique<ContentView>(store());
    auto scene = drawSavedEditor(card.id);
    ASSERT_TRUE(scene->problems().isEmpty()) << scene->problems().join("\n").toStdString();
    expectTheCardListsRowsUntilReady(*scene, card.id, false, "95");
    store().drafts()->files().flushSavedDraftWrites();
}

// A graded card the last run placed in the card category, which the store
// did not hold yet: the editor fetches it on opening, and the readiness card
// judges by it at once. Before, the card kept the answer made without the
// category, silent of the grader, until the first edit.
TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, ARowOfTheLastRunInACardCategoryIsJudgedByItOnceFetched)
{
    offerCardsWithoutConditions();
    const Uuid rowID = Uuid::random();
    RowRunResult card = lampResult(rowID);
    card.identifiedItem = "1989 Upper Deck Ken Griffey Jr. #1 Rookie";
    card.ebayCategoryID = cards;
    card.ebayCategoryPath = cardsPath;
    card.ebayCategoryRequiredFields = "Sport";
    card.ebayCategoryRecommendedFields = "";
    card.ebayConditionGuess = "Graded";
    showRunRow(rowID, card);
    ASSERT_EQ(store().draftCategoryEditMetadata(cards), DraftCategoryEditMetadata{}) << "not held yet";
    auto scene = drawPostRunEditor(rowID);
    ASSERT_TRUE(scene->problems().isEmpty()) << scene->problems().join("\n").toStdString();
    DraftItemSections& sections = sectionsOf(true);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));
    ASSERT_NE(store().draftCategoryEditMetadata(cards), DraftCategoryEditMetadata{});
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("conditionRow_professionalgrader")); }));
    EXPECT_TRUE(scene->waitUntil([&] {
        const auto shown = shownCardIssues(true);
        return std::ranges::find(shown, "Professional Grader is required for graded trading cards.") != shown.end();
    })) << "the readiness card judges by the category fetched on opening";
}

TEST_F(DraftItemSectionsCategoryChangeEndToEndTest, ARowMovedToACardCategoryWithoutConditionsIsOfferedTheCardRows)
{
    offerCardsWithoutConditions();
    const Uuid rowID = showDescribedLampRow();
    DraftWorkingCopies& copies = *contentView->draftWorkingCopies();
    auto scene = drawPostRunEditor(rowID);
    ASSERT_TRUE(scene->problems().isEmpty()) << scene->problems().join("\n").toStdString();
    changeCategory(rowID, cards, cardsPath);
    DraftItemSections& sections = sectionsOf(true);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sections.isLoadingCategoryMetadata(); }));

    // The seller types the card's state into the Condition Type box.
    const QString rootKey = QString::fromStdString(sections.conditionRows()->field(0).key);
    const auto rootRow = [&] { return qobject_cast<QQuickItem*>(scene->find("conditionRow_" + rootKey)); };
    ASSERT_TRUE(scene->waitUntil([&] { return child(rootRow(), "draftFieldRowText"); }));
    QQuickItem* box = child(child(rootRow(), "draftFieldRowText"), "fieldText");
    ASSERT_TRUE(box);
    scene->click(box);
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QStringLiteral("Graded"));
    ASSERT_TRUE(scene->waitUntil([&] { return copies.savedDraftSnapshot(rowID, {}).condition == "Graded"; }));
    expectTheCardListsRowsUntilReady(*scene, rowID, true, "");
}

} // namespace
} // namespace quendral
