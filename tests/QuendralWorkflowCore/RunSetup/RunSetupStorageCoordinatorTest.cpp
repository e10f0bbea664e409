#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
namespace Storage = RunSetupStorageCoordinator;

const Date fixedNow = *date::parseIso8601("2026-01-02T03:04:05Z");

Date at(const char* iso) { return *date::parseIso8601(iso); }

RunSetupTemplate runTemplate(std::string name, bool isPinned, const char* updatedAt,
                             std::optional<Date> lastUsedAt = std::nullopt)
{
    RunSetupTemplate value;
    value.id = Uuid::random();
    value.name = std::move(name);
    value.configuration = RunSessionConfiguration::generalItemIdentification();
    value.createdAt = at("2025-01-01T00:00:00Z");
    value.updatedAt = at(updatedAt);
    value.lastUsedAt = lastUsedAt;
    value.isPinned = isPinned;
    return value;
}

std::vector<std::string> names(const std::vector<RunSetupTemplate>& templates)
{
    std::vector<std::string> result;
    for (const auto& stored : templates) result.push_back(stored.name);
    return result;
}

RunSessionConfiguration marked(const RunSessionConfiguration& configuration)
{
    RunSessionConfiguration normalized = configuration;
    normalized.runContextID = "normalized";
    return normalized;
}

class RunSetupStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() /
                  ("quendral-run-setup-" + std::to_string(::getpid()) + "-" + Uuid::random().uuidString());
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    static std::string read(const fs::path& file) { return files::readTextFile(file); }

    fs::path templatesFile() const { return folder_ / "run-templates.json"; }
    fs::path lastUsedFile() const { return folder_ / "last-run-setup.json"; }
    fs::path damaged(const fs::path& file) const
    {
        return file.parent_path() /
               (file.filename().string() + ".damaged-" + date::format(fixedNow, "yyyyMMdd-HHmmss"));
    }

    fs::path folder_;
};

TEST(RunSetupTemplateOrderTest, PinnedThenMostRecentlyUsedThenUpdatedThenByName)
{
    const std::vector<RunSetupTemplate> templates{
        runTemplate("Beta", false, "2026-01-01T00:00:00Z"),
        runTemplate("alpha", false, "2026-01-01T00:00:00Z"),
        runTemplate("Used today", false, "2025-01-01T00:00:00Z", at("2026-01-05T00:00:00Z")),
        runTemplate("Pinned long ago", true, "2020-01-01T00:00:00Z"),
        runTemplate("Updated later", false, "2026-01-03T00:00:00Z"),
    };
    EXPECT_EQ(names(Storage::sortedTemplates(templates)),
              (std::vector<std::string>{"Pinned long ago", "Used today", "Updated later", "alpha", "Beta"}));

    // Equal effective dates fall back to the later update.
    const auto a = runTemplate("a", false, "2026-01-01T00:00:00Z", at("2026-02-01T00:00:00Z"));
    const auto b = runTemplate("b", false, "2026-01-02T00:00:00Z", at("2026-02-01T00:00:00Z"));
    EXPECT_EQ(names(Storage::sortedTemplates({a, b})), (std::vector<std::string>{"b", "a"}));
}

TEST(RunSetupTemplateOrderTest, UpsertReplacesBySameIdOrAdds)
{
    auto first = runTemplate("First", false, "2026-01-01T00:00:00Z");
    const auto second = runTemplate("Second", false, "2026-01-02T00:00:00Z");
    auto list = Storage::upsertTemplate(first, {second});
    EXPECT_EQ(names(list), (std::vector<std::string>{"Second", "First"}));

    first.name = "First, renamed";
    first.updatedAt = at("2026-01-03T00:00:00Z");
    list = Storage::upsertTemplate(first, list);
    EXPECT_EQ(names(list), (std::vector<std::string>{"First, renamed", "Second"}));
}

TEST_F(RunSetupStorageTest, TemplatesRoundTripInWholeSecondsWithSortedKeys)
{
    auto pinned = runTemplate("Pinned", true, "2026-01-01T00:00:00Z");
    pinned.createdAt = at("2025-06-01T10:20:30.750Z");
    pinned.configuration.llmProviderOverride = LLMProvider::google;
    const auto used = runTemplate("Used", false, "2026-01-01T00:00:00Z", at("2026-01-02T00:00:00Z"));

    EXPECT_EQ(Storage::saveTemplates({used, pinned}, templatesFile(), fixedNow), std::nullopt);
    const std::string text = read(templatesFile());
    EXPECT_EQ(text, prettySorted(parseJson(text)));
    EXPECT_NE(text.find("\"createdAt\": \"2025-06-01T10:20:30Z\""), std::string::npos);
    // Written in the given order, read back in display order.
    EXPECT_LT(text.find("\"Used\""), text.find("\"Pinned\""));

    const auto loaded = Storage::loadTemplates(templatesFile(), marked);
    ASSERT_EQ(names(loaded), (std::vector<std::string>{"Pinned", "Used"}));
    EXPECT_EQ(loaded[0].createdAt, at("2025-06-01T10:20:30Z"));
    EXPECT_EQ(loaded[0].configuration.runContextID, "normalized");
    EXPECT_EQ(loaded[0].configuration.llmProviderOverride, LLMProvider::google);
    EXPECT_EQ(loaded[1].lastUsedAt, used.lastUsedAt);
    EXPECT_TRUE(Storage::loadTemplates(folder_ / "missing.json", marked).empty());
}

