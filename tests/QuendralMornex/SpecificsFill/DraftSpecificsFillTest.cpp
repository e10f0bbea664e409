// Fill Blank Specifics for saved and post-run drafts over the real store, an
// OpenAI model and eBay's taxonomy on loopback fakes: the photo choice opening
// and closing, the status lines and alerts of both kinds of draft, failures,
// a draft gone before its fill, and a second fill of a busy draft.

#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Store/SellerWithModelTestFixture.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::processEventsUntil;

// Runs fills of blank item specifics from start to finish, with the fixture playing the part of
// the editors: the wiring reads a draft's listing from one map and writes the filled listing back
// to it. A test signs in, builds the fill, seeds a saved draft or a run row, scripts the model's
// answer and then starts the fill. Starting it only claims the draft; the rest happens on the
// event loop. So the tests wait for both in-progress sets in the view state to empty before they
// read status lines, alerts and working copies.
struct DraftSpecificsFillTest : test_support::SellerWithModelTestFixture {
    MainViewState view;
    /// The editors' working copies, as the main view keeps them.
    std::map<Uuid, ListingEditorSnapshot> workingCopies;
    // The fallback listing handed over with each write-back, under the same id as the working
    // copy. A missing entry shows that no fill wrote to that draft.
    std::map<Uuid, ListingEditorSnapshot> comparedWith;
    // Null until makeFill() runs. It is declared after the two maps its callbacks use, so it is
    // destroyed before them.
    std::unique_ptr<DraftSpecificsFill> fill;

    // GoogleTest builds a new fixture for each test, so the clock and the shared policy library
    // are set again before each test body.
    DraftSpecificsFillTest()
    {
        // A fixed time keeps runs alike; seedRow() stamps its imported photos with it.
        now = *date::parseIso8601("2027-01-15T08:00:00Z");
        // Nothing in this fixture creates that folder, and the empty callback drops whatever the
        // library reports.
        EbayCategoryPolicyLibrary::configureShared(dataFolder.path() / "no-resources", [](const std::string&) {});
    }

    // Each test calls this after signing in. The callbacks look at the fixture's members when they
    // are called, not when the fill is built, so a test can still change workingCopies or shown
    // afterwards. The post-run fallback has a title of its own, "Unedited Lamp", so a test can
    // recognise it as the listing compared with.
    void makeFill()
    {
        fill = std::make_unique<DraftSpecificsFill>(
            view, store(),
            DraftSpecificsFill::Wiring{
                .savedDraftSnapshot =
                    [this](const Uuid& id, const ListingEditorSnapshot& fallback) {
                        // A draft nobody has edited has no entry, and its fallback is filled
                        // instead. The first test relies on this: it starts a fill without putting
                        // in a working copy.
                        const auto found = workingCopies.find(id);
                        return found == workingCopies.end() ? fallback : found->second;
                    },
                .setSavedDraftWorkingSnapshot =
                    [this](const Uuid& id, const ListingEditorSnapshot& snapshot,
                           const ListingEditorSnapshot& fallback) {
                        // The two listings go into separate maps because the fill's result and its
                        // baseline are checked separately; writing only the result would hide a
                        // wrong baseline.
                        workingCopies[id] = snapshot;
                        comparedWith[id] = fallback;
                    },
                .postRunFallbackSnapshot = [](const RowRunResult&) { return lampSnapshot("Unedited Lamp"); },
                .draftEditorLLMProvider = [](const Uuid&) { return std::optional<LLMProvider>(LLMProvider::openAI); },
                .shownDraftID = [this] { return shown; },
            });
    }

    // The draft on screen, or none until a test sets it. isShownDraftFilling() gets it through the
    // wiring.
    std::optional<Uuid> shown;

    /// A desk lamp whose required Type and optional Finish are blank.
    static ListingEditorSnapshot lampSnapshot(const std::string& title = "Brass Desk Lamp")
    {
        ListingEditorSnapshot snapshot;
        snapshot.title = title;
        // A category must be set, or the fill stops before it asks the model, as the test of the
        // failure line shows with a blank one.
        snapshot.categoryID = "112581";
        snapshot.categoryPath = "Home & Garden > Lamps";
        snapshot.condition = "Used";
        // Brand has a value below and the condition is set in its own member, so Type and Finish
        // are what is left to fill. That is why an answer with both is reported as 2 fields, not
        // 3.
        snapshot.requiredFieldNames = {"Brand", "Type", "Condition"};
        snapshot.optionalFieldNames = {"Finish"};
        snapshot.fieldValuesByName = {{"Brand", "Acme"}};
        return snapshot;
    }

