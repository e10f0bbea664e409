#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"

#include <set>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftSnapshotRules {

ListingEditorSnapshot snapshotApplyingSellerMarketplace(const ListingEditorSnapshot& snapshot,
                                                        const EbayMarketplace& marketplace)
{
    ListingEditorSnapshot stamped = snapshot;
    stamped.fieldValuesByName[std::string(EbayDraftPublishFieldKey::marketplaceID)] = marketplace.id;
    stamped.fieldValuesByName[std::string(EbayDraftPublishFieldKey::currency)] = marketplace.currencyCode;
    return stamped;
}

void applyDerivedDraftSnapshotFields(const ListingEditorSnapshot& snapshot, SavedListingDraft& draft)
{
    std::string title = text::trimmed(snapshot.title);
    if (!title.empty()) draft.identifiedItem = std::move(title);
    draft.suggestedPrice = text::trimmed(snapshot.listPrice);
}

std::vector<Uuid> uniqueIDs(const std::vector<Uuid>& ids)
{
    std::vector<Uuid> unique;
    std::set<Uuid> seen;
    for (const Uuid& id : ids) {
        if (seen.insert(id).second) unique.push_back(id);
    }
    return unique;
}

std::vector<Uuid> orderedUniqueDraftSaveRowIDs(const std::vector<Uuid>& rowIDs) { return uniqueIDs(rowIDs); }

std::string normalizedDraftGuardrailTitle(std::string_view title)
{
    return DraftSaveGuardrails::normalizedTitle(title);
}

std::string uniqueDraftCopyTitle(std::string_view baseTitle, const std::vector<std::string>& reservedTitles,
                                 const std::set<std::string>& usedGuardrailTitles)
{
    std::string base = text::trimmed(baseTitle);
    if (base.empty()) base = "Untitled Draft";
    std::set<std::string> reserved{normalizedDraftGuardrailTitle(base)};
    for (const std::string& title : reservedTitles) reserved.insert(normalizedDraftGuardrailTitle(title));
    for (std::size_t copyNumber = 2;; ++copyNumber) {
        std::string candidate = base + " (Copy " + std::to_string(copyNumber) + ")";
        const std::string key = normalizedDraftGuardrailTitle(candidate);
        if (!usedGuardrailTitles.contains(key) && !reserved.contains(key)) return candidate;
    }
}

std::string draftTitleForSnapshot(const ListingEditorSnapshot& snapshot, std::string_view fallback)
{
    return draftDisplayTitle(snapshot.title, fallback);
}

std::string displayTitleForDraft(const SavedListingDraft& draft)
{
    return draftDisplayTitle(draft.editorSnapshot.title, draft.identifiedItem);
}

std::string displayTitleForPublishedDraft(const PublishedDraftRecord& record)
{
    return draftDisplayTitle(record.editorSnapshot.title, record.identifiedItem);
}

std::string legacyListingDescription(const RowRunResult& result)
{
    for (const std::string* source : {&result.ebayCategoryFieldValuesJSON, &result.ebayCatalogFieldValuesJSON}) {
        const std::optional<Json> values = tryParseJson(*source);
        if (!values || !values->is_object()) continue;
        // Of several keys that name the description, the first in key order is the one looked at.
        for (const auto& [key, value] : values->items()) {
            if (normalizedListingFieldKey(key) != "description") continue;
            if (value.is_string()) {
                std::string description = text::trimmed(value.get_ref<const std::string&>());
                if (!description.empty()) return description;
            }
            break;
        }
    }
    return {};
}

} // namespace quendral::DraftSnapshotRules
