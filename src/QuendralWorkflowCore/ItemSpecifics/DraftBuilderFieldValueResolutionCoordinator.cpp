#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"

#include <algorithm>
#include <array>
#include <exception>
#include <set>
#include <stdexcept>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayConditionEvidenceCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayDraftIntegrityCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayIdentityEvidenceCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayListingStateEvidenceCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/FieldValueResolutionUtilities.h"
#include "QuendralWorkflowCore/ListingText/ListingConditionConsistencyCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingMeasurementEvidenceCoordinator.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"

namespace quendral::DraftBuilderFieldValueResolutionCoordinator {

const std::string internalConditionInstruction =
    "Internal condition assessment fields:\n"
    "- __Quendral Condition Confidence: Return exactly High, Medium, or Low "
    "for how confidently the item's "
    "condition tier can be judged from all supplied photos and seller facts. "
    "This is condition confidence, not "
    "identity confidence.\n"
    "- __Quendral Condition Evidence: Concisely list the observed wear, "
    "damage, markings, or other condition facts "
    "across all supplied photos. Include material defects even when a "
    "condition tier has already been selected. "
    "Do not infer testing, completeness, or unseen surfaces.";

const std::string requiredFieldRepairInstruction =
    "Required-field repair pass: Re-check only the requested required eBay "
    "fields. Return a value only when the "
    "photos or explicit seller facts support it; otherwise return an empty "
    "string. Do not infer testing, working, "
    "functional, playback, power, or operating status from photos.";

namespace FieldValueUtil = FieldValueResolutionUtilities;

namespace {

constexpr const char* fieldResolutionEbayService = "eBay";
constexpr const char* fieldResolutionTokenPath = "/identity/v1/oauth2/token";
constexpr const char* fieldResolutionCatalogPath = "/commerce/catalog/v1_beta/product/{epid}";

/// The working state of one resolution, from set-up to the response.
class FieldValueResolution {
public:
    FieldValueResolution(const Request& request, const LLMConfiguration& llm, const EbayConfiguration& ebay,
                         const Dependencies& dependencies, const Logging& logging)
        : request_(request),
          llm_(llm),
          ebay_(ebay),
          deps_(dependencies),
          logging_(logging),
          trace_(request.initialDecisionTraceParts)
    {
    }

    Response run()
    {
        orderedNames_ = deps_.orderedCategoryFieldNames(request_.requiredFieldNames, request_.recommendedFieldNames,
                                                        request_.optionalFieldNames);
        identityEvidence_ = FieldValueUtil::joinedNonBlankTexts({request_.itemNameHint, request_.searchTermHint,
                                                                 request_.titleHint, request_.itemNotesHint,
                                                                 request_.userNotes},
                                                                " ");
        const std::string epidKey = key("EPID");
        for (const auto& [name, value] : request_.knownFieldValuesByFieldName) {
            if (key(name) == epidKey && !text::isBlank(value)) {
                knownEPID_ = text::trimmed(value);
                break;
            }
        }
        if (request_.stopRequested) {
            trace_.push_back("field_fill=skipped_stop_requested");
            if (logging_.logEndpointSkipped) {
                logging_.logEndpointSkipped(llm_.providerServiceName, "POST", llm_.inferenceEndpointPath,
                                            "stop requested");
            }
            return Response{.ebayDecisionTraceParts = trace_};
        }

        resolveCatalogFieldValues();
        for (const EbayCategoryAspectMetadata& metadata : request_.categoryFieldMetadata) {
            metadataByKey_.emplace(key(metadata.fieldName), metadata);
        }
        editMetadata_ = deps_.makeDraftCategoryEditMetadata(request_.requiredFieldNames, request_.recommendedFieldNames,
                                                            request_.optionalFieldNames, request_.categoryFieldMetadata,
                                                            request_.conditionMetadata);
        applyIdentificationValues();
        applyIdentifierRemap();
        applySyntheticIdentifierFallback();
        applySyntheticEPIDField();

        fillFieldValues();
        repairRequiredFields();
        return guardedResponse();
    }

private:
    // -- helpers --------------------------------------------------------------

    std::string key(const std::string& name) const { return deps_.normalizedEbayFieldKey(name); }

    void log(const std::string& line) const
    {
        if (logging_.appendLog) logging_.appendLog(line);
    }

    void logWarning(const std::string& prefix, const std::exception& error) const
    {
        if (!logging_.appendLog) return;
        const std::string message = error.what();
        logging_.appendLog(prefix + (logging_.sanitizeMessage ? logging_.sanitizeMessage(message) : message));
    }

    void endpointStart(const std::string& service, const std::string& path) const
    {
        if (logging_.logEndpointStart) logging_.logEndpointStart(service, methodFor(path), path);
    }
    void endpointSuccess(const std::string& service, const std::string& path) const
    {
        if (logging_.logEndpointSuccess) logging_.logEndpointSuccess(service, methodFor(path), path, 200);
    }
    void endpointSkipped(const std::string& service, const std::string& path, const std::string& reason) const
    {
        if (logging_.logEndpointSkipped) logging_.logEndpointSkipped(service, methodFor(path), path, reason);
    }
    void endpointFailure(const std::string& service, const std::string& path, const std::exception& error) const
    {
        if (logging_.logEndpointFailure) logging_.logEndpointFailure(service, methodFor(path), path, error);
    }
    static std::string methodFor(const std::string& path)
    {
        return path == fieldResolutionCatalogPath ? "GET" : "POST";
    }

