// The listing editor's item sections drawn in a real scene over a saved
// card (grabbed wide and narrow for review): the field frames sit side by
// side from 657.5 points and stack below; 100 characters typed into the title
// keep 80; choosing "Graded" writes the condition and the "Condition" field
// and brings the grader and grade rows; opening one dropdown closes another;
// a custom item specific's row renames, clears and removes it; Return in a
// list of eBay's values takes only a value the typed text spells another way,
// and a value its list refuses is marked at its field. Every list of the
// section closes on a pick, on Escape and when Tab takes the focus on.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralMornex/DraftSections/DraftItemSectionsFixture.h"
#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "support/SellerTypedPicks.h"

namespace quendral {
namespace {

using testing_support::QuickScene;
namespace Rules = DraftItemSectionRules;

const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    color: AppPalette.paper
    property DraftItemSections sections
    property real contentWidth: 720
    property SavedDraftFieldEditorModel editorModel: SavedDraftFieldEditorModel { }
    // The item cards of a draft's editor, stacked as its panes stack them.
    Column {
        x: 20; y: 20
        spacing: 16
        DraftMetadataSectionCard {
            objectName: "draftMetadataCard"
            visible: host.sections ? host.sections.showsMetadata : false
            section: host.sections
            contentWidth: host.contentWidth
        }
        DraftTitleSectionCard {
            section: host.sections
            contentWidth: host.contentWidth
            editorModel: host.editorModel
        }
        DraftItemCategorySectionCard {
            objectName: "draftItemCategoryCard"
            section: host.sections
            contentWidth: host.contentWidth
            editorModel: host.editorModel
        }
        DraftItemSpecificsSectionCard {
            section: host.sections
            contentWidth: host.contentWidth
            editorModel: host.editorModel
        }
        DraftConditionSectionCard {
            section: host.sections
            contentWidth: host.contentWidth
            editorModel: host.editorModel
        }
        DraftDescriptionSectionCard {
            section: host.sections
            contentWidth: host.contentWidth
        }
    }
}
)qml";

struct DraftItemSectionsSceneTest : ::testing::Test, test_support::DraftItemSectionsFixture {
    DraftItemSectionsSceneTest() { makeItemSections(); }

    std::unique_ptr<QuickScene> draw(qreal contentWidth, QSize windowSize)
    {
        return QuickScene::fromSource(
            hostSource,
            {.initialProperties = {{"sections", QVariant::fromValue(sections.get())}, {"contentWidth", contentWidth}},
             .windowSize = windowSize});
    }

    static QQuickItem* child(QQuickItem* parent, const char* name)
    {
        return parent ? parent->findChild<QQuickItem*>(name) : nullptr;
    }

