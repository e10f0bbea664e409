#include "QuendralWorkflowCore/RunLifecycle/RunContextFilesCoordinator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace RunContextFilesCoordinator;
using test_support::ScratchFolder;

void writeContext(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> ids(const std::vector<RunContextDefinition>& contexts)
{
    std::vector<std::string> result;
    for (const auto& context : contexts) result.push_back(context.id);
    return result;
}

TEST(RunContextFilesTest, AnEmptyFolderGetsTheSevenBuiltInContextsInNameOrder)
{
    ScratchFolder data;
    fs::create_directories(data / "contexts");
    ensureDefaultRunContextFiles(data / "contexts", std::nullopt);
    const auto contexts = scanRunContexts(data / "contexts");
    EXPECT_EQ(ids(contexts),
              (std::vector<std::string>{"general-item-identification", "jeans", "non-sport-trading-card-singles",
                                        "pokemon-cards", "purses", "sports-cards", "sports-trading-card-singles"}));
    EXPECT_EQ(contexts[0].displayName, "Draft Builder");
    EXPECT_EQ(contexts[0].fileURL.filePath(), data / "contexts" / "general-item-identification.md");
    EXPECT_EQ(files::readTextFile(data / "contexts" / "jeans.md"), builtInRunContextMarkdownFiles().at("jeans.md"));
}

TEST(RunContextFilesTest, OnlyUneditedDefaultsAreBroughtUpToDate)
{
    ScratchFolder data;
    const fs::path contexts = data / "contexts";
    const fs::path resources = data / "resources";
    const auto& builtIn = builtInRunContextMarkdownFiles();
    const std::string oldestGeneral = legacyDefaultRunContextMarkdownFiles().at("general-item-identification.md");
    EXPECT_EQ(oldestGeneral.size(), 234u);

    // The oldest general text is replaced; a file of the seller's own and an edited default are not.
    writeContext(contexts / "general-item-identification.md", oldestGeneral);
    writeContext(contexts / "my-context.md", "# Mine");
    writeContext(contexts / "jeans.md", "# Jeans, my way");
    // An unedited default is replaced only when a resource ships another text for it.
    writeContext(contexts / "sports-cards.md", builtIn.at("sports-cards.md"));
    writeContext(contexts / "purses.md", builtIn.at("purses.md"));
    writeContext(resources / "DefaultContexts" / "sports-cards.md", "# Sports Cards, shipped");
    writeContext(resources / "DefaultContexts" / "purses.md", "# Purses, in the folder");
    writeContext(resources / "purses.md", "# Purses, at the top");
    writeContext(resources / "DefaultContexts" / "notes.txt", "not a context");

    ensureDefaultRunContextFiles(contexts, resources);
    EXPECT_EQ(files::readTextFile(contexts / "general-item-identification.md"),
              builtIn.at("general-item-identification.md"));
    EXPECT_EQ(files::readTextFile(contexts / "my-context.md"), "# Mine");
    EXPECT_EQ(files::readTextFile(contexts / "jeans.md"), "# Jeans, my way");
    EXPECT_EQ(files::readTextFile(contexts / "sports-cards.md"), "# Sports Cards, shipped");
    EXPECT_EQ(files::readTextFile(contexts / "purses.md"), "# Purses, at the top");
    EXPECT_FALSE(fs::exists(contexts / "notes.txt"));

    // The current general text stays even when a resource ships another.
    writeContext(resources / "general-item-identification.md", "# Shipped general");
    writeContext(contexts / "general-item-identification.md", builtIn.at("general-item-identification.md"));
    ensureDefaultRunContextFiles(contexts, resources);
    EXPECT_EQ(files::readTextFile(contexts / "general-item-identification.md"),
              builtIn.at("general-item-identification.md"));

    // A deleted default comes back; a deleted file of the seller's own stays gone.
    fs::remove(contexts / "jeans.md");
    fs::remove(contexts / "my-context.md");
    ensureDefaultRunContextFiles(contexts, resources);
    EXPECT_EQ(files::readTextFile(contexts / "jeans.md"), builtIn.at("jeans.md"));
    EXPECT_FALSE(fs::exists(contexts / "my-context.md"));
}

TEST(RunContextFilesTest, TheScanTakesEveryMarkdownItemAndFailsOnAMissingFolder)
{
    ScratchFolder data;
    writeContext(data / "contexts" / "Zeta.MD", "z");
    writeContext(data / "contexts" / "alpha.md", "a");
    writeContext(data / "contexts" / ".hidden.md", "h");
    writeContext(data / "contexts" / "readme.txt", "t");
    fs::create_directories(data / "contexts" / "folder.md");
    EXPECT_EQ(ids(scanRunContexts(data / "contexts")),
              (std::vector<std::string>{".hidden", "alpha", "folder", "Zeta"}));
    EXPECT_THROW(scanRunContexts(data / "missing"), FileError);
}

TEST(RunContextFilesTest, DisplayNames)
{
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"sports-trading-card-singles", "Sports Trading Card Singles"},
             {"POKEMON_cards", "Pokemon Cards"},
             {"  General-Item-Identification ", "Draft Builder"},
             {"fast-item-identification", "Fast ID"},
             {"my-context", "My Context"},
             {"--double__gaps--", "Double Gaps"},
             {"élan-vital", "Élan Vital"},
             {"", ""}}) {
        EXPECT_EQ(displayNameForContext(id), name) << id;
    }
}

TEST(RunContextFilesTest, ASelectionThatNamesNoContextFallsBack)
{
    const auto context = [](const std::string& id) { return RunContextDefinition{id, id, Url()}; };
    const std::vector<RunContextDefinition> withGeneral{context("alpha"), context("general-item-identification")};
    const std::vector<RunContextDefinition> withoutGeneral{context("beta"), context("alpha")};

    EXPECT_EQ(refreshedSelection(withGeneral, {"alpha", "removed"}),
              (RunContextSelection{"alpha", "general-item-identification"}));
    EXPECT_EQ(refreshedSelection(withoutGeneral, {"removed", "Alpha"}), (RunContextSelection{"beta", "beta"}));
    EXPECT_EQ(refreshedSelection({}, {"alpha", "alpha"}), (RunContextSelection{"", ""}));
}

} // namespace
} // namespace quendral