    bool isBlankByExactName(const std::string& name) const
    {
        const auto found = values_.find(name);
        return found == values_.end() || text::isBlank(found->second);
    }

    std::optional<std::string> firstOrderedNameWithKey(const std::string& wantedKey) const
    {
        for (const std::string& name : orderedNames_) {
            if (key(name) == wantedKey) return name;
        }
        return std::nullopt;
    }

    /// Drops the catalog values and locked names whose keys a guard removed.
    void removeCatalogFieldsByKey(const std::vector<std::string>& removedNames)
    {
        std::set<std::string> removedKeys;
        for (const std::string& name : removedNames) removedKeys.insert(key(name));
        std::erase_if(catalogValues_, [&](const auto& entry) { return removedKeys.contains(key(entry.first)); });
        std::erase_if(lockedNames_, [&](const std::string& name) { return removedKeys.contains(key(name)); });
    }

    AppliedFieldValuesResult applyInferred(const FieldValues& inferred) const
    {
        return deps_.applyInferredCategoryFieldValues(InferredFieldValuesApplication{
            .inferredValues = inferred,
            .currentValues = values_,
            .orderedFieldNames = orderedNames_,
            .lockedCatalogFieldNames = lockedNames_,
            .categoryFieldMetadataByNormalizedName = metadataByKey_,
        });
    }

    FieldInferenceRequest inferenceRequest(std::vector<std::string> targets, const std::string& instruction) const
    {
        RunLogLineWriter retryLogger = [appendLog = logging_.appendLog](const std::string& line) {
            if (appendLog) appendLog(line);
        };
        return FieldInferenceRequest{
            .configuration = llm_,
            .imageURLs = request_.fieldFillImageURLs,
            .itemNameHint = request_.itemNameHint,
            .searchTermHint = request_.searchTermHint,
            .titleHint = request_.titleHint,
            .additionalContextInstructions = FieldValueUtil::joinedNonBlankTexts(
                {request_.additionalContextInstructions, instruction}, "\n\n"),
            .targetFieldNames = std::move(targets),
            .lockedFieldValuesByFieldName = values_,
            .conditionMetadata = request_.conditionMetadata,
            .dominantConditionHint = "",
            .retryLogger = std::move(retryLogger),
        };
    }

    void recordUsage(const std::optional<LLMTokenUsage>& usage, const std::string& label)
    {
        FieldValueUtil::recordStandaloneLLMUsage(usage, LLMUsageStage::photoFieldFill, totalsByStage_, billableRecords_,
                                                 deps_.now());
        if (usage && usage->hasAnyValues()) log("LLM Usage [" + label + "]: " + usage->logSummary());
    }

    // -- catalog and identification values -------------------------------------

    void resolveCatalogFieldValues()
    {
        if (request_.resolvedEPID.empty()) {
            trace_.push_back("catalog_fields=skipped_missing_epid");
            endpointSkipped(fieldResolutionEbayService, fieldResolutionCatalogPath, "missing EPID");
        } else if (!request_.marketSnapshotCatalogFieldValuesByFieldName.empty()) {
            catalogValues_ = deps_.mappedEbayCatalogValues(request_.marketSnapshotCatalogFieldValuesByFieldName,
                                                           orderedNames_);
            std::string source = text::trimmed(request_.marketSnapshotCatalogFieldSource);
            if (source.empty()) source = "market_snapshot_catalog";
            trace_.push_back("catalog_fields=" + source);
            log("eBay Catalog Fields Source: " + source);
            endpointSkipped(fieldResolutionEbayService, fieldResolutionCatalogPath,
                            "catalog values already captured during initial EPID lookup");
        } else if (ebay_.canUseEbayPricing) {
            lookUpCatalog();
        } else {
            const bool missingCredentials = !ebay_.hasEbayCredentials;
            const std::string reason = missingCredentials ? "missing credentials"
                                                          : "preflight eBay key validation failed";
            endpointSkipped(fieldResolutionEbayService, fieldResolutionTokenPath, reason);
            endpointSkipped(fieldResolutionEbayService, fieldResolutionCatalogPath, reason);
            trace_.push_back(missingCredentials ? "catalog_fields=skipped_missing_credentials"
                                                : "catalog_fields=skipped_preflight_validation_failed");
        }

        if (catalogValues_.empty()) {
            trustedEPID_ = knownEPID_;
            return;
        }
        const auto resolution = EbayDraftIntegrityCoordinator::validatedCatalogFields({
            .fieldValuesByName = catalogValues_,
            .identityEvidence = identityEvidence_,
            .productVariant = request_.productVariant,
            .hasValidatedIdentifier = EbayDraftIntegrityCoordinator::hasChecksumValidatedIdentifier(
                request_.detectedIdentifierType, request_.detectedIdentifierValue),
        });
        catalogValues_ = resolution.fieldValuesByName;
        if (resolution.trusted) {
            trace_.push_back("catalog_identity_guard=accepted");
            trustedEPID_ = request_.resolvedEPID;
        } else {
            log("WARNING: eBay catalog fields rejected by identity guard: " + resolution.reason);
            trace_.push_back("catalog_identity_guard=rejected:" + resolution.reason);
            trustedEPID_ = knownEPID_;
        }
        if (catalogValues_.empty()) return;
        for (const std::string& name : orderedNames_) {
            const auto found = catalogValues_.find(name);
            if (found == catalogValues_.end() || text::isBlank(found->second)) continue;
            values_[name] = text::trimmed(found->second);
            lockedNames_.push_back(name);
        }
        log("eBay Catalog Fields Applied: " + std::to_string(lockedNames_.size()));
    }