    /// The card category with a Size and a Style that take only their listed values.
    static DraftCategoryEditMetadata sizedCategory()
    {
        DraftCategoryEditMetadata metadata = cardCategory();
        metadata.recommendedFieldNames = {"Size", "Style"};
        metadata.fieldMetadataByNormalizedName["size"] = {
            .fieldName = "Size", .aspectMode = "SELECTION_ONLY", .allowedValues = testing_support::sellerTypedSizes()};
        metadata.fieldMetadataByNormalizedName["style"] = {
            .fieldName = "Style", .aspectMode = "SELECTION_ONLY", .allowedValues = testing_support::sellerTypedWords()};
        return metadata;
    }
    /// A saved card holding `size` under Size, opened in the sized category.
    SavedListingDraft openSizedCard(const std::string& size)
    {
        SavedListingDraft draft = saveCard();
        auto drafts = store().drafts()->savedDrafts();
        for (auto& stored : drafts) {
            if (stored.id != draft.id) continue;
            stored.editorSnapshot.recommendedFieldNames = {"Size", "Style"};
            if (!size.empty()) stored.editorSnapshot.fieldValuesByName["Size"] = size;
            draft = stored;
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
        sections->open(
            {.draftID = draft.id, .snapshot = draft.editorSnapshot, .categoryEditMetadata = sizedCategory()});
        return draft;
    }
    /// A condition and whether its row is to show the refusal mark.
    struct ConditionMark {
        std::string condition;
        bool marked;
    };
    /// Opens the card with each row's condition in turn, in the card category
    /// listing only New (1000) and Used (3000), and waits until its condition
    /// row shows the refusal mark or not as the row says; `readMark` then
    /// reads the mark of each row that is to show it.
    void expectConditionRowMarks(const std::vector<ConditionMark>& rows,
                                 const std::function<void(QQuickItem* note)>& readMark = {})
    {
        DraftCategoryEditMetadata newOrUsed = cardCategory();
        newOrUsed.allowedConditionValues = {"New", "Used"};
        newOrUsed.allowedConditionEnums = {"NEW", "USED_EXCELLENT"};
        newOrUsed.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                                       {.conditionID = "3000", .conditionDescription = "Used"}};
        openCardWith(rows.front().condition, {}, newOrUsed);
        auto scene = draw(720, QSize(800, 1800));
        const QString rootKey = QString::fromStdString(sections->conditionRows()->field(0).key);
        for (const ConditionMark& row : rows) {
            SCOPED_TRACE(row.condition);
            openCardWith(row.condition, {}, newOrUsed);
            QQuickItem* conditionRow = nullptr;
            ASSERT_TRUE(
                scene->waitUntil([&] { return (conditionRow = scene->item("conditionRow_" + rootKey)) != nullptr; }));
            const auto shown = [&] {
                QQuickItem* note = child(conditionRow, "draftFieldRowRefusal");
                return note && note->isVisible();
            };
            EXPECT_TRUE(scene->waitUntil([&] { return shown() == row.marked; }));
            if (row.marked && readMark) readMark(child(conditionRow, "draftFieldRowRefusal"));
        }
    }
    /// A saved card with this condition and these fields beside its Sport, opened in `metadata`.
    SavedListingDraft openCardWith(const std::string& condition, const std::map<std::string, std::string>& fields,
                                   const DraftCategoryEditMetadata& metadata)
    {
        SavedListingDraft draft = saveCard();
        auto drafts = store().drafts()->savedDrafts();
        for (auto& stored : drafts) {
            if (stored.id != draft.id) continue;
            stored.editorSnapshot.condition = condition;
            stored.editorSnapshot.fieldValuesByName = {{"Sport", "Baseball"}};
            for (const auto& [name, value] : fields) stored.editorSnapshot.fieldValuesByName[name] = value;
            draft = stored;
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
        sections->open({.draftID = draft.id, .snapshot = draft.editorSnapshot, .categoryEditMetadata = metadata});
        return draft;
    }
};

TEST_F(DraftItemSectionsSceneTest, TheFullEditorIsDrawnWideAndNarrow)
{
    const auto draft = saveCard();
    openCard(draft);

    auto wide = draw(720, QSize(800, 1800));
    ASSERT_TRUE(wide->problems().isEmpty()) << wide->problems().join("\n").toStdString();
    QQuickItem* titleControl = child(wide->item("itemTitleField"), "fieldControl");
    ASSERT_NE(titleControl, nullptr);
    EXPECT_DOUBLE_EQ(titleControl->x(), 167.5) << "title column 155 and 12.5 apart";
    EXPECT_DOUBLE_EQ(titleControl->width(), 490);
    EXPECT_TRUE(wide->item("draftMetadataCard")->isVisible());
    EXPECT_EQ(child(wide->item("draftItemCategoryCard"), "categoryPathText")->property("text").toString(),
              "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles");
    EXPECT_TRUE(wide->item("noCustomSpecificsMessage")->isVisible());
    EXPECT_TRUE(wide->item("specificsGroupTitleRequired")->isVisible());
    EXPECT_EQ(child(wide->item("descriptionEditor"), "descriptionCounter")->property("text").toString(), "0/4000");
    EXPECT_FALSE(wide->saveScreenshot("DraftItemSectionsWide").empty());

    auto narrow = draw(560, QSize(640, 1900));
    QQuickItem* stacked = child(narrow->item("itemTitleField"), "fieldControl");
    ASSERT_NE(stacked, nullptr);
    EXPECT_DOUBLE_EQ(stacked->x(), 0) << "the title moves above the control";
    EXPECT_DOUBLE_EQ(stacked->width(), 490) << "never wider than its box";
    EXPECT_FALSE(narrow->saveScreenshot("DraftItemSectionsNarrow").empty());
}

TEST_F(DraftItemSectionsSceneTest, ACategoryPathWiderThanItsBoxShowsEachSideWhereItIsCut)
{
    struct Case {
        const char* path;
        bool cut;
    };
    // The editor as a 1200-point window lays it out.
    const std::vector<Case> cases{
        {"Toys & Hobbies > Dolls", false},
        {"Home & Garden > Kitchen, Dining & Bar > Small Kitchen Appliances > Mixers (Countertop) > Stand Mixers", true},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.path);
        openCard(saveCard("Stand mixer", "", one.path));
        auto scene = draw(560, QSize(640, 1900));
        QQuickItem* card = scene->item("draftItemCategoryCard");
        QQuickItem* view = child(card, "categoryPathView");
        QQuickItem* before = child(card, "categoryPathCutBefore");
        QQuickItem* after = child(card, "categoryPathCutAfter");
        ASSERT_TRUE(view && before && after);
        scene->settle();
        const qreal pathWidth = view->property("contentWidth").toReal();
        ASSERT_EQ(pathWidth > view->width() + 0.5, one.cut)
            << "the path is " << pathWidth << " wide in " << view->width();
        EXPECT_FALSE(before->isVisible()) << "the path starts at its start";
        EXPECT_EQ(after->isVisible(), one.cut) << "a cut end shows it is cut";
        if (!one.cut) continue;
        EXPECT_FALSE(scene->saveScreenshot("DraftItemCategoryPathCut").empty());
        // Scrolled to its end: the hidden part is now before it.
        view->setProperty("contentX", pathWidth - view->width());
        scene->settle();
        EXPECT_TRUE(before->isVisible());
        EXPECT_FALSE(after->isVisible());
    }
}

