// The custom item specific sheet in the real main window, opened by the
// seller's own clicks from each editor that has one: a saved draft, a draft
// of the queue after a run, and a live listing in its editor. From each, the
// add button opens it empty, a row's pencil opens it filled with the row's
// name and stored value; Save stores and closes, or keeps the sheet open with
// the refusal shown over it; a rename replaces the old name; the trash takes
// the row away. The saved draft's autosave writes each change to disk.

#include <QGuiApplication>
#include <QPoint>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralMornex/DesktopAim.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/FieldControls/FieldEditorRules.h"
#include "QuendralMornex/Journeys/SeededWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"
#include "support/ChildTestProcess.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

/// The custom specifics of a snapshot that the steps below touch, by name.
using Specifics = std::map<std::string, std::string>;

struct CustomItemSpecificSheetSceneTest : ::testing::Test, test_support::SeededWorkspace {
    CustomItemSpecificSheetSceneTest() : SeededWorkspace(QStringLiteral("CustomItemSpecificSheet")) {}

    /// One editor: how the seller opens it, the card its item specifics show
    /// in, and the snapshot its edits go to.
    struct Editor {
        QString name;
        QString card;
        std::function<ListingEditorSnapshot()> workingCopy;
        /// Its snapshot as the saved drafts file holds it; none for the other editors.
        std::function<std::optional<ListingEditorSnapshot>()> onDisk;
        /// Its snapshot as the store holds it once the autosave has made its change, its write perhaps still to
        /// come; none for the other editors.
        std::function<std::optional<ListingEditorSnapshot>()> stored;
    };

    static Specifics touched(const ListingEditorSnapshot& snapshot)
    {
        Specifics found;
        for (const char* name : {"Finish", "Surface", "Notes", "***"}) {
            const bool listed = std::find(snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end(),
                                          name) != snapshot.optionalFieldNames.end();
            const auto value = snapshot.fieldValuesByName.find(name);
            if (listed || value != snapshot.fieldValuesByName.end())
                found[name] = value == snapshot.fieldValuesByName.end() ? "<listed, no value>" : value->second;
        }
        return found;
    }

    std::optional<ListingEditorSnapshot> savedDraftOnDisk(const Uuid& id)
    {
        store().drafts()->files().flushSavedDraftWrites();
        for (const SavedListingDraft& saved : draftFiles().loadSavedDrafts())
            if (saved.id == id) return saved.editorSnapshot;
        return std::nullopt;
    }

