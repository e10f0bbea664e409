/*
 * Turns a request from the sheet or a row into one read, one rule and one write-back on a draft's
 * snapshot. DraftWorkingCopies supplies the current snapshot, CustomItemSpecificRules computes a
 * new one without touching any state, and the result goes back through DraftWorkingCopies. The
 * QString methods only convert their arguments and hand over to the overloads below them.
 */
#include "QuendralMornex/DraftEditing/CustomItemSpecifics.h"

#include <variant>

#include "QuendralMornex/DraftEditing/DraftWorkingCopies.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"
#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"

namespace quendral {

CustomItemSpecifics::CustomItemSpecifics(ContentView& view, DraftWorkingCopies& copies, AppStore& store,
                                         QObject* parent)
    : QObject(parent), view_(view), copies_(copies), store_(store)
{
}

bool CustomItemSpecifics::save(const QString& fieldName, const QString& value)
{
    const auto& context = view_.operationsState().customItemSpecificEditorContext;
    if (!context) return false;
    // The state may change while the snapshot is written; work on a copy.
    const CustomItemSpecificEditorContext open = *context;
    return saveCustomItemSpecific(open, fieldName.toStdString(), value.toStdString());
}

bool CustomItemSpecifics::saveCustomItemSpecific(const CustomItemSpecificEditorContext& context,
                                                 const std::string& fieldName, const std::string& value)
{
    const ListingEditorSnapshot snapshot = copies_.savedDraftSnapshot(context.draftID, context.fallbackSnapshot);
    auto result = CustomItemSpecificRules::savedCustomItemSpecific(
        snapshot, context.categoryEditMetadata,
        {.existingFieldName = context.existingFieldName, .fieldName = fieldName, .value = value});
    // The rules answer with either a refusal text or a new snapshot. A refusal returns before both
    // writes below, so the working copy and the sheet's context stay as they were.
    if (auto* refusal = std::get_if<std::string>(&result)) {
        store_.setLastErrorMessage(*refusal);
        return false;
    }
    copies_.setSavedDraftWorkingSnapshot(context.draftID, std::get<ListingEditorSnapshot>(result),
                                         context.fallbackSnapshot);
    view_.updateOperationsState([](DraftOperationsViewState& state) { state.customItemSpecificEditorContext.reset(); });
    return true;
}

void CustomItemSpecifics::deleteCustomItemSpecific(const QString& draftID, const QString& fieldName)
{
    // An id that does not parse ends the call silently, with no message in the store.
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return;
    // The row passes no snapshot of its own, so an empty one serves as the fallback.
    deleteCustomItemSpecific(*id, ListingEditorSnapshot{}, fieldName.toStdString());
}

void CustomItemSpecifics::deleteCustomItemSpecific(const Uuid& draftID, const ListingEditorSnapshot& fallback,
                                                   const std::string& fieldName)
{
    const auto updated = CustomItemSpecificRules::withoutCustomItemSpecific(
        copies_.savedDraftSnapshot(draftID, fallback), fieldName);
    // An empty result writes nothing back, so the call leaves the working copy alone.
    if (updated) copies_.setSavedDraftWorkingSnapshot(draftID, *updated, fallback);
}

} // namespace quendral
