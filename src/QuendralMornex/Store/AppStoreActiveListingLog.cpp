// The log file shared by the live listing operations (an update, a specifics fill).

#include "QuendralMornex/Store/AppStore.h"

#include "QuendralWorkflowCore/RunLifecycle/ActiveListingLogFiles.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

namespace quendral {

std::shared_ptr<RunFileLogger> AppStore::makeEbayActiveListingLogger(Date startedAt, EbayEnvironment environment,
                                                                     const std::string& listingID,
                                                                     const std::string& actionToken) const
{
    return OperationLogFiles::open(locations_.logsDirectoryPath,
                                   ActiveListingLogFiles::fileName(actionToken, environment, listingID, startedAt));
}

} // namespace quendral