TEST_F(DraftItemSectionsSceneTest, TypingChoosingAndOpeningDropdownsThroughTheScene)
{
    const auto draft = saveCard("");
    openCard(draft);
    auto scene = draw(720, QSize(800, 1800));

    QQuickItem* titleText = child(scene->item("itemTitleField"), "fieldText");
    ASSERT_NE(titleText, nullptr);
    scene->click(titleText);
    scene->typeText(QString(100, QChar('k')));
    scene->settle();
    EXPECT_EQ(workingCopy(draft.id).title, std::string(80, 'k'));
    EXPECT_EQ(titleText->property("text").toString(), QString(80, QChar('k')));

    const QString rootKey = QString::fromStdString(sections->conditionRows()->field(0).key);
    QQuickItem* conditionRow = scene->item("conditionRow_" + rootKey);
    ASSERT_NE(conditionRow, nullptr);
    scene->click(child(conditionRow, "dropdownBox"));
    QObject* editorModel = scene->root()->property("editorModel").value<QObject*>();
    ASSERT_TRUE(scene->waitUntil([&] { return !editorModel->property("expandedFieldKey").toString().isEmpty(); }));
    const QString conditionKey = editorModel->property("expandedFieldKey").toString();
    EXPECT_TRUE(conditionKey.endsWith("|" + rootKey + "|dropdown"));

    QQuickItem* search = child(conditionRow, "dropdownSearchField");
    ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText("Graded");
    scene->pressKey(Qt::Key_Return);
    ASSERT_TRUE(scene->waitUntil([&] { return workingCopy(draft.id).condition == "Graded"; }));
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.at("Condition"), "Graded");
    EXPECT_EQ(workingCopy(draft.id).fieldValuesByName.at("Graded"), "Yes");
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item("conditionRow_grade") != nullptr; }));
    EXPECT_FALSE(scene->item("conditionDescriptionFrame")->isVisible());

    scene->click(child(scene->item("conditionRow_grade"), "dropdownBox"));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return editorModel->property("expandedFieldKey").toString().endsWith("|grade|dropdown"); }));
    scene->click(child(scene->item("specificRow_Sport"), "dropdownBox"));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return editorModel->property("expandedFieldKey").toString().endsWith("|sport|dropdown"); }));
    // A closed dropdown's list is not made at all; the open one's shows.
    ASSERT_TRUE(child(scene->item("specificRow_Sport"), "dropdownList"));
    EXPECT_TRUE(child(scene->item("specificRow_Sport"), "dropdownList")->isVisible());
    QQuickItem* closedList = child(scene->item("conditionRow_grade"), "dropdownList");
    EXPECT_FALSE(closedList && closedList->isVisible()) << "the window keeps one dropdown open";
    EXPECT_FALSE(scene->saveScreenshot("DraftItemSectionsGradedCard").empty());
}

