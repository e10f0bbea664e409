// The Active Listing Editor's body in a real scene, offscreen, over the real
// main view and store: a business-policy listing and a legacy Trading one
// drawn (and saved as screenshots), the fill's progress popup, and a seller
// who changes the title and picks a store category.

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SellerListings/ActiveListingCategorySection.h"
#include "QuendralMornex/SellerListings/ActiveListingEditBody.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::QuickScene;

// Makes a flat picture by giving the same value to all four bytes of each pixel: 120 by 80 needs
// 120 * 80 * 4 = 38400 bytes. The width is widened before the multiplication so that the product
// is not worked out in int.
void writeJpeg(const std::filesystem::path& file, int width, int height, std::uint8_t shade)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, shade);
    files::writeAtomically(file, images::encodeJpeg(image, 0.8));
}

// The marketplace is the one SetUp gives the account's policies as a whole, so the policies and
// their account agree.
EbayPolicySummary policy(std::string id, std::string name)
{
    EbayPolicySummary summary;
    summary.policyID = std::move(id);
    summary.name = std::move(name);
    summary.marketplaceID = "EBAY_US";
    return summary;
}

// The store fixture is a base class and the scene the last member, so destruction runs from the
// scene through the view to the photos and then the store, each going before what it uses.
struct ActiveListingEditBodySceneTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    test_support::ScratchFolder photos;
    std::unique_ptr<ContentView> contentView;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        // One wide, one square and one tall photo, each in its own shade, so that the gallery is
        // drawn with differing shapes and the screenshots tell them apart.
        writeJpeg(photos / "1.jpg", 120, 80, 200);
        writeJpeg(photos / "2.jpg", 80, 80, 120);
        writeJpeg(photos / "3.jpg", 60, 120, 60);
        signIn();
        EbayAccountDataSnapshot account;
        account.identity = {.userID = sellerID, .username = "vintage_finds_co", .registrationMarketplaceID = "EBAY_US"};
        account.sellerProfileOptedIn = true;
        account.policies.marketplaceID = "EBAY_US";
        account.policies.fulfillmentPolicies = {policy("F1", "Ground 3 days")};
        account.policies.paymentPolicies = {policy("P1", "Immediate payment")};
        account.policies.returnPolicies = {policy("R1", "30 day returns")};
        // "Lighting" is a parent and therefore not offered; the two lamps below it are the only
        // choices, a count that the store category test relies on.
        account.storeCategories = {{.categoryID = "1", .name = "Lighting"},
                                   {.categoryID = "11", .name = "Desk Lamps", .parentCategoryID = "1"},
                                   {.categoryID = "12", .name = "Floor Lamps", .parentCategoryID = "1"}};
        // The account data goes into the store before the view is built over it, so the view finds
        // policies and categories from the start.
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        contentView = std::make_unique<ContentView>(store());
    }
    void TearDown() override
    {
        // The scene was handed a plain pointer to the content view, so it has to go first;
        // otherwise its bindings would outlive the object they read.
        scene.reset();
        contentView.reset();
    }

    // Makes a listing that differs by mode only in its policy names. Each call draws a new draft
    // id, so edits to one session are not found under another. Tests change the returned value
    // before they pass it to open.
    SellerActiveListingEditSession session(EbayDraftPublishStructureMode mode)
    {
        SellerActiveListingEditSession session;
        session.draftID = Uuid::random();
        session.listing.listingID = "110553218877";
        session.listing.title = "Brass desk lamp";
        ListingEditorSnapshot& snapshot = session.detail.snapshot;
        snapshot.publishStructureMode = mode;
        snapshot.title = "Brass desk lamp";
        snapshot.sku = "QM-77";
        snapshot.listPrice = "48.00";
        // As the category file stores it; the editor writes it as every view does.
        snapshot.categoryPath = "Home & Garden \\ Lamps, Lighting & Ceiling Fans \\ Lamps";
        snapshot.categoryID = "112581";
        snapshot.description = "A brass desk lamp in working order.";
        session.detail.imageDirectoryURL = Url::fromFilePath(photos.path());
        // The order here is the gallery's order: "1.jpg" is captioned "Photo 1 of 3" and "3.jpg"
        // has index 2.
        for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
            session.detail.images.push_back({Uuid::random(), name, name});
        }
        session.detail.locationDisplay = "Portland, OR 97201";
        if (mode == EbayDraftPublishStructureMode::businessPolicies) {
            // The listing carries no payment policy of its own: a warning.
            session.detail.fulfillmentPolicyName = "Ground 3 days";
            session.detail.returnPolicyName = "30 day returns";
        }
        return session;
    }
    // Assigns a copy of the session to the view state, so later changes to the caller's listing do
    // not reach the editor. It works before load, for the first drawing, and after it, to put
    // another listing into a scene that is already up.
    void open(const SellerActiveListingEditSession& session)
    {
        contentView->viewState().updateOperationsState(
            [&](DraftOperationsViewState& state) { state.sellerActiveListingEditSession = session; });
    }
    void load(QSize windowSize = {1180, 820})
    {
        scene = QuickScene::load(
            QStringLiteral("SellerListings/ActiveListingEditBodyView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(contentView.get())}},
             .windowSize = windowSize});
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(scene);
        scene->settle(100ms);
    }
    /// Opens `listing` in a window tall enough to show its title, and puts the
    /// cursor at the end of the title, as a seller about to type on.
    void openAtTheTitlesEnd(const SellerActiveListingEditSession& listing)
    {
        open(listing);
        load({1180, 1500});
        // Needs the scene that load has just made; the assertions here also end only this helper,
        // which is why the tests call it inside ASSERT_NO_FATAL_FAILURE.
        auto* title = inside("itemTitleField", "fieldText");
        ASSERT_TRUE(title);
        scene->click(title);
        // The click gives the field focus but leaves the cursor where it landed; End makes sure
        // that " with shade" is added after "lamp".
        scene->pressKey(Qt::Key_End);
    }
    // A card of the editor that is not shown is not made either.
    bool shown(const char* name) const
    {
        // An item that was never made is a null pointer, which the cast passes on, so it counts as
        // not shown. In Qt Quick isVisible is also false when a parent is hidden.
        auto* item = qobject_cast<QQuickItem*>(scene->find(QString::fromLatin1(name)));
        return item && item->isVisible();
    }
    // Searches below the named parent only, so a general name such as "fieldText" or
    // "dropdownChevron" is resolved within the intended field. Gives null when the child is absent
    // or is not an item, so callers assert before they use it.
    QQuickItem* inside(const char* parent, const char* name) const
    {
        return qobject_cast<QQuickItem*>(
            testing_support::findObject(scene->item(QString::fromLatin1(parent)), QString::fromLatin1(name)));
    }
    ActiveListingEditBody& body() const { return *contentView->activeListingEditBody(); }
    // Edits are read back from the draft working copies, because the listing a test holds is its
    // own copy and keeps the values it was opened with.
    ListingEditorSnapshot working(const Uuid& draftID, const ListingEditorSnapshot& fallback) const
    {
        return contentView->draftWorkingCopies()->savedDraftSnapshot(draftID, fallback);
    }
};

