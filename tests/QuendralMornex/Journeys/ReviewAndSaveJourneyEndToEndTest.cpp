// A seller reviews a finished Draft Builder run of two rows in the draft
// queue: retitles the brick box and types its price as "12,50", marks both
// drafts and saves them from the queue's ribbon. Saved Drafts lists both, the
// brick box at "12.50", on screen and in "saved-drafts.json". The seller
// reopens the brick box, changes its set number, waits for the autosave (its
// delay moved on by the test, so nothing is written before it is over) and
// restores the version saved from the queue: the field and the file hold the
// old number again, and the number typed over it is the one restore point.

#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/DraftQueue/DraftQueueLoadingWatch.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftAutosaveCoordinator.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

constexpr const char* retitledBrickBox = "LEGO Classic 10696 Brick Box, Sorted and Complete";
constexpr const char* setNumberAspect = "LEGO Set Number";

struct ReviewAndSaveJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    const std::string openAIKey = "sk-proj-review-and-save-5e81";

    ReviewAndSaveJourneyEndToEndTest() : JourneyHarness(3)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
    }

    /// The signed-in seller with an OpenAI key, the run's answers scripted and two rows of two photos.
    std::vector<Uuid> prepareTwoRows()
    {
        signInAndRemember();
        cacheAccountData();
        useOpenAIKey(openAIKey);
        queueRun.answer();
        store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
        return test_support::DraftQueueRun::addRows(store(), now);
    }

    /// The text input of the named field inside the named section.
    static QQuickItem* fieldInput(const QString& section, const QString& field)
    {
        QQuickItem* owner = itemInside(section, field);
        return owner ? qobject_cast<QQuickItem*>(testing_support::findObject(owner, QStringLiteral("fieldText")))
                     : nullptr;
    }
    static QString shownText(QQuickItem* input) { return input ? input->property("text").toString() : QString(); }

    /// Selects everything in the field and types `text` over it, key by key.
    void typeOver(QQuickItem* field, const QString& text)
    {
        // Guarded: the scroll runs the event loop, which can unmake what it scrolled past.
        const QPointer<QQuickItem> input = field;
        ASSERT_TRUE(input);
        scrollIntoView(input);
        ASSERT_TRUE(input) << "the field went with the scroll";
        ASSERT_NO_FATAL_FAILURE(typeInto(input, QString()));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        scene().typeText(text);
        pause(30ms);
    }

    std::optional<SavedListingDraft> onDisk(const Uuid& id)
    {
        store().drafts()->files().flushSavedDraftWrites();
        for (SavedListingDraft& saved : draftFiles().loadSavedDrafts()) {
            if (saved.id == id) return saved;
        }
        return std::nullopt;
    }

    /// The Saved Drafts card that shows `title`, or nullptr.
    QQuickItem* cardShowing(const std::string& title)
    {
        for (int index = 0; index < 2; ++index) {
            const QString card = QStringLiteral("savedDraftCard_%1").arg(index);
            QQuickItem* shown = itemInside(card, QStringLiteral("savedDraftCardTitle"));
            if (shown && shownText(shown).toStdString() == title) return itemInAnyWindow(card);
        }
        return nullptr;
    }
    static QString cardPrice(QQuickItem* card)
    {
        auto* price = card ? qobject_cast<QQuickItem*>(
                                 testing_support::findObject(card, QStringLiteral("savedDraftCardPrice")))
                           : nullptr;
        return shownText(price);
    }
    QString setNumberShown()
    {
        return shownText(fieldInput(QStringLiteral("savedDraftItemSpecificsCard"),
                                    QStringLiteral("specificRow_") + QString::fromLatin1(setNumberAspect)));
    }
};

