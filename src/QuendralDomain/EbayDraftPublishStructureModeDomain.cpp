#include "QuendralDomain/EbayDraftPublishStructureModeDomain.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

QUENDRAL_JSON_ENUM(EbayDraftPublishStructureMode, ebayDraftPublishStructureModeTable)

} // namespace quendral
