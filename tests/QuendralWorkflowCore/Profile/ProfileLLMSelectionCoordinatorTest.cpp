#include "QuendralWorkflowCore/Profile/ProfileLLMSelectionCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace ProfileLLMSelectionCoordinator;

TEST(ProfileLLMSelectionCoordinatorTest, RunSelectionTakesTheOverrideAndNeverFallsBack)
{
    EXPECT_EQ(selectionValue(std::nullopt, LLMProvider::openAI), "openAI");
    EXPECT_EQ(selectionLabel(LLMProvider::google, LLMProvider::openAI), "Gemini (Google)");
    EXPECT_EQ(contextMessage(LLMProvider::moonshot, LLMProvider::openAI),
              "This run will use Kimi K3 (Moonshot). API keys are managed in Profile.");

    const auto onlyOpenAI = [](LLMProvider provider) { return provider == LLMProvider::openAI; };
    EXPECT_EQ(runSetupSelectionLabel(LLMProvider::moonshot, LLMProvider::openAI, onlyOpenAI), "");
    EXPECT_EQ(runSetupSelectionValue(LLMProvider::moonshot, LLMProvider::openAI, onlyOpenAI), "");
    EXPECT_EQ(runSetupSelectionLabel(std::nullopt, LLMProvider::openAI, onlyOpenAI), "ChatGPT (OpenAI)");
    EXPECT_EQ(runSetupSelectionValue(std::nullopt, LLMProvider::openAI, onlyOpenAI), "openAI");
}

TEST(ProfileLLMSelectionCoordinatorTest, EditorPickersOfferConfiguredProviders)
{
    using P = LLMProvider;
    struct Case {
        std::optional<P> selected;
        std::vector<P> configured;
        P defaultProvider;
        P expected;
    };
    const Case cases[] = {
        {P::anthropic, {}, P::google, P::google},
        {std::nullopt, {P::anthropic, P::moonshot}, P::openAI, P::anthropic},
        {P::moonshot, {P::anthropic, P::moonshot}, P::openAI, P::moonshot},
        {P::google, {P::anthropic, P::moonshot}, P::openAI, P::anthropic},
        {std::nullopt, {P::openAI, P::google}, P::google, P::google},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolvedEditorProvider(c.selected, c.configured, c.defaultProvider), c.expected)
            << rawValue(c.defaultProvider);
    }
    EXPECT_EQ(availableEditorProviders({}, P::google), std::vector<P>{P::google});
    EXPECT_EQ(availableEditorProviders({P::anthropic, P::moonshot}, P::openAI),
              (std::vector<P>{P::anthropic, P::moonshot}));
    EXPECT_EQ(preferredEditorProvider({}, P::moonshot), P::moonshot);
}

} // namespace
} // namespace quendral