TEST_F(ActiveListingEditBodySceneTest, ABusinessPolicyListingIsDrawnWithItsWarningIssuesAndPhotos)
{
    const auto listing = session(EbayDraftPublishStructureMode::businessPolicies);
    open(listing);
    // The message has spaces at both ends on purpose: the failure line is expected to show it
    // exactly as it was set, untrimmed.
    contentView->viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.sellerActiveListingEditFailureMessage = "  Failed to publish live listing edits: eBay said no.  ";
    });
    load();

    EXPECT_TRUE(shown("activeListingPolicyWarning"));
    EXPECT_FALSE(body().warningBadgeText().isEmpty());
    // Compared with the body's own text rather than a fixed wording, so this checks that the scene
    // is bound to the body; the line before makes sure that two empty texts cannot pass.
    EXPECT_EQ(scene->item(QStringLiteral("policyWarningBadge"))->property("text").toString(),
              body().warningBadgeText());
    EXPECT_TRUE(shown("activeListingStatusPanel"));
    EXPECT_EQ(scene->item(QStringLiteral("activeListingFailureLine"))->property("text").toString(),
              QStringLiteral("  Failed to publish live listing edits: eBay said no.  "));
    // The card has to agree with the readiness in both directions: shown while there are issues,
    // gone when there are none.
    EXPECT_EQ(shown("activeListingIssueCard"), !body().readiness().isReady());
    EXPECT_TRUE(shown("activeListingShippingCard"));
    EXPECT_FALSE(shown("activeListingLegacyShippingCard"));
    EXPECT_FALSE(shown("activeListingFillProgress"));
    EXPECT_TRUE(shown("listingMediaGallery"));
    EXPECT_FALSE(shown("listingMediaPlaceholder"));
    EXPECT_EQ(scene->item(QStringLiteral("listingMediaPreview"))->property("caption").toString(),
              QStringLiteral("Photo 1 of 3"));
    // The exact width holds for the default window of 1180 by 820; another window size or layout
    // may call for another number.
    EXPECT_DOUBLE_EQ(scene->item(QStringLiteral("listingMediaPreview"))->width(), 408);
    // The backslash separators of the stored path become " > ", while the comma in "Lamps,
    // Lighting & Ceiling Fans" stays, being part of a name.
    EXPECT_EQ(inside("activeListingCategoryCard", "activeListingCategoryPath")->property("text").toString(),
              QStringLiteral("Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps"));
    scene->saveScreenshot(QStringLiteral("active-listing-edit-body-business-policies"));

    // Fill Blank Specifics running: the popup lies over the column until the handle is cleared.
    contentView->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.sellerActiveListingEditEnrichmentTask = ViewTaskHandle(); });
    // No fill is running here: that the optional holds a handle at all, even a default-made one,
    // is what brings up the popup, and resetting it takes the popup away.
    ASSERT_TRUE(scene->waitUntil([&] { return shown("activeListingFillProgress"); }));
    scene->settle(250ms);
    scene->saveScreenshot(QStringLiteral("active-listing-edit-body-filling"));
    contentView->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.sellerActiveListingEditEnrichmentTask.reset(); });
    EXPECT_TRUE(scene->waitUntil([&] { return !shown("activeListingFillProgress"); }));
}