TEST_F(DraftItemSectionsSceneTest, ACustomItemSpecificRowRenamesClearsAndRemovesIt)
{
    const auto draft = saveCard();
    openCard(draft);
    sections->addCustomItemSpecific();
    ASSERT_TRUE(customSpecifics->save("Finish", "Matte"));
    auto scene = draw(720, QSize(800, 1800));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item("customRow_Finish") != nullptr; }));
    QQuickItem* row = scene->item("customRow_Finish");

    scene->click(child(row, "customItemSpecificEdit"));
    const auto context = state.operationsState().customItemSpecificEditorContext;
    ASSERT_TRUE(context) << "the edit button opens the sheet";
    EXPECT_EQ(context->existingFieldName, "Finish");
    EXPECT_EQ(context->initialValue, "Matte");
    state.updateOperationsState([](DraftOperationsViewState& s) { s.customItemSpecificEditorContext.reset(); });

    QQuickItem* clear = child(row, "customItemSpecificClear");
    ASSERT_TRUE(clear && clear->isVisible()) << "a specific with a value can be cleared";
    scene->click(clear);
    ASSERT_TRUE(scene->waitUntil([&] {
        const auto values = workingCopy(draft.id).fieldValuesByName;
        return !values.contains("Finish") || values.at("Finish").empty();
    }));

    ASSERT_TRUE(scene->waitUntil([&] { return scene->item("customRow_Finish") != nullptr; }));
    scene->click(child(scene->item("customRow_Finish"), "customItemSpecificRemove"));
    ASSERT_TRUE(scene->waitUntil([&] { return sections->customRows()->count() == 0; }));
    EXPECT_FALSE(workingCopy(draft.id).fieldValuesByName.contains("Finish"));
    EXPECT_TRUE(state.operationsState().customItemSpecificEditorContext == std::nullopt) << "removing asks nothing";
}

// The table every control that matches typed text to a listed value is
// driven with, typed into the editor's own lists: Return takes a value the
// text spells another way, at once; any other text leaves the value, the open
// list and the query as they were ("105" never becomes "10.5").
TEST_F(DraftItemSectionsSceneTest, ReturnTakesOnlyTheListedValueTheTypedTextSpells)
{
    const auto draft = openSizedCard("");
    auto scene = draw(720, QSize(800, 1800));
    QObject* editorModel = scene->root()->property("editorModel").value<QObject*>();
    const auto openKey = [&] { return editorModel->property("expandedFieldKey").toString(); };

    for (const auto& pick : testing_support::sellerTypedPicks()) {
        const std::string field = pick.listed == &testing_support::sellerTypedSizes() ? "Size" : "Style";
        SCOPED_TRACE(field + ": '" + pick.typed + "'");
        const QString dropdownKey = "|" + QString::fromStdString(normalizedListingFieldKey(field)) + "|dropdown";
        const std::string before = workingCopy(draft.id).fieldValue(field);
        QQuickItem* row = scene->item(QString::fromStdString("specificRow_" + field));
        ASSERT_NE(row, nullptr);
        if (!openKey().endsWith(dropdownKey)) scene->click(child(row, "dropdownBox"));
        ASSERT_TRUE(scene->waitUntil([&] { return openKey().endsWith(dropdownKey); }));
        QQuickItem* search = child(row, "dropdownSearchField");
        ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
        scene->pressKey(Qt::Key_A, Qt::ControlModifier);
        scene->typeText(QString::fromUtf8(pick.typed));
        scene->pressKey(Qt::Key_Return);

        if (pick.picked) {
            EXPECT_EQ(workingCopy(draft.id).fieldValue(field), *pick.picked);
            EXPECT_TRUE(scene->waitUntil([&] { return openKey().isEmpty(); })) << "a pick closes the list";
        } else {
            EXPECT_EQ(workingCopy(draft.id).fieldValue(field), before) << "nothing is taken";
            EXPECT_TRUE(openKey().endsWith(dropdownKey)) << "the list stays open";
            EXPECT_EQ(search->property("text").toString().toStdString(), pick.typed);
        }
    }
}

