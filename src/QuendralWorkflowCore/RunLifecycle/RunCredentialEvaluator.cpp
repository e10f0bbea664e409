#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"

#include "QuendralFoundation/Text.h"

namespace quendral::RunCredentialEvaluator {

std::string additionalAPIKeyValue(std::string_view name, const std::vector<UserAPIKey>& keys)
{
    for (const UserAPIKey& key : keys) {
        if (text::equalsCaseInsensitive(key.name, name)) return text::trimmed(key.value);
    }
    return {};
}

} // namespace quendral::RunCredentialEvaluator
