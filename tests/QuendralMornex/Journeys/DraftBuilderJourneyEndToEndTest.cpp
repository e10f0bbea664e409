// A seller's Draft Builder run, once with each AI provider: the landing's
// "Use Template" opens the run setup from a saved template, Continue, the
// provider picked in the action bar's runtime menu, six photos (one HEIC)
// imported through the library's file dialog, two groups of three made from
// the library with Create Group, then Run. Each group's tag moves from
// Queued through Running to Completed while the activity centre lists the
// run; the draft queue then shows two cards, each with its category,
// specifics, condition, title, description and a price from eBay's
// comparables. The run log and the usage report are written, the provider
// got the run's requests, and no secret reached a file.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace answers = test_support::draft_queue_run;

constexpr const char* providerKey = "sk-draft-builder-journey-3f9a";
constexpr const char* templateName = "LEGO Lots";
constexpr const char* templateInstructions = "Count the minifigures.";
/// A template's default longer than an item specific without a limit of its
/// own may be (65): the drafts get it whole, for readiness to name.
constexpr const char* templateModel = "Minifigure lot from the space, castle, pirate and town themes, sorted by theme";

/// Holds the provider's answers to the run's identifications until the test lets each one go.
class IdentificationGate {
public:
    /// Called on the fake's thread: waits until identification `index` (from 0) may be answered.
    void pass(int index)
    {
        std::unique_lock lock(mutex_);
        arrived_ = std::max(arrived_, index + 1);
        changed_.notify_all();
        changed_.wait(lock, [&] { return released_ > index; });
    }
    void release(int count)
    {
        std::lock_guard lock(mutex_);
        released_ = std::max(released_, count);
        changed_.notify_all();
    }
    int arrived() const
    {
        std::lock_guard lock(mutex_);
        return arrived_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    int released_ = 0;
};

struct DraftBuilderJourneyEndToEndTest : ::testing::TestWithParam<LLMProvider>, test_support::JourneyHarness {
    FakeEbayBrowseCatalog browse{ebay};
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeOpenAICompatibleProvider moonshot{test::FakeOpenAICompatibleProvider::Flavor::moonshot};
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    test_support::DraftQueueRun queueRun{ebay, taxonomy, browse, openAI};
    IdentificationGate gate;
    std::mutex answersMutex;
    int identifications = 0;
    int refinements = 0;

