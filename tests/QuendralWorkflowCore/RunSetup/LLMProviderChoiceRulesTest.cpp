/*
 * Checks the rules behind the AI provider choices in run setup, in the editor menu and in the menu
 * of a run. Each test builds a profile with a chosen set of saved keys and a selected provider,
 * asks the rules for labels, options or messages, and compares the exact text. An override, where
 * one is given, wins over the profile's provider. Saved keys decide what setup and the editor
 * offer, while the run's menu and the context message leave them aside.
 */
#include "QuendralWorkflowCore/RunSetup/LLMProviderChoiceRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = LLMProviderChoiceRules;

// The suffix goes on the entries of a list or menu only; the closed field shows the bare label.
const std::string caution = " \u2014 Not recommended";

// The selected provider is independent of the keys, so a profile can select one it has no key for.
// Several tests depend on that state.
UserProfile profileWithKeys(bool openAI, bool google, bool anthropic, bool moonshot,
                            LLMProvider selected = LLMProvider::openAI)
{
    UserProfile profile;
    profile.selectedLLMProvider = selected;
    // OpenAI's key has a field of its own and is padded with spaces here; the other three are
    // entries found by their names.
    if (openAI) profile.openAIAPIKey = " sk-1 ";
    if (google) profile.additionalKeys.push_back({Uuid(), "Google API Key", "g-1"});
    // Written in lower case, unlike its neighbours, so the tests that offer Anthropic also show
    // that the entry's name is matched without regard to case.
    if (anthropic) profile.additionalKeys.push_back({Uuid(), "anthropic api key", "a-1"});
    if (moonshot) profile.additionalKeys.push_back({Uuid(), "Moonshot API Key", "m-1"});
    return profile;
}

const RunPresetDefinition& draftBuilder() { return RunPresetDefinition::generalItemIdentification(); }
const RunPresetDefinition& fastID() { return RunPresetDefinition::fastItemIdentification(); }

// Keeps the order of the options, so a comparison with the result checks the provider order as
// well.
std::vector<std::string> valuesOf(const std::vector<SearchableSelectionOption>& options)
{
    std::vector<std::string> values;
    for (const auto& option : options) values.push_back(option.value);
    return values;
}

