#pragma once
// eBay's Inventory Mapping GraphQL service on the fake eBay: POST "/graphql"
// with a StartListingPreviewsCreation mutation or a
// ListingPreviewsCreationTaskById query, each rule of it eBay's own (the
// source of each stands beside it in the .cpp). Three kinds of refusal, where
// eBay gives each:
//  - a request GraphQL refuses (a member or field the schema does not have, a
//    value outside its type or enum, an image that is no URL): the answer's
//    top-level "errors", with no "data";
//  - a request the service refuses (more than ten products, a product over a
//    documented limit, a GTIN beside other data, an image that is not https,
//    a product without a title, an image or a GTIN): the mutation's own
//    "errors", with no task;
//  - a product the task cannot map (an MPN, which eBay lists but does not
//    support; aspects without a category name): the task's
//    "invalidProducts", completed with error.
// A bearer token is required (401 without one); no other header is. An
// accepted task completes at its first query: a product the test's chooser
// gives a preview for is in "listingPreviews", any other in
// "unmappedProducts". Every answer holds what the operation selects of eBay's
// documented answer, and nothing else.
//
//   FakeEbayService ebay;
//   FakeEbayInventoryMapping mapping(ebay);
//   mapping.setPreview([](const nlohmann::json&) { return FakeEbayInventoryMapping::Preview{...}; });
//   ... run ...
//   EXPECT_EQ(mapping.products().at(0), (nlohmann::json{{"externalProductIdentifierInput", ...}}));
//   EXPECT_TRUE(mapping.refusals().empty());

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayInventoryMapping {
public:
    /// One listing preview's category as eBay gives it.
    struct Preview {
        std::string categoryId;
        std::string name;
        /// Nearest first, as eBay lists them.
        std::vector<std::string> ancestors;
        std::string mappingReferenceId;
    };
    /// The preview of an accepted product; none: eBay could not map it.
    using PreviewChooser = std::function<std::optional<Preview>(const nlohmann::json& product)>;

    explicit FakeEbayInventoryMapping(FakeEbayService& ebay);

    void setPreview(PreviewChooser chooser);
    /// Every product object received by a start mutation, accepted or not, as sent, in arrival order.
    std::vector<nlohmann::json> products() const;
    /// Every refusal answered, in arrival order: the message of a request
    /// refused whole (a missing token, a body or document GraphQL refuses),
    /// the description of a refused start mutation, and the description of a
    /// product the task found invalid.
    std::vector<std::string> refusals() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quendral
