// The main window at its minimum size (1200 by 700), at the size it opens at
// and at 1440 by 900, as a seller meets what the screen says of a value it
// refuses and of a list left open. Every value longer than eBay takes, in
// every kind of field of the saved draft editor (the title and custom label
// boxes, an item specific, a custom item specific, the condition
// description), is marked one way: its box outlined in the danger colour, the
// same note right under the box, and the counter, where the field has one, in
// the refused colour. A category change's note counts only the kept custom
// item specifics the draft still holds. An open list closes on a click
// anywhere outside it, on an empty stretch of the drafts list and on the run
// setup sheet's heading as well, which take no focus, and what was typed into
// its search goes with it. A screenshot of each state goes into the build folder.
//
// Before, the title and custom label boxes had the outline without the note,
// the condition description of 1,100 characters had neither and its counter
// in the colour of a valid one, the change's note still counted a deleted
// specific, and both lists stayed open with their typed text. A package weight
// or dimension the upload refuses is marked alike, its note under its boxes;
// before, those boxes had the outline alone.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftWorkflows/DraftCategoryChange.h"
#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct MarksWindowSize {
    const char* name;
    /// Invalid: the size the window opens at by itself.
    QSize size;
};

std::string marksWindowSizeName(const ::testing::TestParamInfo<MarksWindowSize>& info) { return info.param.name; }

/// `count` characters: a letter the text starts with, then digits.
std::string longText(char first, std::size_t count)
{
    std::string text(1, first);
    for (std::size_t index = 1; index < count; ++index) text += static_cast<char>('0' + index % 10);
    return text;
}

QString tooLongNote()
{
    return QString::fromUtf8(DraftItemSectionRules::tooLongValueNote.data(),
                             static_cast<qsizetype>(DraftItemSectionRules::tooLongValueNote.size()));
}

QColor outlineOf(QQuickItem* box)
{
    QObject* border = box ? box->property("border").value<QObject*>() : nullptr;
    return border ? border->property("color").value<QColor>() : QColor();
}

QRectF sceneRect(QQuickItem* item) { return item->mapRectToScene(item->boundingRect()); }

/// The lamp category eBay's Taxonomy and Metadata calls answer for: a Brand,
/// a Type, and New or Used, whose condition takes a description.
constexpr const char* lampCategoryID = "112581";
constexpr const char* lampCategoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";

/// The snapshot moved to the lamp category, Used, its card values gone.
void asLamp(ListingEditorSnapshot& snapshot)
{
    snapshot.categoryID = lampCategoryID;
    snapshot.categoryPath = lampCategoryPath;
    snapshot.condition = "Used";
    snapshot.requiredFieldNames = {"Brand"};
    snapshot.recommendedFieldNames = {"Type"};
    for (const char* name : {"Sport", "Player/Athlete"}) snapshot.fieldValuesByName.erase(name);
    snapshot.fieldValuesByName["Brand"] = "Acme";
}

