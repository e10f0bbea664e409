/*
 * Publishes a draft with the Trading call AddFixedPriceItem and brings a live listing up to date
 * with ReviseFixedPriceItem. Both paths turn the payload into a SentListing and a CheckedPackage
 * and refuse bad input before they resolve a token, settle the picture addresses, build the item
 * as XML lines and send it through the shared request runner. A create that was handed over and
 * may have taken effect ends in ListingCreateOutcomeUnknownError instead of a plain refusal, so a
 * caller can tell the two apart. When eBay names the listing an earlier create made,
 * publishDraftListing can go on into updateActiveListing to revise it. Nothing is kept between
 * calls; network, token and page addresses come in through Dependencies.
 */
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"
#include "QuendralWorkflowCore/ListingPublish/EbayImageUploadCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingRuntimeCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLBuilder.h"

namespace quendral::EbayListingTransportCoordinator {

namespace {

// The status -1 marks a refusal raised by this code and not by an HTTP answer.
// unknownCreateOutcomeCause reads a requestFailed below zero as an unknown outcome, so a call to
// this from inside the handed-over send would change meaning; the calls made while the answer is
// read lie outside that handler and stay plain refusals.
[[noreturn]] void refusePublish(std::string message)
{
    throw OpenAIItemIdentifierError::requestFailed(-1, std::move(message));
}

// An empty logger drops the line, so callers can log without testing for one first.
void logPublishLine(const EbayRequestLogger& logger, const std::string& line)
{
    if (logger) logger(line);
}

/// eBay's item ids are decimal numbers; anything else named as one is not a
/// listing this program can stand on.
bool isNumericTradingItemID(std::string_view itemID)
{
    // The empty test is needed because all_of answers true for an empty range. 123456789012
    // passes, 12345-6 fails on the dash, and a run of 20 digits fails on length.
    if (itemID.empty() || itemID.size() > 19) return false;
    // Comparing with the digit characters directly keeps the test free of the locale and of the
    // trouble isdigit has with negative char values.
    return std::all_of(itemID.begin(), itemID.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The revision that brings a listing an earlier create made up to the
/// draft's current content: the create's own fields, quantity and photos.
EbayListingPayloadResolver::ActiveListingUpdatePayload draftPayloadAsRevision(
    const EbayListingPayloadResolver::DraftUploadPayload& payload, const std::vector<std::string>& pictureURLs)
{
    EbayListingPayloadResolver::ActiveListingUpdatePayload revision;
    // Assigning through the base reference copies the whole shared part in one step, so a field
    // added to ListingPayloadFields follows along; the lines below set what belongs to the
    // revision alone.
    static_cast<EbayListingPayloadResolver::ListingPayloadFields&>(revision) = payload;
    // updateActiveListing sends publishedQuantity; both numbers are set alike so that the payload
    // does not ask for one quantity and carry another.
    revision.requestedQuantity = payload.availableQuantity;
    revision.publishedQuantity = payload.availableQuantity;
    // With addresses here updateActiveListing reuses the photos just uploaded; left empty, this
    // payload would lead it to its upload branch.
    revision.existingImageURLs = pictureURLs;
    return revision;
}

/// A text goes to eBay whole or not at all: one past its limit was named by
/// readiness and refused by the payload, and here it stops the request.
std::string checkedTrimmed(std::string_view value, std::string_view fieldName, std::size_t limit)
{
    // The length check gets the value as it came and trimming follows, so blanks at either end are
    // still there when the limit is applied.
    if (auto refusal = ListingTextLimits::lengthRefusal(fieldName, value, limit)) refusePublish(std::move(*refusal));
    return text::trimmed(value);
}

std::optional<double> usableDimension(const std::optional<double>& value)
{
    // Infinity is above zero, so the finite test is needed beside the comparison. A bad value and
    // an absent one both come back as nullopt, which is why checkedPackage looks at the payload
    // again to tell them apart.
    if (value && std::isfinite(*value) && *value > 0) return value;
    return std::nullopt;
}

// The two vectors must be different objects, as insert may not take its range from the vector it
// grows.
void appendLines(std::vector<std::string>& lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

/// The package as both calls send it: units trimmed and upper-cased,
/// dimensions that are not above zero dropped.
struct CheckedPackage {
    std::string packageType;
    // Once checkedPackage returns, a weight that is set is finite, above zero and accompanied by a
    // unit.
    std::optional<double> weight;
    std::string weightUnit;
    // Length, width and height are either all set or all absent once checkedPackage returns.
    std::optional<double> length;
    std::optional<double> width;
    std::optional<double> height;
    std::string dimensionUnit;
};

/// Feet and metres go as the inches and centimetres they are, exactly: eBay
/// takes lengths in those two units only.
void convertDimensionsToSentUnit(CheckedPackage& package)
{
    namespace Units = PackageMeasurementSystemRules;
    // A unit that is unknown, or that measures something other than length, leaves the package as
    // it is.
    const Units::PackageUnit* unit = Units::packageUnit(package.dimensionUnit);
    if (!unit || unit->kind != Units::UnitKind::dimension) return;
    package.dimensionUnit = std::string(Units::systemUnits(unit->system).dimension);
    // Each dimension that is set is scaled by the unit looked up before dimensionUnit was
    // overwritten, so name and numbers change together. For example, 2 by 1 by 0.5 feet becomes 24
    // by 12 by 6 inches.
    for (std::optional<double>* dimension : {&package.length, &package.width, &package.height}) {
        if (*dimension) **dimension *= unit->smallestUnits;
    }
}

/// Weight and dimensions in the one system the marketplace's site reads,
/// else refused before any traffic: eBay would read them in another.
void checkPackageSystem(CheckedPackage& package, std::string_view marketplaceID)
{
    // The two flags tell the rules whether a unit comes with a measure, since a unit text can be
    // present without any weight or dimension.
    const auto resolution = PackageMeasurementSystemRules::resolvedPackageSystem(
        {.hasWeight = package.weight.has_value(),
         .weightUnit = package.weightUnit,
         .hasDimensions = package.length || package.width || package.height,
         .dimensionUnit = package.dimensionUnit},
        marketplaceID);
    // An empty refusal means the units were accepted. The conversion waits for that, so the rules
    // judge the units the payload named and not the converted ones.
    if (!resolution.refusal.empty()) refusePublish(resolution.refusal);
    convertDimensionsToSentUnit(package);
}

/// Weight first, then the dimensions; the two calls word the dimension refusal apart.
CheckedPackage checkedPackage(const std::optional<EbayListingPayloadResolver::PackageWeightAndSizePayload>& package,
                              const std::string& dimensionsMessage, std::string_view marketplaceID)
{
    CheckedPackage checked;
    // No package at all is valid: the result is left empty and none of the unit rules run.
    if (!package) return checked;
    checked.packageType = text::trimmed(package->packageType.value_or(""));
    checked.weightUnit = text::uppercased(text::trimmed(package->weightUnit.value_or("")));
    checked.dimensionUnit = text::uppercased(text::trimmed(package->dimensionUnit.value_or("")));
    checked.weight = package->weightValue;
    // An absent weight passes, but one that is set must be finite, above zero and have a unit.
    // Unlike a dimension, a bad weight is refused here directly and not dropped first.
    if (checked.weight) {
        if (!std::isfinite(*checked.weight) || !(*checked.weight > 0))
            refusePublish("Package weight must be greater than zero.");
        if (checked.weightUnit.empty()) refusePublish("Package weight unit is required when package weight is set.");
    }
    checked.length = usableDimension(package->length);
    checked.width = usableDimension(package->width);
    checked.height = usableDimension(package->height);
    // This tests the payload's values and the next line the usable ones. A package of 10 by 5 by 0
    // enters here, its height was dropped, and it is refused; three absent values skip the block.
    if (package->length || package->width || package->height) {
        if (!checked.length || !checked.width || !checked.height) refusePublish(dimensionsMessage);
        if (checked.dimensionUnit.empty())
            refusePublish("Package dimensions unit is required when package dimensions are set.");
    }
    // This comes last because it relies on the cleaned unit texts and may rewrite the dimensions
    // that are about to be returned.
    checkPackageSystem(checked, marketplaceID);
    return checked;
}

// Absent measures are handed on as absent; appendItemTailLines leaves the block out when the
// builder answers an empty string.
std::string shippingPackageBlock(const CheckedPackage& package)
{
    return EbayTradingXMLBuilder::shippingPackageDetailsXML({.packageType = package.packageType,
                                                             .packageWeightValue = package.weight,
                                                             .packageWeightUnit = package.weightUnit,
                                                             .packageLength = package.length,
                                                             .packageWidth = package.width,
                                                             .packageHeight = package.height,
                                                             .packageDimensionUnit = package.dimensionUnit});
}

// The ids are expected to be filled in: checkModeFields has refused a listing outside the legacy
// mode that lacks one of the three.
std::vector<std::string> sellerProfileLines(const std::string& fulfillmentPolicyID, const std::string& paymentPolicyID,
                                            const std::string& returnPolicyID)
{
    return {"    <SellerProfiles>",
            "      <SellerShippingProfile>",
            "        <ShippingProfileID>" + xmlEscaped(fulfillmentPolicyID) + "</ShippingProfileID>",
            "      </SellerShippingProfile>",
            "      <SellerPaymentProfile>",
            "        <PaymentProfileID>" + xmlEscaped(paymentPolicyID) + "</PaymentProfileID>",
            "      </SellerPaymentProfile>",
            "      <SellerReturnProfile>",
            "        <ReturnProfileID>" + xmlEscaped(returnPolicyID) + "</ReturnProfileID>",
            "      </SellerReturnProfile>",
            "    </SellerProfiles>"};
}

/// The payload's values as both calls send them: texts trimmed and cut to
/// eBay's limits, codes upper-cased.
struct SentListing {
    std::string marketplaceID;
    std::string sku;
    std::string title;
    std::string description;
    std::string categoryID;
    std::string mappingReferenceID;
    std::string conditionID;
    std::string conditionDescription;
    // The price stays text, so the amount goes out with the digits the payload gave and no
    // rounding through a floating-point number.
    std::string price;
    std::string currency;
    std::string locationName;
    std::string postalCode;
    std::string country;
    // The three policy ids are required and written when legacy is false; in legacy mode they are
    // neither checked nor sent.
    std::string fulfillmentPolicyID;
    std::string paymentPolicyID;
    std::string returnPolicyID;
    // The service, cost and return texts from here on matter in legacy mode, where they are
    // written unless preserved shipping details or a preserved return policy take their place.
    std::string serviceCode;
    std::string shippingCost;
    std::string returnWindow;
    std::string returnPayer;
    std::string storeCategoryID;
    EbayLegacyShippingRateType rateType = EbayLegacyShippingRateType::flat;
    // Chooses between two exclusive ways to state shipping and returns: true writes handling time,
    // shipping and return details on the item, false writes the seller profiles.
    bool legacy = false;
};

/// For the draft and the live listing payload alike.
SentListing sentListing(const EbayListingPayloadResolver::ListingPayloadFields& payload)
{
    // The members are initialised in the order written, so when several texts are too long the
    // refusal names the first of them, the SKU before the title. Empty values pass, because a
    // create and a revision require different fields and each caller checks its own.
    return {.marketplaceID = text::trimmed(payload.marketplaceID),
            .sku = checkedTrimmed(payload.sku, "Custom label (SKU)", maximumSKULength),
            .title = checkedTrimmed(payload.title, "Title", maximumTitleLength),
            .description = checkedTrimmed(payload.description, "Description", maximumDescriptionLength),
            .categoryID = text::trimmed(payload.categoryID),
            .mappingReferenceID = checkedTrimmed(payload.mappingReferenceID, "Mapping reference",
                                                 maximumMappingReferenceIDLength),
            .conditionID = text::trimmed(payload.conditionID),
            .conditionDescription = checkedTrimmed(payload.conditionDescription, "Condition description",
                                                   maximumConditionDescriptionLength),
            .price = text::trimmed(payload.priceText),
            .currency = text::uppercased(text::trimmed(payload.currency)),
            .locationName = checkedTrimmed(payload.locationName, "Item location", maximumLocationNameLength),
            .postalCode = text::trimmed(payload.postalCode),
            .country = text::uppercased(text::trimmed(payload.country)),
            .fulfillmentPolicyID = text::trimmed(payload.fulfillmentPolicyID),
            .paymentPolicyID = text::trimmed(payload.paymentPolicyID),
            .returnPolicyID = text::trimmed(payload.returnPolicyID),
            .serviceCode = text::trimmed(payload.shippingServiceCode),
            .shippingCost = text::trimmed(payload.shippingCostText),
            .returnWindow = text::trimmed(payload.returnWindow),
            .returnPayer = text::trimmed(payload.returnShippingCostPayer),
            .storeCategoryID = text::trimmed(payload.storeCategoryID),
            .rateType = resolvedEbayLegacyShippingRateType(payload.shippingRateType, EbayLegacyShippingRateType::flat),
            .legacy = payload.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading};
}

/// PrimaryCategory, MappingReferenceId, Storefront, SKU and Title, as both calls write them.
void appendItemHeadLines(std::vector<std::string>& item, const SentListing& sent)
{
    // Category and title are written without a test because both callers have refused a listing
    // where either is empty.
    appendLines(item, {"    <PrimaryCategory>", "      <CategoryID>" + xmlEscaped(sent.categoryID) + "</CategoryID>",
                       "    </PrimaryCategory>"});
    if (!sent.mappingReferenceID.empty())
        item.push_back("    <MappingReferenceId>" + xmlEscaped(sent.mappingReferenceID) + "</MappingReferenceId>");
    if (!sent.storeCategoryID.empty())
        appendLines(item, {"    <Storefront>",
                           "      <StoreCategoryID>" + xmlEscaped(sent.storeCategoryID) + "</StoreCategoryID>",
                           "    </Storefront>"});
    // An empty SKU is left out and not sent as an empty element. In a revision eBay leaves an
    // omitted field as it is, so clearing the SKU in the payload does not clear the one on the
    // listing.
    if (!sent.sku.empty()) item.push_back("    <SKU>" + xmlEscaped(sent.sku) + "</SKU>");
    item.push_back("    <Title>" + xmlEscaped(sent.title) + "</Title>");
}

void appendConditionLines(std::vector<std::string>& item, const SentListing& sent)
{
    // Neither condition field is required by the checks here, so each is written on its own when
    // it has a value.
    if (!sent.conditionID.empty())
        item.push_back("    <ConditionID>" + xmlEscaped(sent.conditionID) + "</ConditionID>");
    if (!sent.conditionDescription.empty())
        item.push_back("    <ConditionDescription>" + xmlEscaped(sent.conditionDescription) +
                       "</ConditionDescription>");
}

// The quantity is a parameter of its own because the two calls take it from different payload
// fields: a create sends availableQuantity, at least 1, and a revision publishedQuantity, which
// may be 0.
void appendPriceAndQuantityLines(std::vector<std::string>& item, const SentListing& sent, std::int64_t quantity)
{
    item.push_back("    <StartPrice currencyID=\"" + xmlEscaped(sent.currency) + "\">" + xmlEscaped(sent.price) +
                   "</StartPrice>");
    item.push_back("    <Quantity>" + std::to_string(quantity) + "</Quantity>");
}

/// The item's condition descriptors, package, pictures and item specifics, as both calls write them.
void appendItemTailLines(std::vector<std::string>& item,
                         const std::vector<EbayDraftUploadConditionDescriptor>& descriptors,
                         const CheckedPackage& package, const std::vector<std::string>& pictureURLs,
                         const std::map<std::string, std::vector<std::string>>& aspects)
{
    // Each builder answers a whole block as one string, and an empty block is skipped so that no
    // blank entry ends up among the item's lines.
    if (const std::string block = tradingConditionDescriptorsXML(descriptors); !block.empty()) item.push_back(block);
    if (const std::string block = shippingPackageBlock(package); !block.empty()) item.push_back(block);
    // A create has at least one address by now. A revision can have none, when the listing named
    // no pictures and no files were staged; leaving the block out then asks eBay for no change to
    // the photos.
    if (!pictureURLs.empty()) {
        item.push_back("    <PictureDetails>");
        // eBay shows the first picture as the gallery picture, so the addresses must keep the
        // order of the draft's files.
        for (const auto& address : pictureURLs)
            item.push_back("      <PictureURL>" + xmlEscaped(address) + "</PictureURL>");
        item.push_back("    </PictureDetails>");
    }
    if (const std::string block = EbayTradingXMLBuilder::itemSpecificsXML(aspects); !block.empty())
        item.push_back(block);
}

/// The mode checks of both calls: the three policy ids, or the handling time,
/// a shipping service and flat cost (unless the listing's preserved services
/// stand in) and complete returns.
void checkModeFields(const SentListing& sent, const EbayListingPayloadResolver::ListingPayloadFields& payload)
{
    // The modes exclude each other: with policies the profiles carry shipping, payment and
    // returns, so the legacy fields are not looked at and may be empty.
    if (!sent.legacy) {
        if (sent.fulfillmentPolicyID.empty() || sent.paymentPolicyID.empty() || sent.returnPolicyID.empty())
            refusePublish("Missing one or more required business policy IDs.");
        return;
    }
    // Zero days is a valid handling time; an absent or negative one is refused.
    if (!payload.dispatchTimeMax || *payload.dispatchTimeMax < 0)
        refusePublish("Missing one or more required legacy Trading shipping fields.");
    const auto& details = payload.legacyShippingDetails;
    // Details that are present but hold no service in either list do not count as preserved, and
    // the plain shipping fields are then required.
    const bool hasPreservedServices = details &&
                                      (!details->domesticServices.empty() || !details->internationalServices.empty());
    // A service with a flat rate, no free shipping and an empty cost is refused. The same service
    // passes once shipping is free or the rate type is not flat, and preserved services skip the
    // test altogether.
    if (!hasPreservedServices &&
        (sent.serviceCode.empty() ||
         (!payload.freeShipping && sent.rateType == EbayLegacyShippingRateType::flat && sent.shippingCost.empty())))
        refusePublish("Missing one or more required legacy Trading shipping fields.");
    // The window and the payer are needed when returns are accepted; a listing that takes no
    // returns may leave both empty.
    if (payload.returnsAccepted && (sent.returnWindow.empty() || sent.returnPayer.empty()))
        refusePublish("Legacy Trading return settings are incomplete.");
}

/// Best Offer, the item's location and the mode lines: seller profiles, or
/// handling time, shipping and returns. A preserved return policy is written
/// merged with its edits; without one the plain return fields are written.
void appendOfferLocationAndModeLines(std::vector<std::string>& item, const SentListing& sent,
                                     const EbayListingPayloadResolver::ListingPayloadFields& payload,
                                     std::int64_t quantity,
                                     const std::optional<TradingReturnPolicySnapshot>& preservedReturnPolicy)
{
    // Gets the same upper-cased currency code that StartPrice is written with, so the offer limits
    // and the price are in one currency.
    appendLines(item, bestOfferXMLLines({.currency = sent.currency,
                                         .bestOfferEnabled = payload.bestOfferEnabled,
                                         .minimumBestOfferPrice = payload.minimumBestOfferPriceText,
                                         .bestOfferAutoAcceptPrice = payload.bestOfferAutoAcceptPriceText}));
    // Either of the two location elements may be left out, but not both: each caller refuses a
    // listing with neither a location name nor a postal code.
    if (!sent.locationName.empty()) item.push_back("    <Location>" + xmlEscaped(sent.locationName) + "</Location>");
    if (!sent.postalCode.empty()) item.push_back("    <PostalCode>" + xmlEscaped(sent.postalCode) + "</PostalCode>");
    item.push_back("    <Country>" + xmlEscaped(sent.country) + "</Country>");
    // The return ends the item's mode lines here, so seller profiles are not mixed with the
    // handling time, shipping and return lines below.
    if (!sent.legacy) {
        appendLines(item, sellerProfileLines(sent.fulfillmentPolicyID, sent.paymentPolicyID, sent.returnPolicyID));
        return;
    }
    // checkModeFields has already refused an absent or negative value in this mode; the test
    // guards the dereference should this function be called without that check.
    if (payload.dispatchTimeMax && *payload.dispatchTimeMax >= 0)
        item.push_back("    <DispatchTimeMax>" + std::to_string(*payload.dispatchTimeMax) + "</DispatchTimeMax>");
    // Preserved details take precedence over the plain service, cost and free shipping fields,
    // which are read in the other branch. The quantity goes along because the details are written
    // for that number of items.
    if (payload.legacyShippingDetails) {
        appendLines(item, legacyItemShipToLocationXMLLines(*payload.legacyShippingDetails));
        appendLines(item, legacyShippingDetailsXMLLines(*payload.legacyShippingDetails, sent.currency, quantity));
    } else {
        appendLines(item, defaultLegacyShippingDetailsXMLLines({.currency = sent.currency,
                                                                .resolvedShippingRateType = sent.rateType,
                                                                .shippingServiceCode = sent.serviceCode,
                                                                .shippingCost = sent.shippingCost,
                                                                .freeShipping = payload.freeShipping}));
    }
    // A create passes nullopt and so takes the plain return fields; a revision passes the policy
    // its payload carries, if any.
    if (preservedReturnPolicy)
        appendLines(item, legacyReturnPolicyXMLLines(*preservedReturnPolicy));
    else
        appendLines(item, defaultLegacyReturnPolicyXMLLines({.returnsAccepted = payload.returnsAccepted,
                                                             .returnWindow = sent.returnWindow,
                                                             .returnShippingCostPayer = sent.returnPayer}));
}

/// A failure of the sent create that does not say what eBay did.
std::optional<std::string> unknownCreateOutcomeCause(const std::exception_ptr& thrown)
{
    // Rethrowing lets the catch clauses sort the stored exception by type. A text means the
    // outcome is unknown and says why; nullopt means the failure speaks for itself, and
    // sentDraftCreate then lets the original exception go on.
    try {
        std::rethrow_exception(thrown);
    } catch (const CancellationError&) {
        // The seller's Stop is honoured only up to the send: what cancels a
        // request on its way is the store closing.
        return std::string("The app closed before eBay answered.");
    } catch (const HttpError& error) {
        switch (error.kind()) {
        // The request never reached eBay.
        case HttpErrorKind::cannotFindHost:
        case HttpErrorKind::cannotConnectToHost:
        case HttpErrorKind::dnsLookupFailed:
        case HttpErrorKind::notConnectedToInternet: return std::nullopt;
        // The remaining kinds, a timeout for example, can strike after the request arrived, so the
        // listing may exist. A kind added later also lands here and counts as unknown.
        default: return std::string(error.what());
        }
    } catch (const OpenAIItemIdentifierError& error) {
        // A server error, or something that is no HTTP answer at all.
        const bool unknown = error.kind() == OpenAIItemIdentifierError::Kind::requestFailed &&
                             (error.statusCode() >= 500 || error.statusCode() < 0);
        // Statuses 500 and above and those below zero count as unknown, so 503 and -1 give a
        // cause. A 400 or 401 is eBay's own refusal and gives none.
        if (unknown) return std::string(error.what());
        return std::nullopt;
    } catch (...) {
        // Other exception types give no cause, so they reach the caller unchanged.
        return std::nullopt;
    }
}

/// Uploads the photo files one at a time and answers the addresses eBay gave,
/// blanks left out; the first failure ends the call.
std::vector<std::string> uploadedPictureURLs(const std::vector<std::filesystem::path>& files,
                                             EbayEnvironment environment, const std::string& accessToken,
                                             const EbayRequestLogger& logger, const Dependencies& dependencies)
{
    std::vector<std::string> pictureURLs;
    const EbayImageUploadCoordinator::Dependencies uploadDependencies{.performRequest = dependencies.performRequest,
                                                                      .addresses = dependencies.addresses};
    // The addresses keep the order of the files, but the list can be shorter: three files with one
    // blank answer give two addresses. The callers test for an empty list, not for a shorter one.
    for (const auto& file : files) {
        std::string address = text::trimmed(EbayImageUploadCoordinator::uploadImage(
            file, {.environment = environment, .accessToken = accessToken, .requestLogger = logger},
            uploadDependencies));
        if (!address.empty()) pictureURLs.push_back(std::move(address));
    }
    return pictureURLs;
}

// --- The create's steps, in the order publishDraftListing takes them ---------------------

/// What a create sends, checked before any traffic.
struct CheckedDraftCreate {
    SentListing sent;
    // Kept apart from SentListing because a revision writes no duration.
    std::string listingDuration;
    CheckedPackage package;
};

/// The checks before any traffic, and the lines that say what will be sent.
CheckedDraftCreate checkedDraftCreate(const PublishDraftListingRequest& request)
{
    const auto& payload = request.payload;
    const auto& logger = request.requestLogger;
    // The package is filled in at the end, after the required fields and the mode fields have
    // passed, so a draft with several gaps is refused for those first.
    CheckedDraftCreate create{.sent = sentListing(payload),
                              .listingDuration = text::uppercased(text::trimmed(payload.listingDuration)),
                              .package = {}};
    const SentListing& sent = create.sent;
    // One of location name and postal code is enough. A create is stricter than a revision: it
    // also needs a description, a duration, at least one photo file and a quantity of 1 or more.
    if (sent.marketplaceID.empty() || sent.title.empty() || sent.description.empty() || sent.categoryID.empty() ||
        sent.price.empty() || sent.currency.empty() || sent.country.empty() || create.listingDuration.empty() ||
        (sent.locationName.empty() && sent.postalCode.empty()) || payload.availableQuantity < 1 ||
        payload.imageFilePaths.empty())
        refusePublish("Missing one or more required eBay listing fields.");
    checkModeFields(sent, payload);
    // Written before the package is checked, so a log that holds this line can still end in a
    // package refusal.
    logPublishLine(logger, "Draft upload request validated for marketplace " + sent.marketplaceID + ".");
    const std::string offerMinimum = text::trimmed(payload.minimumBestOfferPriceText);
    const std::string offerAutoAccept = text::trimmed(payload.bestOfferAutoAcceptPriceText);
    // The setting has three states: the outer test asks whether it was supplied and the inner one
    // reads it, so an absent setting is not logged as false.
    logPublishLine(logger, "Best Offer settings resolved: enabled=" +
                               std::string(payload.bestOfferEnabled ? (*payload.bestOfferEnabled ? "true" : "false")
                                                                    : "not supplied") +
                               ", minimum=" + (offerMinimum.empty() ? "(none)" : offerMinimum) +
                               ", auto_accept=" + (offerAutoAccept.empty() ? "(none)" : offerAutoAccept) + ".");
    create.package = checkedPackage(payload.packageWeightAndSize,
                                    "Package length, width, and height must all be set to values greater than zero.",
                                    sent.marketplaceID);
    return create;
}

/// Photos: every file of the draft; a create without one eBay holds is refused.
std::vector<std::string> uploadedDraftPhotos(const PublishDraftListingRequest& request, const std::string& accessToken,
                                             const Dependencies& dependencies)
{
    std::vector<std::string> pictureURLs = uploadedPictureURLs(request.payload.imageFilePaths, request.environment,
                                                               accessToken, request.requestLogger, dependencies);
    // One address is enough to go on: five files with one blank answer publish with four pictures,
    // and the refusal is for none at all.
    if (pictureURLs.empty()) refusePublish("No eBay image URLs were returned after photo upload.");
    logPublishLine(request.requestLogger,
                   "Uploaded " + std::to_string(pictureURLs.size()) + " image(s) to eBay media.");
    return pictureURLs;
}

/// Body: AddFixedPriceItem with the item as the create sends it, the photos
/// eBay holds now and the draft's fixed UUID.
std::string addFixedPriceItemBody(const EbayListingPayloadResolver::DraftUploadPayload& payload,
                                  const CheckedDraftCreate& create, const std::vector<std::string>& pictureURLs)
{
    const SentListing& sent = create.sent;
    // The type and value of the identifier are resolved together with the aspects, and the
    // resulting map is what the item specifics are built from. It is held by value because the
    // object it comes from is a temporary that ends with this statement.
    const auto aspects = resolvedProductIdentifiers(payload.aspectsByFieldName, payload.identifierType,
                                                    payload.identifierValue)
                             .aspectsByFieldName;
    std::vector<std::string> item;
    appendItemHeadLines(item, sent);
    // Written without a test, unlike in a revision, because checkedDraftCreate refuses an empty
    // description.
    item.push_back("    <Description>" + xmlEscaped(sent.description) + "</Description>");
    appendConditionLines(item, sent);
    item.push_back("    <ListingDuration>" + xmlEscaped(create.listingDuration) + "</ListingDuration>");
    item.push_back("    <ListingType>FixedPriceItem</ListingType>");
    item.push_back("    <Currency>" + xmlEscaped(sent.currency) + "</Currency>");
    appendPriceAndQuantityLines(item, sent, payload.availableQuantity);
    // A new listing has no return policy to preserve, so nullopt makes a legacy draft use its
    // plain return fields.
    appendOfferLocationAndModeLines(item, sent, payload, payload.availableQuantity, std::nullopt);
    appendItemTailLines(item, payload.conditionDescriptors, create.package, pictureURLs, aspects);
    // The draft's fixed UUID: eBay refuses a second create with it (error 488).
    if (const std::string uuid = text::trimmed(payload.listingUUID); !uuid.empty())
        item.push_back("    <UUID>" + xmlEscaped(uuid) + "</UUID>");
    // No fields are named for deletion, since there is no listing yet to delete them from.
    return fixedPriceItemRequestBody(
        {.requestName = "AddFixedPriceItemRequest", .deletedFields = {}, .itemLines = item});
}

/// Send: the create, through the shared request runner. Once the request is
/// handed over, eBay may act on it whatever comes back: a failure after that
/// which does not say what eBay did is ListingCreateOutcomeUnknownError.
std::vector<std::uint8_t> sentDraftCreate(const PublishDraftListingRequest& request, const SentListing& sent,
                                          const std::string& accessToken, const std::string& body,
                                          const Dependencies& dependencies)
{
    // Separates failures that came before the request was passed on from those that came after. It
    // is captured by reference and never set back, so if the runner calls send more than once, a
    // failure in a later try still counts as after the hand-over.
    bool handedOver = false;
    // Wrapping the caller's performRequest puts the last cancellation check and the notice
    // directly before the request, after the runner has done its own preparation.
    const EbayPerformRequest send = [&](const HttpRequest& http, const std::string& prefix,
                                        const EbayRequestLogger& requestLogger) {
        // The order matters: a cancellation, or an exception from createWillBeSent, leaves
        // handedOver false and passes through unchanged, because nothing was sent. The callback
        // runs before the request, so what a caller records there is in place even if the program
        // ends while waiting.
        request.cancellation.throwIfCancelled();
        if (request.createWillBeSent) request.createWillBeSent();
        // Set before the call and not after it, because an exception from performRequest would
        // skip a later assignment and a listing eBay may have made would be reported as a plain
        // failure.
        handedOver = true;
        return dependencies.performRequest(http, prefix, requestLogger);
    };
    try {
        return EbayTradingRuntimeCoordinator::performXMLRequest(
            {.environment = request.environment,
             .callName = "AddFixedPriceItem",
             .requestBody = body,
             .siteID = EbayTradingRuntimeCoordinator::siteID(sent.marketplaceID),
             .userAccessToken = accessToken,
             .requestLogger = request.requestLogger},
            {.performRequest = send, .addresses = dependencies.addresses});
    } catch (...) {
        // Before the hand-over there is nothing uncertain, so the failure keeps its own type.
        if (!handedOver) throw;
        const auto cause = unknownCreateOutcomeCause(std::current_exception());
        if (!cause) throw;
        // The original exception travels inside the new one, so its details are not lost behind
        // the cause text.
        throw ListingCreateOutcomeUnknownError(*cause, std::current_exception());
    }
}

/// The listing an earlier create made holds what that create sent, not the
/// edits since: it is brought up to the draft now, with the photos just
/// uploaded, while the seller waits for the answer. A revision that fails is
/// refused naming the listing.
void reviseListingOfEarlierCreate(const PublishDraftListingRequest& request,
                                  const TradingListingMutationResult& earlier,
                                  const std::vector<std::string>& pictureURLs, const Dependencies& dependencies)
{
    logPublishLine(request.requestLogger, "The draft changed since that create; revising listing " + earlier.listingID +
                                              " to its current content.");
    try {
        // The whole revision runs through the same function as a live edit, with its own checks
        // and a token resolved anew. It gets an empty cancellation in place of the request's, so
        // the seller's Stop is not consulted once eBay is known to hold the listing.
        updateActiveListing({.environment = request.environment,
                             .credentials = request.credentials,
                             .listingID = earlier.listingID,
                             .existingViewItemURL = earlier.listingURL,
                             .payload = draftPayloadAsRevision(request.payload, pictureURLs),
                             .requestLogger = request.requestLogger,
                             .cancellation = {}},
                            dependencies);
    } catch (const std::exception&) {
        // Comes before the refusal so that a cancellation leaves as one and is not reworded as a
        // failed revision.
        rethrowIfCancelled();
        refusePublish("eBay already holds listing " + earlier.listingID +
                      ", made by an earlier publish of this draft, but revising it to the draft's current content "
                      "failed: " +
                      errorReason(std::current_exception()) +
                      " The draft is kept; publishing it again retries the revision.");
    }
    logPublishLine(request.requestLogger, "Trading revise succeeded. listing_id=" + earlier.listingID + ".");
}

/// Answer: the listing eBay made, or the one an earlier create with the
/// draft's UUID made, revised to the draft when it changed since.
EbayDraftUploadResult answeredDraftCreate(const PublishDraftListingRequest& request, const SentListing& sent,
                                          const std::vector<std::string>& pictureURLs,
                                          const std::vector<std::uint8_t>& answer, const Dependencies& dependencies)
{
    const auto& logger = request.requestLogger;
    const auto result = parseTradingListingMutationResult(
        {.body = answer, .callName = "AddFixedPriceItem", .environment = request.environment, .requestLogger = logger},
        dependencies);
    // The SKU is the trimmed one that was sent. The offer id stays empty because a Trading answer
    // names a listing and no offer.
    EbayDraftUploadResult upload{.sku = sent.sku,
                                 .offerID = "",
                                 .listingID = result.listingID,
                                 .listingURL = result.listingURL,
                                 .origin = EbayDraftUploadOrigin::created};
    // Three outcomes follow: a new listing returns here, an earlier one whose draft did not change
    // returns unrevised, and an earlier one with later edits is revised first.
    if (!result.madeByEarlierCreate) {
        logPublishLine(logger, "Trading create succeeded. listing_id=" + result.listingID + ", listing_url=" +
                                   (result.listingURL ? result.listingURL->string() : std::string("(none)")) + ".");
        return upload;
    }
    upload.origin = EbayDraftUploadOrigin::earlierCreate;
    // The payload carries the decision whether the draft changed since; nothing here compares the
    // draft with the listing.
    if (!request.payload.reviseListingMadeEarlier) {
        logPublishLine(logger,
                       "The draft is unchanged since that create; listing " + result.listingID + " holds its content.");
        return upload;
    }
    reviseListingOfEarlierCreate(request, result, pictureURLs, dependencies);
    // Reached only if the revision succeeded, as reviseListingOfEarlierCreate throws when it
    // fails; the result therefore never claims a revision that did not happen.
    upload.origin = EbayDraftUploadOrigin::earlierCreateRevised;
    return upload;
}

} // namespace

// Runs check, token, photos, body, send and answer in that order, each needing what came before. A
// listing can exist from the send onward, so the request's cancellation is consulted between the
// earlier steps and one last time inside sentDraftCreate, directly before the request.
EbayDraftUploadResult publishDraftListing(const PublishDraftListingRequest& request, const Dependencies& dependencies)
{
    request.cancellation.throwIfCancelled();
    // Runs before the token and the photos, so an incomplete draft costs no request and leaves no
    // uploaded pictures behind.
    const CheckedDraftCreate create = checkedDraftCreate(request);

    const std::string accessToken = dependencies.resolveUserAccessToken(request.environment, request.credentials);
    logPublishLine(request.requestLogger, "Resolved eBay user access token.");
    request.cancellation.throwIfCancelled();

    const std::vector<std::string> pictureURLs = uploadedDraftPhotos(request, accessToken, dependencies);
    // Uploading can take long, so a Stop pressed meanwhile is honoured here, before the create is
    // prepared.
    request.cancellation.throwIfCancelled();

    logPublishLine(request.requestLogger, "Submitting Trading AddFixedPriceItem request.");
    request.cancellation.throwIfCancelled();
    // Built after the uploads because the item must name the addresses they returned.
    const std::string body = addFixedPriceItemBody(request.payload, create, pictureURLs);
    const std::vector<std::uint8_t> answer = sentDraftCreate(request, create.sent, accessToken, body, dependencies);
    return answeredDraftCreate(request, create.sent, pictureURLs, answer, dependencies);
}

// Serves two callers' needs: edits to a live listing, and the revision of a listing that an
// earlier create of the same draft made. Failures are thrown; a returned result means eBay did not
// answer with a failure Ack.
EbaySellerActiveListingUpdateResult updateActiveListing(const UpdateActiveListingRequest& request,
                                                        const Dependencies& dependencies)
{
    const auto& payload = request.payload;
    const auto& logger = request.requestLogger;
    // The one place this function consults the request's cancellation; the token, the uploads and
    // the send that follow do not look at it again.
    request.cancellation.throwIfCancelled();

    // Inputs as sent.
    const SentListing sent = sentListing(payload);
    const std::string listingID = text::trimmed(request.listingID);
    // Zero passes the check below and a negative number is refused. The payload's
    // requestedQuantity is not read here.
    const std::int64_t quantity = payload.publishedQuantity;
    std::vector<std::string> existingPictures;
    // Blank addresses are dropped before the list is tested, so a payload holding nothing but
    // blanks counts as having no pictures and the staged files are uploaded.
    for (const auto& address : payload.existingImageURLs)
        if (std::string trimmedAddress = text::trimmed(address); !trimmedAddress.empty())
            existingPictures.push_back(std::move(trimmedAddress));

    // Checks before any traffic.
    if (sent.marketplaceID.empty() || listingID.empty() || sent.title.empty() || sent.categoryID.empty() ||
        sent.price.empty() || sent.currency.empty() || sent.country.empty() ||
        (sent.locationName.empty() && sent.postalCode.empty()) || quantity < 0)
        refusePublish("Missing one or more required eBay live-listing edit fields.");
    // By this point an empty description has been let through, which a create refuses; it is left
    // out of the item further down.
    checkModeFields(sent, payload);
    const CheckedPackage package = checkedPackage(payload.packageWeightAndSize,
                                                  "Package length, width, and height must all be greater than zero.",
                                                  sent.marketplaceID);

    // Token.
    const std::string accessToken = dependencies.resolveUserAccessToken(request.environment, request.credentials);

    // Pictures: the listing's own eBay addresses when it has any; only
    // otherwise are the staged files uploaded, one at a time.
    std::vector<std::string> pictureURLs;
    // Existing addresses win even when files are staged as well; those files are then not
    // uploaded.
    if (!existingPictures.empty()) {
        pictureURLs = existingPictures;
        logPublishLine(logger, "Reusing " + std::to_string(pictureURLs.size()) +
                                   " existing eBay picture URL(s) for the live listing update.");
    } else {
        pictureURLs = uploadedPictureURLs(payload.imageFilePaths, request.environment, accessToken, logger,
                                          dependencies);
        // Staged files that yield no address are refused, since the seller's photos would be
        // dropped without notice. With no files and no addresses the revision goes on and carries
        // no picture block.
        if (!payload.imageFilePaths.empty() && pictureURLs.empty())
            refusePublish("No eBay image URLs were returned for the live listing update.");
    }
    logPublishLine(logger, "Submitting Trading ReviseFixedPriceItem request for listing " + listingID + ".");

    // The ItemID tells eBay which listing to change, and is the line a create does not have.
    std::vector<std::string> item{"    <ItemID>" + xmlEscaped(listingID) + "</ItemID>"};
    appendItemHeadLines(item, sent);
    // An empty description is omitted, which leaves the listing's present one in place.
    if (!sent.description.empty())
        item.push_back("    <Description>" + xmlEscaped(sent.description) + "</Description>");
    appendConditionLines(item, sent);
    appendPriceAndQuantityLines(item, sent, quantity);
    appendOfferLocationAndModeLines(item, sent, payload, quantity, payload.legacyReturnPolicy);
    // Only the aspects: the revise call writes no product identifier element of its own.
    appendItemTailLines(
        item, payload.conditionDescriptors, package, pictureURLs,
        resolvedProductIdentifiers(payload.aspectsByFieldName, payload.identifierType, payload.identifierValue)
            .aspectsByFieldName);

    // A revision ignores what it is not told, so Best Offer limits the seller cleared have to be
    // named for deletion as well as left out of the item.
    const std::string body = fixedPriceItemRequestBody(
        {.requestName = "ReviseFixedPriceItemRequest",
         .deletedFields = bestOfferDeletedFieldPaths(payload.bestOfferEnabled, payload.minimumBestOfferPriceText,
                                                     payload.bestOfferAutoAcceptPriceText),
         .itemLines = item});
    // A revision addresses a listing by its id, so sending it again cannot make a second one. Its
    // failures therefore leave as they are, without the unknown-outcome handling of a create.
    const auto answer = EbayTradingRuntimeCoordinator::performXMLRequest(
        {.environment = request.environment,
         .callName = "ReviseFixedPriceItem",
         .requestBody = body,
         .siteID = EbayTradingRuntimeCoordinator::siteID(sent.marketplaceID),
         .userAccessToken = accessToken,
         .requestLogger = logger},
        {.performRequest = dependencies.performRequest, .addresses = dependencies.addresses});
    // The Trading API reports refusals in the body of an otherwise successful HTTP answer, so the
    // Ack has to be read before the call counts as done.
    const auto ack = EbayTradingRuntimeCoordinator::parseAckResponse(answer);
    if (EbayTradingAckParser::isFailureAck(ack.ack))
        refusePublish(EbayTradingAckParser::failureMessage("ReviseFixedPriceItem", ack.errorMessages));
    // eBay's ItemID and ViewItemURL are not read: a revision keeps the listing's id and page.
    return EbaySellerActiveListingUpdateResult{.listingID = listingID,
                                               .listingURL = request.existingViewItemURL,
                                               .method = EbaySellerActiveListingUpdateMethod::trading};
}

// Leaving a limit out of a revision keeps the old one, so clearing it takes a deletion path. With
// the setting supplied, a blank minimum and an auto-accept price of 50 give the minimum's path
// alone; two blanks give both.
std::vector<std::string> bestOfferDeletedFieldPaths(std::optional<bool> bestOfferEnabled,
                                                    std::string_view minimumBestOfferPrice,
                                                    std::string_view bestOfferAutoAcceptPrice)
{
    std::vector<std::string> paths;
    // A setting that was not supplied says nothing about Best Offer, so blank limits are not taken
    // as cleared. A supplied false goes on just as true does.
    if (!bestOfferEnabled) return paths;
    if (text::trimmed(minimumBestOfferPrice).empty()) paths.emplace_back("Item.ListingDetails.MinimumBestOfferPrice");
    if (text::trimmed(bestOfferAutoAcceptPrice).empty())
        paths.emplace_back("Item.ListingDetails.BestOfferAutoAcceptPrice");
    return paths;
}

// Sorts the answer to a create into a listing, a plain refusal or an unknown outcome. The plain
// refusal is kept for a failure that names no listing, because it tells the caller that publishing
// again will not double the item.
TradingListingMutationResult parseTradingListingMutationResult(const MutationAnswer& answer,
                                                               const Dependencies& dependencies)
{
    EbayTradingAckResponse ack;
    try {
        ack = EbayTradingRuntimeCoordinator::parseAckResponse(answer.body);
    } catch (const std::exception& error) {
        // The request has been sent by now, so an answer that cannot be read leaves open whether
        // eBay made a listing.
        throw ListingCreateOutcomeUnknownError(error.what());
    }
    const std::string failure = EbayTradingAckParser::failureMessage(answer.callName, ack.errorMessages);
    // Tested before the Ack, because a refused repeat could otherwise fall into the failure branch
    // and, with no ItemID, be reported as if no listing existed.
    if (ack.refusedAsDuplicate) {
        // A repeat names a listing only when eBay says the earlier call succeeded.
        const std::string status = text::trimmed(ack.duplicateInvocationStatus);
        // An empty status is let through and the listing id decides below. InProgress, Failure or
        // another status that is not Success stops here, whatever id came along; the comparison
        // ignores case.
        if (!status.empty() && !text::equalsAsciiCaseInsensitive(status, "Success")) {
            const char* earlier = text::equalsAsciiCaseInsensitive(status, "InProgress") ? "is still in progress"
                                  : text::equalsAsciiCaseInsensitive(status, "Failure")  ? "failed"
                                                                                         : "did not finish";
            throw ListingCreateOutcomeUnknownError(std::string(answer.callName) +
                                                   " was refused as a repeat of an earlier create that eBay says " +
                                                   earlier + ".");
        }
        const std::string existingID = text::trimmed(ack.duplicateListingItemID);
        // Without a usable id the earlier create may have made a listing that cannot be named, so
        // the outcome stays unknown.
        if (!isNumericTradingItemID(existingID)) throw ListingCreateOutcomeUnknownError(failure);
        logPublishLine(answer.requestLogger, "Trading create refused as a repeat of an earlier create of this draft, "
                                             "which made listing " +
                                                 existingID + ".");
        // The page address is put together from the environment's base and the id, which the check
        // above has shown to be digits alone.
        return {.listingID = existingID,
                .listingURL = Url::parse(dependencies.itemPageBaseURL(answer.environment) + existingID),
                .madeByEarlierCreate = true};
    }
    TradingListingMutationResult result;
    result.listingID = text::trimmed(ack.itemID);
    if (EbayTradingAckParser::isFailureAck(ack.ack)) {
        // A failure without an ItemID is the one case below the repeat check where eBay is taken
        // to have made nothing, so it is a plain refusal.
        if (result.listingID.empty()) refusePublish(failure);
        // A failed answer that names an ItemID is never a plain failure, which
        // would invite a second listing: eBay listed the item despite some
        // part failing, or it is not known what it did.
        const bool partial = text::equalsAsciiCaseInsensitive(text::trimmed(ack.ack), "PartialFailure");
        // PartialFailure with 123456789012 goes on as a success and its errors are logged. Failure
        // with that id, or PartialFailure with abc, ends as unknown.
        if (!partial || !isNumericTradingItemID(result.listingID)) throw ListingCreateOutcomeUnknownError(failure);
        logPublishLine(answer.requestLogger,
                       "Trading create answered PartialFailure and named listing " + result.listingID + ": " + failure);
    }
    // The answer is not a failure here, so eBay probably listed something; without an id it cannot
    // be told which listing, and a plain refusal would invite a second create.
    if (result.listingID.empty())
        throw ListingCreateOutcomeUnknownError(std::string(answer.callName) + " response did not include an ItemID.");
    // A success naming something that is no item id says eBay did something,
    // not which listing it made: archiving it would leave a draft with no
    // listing to stand on, and a fresh create could list the item twice.
    if (!isNumericTradingItemID(result.listingID))
        throw ListingCreateOutcomeUnknownError(std::string(answer.callName) + " response named ItemID \"" +
                                               result.listingID + "\", which is not an eBay item number.");
    std::string address = text::trimmed(ack.viewItemURL);
    // The address eBay gave is preferred; the one built from the base and the checked id stands in
    // when the answer has none.
    if (address.empty()) address = dependencies.itemPageBaseURL(answer.environment) + result.listingID;
    result.listingURL = Url::parse(address);
    return result;
}

} // namespace quendral::EbayListingTransportCoordinator
