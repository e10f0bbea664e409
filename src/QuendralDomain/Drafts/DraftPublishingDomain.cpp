#include "QuendralDomain/Drafts/DraftPublishingDomain.h"

#include <utility>

#include "QuendralFoundation/CountedWords.h"

namespace quendral {

std::string listingUUID(const Uuid& draftID)
{
    std::string digits;
    for (const char c : draftID.uuidString())
        if (c != '-') digits.push_back(c);
    return digits;
}

ListingCreateOutcomeUnknownError::ListingCreateOutcomeUnknownError(std::string cause, std::exception_ptr requestFailure)
    : std::runtime_error(sentence(cause)), cause_(std::move(cause)), requestFailure_(std::move(requestFailure))
{
}

std::string ListingCreateOutcomeUnknownError::sentence(const std::string& cause)
{
    return "The listing may already exist on eBay: " + cause;
}

DraftPublishOverlayContext::DraftPublishOverlayContext(std::string title, std::string detail,
                                                       DraftPublishOverlayScope scope)
    : id(Uuid::random()), title(std::move(title)), detail(std::move(detail)), scope(scope)
{
}

DraftPublishConfirmationContext::DraftPublishConfirmationContext(DraftPublishConfirmationScope scope,
                                                                 DraftPublishConfirmationCounts counts)
    : id(Uuid::random()), scope(std::move(scope)), counts(counts)
{
}

std::string DraftPublishConfirmationContext::dialogTitle() const
{
    return counts.readyCount > 0 ? "Confirm eBay publish?" : "No drafts ready to publish";
}

std::string DraftPublishConfirmationContext::confirmButtonTitle() const
{
    return "Publish " + text::counted(counts.readyCount, "draft", "drafts");
}

} // namespace quendral
