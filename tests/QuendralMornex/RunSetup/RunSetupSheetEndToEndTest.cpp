// A seller opens the Draft Builder setup from the empty workflow's landing in
// the real window, writes instructions in the sheet and presses "Continue":
// the setup is remembered in "last-run-setup.json", the sheet closes and the
// Draft Builder workspace shows.
//
// A signed-in seller with business policies and a small category file picks
// the run's category in the category picker over the sheet: the category's
// defaults come from eBay's taxonomy (the fake) and show as fields; one of
// them and a shipping policy are set, and "Continue" remembers both. When the
// seller picks another category while eBay is still slow to answer for the
// first, only the second category's defaults ever reach the form. Right after
// each Save Template and Save as New, "Use Template" opens above its button,
// clear of it, with the template just saved among its entries.

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

/// The named item in any shown window of the application (the sheets are windows of their own).
QQuickItem* itemInAnyWindow(const QString& objectName)
{
    return test_support::JourneyHarness::itemInAnyWindow(objectName);
}

/// Saves the window that shows `item` (a sheet is a window of its own) beside the scene's screenshots.
void saveWindowScreenshot(QQuickItem* item, const QString& name)
{
    ASSERT_TRUE(item && item->window());
    std::filesystem::create_directories(testing_support::screenshotFolder());
    const std::filesystem::path file = testing_support::screenshotFolder() / (name.toStdString() + ".png");
    EXPECT_TRUE(item->window()->grabWindow().save(QString::fromStdString(file.string())));
}

/// The named item in the run setup sheet's form (the main window has fields of the same names).
QQuickItem* itemInSheet(const QString& objectName)
{
    QQuickItem* form = itemInAnyWindow(QStringLiteral("runSetupFormSections"));
    return form ? qobject_cast<QQuickItem*>(testing_support::findObject(form, objectName)) : nullptr;
}

void clickInItsWindow(QuickScene& scene, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    scene.settle();
}

/// Scrolls every list or form around `item` until it shows, as the seller's wheel would.
void scrollIntoView(QuickScene& scene, QQuickItem* item)
{
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (!parent->inherits("QQuickFlickable")) continue;
        auto* content = parent->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal bottomRoom = std::max(0.0, parent->property("contentHeight").toReal() - parent->height());
        // Some room above, so that a dropdown opened below it shows too.
        parent->setProperty("contentY", std::clamp(top - 40.0, 0.0, bottomRoom));
    }
    scene.settle();
}

/// Every item drawn inside `item` (a list's rows included), depth first.
void collectDescendantItems(QQuickItem* item, std::vector<QQuickItem*>& found)
{
    for (QQuickItem* child : item->childItems()) {
        found.push_back(child);
        collectDescendantItems(child, found);
    }
}

/// The first visible item inside `item` whose name starts with `prefix` and that `accepts`.
QQuickItem* visibleDescendant(
    QQuickItem* item, const QString& prefix,
    const std::function<bool(QQuickItem*)>& accepts = [](QQuickItem*) { return true; })
{
    std::vector<QQuickItem*> items;
    collectDescendantItems(item, items);
    for (QQuickItem* candidate : items) {
        if (candidate->objectName().startsWith(prefix) && candidate->isVisible() && accepts(candidate))
            return candidate;
    }
    return nullptr;
}

/// Scrolls the item that `find` finds into view and clicks it. Setting a
/// list's place can unmake what it scrolls past at once, the item among them
/// (a field made anew where it now stands; an item unmade leaves its window at
/// once and is deleted later): it is found again after the scroll.
testing::AssertionResult clickFound(QuickScene& scene, const std::function<QQuickItem*()>& find,
                                    const std::string& what)
{
    for (int look = 0; look < 3; ++look) {
        QPointer<QQuickItem> item;
        scene.waitUntil([&] { return (item = find()) != nullptr; });
        if (!item) return testing::AssertionFailure() << what << " never shows";
        scrollIntoView(scene, item);
        if (!item || !item->window()) continue;
        clickInItsWindow(scene, item);
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << what << " was made anew at each of three scrolls";
}

/// Opens the dropdown of the run setup field that `field` finds and picks the
/// option shown as `label`. A pick can make the fields anew (a condition that
/// brings fields of its own), and so can a scroll or a refresh while the list
/// opens: the field is found again after every wait, never kept.
testing::AssertionResult chooseInDropdown(QuickScene& scene, const std::function<QQuickItem*()>& field,
                                          const QString& label)
{
    if (!field()) return testing::AssertionFailure() << "no such field";
    const auto inField = [&field](const QString& prefix, const std::function<bool(QQuickItem*)>& accepts) {
        return [&field, prefix, accepts]() -> QQuickItem* {
            QQuickItem* now = field();
            return now ? visibleDescendant(now, prefix, accepts) : nullptr;
        };
    };
    const auto any = [](QQuickItem*) { return true; };
    const auto isTheOption = [&label](QQuickItem* candidate) {
        return candidate->property("label").toString() == label;
    };
    if (auto opened = clickFound(scene, inField(QStringLiteral("searchableDropdownChevron"), any),
                                 "the field's dropdown");
        !opened)
        return opened;
    return clickFound(scene, inField(QStringLiteral("searchableDropdownOption"), isTheOption),
                      "the dropdown's option " + label.toStdString());
}

/// Walks the category picker's tree from the top to the leaf and chooses it.
void chooseInPickerTree(QuickScene& scene, const QStringList& levels)
{
    for (const QString& level : levels) {
        const QString name = QStringLiteral("categoryRowButton:") + level;
        ASSERT_TRUE(scene.waitUntil([&] { return itemInAnyWindow(name) != nullptr; })) << name.toStdString();
        clickInItsWindow(scene, itemInAnyWindow(name));
    }
}

/// Types `text` into the item that has its window's focus.
void typeInto(QuickScene& scene, QQuickItem* item, const QString& text)
{
    const QPointer<QQuickWindow> window = item->window();
    clickInItsWindow(scene, item);
    ASSERT_TRUE(window) << "the window went with the click";
    for (const QChar character : text) QTest::keyClick(window, character.toLatin1());
    scene.settle();
}

struct RunSetupSheetEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
};

