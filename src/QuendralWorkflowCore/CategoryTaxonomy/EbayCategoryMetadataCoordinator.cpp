#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"

#include <unordered_set>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"

namespace quendral::EbayCategoryMetadataCoordinator {

namespace {

namespace Runner = EbayRequestRuntimeCoordinator;

constexpr int metadataDefaultAspectMaxLength = 65;
constexpr std::size_t metadataSnippetLength = 320;

struct MetadataCall {
    std::string failurePrefix;
    std::string noAnswerText;
    std::string endpointLabel;
    std::string diagnosticContext;
    bool includeDebugDiagnostics = false;
    Runner::EbayRequestSecrets secrets{}; ///< of the request the answer is for
};

std::string requiredMetadataID(const std::string& value, std::string_view missingMessage)
{
    std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) throw OpenAIItemIdentifierError::requestFailed(-1, std::string(missingMessage));
    return trimmed;
}

std::string metadataBodyText(const std::vector<std::uint8_t>& body) { return std::string(body.begin(), body.end()); }

std::string metadataErrorDetail(const std::vector<std::uint8_t>& body, const Runner::EbayRequestSecrets& secrets)
{
    if (const auto json = tryParseJson(metadataBodyText(body))) {
        try {
            const auto errors = json->get<EbayAPIErrorResponse>();
            if (!errors.errors.empty())
                return Runner::sanitizedQuotedAnswerText(errors.errors.front().message, secrets);
        } catch (const std::exception&) {
        }
    }
    const std::string textBody = metadataBodyText(body);
    if (text::isValidUtf8(textBody)) return Runner::sanitizedQuotedAnswerText(textBody, secrets);
    return "Unknown error";
}

template <class Answer>
Answer metadataAnswer(const RawResponse& response, const MetadataCall& call)
{
    if (!response.statusCode) {
        if (!call.includeDebugDiagnostics) throw OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response");
        throw OpenAIItemIdentifierError::requestFailed(-1, call.noAnswerText + call.diagnosticContext +
                                                               ", bytes=" + std::to_string(response.data.size()) + ".");
    }
    const int status = *response.statusCode;
    const auto diagnostics = [&] {
        return ", " + call.diagnosticContext + ", keys=" + Runner::responseTopLevelKeysText(response.data) +
               ", body=" + Runner::sanitizedDebugBodySnippet(response.data, metadataSnippetLength, call.secrets);
    };
    if (status < 200 || status > 299) {
        std::string message = call.failurePrefix + ": " + metadataErrorDetail(response.data, call.secrets);
        if (call.includeDebugDiagnostics) message += ". Diagnostics: status=" + std::to_string(status) + diagnostics();
        throw OpenAIItemIdentifierError::requestFailed(status, message);
    }
    try {
        return parseJson(metadataBodyText(response.data)).get<Answer>();
    } catch (const std::exception& error) {
        if (!call.includeDebugDiagnostics) throw;
        throw OpenAIItemIdentifierError::transportFailed(
            HttpErrorKind::badServerResponse,
            call.endpointLabel + " decode failed. Diagnostics: status=" + std::to_string(status) + ", " +
                call.diagnosticContext + ", decode=" + Runner::decodingErrorSummary(error) +
                ", keys=" + Runner::sanitizedDebugText(Runner::responseTopLevelKeysText(response.data), call.secrets) +
                ", body=" + Runner::sanitizedDebugBodySnippet(response.data, metadataSnippetLength, call.secrets));
    }
}

HttpRequest metadataGetRequest(const std::string& address, HttpHeaders headers)
{
    HttpRequest request;
    request.method = "GET";
    request.url = address;
    request.timeout = std::chrono::seconds(60);
    request.headers = std::move(headers);
    return request;
}

std::string composedMetadataAddress(const Url& base, const std::string& encodedPath, const std::string& queryName,
                                    const std::string& queryValue)
{
    const auto address = Url::parse(base.string() + encodedPath);
    if (!address) throw OpenAIItemIdentifierError::requestFailed(-1, "Unable to create the eBay metadata URL.");
    return address->withQueryItems({{queryName, queryValue}}).string();
}

template <class T>
const T* valueOrConstraint(const std::optional<T>& own, const std::optional<T>* constraint)
{
    if (own) return &*own;
    if (constraint && *constraint) return &**constraint;
    return nullptr;
}

EbayCategoryFieldRequirements mappedAspects(const EbayTaxonomyCategoryAspectsResponse& answer)
{
    EbayCategoryFieldRequirements result;
    for (const auto& aspect : answer.categoryAspects) {
        std::string name = text::trimmed(aspect.localizedAspectName);
        if (name.empty()) continue;
        const EbayTaxonomyCategoryAspectConstraint* c = aspect.aspectConstraint ? &*aspect.aspectConstraint : nullptr;
        const auto pick = [&](const std::optional<std::string>& own,
                              const std::optional<std::string> EbayTaxonomyCategoryAspectConstraint::*member) {
            const std::string* found = valueOrConstraint(own, c ? &(c->*member) : nullptr);
            return found ? text::trimmed(*found) : std::string();
        };

        EbayCategoryAspectMetadata metadata;
        metadata.fieldName = name;
        metadata.aspectRequired = c && c->aspectRequired.value_or(false);
        metadata.aspectUsage = text::uppercased(
            pick(aspect.aspectUsage, &EbayTaxonomyCategoryAspectConstraint::aspectUsage));
        metadata.aspectDataType = pick(aspect.aspectDataType, &EbayTaxonomyCategoryAspectConstraint::aspectDataType);
        metadata.aspectMode = pick(aspect.aspectMode, &EbayTaxonomyCategoryAspectConstraint::aspectMode);
        metadata.aspectFormat = pick(aspect.aspectFormat, &EbayTaxonomyCategoryAspectConstraint::aspectFormat);
        metadata.itemToAspectCardinality = pick(aspect.itemToAspectCardinality,
                                                &EbayTaxonomyCategoryAspectConstraint::itemToAspectCardinality);
        metadata.aspectEnabledForVariations = aspect.aspectEnabledForVariations
                                                  ? aspect.aspectEnabledForVariations
                                                  : (c ? c->aspectEnabledForVariations : std::nullopt);
        const auto* applicable = valueOrConstraint(aspect.aspectApplicableTo, c ? &c->aspectApplicableTo : nullptr);
        metadata.aspectApplicableTo = deduplicatedSortedStringsIgnoringCase(applicable ? *applicable
                                                                                       : std::vector<std::string>{});
        if (c) {
            metadata.expectedRequiredByDate = text::trimmed(
                c->expectedRequiredByDate.value_or(c->expectedRequiredByDateUTC.value_or("")));
        }
        const auto* relevance = valueOrConstraint(aspect.relevanceIndicator, c ? &c->relevanceIndicator : nullptr);
        if (relevance && relevance->searchCount)
            metadata.relevanceSearchCount = static_cast<int>(*relevance->searchCount);
        std::vector<std::string> values;
        if (aspect.aspectValues) {
            for (const auto& value : *aspect.aspectValues) {
                if (value.localizedValue) values.push_back(*value.localizedValue);
            }
        }
        metadata.allowedValues = deduplicatedStringsPreservingOrder(values);
        metadata.maxLength = c && c->aspectMaxLength ? static_cast<int>(*c->aspectMaxLength)
                                                     : metadataDefaultAspectMaxLength;

        if (metadata.aspectRequired || metadata.aspectUsage == "REQUIRED") {
            result.requiredFieldNames.push_back(name);
        } else if (metadata.aspectUsage == "RECOMMENDED") {
            result.recommendedFieldNames.push_back(name);
        } else {
            result.optionalFieldNames.push_back(name);
        }
        result.fieldMetadata.push_back(std::move(metadata));
    }
    result.requiredFieldNames = deduplicatedStringsPreservingOrder(result.requiredFieldNames);
    result.recommendedFieldNames = deduplicatedStringsPreservingOrder(result.recommendedFieldNames);
    result.optionalFieldNames = deduplicatedStringsPreservingOrder(result.optionalFieldNames);
    return result;
}

std::optional<EbayCategoryConditionDescriptorValueMetadata> mappedDescriptorValue(
    const EbayMetadataConditionDescriptorValue& value)
{
    EbayCategoryConditionDescriptorValueMetadata mapped;
    mapped.valueID = text::trimmed(value.conditionDescriptorValueId.value_or(""));
    mapped.valueName = text::trimmed(value.conditionDescriptorValueName.value_or(""));
    mapped.valueHelpText = text::trimmed(value.conditionDescriptorValueHelpText.value_or(""));
    mapped.additionalHelpText = deduplicatedStringsPreservingOrder(value.conditionDescriptorValueAdditionalHelpText);
    if (mapped.valueID.empty() && mapped.valueName.empty() && mapped.valueHelpText.empty() &&
        mapped.additionalHelpText.empty()) {
        return std::nullopt;
    }
    // The stored value names one descriptor it goes with: the first one a
    // constraint names, with the value ids of every constraint on it (or on none).
    std::vector<std::string> valueIDs;
    for (const auto& constraint : value.conditionDescriptorValueConstraints.value_or(
             std::vector<EbayMetadataConditionDescriptorValueConstraint>{})) {
        std::string id = text::trimmed(constraint.applicableToConditionDescriptorId.value_or(""));
        if (!id.empty() && !mapped.applicableDescriptorID) mapped.applicableDescriptorID = id;
        if (!id.empty() && id != mapped.applicableDescriptorID) continue;
        const auto& ids = constraint.applicableToConditionDescriptorValueIds;
        if (ids) valueIDs.insert(valueIDs.end(), ids->begin(), ids->end());
    }
    if (auto ids = deduplicatedStringsPreservingOrder(valueIDs); !ids.empty())
        mapped.applicableDescriptorValueIDs = std::move(ids);
    return mapped;
}

std::optional<EbayCategoryConditionDescriptorMetadata> mappedDescriptor(
    const EbayMetadataConditionDescriptor& descriptor)
{
    EbayCategoryConditionDescriptorMetadata mapped;
    mapped.descriptorID = text::trimmed(descriptor.conditionDescriptorId.value_or(""));
    mapped.descriptorName = text::trimmed(descriptor.conditionDescriptorName.value_or(""));
    if (mapped.descriptorID.empty() && mapped.descriptorName.empty()) return std::nullopt;
    mapped.descriptorHelpText = text::trimmed(descriptor.conditionDescriptorHelpText.value_or(""));
    if (const auto& k = descriptor.conditionDescriptorConstraint) {
        mapped.mode = text::uppercased(text::trimmed(k->mode.value_or("")));
        mapped.usage = text::uppercased(text::trimmed(k->usage.value_or("")));
        mapped.cardinality = text::uppercased(text::trimmed(k->cardinality.value_or("")));
        if (k->maxLength) mapped.maxLength = static_cast<int>(*k->maxLength);
        mapped.defaultValueID = text::trimmed(k->defaultConditionDescriptorValueId.value_or(""));
        mapped.applicableDescriptorIDs = deduplicatedStringsPreservingOrder(
            k->applicableToConditionDescriptorIds.value_or(std::vector<std::string>{}));
    }
    if (descriptor.conditionDescriptorValues) {
        for (const auto& value : *descriptor.conditionDescriptorValues) {
            if (auto mappedValue = mappedDescriptorValue(value))
                mapped.descriptorValues.push_back(std::move(*mappedValue));
        }
    }
    return mapped;
}

EbayCategoryConditionRequirements mappedConditions(const EbayMetadataItemConditionPoliciesResponse& answer,
                                                   const std::string& categoryID)
{
    const EbayMetadataItemConditionPolicy* chosen = nullptr;
    for (const auto& policy : answer.itemConditionPolicies) {
        if (policy.categoryId && text::trimmed(*policy.categoryId) == categoryID) {
            chosen = &policy;
            break;
        }
    }
    // Another category's conditions would be offered for this one, so an
    // answer without the asked category means none are known.
    if (!chosen) return EbayCategoryConditionRequirements{"", categoryID, std::nullopt, {}};

    EbayCategoryConditionRequirements result;
    result.categoryTreeID = text::trimmed(chosen->categoryTreeId.value_or(""));
    result.categoryID = categoryID;
    result.itemConditionRequired = chosen->itemConditionRequired;
    if (chosen->itemConditions) {
        for (const auto& condition : *chosen->itemConditions) {
            EbayCategoryConditionMetadata mapped;
            mapped.conditionID = text::trimmed(condition.conditionId.value_or(""));
            mapped.conditionDescription = text::trimmed(condition.conditionDescription.value_or(""));
            if (mapped.conditionID.empty() && mapped.conditionDescription.empty()) continue;
            mapped.conditionHelpText = text::trimmed(condition.conditionHelpText.value_or(""));
            if (condition.conditionDescriptors) {
                for (const auto& descriptor : *condition.conditionDescriptors) {
                    if (auto d = mappedDescriptor(descriptor)) mapped.conditionDescriptors.push_back(std::move(*d));
                }
            }
            result.conditions.push_back(std::move(mapped));
        }
    }
    return result;
}

} // namespace

