#pragma once
// What the draft lists show at the moment, for their bulk selections, and the
// search text each dropdown of the mass update sheet types into. Small
// functions over the main view's state, so the lists' backends reach them
// without the main view. The published history's visible ids come from its
// workspace, which keeps that list's filtered order.

#include <set>
#include <string>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

class MainViewState;
struct DraftsViewState;

/// The ids of the saved drafts the list shows, as last filtered; reading them
/// does not filter again.
std::set<Uuid> visibleSavedDraftIDs(const DraftsViewState& state);

/// The text typed into the dropdown `fieldKey`, even an empty one; the
/// selection's text while nothing was typed there.
std::string massUpdateDropdownSearchText(const DraftsViewState& state, const std::string& fieldKey,
                                         const std::string& selectionText);
/// Keeps `text` as typed under `fieldKey`, replacing the earlier text; an
/// empty text is kept, not removed.
void setMassUpdateDropdownSearchText(MainViewState& viewState, const std::string& fieldKey, const std::string& text);

} // namespace quendral