TEST_F(RunSetupSheetEndToEndTest, OpenTheDraftBuilderSetupAndContinue)
{
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 900}});
    const ShellViewState& shell = app.contentView()->viewState().shellState();
    const std::filesystem::path lastRunSetupFile = app.store()->backings().lastRunSetupSnapshotFilePath;
    ASSERT_FALSE(std::filesystem::exists(lastRunSetupFile));

    scene->click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(QStringLiteral("runSetupContinueButton")) != nullptr; }));
    EXPECT_EQ(shell.activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    QQuickItem* title = itemInAnyWindow(QStringLiteral("runSetupTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Draft Builder Setup"));
    EXPECT_TRUE(title->window()->minimumWidth() >= 860 && title->window()->minimumHeight() >= 760);
    EXPECT_EQ(title->window()->modality(), Qt::WindowModal);
    EXPECT_EQ(title->window()->transientParent(), scene->window()) << "transient for the main window";

    // The instructions as typed into the sheet's editor.
    QQuickItem* instructions = itemInAnyWindow(QStringLiteral("instructionsText"));
    ASSERT_TRUE(instructions);
    clickInItsWindow(*scene, instructions);
    ASSERT_TRUE(scene->waitUntil([&] { return instructions->hasActiveFocus(); }));
    for (const QChar character : QStringLiteral("Note chips"))
        QTest::keyClick(instructions->window(), character.toLatin1());
    scene->settle();
    EXPECT_EQ(app.contentView()->runSetupInstructionsBuffer()->text(), "Note chips");

    auto* mainScreen = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("mainScreenContent")));
    ASSERT_TRUE(mainScreen);
    qreal faintest = mainScreen->opacity();
    QObject::connect(mainScreen, &QQuickItem::opacityChanged, mainScreen,
                     [&] { faintest = std::min(faintest, mainScreen->opacity()); });
    clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("runSetupContinueButton")));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell.activeRunSetupPresetID.has_value(); })) << "the sheet closes";
    EXPECT_TRUE(scene->waitUntil([&] { return mainScreen->opacity() == 1.0; }));
    EXPECT_LT(faintest, 0.5) << "the workspace faded in";
    EXPECT_TRUE(shell.hasCompletedWorkflowSetup);
    EXPECT_EQ(shell.mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("runSetupContinueButton")) == nullptr; }));
    EXPECT_EQ(app.store()->runs()->activeRunConfiguration().additionalInstructions, "Note chips");
    ASSERT_TRUE(std::filesystem::exists(lastRunSetupFile));
    EXPECT_NE(files::readTextFile(lastRunSetupFile).find("Note chips"), std::string::npos);
    // The workspace shows in place of the landing.
    EXPECT_TRUE(scene->waitUntil([&] {
        QQuickItem* landing = itemInAnyWindow(QStringLiteral("landingLaunchButton"));
        return landing == nullptr || !landing->isVisible();
    }));
    scene->saveScreenshot(QStringLiteral("RunSetupContinuedToDraftBuilder"));
}

// --- The run's category and its defaults -------------------------------------------

/// Lamps: Type (Desk Lamp or Floor Lamp) and Shade Material offered as defaults; Brand is free text.
constexpr const char* lampAspects = R"json({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Desk Lamp"},{"localizedValue":"Floor Lamp"}]},
  {"localizedAspectName":"Shade Material","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"},
   "aspectValues":[{"localizedValue":"Glass"},{"localizedValue":"Fabric"}]}]})json";
