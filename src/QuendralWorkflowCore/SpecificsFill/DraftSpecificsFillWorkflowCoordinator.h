#pragma once
// Runs one "Fill Blank Specifics" for a saved or post-run draft from the main
// view: marks the draft busy, shows progress, awaits the fill, applies the
// filled listing and reports the outcome as a status line, a result alert or
// an error. All state lives with the caller, reached through Dependencies.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct DraftSpecificsFillWorkflowRequest {
    /// The draft's name as the messages show it.
    std::string displayName{};
    /// Appended to the success message: "Review and save the draft." for a
    /// saved draft, "Review and save or publish." for a post-run draft.
    std::string successSuffix{};
};

namespace DraftSpecificsFillWorkflowCoordinator {

inline constexpr std::string_view inProgressMessage = "Analyzing photos and filling blank item specifics...";

struct Dependencies {
    /// Runs the fill for the draft, its editor snapshot and the chosen photos; throws on failure.
    std::function<ListingBlankSpecificsFillResult()> fill;
    std::function<void(bool inProgress)> setInProgress;
    std::function<void(const std::string& message)> setStatusMessage;
    std::function<void(const ListingEditorSnapshot& snapshot)> applySnapshot;
    /// Absent clears the result alert.
    std::function<void(const std::optional<DraftSpecificsFillResultAlertContext>& context)> setFillResultAlertContext;
    std::function<void(const std::string& message)> setLastErrorMessage;
    /// A fresh identifier for each result alert.
    std::function<Uuid()> makeUuid = [] { return Uuid::random(); };
};

/// False, touching nothing, when a fill of the draft already runs; true
/// otherwise, after success or failure. Never throws.
bool execute(const DraftSpecificsFillWorkflowRequest& request, bool isAlreadyRunning, const Dependencies& dependencies);

/// "Filled 3 blank item specifics for Robot Head. Review and save the draft.",
/// or for 0 "No blank item specifics changed for Robot Head.".
std::string successMessage(int updatedFieldCount, std::string_view displayName, std::string_view successSuffix);
/// "Fill blank specifics failed: " and the error's description.
std::string failureStatusMessage(const std::exception_ptr& error);
/// "Failed to fill blank specifics: " and the error's description.
std::string failureLastErrorMessage(const std::exception_ptr& error);

} // namespace DraftSpecificsFillWorkflowCoordinator

} // namespace quendral