    /// The shown item of that name in the window of the custom item specific sheet.
    static QQuickItem* inSheet(const QString& objectName)
    {
        QQuickItem* title = itemInAnyWindow(QStringLiteral("customSpecificTitle"));
        if (!title || !title->window()->isVisible()) return nullptr;
        const std::vector<QQuickItem*> found = shownItemsNamed(title->window(), objectName);
        return found.empty() ? nullptr : found.front();
    }
    /// Looked for among what is made: the sheet is a window of its own, made
    /// whole as it opens, and a search that scrolled the editor under it would
    /// move the seller's target away while a click is on its way.
    static bool sheetIsUp()
    {
        QQuickItem* title = madeItemInAnyWindow(QStringLiteral("customSpecificTitle"));
        return title && title->isVisible() && title->window()->isVisible();
    }
    static QString textOf(QQuickItem* item)
    {
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    }
    static QColor outlineOf(QQuickItem* box)
    {
        QObject* border = box ? box->property("border").value<QObject*>() : nullptr;
        return border ? border->property("color").value<QColor>() : QColor();
    }
    /// The shown buttons of the sheet's window that read `title`.
    static int sheetButtonsReading(const QString& title)
    {
        QQuickItem* heading = itemInAnyWindow(QStringLiteral("customSpecificTitle"));
        if (!heading) return 0;
        int count = 0;
        const std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
            if (!item->isVisible()) return;
            if (item->inherits("QQuickAbstractButton") && item->property("text").toString() == title) ++count;
            for (QQuickItem* child : item->childItems()) visit(child);
        };
        visit(heading->window()->contentItem());
        return count;
    }
    /// The value's mark as the sheet shows it: the box's outline, and its note when shown.
    static std::pair<QColor, QString> sheetValueMark()
    {
        QQuickItem* note = inSheet(QStringLiteral("customSpecificValueRefusal"));
        return {outlineOf(inSheet(QStringLiteral("customSpecificValueBox"))), note ? textOf(note) : QString()};
    }

    /// Clicks into the field, selects all of its text and types `text` over it, in the field's own window.
    void typeOver(QQuickItem* item, const QString& text)
    {
        const QPointer<QQuickItem> field = item;
        ASSERT_TRUE(field);
        ASSERT_NO_FATAL_FAILURE(typeInto(field, QString()));
        ASSERT_TRUE(field) << "the field went as it took the focus";
        QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : text) QTest::keyClick(field->window(), character.toLatin1());
        scene().settle();
        ASSERT_EQ(textOf(field), text) << "the field shows what was typed";
    }

    /// The editor's own button of that name, inside its card, brought into view.
    QQuickItem* inCard(const Editor& editor, const QString& owner, const QString& objectName)
    {
        QPointer<QQuickItem> found;
        const auto look = [&] {
            QQuickItem* card = itemInAnyWindow(editor.card);
            if (!card) return false;
            QQuickItem* scope = owner.isEmpty() ? card
                                                : qobject_cast<QQuickItem*>(testing_support::findObject(card, owner));
            if (!scope) {
                // A custom row is made once its place nears the view: bring the group there.
                if (auto* add = qobject_cast<QQuickItem*>(
                        testing_support::findObject(card, QStringLiteral("addCustomItemSpecificButton"))))
                    scrollIntoView(add);
                return false;
            }
            found = qobject_cast<QQuickItem*>(testing_support::findObject(scope, objectName));
            return found && found->isVisible();
        };
        // Bringing it into view scrolls the parts above it, which can make it anew: then it is found again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            waitUntil(look);
            if (!found) return nullptr;
            bringIntoView(found);
            if (found) return found;
        }
        return nullptr;
    }

    /// Scrolls until the item stands still inside every scroll area around it: the
    /// parts above it are made as they near the view, and may move it out again.
    void bringIntoView(QQuickItem* target)
    {
        const QPointer<QQuickItem> item = target;
        const auto inside = [&item] {
            if (!item) return true;
            for (QQuickItem* pane = item->parentItem(); pane; pane = pane->parentItem()) {
                if (!pane->inherits("QQuickFlickable")) continue;
                const qreal top = item->mapToItem(pane, QPointF(0, 0)).y();
                if (top < 0 || top + item->height() > pane->height()) return false;
            }
            return true;
        };
        for (int attempt = 0; attempt < 5 && item; ++attempt) {
            scrollIntoView(item);
            if (item) testing_support::waitUntilStill(item);
            if (inside()) return;
        }
    }

    /// Every step of the table, then the trash, from one editor.
    void runTheTable(const Editor& editor)
    {
        const QString add;
        const QString longValue(70, QLatin1Char('x'));
        const struct Step {
            const char* what;
            /// The row whose pencil opens the sheet; empty: the add button.
            QString pencilOf;
            QString title;
            QString shownName;
            QString shownValue;
            /// None: left as shown.
            std::optional<QString> typedName;
            std::optional<QString> typedValue;
            /// The refusal shown over the sheet; empty when the save stores.
            QString refusal;
            Specifics after;
        } steps[] = {
            {"add", add, "Add Custom Item Specific", "", "", "Finish", "Matte", "", {{"Finish", "Matte"}}},
            {"edit the value",
             "Finish",
             "Edit Custom Item Specific",
             "Finish",
             "Matte",
             std::nullopt,
             "Satin",
             "",
             {{"Finish", "Satin"}}},
            {"rename",
             "Finish",
             "Edit Custom Item Specific",
             "Finish",
             "Satin",
             "Surface",
             std::nullopt,
             "",
             {{"Surface", "Satin"}}},
            {"refused name",
             "Surface",
             "Edit Custom Item Specific",
             "Surface",
             "Satin",
             "***",
             std::nullopt,
             "Enter a valid custom item specific name.",
             {{"Surface", "Satin"}}},
            // The sheet takes what the row takes: a value longer than eBay
            // takes is saved whole and marked, in the sheet and on the row.
            {"a value longer than eBay takes",
             add,
             "Add Custom Item Specific",
             "",
             "",
             "Notes",
             longValue,
             "",
             {{"Surface", "Satin"}, {"Notes", longValue.toStdString()}}},
        };
        const QString tooLongNote = QString::fromUtf8(DraftItemSectionRules::tooLongValueNote.data(),
                                                      DraftItemSectionRules::tooLongValueNote.size());
        for (const Step& step : steps) {
            SCOPED_TRACE(editor.name.toStdString() + ": " + step.what);
            QQuickItem* opener = step.pencilOf.isEmpty()
                                     ? inCard(editor, QString(), QStringLiteral("addCustomItemSpecificButton"))
                                     : inCard(editor, QStringLiteral("customRow_") + step.pencilOf,
                                              QStringLiteral("customItemSpecificEdit"));
            ASSERT_TRUE(opener) << "the editor shows its opener";
            // The last edit's autosave made its change before the refusal,
            // and its write lands only after the refusal shows: held, it
            // can be let go once the seller has read it.
            std::optional<DraftFiles::SavedDraftWriteHold> autosaveWrite;
            if (!step.refusal.isEmpty() && editor.stored) {
                autosaveWrite.emplace(store().drafts()->files());
                ASSERT_TRUE(waitUntil(
                    [&] { return touched(editor.stored().value_or(ListingEditorSnapshot{})) == step.after; }, 10s))
                    << "the last edit's autosave made its change";
            }
            ASSERT_NO_FATAL_FAILURE(click(opener));
            ASSERT_TRUE(waitUntil(sheetIsUp)) << "the sheet opens";
            EXPECT_TRUE(waitUntil([] {
                QQuickItem* name = inSheet(QStringLiteral("customSpecificName"));
                return name && name->hasActiveFocus();
            })) << "typing at once goes to the name";
            EXPECT_EQ(textOf(inSheet(QStringLiteral("customSpecificTitle"))), step.title);
            EXPECT_EQ(textOf(inSheet(QStringLiteral("customSpecificName"))), step.shownName);
            EXPECT_EQ(textOf(inSheet(QStringLiteral("customSpecificValue"))), step.shownValue);
            EXPECT_EQ(sheetButtonsReading(QStringLiteral("Cancel")), 1) << "the sheet has one Cancel";
            EXPECT_EQ(sheetButtonsReading(QStringLiteral("Save")), 1);
            if (step.what == std::string("edit the value"))
                screenshot(editor.name + QStringLiteral("-edit"), inSheet(QStringLiteral("customSpecificTitle")));
            if (step.typedName) {
                ASSERT_NO_FATAL_FAILURE(typeOver(inSheet(QStringLiteral("customSpecificName")), *step.typedName));
            }
            if (step.typedValue) {
                ASSERT_NO_FATAL_FAILURE(typeOver(inSheet(QStringLiteral("customSpecificValue")), *step.typedValue));
            }
            const bool tooLong = step.typedValue && step.typedValue->size() > 65;
            EXPECT_EQ(sheetValueMark(),
                      std::make_pair(FieldEditorRules::boxOutlineColor(tooLong), tooLong ? tooLongNote : QString()))
                << "the sheet marks what the row marks, as it is typed";
            if (tooLong)
                screenshot(editor.name + QStringLiteral("-sheet-long-value"),
                           inSheet(QStringLiteral("customSpecificTitle")));
            QQuickItem* save = inSheet(QStringLiteral("customSpecificSave"));
            ASSERT_TRUE(save);
            // A sheet still settling where it opens moves its buttons under the pointer.
            ASSERT_TRUE(testing_support::waitUntilStill(save)) << "the sheet settles where it opened";
            ASSERT_NO_FATAL_FAILURE(click(save));

            if (step.refusal.isEmpty()) {
                EXPECT_TRUE(waitUntil([] { return !sheetIsUp(); })) << "a stored save closes the sheet";
                EXPECT_FALSE(store().lastErrorMessage().has_value()) << store().lastErrorMessage().value_or("");
            } else {
                QQuickItem* message = nullptr;
                EXPECT_TRUE(waitUntil([&] { return (message = inSheet(QStringLiteral("storeMessageAlertMessage"))); }))
                    << "the refusal shows over the sheet";
                ASSERT_TRUE(store().lastErrorMessage().has_value());
                EXPECT_EQ(textOf(message), step.refusal);
                EXPECT_EQ(textOf(message).toStdString(), *store().lastErrorMessage());
                EXPECT_TRUE(sheetIsUp()) << "a refused save leaves the sheet open";
                if (step.what == std::string("refused name")) screenshot(QStringLiteral("refusal"), message);
                if (autosaveWrite) {
                    bool landed = false;
                    autosaveWrite.reset();
                    store().drafts()->files().whenSavedDraftsWritten(
                        [&landed](const std::optional<std::string>&) { landed = true; });
                    ASSERT_TRUE(waitUntil([&] { return landed; }, 10s)) << "the last edit's write lands";
                    EXPECT_EQ(textOf(inSheet(QStringLiteral("storeMessageAlertMessage"))).toStdString(),
                              step.refusal.toStdString())
                        << "the refusal stays over the sheet once the earlier edit's write lands";
                    EXPECT_EQ(store().lastErrorMessage().value_or(""), step.refusal.toStdString());
                }
                ASSERT_NO_FATAL_FAILURE(click(inSheet(QStringLiteral("storeMessageAlertButton0"))));
                EXPECT_TRUE(waitUntil([] { return !inSheet(QStringLiteral("storeMessageAlertMessage")); }));
                EXPECT_FALSE(store().lastErrorMessage().has_value()) << "its OK clears the main window's alert too";
                EXPECT_EQ(textOf(inSheet(QStringLiteral("customSpecificName"))),
                          step.typedName.value_or(step.shownName))
                    << "the typed texts stay for the seller to correct";
                ASSERT_NO_FATAL_FAILURE(click(inSheet(QStringLiteral("customSpecificCancel"))));
                EXPECT_TRUE(waitUntil([] { return !sheetIsUp(); }));
            }
            EXPECT_EQ(touched(editor.workingCopy()), step.after);
            for (const auto& [name, value] : step.after) {
                const QString row = QStringLiteral("customRow_") + QString::fromStdString(name);
                EXPECT_TRUE(inCard(editor, row, QStringLiteral("customItemSpecificValue")))
                    << name << " shows as a custom row";
                const bool marked = value.size() > 65;
                EXPECT_EQ(outlineOf(inCard(editor, row, QStringLiteral("customItemSpecificBox"))),
                          FieldEditorRules::boxOutlineColor(marked))
                    << name << ": the row marks what the sheet marked";
                if (marked) {
                    EXPECT_EQ(textOf(inCard(editor, row, QStringLiteral("customItemSpecificRefusal"))), tooLongNote)
                        << name << " shows the row's note";
                }
            }
        }
        const Specifics saved = std::rbegin(steps)->after;
        if (editor.onDisk) {
            EXPECT_TRUE(
                waitUntil([&] { return touched(editor.onDisk().value_or(ListingEditorSnapshot{})) == saved; }, 10s))
                << "the autosave writes the renamed specific and the long value whole";
        }

        SCOPED_TRACE(editor.name.toStdString() + ": trash");
        for (const auto& [name, value] : saved) {
            QQuickItem* trash = inCard(editor, QStringLiteral("customRow_") + QString::fromStdString(name),
                                       QStringLiteral("customItemSpecificRemove"));
            ASSERT_TRUE(trash);
            ASSERT_NO_FATAL_FAILURE(click(trash));
        }
        EXPECT_EQ(touched(editor.workingCopy()), Specifics{});
        if (editor.onDisk) {
            EXPECT_TRUE(
                waitUntil([&] { return touched(editor.onDisk().value_or(ListingEditorSnapshot{})).empty(); }, 10s))
                << "the autosave writes the deletion";
        }
    }
};