    DraftBuilderJourneyEndToEndTest() : JourneyHarness(2)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider provider) {
            switch (provider) {
            case LLMProvider::anthropic: return anthropic.baseURL();
            case LLMProvider::google: return gemini.baseURL();
            case LLMProvider::moonshot: return moonshot.baseURL();
            default: return openAI.baseURL();
            }
        };
    }
    ~DraftBuilderJourneyEndToEndTest() override { gate.release(2); }

    /// The draft queue's answers for every provider, told apart by the answer
    /// schema each request carries; the identifications pass the gate.
    void scriptTheRun()
    {
        queueRun.answer();
        // eBay's own Color: free text, with a list that holds Multicolor.
        taxonomy.setItemAspects("0", "19006", R"({"aspects":[
          {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"},
           "aspectValues":[{"localizedValue":"Black"},{"localizedValue":"Blue"},{"localizedValue":"Multicolor"}]}]})");
        const auto answerFor = [this](const RecordedRequest& request) -> std::string {
            const std::string& body = request.body;
            std::unique_lock lock(answersMutex);
            if (body.find("ebay_listing_description") != std::string::npos)
                return answers::queueRefinement[std::min(refinements++, 1)];
            if (body.find("field_values") != std::string::npos) return answers::queueFieldFill;
            if (body.find("category_path") != std::string::npos) return answers::queueCategory;
            // Moonshot's key test is a chat of its own.
            if (body.find("item_name") == std::string::npos) return "OK";
            const int index = identifications++;
            lock.unlock();
            gate.pass(index);
            return answers::queueIdentification[std::min(index, 1)];
        };
        openAI.setDefaultAnswer("chat", [this, answerFor](const RecordedRequest& request) {
            return openAI.completion(answerFor(request), {.promptTokens = 1500, .completionTokens = 140});
        });
        moonshot.setDefaultAnswer("chat", [this, answerFor](const RecordedRequest& request) {
            return moonshot.completion(answerFor(request), {.promptTokens = 1500, .completionTokens = 140});
        });
        anthropic.setDefaultAnswer("messages", [this, answerFor](const RecordedRequest& request) {
            return anthropic.message({answerFor(request)});
        });
        gemini.setDefaultAnswer("generateContent", [this, answerFor](const RecordedRequest& request) {
            return gemini.answer({answerFor(request)});
        });
        // The minifigure lot has comparables of its own.
        for (int index = 0; index < 5; ++index) {
            browse.addListing({.itemId = "v1|6700" + std::to_string(index) + "|0",
                               .title = "LEGO Minifigure Lot of 12",
                               .price = std::to_string(14 + index) + ".50",
                               .shippingCostType = "FREE",
                               .categoryId = "19006"});
        }
    }

    /// Signed in, with keys for all four providers (OpenAI the profile's own) and a saved Draft Builder template.
    void prepareSeller()
    {
        signInAndRemember();
        UserProfile profile = store().profile();
        profile.openAIAPIKey = providerKey;
        profile.additionalKeys = {{.id = Uuid::random(), .name = "Anthropic API Key", .value = providerKey},
                                  {.id = Uuid::random(), .name = "Google API Key", .value = providerKey},
                                  {.id = Uuid::random(), .name = "Moonshot API Key", .value = providerKey}};
        profile.selectedLLMProvider = LLMProvider::openAI;
        // Saved as the profile sheet saves it: the keys to the keyring, the rest to "profile.json".
        store().profileSecretsStore().persistFrom(profile);
        store().setProfile(profile);
        store().saveProfileToDisk();
        RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        configuration.additionalInstructions = templateInstructions;
        configuration.knownFieldValuesByFieldName = {{"Color", "Teal"}, {"Model", templateModel}};
        ASSERT_TRUE(store().runs()->saveRunSetupTemplate(templateName, true, configuration, std::nullopt))
            << store().lastErrorMessage().value_or("");
    }

    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    const AppOperationLock* runLock()
    {
        for (const AppOperationLock& lock : store().operationLocks())
            if (lock.kind == AppOperationKind::identificationRun) return &lock;
        return nullptr;
    }
    /// The text an item shows (a named child's, when given), or empty when it does not show.
    static QString shownText(const QString& name, const QString& child = {})
    {
        QQuickItem* item = child.isEmpty() ? itemInAnyWindow(name) : itemInside(name, child);
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    /// The value a draft field row (a specific, the condition) shows.
    static QString fieldRowValue(const QString& name)
    {
        QQuickItem* row = itemInAnyWindow(name);
        return row && row->isVisible() ? row->property("value").toString() : QString();
    }
    /// The value of the condition section's first row, the item's condition.
    static QString conditionShown()
    {
        std::function<QQuickItem*(QQuickItem*)> firstRow = [&](QQuickItem* item) -> QQuickItem* {
            for (QQuickItem* child : item->childItems()) {
                if (child->objectName().startsWith(QStringLiteral("conditionRow_")) &&
                    child->property("rowIndex").toInt() == 0)
                    return child;
                if (QQuickItem* found = firstRow(child)) return found;
            }
            return nullptr;
        };
        QQuickItem* stack = itemInAnyWindow(QStringLiteral("conditionStack"));
        QQuickItem* row = stack ? firstRow(stack) : nullptr;
        return row ? row->property("value").toString() : QString();
    }
    static QString queueTag(int row) { return shownText(QStringLiteral("groupRowQueueStatus_%1").arg(row)); }
    /// The requests a provider received for its answers.
    std::vector<RecordedRequest> answered(LLMProvider provider) const
    {
        switch (provider) {
        case LLMProvider::anthropic: return anthropic.requests("messages");
        case LLMProvider::google: return gemini.requests("generateContent");
        case LLMProvider::moonshot: return moonshot.requests("chat");
        default: return openAI.requests("chat");
        }
    }
};

