#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

template <class Answer>
Answer decoded(std::string_view body)
{
    return parseJson(body).get<Answer>();
}

template <class Answer>
bool fails(std::string_view body)
{
    try {
        (void)decoded<Answer>(body);
        return false;
    } catch (const JsonReadError&) {
        return true;
    } catch (const nlohmann::json::exception&) {
        return true;
    }
}

using Tree = EbayTaxonomyCategoryTreeResponse;
using Aspects = EbayTaxonomyCategoryAspectsResponse;
using Conditions = EbayMetadataItemConditionPoliciesResponse;

TEST(EbayTaxonomyTransportModelsTest, TreeAnswersKeepTheirRequiredKeysAndThreeLeafStates)
{
    const auto defaultTree = decoded<EbayTaxonomyDefaultCategoryTreeResponse>(R"({"categoryTreeId":"0"})");
    EXPECT_EQ(defaultTree.categoryTreeId, "0");
    EXPECT_EQ(defaultTree.categoryTreeVersion, std::nullopt);
    EXPECT_TRUE(fails<EbayTaxonomyDefaultCategoryTreeResponse>(R"({"categoryTreeVersion":"1"})"));
    EXPECT_TRUE(fails<Tree>(R"({"categoryTreeId":"0","rootCategoryNode":{}})")) << "the tree needs its version";

    const auto tree = decoded<Tree>(R"({"categoryTreeId":"0","categoryTreeVersion":"130","rootCategoryNode":{
        "category":{"categoryId":"0","categoryName":"Root"},"unknownKey":1,
        "childCategoryTreeNodes":[{"childCategoryTreeNodes":[]},{"leafCategoryTreeNode":false},
                                  {"category":{"categoryId":"1","categoryName":"A"},"leafCategoryTreeNode":true}]}})");
    const auto& children = *tree.rootCategoryNode.childCategoryTreeNodes;
    ASSERT_EQ(children.size(), 3U);
    EXPECT_EQ(children[0].category, std::nullopt);
    ASSERT_TRUE(children[0].childCategoryTreeNodes.has_value()) << "an empty list stays distinct from a missing one";
    EXPECT_TRUE(children[0].childCategoryTreeNodes->empty());
    EXPECT_EQ(children[1].childCategoryTreeNodes, std::nullopt);
    EXPECT_EQ(children[1].leafCategoryTreeNode, false);
    EXPECT_EQ(children[2].leafCategoryTreeNode, true);
    EXPECT_EQ(children[0].leafCategoryTreeNode, std::nullopt);

    EXPECT_TRUE(fails<Tree>(R"({"categoryTreeId":"0","categoryTreeVersion":"1","rootCategoryNode":{
        "childCategoryTreeNodes":[{"category":{"categoryId":"1"}}]}})"))
        << "a category without its name fails the tree";
    EXPECT_TRUE(fails<Tree>(R"({"categoryTreeId":"0","categoryTreeVersion":"1","rootCategoryNode":{
        "childCategoryTreeNodes":[{"leafCategoryTreeNode":"true"}]}})"));
}

TEST(EbayTaxonomyTransportModelsTest, AHostileTreeNestedFarTooDeepFailsWithoutExhaustingTheStack)
{
    constexpr int levels = 100'000;
    std::string body = R"({"categoryTreeId":"0","categoryTreeVersion":"1","rootCategoryNode":)";
    body.reserve(body.size() + levels * 30);
    for (int i = 0; i < levels; ++i) body += R"({"childCategoryTreeNodes":[)";
    body += "{}";
    for (int i = 0; i < levels; ++i) body += "]}";
    body += "}";
    try {
        (void)decoded<Tree>(body);
        FAIL() << "a 100,000-level tree was accepted";
    } catch (const JsonReadError& error) {
        EXPECT_EQ(error.key(), "childCategoryTreeNodes");
    }

    // Exactly at the limit it still decodes.
    std::string deepest = R"({"categoryTreeId":"0","categoryTreeVersion":"1","rootCategoryNode":)";
    for (int i = 0; i < Tree::maximumNodeDepth; ++i) deepest += R"({"childCategoryTreeNodes":[)";
    deepest += "{}";
    for (int i = 0; i < Tree::maximumNodeDepth; ++i) deepest += "]}";
    deepest += "}";
    EXPECT_NO_THROW((void)decoded<Tree>(deepest));
}

