#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace V = ListingVisionPromptCoordinator;

// The whole prompts, as the model receives them, for small fixtures.
const std::string expected_item = R"PROMPT(Run type: Draft Builder
Context markdown instructions:
# Lamps
Prefer brand names.

Identify the primary item represented by this row of images.
Return strict JSON only in this format:
{"item_name":"...","ebay_search_term":"...","ebay_catalog_search_term":"...","ebay_title_suggestion":"...","fallback_shipping_included_price":"xx.xx","identifier_type":"upc|gtin|isbn|none","identifier_value":"value or empty","upc":"digits or empty","product_variant":"sealed|complete|incomplete|parts|standard|unknown","visible_measurement":"clear ruler or tape measurement, otherwise empty","measurement_confidence":"high|medium|low","confidence":"high|medium|low","notes":"short explanation"}
Use concise, practical eBay text:
- ebay_search_term: concise comparison query, normally 4-7 meaningful terms rather than a listing title or item-specifics dump.
- For apparel searches, use brand, audience, garment type/style, and one size form; omit composition percentages, measurements, generic construction features, and duplicate size systems.
- ebay_catalog_search_term: short query specifically for checking whether the item exists in the eBay product catalog.
- ebay_title_suggestion: concise listing title text.
- fallback_shipping_included_price: estimated all-in sell price (item + shipping) in USD with two decimals.
- Always return a realistic positive numeric fallback_shipping_included_price greater than 0.00. Do not return 0.00, null, N/A, or an empty string.
- If comps are unavailable or uncertain, provide your best visual estimate anyway using the item, brand, packaging, category, and apparent completeness.
- identifier_type: choose one of upc, gtin, isbn, none.
- identifier_value: include checksum-valid UPC/EAN/GTIN or ISBN-10/ISBN-13 when clearly readable, otherwise empty string.
- upc: legacy compatibility field; include only when identifier_type is upc or gtin.
- Treat known run field values as user-provided item specifics or item facts. Keep item_name, search phrasing, and title suggestion consistent with them.
- For consumer products (for example board games), prefer UPC/GTIN for barcode values unless the item is clearly a book with an explicit ISBN context.
- product_variant describes the photographed listing: use parts for any detached head, arm, door, lid, wheel, panel, accessory, or other isolated component, even when the exact source product is uncertain. Use complete only when the full product and its major components are represented.
- visible_measurement must be empty unless a ruler or tape is physically aligned with the item and the numeric value and unit are clearly readable. Never estimate dimensions from apparent scale.
- When separate photos clearly show multiple measurements, include every supported measurement in visible_measurement as a compact semicolon-separated list. Name each measurement and its method when relevant, such as "waist 12 in laid flat; outseam 16 in; leg opening 7 in laid flat."
- For every reported measurement, the relevant garment or item endpoint and ruler alignment must be directly visible. Never infer a crotch, underarm, waistband, seam, or hem endpoint hidden by folds or surrounding material; omit that measurement while retaining other clear measurements.
- Treat a ruler or tape deliberately placed with its physical zero/end at one edge of the item as starting at zero, even when that zero or part of the item is cropped out of the photo. In that common measurement-photo layout, report the ruler number at the opposite item edge.
- Subtract a starting reading from an ending reading only when both item endpoints are clearly visible at explicit nonzero ruler marks and the ruler's physical zero/end is clearly not aligned with the item. Never manufacture a starting reading from the first visible item/ruler overlap in a cropped photo.
- measurement_confidence applies to the complete visible_measurement value. Use high only when every reported ruler or tape reading is unambiguous; otherwise use medium or low.
- Never describe the item as tested, untested, working, functional, operational, powered on, playing correctly, or holding air unless the seller supplied that fact in row_note or known run field values.

Row-specific details:
- row_note: brass, 12 in
- additional_run_instructions: (none)

Known run field values:
- Brand: Acme
- color: Red)PROMPT";

const std::string expected_fastPrefix = R"PROMPT(Run type: Fast ID
Context markdown instructions:


Quickly identify the primary item represented by this row of images.
Return strict JSON only in this format:
{"item_name":"...","ebay_search_term":"...","ebay_catalog_search_term":"...","ebay_title_suggestion":"...","fallback_shipping_included_price":"xx.xx","identifier_type":"upc|gtin|isbn|none","identifier_value":"value or empty","upc":"digits or empty","pricing_condition":"new|used|graded|ungraded|unknown","product_variant":"sealed|complete|incomplete|parts|standard|unknown","visible_measurement":"clear ruler or tape measurement, otherwise empty","measurement_confidence":"high|medium|low","estimated_price_low":"xx.xx","estimated_price_high":"yy.yy","confidence":"high|medium|low","notes":"short explanation"}

Rules:
- item_name should be concise and practical.
- ebay_search_term is the optimized product query used to find comparable eBay listings for pricing; write it independently from item_name, which is display text.
- Build ebay_search_term from the strongest supported price-discriminating details, such as brand, product line, model or catalog number, year or set, size, edition, variant, card number, and part type.
- Do not merely copy a broad item_name into ebay_search_term when the photos support a more precise product query.
- Target roughly 4-7 useful search terms. Omit promotional language, cosmetic-condition commentary, generic filler, and details that do not help distinguish comparable value.
- For apparel, prefer brand, audience, garment type/style, and one size form. Omit fabric percentages, composition lists, measurements, closures, pockets, waist construction, care facts, and duplicate size systems. Include color only when it materially defines the item.
- Preserve an exact model, card number, edition, character, or replacement-part identity when it materially defines comparable value, even when that requires a few additional terms.
- ebay_catalog_search_term: short query specifically for checking whether the item exists in the eBay product catalog.
- ebay_title_suggestion: concise listing title text.
- fallback_shipping_included_price: estimated all-in sell price (item + shipping) in USD with two decimals.
- Always return a realistic positive numeric fallback_shipping_included_price greater than 0.00. Do not return 0.00, null, N/A, or an empty string.
- If comps are unavailable or uncertain, provide your best visual estimate anyway using the item, brand, packaging, category, and apparent completeness.
- identifier_type: choose one of upc, gtin, isbn, none.
- identifier_value: include checksum-valid UPC/EAN/GTIN or ISBN-10/ISBN-13 when clearly readable, otherwise empty string.
- upc: legacy compatibility field; include only when identifier_type is upc or gtin.
- pricing_condition describes the photographed item being priced. Use graded or ungraded only for individual trading cards. Use new only when unused or factory-sealed condition is supported. Use used for opened or pre-owned items. Otherwise use unknown.
- product_variant captures a pricing-critical selling state. Use sealed, complete, incomplete, or parts only when the photos or row note support it. Otherwise use standard or unknown.
- Always return both pricing_condition and product_variant. Never omit either key; use unknown when the photos and row note do not support a more specific value.
- Treat a detached head, arm, door, lid, wheel, panel, accessory, or other isolated component as parts even when the exact source product cannot be identified.
- visible_measurement must be empty unless a ruler or tape is physically aligned with the item and the numeric value and unit are clearly readable. Never infer dimensions from apparent scale.
- When separate photos clearly show multiple measurements, include every supported measurement in visible_measurement as a compact semicolon-separated list. Name each measurement and its method when relevant, such as "waist 12 in laid flat; outseam 16 in; leg opening 7 in laid flat."
- For every reported measurement, the relevant garment or item endpoint and ruler alignment must be directly visible. Never infer a crotch, underarm, waistband, seam, or hem endpoint hidden by folds or surrounding material; omit that measurement while retaining other clear measurements.
- Treat a ruler or tape deliberately placed with its physical zero/end at one edge of the item as starting at zero, even when that zero or part of the item is cropped out of the photo. In that common measurement-photo layout, report the ruler number at the opposite item edge.
- Subtract a starting reading from an ending reading only when both item endpoints are clearly visible at explicit nonzero ruler marks and the ruler's physical zero/end is clearly not aligned with the item. Never manufacture a starting reading from the first visible item/ruler overlap in a cropped photo.
- measurement_confidence applies to the complete visible_measurement value. Use high only when every reported ruler or tape reading is unambiguous; otherwise use medium or low.
- Never describe the item as tested, untested, working, functional, operational, powered on, playing correctly, or holding air unless the seller supplied that fact in row_note.
- Preserve verified grading, sealed, complete, incomplete, or parts distinctions in ebay_search_term when they materially affect comparable prices.
- estimated_price_low and estimated_price_high must be a rough eBay sale price range in USD with two decimals.
- If uncertain, widen the range instead of inventing certainty.
- confidence must be one of high, medium, or low.
- notes should be one short reason or caveat.
- Keep item_name, search phrasing, and title suggestion concise and practical for eBay.
- For consumer products (for example board games), prefer UPC/GTIN for barcode values unless the item is clearly a book with an explicit ISBN context.
- Do not include any keys outside the requested JSON object.)PROMPT";