std::function<RawResponse(const HttpRequest&)> sendOnce(std::shared_ptr<HttpClient> client)
{
    return [client = std::move(client)](const HttpRequest& request) {
        const auto& sender = client ? client : defaultHttpClient();
        HttpResponse response = sender->send(request);
        return RawResponse{std::move(response.body), response.statusCode};
    };
}

std::vector<std::string> deduplicatedStringsPreservingOrder(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

std::vector<std::string> deduplicatedSortedStringsIgnoringCase(const std::vector<std::string>& values)
{
    auto kept = deduplicatedStringsPreservingOrder(values);
    text::sortLocalizedCaseInsensitive(kept);
    return kept;
}

EbayCategoryFieldRequirements fetchFieldRequirements(const Request& request, const Dependencies& dependencies)
{
    const std::string categoryID = requiredMetadataID(request.categoryID, "eBay category ID is missing.");
    const std::string treeID = requiredMetadataID(request.categoryTreeID, "eBay category tree ID is missing.");
    const std::string marketplaceID = requiredMetadataID(request.marketplaceID, "eBay marketplace ID is missing.");
    const std::string treeSegment = Runner::requiredPathSegment(treeID, "The eBay category tree ID");

    MetadataCall call{
        "eBay category aspect request failed",
        "No HTTP response for eBay category aspect request. Diagnostics: ", "eBay category aspect response",
        "marketplace_id=" + marketplaceID + ", category_tree_id=" + treeID + ", category_id=" + categoryID,
        request.includeDebugDiagnostics};
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    const std::string address = composedMetadataAddress(dependencies.addresses.apiBaseURL(request.environment),
                                                        "/commerce/taxonomy/v1/category_tree/" + treeSegment +
                                                            "/get_item_aspects_for_category",
                                                        "category_id", categoryID);
    const HttpRequest aspectsRequest = metadataGetRequest(
        address, {{"Authorization", "Bearer " + token}, {"X-EBAY-C-MARKETPLACE-ID", marketplaceID}});
    call.secrets = Runner::EbayRequestSecrets(aspectsRequest);
    const RawResponse response = dependencies.dataForRequest(aspectsRequest);
    return mappedAspects(metadataAnswer<EbayTaxonomyCategoryAspectsResponse>(response, call));
}

EbayCategoryConditionRequirements fetchConditionRequirements(const Request& request, const Dependencies& dependencies)
{
    const std::string marketplaceID = requiredMetadataID(request.marketplaceID, "eBay marketplace ID is missing.");
    const std::string categoryID = requiredMetadataID(request.categoryID, "eBay category ID is missing.");
    const std::string marketplaceSegment = Runner::requiredPathSegment(marketplaceID, "The eBay marketplace ID");

    MetadataCall call{
        "eBay condition policy request failed",
        "No HTTP response for eBay condition policy request. Diagnostics: ", "eBay condition policy response",
        "marketplace_id=" + marketplaceID + ", category_id=" + categoryID, request.includeDebugDiagnostics};
    const std::string token = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    const std::string address = composedMetadataAddress(dependencies.addresses.apiBaseURL(request.environment),
                                                        "/sell/metadata/v1/marketplace/" + marketplaceSegment +
                                                            "/get_item_condition_policies",
                                                        "filter", "categoryIds:{" + categoryID + "}");
    const HttpRequest conditionsRequest = metadataGetRequest(
        address, {{"Authorization", "Bearer " + token}, {"Accept", "application/json"}});
    call.secrets = Runner::EbayRequestSecrets(conditionsRequest);
    const RawResponse response = dependencies.dataForRequest(conditionsRequest);
    return mappedConditions(metadataAnswer<EbayMetadataItemConditionPoliciesResponse>(response, call), categoryID);
}

} // namespace quendral::EbayCategoryMetadataCoordinator