/// Phones: Model (one value: filled at once) and Storage Capacity.
constexpr const char* phoneAspects = R"json({"aspects":[
  {"localizedAspectName":"Model","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Apple iPhone 13"}]},
  {"localizedAspectName":"Storage Capacity","aspectConstraint":{"aspectUsage":"RECOMMENDED",
   "aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"128 GB"},{"localizedValue":"256 GB"}]}]})json";

constexpr const char* lampCategoryID = "112581";
constexpr const char* phoneCategoryID = "9355";

struct RunSetupCategoryEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QuickScene> scene;

    RunSetupCategoryEndToEndTest()
    {
        taxonomy.setItemAspects("0", lampCategoryID, lampAspects);
        taxonomy.setItemAspects("0", phoneCategoryID, phoneAspects);
    }
    ~RunSetupCategoryEndToEndTest() override
    {
        taxonomy.releaseItemAspects(lampCategoryID);
        scene.reset();
        adoptStore(nullptr);
        app.reset();
    }

    /// The signed-in seller with business policies (or, not signed in, no
    /// eBay connection at all) and a small category file, the main window
    /// shown, and the Draft Builder setup opened from the landing.
    void openDraftBuilderSetup(bool signedIn = true)
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
        if (signedIn) {
            signIn();
            cacheSellerAccountData();
        }
        const auto files = store().ebayCategoryStorageURLs("EBAY_US");
        files::writeAtomically(files.hierarchy, "# category_tree_id: 0\n\n"
                                                "112581\tHome & Garden \\ Lamps, Lighting & Ceiling Fans \\ Lamps\n"
                                                "20684\tHome & Garden \\ Kitchen, Dining & Bar \\ Flatware\n"
                                                "9355\tCell Phones & Accessories \\ Cell Phones & Smartphones\n"
                                                "233\tToys & Hobbies \\ Games\n");
        EbayCategoryHierarchyStorageCoordinator::saveMetadata(
            {.marketplaceID = "EBAY_US", .categoryTreeID = "0", .categoryTreeVersion = "130", .syncedAt = now},
            files.hierarchyMetadata);
        scene = QuickScene::load(QStringLiteral("Shell/Main.qml"),
                                 {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(app.get())}},
                                  .windowSize = {1400, 900}});
        scene->click(QStringLiteral("landingLaunchButton"));
        ASSERT_TRUE(scene->waitUntil([] { return itemInSheet(QStringLiteral("categoryPickerField")) != nullptr; }));
    }

    /// The seller's business policies, with a second shipping policy to choose.
    void cacheSellerAccountData()
    {
        cacheAccountData();
        const std::optional<EbayAccountDataSnapshot> cached = store().cachedEbayAccountData(
            EbayEnvironment::production);
        ASSERT_TRUE(cached.has_value());
        EbayAccountDataSnapshot account = *cached;
        account.policies.fulfillmentPolicies.push_back({.policyID = "6200004", .name = "Local pickup only"});
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }

    /// Closes the application and launches it again on the same data folder and keyring.
    void relaunch()
    {
        scene.reset();
        adoptStore(nullptr);
        app.reset();
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
        // The fixture's sign-in is not remembered across launches: signed in again, the
        // workspace's run setups are read as opening the workspace reads them.
        signIn();
        store().loadRunSetupTemplates();
        store().loadLastUsedRunSetupSnapshots();
        cacheSellerAccountData();
        scene = QuickScene::load(QStringLiteral("Shell/Main.qml"),
                                 {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(app.get())}},
                                  .windowSize = {1400, 900}});
    }

    const ShellViewState& shell() const { return app->contentView()->viewState().shellState(); }

    /// A tap on the sheet's eBay Category field; the picker's window comes up over the sheet.
    void openCategoryPicker()
    {
        QQuickItem* field = itemInSheet(QStringLiteral("categoryPickerField"));
        ASSERT_TRUE(field);
        const QPointer<QQuickWindow> sheet = field->window();
        scrollIntoView(*scene, field);
        auto* button = field->findChild<QQuickItem*>(QStringLiteral("pickerFieldButton"));
        ASSERT_TRUE(button);
        clickInItsWindow(*scene, button);
        ASSERT_TRUE(
            scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("categoryPickerSearchField")) != nullptr; }));
        EXPECT_NE(itemInAnyWindow(QStringLiteral("categoryPickerSearchField"))->window(), sheet.data())
            << "the picker is a window of its own";
    }
    bool pickerClosed() const { return itemInAnyWindow(QStringLiteral("categoryPickerSearchField")) == nullptr; }

    /// The Draft Builder setup with the Games category picked in its picker
    /// and the category's Color default shown, its metadata refreshed.
    void openSetupOnGamesWithItsColorDefault()
    {
        ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());
        ASSERT_NO_FATAL_FAILURE(openCategoryPicker());
        typeInto(*scene, itemInAnyWindow(QStringLiteral("categoryPickerSearchField")), QStringLiteral("games"));
        const QString gamesRow = QStringLiteral("categoryRowButton:Toys & Hobbies > Games");
        ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(gamesRow) != nullptr; }));
        clickInItsWindow(*scene, itemInAnyWindow(gamesRow));
        ASSERT_TRUE(scene->waitUntil([&] { return pickerClosed(); }));
        ASSERT_TRUE(
            scene->waitUntil([&] { return categoryDefaultField("Color") != nullptr; }, std::chrono::seconds(20)));
        ASSERT_TRUE(scene->waitUntil([&] { return !shell().runSetupIsRefreshingCategoryMetadata; }));
    }

    /// The category-default field of that name in the sheet, or nullptr.
    static QQuickItem* categoryDefaultField(const std::string& fieldName)
    {
        return itemInSheet(QStringLiteral("categoryDefaultField:") +
                           QString::fromStdString(normalizedListingFieldKey(fieldName)));
    }
    std::vector<std::string> offeredFieldNames() const
    {
        std::vector<std::string> names;
        for (const auto& definition : app->contentView()->runSetupSheetInputs()->values().resolvedFieldDefinitions)
            names.push_back(definition.fieldName);
        return names;
    }
    static QString metadataStatusText()
    {
        QQuickItem* status = itemInSheet(QStringLiteral("categoryMetadataStatus"));
        return status && status->isVisible() ? status->property("text").toString() : QString();
    }
    static bool loadingRowShows()
    {
        QQuickItem* row = itemInSheet(QStringLiteral("categoryMetadataLoadingRow"));
        return row && row->isVisible();
    }
    /// The text of the named child of the named item in the sheet.
    static QString shownText(const char* itemName, const char* childName)
    {
        QQuickItem* item = itemInSheet(QString::fromUtf8(itemName));
        if (!item) item = itemInAnyWindow(QString::fromUtf8(itemName));
        QObject* child = item ? item->findChild<QObject*>(QString::fromUtf8(childName)) : nullptr;
        return child ? child->property("text").toString() : QString();
    }

    /// In the open sheet: the lamp category chosen through the picker's
    /// search, its defaults fetched, "Floor Lamp" chosen for its Type and
    /// "Local pickup only" for the shipping policy.
    void chooseLampWithAFloorLampAndPickupShipping()
    {
        ASSERT_NO_FATAL_FAILURE(openCategoryPicker());
        typeInto(*scene, itemInAnyWindow(QStringLiteral("categoryPickerSearchField")), QStringLiteral("lamps"));
        const QString lampRow = QStringLiteral(
            "categoryRowButton:Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps");
        ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(lampRow) != nullptr; }));
        clickInItsWindow(*scene, itemInAnyWindow(lampRow));
        ASSERT_TRUE(scene->waitUntil([&] { return pickerClosed(); })) << "a choice closes the picker";
        EXPECT_EQ(shell().runSetupPreferredCategoryID, lampCategoryID);

        // The refresh brings the category's defaults from eBay's taxonomy.
        ASSERT_TRUE(
            scene->waitUntil([&] { return categoryDefaultField("Type") != nullptr; }, std::chrono::seconds(20)));
        ASSERT_TRUE(scene->waitUntil([&] { return !shell().runSetupIsRefreshingCategoryMetadata; }));
        EXPECT_GT(taxonomy.answeredItemAspectsRequests(lampCategoryID), 0) << "the aspects came from eBay";
        EXPECT_EQ(offeredFieldNames(), (std::vector<std::string>{"Type", "Shade Material"}));
        EXPECT_EQ(shownText("categoryPickerField", "pickerFieldText"),
                  QStringLiteral("Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps"));
        EXPECT_FALSE(loadingRowShows());

        // One category default and the shipping policy, chosen in their dropdowns.
        ASSERT_TRUE(chooseInDropdown(
            *scene, [] { return categoryDefaultField("Type"); }, QStringLiteral("Floor Lamp")));
        EXPECT_EQ(shell().runSetupFieldValuesByName.at("Type"), "Floor Lamp");
        EXPECT_NE(shownText("shippingPolicyField", "searchableDropdownValue"), QStringLiteral("Local pickup only"));
        ASSERT_TRUE(chooseInDropdown(
            *scene, [] { return itemInSheet(QStringLiteral("shippingPolicyField")); },
            QStringLiteral("Local pickup only")));
        EXPECT_EQ(shell().runSetupDraftDefaultFieldValuesByName.at(
                      std::string(EbayDraftPublishFieldKey::fulfillmentPolicyID)),
                  "6200004");
    }
};