const std::string expected_fastSuffix = R"PROMPT(Row-specific details:
- row_note: (none)
- additional_run_instructions: Price in USD)PROMPT";

const std::string expected_fields = R"PROMPT(Identify missing eBay item specifics from these photos.
Return strict JSON only in this format:
{"field_values":{"Exact Field Name":"value or empty string"}}

Item hints:
- item_name: Brass Lamp
- ebay_search_term: (none)
- ebay_title_hint: Acme Brass Desk Lamp
- dominant_market_condition: (none)
- additional_run_instructions: Keep it short.

Fill only the target field names below:
- Brand
- Color
-  Description 

Existing field values already set for this listing (catalog-derived or run defaults; preserve these values):
- none

eBay condition guidelines (if present):
- New [ID 1000]: Brand-new item.

Rules:
- Use exact field names from the target list.
- Evaluate every target field independently after resolving the item identity.
- Give required, recommended, and optional target fields equal extraction attention. Do not stop after required fields are complete.
- Return every target field exactly once. Use an empty string only after checking the photos and supplied context and finding insufficient support.
- If a field is not visible or uncertain, return an empty string for it.
- Do not invent values.
- Packaging means packaging physically included with this photographed listing, not the package type used when the product was originally sold.
- Return Box for Packaging only when a box is visible in the supplied photos or the seller explicitly says the box is included.
- Return Complete Set for Type only when the supplied photos or seller instructions verify that the included inventory is complete.
- Number of Pieces must describe a verified included-piece count; do not copy the manufacturer's original set count when completeness is uncertain.
- Keep every item-specific value other than Description at 65 characters or fewer.
- When a field has multiple distinct values, separate them with semicolons.
- If "Condition" is in the target list, choose the single best condition label using the provided condition guidelines.
- Determine Condition only from the photographed item's supported state and seller-provided facts. Never copy or infer the item's condition from a dominant market condition.
- Never select New without tags, New other, New with defects, or Open box from AI photo analysis. Leave Condition empty when the allowed values do not include a supported conservative alternative.
- Select New only with positive evidence that the item remains factory sealed or unopened in intact retail packaging.
- Select New with tags only with positive evidence that original retail or hang tags remain attached. A sewn-in manufacturer, size, or care label is not a retail tag.
- For an individual trading card without a readable professional grading-company slab label, set Condition to Ungraded.
- Set Condition to Graded and fill Professional Grader, Grade, or Certification Number only when those values are readable on a professional slab label. Never invent a professional numeric grade from the card's appearance.
- If "Card Condition" is in the target list and the user has not supplied it, infer exactly one Card Condition value from the card's physical condition using the allowed values and help text in the condition guidelines.
- Never return Unknown for Card Condition. Choose the most conservative allowed value supported by the card's corners, edges, surface, centering, creases, bends, staining, and other wear.
- Do not choose Near mint or better merely because damage is not visible; reserve it for photos that positively support fresh-pack-like condition.
- If "Color", "Main Color", or "Primary Color" is in the target list, return exactly one visually dominant color. Do not return comma-separated colors.
- For color fields, choose the color covering the largest visible surface area. Treat small trim, logos, graphics, shadows, handles, labels, or accents as secondary.
- For color fields, use Multicolor only when no single color clearly dominates, such as balanced color blocking, rainbow patterns, all-over multicolor prints, or mixed lots.
- If "Description" is in the target list, write seller-ready copy in buyer-priority order: first what the item is, then its condition, then supported features and included contents.
- If "Description" is in the target list, follow the additional_run_instructions that control description detail and structure.
- If "Description" is in the target list, begin directly with the item identity instead of a generic "This is..." opening.
- If "Description" is in the target list, retain accessories or included pieces explicitly identified elsewhere in the response or supplied context.
- If "Description" is in the target list, state wear directly without inventing a cause such as "from handling" or "from prior use."
- If "Description" is in the target list, state supported facts directly and never narrate the photo-analysis process with wording such as visible, visibly, shown, pictured, photographed, in the photos, or in the provided photos.
- If "Description" is in the target list, call a loose item loose instead of saying that no retail box is visible. Do not infer that packaging or accessories are absent merely because they are not pictured.
- Never state or imply that an item was tested, untested, working, functional, operational, powered on, played correctly, or held air unless that exact fact was explicitly supplied in the seller's row note or known run field values.
- For CDs, DVDs, records, and other media, judge condition from the case, inserts, and disc surfaces that are supplied. Do not mention that a playing surface, underside, or other angle was not shown or photographed.
- Never fill an item specific with Tested, Untested, Working, Functional, Operational, Powers On, or an equivalent status unless the seller explicitly supplied it.
- If "Description" is in the target list, use a factual seller voice without sales filler such as ideal for, perfect for, great addition, must-have, ready to display, or honest wear.
- If "Description" is in the target list, do not reproduce legal notices, care instructions, or full track/content lists unless the seller explicitly requests them.
- If "Description" is in the target list, return plain text only. Do not use HTML tags or literal <br> text.
- If "Description" is in the target list, do not make negative condition assurances from an absence of visible damage.
- If "Description" is in the target list, end it exactly with: See pictures for exact condition.
- If "Description" is in the target list, never claim storage history, inclusion or use of a protective sleeve, holder, case, or top loader, or shipping/packing materials. A container visible in a photo does not prove that it is included or will be used.
- Do not include fields outside target_field names.)PROMPT";

