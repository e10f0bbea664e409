#include "QuendralWorkflowCore/DraftFields/DraftUploadPackageSpecificsRules.h"

#include <iterator>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSpecificLimitRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace {

/// A package measure as the seller typed it, through the one reader of typed
/// amounts ("1,250" is 1250, "1,5" is 1.5); nothing unless above zero.
std::optional<double> draftUploadPackageMeasure(std::string_view typed)
{
    const std::optional<Decimal> amount = SellerTypedAmount::amount(typed);
    if (!amount || *amount <= Decimal(0)) return std::nullopt;
    return amount->toDouble();
}

[[noreturn]] void draftUploadPackageRefuse(std::string message)
{
    throw OpenAIItemIdentifierError::checkRefused(std::move(message));
}

} // namespace

DraftUploadPackageRefusals draftUploadPackageRefusals(const DraftUploadPackageTexts& texts)
{
    DraftUploadPackageRefusals refusals;
    const std::string weightText = text::trimmed(texts.weight);
    if (!weightText.empty() && !draftUploadPackageMeasure(weightText))
        refusals.weight = "Package weight must be a number greater than zero.";

    const std::string dimensionTexts[] = {text::trimmed(texts.length), text::trimmed(texts.width),
                                          text::trimmed(texts.height)};
    std::size_t givenDimensions = 0;
    for (const std::string& dimension : dimensionTexts) givenDimensions += dimension.empty() ? 0 : 1;
    if (givenDimensions != 0 && givenDimensions != std::size(dimensionTexts)) {
        refusals.dimensions = "Package dimensions require length, width, and height.";
    } else if (givenDimensions != 0) {
        for (const std::string& dimension : dimensionTexts) {
            if (draftUploadPackageMeasure(dimension)) continue;
            refusals.dimensions = "Package dimensions must be numbers greater than zero.";
            break;
        }
    }
    return refusals;
}

std::optional<DraftUploadPackageWeightAndSize> resolvedDraftPackageWeightAndSize(const DraftUploadPackageTexts& texts)
{
    DraftUploadPackageRefusals refusals = draftUploadPackageRefusals(texts);
    if (!refusals.weight.empty()) draftUploadPackageRefuse(std::move(refusals.weight));
    if (!refusals.dimensions.empty()) draftUploadPackageRefuse(std::move(refusals.dimensions));

    // Every given number is above zero from here on.
    const std::optional<double> weight = draftUploadPackageMeasure(text::trimmed(texts.weight));
    std::vector<double> dimensions;
    for (const std::string* dimension : {&texts.length, &texts.width, &texts.height}) {
        if (const std::optional<double> measure = draftUploadPackageMeasure(text::trimmed(*dimension)))
            dimensions.push_back(*measure);
    }

    std::optional<std::string> packageCode;
    if (texts.packageType) packageCode = EbayTradingPackageCodeCatalog::resolvedCode(text::trimmed(*texts.packageType));
    if (!packageCode && !weight && dimensions.empty()) return std::nullopt;

    DraftUploadPackageWeightAndSize package{.packageType = std::move(packageCode), .weightValue = weight};
    if (weight) package.weightUnit = text::uppercased(text::trimmed(texts.weightUnit));
    if (!dimensions.empty()) {
        package.length = dimensions[0];
        package.width = dimensions[1];
        package.height = dimensions[2];
        package.dimensionUnit = text::uppercased(text::trimmed(texts.dimensionUnit));
    }
    return package;
}

std::map<std::string, std::vector<std::string>> draftUploadAspectValues(
    const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryMetadata,
    const std::set<std::string>& excludedNormalizedFieldNames)
{
    const std::vector<DraftUploadAspect> aspects = draftUploadAspects(snapshot, categoryMetadata,
                                                                      excludedNormalizedFieldNames);
    for (const DraftUploadAspect& aspect : aspects) {
        if (!aspect.values.empty()) continue;
        std::string message = "Value '" + EbayItemSpecificConstraintPolicy::refusalQuote(aspect.rawValue) +
                              "' is not allowed for field '" + aspect.aspectName + "' in this category.";
        if (!aspect.metadata->allowedValues.empty()) {
            message += " Allowed: " + listedAllowedValueNames(aspect.metadata->allowedValues);
        }
        throw OpenAIItemIdentifierError::checkRefused(std::move(message));
    }
    // What eBay would refuse is refused here rather than cut: the seller
    // sees the value whole, so the listing must not carry less of it.
    if (const auto refusals = draftItemSpecificRefusals(aspects); !refusals.empty())
        throw OpenAIItemIdentifierError::checkRefused(
            EbayItemSpecificConstraintPolicy::refusalSentence(refusals.front()));

    std::map<std::string, std::vector<std::string>> values;
    for (const DraftUploadAspect& aspect : aspects) values[aspect.aspectName] = aspect.values;
    return values;
}

std::string resolvedDraftUploadSKU(const ListingEditorSnapshot& snapshot)
{
    std::string sku = text::trimmed(snapshot.sku);
    if (auto refusal = ListingTextLimits::lengthRefusal("Custom label (SKU)", sku, ListingTextLimits::skuMaxLength))
        throw OpenAIItemIdentifierError::checkRefused(std::move(*refusal));
    return sku;
}

std::optional<std::filesystem::path> draftImagePath(const std::filesystem::path& draftImagesFolder,
                                                    const SavedDraftImage& image)
{
    // The stored name comes from the drafts file, which may be damaged or
    // edited by hand: only one plain file name inside the folder is a photo.
    return storedImageFilePath(draftImagesFolder, image.storedFilename);
}

} // namespace quendral::DraftCategoryFieldValueRules