TEST_F(ActiveListingEditBodySceneTest,
       ALegacyTradingListingGetsItsOwnShippingEditorAndAListingWithoutPhotosAPlaceholder)
{
    auto listing = session(EbayDraftPublishStructureMode::legacyTrading);
    // Emptied before open, since open copies the session; the photo files in the folder alone must
    // not bring up the gallery.
    listing.detail.images.clear();
    open(listing);
    load();

    EXPECT_TRUE(shown("activeListingLegacyShippingCard"));
    EXPECT_FALSE(shown("activeListingShippingCard"));
    EXPECT_TRUE(shown("listingMediaPlaceholder"));
    EXPECT_FALSE(shown("listingMediaGallery"));
    // No failure message was set in this test, so the line must be absent rather than drawn empty.
    EXPECT_FALSE(shown("activeListingFailureLine"));
    scene->saveScreenshot(QStringLiteral("active-listing-edit-body-legacy-trading"));

    // The session ends: the sections close with it.
    contentView->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.sellerActiveListingEditSession.reset(); });
    // Checked straight after the update with no wait: the body and its sections have to close
    // within the update call itself, not on a later turn of the event loop.
    EXPECT_FALSE(body().hasSession());
    EXPECT_FALSE(body().itemSections()->isOpen());
    EXPECT_FALSE(body().legacyShippingSection()->hasSession());
}

TEST_F(ActiveListingEditBodySceneTest, ATitleKeyTellsTheBodyOnlyOfValuesItMoved)
{
    const auto listing = session(EbayDraftPublishStructureMode::businessPolicies);
    ASSERT_NO_FATAL_FAILURE(openAtTheTitlesEnd(listing));
    auto* issueRows = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("issueCardRows")));
    ASSERT_TRUE(issueRows);
    // The list holds item pointers, so the later comparison is by identity: a row made again with
    // the same text would still count as a change.
    const QList<QQuickItem*> rowsBefore = issueRows->parentItem()->childItems();

    // Each key used to announce every value of the body and of the category card: the
    // issue rows came back as a fresh list and the card made its rows again.
    QSignalSpy bodyChanges(&body(), &ActiveListingEditBody::changed);
    // Both spies are made after the listing is open, so the signals of opening it are not counted.
    QSignalSpy categoryChanges(body().category(), &ActiveListingCategorySection::changed);
    scene->typeText(QStringLiteral(" with shade"));
    EXPECT_EQ(working(listing.draftID, listing.detail.snapshot).title, "Brass desk lamp with shade");
    // Eleven characters were typed and each changed the stored title, as the line above shows, yet
    // none moved a value that the body announces. The title itself is told by its own section.
    EXPECT_EQ(bodyChanges.count(), 0);
    EXPECT_EQ(categoryChanges.count(), 0);
    EXPECT_EQ(issueRows->parentItem()->childItems(), rowsBefore) << "the issue rows are the same items";

    // A key that does move a value is told: an emptied title is an issue of its own.
    const QStringList issuesBefore = body().issueRows();
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    // Deleting the selected text empties the title in one edit. The stored title becomes "", which
    // must not be taken for "no edit" and fall back to the listing's title.
    scene->pressKey(Qt::Key_Delete);
    EXPECT_EQ(working(listing.draftID, listing.detail.snapshot).title, "");
    // At least one, because how many signals a single edit takes is not fixed; what matters is
    // that the change is told.
    EXPECT_GE(bodyChanges.count(), 1);
    EXPECT_NE(body().issueRows(), issuesBefore);
    // The title is no part of the category card, so even a change that the body announces leaves
    // the card quiet.
    EXPECT_EQ(categoryChanges.count(), 0);
}

