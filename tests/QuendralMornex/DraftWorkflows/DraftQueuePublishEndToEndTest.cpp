// The application object on a scratch data folder, with eBay (Trading, Media,
// Taxonomy, Browse) and OpenAI on loopback fakes: a Draft Builder run of two
// rows; the seller edits the first row's title and publishes that draft from
// the queue's action bar, confirming in the dialog. eBay receives one listing
// with the edited title and the addresses of the uploaded photos; the row
// leaves the queue, the published history holds the listing with its upload
// log, and no key or token reaches any file written.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishing.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ImageFixtures.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;

constexpr const char* queuePublishProviderKey = "sk-queue-publish-key-5e2a";
constexpr const char* editedTitle = "LEGO Classic 10696 Brick Box, Complete with Manual";

struct DraftQueuePublishEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    std::unique_ptr<QuendralMornexApp> app;

    DraftQueuePublishEndToEndTest()
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
    }

    ~DraftQueuePublishEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }
    const DraftOperationsViewState& operations() { return view().viewState().operationsState(); }

    /// The launched application with a signed-in seller on business
    /// policies, an OpenAI key and the run's answers scripted.
    void launchWithTheRunAnswered()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
        prepareSellerWithOpenAI(queuePublishProviderKey);
        queueRun.answer();
    }
    /// What the seller fills in of a queue draft in its editor before a
    /// publish: a quantity of one and a thick envelope's package.
    static void giveQuantityAndPackage(ListingEditorSnapshot& snapshot)
    {
        namespace Key = EbayDraftPublishFieldKey;
        snapshot.fieldValuesByName[std::string(Key::availableQuantity)] = "1";
        snapshot.fieldValuesByName[std::string(Key::packageType)] = "PackageThickEnvelope";
        snapshot.fieldValuesByName[std::string(Key::packageWeightValue)] = "2";
        snapshot.fieldValuesByName[std::string(Key::packageDimensionLength)] = "12";
        snapshot.fieldValuesByName[std::string(Key::packageDimensionWidth)] = "10";
        snapshot.fieldValuesByName[std::string(Key::packageDimensionHeight)] = "3";
    }
};

TEST_F(DraftQueuePublishEndToEndTest, AQueueDraftIsPublishedWithItsEditsAndLeavesTheQueue)
{
    launchWithTheRunAnswered();
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    const std::vector<Uuid> rows = test_support::DraftQueueRun::addRows(store(), now);
    store().runs()->runAllRows();
    ASSERT_TRUE(processEventsUntil([&] { return test_support::DraftQueueRun::runFinished(store()); }, 60s));
    ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(rows[0]).status, RowRunStatus::success)
        << store().lastErrorMessage().value_or("");

    // The seller finishes the brick box's draft in its editor: a better title, quantity and package.
    DraftWorkingCopies& copies = *view().draftWorkingCopies();
    const ListingEditorSnapshot unedited = *copies.originalPostRunDraftSnapshot(rows[0]);
    copies.editSavedDraftWorkingSnapshot(rows[0], unedited, [](ListingEditorSnapshot& snapshot) {
        snapshot.title = editedTitle;
        giveQuantityAndPackage(snapshot);
    });
    const auto prepared = view().draftPublishing()->postRunPreparedRow(rows[0]);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->snapshot.title, editedTitle);
    const SavedDraftListingReadiness readiness = view().draftPublishing()->bulkPublishReadiness(prepared->snapshot,
                                                                                                prepared->images);
    ASSERT_TRUE(readiness.isReady()) << (readiness.issues.empty() ? "" : readiness.issues.front());

    // The queue's action bar publishes the one draft; the dialog confirms it.
    view().draftWorkflows()->presentPostRunDraftPublishConfirmation(rows[0]);
    const auto dialog = view().dialogs()->presented(WorkspaceDialogs::Dialog::draftPublish);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message, "1 draft will be published.");
    view().dialogs()->press(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish), 0);
    ASSERT_TRUE(operations().draftPublishTask);
    ASSERT_TRUE(processEventsUntil([&] { return !operations().draftPublishTask; }, 90s));

    const auto requests = trading.requests("AddFixedPriceItem");
    ASSERT_EQ(requests.size(), 1U) << store().lastErrorMessage().value_or("") << " / "
                                   << operations().postRunDraftUploadStatusByRowID.at(rows[0]);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests.front(), "Item/Title"),
              std::vector<std::string>{editedTitle});
    std::vector<std::string> hosted;
    for (int number = 1; number <= static_cast<int>(media.uploads().size()); ++number)
        hosted.push_back(FakeEbayMedia::hostedURL(number));
    EXPECT_EQ(hosted.size(), 2U);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests.front(), "PictureDetails/PictureURL"), hosted);

    // The row left the queue; the other row stays.
    EXPECT_FALSE(store().photoLibrary()->rowWithID(rows[0]));
    EXPECT_TRUE(store().photoLibrary()->rowWithID(rows[1]));
    EXPECT_FALSE(operations().failedPostRunDraftPublishRowIDs.contains(rows[0]));
    EXPECT_EQ(operations().postRunDraftUploadStatusByRowID.at(rows[0]).rfind(
                  "Published listing " + std::string(listingID), 0),
              0U);
    EXPECT_FALSE(operations().draftPublishOverlayContext);
    EXPECT_TRUE(store().drafts()->savedDrafts().empty()) << "the draft made for the publish moved into the history";

    const auto published = draftFiles().loadPublishedDrafts();
    ASSERT_EQ(published.size(), 1U);
    ASSERT_FALSE(published.front().publishEvents.empty());
    const PublishedDraftPublishEvent& event = published.front().publishEvents.front();
    EXPECT_EQ(event.listingID, listingID);
    ASSERT_TRUE(event.uploadLogPath);
    EXPECT_TRUE(std::filesystem::is_regular_file(*event.uploadLogPath)) << *event.uploadLogPath;
    EXPECT_EQ(operations().postRunUploadLogPathByRowID.at(rows[0]), *event.uploadLogPath);
    const auto lines = uploadLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Result: SUCCESS"), lines.end());

    expectNoSecretInAnyFile();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(appFolder)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(files::readTextFile(entry.path()).find(queuePublishProviderKey), std::string::npos) << entry.path();
    }
}