// The economy label needs both the Fast ID preset and the economy mode; either one alone gives the
// main model.
TEST(LLMProviderChoiceRulesTest, ModelLabelsFollowThePresetAndTheFormsFastIDMode)
{
    const UserProfile profile = profileWithKeys(true, true, true, true);
    struct Case {
        LLMProvider provider;
        std::string main;
        std::string economy;
    };
    // Moonshot has the same model in both columns, so its label does not change with the mode.
    const std::vector<Case> cases{
        {LLMProvider::openAI, "GPT-5.6 Terra (OpenAI)", "GPT-5.6 Luna (OpenAI)"},
        {LLMProvider::google, "Gemini 3.1 Pro Preview (Google)", "Gemini 3.6 Flash (Google)"},
        {LLMProvider::anthropic, "Claude Sonnet 5 (Anthropic)", "Claude Haiku 4.5 (Anthropic)"},
        {LLMProvider::moonshot, "Kimi K3 (Moonshot)", "Kimi K3 (Moonshot)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.provider)));
        EXPECT_EQ(Rules::runSetupProviderDisplayName(profile, c.provider, fastID(), FastIdentificationMode::economy),
                  c.economy);
        EXPECT_EQ(Rules::runSetupProviderDisplayName(profile, c.provider, fastID(), FastIdentificationMode::standard),
                  c.main);
        // The Draft Builder has no mode: always the main model.
        EXPECT_EQ(
            Rules::runSetupProviderDisplayName(profile, c.provider, draftBuilder(), FastIdentificationMode::economy),
            c.main);
    }
}

TEST(LLMProviderChoiceRulesTest, OptionsLabelAndValuePerSavedKeys)
{
    // No key anywhere: nothing to choose, and the field shows its placeholder.
    const UserProfile none = profileWithKeys(false, false, false, false, LLMProvider::google);
    // The profile does select Google, but without a saved key that selection yields neither an
    // option nor a label.
    EXPECT_TRUE(Rules::llmProviderSelectionOptions(none, draftBuilder(), FastIdentificationMode::standard).empty());
    EXPECT_EQ(
        Rules::runSetupLLMProviderSelectionLabel(none, std::nullopt, draftBuilder(), FastIdentificationMode::standard),
        "");
    EXPECT_EQ(Rules::runSetupLLMProviderSelectionValue(none, std::nullopt), "");

    // Google and Moonshot only: in provider order.
    const UserProfile two = profileWithKeys(false, true, false, true);
    EXPECT_EQ(valuesOf(Rules::llmProviderSelectionOptions(two, draftBuilder(), FastIdentificationMode::standard)),
              (std::vector<std::string>{"google", "moonshot"}));
    // The profile's OpenAI has no key: no choice shown, while an override with a key is.
    EXPECT_EQ(Rules::runSetupLLMProviderSelectionValue(two, std::nullopt), "");
    EXPECT_EQ(Rules::runSetupLLMProviderSelectionValue(two, LLMProvider::moonshot), "moonshot");
    EXPECT_EQ(
        Rules::runSetupLLMProviderSelectionLabel(two, LLMProvider::moonshot, fastID(), FastIdentificationMode::economy),
        "Kimi K3 (Moonshot)");

    // Anthropic's option is cautioned; the chosen entry's label in the closed field is not.
    const UserProfile anthropic = profileWithKeys(false, false, true, false, LLMProvider::anthropic);
    const auto options = Rules::llmProviderSelectionOptions(anthropic, fastID(), FastIdentificationMode::economy);
    // Stops the test here if the list is empty, since the first option is read below.
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].label, "Claude Haiku 4.5 (Anthropic)" + caution);
    EXPECT_EQ(options[0].value, "anthropic");
    EXPECT_EQ(
        Rules::runSetupLLMProviderSelectionLabel(anthropic, std::nullopt, fastID(), FastIdentificationMode::economy),
        "Claude Haiku 4.5 (Anthropic)");
    // The value stored in an option leads back to its provider, which is what lets a pick be
    // stored as plain text.
    EXPECT_EQ(Rules::providerForOptionValue(options[0].value), LLMProvider::anthropic);
}

// A pick is matched trimmed and ignoring case; the profile's own provider
// leaves no override, any other becomes it, and an unknown value changes nothing.
TEST(LLMProviderChoiceRulesTest, AFieldPickMapsOntoTheOverride)
{
    const UserProfile profile = profileWithKeys(true, true, true, false, LLMProvider::google);
    struct Case {
        std::string value;
        // The two layers of optional tell three outcomes apart. An empty outer one means the pick
        // is unknown and nothing changes; a filled outer one with an empty inner one clears the
        // override; a provider inside sets it.
        std::optional<std::optional<LLMProvider>> override;
    };
    // Google is this profile's own provider, so its case holds a typed empty optional, which fills
    // the outer layer. The bare nullopt in the last two cases leaves the outer layer empty. Claude
    // is a label and not an option value, so it counts as unknown.
    const Case cases[] = {
        {"anthropic", std::optional<LLMProvider>(LLMProvider::anthropic)},
        {" Anthropic \n", std::optional<LLMProvider>(LLMProvider::anthropic)},
        {"OPENAI", std::optional<LLMProvider>(LLMProvider::openAI)},
        {"google", std::optional<LLMProvider>()},
        {"Claude", std::nullopt},
        {"", std::nullopt},
    };
    // The pick is compared with the profile's selected provider, Google, and not with an override
    // already in force.
    for (const Case& c : cases) EXPECT_EQ(Rules::fieldOverrideForChoice(profile, c.value), c.override) << c.value;
}

