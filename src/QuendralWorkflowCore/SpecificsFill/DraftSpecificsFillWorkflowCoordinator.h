#pragma once
// Runs one "Fill Blank Specifics" for a saved or post-run draft from the main
// view: marks the draft busy, shows progress, awaits the fill, applies the
// filled listing and reports the outcome as a result alert and a status line,
// or a failure on the status line alone. All state lives with the caller,
// reached through Dependencies.

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct DraftSpecificsFillWorkflowRequest {
    /// The draft's name as the messages show it.
    std::string displayName{};
    /// Appended to the success message: "Review and save the draft." for a
    /// saved draft, "Review and save or publish." for a post-run draft.
    std::string successSuffix{};
    /// The AI provider the fill asks, named when its request fails.
    LLMProvider provider = LLMProvider::openAI;
};

/// What the store's fill of a saved draft is given.
struct SavedDraftSpecificsFillRequest {
    Uuid draftID{};
    /// The draft as the editor holds it.
    ListingEditorSnapshot currentSnapshot{};
    /// The photos the seller chose, in order; the stored draft's own list is not read.
    std::vector<SavedDraftImage> images{};
    std::optional<LLMProvider> providerOverride{};
};

/// What the store's fill of a draft of the last run is given.
struct PostRunDraftSpecificsFillRequest {
    Uuid rowID{};
    ListingEditorSnapshot currentSnapshot{};
    /// Ids of the row's photos the seller chose; the row's order is kept.
    std::set<Uuid> selectedImageIDs{};
    std::optional<LLMProvider> providerOverride{};
};

namespace DraftSpecificsFillWorkflowCoordinator {

inline constexpr std::string_view inProgressMessage = "Analyzing photos and filling blank item specifics...";
inline constexpr std::string_view savedDraftSuccessSuffix = "Review and save the draft.";
inline constexpr std::string_view postRunDraftSuccessSuffix = "Review and save or publish.";
/// What the draft editors' progress popup says while a fill runs.
inline constexpr std::string_view progressTitle = "Filling Specifics";
inline constexpr std::string_view progressMessage =
    "Analyzing draft photos and filling only fields that are currently blank.";

struct Dependencies {
    /// Runs the fill for the draft, its editor snapshot and the chosen photos; throws on failure.
    std::function<ListingBlankSpecificsFillResult()> fill;
    std::function<void(bool inProgress)> setInProgress;
    std::function<void(const std::string& message)> setStatusMessage;
    std::function<void(const ListingEditorSnapshot& snapshot)> applySnapshot;
    /// Absent clears the result alert.
    std::function<void(const std::optional<DraftSpecificsFillResultAlertContext>& context)> setFillResultAlertContext;
    /// A fresh identifier for each result alert.
    std::function<Uuid()> makeUuid = [] { return Uuid::random(); };
};

/// False, touching nothing, when a fill of the draft already runs; true
/// otherwise, after success or failure. Never throws.
bool execute(const DraftSpecificsFillWorkflowRequest& request, bool isAlreadyRunning, const Dependencies& dependencies);

/// The draft's name in the fill's messages: the editor's title as it stands
/// when it is not blank, else `fallbackName` (the identified item) as it stands.
std::string displayName(const ListingEditorSnapshot& liveSnapshot, const std::string& fallbackName);

/// "Filled 3 blank item specifics for Robot Head. Review and save the draft.",
/// or for 0 "No blank item specifics changed for Robot Head.".
std::string successMessage(int updatedFieldCount, std::string_view displayName, std::string_view successSuffix);
/// "Fill blank specifics failed: " and the error's description.
/// "Fill blank specifics failed: " and what happened, in the seller's words:
/// the provider's trouble, its limit or the network as such, a check of this
/// program's by its own sentence.
std::string failureStatusMessage(const std::exception_ptr& error, LLMProvider provider);

/// What a failed fill's message asked the seller to set, by the fill's first
/// two checks in their order: the draft's eBay category (blank in the
/// snapshot the fill read), then the chosen provider's key; nothing it names
/// for any other failure (a network error, a refused request).
enum class FailureSubject { none, category, providerKey };
FailureSubject failureSubject(const ListingEditorSnapshot& filledSnapshot, bool providerHasKey);
/// Whether the seller has since set what a failure named, so that its line
/// no longer holds: a category in the draft as it stands now, or a key for
/// the provider. A failure that named nothing stands until the next fill.
bool failureAnswered(FailureSubject subject, const ListingEditorSnapshot& currentSnapshot, bool providerHasKey);

} // namespace DraftSpecificsFillWorkflowCoordinator

} // namespace quendral