TEST_F(ActiveListingEditBodySceneTest, ReopenedOnAnotherListingTheBodyShowsThatListingAndNothingOfTheLast)
{
    // The body and its sections announce only values that moved: a session
    // closed after an edit and another opened must still move every one.
    const auto first = session(EbayDraftPublishStructureMode::businessPolicies);
    ASSERT_NO_FATAL_FAILURE(openAtTheTitlesEnd(first));
    // The edit leaves the first listing with a title unlike its loaded one, so that anything
    // carried over would show in the second.
    scene->typeText(QStringLiteral(" with shade"));
    ASSERT_EQ(working(first.draftID, first.detail.snapshot).title, "Brass desk lamp with shade");
    contentView->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.sellerActiveListingEditSession.reset(); });
    // Lets the scene take in the closed state first. Without this pause the two updates could
    // reach it as one swap, and closing and reopening would not be tried.
    scene->settle(100ms);

    // The second listing differs in mode, id, title and photos, so each check below can tell it
    // from the first.
    auto second = session(EbayDraftPublishStructureMode::legacyTrading);
    second.listing.listingID = "110553218878";
    second.listing.title = "Pewter candle holder";
    second.detail.snapshot.title = "Pewter candle holder";
    second.detail.images.clear();
    open(second);
    // The legacy shipping card cannot come from the first session, which used business policies,
    // so its appearance shows that the second one has arrived.
    ASSERT_TRUE(scene->waitUntil([&] { return shown("activeListingLegacyShippingCard"); }));

    EXPECT_EQ(body().draftIDText(), QString::fromStdString(second.draftID.uuidString()));
    EXPECT_FALSE(shown("activeListingShippingCard"));
    EXPECT_TRUE(shown("listingMediaPlaceholder"));
    EXPECT_FALSE(shown("listingMediaGallery"));
    EXPECT_EQ(shown("activeListingPolicyWarning"), body().hasWarning());
    auto* title = inside("itemTitleField", "fieldText");
    ASSERT_TRUE(title);
    EXPECT_EQ(body().itemSections()->title(), QStringLiteral("Pewter candle holder"));
    // Asked of the drawn field as well as of the section: the section may hold the new title while
    // a field that was typed into still shows the old text.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Pewter candle holder"));
    EXPECT_EQ(shown("activeListingIssueCard"), !body().readiness().isReady());
    scene->saveScreenshot(QStringLiteral("active-listing-edit-body-reopened-on-another-listing"));
}

