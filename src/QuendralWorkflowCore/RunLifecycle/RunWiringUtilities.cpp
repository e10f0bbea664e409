#include "QuendralWorkflowCore/RunLifecycle/RunWiringUtilities.h"

#include "QuendralFoundation/Text.h"

namespace quendral::RunWiringUtilities {

std::optional<EbayCategoryOption> resolvedFixedRunCategoryOption(const RunSessionConfiguration& configuration,
                                                                 const std::vector<EbayCategoryOption>& available)
{
    const std::string id = text::trimmed(configuration.preferredCategoryID);
    const std::string path = text::trimmed(configuration.preferredCategoryPath);
    if (!id.empty()) {
        for (const EbayCategoryOption& option : available) {
            if (text::equalsCaseInsensitive(option.categoryID, id)) return option;
        }
    }
    // An id that is no longer listed still finds its category by path.
    if (!path.empty()) {
        for (const EbayCategoryOption& option : available) {
            if (text::equalsCaseInsensitive(option.categoryPath, path)) return option;
        }
    }
    if (id.empty() && path.empty()) return std::nullopt;
    return EbayCategoryOption{id, path};
}

std::optional<std::string> mergedWarning(const std::optional<std::string>& existing, std::string_view additional)
{
    const std::string addition = text::trimmed(additional);
    if (addition.empty()) return existing;
    if (!existing || existing->empty()) return addition;
    if (text::contains(*existing, addition)) return existing;
    return *existing + "\n" + addition;
}

} // namespace quendral::RunWiringUtilities
