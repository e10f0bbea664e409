#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOutcome.h"

#include <utility>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral {

DraftPublishOutcome DraftPublishOutcome::published(EbayDraftUploadResult result)
{
    DraftPublishOutcome outcome;
    outcome.kind_ = Kind::published;
    outcome.result_ = std::move(result);
    return outcome;
}

DraftPublishOutcome DraftPublishOutcome::failed(std::exception_ptr error)
{
    DraftPublishOutcome outcome;
    outcome.kind_ = Kind::failed;
    outcome.error_ = std::move(error);
    try {
        if (outcome.error_) std::rethrow_exception(outcome.error_);
    } catch (const CancellationError&) {
        outcome.isCancellation_ = true;
    } catch (const ListingCreateOutcomeUnknownError&) {
        outcome.isOutcomeUnknown_ = true;
    } catch (...) {
    }
    return outcome;
}

std::string DraftPublishOutcome::errorDescription() const
{
    // Drafts are published to eBay's live site; the upload log keeps the status and eBay's own message.
    return error_
               ? ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(EbayEnvironment::production), error_)
               : std::string();
}

} // namespace quendral