const std::string expected_preset = R"PROMPT(Run type: Draft Builder
Preset eBay category:
- category_path: Home & Garden \ Lamps
- category_id: (none)

Context markdown instructions:
Use brand names.

Fill only these listing field names:
- none

eBay condition guidelines (if present):
- none

Identify the primary item represented by this row of images and fill the preset category fields from the same image pass.
Complete this single request in two internal phases:
1. Resolve the primary item's identity using the photos and supplied context.
2. Using that resolved identity, inspect every target field one by one, including required, recommended, and optional fields.
Return only the final JSON; do not output the internal phases or working.
Return strict JSON only in this format:
{"identification":{"item_name":"...","ebay_search_term":"...","ebay_catalog_search_term":"...","ebay_title_suggestion":"...","fallback_shipping_included_price":"xx.xx","identifier_type":"upc|gtin|isbn|none","identifier_value":"value or empty","upc":"digits or empty","product_variant":"sealed|complete|incomplete|parts|standard|unknown","visible_measurement":"clear ruler or tape measurement, otherwise empty","measurement_confidence":"high|medium|low","confidence":"high|medium|low","notes":"short explanation"},"field_values":{"Exact Field Name":"value or empty string"}}

Rules:
- identification must remain consistent with the preset category and known run field values.
- field_values must use exact field names from the target list only.
- Evaluate every target field independently after resolving the item identity.
- Give required, recommended, and optional target fields equal extraction attention. Do not stop after required fields are complete.
- Return every target field exactly once. Use an empty string only after checking the photos and supplied context and finding insufficient support.
- If a field is not visible or uncertain, return an empty string for it.
- Do not invent values.
- Packaging means packaging physically included with this photographed listing, not the package type used when the product was originally sold.
- Return Box for Packaging only when a box is visible in the supplied photos or the seller explicitly says the box is included.
- Return Complete Set for Type only when the supplied photos or seller instructions verify that the included inventory is complete.
- Number of Pieces must describe a verified included-piece count; do not copy the manufacturer's original set count when completeness is uncertain.
- Keep every item-specific value other than Description at 65 characters or fewer.
- When a field has multiple distinct values, separate them with semicolons.
- If "Condition" is in the target list, choose the single best condition label using the provided condition guidelines.
- Determine Condition only from the photographed item's supported state and seller-provided facts. Never copy or infer the item's condition from a dominant market condition.
- Never select New without tags, New other, New with defects, or Open box from AI photo analysis. Leave Condition empty when the allowed values do not include a supported conservative alternative.
- Select New only with positive evidence that the item remains factory sealed or unopened in intact retail packaging.
- Select New with tags only with positive evidence that original retail or hang tags remain attached. A sewn-in manufacturer, size, or care label is not a retail tag.
- For an individual trading card without a readable professional grading-company slab label, set Condition to Ungraded.
- Set Condition to Graded and fill Professional Grader, Grade, or Certification Number only when those values are readable on a professional slab label. Never invent a professional numeric grade from the card's appearance.
- If "Card Condition" is in the target list and the user has not supplied it, infer exactly one Card Condition value from the card's physical condition using the allowed values and help text in the condition guidelines.
- Never return Unknown for Card Condition. Choose the most conservative allowed value supported by the card's corners, edges, surface, centering, creases, bends, staining, and other wear.
- Do not choose Near mint or better merely because damage is not visible; reserve it for photos that positively support fresh-pack-like condition.
- If "Color", "Main Color", or "Primary Color" is in the target list, return exactly one visually dominant color. Do not return comma-separated colors.
- For color fields, choose the color covering the largest visible surface area. Treat small trim, logos, graphics, shadows, handles, labels, or accents as secondary.
- For color fields, use Multicolor only when no single color clearly dominates, such as balanced color blocking, rainbow patterns, all-over multicolor prints, or mixed lots.
- If "Description" is in the target list, write seller-ready copy in buyer-priority order: first what the item is, then its condition, then supported features and included contents.
- If "Description" is in the target list, follow the additional_run_instructions that control description detail and structure.
- If "Description" is in the target list, begin directly with the item identity instead of a generic "This is..." opening.
- If "Description" is in the target list, retain accessories or included pieces explicitly identified elsewhere in the response or supplied context.
- If "Description" is in the target list, state wear directly without inventing a cause such as "from handling" or "from prior use."
- If "Description" is in the target list, state supported facts directly and never narrate the photo-analysis process with wording such as visible, visibly, shown, pictured, photographed, in the photos, or in the provided photos.
- If "Description" is in the target list, call a loose item loose instead of saying that no retail box is visible. Do not infer that packaging or accessories are absent merely because they are not pictured.
- Never state or imply that an item was tested, untested, working, functional, operational, powered on, played correctly, or held air unless that exact fact was explicitly supplied in the seller's row note or known run field values.
- For CDs, DVDs, records, and other media, judge condition from the case, inserts, and disc surfaces that are supplied. Do not mention that a playing surface, underside, or other angle was not shown or photographed.
- Never fill an item specific with Tested, Untested, Working, Functional, Operational, Powers On, or an equivalent status unless the seller explicitly supplied it.
- If "Description" is in the target list, use a factual seller voice without sales filler such as ideal for, perfect for, great addition, must-have, ready to display, or honest wear.
- If "Description" is in the target list, do not reproduce legal notices, care instructions, or full track/content lists unless the seller explicitly requests them.
- If "Description" is in the target list, return plain text only. Do not use HTML tags or literal <br> text.
- If "Description" is in the target list, do not make negative condition assurances from an absence of visible damage.
- If "Description" is in the target list, end it exactly with: See pictures for exact condition.
- If "Description" is in the target list, never claim storage history, inclusion or use of a protective sleeve, holder, case, or top loader, or shipping/packing materials unless row_note explicitly states that fact. A container visible in a photo is not enough.
- Keep item_name, search phrasing, and title suggestion concise and practical for eBay.
- fallback_shipping_included_price: estimated all-in sell price (item + shipping) in USD with two decimals.
- Always return a realistic positive numeric fallback_shipping_included_price greater than 0.00. Do not return 0.00, null, N/A, or an empty string.
- If comps are unavailable or uncertain, provide your best visual estimate anyway using the item, brand, packaging, category, and apparent completeness.
- For consumer products (for example board games), prefer UPC/GTIN for barcode values unless the item is clearly a book with an explicit ISBN context.
- product_variant describes the photographed listing: use parts for any detached head, arm, door, lid, wheel, panel, accessory, or other isolated component, even when the exact source product is uncertain. Use complete only when the full product and its major components are represented.
- visible_measurement must be empty unless a ruler or tape is physically aligned with the item and the numeric value and unit are clearly readable. Never estimate dimensions from apparent scale.
- When separate photos clearly show multiple measurements, include every supported measurement in visible_measurement as a compact semicolon-separated list. Name each measurement and its method when relevant, such as "waist 12 in laid flat; outseam 16 in; leg opening 7 in laid flat."
- For every reported measurement, the relevant garment or item endpoint and ruler alignment must be directly visible. Never infer a crotch, underarm, waistband, seam, or hem endpoint hidden by folds or surrounding material; omit that measurement while retaining other clear measurements.
- Treat a ruler or tape deliberately placed with its physical zero/end at one edge of the item as starting at zero, even when that zero or part of the item is cropped out of the photo. In that common measurement-photo layout, report the ruler number at the opposite item edge.
- Subtract a starting reading from an ending reading only when both item endpoints are clearly visible at explicit nonzero ruler marks and the ruler's physical zero/end is clearly not aligned with the item. Never manufacture a starting reading from the first visible item/ruler overlap in a cropped photo.
- measurement_confidence applies to the complete visible_measurement value. Use high only when every reported ruler or tape reading is unambiguous; otherwise use medium or low.