struct MarksAndOpenListsSceneTest : ::testing::TestWithParam<MarksWindowSize>, test_support::SeededWorkspace {
    MarksAndOpenListsSceneTest() : SeededWorkspace(QStringLiteral("MarksAndOpenLists-") + GetParam().name)
    {
        taxonomy.setItemAspects("0", lampCategoryID, R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"}}]})");
        taxonomy.setConditionPolicy("EBAY_US", lampCategoryID, R"({"categoryTreeId":"0","categoryId":"112581",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
  {"conditionId":"3000","conditionDescription":"Used"}]})");
    }

    void launchAtTheSize()
    {
        launch(GetParam().size);
        if (GetParam().size.isValid()) {
            EXPECT_EQ(scene().window()->size(), GetParam().size);
        }
        prepareSeller();
    }

    /// The seeded business-policy draft, an ungraded card, with `change`
    /// made to it; shown in Saved Drafts.
    void showTheBusinessDraft(const std::function<void(ListingEditorSnapshot&)>& change)
    {
        ASSERT_NO_FATAL_FAILURE(saveDraftsOfBothModes());
        auto drafts = store().drafts()->savedDrafts();
        for (auto& draft : drafts) {
            if (draft.id != businessDraftID) continue;
            ListingEditorSnapshot& snapshot = draft.editorSnapshot;
            snapshot.condition = "Ungraded";
            for (const char* name : {"Professional Grader", "Grade", "Certification Number"})
                snapshot.fieldValuesByName.erase(name);
            change(snapshot);
        }
        store().drafts()->setSavedDrafts(std::move(drafts));
        click(QStringLiteral("sidebarItem_drafts"));
        view().viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.selectedSavedDraftID = businessDraftID; });
        ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftTitleCard"), 10s));
    }

    /// The named part of the named holder among what is made now, or null;
    /// found again at each use, since the editor makes and drops its parts as
    /// they near and leave the view.
    static QQuickItem* madePart(const QString& holderName, const QString& partName)
    {
        QQuickItem* holder = madeItemInAnyWindow(holderName);
        return holder ? qobject_cast<QQuickItem*>(testing_support::findMadeObject(holder, partName)) : nullptr;
    }

    /// Scrolls the editor until the named part of the named holder shows and
    /// stands still; false when it never does.
    bool bringIntoView(const QString& holderName, const QString& partName)
    {
        QPointer<QQuickItem> part;
        if (!waitUntil([&] { return (part = itemInside(holderName, partName)) != nullptr; }, 10s)) return false;
        scrollIntoView(part);
        if (!part) return false;
        testing_support::waitUntilStill(part);
        return madePart(holderName, partName) != nullptr;
    }

    /// The box outlined as every refused box, and `sentence` right under it
    /// in the refused colour, its right edge at `right` at most.
    static void expectMarkedOneWay(QQuickItem* box, QQuickItem* note, const QString& sentence, qreal right)
    {
        EXPECT_EQ(outlineOf(box), FieldEditorRules::boxOutlineColor(true)) << "outlined as every refused box";
        ASSERT_TRUE(note->isVisible()) << "the note shows";
        EXPECT_EQ(note->property("text").toString(), sentence);
        EXPECT_EQ(note->property("color").value<QColor>(), FieldEditorRules::refusedColor());
        const QRectF boxShown = sceneRect(box);
        const QRectF noteShown = sceneRect(note);
        EXPECT_GE(noteShown.top(), boxShown.bottom() - 0.5) << "the note stands under the box";
        EXPECT_LE(noteShown.top(), boxShown.bottom() + 12) << "right under it";
        EXPECT_GE(noteShown.left(), boxShown.left() - 0.5);
        EXPECT_LE(noteShown.right(), right + 0.5) << "no wider than what it notes";
        EXPECT_GT(note->property("contentWidth").toReal(), 0) << "the note is drawn";
    }

    /// A left click at `point` of the item, in its own window.
    void clickAt(QQuickItem* item, QPointF point)
    {
        ASSERT_TRUE(item && item->window());
        QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, item->mapToScene(point).toPoint());
        scene().settle();
    }
};

