#pragma once
// What the four overlays that pause the main window say: the card's title,
// its rows of text in order, and its stop button (title, whether it takes a
// click, its tint). The overlay chosen and what its stop does belong to the
// main window; these rules only word the card from the values it is handed.

#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

namespace quendral::OverlayCardRules {

/// How a row's text is set.
enum class RowStyle {
    /// Medium 11, ink: what is going on now.
    detail,
    /// Regular 10, muted ink: why the window is paused.
    note,
    /// Demi Bold 10, accent: a progress label or a publish's stop note.
    accent,
    /// Demi Bold 10, warning: a blocking operation's stop note.
    warning,
};

struct Row {
    std::string text;
    RowStyle style = RowStyle::detail;
    friend bool operator==(const Row&, const Row&) = default;
};

enum class ButtonTint { accent, mutedInk };

struct StopButton {
    std::string title;
    bool isEnabled = true;
    ButtonTint tint = ButtonTint::accent;
    friend bool operator==(const StopButton&, const StopButton&) = default;
};

struct OverlayCard {
    std::string title;
    /// Below the title row, top to bottom.
    std::vector<Row> rows;
    std::optional<StopButton> stopButton;
    /// The card's widest, its inset included.
    int maximumWidth = 460;
    /// The dim layer's black.
    double dimOpacity = 0.22;
    double shadowOpacity = 0.95;
    /// The dim layer lets clicks reach the window beneath (an identification run only).
    bool passesClicksThrough = false;
    /// The overlay goes the moment its operation ends, without fading out over
    /// these words: a workspace change's wait for draft saves, whose end is told
    /// at once beside it (the change's result, or its notice), while its last
    /// words still say the photos copy.
    bool leavesAtOnce = false;
    friend bool operator==(const OverlayCard&, const OverlayCard&) = default;
};

OverlayCard draftCategoryChangeCard(const std::string& title, const std::string& detail);
OverlayCard postRunDraftPoolHydrationCard();
OverlayCard draftPublishCard(const DraftPublishOverlayContext& context, bool isCancellationRequested);
OverlayCard blockingOperationCard(const AppOperationLock& operation);

/// The stop note of a blocking operation asked to stop, by kind.
std::string blockingStopNote(AppOperationKind kind);
/// "Stopping..." once asked to stop, else the kind's own stop title.
std::string blockingStopButtonTitle(const AppOperationLock& operation);

} // namespace quendral::OverlayCardRules