Row-specific details:
- row_note: Lamp shade included
- additional_run_instructions: (none)

Known run field values:
- Style: Modern)PROMPT";

const std::string expected_text =
    R"PROMPT(Write the final listing text after item identification, category selection, and field extraction.
Return strict JSON only in this format:
{"ebay_title_suggestion":"...","ebay_search_term":"...","ebay_catalog_search_term":"...","ebay_listing_description":"..."}

Selected eBay category:
- category_path: Home \ Lamps
- category_id: 112581

Current identification text:
- item_name: Brass Lamp
- current_title: (none)
- current_search_term: brass lamp
- current_catalog_search_term: (none)
- current_description_draft: Brass lamp.

Verified category field values:
- Brand: Acme

Category-specific Markdown instructions:


Listing description instructions:
Keep it short.

Rules:
- Apply the category-specific Markdown instructions to title and search construction.
- Preserve the item's exact identity. Keep supported brand, franchise, character, model, product line, year, edition, size, and identifier details.
- Never replace a specific identity with a generic category word, color, material, or type.
- Do not invent facts or copy unsupported values from the category instructions.
- ebay_title_suggestion must be a natural, readable eBay title no longer than 60 characters.
- ebay_search_term is a concise comparison query, not a listing title. Target 4-7 meaningful terms: brand plus product/model/type and only one or two details that materially change comparable value.
- For apparel, prefer brand, audience, garment type/style, and one size form. Omit fabric percentages, composition lists, measurements, closures, pockets, waist construction, care facts, and duplicate size systems. Include color only when it materially defines the item.
- Preserve an exact model, card number, edition, character, or replacement-part identity when it materially defines comparable value, even when that requires a few additional terms.
- ebay_catalog_search_term should prioritize an exact model, product name, or identifier; otherwise use the most specific supported identity phrase.
- Return the current title or search value unchanged when the verified facts do not support an improvement.
- ebay_listing_description must read as finished seller-authored listing copy, not an analysis of the supplied images.
- Organize ebay_listing_description in buyer-priority order: first what the item is, then its condition, then supported features and included contents.
- Begin directly with the item identity. Do not use a generic "This is..." opening.
- Treat current_description_draft as condition evidence to rewrite, not wording to preserve.
- Retain accessories or included pieces that are explicitly identified in the item name, current title, verified fields, or seller instructions.
- State wear directly. Never invent a cause such as "from handling," "from prior use," or similar history that the seller did not provide.
- State supported facts directly. Do not use image-observer wording such as visible, visibly, shown, pictured, photographed, in the photos, or in the provided photos.
- Other than the required final sentence, never refer to photos, images, visual evidence, what can or cannot be seen, or the process used to identify the item.
- When an item is loose, call it loose. Do not say that no retail box is visible or infer that packaging or accessories are absent merely because they are not pictured.
- Do not call an item, outfit, set, bundle, or kit complete unless the seller explicitly confirmed completeness. State the supported included pieces instead.
- Never state or imply that an item was tested, untested, working, functional, operational, powered on, played correctly, or held air unless that exact fact was explicitly supplied by the seller.
- For CDs, DVDs, records, and other media, assess condition from the case, inserts, and disc surfaces that are supplied. Never narrate that a playing surface, underside, or other angle was not shown or photographed.
- Keep the tone factual and compact. Do not use sales language such as ideal for, perfect for, great addition, must-have, ready to display, honest wear, or similar filler.
- Do not reproduce legal notices, care instructions, or full track/content lists unless the seller explicitly asks for them.
- Return plain text only for ebay_listing_description. Do not use HTML tags or literal <br> text.
- Do not make negative condition assurances from an absence of visible damage. State only supported condition findings.
- End ebay_listing_description exactly with: See pictures for exact condition.)PROMPT";

