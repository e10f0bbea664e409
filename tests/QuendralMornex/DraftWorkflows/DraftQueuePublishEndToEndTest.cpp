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
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"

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
};

TEST_F(DraftQueuePublishEndToEndTest, AQueueDraftIsPublishedWithItsEditsAndLeavesTheQueue)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    signIn();
    cacheAccountData();
    UserProfile profile = store().profile();
    profile.openAIAPIKey = queuePublishProviderKey;
    profile.selectedLLMProvider = LLMProvider::openAI;
    store().setProfile(profile);
    queueRun.answer();
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    const std::vector<Uuid> rows = test_support::DraftQueueRun::addRows(store(), now);
    store().runs()->runAllRows();
    ASSERT_TRUE(processEventsUntil([&] { return test_support::DraftQueueRun::runFinished(store()); }, 60s));
    ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(rows[0]).status, RowRunStatus::success)
        << store().lastErrorMessage().value_or("");

    // The seller finishes the brick box's draft in its editor: a better title, quantity and package.
    namespace Key = EbayDraftPublishFieldKey;
    DraftWorkingCopies& copies = *view().draftWorkingCopies();
    const ListingEditorSnapshot unedited = *copies.originalPostRunDraftSnapshot(rows[0]);
    copies.editSavedDraftWorkingSnapshot(rows[0], unedited, [](ListingEditorSnapshot& snapshot) {
        snapshot.title = editedTitle;
        snapshot.fieldValuesByName[std::string(Key::availableQuantity)] = "1";
        snapshot.fieldValuesByName[std::string(Key::packageType)] = "PackageThickEnvelope";
        snapshot.fieldValuesByName[std::string(Key::packageWeightValue)] = "2";
        snapshot.fieldValuesByName[std::string(Key::packageDimensionLength)] = "12";
        snapshot.fieldValuesByName[std::string(Key::packageDimensionWidth)] = "10";
        snapshot.fieldValuesByName[std::string(Key::packageDimensionHeight)] = "3";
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

} // namespace
} // namespace quendral