TEST_F(RunSetupCategoryEndToEndTest, PickACategorySetItsDefaultAndAShippingPolicyThenContinue)
{
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());
    EXPECT_EQ(shownText("categoryPickerField", "pickerFieldText"), QStringLiteral("No fixed category"));
    ASSERT_NO_FATAL_FAILURE(chooseLampWithAFloorLampAndPickupShipping());
    saveWindowScreenshot(itemInSheet(QStringLiteral("shippingPolicyField")),
                         QStringLiteral("RunSetupCategoryDefaultsChosen"));

    const std::filesystem::path lastRunSetupFile = store().backings().lastRunSetupSnapshotFilePath;
    QQuickItem* continueButton = itemInAnyWindow(QStringLiteral("runSetupContinueButton"));
    ASSERT_TRUE(continueButton);
    clickInItsWindow(*scene, continueButton);
    ASSERT_TRUE(scene->waitUntil([&] { return !shell().activeRunSetupPresetID.has_value(); })) << "the sheet closes";
    EXPECT_TRUE(shell().hasCompletedWorkflowSetup);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::draftBuilder);
    const RunSessionConfiguration& run = store().runs()->activeRunConfiguration();
    EXPECT_EQ(run.preferredCategoryID, lampCategoryID);
    EXPECT_EQ(run.knownFieldValuesByFieldName.at("Type"), "Floor Lamp");
    EXPECT_EQ(run.defaultDraftFieldValuesByFieldName.at(std::string(EbayDraftPublishFieldKey::fulfillmentPolicyID)),
              "6200004");
    ASSERT_TRUE(std::filesystem::exists(lastRunSetupFile));
    const std::string remembered = files::readTextFile(lastRunSetupFile);
    for (const char* expected : {"112581", "Floor Lamp", "6200004"})
        EXPECT_NE(remembered.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(scene->waitUntil([&] {
        QQuickItem* landing = itemInAnyWindow(QStringLiteral("landingLaunchButton"));
        return landing == nullptr || !landing->isVisible();
    })) << "the workspace shows";
}

// Each list of the setup closes as a desktop list does: on a pick (a
// category default whose choice makes its fields anew, and a shipping
// policy), on Escape, which leaves the sheet and the choice as they were,
// and when Tab takes the focus on.
TEST_F(RunSetupCategoryEndToEndTest, EveryListOfTheSetupClosesOnAPickOnEscapeAndOnTab)
{
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());
    ASSERT_NO_FATAL_FAILURE(chooseLampWithAFloorLampAndPickupShipping());
    const auto openKey = [&] { return shell().expandedRunSetupDropdownFieldName.value_or(""); };
    const auto listShows = [](QQuickItem* field) {
        return visibleDescendant(field, QStringLiteral("searchableDropdownOptions")) != nullptr ||
               visibleDescendant(field, QStringLiteral("searchableDropdownSearchField")) != nullptr;
    };
    struct Field {
        const char* what;
        const char* name;
        std::function<QQuickItem*()> item;
        QString shown;
        QString query;
    };
    const std::vector<Field> fields{
        {"a category default", "categoryDefaultField:type", [] { return categoryDefaultField("Type"); },
         QStringLiteral("Floor Lamp"), QStringLiteral("Desk")},
        {"the shipping policy", "shippingPolicyField",
         [] { return itemInSheet(QStringLiteral("shippingPolicyField")); }, QStringLiteral("Local pickup only"),
         QStringLiteral("Local")},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.what);
        EXPECT_EQ(openKey(), "") << "the pick closed the list";
        EXPECT_FALSE(listShows(field.item()));
        EXPECT_EQ(shownText(field.name, "searchableDropdownValue"), field.shown);
    }
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab}) {
        for (const Field& field : fields) {
            SCOPED_TRACE(std::string(field.what) + (key == Qt::Key_Tab ? ", Tab" : ", Escape"));
            QQuickItem* item = field.item();
            ASSERT_TRUE(item);
            scrollIntoView(*scene, item);
            clickInItsWindow(*scene, visibleDescendant(item, QStringLiteral("searchableDropdownChevron")));
            QQuickItem* search = nullptr;
            ASSERT_TRUE(scene->waitUntil([&] {
                search = visibleDescendant(field.item(), QStringLiteral("searchableDropdownSearchField"));
                return search && search->hasActiveFocus();
            }));
            for (const QChar character : field.query) QTest::keyClick(search->window(), character.toLatin1());
            QTest::keyClick(search->window(), key);
            EXPECT_TRUE(scene->waitUntil([&] { return openKey().empty(); })) << "the list closes";
            EXPECT_FALSE(listShows(field.item()));
            EXPECT_EQ(shownText(field.name, "searchableDropdownValue"), field.shown) << "the choice stays";
            EXPECT_TRUE(itemInSheet(QStringLiteral("categoryPickerField"))) << "the sheet stays open";
        }
    }
}