EbayCategoryConditionMetadata newCondition()
{
    EbayCategoryConditionMetadata condition;
    condition.conditionID = "1000";
    condition.conditionDescription = "New";
    condition.conditionHelpText = "Brand-new item.";
    return condition;
}

TEST(ListingVisionPromptCoordinatorTest, ItemIdentificationPrompt)
{
    const V::PromptSections sections = V::itemIdentificationPromptSections(
        "Draft Builder", "# Lamps\nPrefer brand names.", "  brass, 12 in  ", "", {{"color", "Red"}, {"Brand", "Acme"}});
    EXPECT_EQ(sections.combined(), expected_item);
    EXPECT_EQ(V::itemIdentificationPrompt("Draft Builder", "# Lamps\nPrefer brand names.", "  brass, 12 in  ", "",
                                          {{"color", "Red"}, {"Brand", "Acme"}}),
              expected_item);
    EXPECT_EQ(sections.dynamicSuffix, "Row-specific details:\n- row_note: brass, 12 in\n"
                                      "- additional_run_instructions: (none)\n\nKnown run field values:\n"
                                      "- Brand: Acme\n- color: Red");
    EXPECT_EQ(sections.sharedPrefix.rfind("Run type: Draft Builder\nContext markdown instructions:\n# Lamps\n", 0), 0u);
}

