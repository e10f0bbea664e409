// Fill Blank Specifics as a seller meets it, through the application object,
// the real store and the OpenAI client against the fake provider: a saved
// draft with three photos and two blank required item specifics, and a row
// of the last run. The photo choice card opens with every photo ticked;
// unticking one and confirming sends only the others, in the draft's (or the row's) order; the filled
// values become the working copy, which only the autosave writes; the alert
// names the count and the usage report is stored.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"
#include "QuendralMornex/Store/SellerWithModelTestFixture.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/SpecificsFill/ListingFillPhotoSelectionCoordinator.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Shapes = std::vector<std::string>;

// Runs a fill of blank item specifics through a whole application object, with one model answer
// queued in advance. A test calls launch first, puts a draft or a run row in the store, opens the
// photo choice, then goes through untickAndFill and waitForFill before it reads any result. Three
// places are then compared: the request the fake provider recorded, the working copy in memory and
// the drafts on disk.
struct DraftSpecificsFillEndToEndTest : test_support::SellerWithModelTestFixture {
    std::unique_ptr<QuendralMornexApp> app;

    DraftSpecificsFillEndToEndTest()
    {
        // A fixed clock value, so the import and run times that the row test takes from it are the
        // same on every run.
        now = *date::parseIso8601("2027-01-15T08:00:00Z");
        // The library is shared rather than owned by the application, so it is set up before
        // launch builds one. It is pointed at a folder that nothing here creates, and the callback
        // drops whatever text it is given.
        EbayCategoryPolicyLibrary::configureShared(dataFolder.path() / "no-resources", [](const std::string&) {});
    }
    ~DraftSpecificsFillEndToEndTest() override
    {
        // The fixture was handed the application's store in launch. It lets go first, because the
        // other order would leave it holding a store whose application is already destroyed.
        adoptStore(nullptr);
        app.reset();
    }

    void launch()
    {
        // The update controller is aimed at this machine itself, so its check does not go out to
        // the internet during a test.
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        // From here store() is the application's own store, so rows and results set through it are
        // the ones the controllers under test read.
        adoptStore(app->store());
        signInSellerWithKeys();
        // Brand and Type, both required, were blank; the model fills both.
        openAI.enqueue("chat", openAI.completion(R"({"field_values": {"Brand": "Acme", "Type": "desk lamp"}})",
                                                 {.promptTokens = 1800, .completionTokens = 40}));
    }

    // These accessors go through app on each call, so they may be used only after launch, and an
    // assertion made after an update reads the current state.
    ContentView& view() { return *app->contentView(); }
    DraftSpecificsFill& fill() { return *view().draftSpecificsFill(); }
    const DraftOperationsViewState& operations() { return view().viewState().operationsState(); }

    /// Three photos told apart by their shape: wide, tall, square.
    static void writeThreePhotos(const fs::path& folder)
    {
        fs::create_directories(folder);
        // Only the proportions matter: 320 by 200 reads back as wide, 200 by 320 as tall and equal
        // sides as square. They survive a proportional resize or a new encoding, where a
        // comparison of bytes would not.
        files::writeAtomically(folder / "wide.jpg", test::jpegPhoto(320, 200));
        files::writeAtomically(folder / "tall.jpg", test::jpegPhoto(200, 320));
        files::writeAtomically(folder / "square.jpg", test::jpegPhoto(260, 260));
    }

    /// The shapes of the photos the one chat request carried, in order.
    Shapes sentPhotoShapes()
    {
        Shapes shapes;
        const auto bodies = openAI.chatRequestBodies();
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The next line therefore has to leave before front() is called on an empty list.
        EXPECT_EQ(bodies.size(), 1u);
        if (bodies.empty()) return shapes;
        // Searching the serialized text avoids knowing where in the request the images are nested.
        // Arrays keep their order when dumped, so photos listed in one array are found in the
        // order they were sent.
        const std::string body = bodies.front().dump();
        const std::string marker = ";base64,";
        for (std::size_t at = body.find("data:image"); at != std::string::npos; at = body.find("data:image", at + 1)) {
            // Skips the media type and takes the text up to the closing quote, which base64 never
            // contains. With "data:image/jpeg;base64,AAAA" at the start of the text, at is 1, the
            // marker is found at 16, start is 24 and end is 28, which leaves AAAA.
            const std::size_t start = body.find(marker, at) + marker.size();
            const std::size_t end = body.find('"', start);
            const QImage image = QImage::fromData(
                QByteArray::fromBase64(QByteArray::fromStdString(body.substr(start, end - start))));
            // A failed decode gives a null image with both sides 0, which the comparison below
            // would count as square.
            EXPECT_FALSE(image.isNull());
            shapes.push_back(image.width() > image.height()   ? "wide"
                             : image.width() < image.height() ? "tall"
                                                              : "square");
        }
        return shapes;
    }