    void lookUpCatalog()
    {
        if (ebay_.shouldFetchEbayAccessToken) {
            endpointStart(fieldResolutionEbayService, fieldResolutionTokenPath);
        } else {
            endpointSkipped(fieldResolutionEbayService, fieldResolutionTokenPath, ebay_.ebayTokenCallSkipReason);
        }
        endpointStart(fieldResolutionEbayService, fieldResolutionCatalogPath);
        try {
            const EbayCatalogFieldResolution result = deps_.fetchCatalogFieldValuesForEPID(request_.resolvedEPID,
                                                                                           ebay_);
            if (ebay_.shouldFetchEbayAccessToken) endpointSuccess(fieldResolutionEbayService, fieldResolutionTokenPath);
            endpointSuccess(fieldResolutionEbayService, fieldResolutionCatalogPath);
            catalogValues_ = deps_.mappedEbayCatalogValues(result.fieldValuesByFieldName, orderedNames_);
            const std::string source = result.source.empty() ? std::string("catalog_search_epid") : result.source;
            trace_.push_back("catalog_fields=" + source);
            log("eBay Catalog Fields Source: " + source);
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            catalogLookupFailed(error);
        } catch (...) {
            catalogLookupFailed(std::runtime_error("unknown error"));
        }
    }

    void catalogLookupFailed(const std::exception& error)
    {
        const bool tokenFailure = text::localizedCaseInsensitiveContains(error.what(), "token request failed");
        if (ebay_.shouldFetchEbayAccessToken && tokenFailure) {
            endpointFailure(fieldResolutionEbayService, fieldResolutionTokenPath, error);
            endpointSkipped(fieldResolutionEbayService, fieldResolutionCatalogPath, "blocked by token request failure");
        } else {
            if (ebay_.shouldFetchEbayAccessToken) endpointSuccess(fieldResolutionEbayService, fieldResolutionTokenPath);
            endpointFailure(fieldResolutionEbayService, fieldResolutionCatalogPath, error);
        }
        trace_.push_back("catalog_fields=failed");
        logWarning("WARNING: eBay catalog field lookup failed: ", error);
        catalogValues_.clear();
    }

    void applyIdentificationValues()
    {
        std::vector<std::pair<std::string, std::string>> entries(request_.knownFieldValuesByFieldName.begin(),
                                                                 request_.knownFieldValuesByFieldName.end());
        std::vector<std::string> entryKeys;
        for (const auto& entry : entries) entryKeys.push_back(entry.first);
        const std::string descriptionKey = key("Description");
        std::vector<std::string> applied;
        std::vector<std::string> overridden;
        for (const std::size_t index : text::localizedCaseInsensitiveOrder(entryKeys)) {
            const auto& [rawKey, rawValue] = entries[index];
            const std::string trimmedKey = text::trimmed(rawKey);
            const std::string value = text::trimmed(rawValue);
            const std::string keyNorm = key(rawKey);
            if (trimmedKey.empty() || keyNorm.empty() || value.empty()) continue;
            if (keyNorm == descriptionKey) {
                if (description_.empty()) description_ = value;
                continue;
            }
            const auto metadata = metadataByKey_.find(keyNorm);
            std::string target;
            if (auto ordered = firstOrderedNameWithKey(keyNorm)) {
                target = *ordered;
            } else if (metadata != metadataByKey_.end()) {
                target = metadata->second.fieldName;
            } else {
                target = trimmedKey;
            }
            target = text::trimmed(target);
            if (target.empty()) continue;
            FieldValueUtil::appendFieldNameIfMissing(target, orderedNames_, deps_.normalizedEbayFieldKey);
            const EbayCategoryAspectMetadata* aspect = metadata == metadataByKey_.end() ? nullptr : &metadata->second;
            values_[target] = deps_.keptSellerTextDraftAspectValue(value, aspect);
            sellerTypedKeys_.insert(keyNorm);
            applied.push_back(target);
            for (const std::string& locked : lockedNames_) {
                if (key(locked) == keyNorm) overridden.push_back(locked);
            }
            std::erase_if(lockedNames_, [&](const std::string& locked) { return key(locked) == keyNorm; });
        }
        if (!applied.empty()) {
            log("Identification Field Values Applied: " + text::join(applied, ", "));
            trace_.push_back("run_fields=applied:" + std::to_string(applied.size()));
        }
        const auto overriddenNames = FieldValueUtil::deduplicatedCaseInsensitiveFieldNames(overridden);
        if (!overriddenNames.empty()) {
            log("Identification Field Values Overrode Catalog Locks: " + text::join(overriddenNames, ", "));
        }
    }

