#pragma once
// eBay's Inventory Mapping GraphQL service on the fake eBay: POST "/graphql"
// with the StartListingPreviewsCreation mutation or the
// ListingPreviewsCreationTaskById query. It refuses what eBay's schema
// refuses, with the mutation's own "errors" list as eBay reports a product it
// will not map: no bearer token (401), a marketplace other than EBAY_US, more
// than ten products, a member ExternalProductDetailsInput does not have, a
// product with a GTIN beside any other data ("If a GTIN value is provided
// for an external product, no other data under externalProductDetails shall
// be provided"), a product type other than UPC, EAN or ISBN, aspects without
// a category name, a title over 250 characters, more than 24 images or one
// that is not https, and a product without title, image or GTIN. An accepted
// task completes at its first query with the preview the test chose for the
// product, or with none.
//
//   FakeEbayService ebay;
//   FakeEbayInventoryMapping mapping(ebay);
//   mapping.setPreview([](const nlohmann::json&) { return FakeEbayInventoryMapping::Preview{...}; });
//   ... run ...
//   EXPECT_EQ(mapping.products().at(0), (nlohmann::json{{"externalProductIdentifierInput", ...}}));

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
    /// The preview of an accepted product; none: the task completes without one.
    using PreviewChooser = std::function<std::optional<Preview>(const nlohmann::json& product)>;

    explicit FakeEbayInventoryMapping(FakeEbayService& ebay);

    void setPreview(PreviewChooser chooser);
    /// Every product object received by a start mutation, accepted or not, in arrival order.
    std::vector<nlohmann::json> products() const;
    /// The error descriptions of the refused start mutations, in arrival order.
    std::vector<std::string> refusals() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quendral
