// A seller with eleven saved trading cards (graded and ungraded, some with
// restore points, one at the limit of restore points) marks them all in
// Saved Drafts, unmarks the newest, and opens "Mass Update Drafts" for the
// other ten: a price typed with a decimal comma, the second shipping policy
// from its dropdown, and "Graded" with its grader and grade. After "Continue
// and Apply" the cards and the editor show the new values; in the file each
// of the ten holds them with exactly one new restore point (its content just
// before), the eleventh is as it was, and "saved-drafts.json" was written
// once for the whole update, although the update ran one draft a turn.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;

constexpr const char* secondShippingPolicyID = "6200004";
const QString policyKey = QStringLiteral("mass-update|shippingpolicy");
const QString conditionKey = QStringLiteral("mass-update|condition");
const QString graderKey = QStringLiteral("mass-update|condition-field|professionalgrader");
const QString gradeKey = QStringLiteral("mass-update|condition-field|grade");

struct Card {
    const char* title;
    const char* price;
    bool graded;
    /// Restore points the draft already has.
    std::size_t versions;
    bool hasShippingPolicy;
};
// Newest first: the first is the one the seller leaves out.
const std::vector<Card> cards{
    {"1993 SP Derek Jeter #279 Rookie", "410", true, 2, true},
    {"1989 Upper Deck Ken Griffey Jr. #1 Rookie", "249.5", true, 0, true},
    {"1952 Topps Mickey Mantle #311 Reprint", "35", false, 1, false},
    {"1986 Fleer Michael Jordan #57", "1200", true, 3, true},
    {"2011 Topps Update Mike Trout #US175", "180", false, 0, false},
    {"1982 Topps Traded Cal Ripken Jr. #98T", "75", false, savedDraftVersionHistoryLimit, true},
    {"1987 Topps Barry Bonds #320", "12.5", false, 0, false},
    {"1980 Topps Rickey Henderson #482", "95", true, 1, false},
    {"2001 Bowman Albert Pujols #264", "60", false, 2, true},
    {"1975 Topps George Brett #228", "88", true, 0, false},
    {"2018 Topps Shohei Ohtani #700", "40", false, 4, true},
};

