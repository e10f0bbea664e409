#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateListCoordinator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace RunSetupTemplateListCoordinator;
using Save = RunSetupTemplateWorkflowCoordinator::TemplateSaveRequest;
using test_support::ScratchFolder;

const Date today = date::fromUnixSeconds(1'800'000'000);
const Date yesterday = date::fromUnixSeconds(1'799'913'600);

RunSessionConfiguration fastIDSetup() { return RunSessionConfiguration::fastItemIdentification(); }

class RunSetupTemplateListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(templatesFile_.parent_path());
        fs::create_directories(lastUsedFile_.parent_path());
    }
    Context context() const
    {
        return Context{.templatesFilePath = templatesFile_,
                       .lastUsedFilePath = lastUsedFile_,
                       .normalizeConfiguration =
                           [](const RunSessionConfiguration& configuration) {
                               RunSessionConfiguration normalized = configuration;
                               normalized.additionalInstructions = text::trimmed(configuration.additionalInstructions);
                               return normalized;
                           },
                       .now = now_};
    }
    RunSetupTemplate saved(const std::string& name, bool isPinned = false)
    {
        auto outcome = saveRunSetupTemplate(lists_, context(),
                                            Save{.name = name, .isPinned = isPinned, .configuration = fastIDSetup()});
        return *outcome.value;
    }
    /// A file where the folder of `file` has to be, so that writing it fails.
    void blockWritesOf(const fs::path& file)
    {
        fs::create_directories(file.parent_path().parent_path());
        fs::remove_all(file.parent_path());
        std::ofstream(file.parent_path()) << "in the way";
    }
    void unblockWritesOf(const fs::path& file)
    {
        fs::remove(file.parent_path());
        fs::create_directories(file.parent_path());
    }

    ScratchFolder folder_;
    fs::path templatesFile_ = folder_ / "templates/run-templates.json";
    fs::path lastUsedFile_ = folder_ / "last-used/last-run-setup.json";
    Date now_ = today;
    Lists lists_;
};

TEST_F(RunSetupTemplateListTest, SavingNamesTrimsAndUpdatesInPlace)
{
    EXPECT_EQ(saveRunSetupTemplate(lists_, context(), Save{.name = " \n "}).message,
              RunSetupTemplateMessage::set("Template name is required."));
    EXPECT_TRUE(lists_.templates.empty());

    auto setup = fastIDSetup();
    setup.additionalInstructions = "  sleeves  ";
    const auto first = saveRunSetupTemplate(lists_, context(), Save{.name = "  Cards ", .configuration = setup});
    EXPECT_EQ(first.message, RunSetupTemplateMessage::cleared());
    EXPECT_EQ(first.value->name, "Cards");
    EXPECT_EQ(first.value->configuration.additionalInstructions, "sleeves");
    // The same name again is a second template.
    const RunSetupTemplate second = saved("Cards");
    EXPECT_NE(second.id, first.value->id);
    EXPECT_EQ(lists_.templates.size(), 2u);

    lists_.templates[1].lastUsedAt = yesterday;
    const RunSetupTemplate original = lists_.templates[1];
    now_ = today + std::chrono::hours(1);
    const auto updated = saveRunSetupTemplate(
        lists_, context(),
        Save{.name = "Renamed", .isPinned = true, .configuration = fastIDSetup(), .updating = original.id});
    EXPECT_EQ(updated.value->id, original.id);
    EXPECT_EQ(updated.value->createdAt, original.createdAt);
    EXPECT_EQ(updated.value->lastUsedAt, yesterday);
    EXPECT_EQ(updated.value->updatedAt, now_);
    EXPECT_EQ(lists_.templates.front().id, original.id) << "pinned first";
    EXPECT_EQ(pinnedRunSetupTemplates(lists_.templates).size(), 1u);
    EXPECT_EQ(recentRunSetupTemplates(lists_.templates).size(), 1u);

    // An id that no longer exists makes a new template.
    const auto fresh = saveRunSetupTemplate(lists_, context(), Save{.name = "New", .updating = Uuid::random()});
    EXPECT_EQ(lists_.templates.size(), 3u);
    EXPECT_TRUE(runSetupTemplate(lists_.templates, fresh.value->id));
    EXPECT_EQ(RunSetupStorageCoordinator::loadTemplates(templatesFile_, context().normalizeConfiguration),
              lists_.templates);
}

TEST_F(RunSetupTemplateListTest, UnknownTemplatesChangeNothingAndLeaveTheMessage)
{
    saved("Cards");
    const Lists before = lists_;
    EXPECT_EQ(togglePinnedRunSetupTemplate(lists_, context(), Uuid::random()).message.kind,
              RunSetupTemplateMessage::Kind::unchanged);
    EXPECT_EQ(renameRunSetupTemplate(lists_, context(), Uuid::random(), "x").message.kind,
              RunSetupTemplateMessage::Kind::unchanged);
    EXPECT_FALSE(deleteRunSetupTemplate(lists_, context(), Uuid::random()).value);
    EXPECT_EQ(lists_, before);
}

