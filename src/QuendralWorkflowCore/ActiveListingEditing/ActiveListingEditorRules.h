#pragma once
// The live listing editor's own rules, beside the coordinators it wires: the
// name its texts give the listing, the latest update log of a listing, the
// provider its AI actions use, the two operation locks it records, which
// photo files may go with a fill, and whether a task still belongs to the
// open session.
//
// A publish or fill started for one session can end after the seller closed
// it and opened another: such a task finishes its own lock and leaves the new
// session's handles, messages, alert and working copy alone.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

struct UserProfile;

namespace ActiveListingEditorRules {

/// The listing's trimmed title, or "Untitled eBay Listing".
std::string listingFallbackName(const EbaySellerActiveListing& listing);
/// The edited title when not blank, else the listing's fallback name.
std::string displayName(const SellerActiveListingEditSession& session, const ListingEditorSnapshot& workingSnapshot);

/// The latest update log recorded for a listing: the id and the stored path
/// both trimmed, the id lower-cased; nothing for a blank id or a blank path.
std::optional<std::string> latestUpdateLogPath(const std::map<std::string, std::string>& logPathByListingID,
                                               const std::optional<std::string>& listingID);

/// The provider the editor's AI actions use: the one chosen in the editor
/// when it has a key, else the profile's default when it has one, else the
/// first provider with a key.
LLMProvider effectiveProvider(const std::optional<LLMProvider>& chosen, const UserProfile& profile);

/// The lock of a publish ("Updating Live eBay Listing") and of a fill
/// ("Filling Blank Specifics"); neither blocks nor offers a cancel.
AppOperationLockCoordinator::BeginRequest publishLock(const std::string& displayName);
AppOperationLockCoordinator::BeginRequest fillLock(const std::string& displayName);
/// How either lock ends: its log is the listing's latest update log.
AppOperationLockCoordinator::FinishRequest finishedLock(const Uuid& operationID, const AppOperationStatus& status,
                                                        const std::string& detail,
                                                        const std::optional<std::string>& logPath);

/// A photo file of the session that may be read: a plain stored file name
/// whose file, links resolved, is a regular file inside the session's photo
/// folder (itself resolved). Nothing otherwise, and nothing for a folder that
/// is not a local path.
std::optional<std::filesystem::path> sessionImageFile(const Url& imageFolder, std::string_view storedFilename);

/// The files of the chosen photos, in the order chosen; a photo without a
/// readable file is left out and named in `unreadableImageIDs`.
struct FillImageFiles {
    std::vector<std::filesystem::path> files;
    std::set<Uuid> unreadableImageIDs;
};
FillImageFiles fillImageFiles(const Url& imageFolder, const std::vector<SavedDraftImage>& chosenImages);

/// The open session is the one a task was started for.
bool isCurrentSession(const std::optional<SellerActiveListingEditSession>& openSession, const Uuid& taskDraftID);

} // namespace ActiveListingEditorRules
} // namespace quendral
