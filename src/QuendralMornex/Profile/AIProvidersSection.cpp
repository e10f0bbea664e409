#include "QuendralMornex/Profile/AIProvidersSection.h"

#include <QPointer>
#include <QVariantMap>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/Profile/ProfileSectionValues.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

namespace quendral {

namespace {

std::optional<AIProviderSection> sectionNamed(const QString& raw)
{
    return AIProviderSections::fromRawValue(raw.toStdString());
}

} // namespace

AIProvidersSection::AIProvidersSection(ProfileSheet& sheet, QObject* parent) : QObject(parent), sheet_(sheet)
{
    connect(&sheet_, &ProfileSheet::stateChanged, this, &AIProvidersSection::changed);
}

const ProfileSheetState& AIProvidersSection::state() const { return sheet_.state(); }

QString AIProvidersSection::selectedProviderLabel() const
{
    return QString::fromUtf8(shortLLMProviderLabel(state().selectedLLMProvider));
}

QString AIProvidersSection::activeProviderHelp() const
{
    return QString::fromUtf8(ProfileAIProvidersRules::activeProviderHelp);
}

QVariantList AIProvidersSection::providerMenuItems() const
{
    QVariantList items;
    for (const AIProviderSection section : AIProviderSections::allCases()) {
        const LLMProvider provider = AIProviderSections::provider(section);
        items << QVariantMap{{QStringLiteral("value"), QString::fromUtf8(AIProviderSections::rawValue(section))},
                             {QStringLiteral("label"), QString::fromStdString(cautionedLLMProviderLabel(
                                                           provider, shortLLMProviderLabel(provider)))}};
    }
    return items;
}

std::string AIProvidersSection::keyValue(AIProviderSection section) const
{
    return ProfileAIProvidersRules::keyValue(section, state().openAIAPIKey, state().additionalKeys);
}

QVariantList AIProvidersSection::providerCards() const
{
    const ProfileSheetState& current = state();
    std::optional<AIProviderSection> testing;
    if (current.testingAIProvider) testing = AIProviderSections::section(*current.testingAIProvider);
    QVariantList cards;
    for (const AIProviderSection section : AIProviderSections::allCases()) {
        const std::string key = keyValue(section);
        const bool hasKey = ProfileAIProvidersRules::hasConfiguredAPIKey(section, current.openAIAPIKey,
                                                                         current.additionalKeys);
        QVariantMap capsule;
        if (const auto indicator = ProfileAIProvidersRules::providerHeaderIndicator(
                section, current.selectedLLMProvider, hasKey)) {
            capsule = {{QStringLiteral("text"), QString::fromStdString(indicator->text)},
                       {QStringLiteral("tint"), ProfileSectionValues::tintName(indicator->tint)},
                       {QStringLiteral("help"), QString::fromStdString(indicator->help)}};
        }
        const auto button = ProfileAIProvidersRules::testButton(section, key, testing);
        const auto warning = AIProviderSections::warningText(section);
        cards << QVariantMap{
            {QStringLiteral("section"), QString::fromUtf8(AIProviderSections::rawValue(section))},
            {QStringLiteral("title"), QString::fromUtf8(AIProviderSections::cardTitle(section))},
            {QStringLiteral("keyLabel"), QString::fromUtf8(AIProviderSections::keyName(section))},
            {QStringLiteral("keyPlaceholder"), QString::fromUtf8(AIProviderSections::keyPlaceholder(section))},
            {QStringLiteral("key"), QString::fromStdString(key)},
            {QStringLiteral("modelSummary"), QString::fromStdString(AIProviderSections::modelSummary(section))},
            {QStringLiteral("warning"), warning ? QString::fromUtf8(*warning) : QString()},
            {QStringLiteral("isExpanded"),
             current.expandedAIProviderSections.contains(AIProviderSections::provider(section))},
            {QStringLiteral("capsule"), capsule},
            {QStringLiteral("testButton"), ProfileSectionValues::operationButtonMap(button)}};
    }
    return cards;
}

void AIProvidersSection::selectProvider(const QString& provider)
{
    const auto section = sectionNamed(provider);
    if (!section) return;
    sheet_.updateState(
        [&section](ProfileSheetState& state) { state.selectedLLMProvider = AIProviderSections::provider(*section); });
}

void AIProvidersSection::setProviderExpanded(const QString& section, bool expanded)
{
    const auto named = sectionNamed(section);
    if (!named) return;
    const LLMProvider provider = AIProviderSections::provider(*named);
    sheet_.updateState([provider, expanded](ProfileSheetState& state) {
        if (expanded) {
            state.expandedAIProviderSections.insert(provider);
        } else {
            state.expandedAIProviderSections.erase(provider);
        }
    });
}

void AIProvidersSection::setKey(const QString& section, const QString& key)
{
    const auto named = sectionNamed(section);
    if (!named) return;
    std::string value = key.toStdString();
    sheet_.updateState([&named, &value](ProfileSheetState& state) {
        if (*named == AIProviderSection::openAI) {
            state.openAIAPIKey = std::move(value);
            return;
        }
        state.additionalKeys = ProfileSheetStateCoordinator::updatedAdditionalKeys(
            std::move(state.additionalKeys), std::move(value), AIProviderSections::keyName(*named));
    });
}

void AIProvidersSection::testKey(const QString& section)
{
    const auto named = sectionNamed(section);
    if (!named) return;
    std::optional<AIProviderSection> testing;
    if (state().testingAIProvider) testing = AIProviderSections::section(*state().testingAIProvider);
    if (!ProfileAIProvidersRules::canTestAIProvider(keyValue(*named), testing)) return;
    testAIProvider(*named);
}

void AIProvidersSection::testAIProvider(AIProviderSection section)
{
    if (state().testingAIProvider) return;
    const LLMProvider provider = AIProviderSections::provider(section);
    const std::string key = keyValue(section);
    sheet_.updateState([provider](ProfileSheetState& state) { state.testingAIProvider = provider; });
    AppStore* store = &sheet_.store();
    QPointer<ProfileSheet> sheet(&sheet_);
    const auto finish = [sheet](const ProfileKeyTestOutcome& outcome) {
        if (!sheet) return;
        // The result first; then the card's button goes back to "Test Key".
        sheet->presentKeyTestOutcome(outcome);
        sheet->updateState([](ProfileSheetState& state) { state.testingAIProvider.reset(); });
    };
    store->jobs().start(
        [store, provider, key](const AsyncJobs::Context& context) {
            return ProfileCredentialTestingCoordinator::performAIKeyTest(
                provider, key, [store, provider, &context](const std::string& trimmed) {
                    switch (provider) {
                    case LLMProvider::openAI: return store->testOpenAIAPIKey(context, trimmed);
                    case LLMProvider::google: return store->testGoogleAPIKey(context, trimmed);
                    case LLMProvider::anthropic: return store->testAnthropicAPIKey(context, trimmed);
                    case LLMProvider::moonshot: return store->testMoonshotAPIKey(context, trimmed);
                    }
                    return store->testOpenAIAPIKey(context, trimmed);
                });
        },
        finish,
        [finish](std::exception_ptr error) { finish(ProfileKeyTestOutcome::failure(errorDescription(error))); });
}

} // namespace quendral