    void applyIdentifierRemap()
    {
        const auto target = deps_.singleIdentifierTargetFieldName(request_.requiredFieldNames, orderedNames_);
        if (!target) return;
        const std::string targetKey = key(*target);
        for (const std::string& locked : lockedNames_) {
            if (key(locked) == targetKey) return;
        }
        if (!isBlankByExactName(*target)) return;
        const std::string value = deps_.resolvedIdentifierValueForFieldMapping({
            .detectedIdentifierValue = request_.detectedIdentifierValue,
            .detectedIdentifierType = request_.detectedIdentifierType,
            .legacyUPCValue = request_.legacyUPCValue,
            .targetFieldName = *target,
        });
        if (value.empty()) return;
        values_[*target] = value;
        log("Identifier Field Remap Applied: " + *target + "=" + value);
        const std::string type = request_.detectedIdentifierType.empty() ? std::string("detected_identifier")
                                                                         : request_.detectedIdentifierType;
        trace_.push_back("identifier_remap=" + type + "->" + *target);
    }

    void applySyntheticIdentifierFallback()
    {
        for (const std::string& name : orderedNames_) {
            if (deps_.isIdentifierFieldName(name)) return;
        }
        const std::string name = deps_.syntheticIdentifierFallbackFieldName(request_.detectedIdentifierValue,
                                                                            request_.legacyUPCValue);
        const std::string value = deps_.resolvedIdentifierValueForFieldMapping({
            .detectedIdentifierValue = request_.detectedIdentifierValue,
            .detectedIdentifierType = request_.detectedIdentifierType,
            .legacyUPCValue = request_.legacyUPCValue,
            .targetFieldName = name,
        });
        if (value.empty() || !isBlankByExactName(name)) return;
        values_[name] = value;
        FieldValueUtil::appendFieldNameIfMissing(name, orderedNames_, deps_.normalizedEbayFieldKey);
        log("Identifier Fallback Added: " + name + "=" + value);
        trace_.push_back("identifier_fallback=synthetic_" + key(name));
    }

    void applySyntheticEPIDField()
    {
        if (trustedEPID_.empty()) return;
        const std::string epidKey = key("EPID");
        std::string field = "EPID";
        if (auto ordered = firstOrderedNameWithKey(epidKey)) {
            field = *ordered;
        } else {
            for (const auto& entry : values_) {
                if (key(entry.first) == epidKey) {
                    field = entry.first;
                    break;
                }
            }
        }
        if (!isBlankByExactName(field)) return;
        values_[field] = trustedEPID_;
        FieldValueUtil::appendFieldNameIfMissing(field, orderedNames_, deps_.normalizedEbayFieldKey);
        log("Synthetic EPID Field Added: " + field + "=" + trustedEPID_);
        trace_.push_back("epid_field=added");
    }

    // -- photo field fill ------------------------------------------------------

    std::vector<std::string> blankOrderedNames() const
    {
        std::vector<std::string> blank;
        for (const std::string& name : orderedNames_) {
            if (isBlankByExactName(name)) blank.push_back(name);
        }
        return blank;
    }

    void fillFieldValues()
    {
        if (blankOrderedNames().empty() && !description_.empty()) {
            trace_.push_back("field_fill=not_needed");
            return;
        }
        const FieldValues& preset = request_.presetCombinedFieldValuesByName;
        if (description_.empty()) description_ = FieldValueUtil::descriptionValue(preset, deps_.normalizedEbayFieldKey);
        const auto combined = applyInferred(
            FieldValueUtil::removingNonListingFields(preset, deps_.normalizedEbayFieldKey));
        values_ = combined.fieldValuesByName;
        if (request_.usedPresetCategoryCombinedVision) {
            bool requiredBlank = false;
            for (const std::string& name : request_.requiredFieldNames) requiredBlank |= isBlankByExactName(name);
            log("Preset Category Combined Field Fill Applied: " + std::to_string(combined.appliedCount));
            trace_.push_back("field_fill=combined_preset:" + std::to_string(combined.appliedCount));
            if (!preset.empty() && !requiredBlank) return;
        }

        std::vector<std::string> targets = blankOrderedNames();
        if (description_.empty()) targets.emplace_back("Description");
        targets.emplace_back(conditionConfidenceFieldName);
        targets.emplace_back(conditionEvidenceFieldName);
        const std::string fallback = request_.usedPresetCategoryCombinedVision ? "field_fill_fallback" : "field_fill";
        endpointStart(llm_.providerServiceName, llm_.inferenceEndpointPath);
        std::optional<LLMOperationResult<FieldValues>> answer;
        try {
            answer = deps_.inferFieldValues(inferenceRequest(std::move(targets), internalConditionInstruction));
        } catch (const std::exception& error) {
            // A Stop ended the photos' decode: the row goes back to the queue, never filled by halves.
            rethrowIfCancelled();
            photoFillFailed(error, fallback);
            return;
        } catch (...) {
            photoFillFailed(std::runtime_error("unknown error"), fallback);
            return;
        }
        recordUsage(answer->usage, "Photo Field Fill");
        endpointSuccess(llm_.providerServiceName, llm_.inferenceEndpointPath);
        const FieldValues& value = answer->value;
        if (description_.empty()) description_ = FieldValueUtil::descriptionValue(value, deps_.normalizedEbayFieldKey);
        conditionConfidence_ = ListingConditionConsistencyCoordinator::normalizedConfidence(
            FieldValueUtil::internalFieldValue(std::string(conditionConfidenceFieldName), value,
                                               deps_.normalizedEbayFieldKey));
        conditionEvidence_ = shortenedConditionEvidence(FieldValueUtil::internalFieldValue(
            std::string(conditionEvidenceFieldName), value, deps_.normalizedEbayFieldKey));
        const auto applied = applyInferred(
            FieldValueUtil::removingNonListingFields(value, deps_.normalizedEbayFieldKey));
        values_ = applied.fieldValuesByName;
        trace_.push_back(fallback + "=photo_llm:" + std::to_string(applied.appliedCount));
        log("eBay Photo Field Fill Applied: " + std::to_string(applied.appliedCount));
    }

