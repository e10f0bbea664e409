#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"

#include <gtest/gtest.h>

#include <map>

namespace quendral {
namespace {

using namespace RunContextCompositionCoordinator;
using Lines = std::vector<std::string>;

RunContextDefinition context(const std::string& id, const std::string& displayName)
{
    return {id, displayName, Url::fromFilePath("/contexts/" + id + ".md")};
}

const std::vector<RunContextDefinition> contexts = {
    context("trading-cards-general", "Trading Cards"), context("pokemon-cards", "Pokemon Cards"),
    context("general-item-identification", "General"), context("collectible-card-games", "Collectible Card Games"),
    context("vintage-toys", "Vintage Toys"),
};

struct FakeContextFiles {
    std::map<std::string, std::string> texts = {
        {"general-item-identification", "# General\n\nIdentify the item.\nUse the label."},
        {"trading-cards-general", "# Trading Cards\n\nRead the card number.\n"},
        {"collectible-card-games", "## Games\nName the set."},
        {"pokemon-cards", "# Pokemon\n"},
        {"vintage-toys", "\r\n#Toys first\r\nCheck the maker's mark."},
    };
    std::vector<std::string> loaded;

    MarkdownLoader loader()
    {
        return [this](const Url& url) -> std::optional<std::string> {
            std::string name = url.lastPathComponent();
            name.resize(name.size() - 3);
            loaded.push_back(name);
            const auto text = texts.find(name);
            if (text == texts.end()) return std::nullopt;
            return text->second;
        };
    }
};

TEST(RunContextCompositionCoordinatorTest, LooksUpAndFallsBack)
{
    EXPECT_EQ(runContext("  POKEMON-Cards \n", contexts)->id, "pokemon-cards");
    EXPECT_FALSE(runContext(" ", contexts));
    EXPECT_FALSE(runContext("sneakers", contexts));

    EXPECT_EQ(preferredDefaultRunContextID(contexts), "general-item-identification");
    EXPECT_EQ(preferredDefaultRunContextID({contexts[1], contexts[0]}), "pokemon-cards");
    EXPECT_FALSE(preferredDefaultRunContextID({}));

    EXPECT_EQ(resolvedAvailableRunContext("Vintage-Toys", contexts)->id, "vintage-toys");
    EXPECT_EQ(resolvedAvailableRunContext("sneakers", contexts)->id, "general-item-identification");
    EXPECT_EQ(resolvedAvailableRunContext("sneakers", {contexts[1], contexts[0]})->id, "pokemon-cards");
    EXPECT_FALSE(resolvedAvailableRunContext("sneakers", {}));
}

TEST(RunContextCompositionCoordinatorTest, ChoosesTheContextOfACategory)
{
    const std::string pokemonPath = " Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards \\ Pokemon ";
    EXPECT_EQ(resolvedRunContextID("", pokemonPath, contexts), "pokemon-cards");
    EXPECT_EQ(resolvedRunContextDefinition("", pokemonPath, contexts)->displayName, "Pokemon Cards");
    // A pointer whose context is not available falls back to the general context, then to the first one.
    const std::string jeansPath = "Clothing, Shoes & Accessories \\ Men \\ Men's Clothing \\ Jeans";
    EXPECT_EQ(resolvedRunContextID("", jeansPath, contexts), "general-item-identification");
    EXPECT_EQ(resolvedRunContextID("", jeansPath, {contexts[4], contexts[1]}), "vintage-toys");
    // With no contexts at all, the table's choice stands.
    EXPECT_EQ(resolvedRunContextID("", jeansPath, {}), "jeans");
    EXPECT_EQ(resolvedRunContextID("", "", {}), "general-item-identification");
}

TEST(RunContextCompositionCoordinatorTest, LayersListAncestorsFirst)
{
    EXPECT_EQ(
        resolvedRunContextLayerIDs(" Pokemon-Cards ", contexts),
        (Lines{"general-item-identification", "trading-cards-general", "collectible-card-games", "Pokemon-Cards"}));
    // Contexts the table does not list build on the general context.
    EXPECT_EQ(resolvedRunContextLayerIDs("vintage-toys", contexts),
              (Lines{"general-item-identification", "vintage-toys"}));
    EXPECT_EQ(resolvedRunContextLayerIDs("general-item-identification", contexts),
              Lines{"general-item-identification"});
    // An unavailable id contributes its available ancestors only.
    EXPECT_EQ(resolvedRunContextLayerIDs("magic-the-gathering-cards", contexts),
              (Lines{"general-item-identification", "trading-cards-general", "collectible-card-games"}));
    EXPECT_EQ(resolvedRunContextLayerIDs("", contexts), Lines{"general-item-identification"});
    EXPECT_EQ(resolvedRunContextLayerIDs("magic-the-gathering-cards", {contexts[4]}), Lines{"vintage-toys"});
    EXPECT_TRUE(resolvedRunContextLayerIDs("pokemon-cards", {}).empty());
}

TEST(RunContextCompositionCoordinatorTest, ComposesSeveralLayers)
{
    FakeContextFiles files;
    const auto composition = resolvedRunContextComposition(" pokemon-CARDS ", contexts, files.loader());
    ASSERT_TRUE(composition);
    EXPECT_EQ(composition->selectedContext.id, "pokemon-cards");
    EXPECT_EQ(composition->layerIDs(), (Lines{"general-item-identification", "trading-cards-general",
                                              "collectible-card-games", "pokemon-cards"}));
    EXPECT_EQ(files.loaded, composition->layerIDs());
    EXPECT_EQ(composition->combinedMarkdown,
              "# Combined Identification Context\n"
              "\n"
              "Apply these context layers in order. If guidance conflicts, the later, more specific layer wins.\n"
              "\n"
              "## Active Context Layers\n"
              "1. General (general-item-identification)\n"
              "2. Trading Cards (trading-cards-general)\n"
              "3. Collectible Card Games (collectible-card-games)\n"
              "4. Pokemon Cards (pokemon-cards)\n"
              "\n"
              "## Layer 1: General\n"
              "\n"
              "Identify the item.\n"
              "Use the label.\n"
              "\n"
              "## Layer 2: Trading Cards\n"
              "\n"
              "Read the card number.\n"
              "\n"
              "\n"
              "## Layer 3: Collectible Card Games\n"
              "\n"
              "## Games\n"
              "Name the set.\n"
              "\n"
              "## Layer 4: Pokemon Cards\n");
}

TEST(RunContextCompositionCoordinatorTest, OneLayerIsItsFileUnchanged)
{
    FakeContextFiles files;
    const auto composition = resolvedRunContextComposition("", contexts, files.loader());
    ASSERT_TRUE(composition);
    EXPECT_EQ(composition->selectedContext.id, "general-item-identification");
    EXPECT_EQ(composition->combinedMarkdown, files.texts["general-item-identification"]);

    // An unknown id selects the general context, or the first available one.
    EXPECT_EQ(resolvedRunContextComposition("sneakers", contexts, files.loader())->selectedContext.id,
              "general-item-identification");
    const auto fallback = resolvedRunContextComposition("sneakers", {contexts[4]}, files.loader());
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->combinedMarkdown, files.texts["vintage-toys"]);
}

TEST(RunContextCompositionCoordinatorTest, AnUnreadableLayerOrNoContextGivesNothing)
{
    FakeContextFiles files;
    files.texts.erase("trading-cards-general");
    EXPECT_FALSE(resolvedRunContextComposition("pokemon-cards", contexts, files.loader()));
    EXPECT_TRUE(resolvedRunContextComposition("vintage-toys", contexts, files.loader()));
    EXPECT_FALSE(resolvedRunContextComposition("vintage-toys", {}, files.loader()));
    const std::string pokemonPath = "Toys & Hobbies \\ Collectible Card Games \\ Pokemon";
    EXPECT_FALSE(resolvedRunContextComposition("", pokemonPath, contexts, files.loader()));
    files.texts["trading-cards-general"] = "Cards";
    EXPECT_EQ(resolvedRunContextComposition("", pokemonPath, contexts, files.loader())->selectedContext.id,
              "pokemon-cards");
}

TEST(RunContextCompositionCoordinatorTest, BodyLinesDropOnlyAFirstLevelTitle)
{
    EXPECT_EQ(markdownBodyLines("\n  # Title  \n\n \nFirst\n\nLast\n\n"), (Lines{"First", "", "Last", "", ""}));
    EXPECT_EQ(markdownBodyLines("# Title only\n\n"), Lines{});
    EXPECT_EQ(markdownBodyLines("   \n\t"), Lines{});
    EXPECT_EQ(markdownBodyLines("## Second level\nBody"), (Lines{"## Second level", "Body"}));
    EXPECT_EQ(markdownBodyLines("#NoSpace\nBody"), (Lines{"#NoSpace", "Body"}));
    // Each line break ends a line on its own, so CR LF leaves empty lines.
    EXPECT_EQ(markdownBodyLines("# T\r\nOne\r\nTwo"), (Lines{"One", "", "Two"}));
    EXPECT_EQ(markdownBodyLines("  indented\u2028next"), (Lines{"  indented", "next"}));
}

TEST(RunContextCompositionCoordinatorTest, CarriageReturnsInAComposedLayerBecomeEmptyLines)
{
    FakeContextFiles files;
    const auto composition = resolvedRunContextComposition("vintage-toys", contexts, files.loader());
    ASSERT_TRUE(composition);
    EXPECT_TRUE(
        composition->combinedMarkdown.ends_with("## Layer 2: Vintage Toys\n\n#Toys first\n\nCheck the maker's mark."))
        << composition->combinedMarkdown;
    EXPECT_EQ(composedRunContextMarkdown({}), "");
}

} // namespace
} // namespace quendral