    /// What the model answers from now on (every blank field, an empty text for one it cannot tell).
    void answer(const std::string& fieldValues)
    {
        // The text is pasted in as it stands, so it must be a complete JSON object: {"Type": ""}
        // becomes {"field_values": {"Type": ""}}.
        const ScriptedResponse completion = openAI.completion(R"({"field_values": )" + fieldValues + "}");
        // The handler keeps its own copy of the completion, since it is called long after this
        // function has returned. It serves every chat request until another default replaces it.
        openAI.setDefaultAnswer("chat", [completion](const RecordedRequest&) { return completion; });
    }

    // Stores a draft with one real photo on disk. The listing and the identified item are set
    // before seed(), so the stored draft and the returned copy agree. Calling it again writes the
    // same front.jpg over but gives the image a new id.
    SavedListingDraft seedLamp(const std::string& title = "Brass Desk Lamp")
    {
        fs::create_directories(photoFolder());
        files::writeAtomically(photoFolder() / "front.jpg", test::jpegPhoto(320, 240));
        SavedListingDraft lamp = draft(title, {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0)});
        lamp.editorSnapshot = lampSnapshot(title);
        // Names the draft in messages when the listing's title is blank.
        lamp.identifiedItem = "brass lamp";
        seed({lamp});
        return lamp;
    }

    /// A row of the last run with two photos and a successful result.
    ImageRow seedRow()
    {
        // The photo files go under the library's image folder with the same stored names the row's
        // images carry, so the fill can find and read them.
        const fs::path library = store().backings().imageFolder;
        fs::create_directories(library);
        files::writeAtomically(library / "a.jpg", test::jpegPhoto(320, 240));
        files::writeAtomically(library / "b.jpg", test::jpegPhoto(240, 320));
        ImageRow row;
        row.id = Uuid::random();
        row.images = {ImportedImage(Uuid::random(), "A.jpg", "a.jpg", now),
                      ImportedImage(Uuid::random(), "B.jpg", "b.jpg", now)};
        store().photoLibrary()->setRows({row});
        // A post-run draft needs this result as well as its row; without it the fill answers
        // "Draft group not found."
        RowRunResult result;
        result.status = RowRunStatus::success;
        // The small "d" and "l" differ from the listing title "Brass Desk Lamp", so a message
        // shows which of the two names it used.
        result.identifiedItem = "Brass desk lamp";
        store().photoLibrary()->setRowRunResultsByRowID({{row.id, result}});
        return row;
    }

    // The file paths are left empty because nothing is drawn here. Many tests also pass no photos,
    // as the ones to fill from are given separately to performDraftFillPhotoSelection().
    static DraftFillPhotoSelectionContext choiceFor(DraftFillPhotoSelectionTarget target,
                                                    const std::vector<SavedDraftImage>& photos)
    {
        DraftFillPhotoSelectionContext context;
        context.target = target;
        for (const SavedDraftImage& image : photos) context.photos.push_back({.image = image, .imageFilePath = {}});
        context.emptyStateDescription = "Add photos to this draft first.";
        return context;
    }

    // Ids and stored names carry over unchanged, so the converted photos still match the row's
    // images and their files.
    static std::vector<SavedDraftImage> asDraftImages(const ImageRow& row)
    {
        std::vector<SavedDraftImage> images;
        for (const ImportedImage& image : row.images) {
            images.emplace_back(image.id, image.originalFilename, image.storedFilename, 0);
        }
        return images;
    }

    const DraftOperationsViewState& operations() const { return view.operationsState(); }

    // Waits for both kinds of draft, so two fills running side by side must both end. It is also
    // true at once when no fill was started, so a test that must prove a start checks the
    // in-progress set first. False means the wait ran out.
    bool waitForIdle()
    {
        return processEventsUntil([&] {
            return operations().fillingSavedDraftSpecificsIDs.empty() &&
                   operations().fillingPostRunDraftSpecificsRowIDs.empty();
        });
    }
};