TEST_P(MarksAndOpenListsSceneTest, EveryValueLongerThanEbayTakesIsMarkedOneWay)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    ASSERT_NO_FATAL_FAILURE(showTheBusinessDraft([](ListingEditorSnapshot& snapshot) {
        asLamp(snapshot);
        snapshot.title = longText('T', 85);
        snapshot.sku = longText('S', 55);
        snapshot.conditionDescription = longText('C', 1100);
        snapshot.fieldValuesByName["Brand"] = longText('B', 70);
        // Within the custom box's 800 characters, past the 65 eBay takes of a value.
        snapshot.fieldValuesByName["Maker Story"] = longText('M', 70);
    }));

    const struct Field {
        const char* name;
        QString holder;
        QString box;
        QString note;
        /// Empty for a field without a counter.
        QString counter;
        QString counted;
    } fields[] = {
        {"title", QStringLiteral("itemTitleField"), QStringLiteral("fieldBox"), QStringLiteral("fieldRefusalNote")},
        {"custom label", QStringLiteral("customLabelField"), QStringLiteral("fieldBox"),
         QStringLiteral("fieldRefusalNote")},
        {"item specific", QStringLiteral("specificRow_Brand"), QStringLiteral("fieldBox"),
         QStringLiteral("draftFieldRowRefusal")},
        {"custom item specific", QStringLiteral("customRow_Maker Story"), QStringLiteral("customItemSpecificBox"),
         QStringLiteral("customItemSpecificRefusal")},
        {"condition description", QStringLiteral("conditionDescriptionEditor"), QStringLiteral("descriptionBox"),
         QStringLiteral("descriptionRefusal"), QStringLiteral("descriptionCounter"), QStringLiteral("1100/1000")},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        ASSERT_TRUE(bringIntoView(field.holder, field.box)) << "the field shows its box";
        QQuickItem* box = madePart(field.holder, field.box);
        QQuickItem* note = madePart(field.holder, field.note);
        ASSERT_TRUE(box && note);
        ASSERT_NO_FATAL_FAILURE(expectMarkedOneWay(box, note, tooLongNote(), sceneRect(box).right()));
        const QRectF boxShown = sceneRect(box);
        const QRectF noteShown = sceneRect(note);
        if (!field.counter.isEmpty()) {
            QQuickItem* counter = madePart(field.holder, field.counter);
            ASSERT_TRUE(counter && counter->isVisible());
            EXPECT_EQ(counter->property("text").toString(), field.counted);
            EXPECT_EQ(counter->property("color").value<QColor>(), FieldEditorRules::refusedColor())
                << "the counter in the refused colour";
            EXPECT_GE(sceneRect(counter).top(), boxShown.bottom() - 0.5);
            EXPECT_FALSE(sceneRect(counter).intersects(noteShown)) << "the note and the counter side by side";
        }
        screenshot(QStringLiteral("marked-") + QString::fromLatin1(field.name).replace(' ', '-'), box);
    }
}

// A package the upload refuses is marked as every other refused value: its
// boxes outlined, and the upload's own sentence right under them, where the
// seller types the number it asks for.
TEST_P(MarksAndOpenListsSceneTest, APackageTheUploadRefusesIsMarkedOneWay)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    ASSERT_NO_FATAL_FAILURE(showTheBusinessDraft([](ListingEditorSnapshot& snapshot) {
        namespace Key = EbayDraftPublishFieldKey;
        auto& values = snapshot.fieldValuesByName;
        values[std::string(Key::packageWeightValue)] = "0";
        values[std::string(Key::packageWeightUnit)] = "POUND";
        values[std::string(Key::packageDimensionLength)] = "-1";
        values[std::string(Key::packageDimensionWidth)] = "9";
        values[std::string(Key::packageDimensionHeight)] = "4";
        values[std::string(Key::packageDimensionUnit)] = "INCH";
    }));

    const struct Part {
        const char* name;
        QString holder;
        QString box;
        QString note;
        QString sentence;
    } parts[] = {
        {"weight", QStringLiteral("packageWeightBoxes"), QStringLiteral("weightPrimaryBox"),
         QStringLiteral("packageWeightRefusal"), QStringLiteral("Package weight must be a number greater than zero.")},
        {"dimensions", QStringLiteral("packageDimensionBoxes"), QStringLiteral("lengthBox"),
         QStringLiteral("packageDimensionsRefusal"),
         QStringLiteral("Package dimensions must be numbers greater than zero.")},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        ASSERT_TRUE(bringIntoView(part.holder, part.box)) << "the package boxes show";
        QQuickItem* holder = madeItemInAnyWindow(part.holder);
        QQuickItem* box = madePart(part.holder, part.box);
        QQuickItem* note = madePart(part.holder, part.note);
        ASSERT_TRUE(holder && box && note);
        ASSERT_NO_FATAL_FAILURE(expectMarkedOneWay(box, note, part.sentence, sceneRect(holder).right()));
        screenshot(QStringLiteral("marked-package-") + QLatin1String(part.name), holder);
    }
}

