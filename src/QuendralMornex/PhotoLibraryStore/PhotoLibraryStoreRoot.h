#pragma once
// What the row and import operations of the photo library take of the
// store's root: whether a run holds the rows, the messages it tells, the
// clock, and where the workspace's photo folders are. The root implements it
// and hands itself to the area, so the area never includes the root.

#include <optional>
#include <string>
#include <utility>

#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/OperationLocks/StoreMessages.h"

namespace quendral {

struct SellerWorkspaceBackings;

class PhotoLibraryStoreRoot {
public:
    /// A run owns the rows while it is in progress; the row operations refuse then.
    virtual bool isRunInProgress() const = 0;
    /// Tells a message in its source's slot, or clears that slot alone.
    virtual void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message,
                                     const MessageTelling& telling) = 0;
    void setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message)
    {
        setLastErrorMessage(slot, std::move(message), {});
    }
    virtual Date now() const = 0;
    /// Where the current seller workspaces' files are: the photo library's and the draft photos' folders.
    virtual const SellerWorkspaceBackings& backings() const = 0;

protected:
    ~PhotoLibraryStoreRoot() = default;
};

} // namespace quendral
