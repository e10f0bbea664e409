#include "QuendralMornex/MainViewState/DraftListVisibility.h"

#include "QuendralMornex/MainViewState/MainViewState.h"

namespace quendral {

std::set<Uuid> visibleSavedDraftIDs(const DraftsViewState& state)
{
    const std::vector<Uuid>& shown = state.filteredSavedDraftsCache.get();
    return {shown.begin(), shown.end()};
}

std::string massUpdateDropdownSearchText(const DraftsViewState& state, const std::string& fieldKey,
                                         const std::string& selectionText)
{
    const auto typed = state.massUpdateDropdownSearchTextByFieldKey.find(fieldKey);
    return typed == state.massUpdateDropdownSearchTextByFieldKey.end() ? selectionText : typed->second;
}

void setMassUpdateDropdownSearchText(MainViewState& viewState, const std::string& fieldKey, const std::string& text)
{
    viewState.updateDraftsState(
        [&](DraftsViewState& state) { state.massUpdateDropdownSearchTextByFieldKey[fieldKey] = text; });
}

} // namespace quendral