// Begins with leftovers of an earlier choice, to prove that opening a choice replaces them and
// does not add to them.
TEST_F(DraftSpecificsFillTest, OpeningTheChoiceTicksEveryPhotoAndAFillClosesIt)
{
    signInSellerWithKeys();
    makeFill();
    const SavedListingDraft lamp = seedLamp();
    // Its file is never written: this photo is offered and ticked, but not passed on to the fill.
    const SavedDraftImage second(Uuid::random(), "IMG_2.jpg", "back.jpg", 0);
    view.updateOperationsState([](DraftOperationsViewState& state) {
        // This id belongs to no photo on offer, so the exact comparison of the ticked set below
        // fails if an old tick survives.
        state.draftFillSelectedImageIDs = {Uuid::random()};
        state.draftFillPhotoSelectionErrorMessage = "Select at least one photo before running Fill Blank Specifics.";
    });
    const auto context = choiceFor(DraftFillPhotoSelectionTarget::savedDraft(lamp.id), {lamp.images[0], second});

    fill->presentDraftFillPhotoSelection(context);
    EXPECT_EQ(operations().draftFillPhotoSelectionContext, context);
    EXPECT_EQ(operations().draftFillSelectedImageIDs, (std::set<Uuid>{lamp.images[0].id, second.id}));
    EXPECT_FALSE(operations().draftFillPhotoSelectionErrorMessage);

    answer(R"({"Type": "desk lamp", "Finish": "Polished brass"})");
    // Passes one of the two ticked photos. The checks that follow run before any event is
    // processed, so closing the choice, clearing the ticks and claiming the draft must all happen
    // inside this call.
    fill->performDraftFillPhotoSelection(context, {lamp.images[0]});
    EXPECT_FALSE(operations().draftFillPhotoSelectionContext);
    EXPECT_TRUE(operations().draftFillSelectedImageIDs.empty());
    EXPECT_TRUE(operations().fillingSavedDraftSpecificsIDs.contains(lamp.id)) << "claimed at once";
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(openAI.requestCount("chat"), 1u);
}

// Runs five fills with one DraftSpecificsFill, covering plural, singular and zero counts, both
// kinds of draft, and the name used when the title is blank.
TEST_F(DraftSpecificsFillTest, AFinishedFillReportsItsCountInTheStatusLineAndTheAlert)
{
    // title is the working copy's title, not the stored draft's. postRun selects which kind of
    // draft is seeded and which status map is read.
    struct Case {
        const char* name;
        std::string title;
        bool postRun;
        std::string modelAnswer;
        std::string status;
        std::string alertTitle;
        std::string alertMessage;
    };
    // In the second case the title is a single space and Finish comes back empty. One field
    // counts, so the wording is "specific", and the name falls back to the draft's identified
    // item, "brass lamp". The last case does the same with the run result's "Brass desk lamp" and
    // a count of zero, which changes both the status line and the alert title.
    const std::vector<Case> cases = {
        {"two fields", "Brass Desk Lamp", false, R"({"Type": "desk lamp", "Finish": "Polished brass"})",
         "Filled 2 blank item specifics for Brass Desk Lamp. Review and save the draft.", "Specifics Filled",
         "Filled 2 blank item specifics for Brass Desk Lamp."},
        {"one field, blank title", " ", false, R"({"Type": "desk lamp", "Finish": ""})",
         "Filled 1 blank item specific for brass lamp. Review and save the draft.", "Specifics Filled",
         "Filled 1 blank item specific for brass lamp."},
        {"nothing", "Brass Desk Lamp", false, R"({"Type": "", "Finish": ""})",
         "No blank item specifics changed for Brass Desk Lamp.", "No Specifics Filled",
         "No blank item specifics were updated for Brass Desk Lamp."},
        {"post-run, one field", "Brass Desk Lamp", true, R"({"Type": "", "Finish": "Polished brass"})",
         "Filled 1 blank item specific for Brass Desk Lamp. Review and save or publish.", "Specifics Filled",
         "Filled 1 blank item specific for Brass Desk Lamp."},
        {"post-run, blank title", "", true, R"({"Type": "", "Finish": ""})",
         "No blank item specifics changed for Brass desk lamp.", "No Specifics Filled",
         "No blank item specifics were updated for Brass desk lamp."},
    };
    signInSellerWithKeys();
    makeFill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.modelAnswer);
        Uuid id;
        ListingEditorSnapshot editing = lampSnapshot(c.title);
        if (c.postRun) {
            const ImageRow row = seedRow();
            id = row.id;
            // Set before the fill starts, so the fill reads the case's title and not the row's
            // fallback listing.
            workingCopies[id] = editing;
            fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::postRunDraft(id), {}),
                                                 asDraftImages(row));
        } else {
            // The stored title differs from each case's title, so the baseline check below can
            // tell the stored draft from the working copy.
            const SavedListingDraft lamp = seedLamp("Stored Title");
            id = lamp.id;
            workingCopies[id] = editing;
            fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::savedDraft(id), {}),
                                                 lamp.images);
        }
        // Every status line the draft shows, in order.
        std::vector<std::string> shownStatuses;
        // The signal comes for any change to the operations state, so empty and repeated lines are
        // skipped. The line is read through statusMessage(), which finds it from the id alone for
        // both kinds of draft.
        const QMetaObject::Connection watching = QObject::connect(&view, &MainViewState::operationsStateChanged, [&] {
            const std::string status = fill->statusMessage(QString::fromStdString(id.uuidString())).toStdString();
            if (!status.empty() && (shownStatuses.empty() || shownStatuses.back() != status)) {
                shownStatuses.push_back(status);
            }
        });
        ASSERT_TRUE(waitForIdle());
        // The watcher refers to locals of this round, so it is removed before they go out of
        // scope.
        QObject::disconnect(watching);
        // Comparing the whole list also proves that no other line was shown between the start and
        // the outcome.
        EXPECT_EQ(shownStatuses,
                  (std::vector<std::string>{"Analyzing photos and filling blank item specifics...", c.status}));
        // Saved drafts and run rows keep their lines in separate maps, keyed by draft id and row
        // id.
        const auto& statuses = c.postRun ? operations().postRunDraftUploadStatusByRowID
                                         : operations().draftUploadStatusByDraftID;
        EXPECT_EQ(statuses.at(id), c.status);
        EXPECT_EQ(fill->resultAlertTitle().toStdString(), c.alertTitle);
        EXPECT_EQ(fill->resultAlertMessage().toStdString(), c.alertMessage);
        // The filled listing is the working copy, compared with the stored draft or the row's unedited one.
        EXPECT_EQ(workingCopies.at(id).title, c.title);
        EXPECT_EQ(comparedWith.at(id).title, c.postRun ? "Unedited Lamp" : "Stored Title");
        // The same fill serves the next case, so the alert is dismissed here and each round begins
        // without one.
        fill->dismissResultAlert();
        EXPECT_FALSE(fill->hasResultAlert());
    }
}

