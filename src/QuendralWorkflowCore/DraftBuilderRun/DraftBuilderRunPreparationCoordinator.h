#pragma once
// The eBay side of a Draft Builder run, prepared once before its rows: the
// records run planning carries and the failure it passes on. The preparation
// itself (environment, OAuth readiness, pricing credentials, category data)
// lives with the Draft Builder run.

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

namespace quendral::DraftBuilderRunPreparationCoordinator {

/// The prepared eBay context that the row loop and the per-row stages read.
/// The category field catalog and the preset category's field resolution join
/// these fields when their records exist.
struct Response {
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    std::string marketplaceID{};
    EbayOAuthEnvironmentCredentials ebayCredentials{};
    EbayEnvironment pricingEbayEnvironment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials pricingEbayCredentials{};
    bool hasEbayCredentials = false;
    bool hasPricingEbayCredentials = true;
    bool shouldFetchEbayAccessToken = false;
    std::string ebayTokenCallSkipReason{};
    bool shouldFetchPricingApplicationToken = true;
    std::string pricingTokenCallSkipReason{};
    bool canUseEbayPricing = true;
    std::vector<EbayCategoryOption> availableEbayCategories{};
    std::string storedEbayCategoryTreeID{};
    std::optional<EbayCategoryOption> fixedRunCategoryOption{};
    std::vector<std::string> presetCategoryCombinedTargetFieldNames{};

    friend bool operator==(const Response&, const Response&) = default;
};

/// A failure that stops the run before its rows, worded for the seller.
class Failure : public std::exception {
public:
    Failure(std::string userMessage, std::string operationSummary, std::optional<std::string> operationDetail)
        : userMessage(std::move(userMessage)), operationSummary(std::move(operationSummary)),
          operationDetail(std::move(operationDetail))
    {
    }

    std::string userMessage{};
    std::string operationSummary{};
    std::optional<std::string> operationDetail{};

    const char* what() const noexcept override { return userMessage.c_str(); }
};

} // namespace quendral::DraftBuilderRunPreparationCoordinator
