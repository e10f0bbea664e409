#pragma once
// What keeps a saved draft consistent when its snapshot changes, and how
// drafts and run rows are named and told apart: the seller's marketplace
// stamped into a snapshot, the summary fields a draft derives from its
// snapshot, order-keeping id lists, the titles shown for snapshots and
// drafts, the comparison keys of the save guardrails, and the description an
// older run result kept among its field values. Pure; never fails.
//
// Restore points are recorded by appendSavedDraftVersion, the guardrail title
// key and the fingerprint live with the guardrail records, and the display
// title rule is draftDisplayTitle (all QuendralDomain/Drafts/DraftRecordDomain.h);
// the members here that share a rule with them call them.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {
struct RowRunResult;
} // namespace quendral

namespace quendral::DraftSnapshotRules {

/// A copy whose "__ebay_marketplace_id" and "__ebay_currency" fields hold the
/// marketplace's id and currency, replacing what they held.
ListingEditorSnapshot snapshotApplyingSellerMarketplace(const ListingEditorSnapshot& snapshot,
                                                        const EbayMarketplace& marketplace);

/// The draft's `identifiedItem` becomes the snapshot's trimmed title unless
/// that is blank; its `suggestedPrice` always becomes the trimmed list price,
/// empty included.
void applyDerivedDraftSnapshotFields(const ListingEditorSnapshot& snapshot, SavedListingDraft& draft);

/// Each id once, at its first place.
std::vector<Uuid> uniqueIDs(const std::vector<Uuid>& ids);
/// The rows of a save request: a row chosen twice is saved once, where it was first chosen.
std::vector<Uuid> orderedUniqueDraftSaveRowIDs(const std::vector<Uuid>& rowIDs);

/// A title as the guardrails compare it: lower-cased, punctuation and symbols
/// made word breaks, words joined by single spaces ("Café Card — Dragon #4/102!"
/// gives "café card dragon 4 102").
std::string normalizedDraftGuardrailTitle(std::string_view title);

/// One part of the guardrails' same-item fingerprint: lower-cased, white space
/// collapsed, punctuation kept.
using DraftSaveGuardrails::normalizedFingerprintComponent;

/// The first of "<base> (Copy 2)", "<base> (Copy 3)", ... whose guardrail
/// title is neither among `usedGuardrailTitles` (the saved drafts' display
/// titles, already normalised) nor among the reserved titles or the base
/// itself; the base is `baseTitle` trimmed, "Untitled Draft" when blank.
std::string uniqueDraftCopyTitle(std::string_view baseTitle, const std::vector<std::string>& reservedTitles,
                                 const std::set<std::string>& usedGuardrailTitles);

/// The snapshot's trimmed title, else the trimmed fallback, else "Untitled Draft".
std::string draftTitleForSnapshot(const ListingEditorSnapshot& snapshot, std::string_view fallback);
/// The snapshot's trimmed title, else the trimmed identified item, else "Untitled Draft".
std::string displayTitleForDraft(const SavedListingDraft& draft);
std::string displayTitleForPublishedDraft(const PublishedDraftRecord& record);

/// The description an older result kept among its field values: in the
/// category values, then the catalog values, the one key named "description"
/// (by field key) when its value is a text that is not blank, trimmed; a
/// source that is not a JSON object, or whose description is no such text,
/// passes to the next; "" when neither has one.
std::string legacyListingDescription(const RowRunResult& result);

} // namespace quendral::DraftSnapshotRules