    void photoFillFailed(const std::exception& error, const std::string& tracePrefix)
    {
        endpointFailure(llm_.providerServiceName, llm_.inferenceEndpointPath, error);
        photoFieldFillFailed_ = true;
        trace_.push_back(tracePrefix + "=photo_llm_failed");
        logWarning("WARNING: Photo field fill failed: ", error);
    }

    static std::string shortenedConditionEvidence(const std::string& evidence)
    {
        static const Regex whitespaceRun(R"(\s+)");
        const std::string oneLine = whitespaceRun.replaceAll(text::replacingAll(evidence, "\n", " "), " ");
        return text::graphemePrefix(text::trimmed(oneLine), 500);
    }

    // -- required-field repair -------------------------------------------------

    void repairRequiredFields()
    {
        std::vector<std::string> missing = FieldValueUtil::openFieldNamesByKey(request_.requiredFieldNames, values_,
                                                                               deps_.normalizedEbayFieldKey);
        if (missing.empty()) return;
        endpointStart(llm_.providerServiceName, llm_.inferenceEndpointPath);
        std::optional<LLMOperationResult<FieldValues>> answer;
        try {
            answer = deps_.inferFieldValues(inferenceRequest(std::move(missing), requiredFieldRepairInstruction));
        } catch (const std::exception& error) {
            rethrowIfCancelled();
            repairFailed(error);
            return;
        } catch (...) {
            repairFailed(std::runtime_error("unknown error"));
            return;
        }
        recordUsage(answer->usage, "Photo Field Fill, required repair");
        // Unlike the photo fill, the answer goes in as returned: the guard
        // chain drops a description or internal field afterwards.
        const auto applied = applyInferred(answer->value);
        values_ = applied.fieldValuesByName;
        trace_.push_back("required_field_repair=photo_llm:" + std::to_string(applied.appliedCount));
        log("Required eBay Field Repair Applied: " + std::to_string(applied.appliedCount));
        endpointSuccess(llm_.providerServiceName, llm_.inferenceEndpointPath);
    }

    void repairFailed(const std::exception& error)
    {
        trace_.push_back("required_field_repair=photo_llm_failed");
        logWarning("WARNING: Required eBay field repair failed: ", error);
        endpointFailure(llm_.providerServiceName, llm_.inferenceEndpointPath, error);
    }

    // -- evidence guard chain --------------------------------------------------

    /// What the guards share, and what they leave for the response beside
    /// the values.
    struct GuardChain {
        /// The names of the values the seller gave, which no guard removes.
        std::vector<std::string> protectedNames;
        std::string listingStateEvidence;
        std::optional<std::string> conditionFieldName;
        std::string finalCondition;
        bool conditionLeftForSeller = false;
        std::string conditionConfidence;
        std::string conditionEvidence;
        std::string description;
        std::vector<std::string> unverifiedIdentityValues;
        IdentityReview identityReview = IdentityReview::none;
        bool compatibilityClaimsRemoved = false;
        std::vector<std::string> missingRequiredFieldNames;
    };

    /// How a guard's removals are told: its log line's start and its trace key.
    struct GuardRemovals {
        const char* logPrefix;
        const char* traceKey;
        /// A value the guard refused is not kept as a catalog value either.
        bool dropsCatalogValues;
    };

    void reportGuardRemovals(const std::vector<std::string>& removed, const GuardRemovals& removals)
    {
        if (removed.empty()) return;
        if (removals.dropsCatalogValues) removeCatalogFieldsByKey(removed);
        log(removals.logPrefix + text::join(removed, ", "));
        trace_.push_back(std::string(removals.traceKey) + "=removed:" + std::to_string(removed.size()));
    }