    /// The seller unticks `photoID` in the open photo choice card and presses Fill.
    void untickAndFill(const Uuid& photoID)
    {
        const auto context = operations().draftFillPhotoSelectionContext;
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(context);
        std::vector<SavedDraftImage> images;
        for (const DraftFillPhotoSelectionPhoto& photo : context->photos) images.push_back(photo.image);
        EXPECT_EQ(operations().draftFillSelectedImageIDs, ListingFillPhotoSelectionCoordinator::allImageIDs(images))
            << "every photo is ticked when the choice opens";
        const auto at = std::find_if(images.begin(), images.end(),
                                     [&](const SavedDraftImage& image) { return image.id == photoID; });
        ASSERT_NE(at, images.end());
        FillPhotoChoice& choice = *view().draftFillPhotoChoice();
        // The card toggles by position, not by ID. The images were collected in the context's
        // order, so the distance from the start is the position the card expects.
        choice.toggle(static_cast<int>(at - images.begin()));
        EXPECT_FALSE(operations().draftFillSelectedImageIDs.contains(photoID));
        choice.confirm();
    }

    // Processes events until no saved draft and no run row is marked as filling, so both tests can
    // share it. The sets are also empty when nothing was started, so call it only after confirm
    // and check the outcome separately.
    bool waitForFill()
    {
        return processEventsUntil(
            [&] {
                return operations().fillingSavedDraftSpecificsIDs.empty() &&
                       operations().fillingPostRunDraftSpecificsRowIDs.empty();
            },
            60s);
    }

    void expectOneUsageReport()
    {
        const auto& reports = store().runs()->runUsageReports();
        // Fatal, because the lines below index the first report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].runTypeID, "fill-blank-specifics");
        // 1800 is the prompt token count given with the answer queued in launch, so this follows
        // the figure from the provider's reply into the store.
        EXPECT_EQ(reports[0].billableInputTokens, 1800);
    }
};

TEST_F(DraftSpecificsFillEndToEndTest, ASavedDraftIsFilledFromTheTickedPhotosIntoItsWorkingCopy)
{
    launch();
    writeThreePhotos(photoFolder());
    SavedListingDraft lamp = draft("Brass Desk Lamp", {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "wide.jpg", 0),
                                                       SavedDraftImage(Uuid::random(), "IMG_2.jpg", "tall.jpg", 0),
                                                       SavedDraftImage(Uuid::random(), "IMG_3.jpg", "square.jpg", 0)});
    lamp.identifiedItem = "brass lamp";
    lamp.editorSnapshot.categoryID = "112581";
    lamp.editorSnapshot.categoryPath = "Home & Garden > Lamps";
    lamp.editorSnapshot.condition = "Used";
    lamp.editorSnapshot.requiredFieldNames = {"Brand", "Type"};
    // A required name with no entry counts as blank, so Brand and Type are both open and the
    // messages below report 2.
    lamp.editorSnapshot.fieldValuesByName = {};
    seed({lamp});

    DraftFillPhotoSelectionContext choice;
    choice.target = DraftFillPhotoSelectionTarget::savedDraft(lamp.id);
    for (const SavedDraftImage& image : lamp.images) {
        // The stored filename, not the IMG name, leads to the file that writeThreePhotos put in
        // this folder.
        choice.photos.push_back({.image = image, .imageFilePath = photoFolder() / image.storedFilename});
    }
    fill().presentDraftFillPhotoSelection(choice);
    untickAndFill(lamp.images[1].id);
    EXPECT_FALSE(operations().draftFillPhotoSelectionContext) << "the choice closes as the fill starts";
    ASSERT_TRUE(waitForFill());

    // The photo at index 1, the tall one, was unticked; the other two keep their order.
    EXPECT_EQ(sentPhotoShapes(), (Shapes{"wide", "square"}));
    const ListingEditorSnapshot working = view().draftWorkingCopies()->savedDraftSnapshot(lamp.id, {});
    EXPECT_EQ(working.fieldValuesByName.at("Brand"), "Acme");
    // The model answered "desk lamp" in lower case; the fill capitalizes the words before the
    // value reaches the working copy.
    EXPECT_EQ(working.fieldValuesByName.at("Type"), "Desk Lamp");
    // Checked straight after the wait, before the test processes more events and gives the
    // autosave its turn.
    ASSERT_EQ(onDisk().size(), 1u);
    EXPECT_TRUE(onDisk()[0].editorSnapshot.fieldValuesByName.empty()) << "not saved before the autosave";
    EXPECT_TRUE(fill().hasResultAlert());
    EXPECT_EQ(fill().resultAlertTitle().toStdString(), "Specifics Filled");
    EXPECT_EQ(fill().resultAlertMessage().toStdString(), "Filled 2 blank item specifics for Brass Desk Lamp.");
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id),
              "Filled 2 blank item specifics for Brass Desk Lamp. Review and save the draft.");
    expectOneUsageReport();

    // The autosave writes the filled values a moment later.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            // Flushed on every pass, since the autosave may queue its write during any of them and
            // the disk is read right after.
            store().drafts()->files().flushSavedDraftWrites();
            return onDisk().size() == 1 && onDisk()[0].editorSnapshot.fieldValuesByName.contains("Type");
        },
        10s));
    EXPECT_EQ(onDisk()[0].editorSnapshot.fieldValuesByName.at("Brand"), "Acme");
}