TEST(EbayTaxonomyTransportModelsTest, AspectsAreReadFromTheAspectsKeyOnly)
{
    EXPECT_EQ(decoded<Aspects>(R"({"aspects":[{"localizedAspectName":"Brand"}]})").categoryAspects.size(), 1U);
    // The bulk download's "categoryAspects" is no answer of this call.
    EXPECT_EQ(decoded<Aspects>(R"({"categoryAspects":[],"aspects":[{"localizedAspectName":"Brand"}]})")
                  .categoryAspects.size(),
              1U);
    EXPECT_TRUE(decoded<Aspects>(R"({"categoryAspects":[{"localizedAspectName":"Brand"}]})").categoryAspects.empty());
    EXPECT_TRUE(decoded<Aspects>(R"({})").categoryAspects.empty());
    EXPECT_TRUE(decoded<Aspects>(R"({"aspects":null})").categoryAspects.empty());
    EXPECT_TRUE(fails<Aspects>(R"({"aspects":{}})"));

    const auto names = decoded<Aspects>(R"({"aspects":[
        {"localizedAspectName":"","localizedName":"Other"},{"localizedName":"Color"},{},
        {"aspectConstraint":{"aspectUsage":"REQUIRED"},"relevanceIndicator":{"searchCount":"12"}}]})");
    EXPECT_EQ(names.categoryAspects[0].localizedAspectName, "");
    EXPECT_EQ(names.categoryAspects[1].localizedAspectName, "Color");
    EXPECT_EQ(names.categoryAspects[2].localizedAspectName, "");
    EXPECT_EQ(names.categoryAspects[3].aspectUsage, std::nullopt);
    EXPECT_EQ(names.categoryAspects[3].aspectConstraint->aspectUsage, "REQUIRED");
    EXPECT_EQ(names.categoryAspects[3].relevanceIndicator->searchCount, 12);

    for (std::string_view bad :
         {R"({"aspects":[{"localizedAspectName":5}]})",
          R"({"aspects":[{"aspectConstraint":{"aspectRequired":"true"}}]})",
          R"({"aspects":[{"aspectValues":[{"localizedValue":3}]}]})", R"({"aspects":[{"relevanceIndicator":7}]})"}) {
        EXPECT_TRUE(fails<Aspects>(bad)) << bad;
    }
}

TEST(EbayTaxonomyTransportModelsTest, ConditionPoliciesReadIdsStrictlyOrLenientlyAsEbayMixesThem)
{
    EXPECT_TRUE(fails<Conditions>(R"({})"));
    EXPECT_TRUE(decoded<Conditions>(R"({"itemConditionPolicies":[]})").itemConditionPolicies.empty());
    EXPECT_EQ(decoded<Conditions>(R"({"itemConditionPolicies":[{}]})").itemConditionPolicies[0].itemConditions,
              std::nullopt);
    EXPECT_TRUE(fails<Conditions>(R"({"itemConditionPolicies":[{"itemConditions":[{"conditionId":1000}]}]})"));
    EXPECT_TRUE(fails<Conditions>(
        R"({"itemConditionPolicies":[{"itemConditions":[{"conditionDescriptors":[{"conditionDescriptorId":27501}]}]}]})"));
    EXPECT_TRUE(fails<Conditions>(R"({"itemConditionPolicies":[{"itemConditions":[{"conditionDescriptors":[
        {"conditionDescriptorValues":[{"conditionDescriptorValueConstraints":["x"]}]}]}]}]})"));
    EXPECT_TRUE(fails<Conditions>(R"({"itemConditionPolicies":[{"itemConditions":[{"conditionDescriptors":[
        {"conditionDescriptorValues":[{"conditionDescriptorValueConstraints":{}}]}]}]}]})"));

    // eBay's names (ItemConditionDescriptorConstraint, ItemConditionDescriptorValue).
    const auto value = decoded<Conditions>(R"({"itemConditionPolicies":[{"itemConditions":[{"conditionDescriptors":[
        {"conditionDescriptorConstraint":{"mode":"SELECTION_ONLY","usage":"REQUIRED","cardinality":"SINGLE",
                                          "maxLength":"30","defaultConditionDescriptorValueId":400,
                                          "applicableToConditionDescriptorIds":[401,402]},
         "conditionDescriptorValues":[{"conditionDescriptorValueId":401,
             "conditionDescriptorValueAdditionalHelpText":"one",
             "conditionDescriptorValueConstraints":[{"applicableToConditionDescriptorId":" 5 ",
                                                    "applicableToConditionDescriptorValueIds":"9"},
                                                   {"applicableToConditionDescriptorId":6}]}]}]}]}]})");
    const auto& descriptor = value.itemConditionPolicies[0].itemConditions->at(0).conditionDescriptors->at(0);
    EXPECT_EQ(descriptor.conditionDescriptorConstraint->mode, "SELECTION_ONLY");
    EXPECT_EQ(descriptor.conditionDescriptorConstraint->usage, "REQUIRED");
    EXPECT_EQ(descriptor.conditionDescriptorConstraint->cardinality, "SINGLE");
    EXPECT_EQ(descriptor.conditionDescriptorConstraint->maxLength, 30);
    EXPECT_EQ(descriptor.conditionDescriptorConstraint->defaultConditionDescriptorValueId, "400");
    EXPECT_EQ(descriptor.conditionDescriptorConstraint->applicableToConditionDescriptorIds,
              (std::vector<std::string>{"401", "402"}));
    const auto& descriptorValue = descriptor.conditionDescriptorValues->at(0);
    EXPECT_EQ(descriptorValue.conditionDescriptorValueId, "401");
    EXPECT_EQ(descriptorValue.conditionDescriptorValueAdditionalHelpText, std::vector<std::string>{"one"});
    ASSERT_EQ(descriptorValue.conditionDescriptorValueConstraints->size(), 2U);
    EXPECT_EQ(descriptorValue.conditionDescriptorValueConstraints->at(0).applicableToConditionDescriptorId, " 5 ");
    EXPECT_EQ(descriptorValue.conditionDescriptorValueConstraints->at(0).applicableToConditionDescriptorValueIds,
              std::vector<std::string>{"9"});
    EXPECT_EQ(descriptorValue.conditionDescriptorValueConstraints->at(1).applicableToConditionDescriptorId, "6");

    // The names eBay never sends are not read.
    const auto unread = decoded<Conditions>(R"({"itemConditionPolicies":[{"itemConditions":[{"conditionDescriptors":[
        {"conditionDescriptorConstraint":{"conditionDescriptorUsage":"REQUIRED","conditionDescriptorMode":"FREE_TEXT",
                                          "itemToDescriptorCardinality":"MULTI"},
         "conditionDescriptorValues":[{"additionalHelpText":["x"]}]}]}]}]})");
    const auto& unreadDescriptor = unread.itemConditionPolicies[0].itemConditions->at(0).conditionDescriptors->at(0);
    EXPECT_EQ(unreadDescriptor.conditionDescriptorConstraint->usage, std::nullopt);
    EXPECT_EQ(unreadDescriptor.conditionDescriptorConstraint->mode, std::nullopt);
    EXPECT_EQ(unreadDescriptor.conditionDescriptorConstraint->cardinality, std::nullopt);
    EXPECT_TRUE(unreadDescriptor.conditionDescriptorValues->at(0).conditionDescriptorValueAdditionalHelpText.empty());
}

