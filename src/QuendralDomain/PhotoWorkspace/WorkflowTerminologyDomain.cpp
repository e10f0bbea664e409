#include "QuendralDomain/PhotoWorkspace/WorkflowTerminologyDomain.h"

#include "QuendralFoundation/Text.h"

namespace quendral::WorkflowTerminology {

std::string modernRunTypeName(std::string_view name)
{
    std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return {};
    const std::string lowered = text::lowercased(trimmedName);
    if (lowered == "general item identification" || lowered == "general-item-identification") {
        return std::string(itemIdentification);
    }
    if (lowered == "fast item identification" || lowered == "fast-item-identification") {
        return std::string(fastItemIdentification);
    }
    return trimmedName;
}

} // namespace quendral::WorkflowTerminology