TEST_F(RunSetupStorageTest, ATemplateWithoutARequiredKeyFailsTheWholeFile)
{
    Json json = Json::array(
        {runTemplate("Whole", false, "2026-01-01T00:00:00Z"), runTemplate("Partial", false, "2026-01-01T00:00:00Z")});
    json[1].erase("isPinned");
    write(templatesFile(), json.dump());
    EXPECT_ANY_THROW(Storage::loadTemplates(templatesFile(), marked));
}

TEST_F(RunSetupStorageTest, OlderConfigurationsReadWithTheirDefaults)
{
    Json configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.erase("categorySuggestionsEnabled");
    configuration.erase("fastIdentificationMode");
    configuration["llmProviderOverride"] = "  Anthropic ";
    Json fastConfiguration = configuration;
    fastConfiguration["presetID"] = "fast-item-identification";
    fastConfiguration["llmProviderOverride"] = "OpenRouter";
    Json snapshots = Json::object();
    snapshots["general-item-identification"] = {{"configuration", configuration}, {"savedAt", "2026-01-01T00:00:00Z"}};
    snapshots["fast-item-identification"] = {{"configuration", fastConfiguration}, {"savedAt", "2026-01-02T00:00:00Z"}};
    write(lastUsedFile(), snapshots.dump());

    const auto loaded = Storage::loadLastUsedSnapshots(lastUsedFile(),
                                                       [](const RunSessionConfiguration& c) { return c; });
    const auto& draftBuilder = loaded.at(RunPresetID::generalItemIdentification).configuration;
    EXPECT_TRUE(draftBuilder.categorySuggestionsEnabled);
    EXPECT_EQ(draftBuilder.fastIdentificationMode, FastIdentificationMode::standard);
    EXPECT_EQ(draftBuilder.llmProviderOverride, LLMProvider::anthropic);
    const auto& fastID = loaded.at(RunPresetID::fastItemIdentification).configuration;
    EXPECT_FALSE(fastID.categorySuggestionsEnabled);
    EXPECT_EQ(fastID.llmProviderOverride, std::nullopt);
}

TEST_F(RunSetupStorageTest, LastUsedSetupsAreKeyedByPresetAndAnEmptyMapRemovesTheFile)
{
    LastUsedRunSetupSnapshot fastID{RunSessionConfiguration::fastItemIdentification(), at("2026-01-02T00:00:00Z"),
                                    Uuid::random()};
    LastUsedRunSetupSnapshot draftBuilder{RunSessionConfiguration::generalItemIdentification(),
                                          at("2026-01-01T00:00:00Z"), std::nullopt};
    Storage::saveLastUsedSnapshots(
        {{RunPresetID::fastItemIdentification, fastID}, {RunPresetID::generalItemIdentification, draftBuilder}},
        lastUsedFile(), fixedNow);
    const Json written = parseJson(read(lastUsedFile()));
    EXPECT_TRUE(written.contains("fast-item-identification"));
    EXPECT_FALSE(written["general-item-identification"].contains("sourceTemplateID"));

    const auto loaded = Storage::loadLastUsedSnapshots(lastUsedFile(), marked);
    EXPECT_EQ(loaded.at(RunPresetID::fastItemIdentification).sourceTemplateID, fastID.sourceTemplateID);
    EXPECT_EQ(loaded.at(RunPresetID::fastItemIdentification).configuration.runContextID, "normalized");
    EXPECT_EQ(Storage::loadLastUsedSnapshot(lastUsedFile(), marked)->savedAt, fastID.savedAt);

    EXPECT_EQ(Storage::saveLastUsedSnapshots({}, lastUsedFile(), fixedNow), std::nullopt);
    EXPECT_FALSE(fs::exists(lastUsedFile()));
    EXPECT_TRUE(Storage::loadLastUsedSnapshots(lastUsedFile(), marked).empty());
    EXPECT_EQ(Storage::loadLastUsedSnapshot(lastUsedFile(), marked), std::nullopt);

    Storage::saveLastUsedSnapshot(draftBuilder, lastUsedFile(), fixedNow);
    EXPECT_EQ(parseJson(read(lastUsedFile())).size(), 1u);
    Storage::saveLastUsedSnapshot(std::nullopt, lastUsedFile(), fixedNow);
    EXPECT_FALSE(fs::exists(lastUsedFile()));
}