TEST_F(ReviewAndSaveJourneyEndToEndTest, EditedInTheQueueSavedThenAnAutosavedSpecificRestored)
{
    launch();
    // The autosave's delay passes when the test says: the edit is unwritten until then however busy the machine.
    const auto timers = std::make_shared<test_support::ManualAutosaveTimers>();
    view().savedDraftAutosave()->setTimerSource(timers);
    const std::vector<Uuid> rows = prepareTwoRows();
    ASSERT_TRUE(test_support::runUntilTheQueueHasLoaded(scene(), view(), store()))
        << store().lastErrorMessage().value_or("");
    for (const Uuid& row : rows)
        ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(row).status, RowRunStatus::success);
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* first = itemInAnyWindow(QStringLiteral("postRunListingCard_0"));
        return first && first->property("readinessKind").toString() != QStringLiteral("checking");
    }));
    ASSERT_EQ(view().draftQueueWorkspace()->selectedRowID(), rows[0]);
    // The queue's loading overlay fades out before the editor takes a click.
    const bool overlayGone = waitUntil(
        [&] {
            QQuickItem* overlay = itemInAnyWindow(QStringLiteral("workspaceOverlay"));
            return !overlay || !overlay->isVisible();
        },
        20s);
    screenshot(QStringLiteral("1-queue"));
    ASSERT_TRUE(overlayGone);

    // The brick box's title and price, typed into the queue's editor.
    QQuickItem* title = fieldInput(QStringLiteral("postRunTitleCard"), QStringLiteral("itemTitleField"));
    ASSERT_NO_FATAL_FAILURE(typeOver(title, QString::fromUtf8(retitledBrickBox)));
    EXPECT_EQ(view().draftWorkingCopies()->savedDraftSnapshot(rows[0], {}).title, retitledBrickBox);
    ASSERT_TRUE(waitForItem(QStringLiteral("itemPriceField"), 10s)) << "the pricing section shows";
    QQuickItem* price = fieldInput(QStringLiteral("postRunPricingSection"), QStringLiteral("itemPriceField"));
    ASSERT_NO_FATAL_FAILURE(typeOver(price, QStringLiteral("12,50")));
    EXPECT_EQ(shownText(price), QStringLiteral("12,50")) << "the field shows what was typed";
    EXPECT_EQ(view().draftWorkingCopies()->savedDraftSnapshot(rows[0], {}).listPrice, "12.50");
    EXPECT_TRUE(waitUntil([&] {
        return shownText(itemInside(QStringLiteral("postRunListingCard_0"),
                                    QStringLiteral("postRunListingCardPrice"))) == QStringLiteral("Price: $12.50");
    })) << "the queue's card shows the typed price";
    screenshot(QStringLiteral("2-price-typed"), price);

    // Both drafts marked and saved from the queue's ribbon.
    click(QStringLiteral("draftQueueSelectAll"));
    ASSERT_TRUE(waitUntil([&] { return view().viewState().draftsState().selectedRowIDsForDraftSaving.size() == 2; }));
    click(QStringLiteral("draftQueueSave"));
    ASSERT_TRUE(waitUntil(
        [&] {
            return !view().viewState().operationsState().isSavingSelectedDrafts &&
                   store().photoLibrary()->rows().empty();
        },
        30s))
        << store().lastErrorMessage().value_or("");
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 2u);
    std::optional<SavedListingDraft> brickBox;
    for (const SavedListingDraft& saved : store().drafts()->savedDrafts()) {
        if (saved.sourceRowID == rows[0]) brickBox = saved;
    }
    ASSERT_TRUE(brickBox);
    ASSERT_TRUE(onDisk(brickBox->id));
    EXPECT_EQ(onDisk(brickBox->id)->editorSnapshot.title, retitledBrickBox);
    EXPECT_EQ(onDisk(brickBox->id)->editorSnapshot.listPrice, "12.50");
    EXPECT_EQ(onDisk(brickBox->id)->suggestedPrice, "12.50");
    EXPECT_TRUE(onDisk(brickBox->id)->versionHistory.empty());
    const std::string savedNumber = brickBox->editorSnapshot.fieldValuesByName.at(setNumberAspect);
    ASSERT_EQ(savedNumber, "10696");

    // Saved Drafts lists both; the brick box at the typed price.
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitForItem(QStringLiteral("savedDraftCard_1")));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (card = cardShowing(retitledBrickBox)) != nullptr; }))
        << "a card shows the title typed in the queue";
    EXPECT_EQ(cardPrice(card), QStringLiteral("Price: 12.50"));
    screenshot(QStringLiteral("3-saved-drafts"));

    // The brick box reopened: its set number typed over, then the autosave.
    click(card);
    ASSERT_TRUE(waitUntil([&] { return setNumberShown().toStdString() == savedNumber; }))
        << "the editor shows " << setNumberShown().toStdString();
    QQuickItem* number = fieldInput(QStringLiteral("savedDraftItemSpecificsCard"),
                                    QStringLiteral("specificRow_") + QString::fromLatin1(setNumberAspect));
    ASSERT_NO_FATAL_FAILURE(typeOver(number, QStringLiteral("10698")));
    EXPECT_EQ(onDisk(brickBox->id)->editorSnapshot.fieldValuesByName.at(setNumberAspect), savedNumber)
        << "not written before the autosave's delay";
    QQuickItem* badge = waitForItem(QStringLiteral("savedDraftAutosaveBadge"));
    ASSERT_TRUE(badge);
    timers->advance(std::chrono::milliseconds(SavedDraftAutosaveCoordinator::autosaveDelayMilliseconds - 1));
    EXPECT_EQ(onDisk(brickBox->id)->editorSnapshot.fieldValuesByName.at(setNumberAspect), savedNumber)
        << "not written before the autosave's delay is over";
    timers->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(waitUntil(
        [&] { return onDisk(brickBox->id)->editorSnapshot.fieldValuesByName.at(setNumberAspect) == "10698"; }, 10s))
        << "the autosave writes the edit";
    ASSERT_TRUE(waitUntil([&] { return badge->property("text").toString().startsWith(QStringLiteral("Saved ")); }))
        << badge->property("text").toString().toStdString();
    EXPECT_EQ(setNumberShown(), QStringLiteral("10698"));
    const SavedListingDraft autosaved = *onDisk(brickBox->id);
    ASSERT_EQ(autosaved.versionHistory.size(), 1u) << "the content saved from the queue is kept";
    EXPECT_EQ(autosaved.versionHistory[0].snapshot.decoded().fieldValuesByName.at(setNumberAspect), savedNumber);
    EXPECT_EQ(autosaved.versionHistory[0].savedAt, brickBox->createdAt);
    screenshot(QStringLiteral("4-autosaved"));

    // The version saved from the queue, restored through the editor's menu.
    click(QStringLiteral("savedDraftRestoreButton"));
    QQuickItem* version = waitForItem(QStringLiteral("savedDraftRestoreVersion_0"));
    ASSERT_TRUE(version) << "the restore menu offers the version";
    EXPECT_TRUE(
        version->property("text").toString().endsWith(QStringLiteral(" - ") + QString::fromUtf8(retitledBrickBox)))
        << version->property("text").toString().toStdString();
    ASSERT_EQ(waitForItem(QStringLiteral("savedDraftRestoreVersion_1"), 100ms), nullptr);
    screenshot(QStringLiteral("5-restore-menu"), version);
    click(version);
    ASSERT_TRUE(waitUntil([&] { return setNumberShown().toStdString() == savedNumber; }))
        << "the field shows " << setNumberShown().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        QQuickItem* offered = itemInAnyWindow(QStringLiteral("savedDraftRestoreVersion_0"));
        return !offered || !offered->isVisible();
    })) << "the menu closes once a version is chosen";
    const SavedListingDraft restored = *onDisk(brickBox->id);
    EXPECT_EQ(restored.editorSnapshot.fieldValuesByName.at(setNumberAspect), savedNumber);
    EXPECT_EQ(restored.editorSnapshot.listPrice, "12.50");
    EXPECT_EQ(restored.editorSnapshot.title, retitledBrickBox);
    ASSERT_EQ(restored.versionHistory.size(), 1u) << "the restored version left; the replaced content stayed";
    EXPECT_EQ(restored.versionHistory[0].snapshot.decoded().fieldValuesByName.at(setNumberAspect), "10698");
    EXPECT_NE(restored.versionHistory[0].id, autosaved.versionHistory[0].id);
    QQuickItem* status = waitForItem(QStringLiteral("savedDraftStatusMessage"));
    ASSERT_TRUE(status);
    EXPECT_EQ(shownText(status), QStringLiteral("Previous saved version restored."));
    QQuickItem* detail = waitForItem(QStringLiteral("savedDraftAutosaveDetail"));
    ASSERT_TRUE(detail);
    EXPECT_TRUE(shownText(detail).endsWith(QStringLiteral(". 1 restore point available.")))
        << shownText(detail).toStdString();
    screenshot(QStringLiteral("6-restored"));
    quit();

    expectDataFolderClean({openAIKey});
}

} // namespace
} // namespace quendral