TEST_F(DraftSpecificsFillEndToEndTest, ARowOfTheLastRunIsFilledFromItsTickedPhotosInRowOrder)
{
    launch();
    // A run row's photos are read from the store's own image folder, so the files are written
    // there.
    const fs::path library = store().backings().imageFolder;
    writeThreePhotos(library);
    ImageRow row;
    row.id = Uuid::random();
    row.images = {ImportedImage(Uuid::random(), "IMG_1.jpg", "wide.jpg", now),
                  ImportedImage(Uuid::random(), "IMG_2.jpg", "tall.jpg", now),
                  ImportedImage(Uuid::random(), "IMG_3.jpg", "square.jpg", now)};
    store().photoLibrary()->setRows({row});
    RowRunResult result;
    result.rowID = row.id;
    result.status = RowRunStatus::success;
    result.identifiedItem = "Brass desk lamp";
    // The title differs from the identified item only in its capital D, and the messages below
    // show that the title is the one used.
    result.ebayTitleSuggestion = "Brass Desk Lamp";
    result.ebayCategoryID = "112581";
    result.ebayCategoryPath = "Home & Garden > Lamps";
    // A run result carries the required names as one comma-separated text, where a saved draft has
    // a list. Both names must be split out of it for the count to reach 2.
    result.ebayCategoryRequiredFields = "Brand, Type";
    result.ebayConditionGuess = "Used";
    result.runAt = now;
    store().photoLibrary()->setRowRunResultsByRowID({{row.id, result}});

    // Here the workflow controller builds the context from the row and its run result, where the
    // saved draft test builds its own.
    view().draftWorkflows()->presentFillBlankSpecificsPhotoSelectionForPostRunDraft(row);
    ASSERT_TRUE(operations().draftFillPhotoSelectionContext);
    // The choice lists the photos in another order than the row's: the row's order is what is sent.
    auto reordered = *operations().draftFillPhotoSelectionContext;
    // The card now lists square, tall, wide. Tall stays at position 1 in either order, so the same
    // photo is unticked.
    std::reverse(reordered.photos.begin(), reordered.photos.end());
    view().viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftFillPhotoSelectionContext = reordered; });
    untickAndFill(row.images[1].id);
    ASSERT_TRUE(waitForFill());

    // Had the card's order been used, this would be square, then wide.
    EXPECT_EQ(sentPhotoShapes(), (Shapes{"wide", "square"}));
    // The working copy of a run row's draft is kept under the row's ID.
    const ListingEditorSnapshot working = view().draftWorkingCopies()->savedDraftSnapshot(row.id, {});
    EXPECT_EQ(working.fieldValuesByName.at("Brand"), "Acme");
    EXPECT_EQ(working.fieldValuesByName.at("Type"), "Desk Lamp");
    EXPECT_EQ(fill().resultAlertMessage().toStdString(), "Filled 2 blank item specifics for Brass Desk Lamp.");
    EXPECT_EQ(operations().postRunDraftUploadStatusByRowID.at(row.id),
              "Filled 2 blank item specifics for Brass Desk Lamp. Review and save or publish.");
    expectOneUsageReport();
}

} // namespace
} // namespace quendral