// A trading card category's Condition Type brings fields of its own with
// "Graded": the pick makes the defaults anew, and the list closes all the same,
// never left open over an empty box.
TEST_F(RunSetupCategoryEndToEndTest, PickingAConditionThatBringsFieldsClosesItsList)
{
    taxonomy.setItemAspects("0", "183454", R"json({"aspects":[
  {"localizedAspectName":"Sport","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Baseball"},{"localizedValue":"Basketball"}]}]})json");
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());
    files::writeAtomically(store().ebayCategoryStorageURLs("EBAY_US").hierarchy,
                           "# category_tree_id: 0\n\n"
                           "183454\tSports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles\n");
    ASSERT_NO_FATAL_FAILURE(openCategoryPicker());
    typeInto(*scene, itemInAnyWindow(QStringLiteral("categoryPickerSearchField")), QStringLiteral("trading card"));
    const QString cardRow = QStringLiteral(
        "categoryRowButton:Sports Mem, Cards & Fan Shop > Sports Trading Cards > Trading Card Singles");
    ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(cardRow) != nullptr; }));
    clickInItsWindow(*scene, itemInAnyWindow(cardRow));
    ASSERT_TRUE(scene->waitUntil([&] { return pickerClosed(); }));
    ASSERT_TRUE(
        scene->waitUntil([&] { return categoryDefaultField("Condition Type") != nullptr; }, std::chrono::seconds(20)));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell().runSetupIsRefreshingCategoryMetadata; }));
    const std::size_t fieldsBefore = offeredFieldNames().size();

    ASSERT_TRUE(chooseInDropdown(
        *scene, [] { return categoryDefaultField("Condition Type"); }, QStringLiteral("Graded")));
    ASSERT_TRUE(scene->waitUntil([&] { return offeredFieldNames().size() > fieldsBefore; }))
        << "Graded brings its own fields";
    scene->settle();
    EXPECT_EQ(shell().expandedRunSetupDropdownFieldName.value_or(""), "") << "the pick closed the list";
    QQuickItem* field = categoryDefaultField("Condition Type");
    ASSERT_TRUE(field);
    EXPECT_FALSE(visibleDescendant(field, QStringLiteral("searchableDropdownSearchField"))) << "no empty box";
    EXPECT_EQ(shownText("categoryDefaultField:conditiontype", "searchableDropdownValue"), QStringLiteral("Graded"));
    saveWindowScreenshot(field, QStringLiteral("RunSetupConditionTypeGraded"));
}

TEST_F(RunSetupCategoryEndToEndTest, WithoutEbayTheCategoryDefaultsSayEbayIsNotConnected)
{
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup(false));
    ASSERT_NO_FATAL_FAILURE(openCategoryPicker());
    typeInto(*scene, itemInAnyWindow(QStringLiteral("categoryPickerSearchField")), QStringLiteral("lamps"));
    const QString lampRow = QStringLiteral("categoryRowButton:Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps");
    ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(lampRow) != nullptr; }));
    clickInItsWindow(*scene, itemInAnyWindow(lampRow));
    ASSERT_TRUE(scene->waitUntil([&] { return pickerClosed(); }));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell().runSetupIsRefreshingCategoryMetadata; }));
    ASSERT_TRUE(scene->waitUntil([&] {
        return metadataStatusText() ==
               QString::fromUtf8(RunSetupCategoryDefaultsCoordinator::ebayNotConnectedMessage.data());
    })) << "shown: "
        << metadataStatusText().toStdString();
    EXPECT_EQ(taxonomy.answeredItemAspectsRequests(lampCategoryID), 0) << "nothing was asked of eBay";
    EXPECT_TRUE(offeredFieldNames().empty());
    saveWindowScreenshot(itemInSheet(QStringLiteral("categoryMetadataStatus")),
                         QStringLiteral("RunSetupCategoryDefaultsEbayNotConnected"));
}

