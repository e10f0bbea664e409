#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace M = EbayCategoryMetadataCoordinator;

struct MetadataHarness {
    FakeEbayService ebay;
    FakeEbayTaxonomy taxonomy{ebay};
    int tokenCalls = 0;
    bool noAnswer = false;

    M::Dependencies dependencies()
    {
        auto send = M::sendOnce();
        return {.resolveUserAccessToken =
                    [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
                        ++tokenCalls;
                        return std::string("user-token");
                    },
                .dataForRequest =
                    [this, send](const HttpRequest& request) {
                        auto response = send(request);
                        if (noAnswer) response.statusCode.reset();
                        return response;
                    },
                .addresses = EbayServiceAddresses::allAt(ebay.origin())};
    }
    static M::Request request(std::string category = "9355", std::string tree = "0",
                              std::string marketplace = "EBAY_US")
    {
        return {.categoryID = std::move(category),
                .categoryTreeID = std::move(tree),
                .marketplaceID = std::move(marketplace)};
    }
};

OpenAIItemIdentifierError metadataFailure(const std::function<void()>& call)
{
    return test::thrownBy<OpenAIItemIdentifierError>(call);
}

TEST(EbayCategoryMetadataCoordinatorTest, AspectsSplitIntoRequiredRecommendedAndOptionalFields)
{
    MetadataHarness h;
    h.taxonomy.setItemAspects("0", "9355", R"({"aspects":[
      {"localizedAspectName":" Brand ","aspectConstraint":{"aspectRequired":true,"aspectUsage":"RECOMMENDED",
        "aspectDataType":"STRING","aspectMode":"FREE_TEXT","itemToAspectCardinality":"SINGLE","aspectMaxLength":"65",
        "expectedRequiredByDate":" 2026-09-01T00:00:00.000Z "},
       "aspectValues":[{"localizedValue":"Red"},{"localizedValue":" red"},{"localizedValue":""},{"localizedValue":"Blue"},{}],
       "aspectApplicableTo":["Variation","item","ITEM"]},
      {"localizedAspectName":"Color","aspectUsage":"  recommended ","relevanceIndicator":{"searchCount":12},
       "aspectConstraint":{"aspectEnabledForVariations":true,"aspectMaxLength":30,"relevanceIndicator":{"searchCount":99}}},
      {"localizedAspectName":"color","aspectConstraint":{"aspectUsage":"OPTIONAL","expectedRequiredByDateUTC":"2027"}},
      {"localizedAspectName":"Style"},
      {"localizedAspectName":"   ","aspectConstraint":{"aspectRequired":true}}]})");

    const auto fields = M::fetchFieldRequirements(h.request(" 9355 ", " 0 ", " EBAY_US "), h.dependencies());
    EXPECT_EQ(fields.requiredFieldNames, std::vector<std::string>{"Brand"}) << "required wins over the usage";
    EXPECT_EQ(fields.recommendedFieldNames, std::vector<std::string>{"Color"});
    EXPECT_EQ(fields.optionalFieldNames, (std::vector<std::string>{"color", "Style"}));
    ASSERT_EQ(fields.fieldMetadata.size(), 4U) << "metadata keeps Color and color apart";

    const auto& brand = fields.fieldMetadata[0];
    EXPECT_EQ(brand.fieldName, "Brand");
    EXPECT_TRUE(brand.aspectRequired);
    EXPECT_EQ(brand.aspectUsage, "RECOMMENDED");
    EXPECT_EQ(brand.aspectMode, "FREE_TEXT");
    EXPECT_EQ(brand.allowedValues, (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_EQ(brand.aspectApplicableTo, (std::vector<std::string>{"item", "Variation"}));
    EXPECT_EQ(brand.expectedRequiredByDate, "2026-09-01T00:00:00.000Z");
    EXPECT_EQ(brand.maxLength, 65);
    const auto& color = fields.fieldMetadata[1];
    EXPECT_EQ(color.aspectUsage, "RECOMMENDED");
    EXPECT_EQ(color.relevanceSearchCount, 12) << "the aspect's own value before its constraint's";
    EXPECT_EQ(color.aspectEnabledForVariations, true);
    EXPECT_EQ(color.maxLength, 30);
    EXPECT_EQ(fields.fieldMetadata[2].expectedRequiredByDate, "2027");
    const auto& style = fields.fieldMetadata[3];
    EXPECT_FALSE(style.aspectRequired);
    EXPECT_EQ(style.maxLength, 65);
    EXPECT_EQ(style.expectedRequiredByDate, "");
    EXPECT_EQ(style.relevanceSearchCount, std::nullopt);

    const auto sent = h.ebay.requests(FakeEbayTaxonomy::aspectsPath("0"));
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].queryValue("category_id"), "9355");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer user-token");
    EXPECT_EQ(sent[0].header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
}

