#include "QuendralWorkflowCore/OperationLocks/AppOperationRevealCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

const Uuid revealedDraft = *Uuid::parse("00000000-0000-4000-8000-00000000AA01");

AppOperationLock revealedLock(AppOperationScope scope, AppOperationKind kind)
{
    AppOperationLock lock;
    lock.scope = scope;
    lock.kind = kind;
    return lock;
}

TEST(AppOperationRevealCoordinatorTest, EachScopeAndKindLeadsToTheScreenOfItsObject)
{
    using Kind = AppOperationKind;
    const AppOperationRevealTarget nothing{};
    const AppOperationRevealTarget drafts{.mainScreenMode = MainScreenMode::drafts};
    const AppOperationRevealTarget listings{.mainScreenMode = MainScreenMode::sellerActiveListings};
    const AppOperationRevealTarget builder{.mainScreenMode = MainScreenMode::draftBuilder};
    const AppOperationRevealTarget fastID{.mainScreenMode = MainScreenMode::fastID};
    const AppOperationRevealTarget sheet{.showsEbayAccountDataSheet = true};
    struct Case {
        AppOperationScope scope;
        Kind kind;
        RunPresetID preset;
        AppOperationRevealTarget expected;
    };
    const std::vector<Case> cases = {
        {AppOperationScope::savedDraft(revealedDraft),
         Kind::publishSavedDraft,
         RunPresetID::fastItemIdentification,
         {.mainScreenMode = MainScreenMode::drafts, .selectedSavedDraftID = revealedDraft}},
        {AppOperationScope::postRunDraft(revealedDraft),
         Kind::publishPostRunDraft,
         RunPresetID::fastItemIdentification,
         {.mainScreenMode = MainScreenMode::draftBuilder, .expandedRunRowID = revealedDraft}},
        {AppOperationScope::sellerActiveListings(), Kind::updateSellerActiveListing,
         RunPresetID::generalItemIdentification, listings},
        {AppOperationScope::accountSheet(), Kind::syncEbayAccountData, RunPresetID::generalItemIdentification, sheet},
        {AppOperationScope::workspace(), Kind::syncEbaySellerListings, RunPresetID::fastItemIdentification, listings},
        {AppOperationScope::workspace(), Kind::identificationRun, RunPresetID::fastItemIdentification, fastID},
        {AppOperationScope::workspace(), Kind::bulkPublishPostRunDrafts, RunPresetID::generalItemIdentification,
         builder},
        // An app-wide publish or category change only closes the activity centre.
        {AppOperationScope::app(), Kind::publishSavedDraft, RunPresetID::fastItemIdentification, nothing},
        {AppOperationScope::app(), Kind::publishPostRunDraft, RunPresetID::fastItemIdentification, nothing},
        {AppOperationScope::app(), Kind::changeSavedDraftCategory, RunPresetID::fastItemIdentification, nothing},
        {AppOperationScope::app(), Kind::changePostRunDraftCategory, RunPresetID::fastItemIdentification, nothing},
        {AppOperationScope::app(), Kind::bulkPublishSavedDrafts, RunPresetID::fastItemIdentification, drafts},
        {AppOperationScope::app(), Kind::updateSellerActiveListing, RunPresetID::fastItemIdentification, listings},
        {AppOperationScope::app(), Kind::fillSellerActiveListingSpecifics, RunPresetID::fastItemIdentification,
         listings},
        {AppOperationScope::app(), Kind::syncEbaySellerListings, RunPresetID::fastItemIdentification, listings},
        {AppOperationScope::app(), Kind::syncEbayAccountData, RunPresetID::fastItemIdentification, sheet},
        {AppOperationScope::app(), Kind::identificationRun, RunPresetID::fastItemIdentification, fastID},
        {AppOperationScope::app(), Kind::identificationRun, RunPresetID::generalItemIdentification, builder},
        {AppOperationScope::app(), Kind::bulkPublishPostRunDrafts, RunPresetID::generalItemIdentification, builder},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(AppOperationRevealCoordinator::target(revealedLock(c.scope, c.kind), c.preset), c.expected)
            << "case " << i;
    }
}

} // namespace
} // namespace quendral