TEST_F(ActiveListingEditBodySceneTest, TheSellerChangesTheTitleAndPicksAStoreCategory)
{
    const auto listing = session(EbayDraftPublishStructureMode::businessPolicies);
    ASSERT_NO_FATAL_FAILURE(openAtTheTitlesEnd(listing));
    scene->typeText(QStringLiteral(" with shade"));
    EXPECT_EQ(working(listing.draftID, listing.detail.snapshot).title, "Brass desk lamp with shade");

    // Asserted first, because the search below only proves a choice if there is more than one
    // category to choose from.
    ASSERT_EQ(body().category()->storeCategoryLabels().size(), 2);
    auto* dropdown = inside("activeListingStoreCategoryField", "savedDraftDropdown");
    ASSERT_TRUE(dropdown);
    auto* chevron = inside("activeListingStoreCategoryField", "dropdownChevron");
    ASSERT_TRUE(chevron);
    scene->click(chevron);
    ASSERT_TRUE(scene->waitForProperty(dropdown, "isExpanded", true));
    auto* search = inside("activeListingStoreCategoryField", "dropdownSearchField");
    ASSERT_TRUE(search);
    // Keys go to whichever item has the focus, so the search field takes it before any typing;
    // otherwise the text could land in the title, which was typed into last.
    search->forceActiveFocus();
    // Of "Lighting > Desk Lamps" and "Lighting > Floor Lamps", the second.
    scene->typeText(QStringLiteral("Lighting > Floor Lamps"));
    scene->pressKey(Qt::Key_Return);
    ASSERT_TRUE(scene->waitForProperty(dropdown, "isExpanded", false));
    const auto edited = working(listing.draftID, listing.detail.snapshot);
    // The dropdown works with labels, but what is stored is the id: "Lighting > Floor Lamps"
    // becomes "12".
    EXPECT_EQ(edited.fieldValuesByName.at(std::string(EbayDraftPublishFieldKey::storeCategoryID)), "12");
    // The second edit has to build on the working copy that the first one wrote. Had it started
    // from the loaded snapshot, " with shade" would be lost.
    EXPECT_EQ(edited.title, "Brass desk lamp with shade");
    EXPECT_EQ(body().category()->storeCategory(), QStringLiteral("Lighting > Floor Lamps"));

    // A thumbnail click changes the large photo; the large photo opens the viewer.
    const auto thumbnails = scene->item(QStringLiteral("listingMediaThumbnails"))->childItems();
    // At least three, as the container may have children besides the thumbnails; the photos are
    // taken to come first, in order.
    ASSERT_GE(thumbnails.size(), 3);
    scene->click(thumbnails[2]);
    EXPECT_EQ(scene->item(QStringLiteral("listingMediaPreview"))->property("caption").toString(),
              QStringLiteral("Photo 3 of 3"));
    // The thumbnail click must only change the large photo; this check keeps the viewer's opening
    // tied to the click that follows.
    EXPECT_FALSE(contentView->viewState().shellState().photoViewerContext.has_value());
    scene->click(QStringLiteral("listingMediaPreview"));
    ASSERT_TRUE(scene->waitUntil([&] { return contentView->viewState().shellState().photoViewerContext.has_value(); }));
    // The index counts from zero, so "Photo 3 of 3" opens at 2: the viewer starts on the photo
    // chosen, not on the first.
    EXPECT_EQ(contentView->viewState().shellState().photoViewerContext->initialIndex, 2);
    EXPECT_TRUE(body().gallery()->isLightboxOpen());
}