TEST_P(MarksAndOpenListsSceneTest, ACategoryChangesNoteCountsOnlyTheKeptSpecificsStillHeld)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    // The card's Sport and Player/Athlete name no field of a lamp: both are kept as custom item specifics.
    ASSERT_NO_FATAL_FAILURE(showTheBusinessDraft([](ListingEditorSnapshot&) {}));
    view().draftCategoryChange()->applyDraftCategorySelection(businessDraftID, {lampCategoryID, lampCategoryPath});
    const QString two = QStringLiteral("2 item specifics the new category does not list were kept as custom item "
                                       "specifics.");
    const QString one = QStringLiteral("1 item specific the new category does not list was kept as a custom item "
                                       "specific.");
    const auto note = [&] {
        QQuickItem* line = itemInAnyWindow(QStringLiteral("savedDraftStatusMessage"));
        return line && line->isVisible() ? line->property("text").toString() : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return note().contains(two); }, 20s)) << note().toStdString();
    ASSERT_TRUE(waitUntilWorkspaceUnblocked());
    screenshot(QStringLiteral("category-change-note-two-kept"));

    const struct {
        const char* deleted;
        QString keptNow;
        const char* picture;
    } deletions[] = {{"Sport", one, "category-change-note-one-kept"}, {"Player/Athlete", QString(), ""}};
    for (const auto& deletion : deletions) {
        SCOPED_TRACE(deletion.deleted);
        const QString row = QStringLiteral("customRow_") + QLatin1String(deletion.deleted);
        ASSERT_TRUE(bringIntoView(row, QStringLiteral("customItemSpecificRemove")))
            << "the kept specific shows as a custom row";
        click(madePart(row, QStringLiteral("customItemSpecificRemove")));
        if (!deletion.keptNow.isEmpty()) {
            EXPECT_TRUE(waitUntil([&] { return note().contains(deletion.keptNow); })) << note().toStdString();
            EXPECT_FALSE(note().contains(two));
            screenshot(QLatin1String(deletion.picture));
        }
    }
    EXPECT_TRUE(waitUntil([&] { return note().startsWith(QStringLiteral("Category updated to ")); }))
        << note().toStdString();
    EXPECT_TRUE(waitUntil([&] { return !note().contains(QStringLiteral("kept as")); })) << note().toStdString();
    scrollIntoView(itemInAnyWindow(QStringLiteral("savedDraftStatusMessage")));
    screenshot(QStringLiteral("category-change-note-none-kept"));
}

