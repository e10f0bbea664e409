#pragma once
// What the drafts' operations take from the store that owns them: the messages
// it tells, the profile and the seller's marketplace, where the current
// workspace's files lie and which of them were read, the clock, the jobs, and
// the two areas a save of run rows reads and changes. The store implements it
// and hands itself over, so the drafts never include the store's root.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralMornex/StoreShared/SellerMarketplaceRoot.h"
#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"

namespace quendral {

class AsyncJobs;
class PhotoLibraryStore;
class RunStore;
class SellerWorkspaceWrites;
struct SellerFileReads;
struct SellerWorkspaceBackings;
struct UserProfile;

class DraftStoreRoot : public virtual SellerMarketplaceRoot {
public:
    /// Tells a message in its source's slot, or clears that slot alone.
    virtual void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message,
                                     const MessageTelling& telling) = 0;
    void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message)
    {
        setLastErrorMessage(slot, std::move(message), {});
    }
    /// Moves on with every message of the slot set or cleared. A change
    /// stored at once clears its slot's message standing when it is made; its
    /// write lands later, and clears it then only if nothing was told there
    /// meanwhile (`clearLastErrorMessageToldBefore`), never a later step's refusal.
    virtual std::uint64_t lastErrorMessageMark(const MessageSlot& slot) const = 0;
    /// Clears the slot's message when it is still the one that stood at `mark`.
    virtual void clearLastErrorMessageToldBefore(const MessageSlot& slot, std::uint64_t mark) = 0;
    virtual const UserProfile& profile() const = 0;
    virtual Date now() const = 0;
    /// Where the current seller workspaces' files are.
    virtual const SellerWorkspaceBackings& backings() const = 0;
    /// Which of the seller's files were read, and where; saves write only those.
    virtual const SellerFileReads& sellerFileReads() const = 0;
    virtual AsyncJobs& jobs() = 0;
    /// The jobs that write into the bound workspace, which its changes settle first.
    virtual SellerWorkspaceWrites& sellerWorkspaceWrites() = 0;
    virtual RunSessionConfiguration normalizedRunSessionConfiguration(
        const RunSessionConfiguration& configuration) const = 0;
    virtual PhotoLibraryStore* photoLibrary() const = 0;
    virtual RunStore* runs() const = 0;

protected:
    ~DraftStoreRoot() = default;
};

} // namespace quendral
