#pragma once
// The Taxonomy and Sell Metadata calls of the fake eBay, answering as eBay
// publishes them: the default category tree id of a marketplace, the whole
// tree (gzip-compressed, as eBay sends it), a category's item aspects, its
// item condition policies and its return policies. Unknown marketplaces,
// trees and categories get eBay's error bodies; a request without a bearer
// token gets 401.
//
//   FakeEbayService ebay;
//   FakeEbayTaxonomy taxonomy(ebay);
//   taxonomy.setDefaultTree("EBAY_US", "0", "130");
//   taxonomy.setTree("0", R"({"categoryTreeId":"0", ...})");
//   taxonomy.setItemAspects("0", "9355", R"({"aspects":[...]})");
//
// A category's aspects can be held, as a slow eBay would keep them: its
// requests wait until the hold is released (or the fake goes away).

#include <string>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayTaxonomy {
public:
    explicit FakeEbayTaxonomy(FakeEbayService& ebay);
    /// Releases every held request.
    ~FakeEbayTaxonomy();
    FakeEbayTaxonomy(const FakeEbayTaxonomy&) = delete;
    FakeEbayTaxonomy& operator=(const FakeEbayTaxonomy&) = delete;

    static std::string defaultTreePath();
    static std::string treePath(const std::string& treeID);
    static std::string aspectsPath(const std::string& treeID);
    static std::string categorySuggestionsPath(const std::string& treeID);
    static std::string conditionPoliciesPath(const std::string& marketplaceID);
    static std::string returnPoliciesPath(const std::string& marketplaceID);

    /// get_default_category_tree_id answers {"categoryTreeId":…,"categoryTreeVersion":…} for the marketplace.
    void setDefaultTree(const std::string& marketplaceID, const std::string& treeID, const std::string& version);
    /// category_tree/{treeID} answers this JSON, gzip-compressed when the request accepts gzip.
    void setTree(const std::string& treeID, std::string treeJson);
    /// get_item_aspects_for_category?category_id= answers this JSON for the category.
    void setItemAspects(const std::string& treeID, const std::string& categoryID, std::string aspectsJson);
    /// From now on the category's get_item_aspects_for_category requests wait
    /// for `releaseItemAspects` before they are answered (at most a minute).
    void holdItemAspects(const std::string& categoryID);
    void releaseItemAspects(const std::string& categoryID);
    /// The category's aspect requests waiting on a hold right now.
    int heldItemAspectsRequests(const std::string& categoryID) const;
    /// The category's aspect requests answered so far (after any hold).
    int answeredItemAspectsRequests(const std::string& categoryID) const;
    /// get_category_suggestions?q= answers this JSON ({"categorySuggestions":[…]}) whatever the query.
    void setCategorySuggestions(const std::string& treeID, std::string suggestionsJson);
    /// One policy object of get_item_condition_policies for the category (the
    /// filter "categoryIds:{id}" picks it).
    void setConditionPolicy(const std::string& marketplaceID, const std::string& categoryID, std::string policyJson);
    /// A trading card category's policy object as eBay's get_item_condition_policies
    /// documents it (ItemConditionDescriptor and its constraint under eBay's names):
    /// "Graded" (2750) with Professional Grader 27501 and Grade 27502, each
    /// REQUIRED and naming the other (given together), and Certification Number
    /// 27503, free text of at most 30 characters; "Ungraded" (4000) with Card
    /// Condition 40001, REQUIRED. Each selection carries eBay's default value
    /// (PSA 275010, grade "10" 275020, "Near Mint or Better" 400010), and the
    /// grade 9.5 (275021) applies to every grader but PSA.
    static std::string tradingCardConditionPolicy(const std::string& categoryID);
    /// The same policy with the link between grader and grade one way only:
    /// the Professional Grader is RECOMMENDED and names no other descriptor,
    /// while the REQUIRED Grade still names the grader it goes with.
    static std::string tradingCardConditionPolicyWithRecommendedGrader(const std::string& categoryID);
    /// One policy object of get_return_policies for the category.
    void setReturnPolicy(const std::string& marketplaceID, const std::string& categoryID, std::string policyJson);

private:
    struct State;
    FakeEbayService& ebay_;
    std::shared_ptr<State> state_;
};

} // namespace quendral