TEST_F(RunSetupCategoryEndToEndTest, AnotherCategoryPickedWhileTheFirstIsSlowKeepsOnlyItsOwnDefaults)
{
    // eBay keeps the lamp's aspects until the test lets them go.
    taxonomy.holdItemAspects(lampCategoryID);
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());

    // The lamp, through the tree; its refresh waits on eBay.
    ASSERT_NO_FATAL_FAILURE(openCategoryPicker());
    ASSERT_NO_FATAL_FAILURE(
        chooseInPickerTree(*scene, {QStringLiteral("Home & Garden"), QStringLiteral("Lamps, Lighting & Ceiling Fans"),
                                    QStringLiteral("Lamps")}));
    ASSERT_TRUE(scene->waitUntil([&] { return pickerClosed(); }));
    ASSERT_TRUE(scene->waitUntil([&] { return taxonomy.heldItemAspectsRequests(lampCategoryID) == 1; },
                                 std::chrono::seconds(20)));
    EXPECT_TRUE(shell().runSetupIsRefreshingCategoryMetadata);
    EXPECT_TRUE(scene->waitUntil([&] { return loadingRowShows(); }));

    // The phone, through a search, while the lamp's answer is still out.
    ASSERT_NO_FATAL_FAILURE(openCategoryPicker());
    typeInto(*scene, itemInAnyWindow(QStringLiteral("categoryPickerSearchField")), QStringLiteral("phones"));
    const QString phoneRow = QStringLiteral("categoryRowButton:Cell Phones & Accessories > Cell Phones & Smartphones");
    ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(phoneRow) != nullptr; }));
    clickInItsWindow(*scene, itemInAnyWindow(phoneRow));
    ASSERT_TRUE(scene->waitUntil([&] { return pickerClosed(); }));
    EXPECT_EQ(shell().runSetupPreferredCategoryID, phoneCategoryID);

    // The phone's defaults arrive while the lamp's answer is still held.
    ASSERT_TRUE(scene->waitUntil([&] { return categoryDefaultField("Storage Capacity") != nullptr; },
                                 std::chrono::seconds(20)));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell().runSetupIsRefreshingCategoryMetadata; }));
    EXPECT_EQ(taxonomy.answeredItemAspectsRequests(lampCategoryID), 0) << "the lamp's answer is still held";
    EXPECT_EQ(offeredFieldNames(), (std::vector<std::string>{"Model", "Storage Capacity"}));
    ASSERT_TRUE(chooseInDropdown(
        *scene, [] { return categoryDefaultField("Storage Capacity"); }, QStringLiteral("256 GB")));
    const std::map<std::string, std::string> phoneValues{{"Model", "Apple iPhone 13"}, {"Storage Capacity", "256 GB"}};
    EXPECT_EQ(shell().runSetupFieldValuesByName, phoneValues);
    const DraftCategoryEditMetadata phoneMetadata = shell().runSetupCategoryMetadata;
    const std::optional<std::string> phoneStatus = shell().runSetupCategoryMetadataStatusMessage;

    // eBay finally answers for the lamp; the old refresh has ended by now and writes nothing.
    taxonomy.releaseItemAspects(lampCategoryID);
    ASSERT_TRUE(scene->waitUntil([&] { return taxonomy.answeredItemAspectsRequests(lampCategoryID) == 1; }));
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    scene->settle(std::chrono::milliseconds(200));
    EXPECT_EQ(shell().runSetupPreferredCategoryID, phoneCategoryID);
    EXPECT_EQ(shell().runSetupCategoryMetadata, phoneMetadata);
    EXPECT_EQ(shell().runSetupCategoryMetadataStatusMessage, phoneStatus);
    EXPECT_EQ(shell().runSetupFieldValuesByName, phoneValues);
    EXPECT_FALSE(shell().runSetupIsRefreshingCategoryMetadata);
    EXPECT_EQ(offeredFieldNames(), (std::vector<std::string>{"Model", "Storage Capacity"}));
    EXPECT_EQ(categoryDefaultField("Type"), nullptr);
    EXPECT_NE(categoryDefaultField("Storage Capacity"), nullptr);
    EXPECT_FALSE(loadingRowShows());
    EXPECT_EQ(metadataStatusText(), QString());
    saveWindowScreenshot(categoryDefaultField("Storage Capacity"),
                         QStringLiteral("RunSetupSecondCategoryAfterSlowFirst"));
}

TEST_F(RunSetupCategoryEndToEndTest, SaveAsTemplateContinueAndReopenThroughTheTemplatePicker)
{
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());
    ASSERT_NO_FATAL_FAILURE(chooseLampWithAFloorLampAndPickupShipping());

    // "Save Template" with no template in use asks for a name in a sheet of its own.
    QQuickItem* saveButton = itemInAnyWindow(QStringLiteral("runSetupSaveTemplateButton"));
    ASSERT_TRUE(saveButton);
    clickInItsWindow(*scene, saveButton);
    ASSERT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("templateNameField")) != nullptr; }));
    QQuickItem* nameField = itemInAnyWindow(QStringLiteral("templateNameField"));
    EXPECT_NE(nameField->window(), saveButton->window()) << "the save sheet is a window over the run setup";
    clickInItsWindow(*scene, nameField);
    QTest::keyClick(nameField->window(), Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : QStringLiteral("Lamp Lots"))
        QTest::keyClick(nameField->window(), character.toLatin1());
    scene->settle();
    clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("templateNameConfirm")));
    ASSERT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("templateNameField")) == nullptr; }))
        << "a saved template closes the save sheet";
    const std::filesystem::path templatesFile = store().backings().runSetupTemplatesFilePath;
    ASSERT_TRUE(std::filesystem::exists(templatesFile));
    const std::string savedTemplates = files::readTextFile(templatesFile);
    for (const char* expected : {"Lamp Lots", "112581", "Floor Lamp", "6200004"})
        EXPECT_NE(savedTemplates.find(expected), std::string::npos) << expected;
    ASSERT_TRUE(shell().activeRunSetupTemplateID.has_value());
    const Uuid templateID = *shell().activeRunSetupTemplateID;
    EXPECT_TRUE(shownText("runSetupTemplateBanner", "runSetupTemplateBannerText").contains("Lamp Lots"));

    clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("runSetupContinueButton")));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell().activeRunSetupPresetID.has_value(); })) << "the sheet closes";
    EXPECT_TRUE(shell().hasCompletedWorkflowSetup);
    EXPECT_TRUE(std::filesystem::exists(store().backings().lastRunSetupSnapshotFilePath));

    // A later launch: the landing's "Use Template" lists it; using it opens the setup filled from it.
    relaunch();
    scene->click(QStringLiteral("landingTemplateButton"));
    const QString row = QStringLiteral("templatePickerRow:Lamp Lots");
    ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(row) != nullptr; }));
    clickInItsWindow(*scene, itemInAnyWindow(row));
    clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("templatePickerUseSelected")));
    ASSERT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("runSetupContinueButton")) != nullptr; }))
        << "the run setup opens once the picker has closed";
    EXPECT_EQ(itemInAnyWindow(row), nullptr);
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(shell().activeRunSetupTemplateID, templateID);
    EXPECT_EQ(shell().runSetupPreferredCategoryID, lampCategoryID);
    EXPECT_EQ(shell().runSetupFieldValuesByName.at("Type"), "Floor Lamp");
    EXPECT_EQ(
        shell().runSetupDraftDefaultFieldValuesByName.at(std::string(EbayDraftPublishFieldKey::fulfillmentPolicyID)),
        "6200004");
    ASSERT_TRUE(scene->waitUntil([&] { return categoryDefaultField("Type") != nullptr; }, std::chrono::seconds(20)));
    EXPECT_EQ(shownText("categoryPickerField", "pickerFieldText"),
              QStringLiteral("Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps"));
    EXPECT_EQ(categoryDefaultField("Type")
                  ->findChild<QObject*>(QStringLiteral("searchableDropdownValue"))
                  ->property("text")
                  .toString(),
              QStringLiteral("Floor Lamp"));
    EXPECT_EQ(shownText("shippingPolicyField", "searchableDropdownValue"), QStringLiteral("Local pickup only"));
    EXPECT_TRUE(shownText("runSetupTemplateBanner", "runSetupTemplateBannerText").contains("Lamp Lots"));
    scrollIntoView(*scene, categoryDefaultField("Type"));
    saveWindowScreenshot(categoryDefaultField("Type"), QStringLiteral("RunSetupReopenedFromTemplate"));
}