TEST_F(RunSetupTemplateListTest, FailedWritesKeepOrPutBackTheListsAsEachOperationPromises)
{
    const RunSetupTemplate cards = saved("Cards");
    rememberLastUsedRunSetup(lists_, context(), fastIDSetup(), cards.id);
    const Lists stored = lists_;

    blockWritesOf(templatesFile_);
    const auto save = saveRunSetupTemplate(lists_, context(), Save{.name = "Second"});
    EXPECT_FALSE(save.value);
    EXPECT_TRUE(text::startsWith(save.message.text, "Failed to save template: "));
    EXPECT_EQ(lists_.templates.size(), 2u) << "the new template stays in memory";

    const auto pin = togglePinnedRunSetupTemplate(lists_, context(), cards.id);
    EXPECT_FALSE(pin.value);
    EXPECT_TRUE(text::startsWith(pin.message.text, "Failed to update template: "));
    EXPECT_TRUE(runSetupTemplate(lists_.templates, cards.id)->isPinned);

    const auto rename = renameRunSetupTemplate(lists_, context(), cards.id, "Renamed");
    EXPECT_TRUE(text::startsWith(rename.message.text, "Failed to rename template: "));
    EXPECT_EQ(runSetupTemplate(lists_.templates, cards.id)->name, "Renamed");

    lists_ = stored;
    const auto remove = deleteRunSetupTemplate(lists_, context(), cards.id);
    EXPECT_FALSE(remove.value);
    EXPECT_TRUE(text::startsWith(remove.message.text, "Failed to delete template: "));
    EXPECT_EQ(lists_, stored);
    // What failed in the seller's words and the system's reason, never the path of a file they never see.
    for (const std::string& told : {save.message.text, pin.message.text, rename.message.text, remove.message.text})
        EXPECT_EQ(told.find(templatesFile_.parent_path().string()), std::string::npos) << told;

    // The templates file is written before the last-used one fails: it keeps the new content.
    unblockWritesOf(templatesFile_);
    blockWritesOf(lastUsedFile_);
    EXPECT_FALSE(deleteRunSetupTemplate(lists_, context(), cards.id).value);
    EXPECT_EQ(lists_, stored);
    EXPECT_TRUE(RunSetupStorageCoordinator::loadTemplates(templatesFile_, context().normalizeConfiguration).empty());

    const auto remember = rememberLastUsedRunSetup(lists_, context(),
                                                   RunSessionConfiguration::generalItemIdentification(), std::nullopt);
    EXPECT_TRUE(text::startsWith(remember.text, "Failed to remember last workflow setup: "));
    EXPECT_EQ(remember.text.find(lastUsedFile_.parent_path().string()), std::string::npos) << remember.text;
    EXPECT_EQ(lists_, stored);
}

TEST_F(RunSetupTemplateListTest, DeletingTheSourceOfALastUsedSetupUnlinksIt)
{
    const RunSetupTemplate cards = saved("Cards");
    rememberLastUsedRunSetup(lists_, context(), fastIDSetup(), cards.id);
    EXPECT_EQ(deleteRunSetupTemplate(lists_, context(), cards.id).message, RunSetupTemplateMessage::cleared());
    EXPECT_TRUE(lists_.templates.empty());
    EXPECT_FALSE(lists_.lastUsed.at(RunPresetID::fastItemIdentification).sourceTemplateID);
    EXPECT_EQ(RunSetupStorageCoordinator::loadLastUsedSnapshots(lastUsedFile_, context().normalizeConfiguration),
              lists_.lastUsed);
}

TEST_F(RunSetupTemplateListTest, RememberingMarksTheSourceUsedAndWritesTemplatesOnlyWithASource)
{
    const RunSetupTemplate older = saved("Older");
    now_ = today + std::chrono::hours(1);
    saved("Newer");
    // A source updated in the future keeps that time and moves to the front by its use.
    lists_.templates[1].updatedAt = today + std::chrono::hours(48);
    ASSERT_EQ(lists_.templates[1].id, older.id);
    now_ = today + std::chrono::hours(2);
    rememberLastUsedRunSetup(lists_, context(), fastIDSetup(), older.id);
    const auto used = *runSetupTemplate(lists_.templates, older.id);
    EXPECT_EQ(used.lastUsedAt, now_);
    EXPECT_EQ(used.updatedAt, today + std::chrono::hours(48));
    EXPECT_EQ(lists_.lastUsed.at(RunPresetID::fastItemIdentification).savedAt, now_);

    // Without a source, the templates file is not written.
    fs::remove(templatesFile_);
    EXPECT_EQ(rememberLastUsedRunSetup(lists_, context(), fastIDSetup(), std::nullopt),
              RunSetupTemplateMessage::cleared());
    EXPECT_FALSE(fs::exists(templatesFile_));
}

TEST_F(RunSetupTemplateListTest, AnUnreadableFileSetAsideIsToldInsteadOfClearingTheMessage)
{
    fs::create_directories(templatesFile_.parent_path());
    std::ofstream(templatesFile_) << "{broken";
    const auto outcome = saveRunSetupTemplate(lists_, context(), Save{.name = "Cards"});
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.message.kind, RunSetupTemplateMessage::Kind::set);
    EXPECT_TRUE(text::startsWith(outcome.message.text, "Could not read run-templates.json")) << outcome.message.text;
}

} // namespace
} // namespace quendral