    Response guardedResponse()
    {
        // The guards in the order they run; each reads the values the ones
        // before it left.
        using Guard = void (FieldValueResolution::*)(GuardChain&);
        static constexpr std::array<Guard, 9> guards = {
            &FieldValueResolution::keepListingReadyValues,       // 1
            &FieldValueResolution::guardSellerOperationalClaims, // 2
            &FieldValueResolution::guardMeasurements,            // 3
            &FieldValueResolution::guardListingState,            // 4
            &FieldValueResolution::guardIdentity,                // 5
            &FieldValueResolution::guardCondition,               // 6 and 7
            &FieldValueResolution::writeGuardedDescription,      // 8
            &FieldValueResolution::guardFinalIntegrity,          // 9
            &FieldValueResolution::noteOpenRequiredFields,       // 10
        };
        GuardChain chain;
        for (const auto& entry : request_.knownFieldValuesByFieldName) chain.protectedNames.push_back(entry.first);
        chain.listingStateEvidence = FieldValueUtil::joinedNonBlankTexts(
            {request_.itemNameHint, request_.searchTermHint, request_.titleHint, request_.itemNotesHint,
             conditionEvidence_, description_},
            " ");
        for (const Guard guard : guards) (this->*guard)(chain);
        return responseAfterGuards(chain);
    }

    /// 1. Listing-ready values.
    void keepListingReadyValues(GuardChain&)
    {
        values_ = deps_.normalizedAutoGeneratedDraftAspectValues(values_, orderedNames_, editMetadata_,
                                                                 sellerTypedKeys_);
        values_ = FieldValueUtil::removingNonListingFields(values_, deps_.normalizedEbayFieldKey);
    }

    /// 2. Operational claims the seller did not make.
    void guardSellerOperationalClaims(GuardChain& chain)
    {
        const auto seller = SellerProvidedOperationalEvidenceCoordinator::sanitizedFieldValues(
            values_, request_.userNotes, chain.protectedNames);
        values_ = seller.fieldValuesByName;
        reportGuardRemovals(seller.removedFieldNames,
                            {.logPrefix = "Seller Evidence Guard Removed Unsupported Operational Fields: ",
                             .traceKey = "seller_evidence_guard",
                             .dropsCatalogValues = false});
    }

    /// 3. Measurements.
    void guardMeasurements(GuardChain& chain)
    {
        const auto measurement = ListingMeasurementEvidenceCoordinator::sanitizedFieldValues({
            .fieldValues = values_,
            .validatedMeasurement = ListingMeasurementEvidenceCoordinator::validatedMeasurementSentence(
                request_.visibleMeasurement, request_.measurementConfidence),
            .protectedFieldNames = chain.protectedNames,
            .rejectUnvalidatedMeasurements = !text::isBlank(request_.visibleMeasurement),
        });
        values_ = measurement.fieldValuesByName;
        reportGuardRemovals(measurement.removedFieldNames, {.logPrefix = "Measurement Evidence Guard Removed: ",
                                                            .traceKey = "measurement_guard",
                                                            .dropsCatalogValues = false});
    }

    /// 4. Listing state (completeness, packaging, piece counts).
    void guardListingState(GuardChain& chain)
    {
        const auto listingState = EbayListingStateEvidenceCoordinator::sanitizedFieldValues(
            values_, chain.listingStateEvidence, chain.protectedNames);
        values_ = listingState.fieldValuesByName;
        reportGuardRemovals(listingState.removedFieldNames, {.logPrefix = "Listing-State Evidence Guard Removed: ",
                                                             .traceKey = "listing_state_guard",
                                                             .dropsCatalogValues = true});
        if (listingState.adjustedFieldValuesByName.empty()) return;
        std::vector<std::pair<std::string, std::string>> adjusted(listingState.adjustedFieldValuesByName.begin(),
                                                                  listingState.adjustedFieldValuesByName.end());
        text::sortLocalizedCaseInsensitive(adjusted, [](const auto& entry) { return entry.first; });
        std::vector<std::string> parts;
        for (const auto& [name, value] : adjusted) parts.push_back(name + "=" + value);
        log("Listing-State Evidence Guard Adjusted: " + text::join(parts, ", "));
        trace_.push_back("listing_state_guard=adjusted:" + std::to_string(parts.size()));
    }

    /// 5. Identity.
    void guardIdentity(GuardChain& chain)
    {
        const auto identity = EbayIdentityEvidenceCoordinator::sanitizedFieldValues({
            .fieldValues = values_,
            .modelConfidence = request_.modelConfidence,
            .detectedIdentifierType = request_.detectedIdentifierType,
            .detectedIdentifierValue = request_.detectedIdentifierValue,
            .productVariant = request_.productVariant,
            .protectedFieldNames = chain.protectedNames,
        });
        values_ = identity.fieldValuesByName;
        chain.identityReview = identity.reviewRequired      ? IdentityReview::required
                               : identity.reviewRecommended ? IdentityReview::recommended
                                                            : IdentityReview::none;
        chain.compatibilityClaimsRemoved = identity.compatibilityGuardApplied;
        chain.unverifiedIdentityValues = identity.removedFieldValues;
        if (chain.identityReview != IdentityReview::none) {
            trace_.emplace_back(identityReviewTracePart(chain.identityReview));
        }
        if (identity.compatibilityGuardApplied) trace_.push_back("compatibility_guard=removed");
        reportGuardRemovals(identity.removedFieldNames,
                            {.logPrefix = "Identity Evidence Guard Removed Unverified Fields: ",
                             .traceKey = "identity_guard",
                             .dropsCatalogValues = true});
    }