TEST_F(RunSetupCategoryEndToEndTest, UseTemplateOpensClearOfItsButtonOnTheFirstOpeningAfterEachSave)
{
    ASSERT_NO_FATAL_FAILURE(openDraftBuilderSetup());
    const auto nameAndSave = [&](const QString& name) {
        ASSERT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("templateNameField")) != nullptr; }));
        QQuickItem* nameField = itemInAnyWindow(QStringLiteral("templateNameField"));
        clickInItsWindow(*scene, nameField);
        QTest::keyClick(nameField->window(), Qt::Key_A, Qt::ControlModifier);
        for (const QChar character : name) QTest::keyClick(nameField->window(), character.toLatin1());
        scene->settle();
        clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("templateNameConfirm")));
        ASSERT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("templateNameField")) == nullptr; }));
    };
    // Each save, then the menu's first opening after it.
    const struct {
        const char* button;
        const char* name;
    } saves[] = {
        {"runSetupSaveTemplateButton", "Lamp Lots"},
        {"runSetupSaveAsNewButton", "Lamp Lots Large"},
        {"runSetupSaveAsNewButton", "Lamp Lots Small"},
    };
    std::size_t templates = 0;
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        QQuickItem* saveButton = itemInAnyWindow(QString::fromLatin1(save.button));
        ASSERT_TRUE(scene->waitUntil([&] {
            saveButton = itemInAnyWindow(QString::fromLatin1(save.button));
            return saveButton && saveButton->isVisible();
        }));
        clickInItsWindow(*scene, saveButton);
        ASSERT_NO_FATAL_FAILURE(nameAndSave(QString::fromLatin1(save.name)));
        ASSERT_EQ(store().runs()->runSetupTemplates().size(), ++templates);

        QQuickItem* button = itemInAnyWindow(QStringLiteral("runSetupUseTemplateButton"));
        ASSERT_TRUE(button);
        auto* menu = testing_support::findMadeObject(button, QStringLiteral("runSetupUseTemplateMenu"));
        ASSERT_TRUE(menu);
        clickInItsWindow(*scene, button);
        ASSERT_TRUE(scene->waitUntil([&] { return menu->property("opened").toBool(); }));
        scene->settle(std::chrono::milliseconds(300));
        auto* card = menu->property("background").value<QQuickItem*>();
        ASSERT_TRUE(card);
        const QRectF buttonArea = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        const QRectF menuArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        EXPECT_FALSE(menuArea.intersects(buttonArea))
            << "the menu " << menuArea.top() << "-" << menuArea.bottom() << " covers its button " << buttonArea.top()
            << "-" << buttonArea.bottom();
        EXPECT_LE(menuArea.bottom(), buttonArea.top()) << "no room below the footer: it opens above";
        EXPECT_GE(menuArea.top(), 0) << "inside the sheet";
        EXPECT_TRUE(itemInAnyWindow(QStringLiteral("runSetupTemplateMenuEntry_") +
                                    QString::fromStdString(shell().activeRunSetupTemplateID->uuidString())))
            << "the template just saved is listed";
        if (templates == 1) saveWindowScreenshot(button, QStringLiteral("RunSetupUseTemplateAfterFirstSave"));
        if (templates == 3) saveWindowScreenshot(button, QStringLiteral("RunSetupUseTemplateAfterSaveAsNew"));
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(scene->waitUntil([&] { return !menu->property("visible").toBool(); }));
    }
}