// The fill stops at its check of the provider's key, so it must end with no request sent and
// nothing written back.
TEST_F(DraftSpecificsFillTest, AFailedFillLeavesTheWorkingCopyAndSaysWhyOnTheStatusLineAlone)
{
    signInSellerWithKeys("");
    makeFill();
    const SavedListingDraft lamp = seedLamp();
    workingCopies[lamp.id] = lampSnapshot();
    // Plants an alert as if an earlier fill had succeeded, to show that starting a new one removes
    // it.
    view.updateOperationsState([&](DraftOperationsViewState& state) {
        state.draftSpecificsFillResultAlertContext = DraftSpecificsFillResultAlertContext("Old", 1, Uuid::random());
    });

    fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::savedDraft(lamp.id), {}),
                                         lamp.images);
    ASSERT_TRUE(waitForIdle());

    const std::string status = operations().draftUploadStatusByDraftID.at(lamp.id);
    EXPECT_EQ(status, "Fill blank specifics failed: Add OpenAI API Key in Profile before filling blank item "
                      "specifics.")
        << "the check's own sentence, with no transport prefix";
    EXPECT_FALSE(store().lastErrorMessage()) << "the window's alert does not say it again";
    EXPECT_FALSE(fill->hasResultAlert()) << "the last fill's alert goes when the next starts";
    EXPECT_EQ(workingCopies.at(lamp.id), lampSnapshot());
    // The comparison above would also pass if the unchanged listing had been written back; this
    // shows the write-back never ran.
    EXPECT_FALSE(comparedWith.contains(lamp.id));
    EXPECT_EQ(openAI.requestCount("chat"), 0u);
}

