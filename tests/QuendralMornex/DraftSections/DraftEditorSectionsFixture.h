#pragma once
// The real store with a signed-in seller on EBAY_US against the fake eBay,
// the draft working copies over a main view state, and the pricing and
// shipping sections over them. `cacheAccount` puts account data (opted in or
// not, with the given policies) into the store's cache; `saveDraft` stores a
// saved draft the sections can open.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftSections/DraftPricingSection.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"

namespace quendral::test_support {

class DraftEditorSectionsFixture : public EbaySyncStoreFixture {
public:
    MainViewState state;
    std::unique_ptr<DraftWorkingCopies> copies;
    std::unique_ptr<DraftPricingSection> pricing;
    std::unique_ptr<DraftShippingSection> shipping;

    /// Signs the seller in and makes the working copies and both sections.
    void makeSections()
    {
        signIn();
        copies = std::make_unique<DraftWorkingCopies>(state, store());
        pricing = std::make_unique<DraftPricingSection>(store(), *copies);
        shipping = std::make_unique<DraftShippingSection>(store(), *copies);
    }

    struct Policies {
        std::vector<EbayPolicySummary> payment;
        std::vector<EbayPolicySummary> fulfillment;
        std::vector<EbayPolicySummary> returns;
    };
    void cacheAccount(bool optedIn, Policies policies = {})
    {
        EbayAccountDataSnapshot account;
        account.environment = EbayEnvironment::production;
        account.syncedAt = now;
        account.identity.userID = sellerID;
        account.identity.username = "vintage_finds_co";
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.sellerProfileOptedIn = optedIn;
        account.policies.marketplaceID = "EBAY_US";
        account.policies.paymentPolicies = std::move(policies.payment);
        account.policies.fulfillmentPolicies = std::move(policies.fulfillment);
        account.policies.returnPolicies = std::move(policies.returns);
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
    void forgetAccount() { store().ebayAccount()->setEbayAccountDataByEnvironment({}); }

    /// A saved draft in `mode`, stored in the store (not on disk).
    SavedListingDraft saveDraft(EbayDraftPublishStructureMode mode,
                                std::vector<std::pair<std::string_view, std::string>> fields = {})
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now;
        draft.lastSavedAt = now;
        draft.editorSnapshot.title = "Zenith Trans-Oceanic H500 Tube Radio";
        draft.editorSnapshot.listPrice = "149.00";
        draft.editorSnapshot.publishStructureMode = mode;
        for (auto& [key, value] : fields) draft.editorSnapshot.fieldValuesByName[std::string(key)] = std::move(value);
        std::vector<SavedListingDraft> drafts = store().drafts()->savedDrafts();
        drafts.push_back(draft);
        store().drafts()->setSavedDrafts(std::move(drafts));
        return draft;
    }

    /// The working snapshot's value under `key`, "<absent>" when none.
    std::string working(const Uuid& id, std::string_view key)
    {
        const auto snapshot = copies->savedDraftSnapshot(id, {});
        const auto found = snapshot.fieldValuesByName.find(std::string(key));
        return found == snapshot.fieldValuesByName.end() ? "<absent>" : found->second;
    }

    static QString qs(const Uuid& id) { return QString::fromStdString(id.uuidString()); }
};

} // namespace quendral::test_support
