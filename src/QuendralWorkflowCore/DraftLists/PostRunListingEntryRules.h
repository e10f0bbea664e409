#pragma once
// The small rules of the draft queue's cards and list pane: a row's photos as
// draft photos, the order a refresh rebuilds the cards in, a card's title and
// readiness line, the pool ribbon's buttons and what the detail column shows.
// Pure; the draft queue's backends and the card refresh only wire them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::PostRunListingEntryRules {

/// A row's photos as draft photos, in the row's order, each rotation brought into 0...359.
std::vector<SavedDraftImage> postRunDraftImages(const ImageRow& row);

/// The order a card refresh rebuilds the rows in: the first row with
/// `prioritized` moved to the front, the others in their order; unchanged
/// without a prioritised id or when no row has it.
std::vector<Uuid> prioritizedRowIDs(std::vector<Uuid> rowIDs, const std::optional<Uuid>& prioritized);

/// Cards rebuilt per turn of the event loop: one while the queue is being
/// prepared after a run (so each card shows as soon as it is ready), else two.
std::size_t refreshBatchSize(bool isHydratingPostRunDraftPool);

/// The draft's title as typed when it has a character besides white space,
/// else the identified item.
std::string entryTitleText(const std::string& draftTitle, const std::string& identifiedItem);

/// A card's readiness line; `checking` while the readiness is not known yet.
struct ReadinessLine {
    enum class Kind { checking, ready, notReady, failed };
    Kind kind = Kind::checking;
    std::string text{};

    friend bool operator==(const ReadinessLine&, const ReadinessLine&) = default;
};
ReadinessLine readinessLine(const std::optional<SavedDraftListingReadiness>& readiness);
/// The readiness line of a row's card. A row whose build failed has no
/// listing to judge: its line says why the build failed (the row result
/// tag's one-line failure summary, "Draft build failed" when the run gave no
/// reason), of kind `failed`.
ReadinessLine cardReadinessLine(const RowRunResult& result, const std::optional<SavedDraftListingReadiness>& readiness);
/// A card's price: "-" for a row whose build failed (it priced nothing),
/// else `priceText` as prepared.
std::string cardPriceText(const RowRunResult& result, const std::string& priceText);

/// What the pool ribbon's count badge and five buttons show.
struct PoolRibbonInput {
    bool isSavingSelectedDrafts = false;
    bool isPublishingSelectedDrafts = false;
    bool isRunningRows = false;
    std::size_t markedCount = 0;
    std::size_t selectableCount = 0;
    bool areAllDraftPoolRowsSelected = false;
};
struct PoolRibbonState {
    /// A save, a bulk publish or a run: every button is disabled.
    bool isBusy = false;
    std::string selectionBadgeText{};
    std::string selectionBadgeSymbol{};
    bool selectionBadgeIsAccent = false;
    std::string selectAllTitle{};
    std::string selectAllSymbol{};
    bool canToggleSelectAll = false;
    /// Publish, Update, Save and Delete.
    bool canActOnMarkedRows = false;
    /// "Publish" or, with a spinner, "Publishing...".
    std::string publishTitle{};
    bool showsPublishProgress = false;
    /// "Save" or, with a spinner, "Saving...".
    std::string saveTitle{};
    bool showsSaveProgress = false;

    friend bool operator==(const PoolRibbonState&, const PoolRibbonState&) = default;
};
PoolRibbonState poolRibbonState(const PoolRibbonInput& input);

/// What the detail column beside the cards shows.
enum class DetailPaneState { noSelection, failed, editor, hydrating };
struct DetailPaneInput {
    /// The queue's preparation after a Draft Builder run is running and the queue is on screen.
    bool isHydratingPostRunDraftPool = false;
    bool isPostRunListingWorkspaceShown = false;
    bool isDraftBuilderPreset = true;
    /// The status of the selected row's run result; none without a selected row or result.
    std::optional<RowRunStatus> selectedRowStatus{};
};
DetailPaneState detailPaneState(const DetailPaneInput& input);

} // namespace quendral::PostRunListingEntryRules