TEST_F(CustomItemSpecificSheetSceneTest, TheSheetWorksFromEveryEditorThatOpensIt)
{
    launch();
    prepareSeller();
    saveDraftsOfBothModes();
    addLiveListings();

    // A saved draft, opened from its card in Saved Drafts.
    click(QStringLiteral("sidebarItem_drafts"));
    click(QStringLiteral("savedDraftCard_0"));
    ASSERT_TRUE(waitUntil([&] { return view().viewState().draftsState().selectedSavedDraftID.has_value(); }));
    const Uuid savedID = *view().viewState().draftsState().selectedSavedDraftID;
    ASSERT_NO_FATAL_FAILURE(
        runTheTable({.name = QStringLiteral("saved draft"),
                     .card = QStringLiteral("savedDraftItemSpecificsCard"),
                     .workingCopy = [&] { return view().draftWorkingCopies()->savedDraftSnapshot(savedID, {}); },
                     .onDisk = [&] { return savedDraftOnDisk(savedID); },
                     .stored = [&]() -> std::optional<ListingEditorSnapshot> {
                         const SavedListingDraft* stored = store().drafts()->savedDraftWithID(savedID);
                         return stored ? std::optional(stored->editorSnapshot) : std::nullopt;
                     }}));

    // A draft of the queue a finished Draft Builder run left.
    click(QStringLiteral("sidebarItem_draftBuilder"));
    const Uuid rowID = addQueueDraft();
    view().viewState().updateShellState([&](ShellViewState& state) { state.expandedRunRowID = rowID; });
    ASSERT_TRUE(waitForItem(QStringLiteral("postRunItemSpecificsSection"), 10s));
    ASSERT_NO_FATAL_FAILURE(
        runTheTable({.name = QStringLiteral("queue draft"),
                     .card = QStringLiteral("postRunItemSpecificsSection"),
                     .workingCopy = [&] { return view().draftWorkingCopies()->savedDraftSnapshot(rowID, {}); }}));

    // A live listing in the Active Listing Editor: the sheet opens over that editor.
    click(QStringLiteral("sidebarItem_sellerActiveListings"));
    QQuickItem* listingEditor = openListingEditor(0);
    ASSERT_TRUE(listingEditor);
    ASSERT_TRUE(view().viewState().operationsState().sellerActiveListingEditSession.has_value());
    const Uuid sessionID = view().viewState().operationsState().sellerActiveListingEditSession->draftID;
    ASSERT_NO_FATAL_FAILURE(
        runTheTable({.name = QStringLiteral("live listing"),
                     .card = QStringLiteral("activeListingItemSpecificsCard"),
                     .workingCopy = [&] { return view().draftWorkingCopies()->savedDraftSnapshot(sessionID, {}); }}));
    EXPECT_TRUE(listingEditor->window()->isVisible()) << "the listing editor stays open under the sheet";
}

