#pragma once
// The real store with drafts on a scratch folder, eBay's taxonomy and an
// OpenAI model on loopback fakes, and a lamp category (112581) whose fields
// and conditions the fake Taxonomy and Metadata calls answer.

#include <chrono>
#include <optional>
#include <string>

#include "QuendralMornex/DraftStore/DraftFilesTestFixture.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral::test_support {

struct SellerWithModelTestFixture : DraftFilesTestFixture {
    /// Brand (required, free text), Type (required, Desk Lamp or Floor Lamp),
    /// Color (recommended) and Finish (optional).
    static constexpr const char* lampCategoryAspects = R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Desk Lamp"},{"localizedValue":"Floor Lamp"}]},
  {"localizedAspectName":"Color","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"Finish","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"FREE_TEXT"}}]})";
    /// New or Used; a condition is required.
    static constexpr const char* lampCategoryConditions = R"({"categoryTreeId":"0","categoryId":"112581",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
  {"conditionId":"3000","conditionDescription":"Used"}]})";
    /// The signed-in seller's eBay access token.
    static constexpr const char* sellerAccessToken = "v^1.1#i^1#seller-token";

    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};
    test::FakeOpenAICompatibleProvider openAI;

    SellerWithModelTestFixture()
    {
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        taxonomy.setDefaultTree("EBAY_US", "0", "130");
        taxonomy.setItemAspects("0", "112581", lampCategoryAspects);
        taxonomy.setConditionPolicy("EBAY_US", "112581", lampCategoryConditions);
    }

    /// A US seller signed in to production with developer keys, a fresh
    /// access token and the category tree's metadata stored; OpenAI chosen
    /// with `openAIKey` (empty: no key).
    void signInSellerWithKeys(const std::string& openAIKey = "sk-test")
    {
        const SellerWorkspaceID id(EbayEnvironment::production, "t8xq2b9tkmn");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", false, {}, {}, std::nullopt)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        profile.ebayProductionCredentials.clientID = "app-id";
        profile.ebayProductionCredentials.clientSecret = "cert-id";
        profile.openAIAPIKey = openAIKey;
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
        EbayOAuthSessionState session;
        session.accessToken = sellerAccessToken;
        session.accessTokenExpiresAt = now + std::chrono::hours(2);
        EbayOAuthSessionStore(secureStore).saveWorkspaceSession(session, id);
        EbayCategoryHierarchyStorageCoordinator::saveMetadata(
            {.marketplaceID = "EBAY_US", .categoryTreeID = "0", .categoryTreeVersion = "130", .syncedAt = now},
            store().ebayCategoryStorageURLs("EBAY_US").hierarchyMetadata);
    }
};

} // namespace quendral::test_support
