// The store's steps of the single publish coordinator's two bundles: the
// publish of a saved draft, the draft's latest upload log and its message.
// The main view adds the steps that read and change its own state.

#include "QuendralMornex/PublishingStore/PublishingStore.h"

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishCoordinator.h"

namespace quendral {

namespace {

/// The members both bundles have. The publish runs on the worker and hops
/// for store state itself; the job's token is the seller's Stop.
template <class Bundle>
Bundle singlePublishStoreSteps(PublishingStore& publishing, PublishingRoot& root, const DraftStore& drafts,
                               const AsyncJobs::Context& context)
{
    Bundle bundle;
    bundle.publishSavedDraftToEbay = [publishing = &publishing,
                                      context = &context](const Uuid& id, const ListingEditorSnapshot& snapshot,
                                                          const std::vector<SavedDraftImage>& images) {
        return publishing->publishSavedDraftToEbay(
            *context, {.draftID = id, .snapshot = snapshot, .images = images, .stop = context->token()});
    };
    bundle.latestUploadLogPath = [drafts = &drafts, context = &context](const Uuid& id) {
        return context->onUiThread([&]() -> std::optional<std::string> {
            const auto& paths = drafts->latestDraftUploadLogPathByDraftID();
            const auto found = paths.find(id);
            if (found == paths.end()) return std::nullopt;
            return found->second;
        });
    };
    // Each publish tells in a place of its own: one that ends clean clears
    // nothing another publish told.
    bundle.setLastErrorMessage =
        [root = &root, context = &context,
         slot = MessageSlot(MessageSource::publishing, Uuid::random())](const std::optional<std::string>& message) {
            context->onUiThread([&] { root->setLastErrorMessage(slot, message); });
        };
    return bundle;
}

} // namespace

DraftSinglePublishCoordinator::SavedDependencies PublishingStore::savedDraftSinglePublishDependencies(
    const AsyncJobs::Context& context)
{
    return singlePublishStoreSteps<DraftSinglePublishCoordinator::SavedDependencies>(*this, root_, drafts_, context);
}

DraftSinglePublishCoordinator::PostRunDependencies PublishingStore::postRunDraftSinglePublishDependencies(
    const AsyncJobs::Context& context)
{
    return singlePublishStoreSteps<DraftSinglePublishCoordinator::PostRunDependencies>(*this, root_, drafts_, context);
}

} // namespace quendral