TEST(ListingVisionPromptCoordinatorTest, FastIdentificationPrompt)
{
    const V::PromptSections sections = V::fastIdentificationPromptSections("Fast ID", "", "", " Price in USD ");
    EXPECT_EQ(sections.sharedPrefix, expected_fastPrefix);
    EXPECT_EQ(sections.dynamicSuffix, expected_fastSuffix);
    // An empty context leaves its empty line, followed by the empty line before the opening.
    EXPECT_NE(sections.sharedPrefix.find("Context markdown instructions:\n\n\nQuickly identify"), std::string::npos);
    EXPECT_EQ(V::fastIdentificationPrompt("Fast ID", "", "", " Price in USD "),
              expected_fastPrefix + "\n\n" + expected_fastSuffix);
}

TEST(ListingVisionPromptCoordinatorTest, FieldValueExtractionPrompt)
{
    const std::string prompt = V::fieldValueExtractionPrompt("Brass Lamp", "", " Acme Brass Desk Lamp ",
                                                             "Keep it short.", {"Brand", "Color", " Description "}, {},
                                                             {newCondition()}, "");
    EXPECT_EQ(prompt, expected_fields);
    const std::string empty = V::fieldValueExtractionPrompt("", "", "", "", {}, {}, {}, "");
    EXPECT_NE(empty.find("Fill only the target field names below:\n- none\n"), std::string::npos);
    EXPECT_NE(empty.find("preserve these values):\n- none\n"), std::string::npos);
    EXPECT_NE(empty.find("eBay condition guidelines (if present):\n- none\n"), std::string::npos);
    EXPECT_NE(empty.find("- item_name: (none)\n"), std::string::npos);
    EXPECT_NE(empty.find("will be used.\n- Do not include fields outside target_field names."), std::string::npos);
}

