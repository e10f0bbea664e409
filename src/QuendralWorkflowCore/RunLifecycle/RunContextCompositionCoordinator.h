#pragma once
// Run contexts ("Identification Profiles"): finding one by id, choosing one
// for a category, expanding one into its inheritance chain and joining the
// chain's markdown files into the one instruction text a run hands to the
// model. Pure; the caller supplies the list of contexts and the file reader.
//
// Ids match when the trimmed requested id equals a context's stored id under
// locale-independent case folding. The order of the available contexts decides
// every fallback to "the first available context".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Url.h"

namespace quendral::RunContextCompositionCoordinator {

/// A context file's whole text, or none when it cannot be read.
using MarkdownLoader = std::function<std::optional<std::string>(const Url& fileURL)>;
/// One layer with the text read from its file.
using LayerMarkdown = std::pair<RunContextDefinition, std::string>;

/// The first context whose id matches the trimmed id; none for a blank id.
std::optional<RunContextDefinition> runContext(std::string_view id,
                                               const std::vector<RunContextDefinition>& availableRunContexts);

/// "general-item-identification" when available, else the first context's id.
std::optional<std::string> preferredDefaultRunContextID(const std::vector<RunContextDefinition>& availableRunContexts);

/// The context the category pointer table chooses for a category (the general
/// context when no pointer matches), falling back to the general, then the
/// first available context; with no contexts at all the table's choice.
std::string resolvedRunContextID(std::string_view preferredCategoryID, std::string_view preferredCategoryPath,
                                 const std::vector<RunContextDefinition>& availableRunContexts);
std::optional<RunContextDefinition> resolvedRunContextDefinition(
    std::string_view preferredCategoryID, std::string_view preferredCategoryPath,
    const std::vector<RunContextDefinition>& availableRunContexts);

/// The matching context, else the general context, else the first one.
std::optional<RunContextDefinition> resolvedAvailableRunContext(
    std::string_view id, const std::vector<RunContextDefinition>& availableRunContexts);

/// The available ids of the context's inheritance chain, root first and the
/// context last, each once (cycles are cut); the preferred default alone when
/// nothing of the chain is available.
std::vector<std::string> resolvedRunContextLayerIDs(std::string_view id,
                                                    const std::vector<RunContextDefinition>& availableRunContexts);

/// The selected context (see resolvedAvailableRunContext; a blank id asks for
/// the general context), its layers and their combined markdown; none when
/// nothing can be selected or any layer's file cannot be read.
std::optional<ResolvedRunContextComposition> resolvedRunContextComposition(
    std::string_view id, const std::vector<RunContextDefinition>& availableRunContexts,
    const MarkdownLoader& loadMarkdown);
std::optional<ResolvedRunContextComposition> resolvedRunContextComposition(
    std::string_view preferredCategoryID, std::string_view preferredCategoryPath,
    const std::vector<RunContextDefinition>& availableRunContexts, const MarkdownLoader& loadMarkdown);

/// A layer's lines without its first-level title ("# ...") and the blank lines
/// after it; lines kept exactly, trailing blank lines included.
std::vector<std::string> markdownBodyLines(std::string_view layerMarkdown);

/// One layer: its text unchanged. Several: a "# Combined Identification
/// Context" document listing the layers and then each layer's body under
/// "## Layer N: Name". No layers: empty.
std::string composedRunContextMarkdown(const std::vector<LayerMarkdown>& layers);

} // namespace quendral::RunContextCompositionCoordinator
