#include "QuendralMornex/RunSetup/LLMProviderChoice.h"

#include <QVariantMap>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunSetup/LLMProviderChoiceRules.h"

namespace quendral {

namespace {

namespace Rules = LLMProviderChoiceRules;

QString providerChoiceText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QVariantList providerMenuMaps(const std::vector<Rules::ProviderMenuEntry>& entries)
{
    QVariantList maps;
    for (const auto& entry : entries) {
        maps << QVariantMap{{QStringLiteral("provider"), providerChoiceText(rawValue(entry.provider))},
                            {QStringLiteral("label"), providerChoiceText(entry.label)},
                            {QStringLiteral("symbol"), providerChoiceText(entry.symbol)}};
    }
    return maps;
}

} // namespace

LLMProviderChoice::LLMProviderChoice(MainViewState& viewState, AppStore& store, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store)
{
    connect(&store_, &AppStore::profileChanged, this, &LLMProviderChoice::changed);
    connect(store_.runs(), &RunStore::activeRunConfigurationChanged, this, &LLMProviderChoice::changed);
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        if (now.runSetupLLMProviderOverride != previous.runSetupLLMProviderOverride ||
            now.runSetupFastIdentificationMode != previous.runSetupFastIdentificationMode ||
            now.activeRunSetupPresetID != previous.activeRunSetupPresetID) {
            emit changed();
        }
    });
}

QString LLMProviderChoice::fieldTitle() { return providerChoiceText(Rules::providerFieldTitle); }

QString LLMProviderChoice::fieldPlaceholder() { return providerChoiceText(Rules::providerFieldPlaceholder); }

QString LLMProviderChoice::fieldLockedMessage() { return providerChoiceText(Rules::providerFieldLockedMessage); }

const RunPresetDefinition& LLMProviderChoice::formPreset() const
{
    const RunPresetID preset = viewState_.shellState().activeRunSetupPresetID.value_or(
        RunPresetID::generalItemIdentification);
    return preset == RunPresetID::fastItemIdentification ? RunPresetDefinition::fastItemIdentification()
                                                         : RunPresetDefinition::generalItemIdentification();
}

bool LLMProviderChoice::isFieldLocked() const { return Rules::configuredLLMProviderOptions(store_.profile()).empty(); }

QVariantList LLMProviderChoice::fieldOptions() const
{
    QVariantList options;
    for (const auto& option : Rules::llmProviderSelectionOptions(
             store_.profile(), formPreset(), viewState_.shellState().runSetupFastIdentificationMode)) {
        options << QVariantMap{{QStringLiteral("value"), providerChoiceText(option.value)},
                               {QStringLiteral("label"), providerChoiceText(option.label)}};
    }
    return options;
}

QString LLMProviderChoice::fieldSelectionLabel() const
{
    const ShellViewState& form = viewState_.shellState();
    return providerChoiceText(Rules::runSetupLLMProviderSelectionLabel(
        store_.profile(), form.runSetupLLMProviderOverride, formPreset(), form.runSetupFastIdentificationMode));
}

QString LLMProviderChoice::fieldSelectionValue() const
{
    return providerChoiceText(Rules::runSetupLLMProviderSelectionValue(
        store_.profile(), viewState_.shellState().runSetupLLMProviderOverride));
}

QString LLMProviderChoice::contextMessage() const
{
    const ShellViewState& form = viewState_.shellState();
    return providerChoiceText(Rules::llmProviderContextMessage(store_.profile(), form.runSetupLLMProviderOverride,
                                                               formPreset(), form.runSetupFastIdentificationMode));
}

QString LLMProviderChoice::fieldLineText() const
{
    const ShellViewState& form = viewState_.shellState();
    return providerChoiceText(Rules::providerFieldLine(store_.profile(), form.runSetupLLMProviderOverride, formPreset(),
                                                       form.runSetupFastIdentificationMode)
                                  .text);
}

bool LLMProviderChoice::fieldLineIsWarning() const
{
    const ShellViewState& form = viewState_.shellState();
    return Rules::providerFieldLine(store_.profile(), form.runSetupLLMProviderOverride, formPreset(),
                                    form.runSetupFastIdentificationMode)
        .isWarning;
}

QString LLMProviderChoice::runtimeMenuTitle() const
{
    return providerChoiceText(
        Rules::runtimeLLMProviderMenuTitle(store_.profile(), store_.runs()->activeRunConfiguration()));
}

QVariantList LLMProviderChoice::runtimeMenuEntries() const
{
    return providerMenuMaps(
        Rules::runtimeLLMProviderMenuEntries(store_.profile(), store_.runs()->activeRunConfiguration()));
}

QStringList LLMProviderChoice::availableEditorProviders() const
{
    QStringList providers;
    for (const LLMProvider provider : Rules::availableEditorLLMProviders(store_.profile())) {
        providers << providerChoiceText(rawValue(provider));
    }
    return providers;
}

void LLMProviderChoice::chooseFieldProvider(const QString& value)
{
    const std::optional<std::optional<LLMProvider>> override = Rules::fieldOverrideForChoice(store_.profile(),
                                                                                             value.toStdString());
    if (!override) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.runSetupLLMProviderOverride = *override; });
}

void LLMProviderChoice::chooseRuntimeProvider(const QString& provider)
{
    const std::optional<LLMProvider> chosen = llmProviderFromRawValue(provider.toStdString());
    if (!chosen) return;
    setRuntimeLLMProviderOverride(store_, Rules::runtimeOverrideForChoice(store_.profile(), *chosen),
                                  viewState_.shellState().currentWorkflowTemplateID);
}

QString LLMProviderChoice::editorMenuTitle(const QString& selectedProvider)
{
    const std::optional<LLMProvider> provider = llmProviderFromRawValue(selectedProvider.toStdString());
    return provider ? providerChoiceText(Rules::editorLLMProviderMenuTitle(*provider)) : QString();
}

QVariantList LLMProviderChoice::editorMenuEntries(const QString& selectedProvider) const
{
    const UserProfile& profile = store_.profile();
    const LLMProvider selected =
        llmProviderFromRawValue(selectedProvider.toStdString()).value_or(profile.selectedLLMProvider);
    return providerMenuMaps(Rules::editorLLMProviderMenuEntries(profile, selected));
}

void LLMProviderChoice::setRuntimeLLMProviderOverride(AppStore& store, std::optional<LLMProvider> override,
                                                      std::optional<Uuid> sourceTemplateID)
{
    const std::optional<RunSessionConfiguration> updated = Rules::configurationWithRuntimeOverride(
        store.runs()->activeRunConfiguration(), override);
    if (!updated) return;
    store.runs()->setActiveRunConfiguration(*updated);
    store.runs()->rememberLastUsedRunSetup(*updated, sourceTemplateID);
}

} // namespace quendral