TEST_F(RunSetupStorageTest, OlderSingleSnapshotFilesAndUnknownKeysStillRead)
{
    const Json single = LastUsedRunSetupSnapshot{RunSessionConfiguration::fastItemIdentification(),
                                                 at("2026-01-01T00:00:00Z"), std::nullopt};
    write(lastUsedFile(), single.dump());
    const auto fromSingle = Storage::loadLastUsedSnapshots(lastUsedFile(), marked);
    ASSERT_EQ(fromSingle.size(), 1u);
    EXPECT_TRUE(fromSingle.contains(RunPresetID::fastItemIdentification));

    Json map = Json::object();
    map["general-item-identification"] = single; // the key decides the preset, not the configuration
    map["retired-preset"] = single;
    write(lastUsedFile(), map.dump());
    const auto loaded = Storage::loadLastUsedSnapshots(lastUsedFile(), marked);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded.at(RunPresetID::generalItemIdentification).configuration.presetID,
              RunPresetID::fastItemIdentification);
    Storage::saveLastUsedSnapshots(loaded, lastUsedFile(), fixedNow);
    EXPECT_FALSE(parseJson(read(lastUsedFile())).contains("retired-preset"));

    write(lastUsedFile(), R"({"configuration": 3})");
    EXPECT_ANY_THROW(Storage::loadLastUsedSnapshots(lastUsedFile(), marked));
}

TEST_F(RunSetupStorageTest, AnUnreadableFileIsMovedAsideBeforeTheNextWrite)
{
    const std::string unreadableTemplates = R"([{"name": "half a templ)";
    write(templatesFile(), unreadableTemplates);
    EXPECT_ANY_THROW(Storage::loadTemplates(templatesFile(), marked));

    const auto report = Storage::saveTemplates({runTemplate("New", false, "2026-01-01T00:00:00Z")}, templatesFile(),
                                               fixedNow);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->file, templatesFile());
    EXPECT_EQ(report->preservedAs, damaged(templatesFile()));
    EXPECT_EQ(read(damaged(templatesFile())), unreadableTemplates);
    EXPECT_EQ(report->message().rfind("Could not read run-templates.json (", 0), 0u);
    EXPECT_NE(report->message().find("It was kept as " + damaged(templatesFile()).filename().string() + "."),
              std::string::npos);
    EXPECT_EQ(names(Storage::loadTemplates(templatesFile(), marked)), std::vector<std::string>{"New"});

    // A second unreadable file in the same second does not replace the first copy.
    write(templatesFile(), "{}");
    const auto second = Storage::saveTemplates({}, templatesFile(), fixedNow);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->preservedAs.filename().string(), damaged(templatesFile()).filename().string() + "-2");
    EXPECT_EQ(read(damaged(templatesFile())), unreadableTemplates);

    // A readable file is simply replaced.
    EXPECT_EQ(Storage::saveTemplates({}, templatesFile(), fixedNow), std::nullopt);
}

// A file the system refuses to read is told by the system's reason, beside
// the file's own name: the sentence never carries the folder it lies in.
TEST_F(RunSetupStorageTest, AFileTheSystemCannotReadIsToldByItsReasonWithoutItsPath)
{
    const struct {
        const char* name;
        fs::path file;
        std::function<std::optional<RunSetupDamagedFile>()> save;
    } cases[] = {
        {"templates", templatesFile(), [&] { return Storage::saveTemplates({}, templatesFile(), fixedNow); }},
        {"last used", lastUsedFile(), [&] { return Storage::saveLastUsedSnapshots({}, lastUsedFile(), fixedNow); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        fs::create_directories(testCase.file / "in the way");
        const auto report = testCase.save();
        ASSERT_TRUE(report);
        const std::string name = testCase.file.filename().string();
        EXPECT_EQ(report->message(), "Could not read " + name + " (Is a directory). It was kept as " +
                                         damaged(testCase.file).filename().string() + ".");
        EXPECT_TRUE(fs::is_directory(damaged(testCase.file) / "in the way"));
    }
}

TEST_F(RunSetupStorageTest, AnUnreadableLastUsedFileIsNeverOverwrittenOrRemoved)
{
    write(lastUsedFile(), "not json");
    // Remembering nothing would remove the file: it is kept aside instead.
    const auto removed = Storage::saveLastUsedSnapshots({}, lastUsedFile(), fixedNow);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(fs::exists(lastUsedFile()));
    EXPECT_EQ(read(damaged(lastUsedFile())), "not json");

    fs::remove(damaged(lastUsedFile()));
    write(lastUsedFile(), R"({"general-item-identification": {"savedAt": 1}})");
    const auto replaced = Storage::saveLastUsedSnapshot(
        LastUsedRunSetupSnapshot{RunSessionConfiguration::generalItemIdentification(), fixedNow, std::nullopt},
        lastUsedFile(), fixedNow);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(read(damaged(lastUsedFile())), R"({"general-item-identification": {"savedAt": 1}})");
    EXPECT_EQ(Storage::loadLastUsedSnapshot(lastUsedFile(), marked)->savedAt, fixedNow);
}

} // namespace
} // namespace quendral