    /// 6 and 7. Condition: the model's, checked against the evidence, then
    /// the final one for the category, with its confidence and evidence.
    void guardCondition(GuardChain& chain)
    {
        chain.conditionFieldName = firstOrderedNameWithKey(key("Condition"));
        const std::string conditionKey = key(chain.conditionFieldName.value_or("Condition"));
        const bool conditionIsUserProvided = FieldValueUtil::hasNonBlankValueForKey(
            request_.knownFieldValuesByFieldName, conditionKey, deps_.normalizedEbayFieldKey);
        const GuardedConditionInput input = guardedConditionInput(chain.conditionFieldName, conditionKey,
                                                                  conditionIsUserProvided, chain.listingStateEvidence);
        const auto final = EbayConditionEvidenceCoordinator::resolveFinalDraftCondition({
            .condition = input.condition,
            .categoryID = request_.categoryID,
            .categoryPath = request_.categoryPath,
            .conditionMetadata = request_.conditionMetadata,
            .itemEvidenceText = chain.listingStateEvidence,
            .userNotes = request_.userNotes,
            .conditionConfidence = conditionConfidence_,
            .conditionEvidenceText = conditionEvidence_,
            .isUserProvided = conditionIsUserProvided,
            .unlistedModelCondition = input.unlistedModelCondition,
        });
        chain.finalCondition = final.value;
        chain.conditionLeftForSeller = final.adjustmentReason ==
                                       EbayConditionEvidenceCoordinator::unlistedConditionRemovedReason;
        if (chain.conditionFieldName && !final.value.empty()) values_[*chain.conditionFieldName] = final.value;
        values_ = ListingConditionConsistencyCoordinator::reconcilingMediaGradingFields(values_, final.value,
                                                                                        request_.categoryFieldMetadata);
        chain.conditionConfidence = ListingConditionConsistencyCoordinator::normalizedConfidence(conditionConfidence_);
        chain.conditionEvidence = ListingDescriptionPostprocessingCoordinator::normalizedConditionEvidence(
            conditionEvidence_, request_.userNotes);
        if (final.adjustmentReason) {
            log("Final Condition Guard: " + text::replacingAll(*final.adjustmentReason, "_", " "));
            trace_.push_back("final_condition_guard=" + *final.adjustmentReason);
        }
        if (!chain.conditionConfidence.empty()) {
            trace_.push_back("condition_confidence=" + text::lowercased(chain.conditionConfidence));
            log("Condition Confidence: " + chain.conditionConfidence);
        }
        if (!chain.conditionEvidence.empty()) log("Condition Evidence: " + chain.conditionEvidence);
    }

    /// 8. Description.
    void writeGuardedDescription(GuardChain& chain)
    {
        std::string conditionForDescription = chain.finalCondition;
        if (conditionForDescription.empty() && chain.conditionFieldName) {
            const auto stored = values_.find(*chain.conditionFieldName);
            if (stored != values_.end()) conditionForDescription = stored->second;
        }
        std::string description = deps_.normalizedConditionDescriptionFieldValue(description_, conditionForDescription,
                                                                                 "", request_.userNotes);
        description = ListingDescriptionPostprocessingCoordinator::appendingMaterialConditionEvidence(
            description, chain.conditionEvidence);
        chain.description = ListingDescriptionPostprocessingCoordinator::normalizedDescription(
            description, conditionForDescription, request_.userNotes, request_.additionalContextInstructions,
            identityEvidence_);
    }

    /// 9. Final integrity.
    void guardFinalIntegrity(GuardChain& chain)
    {
        const auto integrity = EbayDraftIntegrityCoordinator::sanitizedFields({
            .fieldValuesByName = values_,
            .trustedEPID = trustedEPID_,
            .identityEvidence = identityEvidence_,
            .productVariant = request_.productVariant,
            .protectedFieldNames = chain.protectedNames,
            .fieldMetadata = request_.categoryFieldMetadata,
        });
        values_ = integrity.fieldValuesByName;
        reportGuardRemovals(integrity.removedFieldNames, {.logPrefix = "Final Draft Integrity Guard Removed: ",
                                                          .traceKey = "final_integrity_guard",
                                                          .dropsCatalogValues = true});
        if (!integrity.adjustedFieldNames.empty()) {
            trace_.push_back("final_integrity_guard=adjusted:" + std::to_string(integrity.adjustedFieldNames.size()));
        }
    }

    /// 10. Required fields still open.
    void noteOpenRequiredFields(GuardChain& chain)
    {
        chain.missingRequiredFieldNames = FieldValueUtil::openFieldNamesByKey(request_.requiredFieldNames, values_,
                                                                              deps_.normalizedEbayFieldKey);
        const auto& open = chain.missingRequiredFieldNames;
        if (open.empty()) return;
        log("WARNING: Required eBay fields remain unresolved: " + text::join(open, ", "));
        trace_.push_back("required_fields_missing:" + text::join(open, "|"));
    }