// A value its list refuses (another writer's, an older rule's, a hand edit)
// is marked where it stands, under its box, as readiness names it at the top,
// until a listed value takes its place.
TEST_F(DraftItemSectionsSceneTest, AValueItsListRefusesIsMarkedAtItsField)
{
    const auto draft = openSizedCard("105");
    auto scene = draw(720, QSize(800, 1800));
    QQuickItem* size = scene->item("specificRow_Size");
    QQuickItem* style = scene->item("specificRow_Style");
    ASSERT_TRUE(size && style);
    QQuickItem* note = child(size, "draftFieldRowRefusal");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->property("text").toString().toStdString(),
              "Not one of eBay's values for this field. Choose a listed value to keep this field valid.");
    EXPECT_EQ(child(size, "dropdownValueText")->property("text").toString().toStdString(), "105")
        << "the value shows as it is stored";
    QQuickItem* sizeControl = child(size, "draftFieldRowDropdownControl");
    QQuickItem* styleNote = child(style, "draftFieldRowRefusal");
    EXPECT_FALSE(styleNote && styleNote->isVisible()) << "a field without a value is not marked";
    const qreal noteTop = note->mapToItem(size, QPointF(0, 0)).y();
    EXPECT_GE(noteTop, sizeControl->mapToItem(size, QPointF(0, sizeControl->height())).y()) << "under the box";
    EXPECT_LE(noteTop + note->height(), size->height()) << "inside its row";
    EXPECT_FALSE(scene->saveScreenshot("DraftItemSectionsRefusedValue").empty());

    // The list opens on the stored text, which finds the value it resembles: picking it clears the mark.
    scene->click(child(size, "dropdownBox"));
    // Only the open list's rows are made.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item("dropdownOption0") != nullptr; }));
    scene->click(scene->item("dropdownOption0"));
    EXPECT_EQ(workingCopy(draft.id).fieldValue("Size"), "10.5");
    EXPECT_TRUE(scene->waitUntil([&] { return !note->isVisible(); }));
}

// A condition the category does not list, or a text naming none, is marked
// at the condition row, as readiness names it; a listed one, or eBay's own
// name of one, is not. The row showed no mark beside readiness's refusal.
TEST_F(DraftItemSectionsSceneTest, AConditionTheCategoryDoesNotListIsMarkedAtTheConditionRow)
{
    const std::vector<ConditionMark> rows = {
        {"New other", true},  {"Not a brand new item", true},
        {"New in box", true}, {"New with tags", false},
        {"Used", false},      {"new", false},
    };
    expectConditionRowMarks(rows, [](QQuickItem* note) {
        EXPECT_EQ(note->property("text").toString().toStdString(),
                  "Not one of eBay's values for this field. Choose a listed value to keep this field valid.");
    });
}

// A condition text that questions, doubts or denies its phrase after it, or
// denies it with a look-alike apostrophe or letter, is marked at the
// condition row as readiness names it; one whose denial is bound to another
// word is not. Each of the marked ones was shown as New, unmarked.
TEST_F(DraftItemSectionsSceneTest, AConditionDeniedOrDoubtedAfterItsPhraseIsMarkedAtTheConditionRow)
{
    const std::vector<ConditionMark> rows = {
        {"Brand new? No.", true},         {"Brand new (not really)", true},   {"This item isn\u00B4t brand new", true},
        {"\uFF4E\uFF4F\uFF54 new", true}, {"No scratches, brand new", false},
    };
    expectConditionRowMarks(rows);
}

