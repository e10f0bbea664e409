#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"

#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/MarketComparables/EbayListingMetadataCoordinator.h"

namespace quendral::ListingVisionPromptCoordinator {

namespace {

// The fixed wording of the prompts, one entry per line.

const std::vector<std::string_view>& itemIdentificationOpening()
{
    static const std::vector<std::string_view> lines = {
        "Identify the primary item represented by this row of images.",
        "Return strict JSON only in this format:",
        "{\"item_name\":\"...\",\"ebay_search_term\":\"...\",\"ebay_catalog_search_term\":\"...\",\"ebay_title_suggestion\":\"...\",\"fallback_shipping_included_price\":\"xx.xx\",\"identifier_type\":\"upc|gtin|isbn|none\",\"identifier_value\":\"value or empty\",\"upc\":\"digits or empty\",\"product_variant\":\"sealed|complete|incomplete|parts|standard|unknown\",\"visible_measurement\":\"clear ruler or tape measurement, otherwise empty\",\"measurement_confidence\":\"high|medium|low\",\"confidence\":\"high|medium|low\",\"notes\":\"short explanation\"}",
        "Use concise, practical eBay text:",
        "- ebay_search_term: concise comparison query, normally 4-7 meaningful terms rather than a listing title or item-specifics dump.",
        "- For apparel searches, use brand, audience, garment type/style, and one size form; omit composition percentages, measurements, generic construction features, and duplicate size systems.",
        "- ebay_catalog_search_term: short query specifically for checking whether the item exists in the eBay product catalog.",
        "- ebay_title_suggestion: concise listing title text.",
    };
    return lines;
}

const std::vector<std::string_view>& itemIdentificationIdentifierRules()
{
    static const std::vector<std::string_view> lines = {
        "- identifier_type: choose one of upc, gtin, isbn, none.",
        "- identifier_value: include checksum-valid UPC/EAN/GTIN or ISBN-10/ISBN-13 when clearly readable, otherwise empty string.",
        "- upc: legacy compatibility field; include only when identifier_type is upc or gtin.",
        "- Treat known run field values as user-provided item specifics or item facts. Keep item_name, search phrasing, and title suggestion consistent with them.",
        "- For consumer products (for example board games), prefer UPC/GTIN for barcode values unless the item is clearly a book with an explicit ISBN context.",
    };
    return lines;
}

const std::vector<std::string_view>& itemIdentificationClosingRules()
{
    static const std::vector<std::string_view> lines = {
        "- Never describe the item as tested, untested, working, functional, operational, powered on, playing correctly, or holding air unless the seller supplied that fact in row_note or known run field values.",
    };
    return lines;
}

const std::vector<std::string_view>& fastIdentificationOpening()
{
    static const std::vector<std::string_view> lines = {
        "Quickly identify the primary item represented by this row of images.",
        "Return strict JSON only in this format:",
        "{\"item_name\":\"...\",\"ebay_search_term\":\"...\",\"ebay_catalog_search_term\":\"...\",\"ebay_title_suggestion\":\"...\",\"fallback_shipping_included_price\":\"xx.xx\",\"identifier_type\":\"upc|gtin|isbn|none\",\"identifier_value\":\"value or empty\",\"upc\":\"digits or empty\",\"pricing_condition\":\"new|used|graded|ungraded|unknown\",\"product_variant\":\"sealed|complete|incomplete|parts|standard|unknown\",\"visible_measurement\":\"clear ruler or tape measurement, otherwise empty\",\"measurement_confidence\":\"high|medium|low\",\"estimated_price_low\":\"xx.xx\",\"estimated_price_high\":\"yy.yy\",\"confidence\":\"high|medium|low\",\"notes\":\"short explanation\"}",
        "",
        "Rules:",
        "- item_name should be concise and practical.",
        "- ebay_search_term is the optimized product query used to find comparable eBay listings for pricing; write it independently from item_name, which is display text.",
        "- Build ebay_search_term from the strongest supported price-discriminating details, such as brand, product line, model or catalog number, year or set, size, edition, variant, card number, and part type.",
        "- Do not merely copy a broad item_name into ebay_search_term when the photos support a more precise product query.",
        "- Target roughly 4-7 useful search terms. Omit promotional language, cosmetic-condition commentary, generic filler, and details that do not help distinguish comparable value.",
        "- For apparel, prefer brand, audience, garment type/style, and one size form. Omit fabric percentages, composition lists, measurements, closures, pockets, waist construction, care facts, and duplicate size systems. Include color only when it materially defines the item.",
        "- Preserve an exact model, card number, edition, character, or replacement-part identity when it materially defines comparable value, even when that requires a few additional terms.",
        "- ebay_catalog_search_term: short query specifically for checking whether the item exists in the eBay product catalog.",
        "- ebay_title_suggestion: concise listing title text.",
    };
    return lines;
}

const std::vector<std::string_view>& fastIdentificationRules()
{
    static const std::vector<std::string_view> lines = {
        "- identifier_type: choose one of upc, gtin, isbn, none.",
        "- identifier_value: include checksum-valid UPC/EAN/GTIN or ISBN-10/ISBN-13 when clearly readable, otherwise empty string.",
        "- upc: legacy compatibility field; include only when identifier_type is upc or gtin.",
        "- pricing_condition describes the photographed item being priced. Use graded or ungraded only for individual trading cards. Use new only when unused or factory-sealed condition is supported. Use used for opened or pre-owned items. Otherwise use unknown.",
        "- product_variant captures a pricing-critical selling state. Use sealed, complete, incomplete, or parts only when the photos or row note support it. Otherwise use standard or unknown.",
        "- Always return both pricing_condition and product_variant. Never omit either key; use unknown when the photos and row note do not support a more specific value.",
        "- Treat a detached head, arm, door, lid, wheel, panel, accessory, or other isolated component as parts even when the exact source product cannot be identified.",
        "- visible_measurement must be empty unless a ruler or tape is physically aligned with the item and the numeric value and unit are clearly readable. Never infer dimensions from apparent scale.",
        "- When separate photos clearly show multiple measurements, include every supported measurement in visible_measurement as a compact semicolon-separated list. Name each measurement and its method when relevant, such as \"waist 12 in laid flat; outseam 16 in; leg opening 7 in laid flat.\"",
        "- For every reported measurement, the relevant garment or item endpoint and ruler alignment must be directly visible. Never infer a crotch, underarm, waistband, seam, or hem endpoint hidden by folds or surrounding material; omit that measurement while retaining other clear measurements.",
        "- Treat a ruler or tape deliberately placed with its physical zero/end at one edge of the item as starting at zero, even when that zero or part of the item is cropped out of the photo. In that common measurement-photo layout, report the ruler number at the opposite item edge.",
        "- Subtract a starting reading from an ending reading only when both item endpoints are clearly visible at explicit nonzero ruler marks and the ruler's physical zero/end is clearly not aligned with the item. Never manufacture a starting reading from the first visible item/ruler overlap in a cropped photo.",
        "- measurement_confidence applies to the complete visible_measurement value. Use high only when every reported ruler or tape reading is unambiguous; otherwise use medium or low.",
        "- Never describe the item as tested, untested, working, functional, operational, powered on, playing correctly, or holding air unless the seller supplied that fact in row_note.",
        "- Preserve verified grading, sealed, complete, incomplete, or parts distinctions in ebay_search_term when they materially affect comparable prices.",
        "- estimated_price_low and estimated_price_high must be a rough eBay sale price range in USD with two decimals.",
        "- If uncertain, widen the range instead of inventing certainty.",
        "- confidence must be one of high, medium, or low.",
        "- notes should be one short reason or caveat.",
        "- Keep item_name, search phrasing, and title suggestion concise and practical for eBay.",
        "- For consumer products (for example board games), prefer UPC/GTIN for barcode values unless the item is clearly a book with an explicit ISBN context.",
        "- Do not include any keys outside the requested JSON object.",
    };
    return lines;
}

const std::vector<std::string_view>& sharedFieldValueExtractionRules()
{
    static const std::vector<std::string_view> lines = {
        "- Evaluate every target field independently after resolving the item identity.",
        "- Give required, recommended, and optional target fields equal extraction attention. Do not stop after required fields are complete.",
        "- Return every target field exactly once. Use an empty string only after checking the photos and supplied context and finding insufficient support.",
        "- If a field is not visible or uncertain, return an empty string for it.",
        "- Do not invent values.",
        "- Packaging means packaging physically included with this photographed listing, not the package type used when the product was originally sold.",
        "- Return Box for Packaging only when a box is visible in the supplied photos or the seller explicitly says the box is included.",
        "- Return Complete Set for Type only when the supplied photos or seller instructions verify that the included inventory is complete.",
        "- Number of Pieces must describe a verified included-piece count; do not copy the manufacturer's original set count when completeness is uncertain.",
        "- Keep every item-specific value other than Description at 65 characters or fewer.",
        "- When a field has multiple distinct values, separate them with semicolons.",
        "- If \"Condition\" is in the target list, choose the single best condition label using the provided condition guidelines.",
        "- Determine Condition only from the photographed item's supported state and seller-provided facts. Never copy or infer the item's condition from a dominant market condition.",
        "- Never select New without tags, New other, New with defects, or Open box from AI photo analysis. Leave Condition empty when the allowed values do not include a supported conservative alternative.",
        "- Select New only with positive evidence that the item remains factory sealed or unopened in intact retail packaging.",
        "- Select New with tags only with positive evidence that original retail or hang tags remain attached. A sewn-in manufacturer, size, or care label is not a retail tag.",
        "- For an individual trading card without a readable professional grading-company slab label, set Condition to Ungraded.",
        "- Set Condition to Graded and fill Professional Grader, Grade, or Certification Number only when those values are readable on a professional slab label. Never invent a professional numeric grade from the card's appearance.",
        "- If \"Card Condition\" is in the target list and the user has not supplied it, infer exactly one Card Condition value from the card's physical condition using the allowed values and help text in the condition guidelines.",
        "- Never return Unknown for Card Condition. Choose the most conservative allowed value supported by the card's corners, edges, surface, centering, creases, bends, staining, and other wear.",
        "- Do not choose Near mint or better merely because damage is not visible; reserve it for photos that positively support fresh-pack-like condition.",
        "- If \"Color\", \"Main Color\", or \"Primary Color\" is in the target list, return exactly one visually dominant color. Do not return comma-separated colors.",
        "- For color fields, choose the color covering the largest visible surface area. Treat small trim, logos, graphics, shadows, handles, labels, or accents as secondary.",
        "- For color fields, use Multicolor only when no single color clearly dominates, such as balanced color blocking, rainbow patterns, all-over multicolor prints, or mixed lots.",
        "- If \"Description\" is in the target list, write seller-ready copy in buyer-priority order: first what the item is, then its condition, then supported features and included contents.",
        "- If \"Description\" is in the target list, follow the additional_run_instructions that control description detail and structure.",
        "- If \"Description\" is in the target list, begin directly with the item identity instead of a generic \"This is...\" opening.",
        "- If \"Description\" is in the target list, retain accessories or included pieces explicitly identified elsewhere in the response or supplied context.",
        "- If \"Description\" is in the target list, state wear directly without inventing a cause such as \"from handling\" or \"from prior use.\"",
        "- If \"Description\" is in the target list, state supported facts directly and never narrate the photo-analysis process with wording such as visible, visibly, shown, pictured, photographed, in the photos, or in the provided photos.",
        "- If \"Description\" is in the target list, call a loose item loose instead of saying that no retail box is visible. Do not infer that packaging or accessories are absent merely because they are not pictured.",
        "- Never state or imply that an item was tested, untested, working, functional, operational, powered on, played correctly, or held air unless that exact fact was explicitly supplied in the seller's row note or known run field values.",
        "- For CDs, DVDs, records, and other media, judge condition from the case, inserts, and disc surfaces that are supplied. Do not mention that a playing surface, underside, or other angle was not shown or photographed.",
        "- Never fill an item specific with Tested, Untested, Working, Functional, Operational, Powers On, or an equivalent status unless the seller explicitly supplied it.",
        "- If \"Description\" is in the target list, use a factual seller voice without sales filler such as ideal for, perfect for, great addition, must-have, ready to display, or honest wear.",
        "- If \"Description\" is in the target list, do not reproduce legal notices, care instructions, or full track/content lists unless the seller explicitly requests them.",
        "- If \"Description\" is in the target list, return plain text only. Do not use HTML tags or literal <br> text.",
        "- If \"Description\" is in the target list, do not make negative condition assurances from an absence of visible damage.",
        "- If \"Description\" is in the target list, end it exactly with: See pictures for exact condition.",
    };
    return lines;
}

const std::vector<std::string_view>& presetCategoryAnalysisInstructions()
{
    static const std::vector<std::string_view> lines = {
        "Identify the primary item represented by this row of images and fill the preset category fields from the same image pass.",
        "Complete this single request in two internal phases:",
        "1. Resolve the primary item's identity using the photos and supplied context.",
        "2. Using that resolved identity, inspect every target field one by one, including required, recommended, and optional fields.",
        "Return only the final JSON; do not output the internal phases or working.",
        "Return strict JSON only in this format:",
        "{\"identification\":{\"item_name\":\"...\",\"ebay_search_term\":\"...\",\"ebay_catalog_search_term\":\"...\",\"ebay_title_suggestion\":\"...\",\"fallback_shipping_included_price\":\"xx.xx\",\"identifier_type\":\"upc|gtin|isbn|none\",\"identifier_value\":\"value or empty\",\"upc\":\"digits or empty\",\"product_variant\":\"sealed|complete|incomplete|parts|standard|unknown\",\"visible_measurement\":\"clear ruler or tape measurement, otherwise empty\",\"measurement_confidence\":\"high|medium|low\",\"confidence\":\"high|medium|low\",\"notes\":\"short explanation\"},\"field_values\":{\"Exact Field Name\":\"value or empty string\"}}",
        "",
        "Rules:",
        "- identification must remain consistent with the preset category and known run field values.",
    };
    return lines;
}

const std::vector<std::string_view>& listingTextRefinementRulesBeforeTitle()
{
    static const std::vector<std::string_view> lines = {
        "- Apply the category-specific Markdown instructions to title and search construction.",
        "- Preserve the item's exact identity. Keep supported brand, franchise, character, model, product line, year, edition, size, and identifier details.",
        "- Never replace a specific identity with a generic category word, color, material, or type.",
        "- Do not invent facts or copy unsupported values from the category instructions.",
    };
    return lines;
}

const std::vector<std::string_view>& listingTextRefinementRulesAfterTitle()
{
    static const std::vector<std::string_view> lines = {
        "- ebay_search_term is a concise comparison query, not a listing title. Target 4-7 meaningful terms: brand plus product/model/type and only one or two details that materially change comparable value.",
        "- For apparel, prefer brand, audience, garment type/style, and one size form. Omit fabric percentages, composition lists, measurements, closures, pockets, waist construction, care facts, and duplicate size systems. Include color only when it materially defines the item.",
        "- Preserve an exact model, card number, edition, character, or replacement-part identity when it materially defines comparable value, even when that requires a few additional terms.",
        "- ebay_catalog_search_term should prioritize an exact model, product name, or identifier; otherwise use the most specific supported identity phrase.",
        "- Return the current title or search value unchanged when the verified facts do not support an improvement.",
        "- ebay_listing_description must read as finished seller-authored listing copy, not an analysis of the supplied images.",
        "- Organize ebay_listing_description in buyer-priority order: first what the item is, then its condition, then supported features and included contents.",
        "- Begin directly with the item identity. Do not use a generic \"This is...\" opening.",
        "- Treat current_description_draft as condition evidence to rewrite, not wording to preserve.",
        "- Retain accessories or included pieces that are explicitly identified in the item name, current title, verified fields, or seller instructions.",
        "- State wear directly. Never invent a cause such as \"from handling,\" \"from prior use,\" or similar history that the seller did not provide.",
        "- State supported facts directly. Do not use image-observer wording such as visible, visibly, shown, pictured, photographed, in the photos, or in the provided photos.",
        "- Other than the required final sentence, never refer to photos, images, visual evidence, what can or cannot be seen, or the process used to identify the item.",
        "- When an item is loose, call it loose. Do not say that no retail box is visible or infer that packaging or accessories are absent merely because they are not pictured.",
        "- Do not call an item, outfit, set, bundle, or kit complete unless the seller explicitly confirmed completeness. State the supported included pieces instead.",
        "- Never state or imply that an item was tested, untested, working, functional, operational, powered on, played correctly, or held air unless that exact fact was explicitly supplied by the seller.",
        "- For CDs, DVDs, records, and other media, assess condition from the case, inserts, and disc surfaces that are supplied. Never narrate that a playing surface, underside, or other angle was not shown or photographed.",
        "- Keep the tone factual and compact. Do not use sales language such as ideal for, perfect for, great addition, must-have, ready to display, honest wear, or similar filler.",
        "- Do not reproduce legal notices, care instructions, or full track/content lists unless the seller explicitly asks for them.",
        "- Return plain text only for ebay_listing_description. Do not use HTML tags or literal <br> text.",
        "- Do not make negative condition assurances from an absence of visible damage. State only supported condition findings.",
        "- End ebay_listing_description exactly with: See pictures for exact condition.",
    };
    return lines;
}

const std::vector<std::string_view>& fallbackShippingIncludedPriceRules()
{
    static const std::vector<std::string_view> lines = {
        "- fallback_shipping_included_price: estimated all-in sell price (item + shipping) in USD with two decimals.",
        "- Always return a realistic positive numeric fallback_shipping_included_price greater than 0.00. Do not return 0.00, null, N/A, or an empty string.",
        "- If comps are unavailable or uncertain, provide your best visual estimate anyway using the item, brand, packaging, category, and apparent completeness.",
    };
    return lines;
}

const std::vector<std::string_view>& productVariantAndMeasurementRules()
{
    static const std::vector<std::string_view> lines = {
        "- product_variant describes the photographed listing: use parts for any detached head, arm, door, lid, wheel, panel, accessory, or other isolated component, even when the exact source product is uncertain. Use complete only when the full product and its major components are represented.",
        "- visible_measurement must be empty unless a ruler or tape is physically aligned with the item and the numeric value and unit are clearly readable. Never estimate dimensions from apparent scale.",
        "- When separate photos clearly show multiple measurements, include every supported measurement in visible_measurement as a compact semicolon-separated list. Name each measurement and its method when relevant, such as \"waist 12 in laid flat; outseam 16 in; leg opening 7 in laid flat.\"",
        "- For every reported measurement, the relevant garment or item endpoint and ruler alignment must be directly visible. Never infer a crotch, underarm, waistband, seam, or hem endpoint hidden by folds or surrounding material; omit that measurement while retaining other clear measurements.",
        "- Treat a ruler or tape deliberately placed with its physical zero/end at one edge of the item as starting at zero, even when that zero or part of the item is cropped out of the photo. In that common measurement-photo layout, report the ruler number at the opposite item edge.",
        "- Subtract a starting reading from an ending reading only when both item endpoints are clearly visible at explicit nonzero ruler marks and the ruler's physical zero/end is clearly not aligned with the item. Never manufacture a starting reading from the first visible item/ruler overlap in a cropped photo.",
        "- measurement_confidence applies to the complete visible_measurement value. Use high only when every reported ruler or tape reading is unambiguous; otherwise use medium or low.",
    };
    return lines;
}

/// Collects prompt lines; a block that spans several lines is added as one
/// entry, since the lines are joined with single line breaks anyway.
class Lines {
public:
    Lines& add(std::string_view line)
    {
        lines_.emplace_back(line);
        return *this;
    }
    Lines& add(const std::vector<std::string_view>& lines)
    {
        for (std::string_view line : lines) lines_.emplace_back(line);
        return *this;
    }
    std::string text() const { return text::join(lines_, "\n"); }

private:
    std::vector<std::string> lines_;
};

std::string rowDetails(std::string_view rowNote, std::string_view additionalContextInstructions)
{
    return Lines()
        .add("Row-specific details:")
        .add("- row_note: " + displayValue(rowNote))
        .add("- additional_run_instructions: " + displayValue(additionalContextInstructions))
        .text();
}

std::string rowDetailsWithKnownValues(std::string_view rowNote, std::string_view additionalContextInstructions,
                                      const FieldValues& knownFieldValuesByFieldName)
{
    return Lines()
        .add(rowDetails(rowNote, additionalContextInstructions))
        .add("")
        .add("Known run field values:")
        .add(orderedFieldValueBlock(knownFieldValuesByFieldName))
        .text();
}

std::string runTypeLine(std::string_view runTypeName) { return "Run type: " + std::string(runTypeName); }

} // namespace

std::string PromptSections::combined() const
{
    const std::string prefix = text::trimmed(sharedPrefix);
    const std::string suffix = text::trimmed(dynamicSuffix);
    if (prefix.empty()) return suffix;
    if (suffix.empty()) return prefix;
    return prefix + "\n\n" + suffix;
}

const std::vector<std::string_view>& fallbackShippingIncludedPricePromptRules()
{
    return fallbackShippingIncludedPriceRules();
}

std::string displayValue(std::string_view value)
{
    std::string trimmed = text::trimmed(value);
    return trimmed.empty() ? std::string("(none)") : trimmed;
}

std::string bulletListBlock(const std::vector<std::string>& items)
{
    if (items.empty()) return "- none";
    std::vector<std::string> lines;
    lines.reserve(items.size());
    for (const std::string& item : items) lines.push_back("- " + item);
    return text::join(lines, "\n");
}

std::string orderedFieldValueBlock(const FieldValues& values)
{
    if (values.empty()) return "- none";
    std::vector<std::pair<std::string, std::string>> entries(values.begin(), values.end());
    text::sortLocalizedCaseInsensitive(entries, [](const auto& entry) { return entry.first; });
    std::vector<std::string> lines;
    lines.reserve(entries.size());
    for (const auto& [name, value] : entries) lines.push_back("- " + name + ": " + value);
    return text::join(lines, "\n");
}

std::string fieldValueExtractionRules(std::string_view exactFieldRule, std::string_view descriptionHandlingRule)
{
    return Lines().add(exactFieldRule).add(sharedFieldValueExtractionRules()).add(descriptionHandlingRule).text();
}

PromptSections itemIdentificationPromptSections(std::string_view runTypeName, std::string_view contextMarkdown,
                                                std::string_view rowNote,
                                                std::string_view additionalContextInstructions,
                                                const FieldValues& knownFieldValuesByFieldName)
{
    const std::string prefix = Lines()
                                   .add(runTypeLine(runTypeName))
                                   .add("Context markdown instructions:")
                                   .add(contextMarkdown)
                                   .add("")
                                   .add(itemIdentificationOpening())
                                   .add(fallbackShippingIncludedPriceRules())
                                   .add(itemIdentificationIdentifierRules())
                                   .add(productVariantAndMeasurementRules())
                                   .add(itemIdentificationClosingRules())
                                   .text();
    return {prefix, rowDetailsWithKnownValues(rowNote, additionalContextInstructions, knownFieldValuesByFieldName)};
}

std::string itemIdentificationPrompt(std::string_view runTypeName, std::string_view contextMarkdown,
                                     std::string_view rowNote, std::string_view additionalContextInstructions,
                                     const FieldValues& knownFieldValuesByFieldName)
{
    return itemIdentificationPromptSections(runTypeName, contextMarkdown, rowNote, additionalContextInstructions,
                                            knownFieldValuesByFieldName)
        .combined();
}

PromptSections fastIdentificationPromptSections(std::string_view runTypeName, std::string_view contextMarkdown,
                                                std::string_view rowNote,
                                                std::string_view additionalContextInstructions)
{
    const std::string prefix = Lines()
                                   .add(runTypeLine(runTypeName))
                                   .add("Context markdown instructions:")
                                   .add(contextMarkdown)
                                   .add("")
                                   .add(fastIdentificationOpening())
                                   .add(fallbackShippingIncludedPriceRules())
                                   .add(fastIdentificationRules())
                                   .text();
    return {prefix, rowDetails(rowNote, additionalContextInstructions)};
}

std::string fastIdentificationPrompt(std::string_view runTypeName, std::string_view contextMarkdown,
                                     std::string_view rowNote, std::string_view additionalContextInstructions)
{
    return fastIdentificationPromptSections(runTypeName, contextMarkdown, rowNote, additionalContextInstructions)
        .combined();
}

std::string fieldValueExtractionPrompt(std::string_view itemNameHint, std::string_view searchTermHint,
                                       std::string_view titleHint, std::string_view additionalContextInstructions,
                                       const std::vector<std::string>& cleanedTargetFields,
                                       const FieldValues& lockedFieldValuesByFieldName,
                                       const std::vector<EbayCategoryConditionMetadata>& conditionMetadata,
                                       std::string_view dominantConditionHint)
{
    return Lines()
        .add("Identify missing eBay item specifics from these photos.")
        .add("Return strict JSON only in this format:")
        .add("{\"field_values\":{\"Exact Field Name\":\"value or empty string\"}}")
        .add("")
        .add("Item hints:")
        .add("- item_name: " + displayValue(itemNameHint))
        .add("- ebay_search_term: " + displayValue(searchTermHint))
        .add("- ebay_title_hint: " + displayValue(titleHint))
        .add("- dominant_market_condition: " + displayValue(dominantConditionHint))
        .add("- additional_run_instructions: " + displayValue(additionalContextInstructions))
        .add("")
        .add("Fill only the target field names below:")
        .add(bulletListBlock(cleanedTargetFields))
        .add("")
        .add("Existing field values already set for this listing (catalog-derived or run defaults; preserve these "
             "values):")
        .add(orderedFieldValueBlock(lockedFieldValuesByFieldName))
        .add("")
        .add("eBay condition guidelines (if present):")
        .add(EbayListingMetadataCoordinator::summarizedConditionGuidelines(conditionMetadata))
        .add("")
        .add("Rules:")
        .add(fieldValueExtractionRules(
            "- Use exact field names from the target list.",
            "- If \"Description\" is in the target list, never claim storage history, inclusion or use of a "
            "protective sleeve, holder, case, or top loader, or shipping/packing materials. A container visible in a "
            "photo does not prove that it is included or will be used."))
        .add("- Do not include fields outside target_field names.")
        .text();
}

PromptSections presetCategoryAnalysisPromptSections(std::string_view runTypeName, std::string_view contextMarkdown,
                                                    std::string_view rowNote,
                                                    std::string_view additionalContextInstructions,
                                                    const FieldValues& knownFieldValuesByFieldName,
                                                    std::string_view presetCategoryPath,
                                                    std::string_view presetCategoryID,
                                                    const std::vector<std::string>& cleanedTargetFields,
                                                    const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    const std::string prefix =
        Lines()
            .add(runTypeLine(runTypeName))
            .add("Preset eBay category:")
            .add("- category_path: " + displayValue(presetCategoryPath))
            .add("- category_id: " + displayValue(presetCategoryID))
            .add("")
            .add("Context markdown instructions:")
            .add(contextMarkdown)
            .add("")
            .add("Fill only these listing field names:")
            .add(bulletListBlock(cleanedTargetFields))
            .add("")
            .add("eBay condition guidelines (if present):")
            .add(EbayListingMetadataCoordinator::summarizedConditionGuidelines(conditionMetadata))
            .add("")
            .add(presetCategoryAnalysisInstructions())
            .add(fieldValueExtractionRules(
                "- field_values must use exact field names from the target list only.",
                "- If \"Description\" is in the target list, never claim storage history, inclusion or use of a "
                "protective sleeve, holder, case, or top loader, or shipping/packing materials unless row_note "
                "explicitly states that fact. A container visible in a photo is not enough."))
            .add("- Keep item_name, search phrasing, and title suggestion concise and practical for eBay.")
            .add(fallbackShippingIncludedPriceRules())
            .add("- For consumer products (for example board games), prefer UPC/GTIN for barcode values unless the "
                 "item is clearly a book with an explicit ISBN context.")
            .add(productVariantAndMeasurementRules())
            .text();
    return {prefix, rowDetailsWithKnownValues(rowNote, additionalContextInstructions, knownFieldValuesByFieldName)};
}

std::string presetCategoryAnalysisPrompt(std::string_view runTypeName, std::string_view contextMarkdown,
                                         std::string_view rowNote, std::string_view additionalContextInstructions,
                                         const FieldValues& knownFieldValuesByFieldName,
                                         std::string_view presetCategoryPath, std::string_view presetCategoryID,
                                         const std::vector<std::string>& cleanedTargetFields,
                                         const std::vector<EbayCategoryConditionMetadata>& conditionMetadata)
{
    return presetCategoryAnalysisPromptSections(runTypeName, contextMarkdown, rowNote, additionalContextInstructions,
                                                knownFieldValuesByFieldName, presetCategoryPath, presetCategoryID,
                                                cleanedTargetFields, conditionMetadata)
        .combined();
}

std::string listingTextRefinementPrompt(std::string_view categoryPath, std::string_view categoryID,
                                        std::string_view categoryPolicyMarkdown, std::string_view itemName,
                                        std::string_view currentTitle, std::string_view currentSearchTerm,
                                        std::string_view currentCatalogSearchTerm, std::string_view currentDescription,
                                        std::string_view descriptionInstructions, const FieldValues& fieldValuesByName,
                                        int titleCharacterLimit)
{
    return Lines()
        .add("Write the final listing text after item identification, category selection, and field extraction.")
        .add("Return strict JSON only in this format:")
        .add("{\"ebay_title_suggestion\":\"...\",\"ebay_search_term\":\"...\",\"ebay_catalog_search_term\":\"..."
             "\",\"ebay_listing_description\":\"...\"}")
        .add("")
        .add("Selected eBay category:")
        .add("- category_path: " + displayValue(categoryPath))
        .add("- category_id: " + displayValue(categoryID))
        .add("")
        .add("Current identification text:")
        .add("- item_name: " + displayValue(itemName))
        .add("- current_title: " + displayValue(currentTitle))
        .add("- current_search_term: " + displayValue(currentSearchTerm))
        .add("- current_catalog_search_term: " + displayValue(currentCatalogSearchTerm))
        .add("- current_description_draft: " + displayValue(currentDescription))
        .add("")
        .add("Verified category field values:")
        .add(orderedFieldValueBlock(fieldValuesByName))
        .add("")
        .add("Category-specific Markdown instructions:")
        .add(categoryPolicyMarkdown)
        .add("")
        .add("Listing description instructions:")
        .add(descriptionInstructions)
        .add("")
        .add("Rules:")
        .add(listingTextRefinementRulesBeforeTitle())
        .add("- ebay_title_suggestion must be a natural, readable eBay title no longer than " +
             std::to_string(titleCharacterLimit) + " characters.")
        .add(listingTextRefinementRulesAfterTitle())
        .text();
}

} // namespace quendral::ListingVisionPromptCoordinator