TEST(LLMProviderChoiceRulesTest, TheLineUnderTheFieldIsLockedMutedOrAWarning)
{
    // Anthropic is selected here, yet the line only asks for a key: with no key saved, the
    // provider's caution is not shown.
    const UserProfile none = profileWithKeys(false, false, false, false, LLMProvider::anthropic);
    EXPECT_EQ(Rules::providerFieldLine(none, std::nullopt, draftBuilder(), FastIdentificationMode::standard),
              (Rules::ProviderFieldLine{.text = "Save an AI provider key in Profile to choose it here."}));

    // The line names the effective provider whether or not it has a key.
    const UserProfile googleOnly = profileWithKeys(false, true, false, false, LLMProvider::anthropic);
    // No override is given, so the effective provider is the profile's Anthropic, which has no
    // key. One saved key of any provider is enough to unlock the line.
    const auto anthropic = Rules::providerFieldLine(googleOnly, std::nullopt, draftBuilder(),
                                                    FastIdentificationMode::standard);
    EXPECT_TRUE(anthropic.isWarning);
    EXPECT_TRUE(anthropic.text.starts_with("This run will use Claude")) << anthropic.text;
    EXPECT_TRUE(anthropic.text.ends_with("Gemini unless you are intentionally comparing providers.")) << anthropic.text;

    const auto moonshot = Rules::providerFieldLine(googleOnly, LLMProvider::moonshot, draftBuilder(),
                                                   FastIdentificationMode::standard);
    // Moonshot's remark about slower runs is part of the text but does not turn the line into a
    // warning; only Anthropic's does here.
    EXPECT_FALSE(moonshot.isWarning);
    EXPECT_TRUE(moonshot.text.ends_with(" Runs can be slower, and descriptions may require significant editing."));
    const auto google = Rules::providerFieldLine(googleOnly, LLMProvider::google, draftBuilder(),
                                                 FastIdentificationMode::standard);
    EXPECT_FALSE(google.isWarning);
    EXPECT_TRUE(google.text.ends_with("API keys are managed in Profile.")) << google.text;
}

TEST(LLMProviderChoiceRulesTest, ContextMessageNamesTheProviderAndItsCautionWhateverTheKeys)
{
    const UserProfile profile = profileWithKeys(false, false, false, false, LLMProvider::openAI);
    // Economy mode has no effect with the Draft Builder, so the main model is named, whereas the
    // Google call below uses Fast ID and gets the economy model.
    EXPECT_EQ(Rules::llmProviderContextMessage(profile, std::nullopt, draftBuilder(), FastIdentificationMode::economy),
              "This run will use GPT-5.6 Terra (OpenAI). API keys are managed in Profile.");
    EXPECT_EQ(Rules::llmProviderContextMessage(profile, LLMProvider::google, fastID(), FastIdentificationMode::economy),
              "This run will use Gemini 3.6 Flash (Google). API keys are managed in Profile.");
    // A provider's caution follows the sentence about the keys, so the first two sentences have
    // the same form for each provider.
    EXPECT_EQ(
        Rules::llmProviderContextMessage(profile, LLMProvider::moonshot, fastID(), FastIdentificationMode::standard),
        "This run will use Kimi K3 (Moonshot). API keys are managed in Profile. Runs can be slower, and "
        "descriptions may require significant editing.");
    EXPECT_EQ(
        Rules::llmProviderContextMessage(profile, LLMProvider::anthropic, fastID(), FastIdentificationMode::standard),
        "This run will use Claude Sonnet 5 (Anthropic). API keys are managed in Profile. Claude is not "
        "recommended for Draft Builder based on current Quendral Mornex testing. It has produced slower runs, "
        "overload failures, placeholder or incorrect listing data, and descriptions and item specifics "
        "requiring substantial review. Prefer ChatGPT or Gemini unless you are intentionally comparing "
        "providers.");
}