// A live card in a card category the store holds without conditions of its
// own is judged by the built-in card lists, so its editor offers their rows
// as the drafts' editors do: the grader and grade it lacks are picked from
// their lists, the stored grade those refuse is marked until then, and the
// issue card names nothing of the card after. Before, the rows never showed.
TEST_F(ActiveListingEditBodySceneTest, AGradedCardInACardCategoryWithoutConditionsIsOfferedTheCardRows)
{
    const std::string cards = "261328";
    const auto files = store().ebayCategoryStorageURLs("EBAY_US");
    // The hierarchy and the field catalog below use the same marketplace and tree id and are
    // written to the paths the store itself gives, so that the store finds them as synced data.
    EbayCategoryHierarchyStorageCoordinator::saveMetadata(
        {.marketplaceID = "EBAY_US", .categoryTreeID = "0", .categoryTreeVersion = "130", .syncedAt = now},
        files.hierarchyMetadata);
    EbayCategoryFieldCatalogEntry entry{.categoryID = cards, .categoryTreeID = "0", .syncedAt = now};
    // The entry names one required field and sets nothing about conditions, which is the case
    // under test.
    entry.requiredFieldNames = {"Sport"};
    entry.fieldMetadata = {EbayCategoryAspectMetadata{
        .fieldName = "Sport", .aspectUsage = "REQUIRED", .aspectRequired = true, .aspectMode = "FREE_TEXT"}};
    EbayCategoryFieldCatalogSnapshot catalog{.marketplaceID = "EBAY_US", .categoryTreeID = "0", .syncedAt = now};
    catalog.categoriesByCategoryID[cards] = entry;
    EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(catalog, files.fieldCatalog, files.fieldCatalogMetadata);
    // Guards the set-up: if the store had not picked up the saved catalog, it would return empty
    // metadata and the test would run on an unknown category instead.
    ASSERT_NE(store().draftCategoryEditMetadata(cards), DraftCategoryEditMetadata{});

    auto listing = session(EbayDraftPublishStructureMode::businessPolicies);
    // A reference into the test's own listing. open copies the session, so this still holds the
    // starting values later, when it serves as the fallback for the working copy.
    ListingEditorSnapshot& card = listing.detail.snapshot;
    card.title = "1989 Upper Deck Ken Griffey Jr. #1 Rookie";
    card.categoryID = cards;
    card.categoryPath = "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Sports Trading Card Singles";
    card.condition = "Graded";
    card.requiredFieldNames = {"Sport"};
    // Sport is filled so that it raises no issue of its own. The grader is left out, and "95" is a
    // value the grade list refuses, as if the point of "9.5" had been dropped.
    card.fieldValuesByName = {{"Sport", "Baseball"}, {"Grade", "95"}};
    open(listing);
    // Taller than in the other tests, so that the condition rows lie within the window and can be
    // clicked.
    load({1180, 2400});
    // Looked up anew on each call rather than kept, as a row may be made again after an edit. Null
    // means that the row is not there.
    const auto row = [&](const char* key) {
        return qobject_cast<QQuickItem*>(scene->find(QStringLiteral("conditionRow_") + QString::fromLatin1(key)));
    };
    // A refusal note that is missing and one that is hidden both count as not marked.
    const auto marked = [&](const char* key) {
        auto* note = qobject_cast<QQuickItem*>(
            testing_support::findObject(row(key), QStringLiteral("draftFieldRowRefusal")));
        return note && note->isVisible();
    };
    // Keeps only the issues about the grade, since the listing may have others. The match is
    // case-sensitive, and "Professional Grader" passes it because "Grader" contains "Grade".
    const auto cardIssues = [&] {
        QStringList issues;
        for (const QString& issue : body().issueRows()) {
            if (issue.contains(QStringLiteral("Grade"))) issues.push_back(issue);
        }
        return issues;
    };
    ASSERT_TRUE(scene->waitUntil([&] { return row("professionalgrader") && row("grade"); }));
    EXPECT_TRUE(row("certificationnumber"));
    EXPECT_TRUE(marked("grade")) << "95 is none of the grades";
    // The list is compared whole: while the grader is missing, the refused grade is marked on its
    // row but does not add a second issue here.
    EXPECT_EQ(cardIssues(), QStringList{QStringLiteral("Professional Grader is required for graded trading cards.")});

    // Chooses as a seller would: open the row's dropdown, search, click the first match. Its
    // assertions end only the lambda, so each call is followed by a wait on the stored value,
    // which fails if the pick did not happen.
    const auto pick = [&](const char* key, const QString& typed) {
        scene->click(qobject_cast<QQuickItem*>(testing_support::findObject(row(key), QStringLiteral("dropdownBox"))));
        auto* search = qobject_cast<QQuickItem*>(
            testing_support::findObject(row(key), QStringLiteral("dropdownSearchField")));
        ASSERT_TRUE(search);
        // The field receives keys only once it has the focus, so typing waits for that.
        ASSERT_TRUE(scene->waitUntil([&] { return search->hasActiveFocus(); }));
        // Selects whatever the search field already holds, so the typed text replaces it instead
        // of being added to it.
        scene->pressKey(Qt::Key_A, Qt::ControlModifier);
        scene->typeText(typed);
        ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("dropdownOption0")) != nullptr; }));
        // Options are looked up in the whole scene, not below the row, so this relies on just one
        // dropdown being open at a time.
        scene->click(scene->item(QStringLiteral("dropdownOption0")));
    };
    pick("professionalgrader", QStringLiteral("PSA"));
    // The short search text is not what gets stored: "PSA" only finds the option, whose full name
    // goes into the field. The wait also makes sure that the grader is in place before the grade
    // is picked.
    ASSERT_TRUE(scene->waitUntil([&] {
        return working(listing.draftID, card).fieldValue("Professional Grader") ==
               "Professional Sports Authenticator (PSA)";
    }));
    pick("grade", QStringLiteral("9.5"));
    ASSERT_TRUE(scene->waitUntil([&] { return working(listing.draftID, card).fieldValue("Grade") == "9.5"; }));
    // The note and the issue card are waited for separately, as the scene may catch up with the
    // stored grade a little later.
    EXPECT_TRUE(scene->waitUntil([&] { return !marked("grade"); }));
    // Only issues that mention the grade must be gone; others of the listing may remain. Any that
    // are left are printed with the failure.
    EXPECT_TRUE(scene->waitUntil([&] { return cardIssues().isEmpty(); })) << cardIssues().join("\n").toStdString();
}

} // namespace
} // namespace quendral
