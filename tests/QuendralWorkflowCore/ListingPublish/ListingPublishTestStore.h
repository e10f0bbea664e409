/*
 * Supplies the payload resolver with every dependency closure set here from one plain struct, so a
 * test sets fields and then calls dependencies(). Closures that need test data read the Store when
 * they run, while the others work only on their arguments and the domain helpers. Readiness takes
 * one of two routes: a scripted issue list, or DraftReadinessEvaluator fed from the same category
 * metadata and shipping catalog that the resolver itself is given. Text that can't be resolved
 * comes back as an empty string or nullopt rather than as an exception from these closures.
 */
#pragma once
// The store's side of publishing, as the tests build it: the resolver's
// closures over the real domain rules (package codes, stored photo paths,
// countries) and one seller's synced account data, with the readiness
// closure either scripted or the real readiness rules.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral::test {

namespace ListingPublishTestStore {

// Text that Decimal::parse refuses becomes nullopt, so an unreadable weight or size stays absent
// instead of turning into zero.
inline std::optional<double> packageNumber(const std::string& value)
{
    const auto parsed = Decimal::parse(text::trimmed(value));
    if (!parsed) return std::nullopt;
    return parsed->toDouble();
}

/// The synced US shipping services: USPS Priority Mail alone, flat or calculated.
inline EbayShippingServiceCatalogSnapshot priorityMailCatalog()
{
    EbayShippingServiceSummary priority;
    priority.serviceCode = "USPSPriority";
    priority.description = "USPS Priority Mail";
    priority.carrierCode = "USPS";
    priority.serviceTypes = {"Flat", "Calculated"};
    priority.packageTypes = {"PackageThickEnvelope", "Package"};
    priority.isValidForSellingFlow = true;
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = "EBAY_US";
    catalog.siteID = "0";
    catalog.services = {priority};
    return catalog;
}

/// A store whose rules are the domain's; `readinessIssues` scripts the readiness answer.
struct Store {
    // Copied into the image path closure when dependencies() runs, so set it before that call.
    std::filesystem::path imagesFolder;
    // Left unset, the resolver's closure returns nullopt and the real readiness rules get a null
    // pointer.
    std::optional<EbayShippingServiceCatalogSnapshot> shippingCatalog;
    // Handed out for whatever category is asked for, both to the readiness rules and as the
    // refreshed metadata.
    DraftCategoryEditMetadata categoryMetadata;
    // Read only while realReadinessAccount is null; left empty, it scripts an answer without
    // issues.
    std::vector<std::string> readinessIssues;
    EbayListingPayloadResolver::ConditionSelection conditionSelection{
        .conditionEnum = "USED_EXCELLENT", .conditionDescriptors = {}, .controlledAspectFieldNames = {}};
    std::string conditionID = "3000";
    /// When set, readiness runs the real rules over this account data.
    std::shared_ptr<const EbayAccountDataSnapshot> realReadinessAccount;