TEST(LLMProviderChoiceRulesTest, EditorMenuOffersTheConfiguredProvidersElseTheProfilesOwn)
{
    const UserProfile none = profileWithKeys(false, false, false, false, LLMProvider::moonshot);
    // With no key at all the menu would be empty, so it falls back to the provider the profile
    // selects.
    EXPECT_EQ(Rules::availableEditorLLMProviders(none), std::vector<LLMProvider>{LLMProvider::moonshot});

    // OpenAI is selected by default here, while the menu is asked about Anthropic: the check mark
    // follows the provider passed in and not the profile.
    const UserProfile keyed = profileWithKeys(true, false, true, false);
    EXPECT_EQ(Rules::editorLLMProviderMenuTitle(LLMProvider::anthropic), "AI: Claude (Anthropic)");
    // Google and Moonshot have no key and are left out. The caution stays on the entry even when
    // it is the checked one, unlike in the menu title above.
    EXPECT_EQ(Rules::editorLLMProviderMenuEntries(keyed, LLMProvider::anthropic),
              (std::vector<Rules::ProviderMenuEntry>{
                  {LLMProvider::openAI, "ChatGPT (OpenAI)", "cpu"},
                  {LLMProvider::anthropic, "Claude (Anthropic)" + caution, "checkmark"},
              }));
}

TEST(LLMProviderChoiceRulesTest, RuntimeMenuListsAllFourAndPickingTheProfilesProviderClearsTheOverride)
{
    // No key is saved, yet the run's menu still lists four entries, so keys play no part in it.
    const UserProfile profile = profileWithKeys(false, false, false, false, LLMProvider::openAI);
    RunSessionConfiguration configuration;
    configuration.llmProviderOverride = LLMProvider::google;

    // The override names the menu and carries the check mark, whatever the profile says.
    EXPECT_EQ(Rules::runtimeLLMProviderMenuTitle(profile, configuration), "AI Provider: Gemini (Google)");
    const auto entries = Rules::runtimeLLMProviderMenuEntries(profile, configuration);
    // The entries come in provider order: OpenAI, Google, Anthropic, Moonshot. The indexes below
    // rely on that order and on this size check.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1], (Rules::ProviderMenuEntry{LLMProvider::google, "Gemini (Google)", "checkmark"}));
    EXPECT_EQ(entries[0].symbol, "cpu");
    EXPECT_EQ(entries[2].label, "Claude (Anthropic)" + caution);

    // Choosing the profile's own provider clears the override.
    const auto cleared = Rules::configurationWithRuntimeOverride(
        configuration, Rules::runtimeOverrideForChoice(profile, LLMProvider::openAI));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->llmProviderOverride, std::nullopt);
    // With the override gone, the label falls back to the profile's provider.
    EXPECT_EQ(Rules::runtimeLLMProviderMenuLabel(profile, *cleared), "ChatGPT (OpenAI)");
    // Choosing the provider already in force writes nothing.
    EXPECT_EQ(Rules::configurationWithRuntimeOverride(configuration,
                                                      Rules::runtimeOverrideForChoice(profile, LLMProvider::google)),
              std::nullopt);
    // The cleared configuration has no override, and picking OpenAI again asks for none, so there
    // is no change to write.
    EXPECT_EQ(Rules::configurationWithRuntimeOverride(*cleared,
                                                      Rules::runtimeOverrideForChoice(profile, LLMProvider::openAI)),
              std::nullopt);
    // Starts from the cleared configuration, so the override found afterwards can only come from
    // this pick.
    const auto pinned = Rules::configurationWithRuntimeOverride(
        *cleared, Rules::runtimeOverrideForChoice(profile, LLMProvider::anthropic));
    ASSERT_TRUE(pinned);
    EXPECT_EQ(pinned->llmProviderOverride, LLMProvider::anthropic);
}

} // namespace
} // namespace quendral