struct MassUpdateJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    MassUpdateJourneyEndToEndTest() : JourneyHarness(7) {}

    std::atomic<int> draftFileWrites = 0;
    std::map<Uuid, SavedListingDraft> before;
    std::vector<Uuid> ids;

    /// The eleven cards in the file, each `createdAt` an hour older than the one before.
    void saveTheCards()
    {
        for (std::size_t index = cards.size(); index-- > 0;) {
            const Card& card = cards[index];
            SavedListingDraft made = makeDraftWithRealPhotos();
            made.createdAt = now - std::chrono::hours(2 + static_cast<int>(index));
            made.lastSavedAt = made.createdAt + std::chrono::minutes(30);
            ListingEditorSnapshot& snapshot = made.editorSnapshot;
            snapshot.title = card.title;
            snapshot.sku = "QM-CARD-" + std::to_string(index + 1);
            snapshot.listPrice = card.price;
            made.suggestedPrice = card.price;
            if (!card.graded) {
                snapshot.condition = "Ungraded";
                for (const char* descriptor : {"Professional Grader", "Grade", "Certification Number"})
                    snapshot.fieldValuesByName.erase(descriptor);
            }
            if (card.hasShippingPolicy) snapshot.fieldValuesByName[std::string(Key::fulfillmentPolicyID)] = "6200001";
            for (std::size_t version = 0; version < card.versions; ++version) {
                ListingEditorSnapshot earlier = snapshot;
                earlier.listPrice = std::to_string(10 + version);
                made.versionHistory.push_back({.id = Uuid::random(),
                                               .savedAt = made.createdAt + std::chrono::minutes(version + 1),
                                               .snapshot = earlier,
                                               .images = made.images});
            }
            saveDraft(made);
        }
        for (const SavedListingDraft& saved : store().drafts()->savedDrafts()) {
            before[saved.id] = saved;
            ids.push_back(saved.id);
        }
        ASSERT_EQ(before.size(), cards.size());
    }

    /// The second shipping policy, so that the dropdown offers a choice.
    void addSecondShippingPolicy()
    {
        auto accounts = store().ebayAccount()->ebayAccountDataByEnvironment();
        auto& policies = accounts.at(EbayEnvironment::production).policies.fulfillmentPolicies;
        policies.push_back({.policyID = secondShippingPolicyID, .name = "Free ground 5 days"});
        store().ebayAccount()->setEbayAccountDataByEnvironment(accounts);
    }

    static QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }
    static QQuickItem* part(QQuickItem* owner, const char* name)
    {
        return qobject_cast<QQuickItem*>(testing_support::findObject(owner, QString::fromLatin1(name)));
    }
    /// The text `owner`'s field shows: its typed text or its dropdown's choice.
    static QString shownValue(const QString& owner)
    {
        for (const char* part : {"fieldText", "dropdownValueText"}) {
            if (QQuickItem* text = itemInside(owner, QString::fromLatin1(part)); text && text->isVisible())
                return textOf(text);
        }
        return {};
    }
    /// Types into the window that has the keyboard, as a search field that took the focus gets it.
    void typeIntoFocus(const QString& text)
    {
        QWindow* window = QGuiApplication::focusWindow();
        ASSERT_TRUE(window);
        for (const QChar character : text) QTest::keyClick(window, character.toLatin1());
        pause(50ms);
    }
    /// Opens the sheet's dropdown `key`, searches `search` and takes the first option it lists.
    void choose(const QString& key, const QString& search)
    {
        click(key + QStringLiteral("|box"));
        ASSERT_TRUE(waitForItem(key + QStringLiteral("|search"))) << key.toStdString();
        ASSERT_TRUE(waitUntil([&] {
            QQuickItem* field = itemInAnyWindow(key + QStringLiteral("|search"));
            return field && field->hasActiveFocus();
        })) << "the search takes the keyboard";
        ASSERT_NO_FATAL_FAILURE(typeIntoFocus(search));
        click(key + QStringLiteral("|option0"));
        ASSERT_TRUE(waitUntil([&] { return !view().viewState().draftsState().expandedMassUpdateDropdownFieldKey; }))
            << key.toStdString() << " closes on a choice";
    }

    /// The card showing the draft titled `title`, scrolling the list as the wheel would.
    QQuickItem* cardTitled(const std::string& title)
    {
        QQuickItem* list = itemInAnyWindow(QStringLiteral("savedDraftsCardList"));
        if (!list) return nullptr;
        for (qreal contentY = 0;; contentY += list->height() / 2) {
            const qreal bottom = std::max(0.0, list->property("contentHeight").toReal() - list->height());
            list->setProperty("contentY", std::min(contentY, bottom));
            pause(30ms);
            for (int index = 0; index < static_cast<int>(cards.size()); ++index) {
                // The list makes only the cards it shows: one it has not made is not looked for further.
                auto* card = qobject_cast<QQuickItem*>(
                    testing_support::findMadeObject(list, QStringLiteral("savedDraftCard_%1").arg(index)));
                if (!card || !card->isVisible()) continue;
                if (textOf(part(card, "savedDraftCardTitle")).toStdString() != title) continue;
                // Wholly inside the list.
                const QPointF top = card->mapToItem(list, QPointF(0, 0));
                if (top.y() >= 0 && top.y() + card->height() <= list->height()) return card;
            }
            if (contentY >= bottom) return nullptr;
        }
    }

    std::vector<SavedListingDraft> onDisk() { return draftFiles().loadSavedDrafts(); }
};

