/*
 * Checks how blank item specifics are filled by a model from photos, for three sources: a saved
 * draft, a finished run's row and a live listing. Each test seeds the store, queues the model's
 * answer, runs the fill as a job and compares the returned snapshot with what the store kept.
 * Successful fills are also checked through the usage report, and live fills through a log file
 * with a fixed name and fixed lines. Those exact texts hold because the fixture sets the clock.
 * The refusal tests check instead that the model was not called.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/SellerWithModelTestFixture.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/SpecificsFill/DraftSpecificsFillWorkflowCoordinator.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Fields = std::map<std::string, std::string>;

/// A signed-in US seller with eBay's taxonomy and an OpenAI model on loopback
/// fakes, and a lamp in a category with two blank fields.
struct AppStoreSpecificsFillTest : test_support::SellerWithModelTestFixture {
    // The fixed clock shows up in two forms in the live logs: lines are stamped in UTC as
    // 2027-01-15T08:00:00Z, while file names use local time, 20270115-030000. Changing the time
    // here means changing both in the expectations. The policy folder named here is not created,
    // which is why the full log reports the built-in fallback.
    AppStoreSpecificsFillTest()
    {
        // 2027-01-15 08:00 UTC is 03:00 in New York, where the tests run.
        now = *date::parseIso8601("2027-01-15T08:00:00Z");
        // The built-in category policy, whatever another test left configured.
        EbayCategoryPolicyLibrary::configureShared(dataFolder.path() / "no-resources", [](const std::string&) {});
    }

    /// A desk lamp whose Type and Finish are blank.
    static ListingEditorSnapshot lampSnapshot()
    {
        ListingEditorSnapshot snapshot;
        snapshot.title = "Brass Desk Lamp";
        snapshot.categoryID = "112581";
        snapshot.categoryPath = "Home & Garden > Lamps";
        snapshot.condition = "Used";
        snapshot.requiredFieldNames = {"Brand", "Type", "Condition"};
        snapshot.recommendedFieldNames = {"Color"};
        snapshot.optionalFieldNames = {"Finish", "Signed By"};
        // Two kinds of blank are covered: Type holds a single space, and Finish has no entry at
        // all. Signed By has no entry either, yet the fill does not count it among the blank
        // fields.
        snapshot.fieldValuesByName = {{"Brand", "Acme"}, {"Color", "Green"}, {"Type", " "}};
        return snapshot;
    }

    /// The model's answer for the lamp, with the token counts it reports.
    void answerLamp()
    {
        // Two of the four values must be ignored: Brand already has a value, and Signed By is not
        // offered for filling. The lower-case "desk lamp" comes back from the fill as "Desk Lamp".
        // The token counts reappear in the usage report and in the log, where 1500 and 60 add up
        // to 1560.
        openAI.enqueue("chat", openAI.completion(R"({"field_values": {"Type": "desk lamp",
            "Finish": "Polished brass", "Brand": "Other", "Signed By": "Nobody"}})",
                                                 {.promptTokens = 1500, .completionTokens = 60}));
    }

    /// A JPEG in `folder`, returned as its path.
    static fs::path writePhoto(const fs::path& folder, const std::string& name)
    {
        // Creating a folder that already exists is no error, so several photos can be written to
        // the same one.
        fs::create_directories(folder);
        files::writeAtomically(folder / name, test::jpegPhoto(320, 240));
        return folder / name;
    }

    /// Runs one store fill as a job and waits for its answer; rethrows its error.
    ListingBlankSpecificsFillResult runFill(
        std::function<ListingBlankSpecificsFillResult(const AsyncJobs::Context&)> fill)
    {
        // Exactly one of these is set when the job ends, and the wait below watches both. They
        // live on this stack frame and the callbacks hold references to them, so the function has
        // to wait here before it returns.
        std::optional<ListingBlankSpecificsFillResult> answer;
        std::exception_ptr error;
        store().jobs().start([fill](const AsyncJobs::Context& context) { return fill(context); },
                             [&](ListingBlankSpecificsFillResult value) { answer = std::move(value); },
                             [&](std::exception_ptr failure) { error = failure; });
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions only work in functions
        // returning void. After a timeout the failure is recorded and an empty result is returned.
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return answer || error; }));
        if (error) std::rethrow_exception(error);
        return answer.value_or(ListingBlankSpecificsFillResult{});
    }

    ListingBlankSpecificsFillResult fillLive(const SellerActiveListingFillSpecificsRequest& request)
    {
        // The request is captured by value, so the job works on its own copy.
        return runFill([this, request](const AsyncJobs::Context& context) {
            return store().fillBlankEbaySellerActiveListingSpecifics(context, request);
        });
    }

    SellerActiveListingFillSpecificsRequest liveLamp(const std::string& listingID = "110554459381")
    {
        // Each call writes the photo anew, so the path in the request exists when the fill starts.
        // The environment is given as sandbox on purpose: the logs then show that the fill runs as
        // production.
        return {.snapshot = lampSnapshot(),
                .imageFilePaths = {writePhoto(dataFolder.path() / "edit", "front.jpg")},
                .listingID = listingID,
                .environment = EbayEnvironment::sandbox,
                .providerOverride = std::nullopt};
    }

    /// The photos the first model call carried.
    std::size_t sentPhotoCount() const
    {
        // Photos travel inside the request body as data URLs, so counting "data:image" in the
        // serialized JSON counts the photos. With no chat request made, at(0) throws and the test
        // fails.
        const std::string body = openAI.chatRequestBodies().at(0).dump();
        std::size_t images = 0;
        for (std::size_t at = body.find("data:image"); at != std::string::npos; at = body.find("data:image", at + 1)) {
            ++images;
        }
        return images;
    }

    std::vector<RunUsageReport> storedReports()
    {
        // Reads the reports from disk. Tests compare this list with the one held by the run store
        // to see that file and memory agree.
        return RunUsageReportingCoordinator::loadRunUsageReports(store().locations().runUsageReportsFilePath);
    }

    /// The one fill log in "logs", line by line.
    Lines fillLog(const std::string& expectedName)
    {
        const fs::path file = store().locations().logsDirectoryPath / expectedName;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        // The expectation above does not stop the function, so a missing file needs its own way
        // out. The caller then compares against an empty list.
        if (!fs::is_regular_file(file)) return {};
        Lines lines = text::split(files::readTextFile(file), "\n");
        // A log ending in a newline splits into one empty piece too many: "a\nb\n" gives "a", "b"
        // and "". Dropping it lets callers count lines from the end.
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines;
    }

    static void expectRefusal(const std::function<void()>& call, const std::string& message)
    {
        // Just one exception type is caught. Any other leaves this helper and fails the test
        // through GoogleTest. The status of -1 marks a refusal made before a provider gave an HTTP
        // status.
        try {
            call();
            ADD_FAILURE() << "expected " << message;
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.message(), message);
        }
    }
};

TEST_F(AppStoreSpecificsFillTest, AMissingDraftOrRunResultStopsBeforeAnything)
{
    signInSellerWithKeys();
    expectRefusal(
        [&] {
            // The id is fresh and no draft was seeded, so the lookup finds nothing.
            runFill([this](const AsyncJobs::Context& context) {
                return store().fillBlankSavedDraftSpecifics(
                    context, {.draftID = Uuid::random(), .currentSnapshot = lampSnapshot()});
            });
        },
        "Draft not found.");

    ImageRow row;
    row.id = Uuid::random();
    // This row exists but has no run result, which is enough for the fill to refuse it.
    store().photoLibrary()->setRows({row});
    expectRefusal(
        [&] {
            runFill([this, id = row.id](const AsyncJobs::Context& context) {
                return store().fillBlankPostRunDraftSpecifics(context,
                                                              {.rowID = id, .currentSnapshot = lampSnapshot()});
            });
        },
        "Draft group not found.");
    // Both refusals come before any outside effect: no model request, no eBay request and no
    // report file.
    EXPECT_EQ(openAI.requestCount(), 0u);
    EXPECT_TRUE(ebay.requests().empty());
    EXPECT_FALSE(fs::exists(store().locations().runUsageReportsFilePath));
}

TEST_F(AppStoreSpecificsFillTest, ASavedDraftFillSendsTheGivenPhotosAndFilesItsReportUnderSavedDrafts)
{
    signInSellerWithKeys();
    writePhoto(photoFolder(), "front.jpg");
    // This file really exists one level above the photo folder. If it is missing from the request,
    // that is because its name was refused and not because there was nothing to read.
    writePhoto(photoFolder().parent_path(), "outside.jpg");
    SavedListingDraft lamp = draft("Brass Desk Lamp", {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0)});
    lamp.editorSnapshot = lampSnapshot();
    lamp.identifiedItem = "Brass lamp";
    seed({lamp});
    answerLamp();

    ListingEditorSnapshot editing = lampSnapshot();
    // A title of spaces counts as blank, which makes the report fall back to the draft's
    // identified item for its name.
    editing.title = "  ";
    const ListingBlankSpecificsFillResult result = runFill([&](const AsyncJobs::Context& context) {
        // The editor's photo choice, not the stored draft's list; a name that
        // leaves the folder is never sent.
        return store().fillBlankSavedDraftSpecifics(
            context, {.draftID = lamp.id,
                      .currentSnapshot = editing,
                      .images = {SavedDraftImage(Uuid::random(), "IMG_2.jpg", "../outside.jpg", 0),
                                 SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0)},
                      .providerOverride = std::nullopt});
    });

    EXPECT_EQ(result.updatedFieldNames, (Lines{"Type", "Finish"}));
    EXPECT_EQ(result.snapshot.fieldValuesByName,
              (Fields{{"Brand", "Acme"}, {"Color", "Green"}, {"Finish", "Polished brass"}, {"Type", "Desk Lamp"}}));
    // The fill hands back a changed snapshot and leaves the stored draft as it was, so saving
    // stays a separate step.
    EXPECT_EQ(store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot, lamp.editorSnapshot) << "nothing saved";
    ASSERT_EQ(openAI.requestCount("chat"), 1u);
    // Two images were given and one was sent: "../outside.jpg" was dropped without failing the
    // fill.
    EXPECT_EQ(sentPhotoCount(), 1u);

    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].runTypeID, "fill-blank-specifics");
    EXPECT_EQ(reports[0].usageArea, AIUsageArea::savedDrafts);
    ASSERT_EQ(reports[0].items.size(), 1u);
    EXPECT_EQ(reports[0].items[0].itemName, "Brass lamp") << "the draft's identified item, as the title is blank";
    EXPECT_EQ(reports[0].billableInputTokens, 1500);
    EXPECT_EQ(store().runs()->runUsageReports(), reports);
}

// The photos fill blank fields in the category's order only while the draft
// stays within the 45 item specifics eBay takes: with 44 already, the
// required Type is filled and the optional Finish stays blank. Before, both
// were, and the upload sent 46.
TEST_F(AppStoreSpecificsFillTest, ThePhotosFillNoFieldPastTheItemSpecificsEbayTakes)
{
    signInSellerWithKeys();
    writePhoto(photoFolder(), "front.jpg");
    SavedListingDraft lamp = draft("Brass Desk Lamp", {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0)});
    lamp.editorSnapshot = lampSnapshot();
    // The 42 details plus Brand and Color make 44. Type holds only a space and does not count
    // until it is filled, which brings the total to 45, so Finish would be the 46th.
    for (int index = 1; index <= 42; ++index)
        lamp.editorSnapshot.fieldValuesByName["Detail " + std::to_string(index)] = "as typed";
    seed({lamp});
    answerLamp();

    const ListingBlankSpecificsFillResult result = runFill([&](const AsyncJobs::Context& context) {
        return store().fillBlankSavedDraftSpecifics(
            context, {.draftID = lamp.id, .currentSnapshot = lamp.editorSnapshot, .images = lamp.images});
    });

    EXPECT_EQ(result.updatedFieldNames, (Lines{"Type"}));
    EXPECT_EQ(result.snapshot.fieldValuesByName.at("Type"), "Desk Lamp");
    // The field is absent, not present with an empty value.
    EXPECT_FALSE(result.snapshot.fieldValuesByName.contains("Finish"));
}

TEST_F(AppStoreSpecificsFillTest, APostRunFillSendsTheChosenPhotosOfTheRowAndNamesItsReportByTheIdentifiedItem)
{
    signInSellerWithKeys();
    const fs::path library = store().backings().imageFolder;
    writePhoto(library, "a.jpg");
    writePhoto(library, "b.jpg");
    ImageRow row;
    row.id = Uuid::random();
    // The row has three images, but c.jpg is never written to the folder. The request below picks
    // the second and the first, so the third is not needed.
    row.images = {ImportedImage(Uuid::random(), "A.jpg", "a.jpg", now),
                  ImportedImage(Uuid::random(), "B.jpg", "b.jpg", now),
                  ImportedImage(Uuid::random(), "C.jpg", "c.jpg", now)};
    store().photoLibrary()->setRows({row});
    RowRunResult result;
    result.identifiedItem = "Brass desk lamp";
    // Results are keyed by row id. Without this entry the fill would stop with "Draft group not
    // found.", as the first test shows.
    store().photoLibrary()->setRowRunResultsByRowID({{row.id, result}});
    answerLamp();

    ListingEditorSnapshot editing = lampSnapshot();
    // Spaces and a newline also count as a blank title, so the report takes its item name from the
    // run result.
    editing.title = " \n";
    const ListingBlankSpecificsFillResult filled = runFill([&](const AsyncJobs::Context& context) {
        return store().fillBlankPostRunDraftSpecifics(context,
                                                      {.rowID = row.id,
                                                       .currentSnapshot = editing,
                                                       .selectedImageIDs = {row.images[1].id, row.images[0].id},
                                                       .providerOverride = LLMProvider::openAI});
    });

    EXPECT_EQ(filled.updatedFieldCount, 2);
    // Two of the three images were chosen, and the same number must appear in the request and in
    // the report's attached image count.
    EXPECT_EQ(sentPhotoCount(), 2u);
    const auto reports = storedReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].usageArea, AIUsageArea::draftBuilder);
    EXPECT_EQ(reports[0].items.at(0).itemName, "Brass desk lamp");
    EXPECT_EQ(reports[0].items.at(0).attachedImageCount, 2);
}

TEST_F(AppStoreSpecificsFillTest, AFailedLiveFillIsLoggedWholeAndRethrown)
{
    // The id shows up in three forms. For " AB1234567890XYZ " the log line has it trimmed with its
    // capitals, the file name has the first twelve characters in lower case, "ab1234567890", and
    // the path map is keyed by the whole id in lower case. A blank id is written as unknown and
    // gets no key.
    struct Case {
        const char* label;
        std::string listingID;
        std::string fileName;
        std::string listingLine;
        std::optional<std::string> logPathKey;
    };
    const Case cases[] = {
        {"an id with capitals", " AB1234567890XYZ ", "ebay-active-listing-fill-specifics-production-ab1234567890-",
         "Listing ID: AB1234567890XYZ", "ab1234567890xyz"},
        {"a blank id", " \n", "ebay-active-listing-fill-specifics-production-unknown-", "Listing ID: (unknown)",
         std::nullopt},
    };
    signInSellerWithKeys("");
    for (const Case& c : cases) {
        SellerActiveListingFillSpecificsRequest request = liveLamp(c.listingID);
        // The refusal still reaches the caller, but only after the log was opened, so the file
        // holds the opening lines, the error and the closing line.
        expectRefusal([&] { fillLive(request); }, "Add OpenAI API Key in Profile before filling blank item specifics.");
        const std::string stamp = "[2027-01-15T08:00:00Z] ";
        EXPECT_EQ(fillLog(c.fileName + "20270115-030000.log"),
                  (Lines{stamp + "=== eBay Active Listing Fill Blank Specifics Started ===", stamp + c.listingLine,
                         stamp + "Environment: Live", // the sandbox resolves to production
                         stamp + "Selected LLM Provider: ChatGPT (OpenAI)", stamp + "Selected Model: gpt-5.6-terra",
                         stamp + "Result: FAILED",
                         stamp + "Error: Add OpenAI API Key in Profile before filling blank item specifics.",
                         stamp + "=== eBay Active Listing Fill Blank Specifics Finished ==="}))
            << c.label;
        const auto& paths = store().sellerListings()->latestActiveListingUpdateLogPathByListingID();
        if (c.logPathKey) {
            EXPECT_EQ(paths.at(*c.logPathKey),
                      (store().locations().logsDirectoryPath / (c.fileName + "20270115-030000.log")).string());
        } else {
            // Both cases share one store, so the single entry is the one left by the first case.
            // The order of the cases matters for this count.
            EXPECT_EQ(paths.size(), 1u) << "no entry for a listing without an id";
        }
    }
    EXPECT_EQ(openAI.requestCount(), 0u);
}

TEST_F(AppStoreSpecificsFillTest, ACredentialInAProviderErrorNeverReachesTheLiveLog)
{
    signInSellerWithKeys();
    // The provider's message quotes a bearer credential, as an error text may echo part of the
    // request. It must reach the log masked, with the rest of the error line in place.
    openAI.enqueue("chat", ScriptedResponse::json(
                               R"({"error":{"message":"Request rejected: Authorization: Bearer sk-test was sent",
                               "type":"invalid_request_error"}})",
                               400));
    EXPECT_ANY_THROW(fillLive(liveLamp()));
    const Lines log = fillLog("ebay-active-listing-fill-specifics-production-110554459381-20270115-030000.log");
    // The size is unsigned, so subtracting from a shorter log would wrap round to a huge index.
    // The check stops the test first. A failed log ends with the result, the error and the closing
    // line, which puts the result third from the end.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "[2027-01-15T08:00:00Z] Result: FAILED");
    EXPECT_TRUE(log[log.size() - 2].starts_with("[2027-01-15T08:00:00Z] Error: ")) << log[log.size() - 2];
    EXPECT_NE(log[log.size() - 2].find("[REDACTED]"), std::string::npos) << log[log.size() - 2];
    for (const std::string& line : log) EXPECT_EQ(line.find("sk-test"), std::string::npos) << line;
    // A call the provider rejected leaves no usage report.
    EXPECT_TRUE(storedReports().empty());
}

TEST_F(AppStoreSpecificsFillTest, AReportThatCannotBeStoredIsLoggedAndTheFillStillSucceeds)
{
    signInSellerWithKeys();
    RunUsageReport earlier;
    earlier.id = Uuid::random();
    // Storing one report first puts it in memory and creates the file, which gives the later
    // comparison something that must survive.
    store().storeRunUsageReport(earlier);
    // Something in the file's place that cannot be replaced.
    fs::remove(store().locations().runUsageReportsFilePath);
    // A directory now stands at the file's path, and the folder inside keeps it from being empty,
    // so writing the reports file over it fails.
    fs::create_directories(store().locations().runUsageReportsFilePath / "blocked");
    answerLamp();

    const ListingBlankSpecificsFillResult result = fillLive(liveLamp());

    EXPECT_EQ(result.updatedFieldNames, (Lines{"Type", "Finish"}));
    // The new report is missing from memory too: a report that could not be written is not kept in
    // the list, so the two do not drift apart.
    EXPECT_EQ(store().runs()->runUsageReports(), (std::vector<RunUsageReport>{earlier}));
    const Lines log = fillLog("ebay-active-listing-fill-specifics-production-110554459381-20270115-030000.log");
    ASSERT_GE(log.size(), 5u);
    // The report's failure is logged on two lines before the result, which is still SUCCESS.
    // Counted from the end they are the fourth and third, followed by the result and the closing
    // line.
    EXPECT_EQ(log[log.size() - 4], "[2027-01-15T08:00:00Z] AI Usage Report: FAILED");
    // What failed and the system's reason, not the path of the reports' file.
    EXPECT_EQ(log[log.size() - 3], "[2027-01-15T08:00:00Z] AI Usage Report Error: Is a directory");
    EXPECT_EQ(log[log.size() - 2], "[2027-01-15T08:00:00Z] Result: SUCCESS");
}

/// The seller's journey: a live listing open in the editor has two blank item
/// specifics filled from its photo by the model, through the real client.
struct AppStoreSpecificsFillEndToEndTest : AppStoreSpecificsFillTest {};

TEST_F(AppStoreSpecificsFillEndToEndTest, ALiveListingsTwoBlankSpecificsAreFilledFromItsPhotoWithOneUsageReport)
{
    signInSellerWithKeys();
    answerLamp();

    const ListingBlankSpecificsFillResult result = fillLive(liveLamp());

    EXPECT_EQ(result.updatedFieldCount, 2);
    EXPECT_EQ(result.updatedFieldNames, (Lines{"Type", "Finish"}));
    // Compares the whole map, so a field added by mistake would fail the test as surely as a wrong
    // value.
    EXPECT_EQ(result.snapshot.fieldValuesByName,
              (Fields{{"Brand", "Acme"}, {"Color", "Green"}, {"Finish", "Polished brass"}, {"Type", "Desk Lamp"}}))
        << "the seller's Brand and the custom Signed By are left alone";

    const auto reports = storedReports();
    EXPECT_EQ(store().locations().runUsageReportsFilePath.filename(), "run-usage-reports.json");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].runTypeID, "fill-blank-specifics");
    EXPECT_EQ(reports[0].usageArea, AIUsageArea::activeListings);
    EXPECT_EQ(reports[0].items.at(0).itemName, "Brass Desk Lamp");
    EXPECT_EQ(reports[0].billableInputTokens, 1500);
    EXPECT_EQ(store().runs()->runUsageReports(), reports);

    const std::string stamp = "[2027-01-15T08:00:00Z] ";
    const Lines log = fillLog("ebay-active-listing-fill-specifics-production-110554459381-20270115-030000.log");
    // The log is compared whole and in order, so adding, removing or moving a log line in the live
    // fill means updating this list. The photo is named by its file name alone, without its
    // folder.
    EXPECT_EQ(
        log,
        (Lines{stamp + "=== eBay Active Listing Fill Blank Specifics Started ===", stamp + "Listing ID: 110554459381",
               stamp + "Environment: Live", stamp + "Selected LLM Provider: ChatGPT (OpenAI)",
               stamp + "Selected Model: gpt-5.6-terra", stamp + "Image Count: 1", stamp + "AI Photo Count: 1",
               stamp + "AI Photos: front.jpg", stamp + "Marketplace ID: EBAY_US",
               stamp + "Category Policy Library: bundled library unavailable; using built-in fallback",
               stamp + "Category Policy: generic_product (universal)", stamp + "Blank Field Count: 2",
               stamp + "Blank Fields: Type, Finish",
               stamp + "LLM Usage [Photo Field Fill]: input=1500, output=60, total=1560",
               stamp + "Filled Field Count: 2", stamp + "Filled Fields: Type, Finish", stamp + "Result: SUCCESS",
               stamp + "=== eBay Active Listing Fill Blank Specifics Finished ==="}));
    // Reads the raw text again to look for the model key and the seller's token anywhere in the
    // file, apart from how it was split into lines.
    const std::string whole = files::readTextFile(store().locations().logsDirectoryPath /
                                                  "ebay-active-listing-fill-specifics-production-110554459381-"
                                                  "20270115-030000.log");
    EXPECT_EQ(whole.find("sk-test"), std::string::npos);
    EXPECT_EQ(whole.find("seller-token"), std::string::npos);
    // A successful fill also records its log path for the listing, just as a failed one does.
    EXPECT_EQ(store().sellerListings()->latestActiveListingUpdateLogPathByListingID().size(), 1u);
}

} // namespace
} // namespace quendral