// Return in a grader's list takes the grader its name without its bracketed
// abbreviation, or the abbreviation alone, names, in eBay's list as in the
// built-in one: "PSA" and Return picked nothing.
TEST_F(DraftItemSectionsSceneTest, ReturnInAGradersListTakesTheGraderItsAbbreviationNames)
{
    DraftCategoryEditMetadata builtIn = cardCategory();
    for (EbayCategoryConditionMetadata& condition : builtIn.conditionMetadata) condition.conditionDescriptors.clear();
    const std::string psa = "Professional Sports Authenticator (PSA)";
    const std::vector<std::pair<std::string, DraftCategoryEditMetadata>> lists = {{"eBay's list", cardCategory()},
                                                                                  {"the built-in list", builtIn}};
    for (const auto& [listName, metadata] : lists) {
        for (const std::string typed : {"PSA", "psa", "Professional Sports Authenticator"}) {
            SCOPED_TRACE(listName + ": '" + typed + "'");
            const SavedListingDraft draft = openCardWith("Graded", {{"Graded", "Yes"}}, metadata);
            auto scene = draw(720, QSize(800, 1800));
            QObject* editorModel = scene->root()->property("editorModel").value<QObject*>();
            QQuickItem* grader = nullptr;
            ASSERT_TRUE(
                scene->waitUntil([&] { return (grader = scene->item("conditionRow_professionalgrader")) != nullptr; }));
            scene->click(child(grader, "dropdownBox"));
            ASSERT_TRUE(scene->waitUntil([&] {
                return editorModel->property("expandedFieldKey").toString().endsWith("|professionalgrader|dropdown");
            }));
            QQuickItem* search = child(grader, "dropdownSearchField");
            ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
            scene->pressKey(Qt::Key_A, Qt::ControlModifier);
            scene->typeText(QString::fromStdString(typed));
            scene->pressKey(Qt::Key_Return);
            EXPECT_TRUE(scene->waitUntil([&] {
                return workingCopy(draft.id).fieldValue("Professional Grader") == psa;
            })) << workingCopy(draft.id).fieldValue("Professional Grader");
        }
    }
}

// A certification number longer than the upload takes by the built-in card
// lists is marked as every refused row is: its note under the box, and the
// box outlined as a refused list's box is.
TEST_F(DraftItemSectionsSceneTest, ACertificationNumberTheUploadRefusesIsMarkedAsEveryRefusedRowIs)
{
    SavedListingDraft draft = saveCard();
    auto drafts = store().drafts()->savedDrafts();
    for (auto& stored : drafts) {
        if (stored.id != draft.id) continue;
        auto& snapshot = stored.editorSnapshot;
        snapshot.categoryID = "261328";
        snapshot.condition = "Graded";
        snapshot.fieldValuesByName = {{"Sport", "Baseball"},
                                      {"Professional Grader", "Professional Sports Authenticator (PSA)"},
                                      {"Grade", "10"},
                                      {"Certification Number", "Q" + std::string(30, '7')},
                                      {"Size", "105"}};
        snapshot.recommendedFieldNames = {"Size"};
        draft = stored;
    }
    store().drafts()->setSavedDrafts(std::move(drafts));
    // The built-in card lists give the condition rows; Size takes only its listed values.
    DraftCategoryEditMetadata builtInLists;
    builtInLists.requiredFieldNames = {"Sport"};
    builtInLists.recommendedFieldNames = {"Size"};
    builtInLists.fieldMetadataByNormalizedName["size"] = {
        .fieldName = "Size", .aspectMode = "SELECTION_ONLY", .allowedValues = testing_support::sellerTypedSizes()};
    sections->open({.draftID = draft.id, .snapshot = draft.editorSnapshot, .categoryEditMetadata = builtInLists});
    auto scene = draw(720, QSize(800, 1800));

    const auto outline = [](QQuickItem* box) {
        const QObject* border = box ? box->property("border").value<QObject*>() : nullptr;
        return border ? border->property("color").value<QColor>() : QColor();
    };
    QQuickItem* certification = scene->item("conditionRow_certificationnumber");
    QQuickItem* size = scene->item("specificRow_Size");
    ASSERT_TRUE(certification && size);
    QQuickItem* note = child(certification, "draftFieldRowRefusal");
    ASSERT_TRUE(note && note->isVisible());
    EXPECT_EQ(note->property("text").toString().toStdString(), std::string(Rules::tooLongValueNote));
    EXPECT_EQ(child(certification, "fieldText")->property("text").toString().toStdString(), "Q" + std::string(30, '7'))
        << "shown whole";
    ASSERT_TRUE(child(size, "draftFieldRowRefusal")->isVisible());
    EXPECT_EQ(outline(child(certification, "fieldBox")), FieldEditorRules::boxOutlineColor(true));
    EXPECT_EQ(outline(child(certification, "fieldBox")), outline(child(size, "dropdownBox")))
        << "every refused row is outlined alike";
    EXPECT_FALSE(scene->saveScreenshot("DraftItemSectionsLongCertificationNumber").empty());
}