TEST(EbayCategoryMetadataCoordinatorTest, IdsAreCheckedInOrderAndRefusedBeforeAnyToken)
{
    MetadataHarness h;
    const std::pair<M::Request, std::string> aspectCases[] = {
        {h.request(" ", " ", " "), "eBay category ID is missing."},
        {h.request("1", "\n", " "), "eBay category tree ID is missing."},
        {h.request("1", "0", " "), "eBay marketplace ID is missing."},
    };
    for (const auto& [request, message] : aspectCases) {
        const auto error = metadataFailure([&] { M::fetchFieldRequirements(request, h.dependencies()); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), message);
    }
    auto error = metadataFailure([&] { M::fetchConditionRequirements(h.request(" ", "", " "), h.dependencies()); });
    EXPECT_EQ(error.message(), "eBay marketplace ID is missing.") << "the condition fetch checks the marketplace first";
    error = metadataFailure([&] { M::fetchConditionRequirements(h.request(" ", "", "EBAY_US"), h.dependencies()); });
    EXPECT_EQ(error.message(), "eBay category ID is missing.");
    // Ids that would move the path.
    EXPECT_EQ(metadataFailure([&] { M::fetchFieldRequirements(h.request("1", ".."), h.dependencies()); }).statusCode(),
              -1);
    EXPECT_EQ(
        metadataFailure([&] { M::fetchConditionRequirements(h.request("1", "", "."), h.dependencies()); }).statusCode(),
        -1);
    EXPECT_EQ(h.tokenCalls, 0);
    EXPECT_TRUE(h.ebay.requests().empty());

    // A tree id with a slash stays one segment.
    h.taxonomy.setItemAspects("a%2Fb", "1", R"({})");
    EXPECT_TRUE(M::fetchFieldRequirements(h.request("1", "a/b"), h.dependencies()).fieldMetadata.empty());
}