TEST(ListingVisionPromptCoordinatorTest, PresetCategoryAnalysisPrompt)
{
    const V::PromptSections sections = V::presetCategoryAnalysisPromptSections(
        "Draft Builder", "Use brand names.", "Lamp shade included", "", {{"Style", "Modern"}}, "Home & Garden \\ Lamps",
        "", {}, {});
    EXPECT_EQ(sections.combined(), expected_preset);
    EXPECT_NE(sections.sharedPrefix.find("- category_id: (none)\n"), std::string::npos);
    EXPECT_NE(sections.sharedPrefix.find("Fill only these listing field names:\n- none\n"), std::string::npos);
    EXPECT_EQ(V::presetCategoryAnalysisPrompt("Draft Builder", "Use brand names.", "Lamp shade included", "",
                                              {{"Style", "Modern"}}, "Home & Garden \\ Lamps", "", {}, {}),
              expected_preset);
}

TEST(ListingVisionPromptCoordinatorTest, ListingTextRefinementPrompt)
{
    EXPECT_EQ(V::listingTextRefinementPrompt("Home \\ Lamps", "112581", "", "Brass Lamp", "", "brass lamp", "",
                                             "Brass lamp.\n", "Keep it short.", {{"Brand", "Acme"}}, 60),
              expected_text);
    const std::string defaults = V::listingTextRefinementPrompt("", "", "", "", "", "", "", "", "", {});
    EXPECT_NE(defaults.find("no longer than 80 characters."), std::string::npos);
    EXPECT_NE(defaults.find("Verified category field values:\n- none\n"), std::string::npos);
}

TEST(ListingVisionPromptCoordinatorTest, BuildingBlocks)
{
    EXPECT_EQ(V::displayValue(" \n \t"), "(none)");
    EXPECT_EQ(V::displayValue(" Acme "), "Acme");
    EXPECT_EQ(V::orderedFieldValueBlock({{"color", "Red"}, {"Brand", "Acme"}}), "- Brand: Acme\n- color: Red");
    EXPECT_EQ(V::orderedFieldValueBlock({{"Size", " M "}}), "- Size:  M ");
    EXPECT_EQ(V::orderedFieldValueBlock({}), "- none");
    EXPECT_EQ(V::bulletListBlock({" padded "}), "-  padded ");
    EXPECT_EQ(V::bulletListBlock({}), "- none");
    EXPECT_EQ((V::PromptSections{"", "\n\n  row part\n"}).combined(), "row part");
    EXPECT_EQ((V::PromptSections{" shared ", ""}).combined(), "shared");
    EXPECT_EQ((V::PromptSections{" ", "\n"}).combined(), "");
    EXPECT_EQ(V::fallbackShippingIncludedPricePromptRules().size(), 3u);

    const std::string rules = V::fieldValueExtractionRules("FIRST", "LAST");
    EXPECT_EQ(std::count(rules.begin(), rules.end(), '\n'), 40);
    EXPECT_EQ(rules.rfind("FIRST\n- Evaluate every target field independently", 0), 0u);
    EXPECT_EQ(rules.substr(rules.size() - 5), "\nLAST");
}

TEST(ListingVisionPromptCoordinatorTest, SystemPrompts)
{
    EXPECT_EQ(V::itemIdentificationSystemPrompt,
              "You identify products and collectibles from user-supplied images.\nDistinguish a complete product from "
              "an isolated replacement part or detached component.\nFollow context and return only the requested JSON "
              "object.");
    EXPECT_EQ(
        V::categorySelectionSystemPrompt,
        "You select the best eBay category from a supplied list of valid options.\nRespond with strict JSON only.");
    for (std::string_view prompt : {V::itemIdentificationSystemPrompt, V::fastIdentificationSystemPrompt,
                                    V::presetCategoryAnalysisSystemPrompt, V::fieldValueExtractionSystemPrompt,
                                    V::categorySelectionSystemPrompt, V::listingTextRefinementSystemPrompt}) {
        EXPECT_NE(prompt.back(), '\n');
    }
}

} // namespace
} // namespace quendral
