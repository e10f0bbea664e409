#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"

#include <set>

#include "QuendralFoundation/Text.h"

namespace quendral::RunContextCompositionCoordinator {

namespace {

bool runContextIDMatches(const RunContextDefinition& context, std::string_view trimmedID)
{
    return text::equalsCaseInsensitive(context.id, trimmedID);
}

// Parents first, then the id itself when it names an available context.
void appendRunContextHierarchy(std::string_view id, const std::vector<RunContextDefinition>& availableRunContexts,
                               std::set<std::string>& visited, std::vector<std::string>& layerIDs)
{
    const std::string trimmedID = text::trimmed(id);
    if (trimmedID.empty()) return;
    if (!visited.insert(text::lowercased(trimmedID)).second) return;
    for (const std::string& parent : RunContextInheritancePointer::parentContextIDsFor(trimmedID)) {
        appendRunContextHierarchy(parent, availableRunContexts, visited, layerIDs);
    }
    if (runContext(trimmedID, availableRunContexts)) layerIDs.push_back(trimmedID);
}

} // namespace

std::optional<RunContextDefinition> runContext(std::string_view id,
                                               const std::vector<RunContextDefinition>& availableRunContexts)
{
    const std::string trimmedID = text::trimmed(id);
    if (trimmedID.empty()) return std::nullopt;
    for (const RunContextDefinition& context : availableRunContexts) {
        if (runContextIDMatches(context, trimmedID)) return context;
    }
    return std::nullopt;
}

std::optional<std::string> preferredDefaultRunContextID(const std::vector<RunContextDefinition>& availableRunContexts)
{
    if (runContext(generalItemIdentificationRunContextID, availableRunContexts)) {
        return std::string(generalItemIdentificationRunContextID);
    }
    if (availableRunContexts.empty()) return std::nullopt;
    return availableRunContexts.front().id;
}

std::string resolvedRunContextID(std::string_view preferredCategoryID, std::string_view preferredCategoryPath,
                                 const std::vector<RunContextDefinition>& availableRunContexts)
{
    const std::string categoryID = text::trimmed(preferredCategoryID);
    const std::string categoryPath = text::trimmed(preferredCategoryPath);
    std::string candidate(generalItemIdentificationRunContextID);
    for (const CategoryRunContextPointer& pointer : CategoryRunContextPointer::all()) {
        if (pointer.matches(categoryID, categoryPath)) {
            candidate = pointer.runContextID;
            break;
        }
    }
    if (runContext(candidate, availableRunContexts)) return candidate;
    if (runContext(generalItemIdentificationRunContextID, availableRunContexts)) {
        return std::string(generalItemIdentificationRunContextID);
    }
    if (!availableRunContexts.empty()) return availableRunContexts.front().id;
    return candidate;
}

std::optional<RunContextDefinition> resolvedRunContextDefinition(
    std::string_view preferredCategoryID, std::string_view preferredCategoryPath,
    const std::vector<RunContextDefinition>& availableRunContexts)
{
    return runContext(resolvedRunContextID(preferredCategoryID, preferredCategoryPath, availableRunContexts),
                      availableRunContexts);
}

std::optional<RunContextDefinition> resolvedAvailableRunContext(
    std::string_view id, const std::vector<RunContextDefinition>& availableRunContexts)
{
    if (auto context = runContext(id, availableRunContexts)) return context;
    if (auto context = runContext(generalItemIdentificationRunContextID, availableRunContexts)) return context;
    if (!availableRunContexts.empty()) return availableRunContexts.front();
    return std::nullopt;
}

std::vector<std::string> resolvedRunContextLayerIDs(std::string_view id,
                                                    const std::vector<RunContextDefinition>& availableRunContexts)
{
    std::vector<std::string> layerIDs;
    const std::string trimmedID = text::trimmed(id);
    if (!trimmedID.empty()) {
        std::set<std::string> visited;
        appendRunContextHierarchy(trimmedID, availableRunContexts, visited, layerIDs);
        if (!layerIDs.empty()) return layerIDs;
    }
    if (auto fallback = preferredDefaultRunContextID(availableRunContexts)) layerIDs.push_back(*fallback);
    return layerIDs;
}

std::optional<ResolvedRunContextComposition> resolvedRunContextComposition(
    std::string_view id, const std::vector<RunContextDefinition>& availableRunContexts,
    const MarkdownLoader& loadMarkdown)
{
    std::string requestedID = text::trimmed(id);
    if (requestedID.empty()) requestedID = generalItemIdentificationRunContextID;
    const std::optional<RunContextDefinition> selected = resolvedAvailableRunContext(requestedID, availableRunContexts);
    if (!selected) return std::nullopt;

    std::vector<RunContextDefinition> layers;
    for (const std::string& layerID : resolvedRunContextLayerIDs(selected->id, availableRunContexts)) {
        if (text::isBlank(layerID)) continue;
        if (auto layer = runContext(layerID, availableRunContexts)) layers.push_back(std::move(*layer));
    }
    if (layers.empty()) return std::nullopt;

    std::vector<LayerMarkdown> pairs;
    pairs.reserve(layers.size());
    for (const RunContextDefinition& layer : layers) {
        std::optional<std::string> markdown = loadMarkdown(layer.fileURL);
        if (!markdown) return std::nullopt;
        pairs.emplace_back(layer, std::move(*markdown));
    }
    ResolvedRunContextComposition composition;
    composition.selectedContext = *selected;
    composition.combinedMarkdown = composedRunContextMarkdown(pairs);
    composition.layers = std::move(layers);
    return composition;
}

std::optional<ResolvedRunContextComposition> resolvedRunContextComposition(
    std::string_view preferredCategoryID, std::string_view preferredCategoryPath,
    const std::vector<RunContextDefinition>& availableRunContexts, const MarkdownLoader& loadMarkdown)
{
    return resolvedRunContextComposition(
        resolvedRunContextID(preferredCategoryID, preferredCategoryPath, availableRunContexts), availableRunContexts,
        loadMarkdown);
}

std::vector<std::string> markdownBodyLines(std::string_view layerMarkdown)
{
    std::vector<std::string> lines = text::lines(layerMarkdown);
    std::size_t first = 0;
    while (first < lines.size() && text::isBlank(lines[first])) ++first;
    if (first == lines.size()) return {};
    if (text::startsWith(text::trimmed(lines[first]), "# ")) {
        ++first;
        while (first < lines.size() && text::isBlank(lines[first])) ++first;
    }
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

std::string composedRunContextMarkdown(const std::vector<LayerMarkdown>& layers)
{
    if (layers.empty()) return {};
    if (layers.size() == 1) return layers.front().second;

    std::vector<std::string> lines = {
        "# Combined Identification Context",
        "",
        "Apply these context layers in order. If guidance conflicts, the later, more specific layer wins.",
        "",
        "## Active Context Layers",
    };
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const RunContextDefinition& layer = layers[index].first;
        lines.push_back(std::to_string(index + 1) + ". " + layer.displayName + " (" + layer.id + ")");
    }
    for (std::size_t index = 0; index < layers.size(); ++index) {
        lines.emplace_back();
        lines.push_back("## Layer " + std::to_string(index + 1) + ": " + layers[index].first.displayName);
        lines.emplace_back();
        for (std::string& line : markdownBodyLines(layers[index].second)) lines.push_back(std::move(line));
    }
    return text::join(lines, "\n");
}

} // namespace quendral::RunContextCompositionCoordinator