    Response responseAfterGuards(const GuardChain& chain) const
    {
        Response response{
            .ebayCatalogLockedFields = text::join(lockedNames_, ", "),
            .ebayCatalogFieldValuesJSON = catalogValues_.empty()
                                              ? std::string()
                                              : deps_.ebayFieldValuesJSONString(catalogValues_, orderedNames_),
            .ebayCategoryFieldValuesJSON = values_.empty() ? std::string()
                                                           : deps_.ebayFieldValuesJSONString(values_, orderedNames_),
            .ebayCatalogFieldValuesByName = catalogValues_,
            .ebayCategoryFieldValuesByName = values_,
            .ebayConditionGuess = chain.finalCondition,
            .ebayConditionLeftForSeller = chain.conditionLeftForSeller,
            .conditionConfidence = chain.conditionConfidence,
            .conditionEvidence = chain.conditionEvidence,
            .ebayListingDescription = chain.description,
            .trustedResolvedEPID = trustedEPID_,
            .unverifiedIdentityValues = chain.unverifiedIdentityValues,
            .identityReview = chain.identityReview,
            .compatibilityClaimsRemoved = chain.compatibilityClaimsRemoved,
            .photoFieldFillFailed = photoFieldFillFailed_,
            .missingRequiredFieldNames = chain.missingRequiredFieldNames,
            .ebayDecisionTraceParts = trace_,
        };
        if (!totalsByStage_.empty()) {
            response.usageSummary = UsageSummary{.totalsByStage = totalsByStage_,
                                                 .billableUsageRecords = billableRecords_};
        }
        return response;
    }

    struct GuardedConditionInput {
        std::string condition;
        /// The model's condition when it names none the category lists.
        std::string unlistedModelCondition;
    };

    /// The condition the final guard starts from; may set or clear the
    /// condition field on the way.
    GuardedConditionInput guardedConditionInput(const std::optional<std::string>& conditionFieldName,
                                                const std::string& conditionKey, bool isUserProvided,
                                                const std::string& listingStateEvidence)
    {
        if (!conditionFieldName) return {};
        const auto stored = values_.find(*conditionFieldName);
        const std::string current = stored == values_.end() ? std::string() : stored->second;
        for (const std::string& locked : lockedNames_) {
            if (key(locked) == conditionKey) return {.condition = current, .unlistedModelCondition = {}};
        }
        const auto resolution = EbayConditionEvidenceCoordinator::resolveAICondition({
            .condition = current,
            .conditionMetadata = request_.conditionMetadata,
            .itemEvidenceText = listingStateEvidence,
            .userNotes = request_.userNotes,
            .isUserProvided = isUserProvided,
        });
        if (resolution.value.empty()) {
            values_.erase(*conditionFieldName);
        } else {
            values_[*conditionFieldName] = resolution.value;
        }
        if (resolution.adjustmentReason) {
            log("Condition Evidence Guard: " + text::replacingAll(*resolution.adjustmentReason, "_", " "));
            trace_.push_back("condition_guard=" + *resolution.adjustmentReason);
        }
        std::string guess = deps_.resolvedConditionFieldGuess(resolution.value, "", values_,
                                                              request_.conditionMetadata);
        if (!guess.empty()) {
            values_[*conditionFieldName] = guess;
            return {.condition = std::move(guess), .unlistedModelCondition = {}};
        }
        // Only a category whose conditions are known can say that words name
        // none of them; without its list the guard's own rules decide.
        if (isUserProvided || text::isBlank(resolution.value) || request_.conditionMetadata.empty()) return {};
        // Words that name no listed condition are no condition to send; the
        // field is left for the seller.
        values_.erase(*conditionFieldName);
        return {.condition = {}, .unlistedModelCondition = resolution.value};
    }

    const Request& request_;
    const LLMConfiguration& llm_;
    const EbayConfiguration& ebay_;
    const Dependencies& deps_;
    const Logging& logging_;

    std::vector<std::string> orderedNames_;
    FieldValues values_;
    FieldValues catalogValues_;
    std::vector<std::string> lockedNames_;
    /// Keys of the values the seller gave for the run, which no later step cuts or replaces.
    std::set<std::string> sellerTypedKeys_;
    std::vector<std::string> trace_;
    std::string description_;
    std::string conditionConfidence_;
    std::string conditionEvidence_;
    std::string identityEvidence_;
    std::string knownEPID_;
    std::string trustedEPID_;
    bool photoFieldFillFailed_ = false;
    std::map<LLMUsageStage, LLMTokenUsageAccumulator> totalsByStage_;
    std::vector<LLMBillableUsageRecord> billableRecords_;
    std::map<std::string, EbayCategoryAspectMetadata> metadataByKey_;
    DraftCategoryEditMetadata editMetadata_;
};

} // namespace

std::string_view identityReviewTracePart(IdentityReview review)
{
    switch (review) {
    case IdentityReview::none: return {};
    case IdentityReview::recommended: return "identity_review=recommended";
    case IdentityReview::required: return "identity_review=required";
    }
    return {};
}

Response resolve(const Request& request, const LLMConfiguration& llmConfiguration,
                 const EbayConfiguration& ebayConfiguration, const Dependencies& dependencies, const Logging& logging)
{
    return FieldValueResolution(request, llmConfiguration, ebayConfiguration, dependencies, logging).run();
}

} // namespace quendral::DraftBuilderFieldValueResolutionCoordinator