// Both answers are provider errors that would be retried, and the seller must see a plain sentence
// in place of the error itself. Each text is compared whole, so any added code or prefix fails the
// test.
TEST_F(DraftSpecificsFillTest, AFillTheProvidersTroubleOrItsLimitEndsIsToldInTheSellersWords)
{
    // The retries' waits pass at once.
    llmRetrySleep = [](std::chrono::duration<double>) {};
    signInSellerWithKeys();
    makeFill();
    const SavedListingDraft lamp = seedLamp();
    workingCopies[lamp.id] = lampSnapshot();
    const struct {
        const char* name;
        std::function<ScriptedResponse()> answer;
        const char* status;
    } cases[] = {
        {"429", [this] { return openAI.rateLimited(1); },
         "Fill blank specifics failed: OpenAI is limiting requests right now. Wait a minute and try again."},
        {"500", [this] { return openAI.serverError(); },
         "Fill blank specifics failed: OpenAI is having trouble right now. Try again in a few minutes."},
    };
    // Both rounds use the same draft. The second can start only if the first failure released its
    // claim, and its line must replace the first one's.
    for (const auto& c : cases) {
        // Every attempt meets the same answer.
        openAI.setDefaultAnswer("chat", [answer = c.answer()](const RecordedRequest&) { return answer; });
        fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::savedDraft(lamp.id), {}),
                                             lamp.images);
        ASSERT_TRUE(waitForIdle()) << c.name;
        EXPECT_EQ(operations().draftUploadStatusByDraftID.at(lamp.id), c.status) << c.name;
        EXPECT_EQ(workingCopies.at(lamp.id), lampSnapshot()) << c.name;
    }
}

// A failure that names what to set (a category, the provider's key) leaves
// the status line once the seller sets it; a later line is never taken away.
TEST_F(DraftSpecificsFillTest, AFailureLineGoesOnceTheSellerSetsWhatItNamed)
{
    signInSellerWithKeys("");
    makeFill();
    const SavedListingDraft lamp = seedLamp();
    ListingEditorSnapshot uncategorised = lampSnapshot();
    // A category of spaces counts as none.
    uncategorised.categoryID = " ";
    workingCopies[lamp.id] = uncategorised;
    const auto status = [&] {
        const auto& statuses = operations().draftUploadStatusByDraftID;
        const auto found = statuses.find(lamp.id);
        return found == statuses.end() ? std::string("<none>") : found->second;
    };
    // The editor's own edit of the draft, as a keystroke or a pick announces it.
    const auto edit = [&](const ListingEditorSnapshot& snapshot) {
        // The working copy is what the next fill reads; the view state change below announces the
        // edit. The copy is updated first, so whoever reacts to the change finds the new listing
        // in place.
        workingCopies[lamp.id] = snapshot;
        view.updateDraftsState([&](DraftsViewState& state) { state.savedDraftSnapshotEditsByID[lamp.id] = snapshot; });
    };

    fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::savedDraft(lamp.id), {}),
                                         lamp.images);
    ASSERT_TRUE(waitForIdle());
    // The key is missing at this point too, so this also fixes the order of the checks: category
    // first, then key.
    EXPECT_TRUE(status().ends_with("Select a valid eBay category before filling item specifics.")) << status();
    ListingEditorSnapshot retitled = uncategorised;
    retitled.title = "Brass Desk Lamp, Green Shade";
    edit(retitled);
    EXPECT_NE(status(), "<none>") << "another field's edit leaves it";
    edit(lampSnapshot());
    EXPECT_EQ(status(), "<none>") << "a category set answers it";

    // The key it names next: set in the profile, the line goes.
    fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::savedDraft(lamp.id), {}),
                                         lamp.images);
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(status().ends_with("Add OpenAI API Key in Profile before filling blank item specifics.")) << status();
    // A copy, so changing the key does nothing until setProfile(). The line must then go within
    // that call, as no events are processed before the next check.
    UserProfile profile = store().profile();
    profile.openAIAPIKey = "sk-seller";
    store().setProfile(profile);
    EXPECT_EQ(status(), "<none>");

    // A line written since (a save) stays when the category comes.
    profile.openAIAPIKey = "";
    // Puts back the conditions of the first failure, so the next fill again ends with the line
    // about the category.
    store().setProfile(profile);
    edit(uncategorised);
    fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::savedDraft(lamp.id), {}),
                                         lamp.images);
    ASSERT_TRUE(waitForIdle());
    // Replaces the failure line with one the fill did not write. The edit that follows would have
    // removed the failure line, so removal cannot go by the draft's id alone.
    view.updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftUploadStatusByDraftID[lamp.id] = "Draft saved."; });
    edit(lampSnapshot());
    EXPECT_EQ(status(), "Draft saved.");
    EXPECT_EQ(openAI.requestCount("chat"), 0u);
}