    // Most closures that read test data hold a pointer to this Store, so it must outlive the
    // returned object and must not be moved meanwhile. Fields changed after the call are still
    // seen by those closures.
    EbayListingPayloadResolver::Dependencies dependencies() const
    {
        EbayListingPayloadResolver::Dependencies d;
        d.savedDraftListingReadiness = [this](const Uuid&, const ListingEditorSnapshot& snapshot,
                                              const std::vector<SavedDraftImage>& images, EbayEnvironment environment,
                                              const std::optional<TradingShippingDetailsSnapshot>& details,
                                              LegacyTradingValidationMode mode) {
            // Without an account the scripted list is the whole answer: the snapshot, images and
            // shipping details are not looked at.
            if (!realReadinessAccount) return SavedDraftListingReadiness{.issues = readinessIssues};
            DraftReadinessEvaluator::Dependencies readiness;
            readiness.categoryMetadataForID = [this](const std::string&) {
                // A fresh copy for each request, so metadata already handed out does not change
                // when the test edits the Store.
                return std::make_shared<const DraftCategoryEditMetadata>(categoryMetadata);
            };
            // Does nothing, and so accepts whatever condition the snapshot holds; condition rules
            // are outside what the real readiness route exercises here.
            readiness.validateConditionSelection = [](const ListingEditorSnapshot&, const DraftCategoryEditMetadata&) {
            };
            readiness.cachedAccountData = [this](EbayEnvironment) { return realReadinessAccount; };
            readiness.cachedShippingServiceCatalog = [this](EbayEnvironment) {
                return shippingCatalog ? std::make_shared<const EbayShippingServiceCatalogSnapshot>(*shippingCatalog)
                                       : nullptr;
            };
            return DraftReadinessEvaluator::evaluate({.snapshot = snapshot,
                                                      .images = images,
                                                      .legacyShippingDetails = details,
                                                      .legacyTradingValidationMode = mode,
                                                      .environment = environment},
                                                     readiness);
        };
        d.cachedShippingServiceCatalog = [this](EbayEnvironment) { return shippingCatalog; };
        d.resolvedDraftMarketplaceID = [](const std::string& value) {
            // " ebay_us " becomes "EBAY_US", and only text that is blank after trimming falls back
            // to the default marketplace.
            const std::string id = text::uppercased(text::trimmed(value));
            return id.empty() ? EbayDraftPublishFieldKey::defaultMarketplaceID() : id;
        };
        d.resolvedDraftInventoryLocationKey = [](const std::string& requested,
                                                 const std::vector<EbayInventoryLocationSummary>& locations) {
            // The request may be a location's key or its name in any letter case, but the answer
            // is the key. The first match wins. A blank request matches nothing, even a location
            // whose name is empty, and ends in the empty string below.
            for (const auto& location : locations)
                if (!text::trimmed(requested).empty() &&
                    (text::equalsCaseInsensitive(location.merchantLocationKey, text::trimmed(requested)) ||
                     text::equalsCaseInsensitive(location.name, text::trimmed(requested))))
                    return location.merchantLocationKey;
            return std::string();
        };
        // No default is filled in here: a blank currency stays blank, unlike a blank marketplace.
        d.resolvedDraftCurrencyCode = [](const std::string& value) { return text::uppercased(text::trimmed(value)); };
        d.resolvedDraftListingDuration = [](const std::string& value) {
            return text::uppercased(text::trimmed(value));
        };
        d.resolvedDraftPackageType = [](const std::string& value) {
            return EbayTradingPackageCodeCatalog::resolvedCode(value);
        };
        d.resolvedDraftPackageWeightUnit = [](const std::string& value) {
            return text::uppercased(text::trimmed(value));
        };
        d.resolvedDraftPackageDimensionUnit = [](const std::string& value) {
            return text::uppercased(text::trimmed(value));
        };
        d.resolvedDraftPackageWeightAndSize = [](const EbayListingPayloadResolver::Dependencies::PackageTexts& texts)
            -> std::optional<EbayListingPayloadResolver::PackageWeightAndSizePayload> {
            // Units do not count as package data. A draft with only a weight unit or a dimension
            // unit set yields no package payload at all.
            if (!texts.packageType && texts.weight.empty() && texts.length.empty() && texts.width.empty() &&
                texts.height.empty())
                return std::nullopt;
            // Numbers are parsed one by one, so a weight that can't be read leaves weightValue
            // empty while the type, the units and the readable sizes are still passed on.
            return EbayListingPayloadResolver::PackageWeightAndSizePayload{.packageType = texts.packageType,
                                                                           .weightValue = packageNumber(texts.weight),
                                                                           .weightUnit = texts.weightUnit,
                                                                           .length = packageNumber(texts.length),
                                                                           .width = packageNumber(texts.width),
                                                                           .height = packageNumber(texts.height),
                                                                           .dimensionUnit = texts.dimensionUnit};
        };
        d.resolvedDraftPolicyID = [](const std::string& value, const std::vector<EbayPolicySummary>& policies) {
            // Matches by ID or by name and returns the ID. The value is compared as given, without
            // trimming.
            for (const auto& policy : policies)
                if (text::equalsCaseInsensitive(policy.policyID, value) ||
                    text::equalsCaseInsensitive(policy.name, value))
                    return policy.policyID;
            // With no policies to compare against, the value passes through unchanged; with a list
            // that lacks it, the result is empty.
            return policies.empty() ? value : std::string();
        };
        d.normalizedDraftUploadPrice = [](const std::string& listPrice) -> std::optional<std::string> {
            // Commas and dollar signs are removed before parsing, so "$1,234.5" is read as 1234.5
            // and returned as "1234.50".
            const auto amount = Decimal::parse(
                text::replacingAll(text::replacingAll(text::trimmed(listPrice), ",", ""), "$", ""));
            // The minimum applies to the amount before rounding: 0.989 is refused although two
            // decimals would print it as 0.99.
            if (!amount || amount->toDouble() < 0.99) return std::nullopt;
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", amount->toDouble());
            return std::string(buffer);
        };
        d.refreshedDraftCategoryEditMetadata = [this](const std::string&, const std::string&, const std::string&) {
            return categoryMetadata;
        };
        d.resolvedDraftUploadConditionSelection =
            [this](const ListingEditorSnapshot&, const DraftCategoryEditMetadata&) { return conditionSelection; };
        d.resolvedDraftUploadConditionID = [this](const ListingEditorSnapshot&, const DraftCategoryEditMetadata&) {
            return conditionID;
        };
        d.draftUploadAspectValues = [](const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata&,
                                       const std::set<std::string>&) {
            std::map<std::string, std::vector<std::string>> aspects;
            // Names starting with "__ebay_" hold publish settings, not item aspects, and blank
            // values are dropped. Every remaining field becomes an aspect with one trimmed value;
            // the category metadata and the set of controlled names play no part.
            for (const auto& [name, value] : snapshot.fieldValuesByName)
                if (!text::startsWith(name, "__ebay_") && !text::trimmed(value).empty())
                    aspects[name] = {text::trimmed(value)};
            return aspects;
        };
        d.resolvedDraftUploadSKU = [](const ListingEditorSnapshot& snapshot, const Uuid&) {
            // Trimming comes first so that outer spaces don't use up the 50 places. Cutting by
            // grapheme keeps a character made of several code points whole.
            return text::graphemePrefix(text::trimmed(snapshot.sku), 50);
        };
        d.draftImagePath = [folder = imagesFolder](const SavedDraftImage& image) {
            return storedImageFilePath(folder, image.storedFilename);
        };
        // Asks the real file system, so a test that needs an image to be found must create the
        // file.
        d.fileExists = [](const std::filesystem::path& path) { return std::filesystem::exists(path); };
        return d;
    }
};

} // namespace ListingPublishTestStore
} // namespace quendral::test
