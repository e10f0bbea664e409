// The small store rules the run paths share: the run's fixed category, the
// log time stamp, the warning merge and the run setup normaliser.

#include "QuendralMornex/Store/AppStore.h"

#include <QPointer>

#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunWiringUtilities.h"

namespace quendral {

std::optional<EbayCategoryOption> AppStore::resolvedFixedRunCategoryOption(
    const RunSessionConfiguration& configuration, const std::vector<EbayCategoryOption>& availableCategories)
{
    // The answer depends on the two arguments alone; no store state is read, so no hop to the UI
    // thread is needed.
    return RunWiringUtilities::resolvedFixedRunCategoryOption(configuration, availableCategories);
}

std::string AppStore::formatLogDate(Date date) { return RunSessionBootstrapCoordinator::formatLogDate(date); }

std::optional<std::string> AppStore::mergedWarning(const std::optional<std::string>& existing,
                                                   std::string_view additional)
{
    return RunWiringUtilities::mergedWarning(existing, additional);
}

// A null context means the caller is on the UI thread already; otherwise each call hops there. The
// context is kept as a bare pointer and must outlive the returned function.
std::function<RunSessionConfiguration(const RunSessionConfiguration&)> AppStore::runConfigurationNormalizer(
    const AsyncJobs::Context* context)
{
    // The guarded pointer turns null when the store is destroyed, so a late call does not reach a
    // dead object.
    const QPointer<AppStore> store(this);
    return [store, context](const RunSessionConfiguration& configuration) {
        const auto normalize = [&store, &configuration] {
            // With the store gone the configuration comes back unchanged. The test sits inside the
            // step that hops, so it is made right before the store is used.
            return store ? store->normalizedRunSessionConfiguration(configuration) : configuration;
        };
        return context ? context->onUiThread(normalize) : normalize();
    };
}

} // namespace quendral