TEST_P(DraftBuilderJourneyEndToEndTest, SixPhotosInTwoGroupsBecomeTwoDraftsInTheQueue)
{
    const LLMProvider provider = GetParam();
    scriptTheRun();
    launch();
    ASSERT_NO_FATAL_FAILURE(prepareSeller());
    // The seller set all this up on an earlier day: the application starts on it.
    relaunch();
    cacheAccountData();

    // The landing's "Use Template": the run setup opens filled from it; Continue.
    click(QStringLiteral("landingTemplateButton"));
    click(QStringLiteral("templatePickerRow:") + QString::fromLatin1(templateName));
    click(QStringLiteral("templatePickerUseSelected"));
    ASSERT_TRUE(waitForItem(QStringLiteral("runSetupContinueButton"))) << "the run setup opens";
    screenshot(QStringLiteral("1-run-setup"), itemInAnyWindow(QStringLiteral("runSetupContinueButton")));
    click(QStringLiteral("runSetupContinueButton"));
    const ShellViewState& shell = view().viewState().shellState();
    ASSERT_TRUE(waitUntil([&] { return !shell.activeRunSetupPresetID.has_value(); })) << "the sheet closes";
    EXPECT_EQ(store().runs()->activeRunConfiguration().additionalInstructions, templateInstructions);

    // The provider, from the action bar's runtime menu.
    click(QStringLiteral("runAction_providerMenu"));
    click(QStringLiteral("runtimeProviderOption_") + QString::fromStdString(std::string(rawValue(provider))));
    const auto& chosen = store().runs()->activeRunConfiguration().llmProviderOverride;
    EXPECT_EQ(chosen.value_or(LLMProvider::openAI), provider);

    // Six photos through the library's file dialog.
    const std::vector<fs::path> photos = photoFixtures();
    click(QStringLiteral("runAction_importPhotos"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("libraryImporter"), photos));
    ASSERT_TRUE(waitUntil([&] { return library().availableImages().size() == photos.size(); }, 20s))
        << store().lastErrorMessage().value_or("");
    for (const fs::path& photo : photos)
        ASSERT_TRUE(waitForItem(QStringLiteral("libraryPhoto_") + QString::fromStdString(photo.filename().string())))
            << photo;
    screenshot(QStringLiteral("2-imported"));

    // Two groups of three, each chosen in the library and made with Create Group.
    for (int group = 0; group < 2; ++group) {
        for (int index = 0; index < 3; ++index) {
            click(QStringLiteral("libraryPhoto_") +
                  QString::fromStdString(photos[static_cast<std::size_t>(group * 3 + index)].filename().string()));
        }
        ASSERT_EQ(library().selectedImageIDs().size(), 3u);
        click(QStringLiteral("runAction_createGroup"));
        ASSERT_TRUE(waitUntil([&] { return library().rows().size() == static_cast<std::size_t>(group + 1); }));
    }
    ASSERT_TRUE(library().availableImages().empty());
    for (int row = 1; row <= 2; ++row) {
        QQuickItem* count = waitForItem(QStringLiteral("groupRowCountTag_%1").arg(row));
        ASSERT_TRUE(count);
        EXPECT_EQ(count->property("title").toString(), QStringLiteral("3 photos"));
    }
    EXPECT_EQ(library().rows()[1].images.back().originalFilename, "photo-6.heic");
    screenshot(QStringLiteral("3-grouped"));

    // Run, confirmed; the first identification is held: group 1 runs, group 2 waits.
    click(QStringLiteral("runAction_run"));
    click(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::generalRun) + QStringLiteral("Button0"));
    ASSERT_TRUE(waitUntil([&] { return gate.arrived() == 1; }, 30s)) << store().lastErrorMessage().value_or("");
    ASSERT_TRUE(waitUntil([&] { return queueTag(1) == QStringLiteral("Running"); })) << queueTag(1).toStdString();
    EXPECT_EQ(queueTag(2), QStringLiteral("Queued"));
    screenshot(QStringLiteral("4-group-1-running"));

    // The activity centre lists the run.
    ASSERT_TRUE(runLock());
    const QString operationRow = QStringLiteral("operationRow_") + QString::fromStdString(runLock()->id.uuidString());
    click(QStringLiteral("activityButton"));
    ASSERT_TRUE(waitForItem(operationRow)) << "the activity centre lists the run";
    EXPECT_EQ(shownText(QStringLiteral("operationTitle_") + QString::fromStdString(runLock()->id.uuidString())),
              QString::fromStdString(runLock()->title));
    screenshot(QStringLiteral("5-activity-centre"), itemInAnyWindow(operationRow));
    click(QStringLiteral("activityCenterClose"));

    // Group 1 done, group 2 running on its own held identification.
    gate.release(1);
    ASSERT_TRUE(waitUntil([&] { return gate.arrived() == 2; }, 30s));
    ASSERT_TRUE(waitUntil([&] { return queueTag(1) == QStringLiteral("Completed"); })) << queueTag(1).toStdString();
    EXPECT_EQ(queueTag(2), QStringLiteral("Running"));
    const std::string identified = nlohmann::json::parse(answers::queueIdentification[0]).at("item_name");
    EXPECT_EQ(shownText(QStringLiteral("groupRowResult_1"), QStringLiteral("rowResultTagTitle")),
              QString::fromStdString(identified))
        << "group 1's result tag names what was found";
    screenshot(QStringLiteral("6-group-2-running"));
    gate.release(2);

    // The queue: two cards, each a whole draft.
    ASSERT_TRUE(waitUntil(
        [&] {
            return test_support::DraftQueueRun::runFinished(store()) &&
                   !view().viewState().draftsState().isHydratingPostRunDraftPool;
        },
        60s))
        << store().lastErrorMessage().value_or("");
    ASSERT_EQ(runLock()->status, AppOperationStatus::succeeded()) << runLock()->status.message;
    ASSERT_TRUE(waitForItem(QStringLiteral("postRunListingCard_1")));
    DraftQueueWorkspace& queue = *view().draftQueueWorkspace();
    const std::vector<ImageRow> rows = library().rows();
    ASSERT_EQ(rows.size(), 2u);
    for (int card = 0; card < 2; ++card) {
        const Uuid& rowID = rows[static_cast<std::size_t>(card)].id;
        const QString cardName = QStringLiteral("postRunListingCard_%1").arg(card);
        click(cardName);
        ASSERT_TRUE(waitUntil([&] {
            return queue.selectedRowID() == rowID && queue.detailState() == DraftQueueWorkspace::DetailState::Editor;
        }));
        const RowRunResult& result = library().rowRunResultsByRowID().at(rowID);
        EXPECT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
        EXPECT_GT(result.ebayAnalyzedListingCount.value_or(0), 0) << "priced from eBay's comparables";
        const ListingEditorSnapshot draft = view().draftWorkingCopies()->savedDraftSnapshot(rowID, {});
        const nlohmann::json refined = nlohmann::json::parse(answers::queueRefinement[card]);
        EXPECT_EQ(draft.title, refined.at("ebay_title_suggestion").get<std::string>());
        EXPECT_EQ(draft.description, refined.at("ebay_listing_description").get<std::string>());
        EXPECT_EQ(draft.categoryID, "19006");
        EXPECT_EQ(draft.condition, "Used");
        EXPECT_EQ(draft.fieldValuesByName.at("Brand"), "LEGO");
        EXPECT_EQ(draft.fieldValuesByName.at("LEGO Set Number"), "10696");
        EXPECT_EQ(draft.fieldValuesByName.at("Model"), templateModel) << "the template's default, whole";
        EXPECT_EQ(draft.fieldValuesByName.at("Color"), "Teal") << "the template's colour, as typed";
        EXPECT_EQ(draft.listPrice, result.ebaySuggestedListPrice);

        // What the card and the editor show.
        const QString title = QString::fromStdString(draft.title);
        EXPECT_EQ(shownText(cardName, QStringLiteral("postRunListingCardTitle")), title);
        EXPECT_EQ(shownText(cardName, QStringLiteral("postRunListingCardPrice")),
                  QStringLiteral("Price: $") + QString::fromStdString(draft.listPrice));
        ASSERT_TRUE(waitUntil(
            [&] { return shownText(QStringLiteral("itemTitleField"), QStringLiteral("fieldText")) == title; }));
        EXPECT_EQ(shownText(QStringLiteral("categoryPathText")),
                  QStringLiteral("Toys & Hobbies > Building Toys > LEGO Building Toys > LEGO Sets"));
        ASSERT_TRUE(waitUntil([&] {
            return fieldRowValue(QStringLiteral("specificRow_Brand")) == QStringLiteral("LEGO");
        })) << "the specifics show";
        EXPECT_EQ(fieldRowValue(QStringLiteral("specificRow_LEGO Set Number")), QStringLiteral("10696"));
        EXPECT_EQ(conditionShown(), QStringLiteral("Used"));
        ASSERT_TRUE(waitUntil([&] {
            return shownText(QStringLiteral("descriptionEditor")) == QString::fromStdString(draft.description);
        }));
        EXPECT_EQ(shownText(QStringLiteral("itemPriceField"), QStringLiteral("fieldText")),
                  QString::fromStdString(draft.listPrice));
        screenshot(QStringLiteral("%1-draft-%2").arg(7 + card).arg(card + 1));
    }

    // On disk: the run log and the usage report; at the provider: the run's requests.
    const auto log = store().runs()->lastRunLogFilePath();
    ASSERT_TRUE(log);
    const std::string logText = files::readTextFile(*log);
    EXPECT_NE(logText.find("Result: SUCCESS"), std::string::npos) << logText;
    EXPECT_NE(logText.find("AI Usage Report: SUCCESS"), std::string::npos) << logText;
    ASSERT_EQ(store().runs()->runUsageReports().size(), 1u);
    EXPECT_EQ(store().runs()->runUsageReports().front().provider, provider);
    EXPECT_TRUE(fs::exists(store().locations().runUsageReportsFilePath));
    const std::vector<RecordedRequest> requests = answered(provider);
    EXPECT_GE(requests.size(), 8u) << "identification, category, specifics and text for each group";
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const RecordedRequest& request) {
        return request.body.find(templateInstructions) != std::string::npos;
    })) << "the template's instructions reach the provider";
    for (const LLMProvider other : allLLMProviders) {
        if (other == provider) continue;
        EXPECT_TRUE(answered(other).empty()) << rawValue(other);
    }
    quit();
    expectDataFolderClean({providerKey});
}

INSTANTIATE_TEST_SUITE_P(Providers, DraftBuilderJourneyEndToEndTest,
                         ::testing::Values(LLMProvider::openAI, LLMProvider::anthropic, LLMProvider::google,
                                           LLMProvider::moonshot),
                         test::llmProviderTestName);

} // namespace
} // namespace quendral