TEST_F(MassUpdateJourneyEndToEndTest, TenMarkedCardsGetAPricePolicyAndConditionInOneWrite)
{
    launch();
    signInAndRemember();
    cacheAccountData();
    addSecondShippingPolicy();
    storeCategory();
    ASSERT_NO_FATAL_FAILURE(saveTheCards());
    // The journal the saves began goes into the whole file a minute after its
    // first change: on a slow machine that fold would fall inside the count.
    store().drafts()->files().setSavedDraftsJournalLimits({.wholeFileDelay = std::chrono::hours(1)});
    // The hook runs on the store's writer.
    store().drafts()->files().setDraftFileBeforeWrite([this](const auto& file) {
        if (isSavedDraftsWrite(file)) ++draftFileWrites;
    });

    // Saved Drafts: every card marked with "Select Visible", then the newest unmarked again.
    click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(waitUntil([&] {
        return textOf(itemInAnyWindow(QStringLiteral("savedDraftsResultsBadge"))) == QStringLiteral("11 total");
    })) << textOf(itemInAnyWindow(QStringLiteral("savedDraftsResultsBadge"))).toStdString();
    screenshot(QStringLiteral("1-saved-drafts"));
    click(QStringLiteral("savedDraftsSelectVisible"));
    QQuickItem* selection = itemInAnyWindow(QStringLiteral("savedDraftsSelectionBadge"));
    ASSERT_TRUE(waitUntil([&] { return textOf(selection) == QStringLiteral("11 selected"); }))
        << textOf(selection).toStdString();
    QQuickItem* newest = cardTitled(cards[0].title);
    ASSERT_TRUE(newest);
    click(part(newest, "savedDraftCardCheckbox"));
    ASSERT_TRUE(waitUntil([&] { return textOf(selection) == QStringLiteral("10 selected"); }))
        << textOf(selection).toStdString();
    const Uuid leftOut = ids.front();
    ASSERT_EQ(before.at(leftOut).editorSnapshot.title, cards[0].title);
    std::set<Uuid> marked(ids.begin() + 1, ids.end());
    EXPECT_EQ(view().viewState().draftsState().selectedSavedDraftIDsForBulkEditing, marked);
    screenshot(QStringLiteral("2-ten-marked"));

    // "Update" opens the sheet for the ten.
    click(QStringLiteral("savedDraftsUpdate"));
    QQuickItem* subtitle = waitForItem(QStringLiteral("massUpdateSubtitle"));
    ASSERT_TRUE(subtitle) << "the mass update sheet shows";
    EXPECT_EQ(textOf(subtitle), QStringLiteral("10 drafts selected"));
    EXPECT_EQ(subtitle->window()->title(), QStringLiteral("Mass Update Drafts"));

    // The price, typed with a decimal comma.
    click(QStringLiteral("massUpdateEnable:Price"));
    QQuickItem* price = waitForItem(QStringLiteral("massUpdateText:Price"));
    ASSERT_TRUE(price);
    ASSERT_NO_FATAL_FAILURE(typeInto(price, QStringLiteral("24,99")));
    const SavedDraftMassUpdateForm& form = view().viewState().draftsState().savedDraftMassUpdateForm;
    EXPECT_EQ(form.price.value, "24.99");

    // The second shipping policy, searched in its dropdown.
    click(QStringLiteral("massUpdateEnable:Shipping policy"));
    ASSERT_NO_FATAL_FAILURE(choose(policyKey, QStringLiteral("free")));
    EXPECT_EQ(textOf(itemInAnyWindow(policyKey + QStringLiteral("|display"))), QStringLiteral("Free ground 5 days"));

    // "Graded", with the grader and the grade it asks for.
    click(QStringLiteral("massUpdateConditionEnableControl"));
    ASSERT_NO_FATAL_FAILURE(choose(conditionKey, QStringLiteral("Graded")));
    EXPECT_EQ(form.condition.selectedCondition, "Graded");
    ASSERT_NO_FATAL_FAILURE(choose(graderKey, QStringLiteral("bgs")));
    ASSERT_NO_FATAL_FAILURE(choose(gradeKey, QStringLiteral("9.5")));
    EXPECT_EQ(form.condition.fieldValuesByNormalizedName,
              (std::map<std::string, std::string>{{"grade", "9.5"},
                                                  {"professionalgrader", "Beckett Grading Services (BGS)"}}));
    EXPECT_FALSE(itemInAnyWindow(QStringLiteral("massUpdateConditionValidationMessage"))->isVisible());
    screenshot(QStringLiteral("3-fields-set"), subtitle);

    // "Save", then "Continue and Apply": one draft a turn, as on a slow machine.
    click(QStringLiteral("massUpdateSaveButton"));
    QQuickItem* confirmation = waitForItem(QStringLiteral("massUpdateConfirmationTitle"));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(textOf(confirmation), QStringLiteral("Apply bulk updates to 10 drafts?"));
    screenshot(QStringLiteral("4-confirmation"), confirmation);
    view().massUpdateSheet()->setApplyTurnBudget(0us);
    draftFileWrites = 0;
    click(QStringLiteral("massUpdateApplyButton"));
    ASSERT_TRUE(waitUntil([&] { return !view().viewState().draftsState().showingSavedDraftMassUpdateSheet; }, 20s));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("massUpdateSubtitle")); }));
    QQuickItem* status = waitForItem(QStringLiteral("savedDraftsMassUpdateStatus"));
    ASSERT_TRUE(status);
    // "Saved" once the disk holds the update.
    ASSERT_TRUE(waitUntil([&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(textOf(status), QStringLiteral("Updated and saved 10 drafts."));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(draftFileWrites, 1) << "one write for the whole update";
    screenshot(QStringLiteral("5-applied"));

    // On disk: the ten hold the new values and one more restore point each; the eleventh is as it was.
    const std::vector<SavedListingDraft> saved = onDisk();
    ASSERT_EQ(saved.size(), cards.size());
    for (const SavedListingDraft& draft : saved) {
        const SavedListingDraft& old = before.at(draft.id);
        const ListingEditorSnapshot& snapshot = draft.editorSnapshot;
        SCOPED_TRACE(snapshot.title);
        if (draft.id == leftOut) {
            EXPECT_EQ(draft, old) << "the unmarked card is untouched";
            continue;
        }
        // Only what the seller set changed, and the save stamped the seller's marketplace.
        ListingEditorSnapshot expected = old.editorSnapshot;
        expected.listPrice = "24.99";
        expected.condition = "Graded";
        expected.fieldValuesByName[std::string(Key::fulfillmentPolicyID)] = secondShippingPolicyID;
        expected.fieldValuesByName["Professional Grader"] = "Beckett Grading Services (BGS)";
        expected.fieldValuesByName["Grade"] = "9.5";
        expected.fieldValuesByName[std::string(Key::marketplaceID)] = "EBAY_US";
        expected.fieldValuesByName[std::string(Key::currency)] = "USD";
        EXPECT_EQ(snapshot, expected);
        EXPECT_EQ(draft.suggestedPrice, "24.99") << "the price its card shows";
        EXPECT_EQ(draft.images, old.images);
        EXPECT_EQ(draft.lastSavedAt, now);

        // Exactly one new restore point, the newest, holding the content it replaced;
        // at the limit the oldest goes.
        std::set<Uuid> oldVersionIDs;
        for (const SavedDraftVersion& version : old.versionHistory) oldVersionIDs.insert(version.id);
        std::vector<const SavedDraftVersion*> added;
        for (const SavedDraftVersion& version : draft.versionHistory) {
            if (!oldVersionIDs.contains(version.id)) added.push_back(&version);
        }
        ASSERT_EQ(added.size(), 1U);
        EXPECT_EQ(added.front(), &draft.versionHistory.back());
        EXPECT_EQ(added.front()->snapshot, old.editorSnapshot);
        EXPECT_EQ(added.front()->savedAt, old.lastSavedAt) << "when the content it keeps had been saved";
        EXPECT_EQ(draft.versionHistory.size(), std::min(old.versionHistory.size() + 1, savedDraftVersionHistoryLimit));
        const std::vector<SavedDraftVersion> kept(draft.versionHistory.begin(), draft.versionHistory.end() - 1);
        const std::vector<SavedDraftVersion> newestOld(
            old.versionHistory.end() - static_cast<std::ptrdiff_t>(kept.size()), old.versionHistory.end());
        EXPECT_EQ(kept, newestOld) << "the earlier restore points stay as they were";
    }

    // On screen: each card shows its price; the editor shows the price, the policy and the condition.
    for (const Card& card : cards) {
        SCOPED_TRACE(card.title);
        const bool updated = &card != &cards[0];
        QQuickItem* shown = cardTitled(card.title);
        ASSERT_TRUE(shown);
        const QString priceText = textOf(part(shown, "savedDraftCardPrice"));
        EXPECT_EQ(priceText,
                  QStringLiteral("Price: ") + (updated ? QStringLiteral("24.99") : QString::fromLatin1(card.price)));
        click(shown);
        ASSERT_TRUE(waitUntil([&] {
            return textOf(itemInside(QStringLiteral("itemTitleField"), QStringLiteral("fieldText"))) ==
                   QString::fromLatin1(card.title);
        })) << "the editor opens the card";
        if (updated) {
            EXPECT_EQ(shownValue(QStringLiteral("itemPriceField")), QStringLiteral("24.99"));
            EXPECT_EQ(shownValue(QStringLiteral("shippingPolicyField")), QStringLiteral("Free ground 5 days"));
            EXPECT_EQ(shownValue(QStringLiteral("conditionRow_conditiontype")), QStringLiteral("Graded"));
            EXPECT_EQ(shownValue(QStringLiteral("conditionRow_professionalgrader")),
                      QStringLiteral("Beckett Grading Services (BGS)"));
            EXPECT_EQ(shownValue(QStringLiteral("conditionRow_grade")), QStringLiteral("9.5"));
        } else {
            EXPECT_EQ(shownValue(QStringLiteral("itemPriceField")), QString::fromLatin1(card.price));
            EXPECT_EQ(shownValue(QStringLiteral("shippingPolicyField")), QStringLiteral("Ground 2 days"));
            EXPECT_EQ(shownValue(QStringLiteral("conditionRow_professionalgrader")),
                      QStringLiteral("Professional Sports Authenticator (PSA)"));
        }
    }
    screenshot(QStringLiteral("6-editor"));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(draftFileWrites, 1) << "looking at the cards writes nothing";
    quit();

    expectDataFolderClean();
}

} // namespace
} // namespace quendral