// Covers a saved draft and a run row that were never stored, then a row that has lost only its
// result.
TEST_F(DraftSpecificsFillTest, ADraftGoneBeforeItsFillIsReportedAndNothingIsSent)
{
    signInSellerWithKeys();
    makeFill();
    const struct {
        DraftFillPhotoSelectionTarget target;
        std::string message;
    } cases[] = {
        {DraftFillPhotoSelectionTarget::savedDraft(Uuid::random()), "Draft not found."},
        {DraftFillPhotoSelectionTarget::postRunDraft(Uuid::random()), "Draft group not found."},
    };
    for (const auto& c : cases) {
        const auto context = choiceFor(c.target, {});
        fill->presentDraftFillPhotoSelection(context);
        // One photo is passed, so an empty selection cannot be what stops the fill.
        fill->performDraftFillPhotoSelection(context, {SavedDraftImage(Uuid::random(), "A.jpg", "a.jpg", 0)});
        // With no draft left to carry a status line, the message goes to the store's error. The
        // two texts differ, so the first round's message cannot satisfy the second.
        EXPECT_EQ(store().lastErrorMessage().value_or(""), c.message);
        EXPECT_FALSE(operations().draftFillPhotoSelectionContext) << "the choice closes first";
        EXPECT_TRUE(operations().fillingSavedDraftSpecificsIDs.empty());
        EXPECT_TRUE(operations().fillingPostRunDraftSpecificsRowIDs.empty());
    }
    // A row whose run result was cleared is gone too.
    const ImageRow row = seedRow();
    // The row itself stays in the library; losing the result is enough to make its draft unknown.
    store().photoLibrary()->setRowRunResultsByRowID({});
    fill->performDraftFillPhotoSelection(choiceFor(DraftFillPhotoSelectionTarget::postRunDraft(row.id), {}),
                                         asDraftImages(row));
    EXPECT_EQ(store().lastErrorMessage().value_or(""), "Draft group not found.");
    // The condition is never true, so events run for the full 50 ms and a stray request has time
    // to arrive before the count below.
    processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(openAI.requestCount(), 0u);
}

// Calls the two fill methods directly, without the photo choice, to show that being busy belongs
// to one draft and does not hold up others.
TEST_F(DraftSpecificsFillTest, ASecondFillOfABusyDraftDoesNothingWhileAnotherDraftFillsAlongside)
{
    signInSellerWithKeys();
    makeFill();
    const SavedListingDraft lamp = seedLamp();
    const ImageRow row = seedRow();
    answer(R"({"Type": "desk lamp", "Finish": "Polished brass"})");

    shown = lamp.id;
    EXPECT_FALSE(fill->isShownDraftFilling());
    fill->fillBlankSpecificsForSavedDraft(lamp, lampSnapshot(), lamp.images);
    EXPECT_TRUE(fill->isShownDraftFilling());
    // A copy, not a reference, so it keeps the lines as they were before the second call.
    const auto statusBefore = operations().draftUploadStatusByDraftID;
    // The title "Second" marks this listing; it would turn up in the working copy if the call were
    // carried out.
    fill->fillBlankSpecificsForSavedDraft(lamp, lampSnapshot("Second"), lamp.images);
    EXPECT_EQ(operations().draftUploadStatusByDraftID, statusBefore);
    // This method takes photo ids where the saved-draft one takes images. One of the row's two
    // photos is chosen, while the lamp is still being filled.
    fill->fillBlankSpecificsForPostRunDraft(row, store().photoLibrary()->rowRunResultsByRowID().at(row.id),
                                            lampSnapshot(), {row.images[0].id});
    EXPECT_TRUE(fill->isFilling(QString::fromStdString(row.id.uuidString())));

    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(fill->isShownDraftFilling());
    // Three calls were made and two requests sent: the refused one never reached the model.
    EXPECT_EQ(openAI.requestCount("chat"), 2u) << "one call per draft";
    EXPECT_EQ(workingCopies.at(lamp.id).title, "Brass Desk Lamp") << "the second fill's listing was never used";
    EXPECT_TRUE(operations().draftUploadStatusByDraftID.contains(lamp.id));
    EXPECT_TRUE(operations().postRunDraftUploadStatusByRowID.contains(row.id));
}

} // namespace
} // namespace quendral
