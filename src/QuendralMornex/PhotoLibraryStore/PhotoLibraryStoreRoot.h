#pragma once
// What the row and import operations of the photo library take of the
// store's root: whether a run holds the rows, the shared error line, the
// clock, and where the workspace's photo folders are. The root implements it
// and hands itself to the area, so the area never includes the root.

#include <optional>
#include <string>

#include "QuendralFoundation/Date.h"

namespace quendral {

struct SellerWorkspaceBackings;

class PhotoLibraryStoreRoot {
public:
    /// A run owns the rows while it is in progress; the row operations refuse then.
    virtual bool isRunInProgress() const = 0;
    virtual void setLastErrorMessage(std::optional<std::string> message) = 0;
    virtual Date now() const = 0;
    /// Where the current seller workspaces' files are: the photo library's and the draft photos' folders.
    virtual const SellerWorkspaceBackings& backings() const = 0;

protected:
    ~PhotoLibraryStoreRoot() = default;
};

} // namespace quendral
