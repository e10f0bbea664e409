// The bundles through which the run session coordinators start, describe,
// plan and prepare a run. The start and operation bundles serve the start on
// the UI thread; the others run on the run's worker, and every member that
// reads store state hops to the UI thread for it, at the moment it runs, so a
// change made during a long preparation is seen by the later members.

#include "QuendralMornex/Store/AppStore.h"

#include <fstream>
#include <sstream>

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/ProviderClients/LLMAPIKeyValidationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/DraftBuilderRunPreparationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunFileLogger.h"
#include "QuendralWorkflowCore/RunLifecycle/RunPreparationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionPlanningCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionStartCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunServices/LiveLLMKeyTests.h"

namespace quendral {
namespace {

/// A run context layer's text, or none when its file cannot be read as text.
std::optional<std::string> runContextMarkdown(const Url& fileURL)
{
    // A URL without a local path gives none at once, as does a file that cannot be opened. Neither
    // case throws, so the composition that calls this as its reader gets a plain "no text" for
    // that layer.
    const std::optional<std::filesystem::path> file = fileURL.filePath();
    if (!file) return std::nullopt;
    // Binary mode keeps the bytes as they are on disk, so line endings are not translated on
    // platforms where text mode would do so.
    std::ifstream stream(*file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    // The whole buffer is copied in one go. For an empty file the insertion sets the fail bit on
    // `text`, not on `stream`, so the result is an empty string and not none: a caller can tell an
    // empty layer from one that could not be opened.
    text << stream.rdbuf();
    if (stream.bad()) return std::nullopt;
    return text.str();
}

} // namespace

// The caller's token decides which cancellation reaches the key tests. The preparation bundle
// passes the token of its own job, so a validation made for a run is bound to that run.
LLMAPIKeyValidationCoordinator::Dependencies AppStore::runKeyValidationDependencies(
    const CancellationToken& cancellation) const
{
    // The same tests as the profile sheet's buttons (validateLLMAPIKey).
    return LiveLLMKeyTests::validationDependencies({.apiBaseURL = environment_.addresses.llmProviderAPIBaseURL,
                                                    .cancellation = cancellation,
                                                    .sleep = environment_.llmRetrySleep});
}

RunSessionStartCoordinator::Dependencies AppStore::runSessionStartCoordinatorDependencies()
{
    // The null context means the normaliser calls the store directly, with no hop. That fits a
    // bundle whose members run on the UI thread already; a bundle used on a worker has to pass its
    // job context instead.
    return {.normalizeRunConfiguration = runConfigurationNormalizer(nullptr),
            .presetDefinition = [](RunPresetID preset) { return runPresetDefinition(preset); },
            .prepareOperation =
                [this](const RunSessionOperationCoordinator::Request& request) {
                    // The operation bundle is built when an operation is prepared, not when the
                    // start bundle is made. The lambda holds the bare store pointer, so the start
                    // bundle must not be used after the store is gone.
                    return RunSessionOperationCoordinator::prepare(request,
                                                                   runSessionOperationCoordinatorDependencies());
                }};
}

RunSessionOperationCoordinator::Dependencies AppStore::runSessionOperationCoordinatorDependencies() const
{
    // The clock is the one from the store's environment, so a replaced clock there also governs
    // the times of the operation. The logger is made through the run store for the start time the
    // coordinator passes in, which ties the log to that moment and not to the moment the file is
    // opened.
    return {.now = environment_.now,
            .makeLogger = [this](Date startedAt) { return runs_->makeRunLogger(startedAt); },
            .sanitizeLogMessage = [](const std::string& message) { return sanitizedRunLogMessage(message); },
            .statusCode = RunSessionOperationCoordinator::requestFailedStatusCode};
}

// The outermost of the worker bundles. Its planning member builds the planning bundle, whose
// members in turn build the preparation bundles, so the same job services travel down through each
// level.
RunSessionWorkflowCoordinator::Dependencies AppStore::runSessionWorkflowCoordinatorDependencies(
    const RunJobServices& services)
{
    // `services` is captured by copy, so the member does not depend on the caller's reference
    // still being valid when the workflow gets round to planning.
    return {
        .preparePlanning =
            [this, services](const RunSessionPlanningCoordinator::Request& request, const RunLogCallbacks& callbacks) {
                // The nested bundle is built afresh at each call from the copied services. The log
                // callbacks are passed alongside and not stored in the bundle, so they belong to
                // this one call.
                return RunSessionPlanningCoordinator::prepare(
                    request, runSessionPlanningCoordinatorDependencies(services), callbacks);
            },
        .resolveLLMConfiguration =
            [](const RunSessionPlanningCoordinator::LLMConfiguration& configuration) {
                // This step works on the configuration it is given and reads nothing from the
                // store, which is why it captures nothing and makes no hop to the UI thread.
                return LLMConfigurationResolver::resolve(configuration);
            }};
}

RunSessionPlanningCoordinator::Dependencies AppStore::runSessionPlanningCoordinatorDependencies(
    const RunJobServices& services)
{
    // The job context is captured by reference here, unlike the copied services in the two
    // preparation members below. The context must therefore stay alive for as long as this bundle
    // may be called.
    return {.resolveLLMConfiguration =
                [this, &context = services.context](const RunSessionConfiguration& configuration) {
                    // The lookup reads store state, so it runs on the UI thread, and its result
                    // comes back by value. After the hop the worker reads its own copy and no
                    // longer touches the store.
                    const ResolvedLLMConfiguration resolved = context.onUiThread(
                        [&] { return resolvedLLMConfiguration(configuration, std::nullopt, std::nullopt); });
                    // Each field comes from the one resolved value, including the names and
                    // endpoint paths that are computed by its methods. A settings change made
                    // after the hop therefore cannot mix, say, the key of one provider with the
                    // endpoint of another.
                    return RunSessionPlanningCoordinator::LLMConfiguration{
                        .provider = resolved.provider,
                        .apiKey = resolved.apiKey,
                        .apiModelName = resolved.apiModelName,
                        .modelDisplayName = resolved.modelDisplayName,
                        .fastIdentificationMode = resolved.fastIdentificationMode,
                        .providerDisplayName = resolved.providerDisplayName(),
                        .providerServiceName = resolved.providerServiceName(),
                        .validationHTTPMethod = resolved.validationHTTPMethod(),
                        .validationEndpointPath = resolved.validationEndpointPath(),
                        .inferenceEndpointPath = resolved.inferenceEndpointPath()};
                },
            .formatLogDate = formatLogDate,
            .sanitizeLogMessage = [](const std::string& message) { return sanitizedRunLogMessage(message); },
            .prepareRun =
                [this, services](const RunPreparationCoordinator::Request& request, const RunLogCallbacks& callbacks) {
                    // The preparation bundle is made at the moment of the call, from the services
                    // copied into this lambda. The worker stays in charge of the step; the members
                    // that need store state make their own hops.
                    return RunPreparationCoordinator::prepare(request, runPreparationCoordinatorDependencies(services),
                                                              callbacks);
                },
            .prepareDraftBuilderRun =
                [this, services](const RunSessionConfiguration& configuration, const RunLogCallbacks& callbacks) {
                    // The draft builder takes the session configuration itself and not a
                    // preparation request, and has its own dependency bundle, but shares the job
                    // services and the log callbacks with the ordinary run.
                    return DraftBuilderRunPreparationCoordinator::prepare(
                        configuration, draftBuilderRunPreparationCoordinatorDependencies(services), callbacks);
                }};
}

RunPreparationCoordinator::Dependencies AppStore::runPreparationCoordinatorDependencies(const RunJobServices& services)
{
    // The member returns nothing, so an exception is the way a refused key gets back to the
    // coordinator. The validation runs on the calling thread, without a UI hop, so a slow answer
    // or a retry wait does not hold up the interface.
    return {.validateLLMAPIKey =
                [this, &context = services.context](LLMProvider provider, const std::string& key) {
                    // Only a failure matters here: the validation's message and usage are not used.
                    LLMAPIKeyValidationCoordinator::validate(provider, key,
                                                             runKeyValidationDependencies(context.token()));
                },
            .resolvedRunContextComposition =
                [this, &context = services.context](const std::string& runContextID) {
                    // The lambda returns the list by value, so the worker gets a copy it can read
                    // while the UI thread goes on changing the store's own list.
                    const std::vector<RunContextDefinition> contexts = context.onUiThread(
                        [this] { return runs_->runContexts(); });
                    // The composition runs after the hop, on the calling worker, and
                    // `runContextMarkdown` reads the layer files there. Moving this call into the
                    // hop above would put the disk reads on the UI thread.
                    return RunContextCompositionCoordinator::resolvedRunContextComposition(runContextID, contexts,
                                                                                           runContextMarkdown);
                },
            .sanitizeLogMessage = [](const std::string& message) { return sanitizedRunLogMessage(message); }};
}

} // namespace quendral
