#pragma once
// Turns what the user entered into the stored form of the profile and of the
// eBay draft defaults: the updated profile of a sheet save, draft defaults
// checked against the account's cached policies and cleaned, legacy Trading
// defaults seeded for accounts without business policies, typed policy and
// location values resolved to ids, and the favourite categories kept clean.
// Every operation is pure.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

namespace quendral {

struct LegacyDraftDefaultSeedResult {
    /// Unchanged when nothing was seeded.
    EbayDraftDefaults defaults;
    /// Every legacy field that seeding fills holds a value.
    bool completed = false;

    friend bool operator==(const LegacyDraftDefaultSeedResult&, const LegacyDraftDefaultSeedResult&) = default;
};

namespace ProfilePersistenceCoordinator {

struct UpdatedProfileRequest {
    ProfileSheetSaveRequest request;
    /// Contributes only its favourite categories.
    UserProfile currentProfile;
    /// Already normalised by the secrets store; taken unchanged.
    std::vector<UserAPIKey> normalizedAdditionalKeys;
    /// The categories offered now.
    std::vector<EbayCategoryOption> availableFavoriteCategories;
    std::optional<EbayAccountDataSnapshot> productionAccountSnapshot;
    std::optional<EbayAccountDataSnapshot> sandboxAccountSnapshot;
    int maxFavoriteDraftCategories = 25;
};

/// The profile a sheet save stores: texts trimmed, credentials normalised,
/// each environment's draft defaults normalised against its snapshot, the
/// only model of each kind, the favourites resolved against the offered
/// categories. No active workspace ids: the sheet copies them afterwards.
UserProfile makeUpdatedProfile(const UpdatedProfileRequest& request);

/// Without a snapshot the defaults unchanged; with one, every field cleaned
/// (policies checked against the account's lists when it uses business
/// policies, country and postal code normalised, booleans as "true",
/// "false" or empty, rate type "flat" or "calculated", shipping details normalised).
EbayDraftDefaults normalizedDraftDefaults(const EbayDraftDefaults& defaults,
                                          const std::optional<EbayAccountDataSnapshot>& snapshot);

/// Fills the dispatch time, rate type, shipping service, free shipping and
/// returns defaults of an account without business policies; unchanged and
/// not completed without a snapshot or for an opted-in account.
LegacyDraftDefaultSeedResult seededLegacyDraftDefaults(
    const EbayDraftDefaults& defaults, const std::optional<EbayAccountDataSnapshot>& snapshot,
    const std::optional<EbayShippingServiceCatalogSnapshot>& shippingCatalog);

/// The policy a value names: its id or its name (ignoring case; a blank name
/// reads "Unnamed policy"), else the one id the text holds as whole tokens
/// (entryWrittenInTextIndex: "Free shipping (601)" is 601, "Shipping 601"
/// never 60). None for a blank value, no match or two ids.
std::optional<std::size_t> resolvedDraftPolicyIndex(std::string_view value,
                                                    const std::vector<EbayPolicySummary>& policies);
/// The id of the policy the value names; the trimmed value when none does or
/// there are no policies.
std::string resolvedDraftPolicyID(std::string_view value, const std::vector<EbayPolicySummary>& policies);
/// The resolved id when it names a policy, else the first policy's id;
/// empty without policies.
std::string validatedDefaultPolicyID(std::string_view value, const std::vector<EbayPolicySummary>& policies);

/// A key, a display label, a name or a text ending in "[key]", resolved to a
/// location key, else the one name a level of the text holds as whole tokens;
/// empty when nothing matches.
std::string resolvedDraftInventoryLocationKey(std::string_view value,
                                              const std::vector<EbayInventoryLocationSummary>& locations);
/// The resolved key when it names a location, else the first location's
/// key; empty without locations.
std::string validatedDefaultInventoryLocationKey(std::string_view value,
                                                 const std::vector<EbayInventoryLocationSummary>& locations);
/// "Warehouse [WH1]", "Austin, TX 78701 US [WH1]", "Inventory location".
std::string inventoryLocationDisplayLabel(const EbayInventoryLocationSummary& location);

/// "id|" and the lower-cased id, else "path|" and the lower-cased path; none
/// for a category with neither.
std::optional<std::string> favoriteDraftCategoryKey(const EbayCategoryOption& option);
/// The favourites still offered (as the offered option), in their order,
/// without repeats, at most `maxCount`; all of them when nothing is offered.
std::vector<EbayCategoryOption> normalizedFavoriteDraftCategories(const std::vector<EbayCategoryOption>& favorites,
                                                                  const std::vector<EbayCategoryOption>& available,
                                                                  int maxCount);

} // namespace ProfilePersistenceCoordinator
} // namespace quendral