TEST(EbayTaxonomyTransportModelsTest, TheLenientReadingsNeverFail)
{
    namespace L = ebay_taxonomy_lenient;
    const auto integer = [](std::string_view json) {
        const Json value = parseJson(json);
        return L::integer(value.is_null() ? nullptr : &value);
    };
    for (std::string_view thirty : {"30", R"("30")", R"(" 30\n")", R"("+30")", R"("030")"}) {
        EXPECT_EQ(integer(thirty), 30) << thirty;
    }
    EXPECT_EQ(integer(R"("-3")"), -3);
    for (std::string_view absent : {R"("3.5")", R"("1,234")", R"("")", R"("  ")", R"("abc")",
                                    R"("99999999999999999999")", "true", "3.5", "null"}) {
        EXPECT_EQ(integer(absent), std::nullopt) << absent;
    }
    EXPECT_EQ(L::integer(nullptr), std::nullopt);

    const auto identifier = [](std::string_view json) {
        const Json value = parseJson(json);
        return L::identifier(&value);
    };
    EXPECT_EQ(identifier("401"), "401");
    EXPECT_EQ(identifier(R"(" 401 ")"), " 401 ");
    EXPECT_EQ(identifier("-7"), "-7");
    for (std::string_view absent : {"4.5", "true", "{}"}) EXPECT_EQ(identifier(absent), std::nullopt) << absent;

    const auto list = [](std::string_view json) {
        const Json value = parseJson(json);
        return L::identifierList(value.is_null() ? nullptr : &value);
    };
    EXPECT_EQ(list("[401,402]"), (std::vector<std::string>{"401", "402"}));
    EXPECT_EQ(list(R"("401")"), std::vector<std::string>{"401"});
    EXPECT_EQ(list("401"), std::vector<std::string>{"401"});
    EXPECT_EQ(list("[]"), std::vector<std::string>{});
    EXPECT_EQ(list(R"(["401",402])"), std::nullopt);
    EXPECT_EQ(list("null"), std::nullopt);

    const Json number = 5;
    EXPECT_TRUE(L::textList(&number).empty());
    EXPECT_TRUE(L::textList(nullptr).empty());
    const Json single = "help";
    EXPECT_EQ(L::textList(&single), std::vector<std::string>{"help"});
}

} // namespace
} // namespace quendral
