#include "QuendralWorkflowCore/RunLifecycle/RunPreparationCoordinator.h"

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral::RunPreparationCoordinator {

namespace {

struct RunPreparationWording {
    std::string action; ///< "building drafts"
    std::string setup;  ///< "Draft Builder setup"
};

RunPreparationWording runPreparationWording(const RunPresetDefinition& preset)
{
    if (preset.id == RunPresetID::fastItemIdentification) return {"running Fast ID", "Fast ID setup"};
    return {"building drafts", "Draft Builder setup"};
}

std::string runContextFilePath(const Url& fileURL)
{
    if (auto path = fileURL.filePath()) return path->string();
    return fileURL.string();
}

} // namespace

Response prepare(const Request& request, const Dependencies& dependencies, const RunLogCallbacks& callbacks)
{
    const auto log = [&callbacks](const std::string& line) {
        if (callbacks.appendLog) callbacks.appendLog(line);
    };
    const LLMConfiguration& llm = request.llmConfiguration;
    const RunPreparationWording wording = runPreparationWording(request.presetDefinition);
    const bool isFastID = request.presetDefinition.id == RunPresetID::fastItemIdentification;

    if (request.groupCount < 1) {
        log("ABORT: No groups to identify.");
        const std::string message = isFastID ? "There are no groups to run Fast ID for."
                                             : "There are no groups to build drafts for.";
        throw Failure(message, message, message);
    }

    const std::string validationFailedDetail = llm.apiProviderName + " API key validation failed before " +
                                               wording.action + ".";
    if (llm.apiKey.empty()) {
        log("ABORT: Missing " + llm.apiKeyDisplayName + ".");
        throw Failure("Please add " + llm.apiKeyDisplayName + " in Profile before " + wording.action + ".",
                      "Add " + llm.apiKeyDisplayName + " before " + wording.action + ".", validationFailedDetail);
    }

    log(llm.providerServiceName + " Key Validation: START");
    if (callbacks.logEndpointStart) {
        callbacks.logEndpointStart(llm.providerServiceName, llm.validationHTTPMethod, llm.validationEndpointPath);
    }
    try {
        dependencies.validateLLMAPIKey(llm.provider, llm.apiKey);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        const std::string description = error.what();
        log("ABORT: " + llm.providerServiceName + " key validation failed.");
        log(llm.providerServiceName + " Key Error: " + dependencies.sanitizeLogMessage(description));
        if (callbacks.logEndpointFailure) {
            callbacks.logEndpointFailure(llm.providerServiceName, llm.validationHTTPMethod, llm.validationEndpointPath,
                                         error);
        }
        // The log above keeps the status and the provider's own words.
        const std::string sentence = ServiceFailureWording::sellerSentence(
            {.name = llm.apiProviderName, .credential = "API key"}, error);
        throw Failure(sentence, sentence, validationFailedDetail);
    }
    log(llm.providerServiceName + " Key Validation: SUCCESS");
    if (callbacks.logEndpointSuccess) {
        // The key test reports no status of its own.
        callbacks.logEndpointSuccess(llm.providerServiceName, llm.validationHTTPMethod, llm.validationEndpointPath,
                                     200);
    }

    const std::optional<ResolvedRunContextComposition> composition = dependencies.resolvedRunContextComposition(
        request.selectedRunContextID);
    if (!composition) {
        log("ABORT: Invalid " + wording.setup + ".");
        throw Failure("Please select a valid " + wording.setup + ".",
                      "Select a valid " + wording.setup + " before starting.",
                      "The selected " + wording.setup + " is unavailable.");
    }

    PreparedRunContext prepared;
    prepared.selectedContext = composition->selectedContext;
    prepared.layerDisplayName = composition->layerDisplayName();
    prepared.combinedMarkdown = composition->combinedMarkdown;
    for (const RunContextDefinition& layer : composition->layers) {
        prepared.layerFilePaths.push_back(runContextFilePath(layer.fileURL));
    }

    log("Identification Profile Name: " + prepared.selectedContext.displayName);
    log("Identification Profile Layers: " + prepared.layerDisplayName);
    for (const std::string& path : prepared.layerFilePaths) log("Identification Profile File: " + path);
    log("Identification Profile Loaded: " + std::to_string(text::graphemeCount(prepared.combinedMarkdown)) +
        " characters across " + std::to_string(composition->layers.size()) + " layer(s).");
    return {std::move(prepared)};
}

} // namespace quendral::RunPreparationCoordinator