TEST(EbayCategoryMetadataCoordinatorTest, FailedAnswersAreWordedWithOrWithoutDiagnostics)
{
    MetadataHarness h;
    const std::string aspects = FakeEbayTaxonomy::aspectsPath("0");
    h.ebay.enqueue("GET", aspects, FakeEbayService::restErrors(404, {{62004, "Invalid category"}}));
    auto error = metadataFailure([&] { M::fetchFieldRequirements(h.request(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 404);
    EXPECT_EQ(error.message(), "eBay category aspect request failed: Invalid category");

    h.ebay.enqueue("GET", FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US"), ScriptedResponse::status(500));
    error = metadataFailure([&] { M::fetchConditionRequirements(h.request(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 500);
    EXPECT_EQ(error.message(), "eBay condition policy request failed: ");
    EXPECT_EQ(h.ebay.requests(FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US")).size(), 1U)
        << "sent once, never retried";

    // eBay's own error text can echo the request; a credential in it is masked like any quoted answer.
    h.ebay.enqueue("GET", aspects,
                   FakeEbayService::restErrors(400, {{1001, "Invalid value access_token=secret-0 in request"}}));
    error = metadataFailure([&] { M::fetchFieldRequirements(h.request(), h.dependencies()); });
    EXPECT_EQ(error.message(), "eBay category aspect request failed: Invalid value access_token=[REDACTED] in request");

    auto request = h.request();
    request.includeDebugDiagnostics = true;
    h.ebay.enqueue("GET", aspects,
                   ScriptedResponse::json(R"({"errors":[{"message":"Bad"}],"access_token":"secret-1"})", 400));
    error = metadataFailure([&] { M::fetchFieldRequirements(request, h.dependencies()); });
    EXPECT_TRUE(error.message().starts_with(
        "eBay category aspect request failed: Bad. Diagnostics: status=400, "
        "marketplace_id=EBAY_US, category_tree_id=0, category_id=9355, keys=access_token,errors, body="))
        << error.message();
    EXPECT_EQ(error.message().find("secret-1"), std::string::npos);

    h.ebay.enqueue("GET", aspects, ScriptedResponse::text(""));
    EXPECT_THROW(M::fetchFieldRequirements(h.request(), h.dependencies()), JsonReadError)
        << "the decoding error itself";
    h.ebay.enqueue("GET", aspects, ScriptedResponse::text(""));
    error = metadataFailure([&] { M::fetchFieldRequirements(request, h.dependencies()); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_TRUE(error.message().starts_with("eBay category aspect response decode failed. Diagnostics: status=200, "))
        << error.message();

    h.noAnswer = true;
    h.ebay.enqueue("GET", aspects, ScriptedResponse::text(""));
    EXPECT_EQ(metadataFailure([&] { M::fetchFieldRequirements(h.request(), h.dependencies()); }).message(),
              "No HTTP response");
    h.ebay.enqueue("GET", aspects, ScriptedResponse::text(""));
    EXPECT_EQ(
        metadataFailure([&] { M::fetchFieldRequirements(request, h.dependencies()); }).message(),
        "No HTTP response for eBay category aspect request. Diagnostics: marketplace_id=EBAY_US, category_tree_id=0, "
        "category_id=9355, bytes=0.");
}

TEST(EbayCategoryMetadataCoordinatorTest, ConditionPoliciesMapOnlyTheAskedCategory)
{
    MetadataHarness h;
    h.taxonomy.setConditionPolicy("EBAY_US", "183454",
                                  R"({"categoryTreeId":" 0 ","categoryId":" 183454 ","itemConditionRequired":true,
      "itemConditions":[
        {"conditionId":"2750","conditionDescription":" Graded ","conditionHelpText":" Professionally graded ",
         "conditionDescriptors":[
           {"conditionDescriptorId":"27501","conditionDescriptorName":"Professional Grader",
            "conditionDescriptorConstraint":{"mode":" selection_only ","usage":"required",
               "cardinality":"single","maxLength":"30","defaultConditionDescriptorValueId":" 275010 ",
               "applicableToConditionDescriptorIds":["27502","27502"]},
            "conditionDescriptorValues":[
              {"conditionDescriptorValueId":275010,"conditionDescriptorValueName":"PSA",
               "conditionDescriptorValueConstraints":[
                 {"applicableToConditionDescriptorValueIds":["1"]},
                 {"applicableToConditionDescriptorId":" 27502 ","applicableToConditionDescriptorValueIds":["275020"," 1 "]},
                 {"applicableToConditionDescriptorId":"27503","applicableToConditionDescriptorValueIds":["9"]},
                 {"applicableToConditionDescriptorId":"27502","applicableToConditionDescriptorValueIds":["275021"]}]},
              {"conditionDescriptorValueAdditionalHelpText":[" Only help "]},
              {"conditionDescriptorValueHelpText":"  ","conditionDescriptorValueAdditionalHelpText":["  "]}]},
           {"conditionDescriptorId":" ","conditionDescriptorName":""}]},
        {"conditionId":" ","conditionDescription":"","conditionDescriptors":[{"conditionDescriptorId":"1"}]},
        {"conditionId":"4000"}]})");
    h.taxonomy.setConditionPolicy(
        "EBAY_US", "261328",
        R"({"categoryTreeId":"0","categoryId":"261328","itemConditions":[{"conditionId":"1000"}]})");

    const auto graded = M::fetchConditionRequirements(h.request(" 183454 "), h.dependencies());
    EXPECT_EQ(graded.categoryTreeID, "0");
    EXPECT_EQ(graded.categoryID, "183454");
    EXPECT_EQ(graded.itemConditionRequired, true);
    ASSERT_EQ(graded.conditions.size(), 2U) << "a condition with neither id nor description is dropped";
    const auto& condition = graded.conditions[0];
    EXPECT_EQ(condition.conditionDescription, "Graded");
    EXPECT_EQ(condition.conditionHelpText, "Professionally graded");
    ASSERT_EQ(condition.conditionDescriptors.size(), 1U);
    const auto& descriptor = condition.conditionDescriptors[0];
    EXPECT_EQ(descriptor.mode, "SELECTION_ONLY");
    EXPECT_EQ(descriptor.usage, "REQUIRED");
    EXPECT_EQ(descriptor.cardinality, "SINGLE");
    EXPECT_EQ(descriptor.maxLength, 30);
    EXPECT_EQ(descriptor.defaultValueID, "275010");
    EXPECT_EQ(descriptor.applicableDescriptorIDs, std::vector<std::string>{"27502"});
    ASSERT_EQ(descriptor.descriptorValues.size(), 2U);
    EXPECT_EQ(descriptor.descriptorValues[0].valueID, "275010");
    // One descriptor a value goes with: the first one named, with the values of every constraint on it.
    EXPECT_EQ(descriptor.descriptorValues[0].applicableDescriptorID, "27502");
    EXPECT_EQ(descriptor.descriptorValues[0].applicableDescriptorValueIDs,
              (std::vector<std::string>{"1", "275020", "275021"}));
    EXPECT_EQ(descriptor.descriptorValues[1].additionalHelpText, std::vector<std::string>{"Only help"});
    EXPECT_EQ(descriptor.descriptorValues[1].applicableDescriptorValueIDs, std::nullopt);
    EXPECT_EQ(graded.conditions[1].conditionID, "4000");

    const auto sent = h.ebay.requests(FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US"));
    EXPECT_EQ(sent.back().queryValue("filter"), "categoryIds:{183454}");
    EXPECT_EQ(sent.back().header("Accept"), "application/json");
    EXPECT_EQ(sent.back().header("X-EBAY-C-MARKETPLACE-ID"), std::nullopt);

    // No policy for the asked category: none is known, and another category's policy is never used.
    const EbayCategoryConditionRequirements none{"", "555", std::nullopt, {}};
    EXPECT_EQ(M::fetchConditionRequirements(h.request("555"), h.dependencies()), none);
    h.ebay.enqueue(
        "GET", FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US"),
        ScriptedResponse::json(
            R"({"itemConditionPolicies":[{"categoryId":"261328","itemConditions":[{"conditionId":"1000"}]}]})"));
    EXPECT_EQ(M::fetchConditionRequirements(h.request("555"), h.dependencies()), none);
}

TEST(EbayCategoryMetadataCoordinatorTest, TextListsAreDeduplicatedIgnoringCase)
{
    EXPECT_EQ(M::deduplicatedStringsPreservingOrder({" Blue", "blue", "BLUE", "", " "}),
              std::vector<std::string>{"Blue"});
    EXPECT_EQ(M::deduplicatedSortedStringsIgnoringCase({"b", "A", "a", "C"}),
              (std::vector<std::string>{"A", "b", "C"}));
}

// Aspects and condition policies quote refused answers, and with diagnostics
// a snippet of any answer; one that quotes the user token back leaks nothing.
TEST(EbayCategoryMetadataCoordinatorTest, AnAnswerQuotingTheTokenBackLeaksNothing)
{
    MetadataHarness h;
    const std::string token = "v^1.1#i^1#p^3#user/token+abc==";
    M::Dependencies dependencies = h.dependencies();
    dependencies.resolveUserAccessToken = [&](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
        return token;
    };
    for (const int status : {401, 200}) {
        const auto echo = [status](const RecordedRequest& request) {
            return FakeEbayService::echoingSecrets(request, status);
        };
        h.ebay.addRoute("GET", FakeEbayTaxonomy::aspectsPath("0"), echo);
        h.ebay.addRoute("GET", FakeEbayTaxonomy::conditionPoliciesPath("EBAY_US"), echo);
        M::Request request = MetadataHarness::request();
        request.includeDebugDiagnostics = true;
        const std::function<void()> calls[] = {[&] { M::fetchFieldRequirements(request, dependencies); },
                                               [&] { M::fetchConditionRequirements(request, dependencies); }};
        for (const auto& call : calls) {
            const auto failure = metadataFailure(call);
            const auto secrets = FakeEbayService::sentSecrets(h.ebay.requests().back());
            ASSERT_EQ(secrets, std::vector<std::string>{token});
            EXPECT_EQ(FakeEbayService::leakedSecret(failure.what(), secrets), std::nullopt) << failure.what();
            EXPECT_NE(std::string(failure.what()).find("Invalid access token [REDACTED]"), std::string::npos)
                << failure.what();
        }
    }
}

} // namespace
} // namespace quendral