TEST_P(MarksAndOpenListsSceneTest, AClickAnywhereOutsideAnOpenListClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(launchAtTheSize());
    ASSERT_NO_FATAL_FAILURE(showTheBusinessDraft(asLamp));

    // The condition's list in the saved draft editor, a query typed into its search.
    const QString conditionRow = QStringLiteral("conditionRow_condition");
    ASSERT_TRUE(bringIntoView(conditionRow, QStringLiteral("dropdownChevron")));
    click(madePart(conditionRow, QStringLiteral("dropdownChevron")));
    const auto search = [&] { return madePart(conditionRow, QStringLiteral("dropdownSearchField")); };
    ASSERT_TRUE(waitUntil([&] { return search() && search()->isVisible() && search()->hasActiveFocus(); }))
        << "the list opens with its search";
    // The search opens holding the value: the seller types over it.
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeText(QStringLiteral("Ne"));
    ASSERT_EQ(search()->property("text").toString(), QStringLiteral("Ne"));
    const auto listShown = [&] {
        QQuickItem* options = madePart(conditionRow, QStringLiteral("dropdownList"));
        return options && options->isVisible();
    };
    ASSERT_TRUE(listShown());
    screenshot(QStringLiteral("condition-list-open"));

    // A click on the drafts list below its cards: no card, no field, nothing that takes the focus.
    QQuickItem* list = madeItemInAnyWindow(QStringLiteral("savedDraftsCardList"));
    ASSERT_TRUE(list);
    ASSERT_LT(list->property("contentHeight").toReal(), list->height() - 24) << "the list's last stretch is empty";
    ASSERT_NO_FATAL_FAILURE(clickAt(list, QPointF(list->width() / 2, list->height() - 12)));
    EXPECT_TRUE(waitUntil([&] {
        return view().viewState().draftsState().expandedSavedDraftDropdownFieldKey == std::nullopt;
    })) << "the list closes";
    EXPECT_TRUE(waitUntil([&] { return !listShown(); }));
    EXPECT_TRUE(!search() || !search()->isVisible()) << "its typed text goes with it";
    EXPECT_EQ(view().viewState().draftsState().selectedSavedDraftID, businessDraftID) << "nothing else changed";
    QQuickItem* shown = madePart(conditionRow, QStringLiteral("dropdownValueText"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("text").toString(), QStringLiteral("Used")) << "the value stays";
    screenshot(QStringLiteral("condition-list-closed-by-a-click-on-the-drafts-list"));

    // The run setup sheet's list of photos per group, closed by a click on the sheet's heading.
    click(QStringLiteral("sidebarItem_draftBuilder"));
    click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(waitForItem(QStringLiteral("runSetupTitle"), 10s));
    const QString photosPerGroup = QStringLiteral("photosPerGroupSelectionField");
    ASSERT_TRUE(bringIntoView(photosPerGroup, QStringLiteral("searchableDropdownChevron")));
    click(madePart(photosPerGroup, QStringLiteral("searchableDropdownChevron")));
    const auto setupListOpen = [&] {
        QQuickItem* dropdown = madePart(photosPerGroup, QStringLiteral("selectionDropdown"));
        QQuickItem* options = madePart(photosPerGroup, QStringLiteral("searchableDropdownOptions"));
        return dropdown && dropdown->property("isExpanded").toBool() && options && options->isVisible();
    };
    ASSERT_TRUE(waitUntil(setupListOpen)) << "the list opens";
    const auto setupSearch = [&] { return madePart(photosPerGroup, QStringLiteral("searchableDropdownSearchField")); };
    if (setupSearch() && setupSearch()->isVisible()) {
        ASSERT_TRUE(waitUntil([&] { return setupSearch()->hasActiveFocus(); }));
        typeText(QStringLiteral("2"));
    }
    screenshot(QStringLiteral("run-setup-list-open"), madeItemInAnyWindow(QStringLiteral("runSetupTitle")));
    ASSERT_NO_FATAL_FAILURE(click(madeItemInAnyWindow(QStringLiteral("runSetupTitle"))));
    EXPECT_TRUE(waitUntil([&] { return !setupListOpen(); })) << "the list closes";
    EXPECT_TRUE(!setupSearch() || !setupSearch()->isVisible()) << "its typed text goes with it";
    QQuickItem* heading = madeItemInAnyWindow(QStringLiteral("runSetupTitle"));
    ASSERT_TRUE(heading && heading->window()->isVisible()) << "the sheet stays";
    screenshot(QStringLiteral("run-setup-list-closed-by-a-click-on-the-heading"), heading);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MarksAndOpenListsSceneTest,
                         ::testing::Values(MarksWindowSize{"minimum", QSize(1200, 700)},
                                           MarksWindowSize{"opening", QSize()},
                                           MarksWindowSize{"wide", QSize(1440, 900)}),
                         marksWindowSizeName);

} // namespace
} // namespace quendral