constexpr const char* customSpecificDesktopVariable = "QUENDRAL_CUSTOM_SPECIFIC_ON_A_DESKTOP";
constexpr const char* customSpecificDesktopLine = "CUSTOM-SPECIFIC-DESKTOP ";

// The child: the saved draft's editor in the real window on the display the
// desktop test gives it, under its window manager. It says which window holds
// the add button and where inside it, for the seller's click through the X
// server (the desktop test reads where the window lies), then which window
// the sheet opened in, and what its name field holds once the keys the
// seller typed at once have come. Skipped unless that test starts it.
TEST_F(CustomItemSpecificSheetSceneTest, DesktopCopy)
{
    if (!std::getenv(customSpecificDesktopVariable)) GTEST_SKIP() << "runs only as the child of the desktop test";
    const auto tellParent = [](const std::string& what) {
        test_support::printChildLine(customSpecificDesktopLine, what);
    };
    launch();
    prepareSeller();
    saveDraftsOfBothModes();
    click(QStringLiteral("sidebarItem_drafts"));
    click(QStringLiteral("savedDraftCard_0"));
    // The seller aims at the button once the editor has settled: what the
    // opening fetched (a category's fields, its readiness) can grow the cards
    // above it, and a point read before that lands elsewhere.
    ASSERT_TRUE(waitUntil([this] { return store().jobs().pendingJobCount() == 0; }, 30s));
    QQuickItem* add = inCard({.card = QStringLiteral("savedDraftItemSpecificsCard")}, QString(),
                             QStringLiteral("addCustomItemSpecificButton"));
    ASSERT_TRUE(add);
    // Watched before the wait for it to rest, which can unmake it: the watch keeps it guarded.
    const testing_support::PressesTaken presses(add);
    const std::optional<testing_support::DesktopAim> aim = testing_support::aimAt(add, 30s);
    ASSERT_TRUE(aim) << "the add button never came to rest";
    tellParent("add in " + testing_support::toldAim(*aim));
    ASSERT_TRUE(waitUntil(sheetIsUp, 30s))
        << "the click through the X server did not open the sheet: " << presses.told(*aim);
    tellParent("open " + std::to_string(itemInAnyWindow(QStringLiteral("customSpecificTitle"))->window()->winId()));
    waitUntil([] { return textOf(inSheet(QStringLiteral("customSpecificName"))) == QStringLiteral("Finish"); }, 30s);
    tellParent("name " + textOf(inSheet(QStringLiteral("customSpecificName"))).toStdString() + "|value " +
               textOf(inSheet(QStringLiteral("customSpecificValue"))).toStdString());
}

} // namespace
} // namespace quendral
