#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"

#include <utility>

namespace quendral {

DraftSpecificsFillResultAlertContext::DraftSpecificsFillResultAlertContext(std::string displayName,
                                                                           int updatedFieldCount, Uuid id)
    : id(id), displayName(std::move(displayName)), updatedFieldCount(updatedFieldCount)
{
}

std::string DraftSpecificsFillResultAlertContext::title() const
{
    return updatedFieldCount != 0 ? "Specifics Filled" : "No Specifics Filled";
}

std::string DraftSpecificsFillResultAlertContext::message() const
{
    if (updatedFieldCount == 0) return "No blank item specifics were updated for " + displayName + ".";
    return "Filled " + std::to_string(updatedFieldCount) + " blank item specific" +
           (updatedFieldCount == 1 ? "" : "s") + " for " + displayName + ".";
}

} // namespace quendral