// The model's colours for aspects that take only Black, Gray, Blue, White
// or Multicolor, through a real run, the queue's editor, readiness and a
// publish from the queue: a colour's spellings name it ("grey" goes to eBay
// as Gray), and a text naming no listed colour, or denying or doubting the
// one it names, is kept as the model wrote it and named by readiness, and
// its draft goes nowhere. Before, every one of these was stored and sent as
// Multicolor, with readiness silent because Multicolor is listed.
TEST_F(DraftQueuePublishEndToEndTest, AModelsColourNamingNoListedColourIsKeptAndNamedNeverSentAsMulticolor)
{
    launchWithTheRunAnswered();
    const std::string listed = R"("aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
        "aspectValues":[{"localizedValue":"Black"},{"localizedValue":"Gray"},{"localizedValue":"Blue"},
                        {"localizedValue":"White"},{"localizedValue":"Multicolor"}]})";
    taxonomy.setItemAspects("0", "19006",
                            R"({"aspects":[
      {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
      {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
      {"localizedAspectName":"Color",)" +
                                listed + R"(,
      {"localizedAspectName":"Main Color",)" +
                                listed + R"(,
      {"localizedAspectName":"Primary Color",)" +
                                listed + "]}");
    // Each row's photos are read for its own three colours, in row order.
    struct Colours {
        std::string color;
        std::string mainColor;
        std::string primaryColor;
    };
    const std::vector<Colours> answers = {
        {"grey", "Dark grey", "GRAY"},
        {"Gold", "Charcoal", "Clear"},
        {"Transparent", "Not blue", "It isn't red"},
        {"Blue? No.", "Hardly blue", "It isn\u00B4t blue"},
    };
    std::size_t fills = 0;
    std::size_t refinements = 0;
    std::size_t identifications = 0;
    openAI.setDefaultAnswer("chat", [&](const RecordedRequest& request) {
        namespace Run = test_support::draft_queue_run;
        const std::string& body = request.body;
        if (body.find("ebay_listing_description") != std::string::npos)
            return openAI.completion(Run::queueRefinement[std::min<std::size_t>(refinements++, 1)]);
        if (body.find("field_values") == std::string::npos) {
            if (body.find("category_path") != std::string::npos) return openAI.completion(Run::queueCategory);
            return openAI.completion(Run::queueIdentification[std::min<std::size_t>(identifications++, 1)]);
        }
        const Colours& colours = answers.at(std::min(fills++, answers.size() - 1));
        return openAI.completion(nlohmann::json{{"field_values",
                                                 {{"Brand", "LEGO"},
                                                  {"LEGO Set Number", "10696"},
                                                  {"Color", colours.color},
                                                  {"Main Color", colours.mainColor},
                                                  {"Primary Color", colours.primaryColor},
                                                  {"Condition", "used"},
                                                  {"Description", "LEGO, as shown."},
                                                  {"__Quendral Condition Confidence", "High"},
                                                  {"__Quendral Condition Evidence", "Light play wear."}}}}
                                     .dump());
    });
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    std::vector<ImageRow> rows;
    for (std::size_t rowIndex = 0; rowIndex < answers.size(); ++rowIndex) {
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        const std::string name = "colour-" + std::to_string(rowIndex) + ".jpg";
        files::writeAtomically(store().backings().imageFolder / name,
                               test::jpegPhoto(320, 240, 0.85, 31 + static_cast<int>(rowIndex)));
        row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
        rows.push_back(row);
    }
    store().photoLibrary()->setRows(rows);
    store().runs()->runAllRows();
    ASSERT_TRUE(processEventsUntil([&] { return test_support::DraftQueueRun::runFinished(store()); }, 60s));

    DraftWorkingCopies& copies = *view().draftWorkingCopies();
    const std::string allowed = "this category only allows: Black, Gray, Blue, White, Multicolor.";
    for (std::size_t rowIndex = 0; rowIndex < rows.size(); ++rowIndex) {
        const Uuid& rowID = rows[rowIndex].id;
        ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(rowID).status, RowRunStatus::success)
            << store().lastErrorMessage().value_or("");
        const Colours& colours = answers[rowIndex];
        SCOPED_TRACE(colours.color + " / " + colours.mainColor + " / " + colours.primaryColor);
        // The seller readies the rest of the draft in its editor.
        const ListingEditorSnapshot unedited = *copies.originalPostRunDraftSnapshot(rowID);
        copies.editSavedDraftWorkingSnapshot(rowID, unedited, giveQuantityAndPackage);
        const auto prepared = view().draftPublishing()->postRunPreparedRow(rowID);
        ASSERT_TRUE(prepared);
        const SavedDraftListingReadiness readiness = view().draftPublishing()->bulkPublishReadiness(prepared->snapshot,
                                                                                                    prepared->images);
        std::vector<std::string> named;
        for (const auto& [field, answer] :
             std::vector<std::pair<std::string, std::string>>{{"Color", colours.color},
                                                              {"Main Color", colours.mainColor},
                                                              {"Primary Color", colours.primaryColor}}) {
            // The editor holds the colour the answer names, else the answer as written.
            const std::string stored = prepared->snapshot.fieldValue(field);
            if (rowIndex == 0) {
                EXPECT_EQ(stored, "Gray") << field;
                continue;
            }
            EXPECT_EQ(stored, answer) << field << ": never Multicolor";
            named.push_back("Field '" + field + "' uses '" + answer + "', but " + allowed);
        }
        for (const std::string& sentence : named) {
            EXPECT_NE(std::find(readiness.issues.begin(), readiness.issues.end(), sentence), readiness.issues.end())
                << sentence << "\n"
                << text::join(readiness.issues, "\n");
        }
        EXPECT_EQ(readiness.isReady(), rowIndex == 0) << text::join(readiness.issues, "\n");
    }

    // The draft whose colours name Gray goes to eBay with Gray; one naming none goes nowhere.
    for (const std::size_t rowIndex : {std::size_t{0}, std::size_t{1}}) {
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        view().draftWorkflows()->presentPostRunDraftPublishConfirmation(rows[rowIndex].id);
        if (const auto dialog = view().dialogs()->presented(WorkspaceDialogs::Dialog::draftPublish)) {
            view().dialogs()->press(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish), 0);
            ASSERT_TRUE(processEventsUntil([&] { return !operations().draftPublishTask; }, 90s));
        }
        const auto requests = trading.requests("AddFixedPriceItem");
        if (rowIndex == 1) {
            EXPECT_EQ(requests.size(), sentBefore) << "a colour naming no listed colour is never sent";
            continue;
        }
        ASSERT_EQ(requests.size(), sentBefore + 1) << store().lastErrorMessage().value_or("");
        const auto names = FakeEbayTrading::requestElementTexts(requests.back(), "ItemSpecifics/NameValueList/Name");
        const auto values = FakeEbayTrading::requestElementTexts(requests.back(), "ItemSpecifics/NameValueList/Value");
        ASSERT_EQ(names.size(), values.size());
        for (const char* field : {"Color", "Main Color", "Primary Color"}) {
            const auto found = std::find(names.begin(), names.end(), field);
            ASSERT_NE(found, names.end()) << field;
            EXPECT_EQ(values.at(static_cast<std::size_t>(found - names.begin())), "Gray") << field;
        }
    }
}

} // namespace
} // namespace quendral
