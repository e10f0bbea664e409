#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"

#include <utility>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

// ---------------------------------------------------------------------------
// SellerWorkspaceID

SellerWorkspaceID::SellerWorkspaceID(EbayEnvironment environment, std::string_view userID)
    : environment(environment), userID(text::trimmed(userID))
{
}

std::string SellerWorkspaceID::id() const
{
    return std::string(rawValue(environment)) + "::" + text::lowercased(userID);
}

std::string SellerWorkspaceID::storageUserComponent() const
{
    std::u32string component;
    bool replacedAny = false;
    for (char32_t c : text::codePoints(userID)) {
        if (text::isAlphanumeric(c) || c == U'-' || c == U'_') {
            component.push_back(c);
        } else {
            component.push_back(U'_');
            replacedAny = true;
        }
    }
    if (component.empty()) return "unknown-user";
    std::string result = text::fromCodePoints(component);
    // A folder name has at most 255 bytes; a long id is cut (between
    // characters) and, like a replaced character, marked with the digest.
    constexpr std::size_t longestComponentBytes = 200;
    constexpr std::size_t digestSuffixBytes = 9; // "-" and 8 hex digits
    bool cut = false;
    if (result.size() > longestComponentBytes) {
        std::string kept;
        for (const std::string& character : text::graphemes(result)) {
            if (kept.size() + character.size() > longestComponentBytes - digestSuffixBytes) break;
            kept += character;
        }
        result = std::move(kept);
        cut = true;
    }
    // "ann.b" and "ann_b" would otherwise share one folder and one stored session.
    if (replacedAny || cut) result += "-" + crypto::sha256Hex(userID).substr(0, 8);
    return result;
}

void to_json(Json& json, const SellerWorkspaceID& value)
{
    json = JsonWriter().set("environment", value.environment).set("userID", value.userID).take();
}

void from_json(const Json& json, SellerWorkspaceID& value)
{
    // Stored ids are taken as they stand; only the initializer trims.
    JsonReader r(json);
    value.environment = r.required<EbayEnvironment>("environment");
    value.userID = r.required<std::string>("userID");
}

// ---------------------------------------------------------------------------
// SellerWorkspaceSummary

SellerWorkspaceSummary::SellerWorkspaceSummary(SellerWorkspaceID workspaceID, std::string username,
                                               std::string accountType, std::string registrationMarketplaceID,
                                               bool sellerProfileOptedIn, Date createdAt, Date lastUsedAt,
                                               std::optional<Date> lastSyncedAt)
    : workspaceID(std::move(workspaceID)),
      username(std::move(username)),
      accountType(std::move(accountType)),
      registrationMarketplaceID(std::move(registrationMarketplaceID)),
      sellerProfileOptedIn(sellerProfileOptedIn),
      createdAt(createdAt),
      lastUsedAt(lastUsedAt),
      lastSyncedAt(lastSyncedAt)
{
}

SellerWorkspaceSummary::SellerWorkspaceSummary(const EbayAccountDataSnapshot& snapshot, Date createdAt, Date lastUsedAt)
    : SellerWorkspaceSummary(SellerWorkspaceID(snapshot.environment, snapshot.identity.userID),
                             snapshot.identity.username, snapshot.identity.accountType,
                             snapshot.identity.registrationMarketplaceID, snapshot.sellerProfileOptedIn, createdAt,
                             lastUsedAt, snapshot.syncedAt)
{
}

std::string SellerWorkspaceSummary::displayUsername() const
{
    std::string trimmedName = text::trimmed(username);
    return trimmedName.empty() ? workspaceID.userID : trimmedName;
}

void to_json(Json& json, const SellerWorkspaceSummary& value)
{
    json = JsonWriter()
               .set("workspaceID", value.workspaceID)
               .set("username", value.username)
               .set("accountType", value.accountType)
               .set("registrationMarketplaceID", value.registrationMarketplaceID)
               .set("sellerProfileOptedIn", value.sellerProfileOptedIn)
               .setDate("createdAt", value.createdAt)
               .setDate("lastUsedAt", value.lastUsedAt)
               .setOptionalDate("lastSyncedAt", value.lastSyncedAt)
               .take();
}

void from_json(const Json& json, SellerWorkspaceSummary& value)
{
    JsonReader r(json);
    value.workspaceID = r.required<SellerWorkspaceID>("workspaceID");
    value.username = r.required<std::string>("username");
    value.accountType = r.required<std::string>("accountType");
    value.registrationMarketplaceID = r.required<std::string>("registrationMarketplaceID");
    value.sellerProfileOptedIn = r.required<bool>("sellerProfileOptedIn");
    value.createdAt = r.requiredDate("createdAt");
    value.lastUsedAt = r.requiredDate("lastUsedAt");
    value.lastSyncedAt = r.optionalDate("lastSyncedAt");
}

// ---------------------------------------------------------------------------
// SellerWorkspaceLocalState

const SellerWorkspaceLocalState& SellerWorkspaceLocalState::empty()
{
    static const SellerWorkspaceLocalState value{};
    return value;
}

void to_json(Json& json, const SellerWorkspaceLocalState& value)
{
    json = JsonWriter()
               .set("draftDefaults", value.draftDefaults)
               .set("favoriteDraftCategories", value.favoriteDraftCategories)
               .set("hasSeededLegacyDraftDefaults", value.hasSeededLegacyDraftDefaults)
               .take();
}

void from_json(const Json& json, SellerWorkspaceLocalState& value)
{
    JsonReader r(json);
    value.draftDefaults = r.value<EbayDraftDefaults>("draftDefaults", EbayDraftDefaults::empty());
    value.favoriteDraftCategories = r.value<std::vector<EbayCategoryOption>>("favoriteDraftCategories", {});
    value.hasSeededLegacyDraftDefaults = r.value<bool>("hasSeededLegacyDraftDefaults", false);
}

// ---------------------------------------------------------------------------
// SellerWorkspaceRegistry

const SellerWorkspaceRegistry& SellerWorkspaceRegistry::empty()
{
    static const SellerWorkspaceRegistry value{};
    return value;
}

void SellerWorkspaceRegistry::upsertSellerWorkspaceSummary(const SellerWorkspaceSummary& summary)
{
    for (SellerWorkspaceSummary& existing : workspaces) {
        if (!(existing.workspaceID == summary.workspaceID)) continue;
        SellerWorkspaceSummary merged = summary;
        merged.createdAt = existing.createdAt;
        if (summary.lastUsedAt < existing.lastUsedAt) merged.lastUsedAt = existing.lastUsedAt;
        if (!summary.lastSyncedAt) merged.lastSyncedAt = existing.lastSyncedAt;
        existing = std::move(merged);
        return;
    }
    workspaces.push_back(summary);
}

void to_json(Json& json, const SellerWorkspaceRegistry& value)
{
    json = JsonWriter()
               .set("workspaces", value.workspaces)
               .set("pendingMigrationEnvironments", value.pendingMigrationEnvironments)
               .take();
}

void from_json(const Json& json, SellerWorkspaceRegistry& value)
{
    JsonReader r(json);
    value.workspaces = r.required<std::vector<SellerWorkspaceSummary>>("workspaces");
    value.pendingMigrationEnvironments = r.required<std::vector<EbayEnvironment>>("pendingMigrationEnvironments");
}

} // namespace quendral