// A default longer than the setup's category takes for its field: typed in
// the field's search and picked with Return, the note under the field says
// so at once, in readiness's words, with what the field itself can do (it
// takes listed values and the sheet has no save); a shorter choice takes it
// away, and "Continue" hands the run the long value whole. The note starts
// where the field starts, not under its title.
TEST_F(RunSetupCategoryEndToEndTest, ADefaultLongerThanTheCategoryTakesSaysSoUnderItsFieldAsItIsTyped)
{
    constexpr const char* gamesCategoryID = "233";
    taxonomy.setItemAspects("0", gamesCategoryID, R"json({"aspects":[
      {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT",
       "aspectMaxLength":10},
       "aspectValues":[{"localizedValue":"Midnight blue metallic"},{"localizedValue":"Blue"}]}]})json");
    ASSERT_NO_FATAL_FAILURE(openSetupOnGamesWithItsColorDefault());
    const auto note = [] { return itemInSheet(QStringLiteral("categoryDefaultNote:color")); };
    ASSERT_TRUE(note());
    EXPECT_FALSE(note()->isVisible());

    // Typed into the field's search and picked with Return.
    const auto typeAndPick = [&](const QString& value) {
        QQuickItem* field = categoryDefaultField("Color");
        ASSERT_TRUE(field);
        scrollIntoView(*scene, field);
        clickInItsWindow(*scene, visibleDescendant(field, QStringLiteral("searchableDropdownChevron")));
        QQuickItem* search = nullptr;
        ASSERT_TRUE(scene->waitUntil([&] {
            search = visibleDescendant(field, QStringLiteral("searchableDropdownSearchField"));
            return search != nullptr;
        }));
        typeInto(*scene, search, value);
        QTest::keyClick(search->window(), Qt::Key_Return);
        scene->settle();
    };
    const std::string longBlue = "Midnight blue metallic"; // 22 characters
    ASSERT_NO_FATAL_FAILURE(typeAndPick(QString::fromStdString(longBlue)));
    ASSERT_TRUE(scene->waitUntil([&] { return note()->isVisible(); }));
    EXPECT_EQ(note()->property("text").toString(),
              QStringLiteral("Item specific 'Color' has 22 characters; eBay takes at most 10. "
                             "Pick a shorter value from the list, or clear it."));
    EXPECT_EQ(shell().runSetupFieldValuesByName.at("Color"), longBlue) << "kept whole";
    {
        QQuickItem* field = categoryDefaultField("Color");
        ASSERT_TRUE(field);
        QQuickItem* dropdown = visibleDescendant(field, QStringLiteral("taxonomyDropdown"));
        QQuickItem* title = visibleDescendant(field, QStringLiteral("fieldTitle"));
        ASSERT_TRUE(dropdown && title);
        const auto area = [](QQuickItem* item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        EXPECT_TRUE(field->property("sideBySide").toBool()) << "the sheet's width puts the title beside the field";
        EXPECT_NEAR(area(note()).left(), area(dropdown).left(), 0.5) << "under the field";
        EXPECT_GT(area(note()).left(), area(title).right()) << "not under the title column";
        EXPECT_LE(area(note()).right(), area(field).right() + 0.5);
        EXPECT_GE(area(note()).top(), area(dropdown).bottom()) << "below the field";
    }
    saveWindowScreenshot(note(), QStringLiteral("RunSetupCategoryDefaultTooLongInTheWindow"));

    ASSERT_NO_FATAL_FAILURE(typeAndPick(QStringLiteral("Blue")));
    EXPECT_TRUE(scene->waitUntil([&] { return !note()->isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(typeAndPick(QString::fromStdString(longBlue)));
    ASSERT_TRUE(scene->waitUntil([&] { return note()->isVisible(); }));

    clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("runSetupContinueButton")));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell().activeRunSetupPresetID.has_value(); })) << "the sheet closes";
    const RunSessionConfiguration& run = store().runs()->activeRunConfiguration();
    EXPECT_EQ(run.preferredCategoryID, gamesCategoryID);
    EXPECT_EQ(run.knownFieldValuesByFieldName.at("Color"), longBlue) << "the run takes it whole";
}

// A category default takes a listed value only: typing in its search narrows
// the list and what was typed goes when the list closes, so the field never
// says it takes a typed value, closed or open.
TEST_F(RunSetupCategoryEndToEndTest, ACategoryDefaultFieldInvitesAChoiceOnly)
{
    constexpr const char* gamesCategoryID = "233";
    taxonomy.setItemAspects("0", gamesCategoryID, R"json({"aspects":[
      {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
       "aspectValues":[{"localizedValue":"Blue"},{"localizedValue":"Red"}]}]})json");
    ASSERT_NO_FATAL_FAILURE(openSetupOnGamesWithItsColorDefault());
    QQuickItem* field = categoryDefaultField("Color");
    scrollIntoView(*scene, field);
    EXPECT_EQ(visibleDescendant(field, QStringLiteral("searchableDropdownValue"))->property("text").toString(),
              QStringLiteral("Choose a color"));

    clickInItsWindow(*scene, visibleDescendant(field, QStringLiteral("searchableDropdownChevron")));
    QQuickItem* search = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        search = visibleDescendant(field, QStringLiteral("searchableDropdownSearchField"));
        return search != nullptr;
    }));
    EXPECT_EQ(search->property("placeholderText").toString(), QStringLiteral("Choose a color"));
    typeInto(*scene, search, QStringLiteral("Teal"));
    QTest::keyClick(search->window(), Qt::Key_Return);
    clickInItsWindow(*scene, visibleDescendant(field, QStringLiteral("searchableDropdownChevron")));
    scene->settle();
    EXPECT_FALSE(shell().runSetupFieldValuesByName.contains("Color")) << "a value the list does not hold is not taken";
    EXPECT_EQ(visibleDescendant(field, QStringLiteral("searchableDropdownValue"))->property("text").toString(),
              QStringLiteral("Choose a color"));
}

} // namespace
} // namespace quendral