// A list of the editor closes as a desktop list does: on a pick, on Escape
// and when Tab takes the focus on to the next field, whether it takes only
// its values or sits under typed text. Escape takes nothing back: a choice
// stays as it was, typed text as typed.
TEST_F(DraftItemSectionsSceneTest, EveryListClosesOnAPickOnEscapeAndOnTab)
{
    enum class Action { pick, escape, tab };
    struct Case {
        const char* what;
        const char* field;
        bool custom;
        Action action;
        /// Typed into the search field (a list of values only) or the field itself (typed text).
        const char* typed;
        const char* shownAfter;
    };
    const std::vector<Case> cases{
        {"values only: a pick", "Sport", false, Action::pick, "Basket", "Basketball"},
        {"values only: Escape", "Sport", false, Action::escape, "Basket", "Baseball"},
        {"values only: Tab", "Sport", false, Action::tab, "Basket", "Baseball"},
        {"typed text: a pick", "Brand", true, Action::pick, "Up", "Upper Deck"},
        {"typed text: Escape", "Brand", true, Action::escape, "Up", "Up"},
        {"typed text: Tab", "Brand", true, Action::tab, "Up", "Up"},
    };
    DraftCategoryEditMetadata metadata = cardCategory();
    metadata.recommendedFieldNames = {"Player/Athlete", "Brand"};
    metadata.fieldMetadataByNormalizedName["brand"] = {
        .fieldName = "Brand", .aspectMode = "FREE_TEXT", .allowedValues = {"Topps", "Upper Deck", "Panini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SavedListingDraft draft = saveCard();
        auto drafts = store().drafts()->savedDrafts();
        for (auto& stored : drafts) {
            if (stored.id != draft.id) continue;
            stored.editorSnapshot.recommendedFieldNames = {"Player/Athlete", "Brand"};
            draft = stored;
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
        sections->open({.draftID = draft.id, .snapshot = draft.editorSnapshot, .categoryEditMetadata = metadata});
        auto scene = draw(720, QSize(800, 1800));
        QObject* editorModel = scene->root()->property("editorModel").value<QObject*>();
        const auto openKey = [&] { return editorModel->property("expandedFieldKey").toString(); };
        QQuickItem* row = scene->item(QStringLiteral("specificRow_") + QLatin1String(c.field));
        ASSERT_NE(row, nullptr);
        QQuickItem* typedInto = child(row, c.custom ? "dropdownCustomField" : "dropdownSearchField");
        ASSERT_NE(typedInto, nullptr);

        scene->click(child(row, c.custom ? "dropdownCustomField" : "dropdownBox"));
        ASSERT_TRUE(scene->waitUntil([&] { return !openKey().isEmpty() && typedInto->hasActiveFocus(); }));
        if (!c.custom) scene->pressKey(Qt::Key_A, Qt::ControlModifier);
        scene->typeText(QString::fromUtf8(c.typed));
        const auto firstOption = [&] {
            return qobject_cast<QQuickItem*>(testing_support::findMadeObject(row, QStringLiteral("dropdownOption0")));
        };
        ASSERT_TRUE(scene->waitUntil([&] { return firstOption() != nullptr; }));
        QQuickItem* list = child(row, "dropdownList");
        ASSERT_TRUE(list && list->isVisible());
        switch (c.action) {
        case Action::pick: scene->click(firstOption()); break;
        case Action::escape: scene->pressKey(Qt::Key_Escape); break;
        case Action::tab: scene->pressKey(Qt::Key_Tab); break;
        }
        EXPECT_TRUE(scene->waitUntil([&] { return openKey().isEmpty(); })) << "the list closes";
        list = child(row, "dropdownList");
        EXPECT_FALSE(list && list->isVisible()) << "no list shows";
        const QString shown = c.custom ? child(row, "dropdownCustomField")->property("text").toString()
                                       : child(row, "dropdownValueText")->property("text").toString();
        EXPECT_EQ(shown.toStdString(), c.shownAfter);
        EXPECT_EQ(workingCopy(draft.id).fieldValue(c.field), c.shownAfter);
        if (c.action == Action::tab) {
            QQuickItem* focused = scene->window()->activeFocusItem();
            EXPECT_TRUE(focused && !row->isAncestorOf(focused)) << "the focus went on to the next field";
        }
        scene->pressKey(Qt::Key_Escape);
        EXPECT_TRUE(openKey().isEmpty()) << "a second Escape opens nothing";
    }
}

// The hint to narrow the query stands under an open list only while the limit
// cuts it: under the first 50 of 60 values, never under the one a query finds.
TEST_F(DraftItemSectionsSceneTest, TheHintToNarrowShowsOnlyUnderAListTheLimitCut)
{
    DraftCategoryEditMetadata metadata = cardCategory();
    std::vector<std::string> sixty;
    for (int i = 0; i < 60; ++i) sixty.push_back("Set " + std::to_string(i));
    metadata.recommendedFieldNames = {"Player/Athlete", "Set"};
    metadata.fieldMetadataByNormalizedName["set"] = {
        .fieldName = "Set", .aspectMode = "SELECTION_ONLY", .allowedValues = sixty};
    SavedListingDraft draft = saveCard();
    auto drafts = store().drafts()->savedDrafts();
    for (auto& stored : drafts) {
        if (stored.id != draft.id) continue;
        stored.editorSnapshot.recommendedFieldNames = {"Player/Athlete", "Set"};
        draft = stored;
    }
    store().drafts()->setSavedDrafts(std::move(drafts));
    sections->open({.draftID = draft.id, .snapshot = draft.editorSnapshot, .categoryEditMetadata = metadata});
    auto scene = draw(720, QSize(800, 1800));
    QQuickItem* row = scene->item(QStringLiteral("specificRow_Set"));
    ASSERT_NE(row, nullptr);
    const auto footer = [&] {
        return qobject_cast<QQuickItem*>(testing_support::findMadeObject(row, QStringLiteral("dropdownFooter")));
    };
    scene->click(child(row, "dropdownBox"));
    QQuickItem* search = child(row, "dropdownSearchField");
    ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus() && footer() != nullptr; }));
    EXPECT_TRUE(footer()->isVisible()) << "50 of 60 values are listed";
    EXPECT_EQ(footer()->property("text").toString(),
              QStringLiteral("Showing up to 50 matches. Type to narrow results."));
    scene->typeText(QStringLiteral("Set 42"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* options = qobject_cast<QQuickItem*>(
            testing_support::findMadeObject(row, QStringLiteral("dropdownOptions")));
        return options && options->property("count").toInt() == 1;
    }));
    EXPECT_FALSE(footer() && footer()->isVisible()) << "a list of one is not cut";
    EXPECT_FALSE(scene->saveScreenshot("DraftItemSectionsListOfOne").empty());
}

} // namespace
} // namespace quendral
