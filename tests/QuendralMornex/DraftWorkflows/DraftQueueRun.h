#pragma once
// A Draft Builder run of the draft queue's end-to-end tests, through the real
// clients: the answers of the fake OpenAI provider (identification, category,
// field fill, refinement) and of the fake eBay (LEGO category tree, aspects,
// conditions, comparables, listing previews) for two rows, a LEGO brick box
// and a minifigure lot, and the rows themselves with photos on disk.

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayInventoryMapping.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral::test_support {

namespace draft_queue_run {

/// The first row is a brick box, the second a minifigure lot.
inline const char* const queueIdentification[] = {
    R"({"item_name": "LEGO Classic 10696 Medium Creative Brick Box", "ebay_search_term": "lego classic 10696",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box",
  "fallback_shipping_included_price": "39.99", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low",
  "confidence": "high", "notes": "Box and bricks shown."})",
    R"({"item_name": "LEGO Minifigure Lot", "ebay_search_term": "lego minifigure lot",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "LEGO Minifigure Lot of 12",
  "fallback_shipping_included_price": "29.99", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low",
  "confidence": "high", "notes": "Twelve figures."})"};
inline const char* const queueRefinement[] = {
    R"({"ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces",
  "ebay_search_term": "lego classic 10696", "ebay_catalog_search_term": "",
  "ebay_listing_description": "LEGO Classic 10696 with 484 pieces. See pictures for exact condition."})",
    R"({"ebay_title_suggestion": "LEGO Minifigure Lot of 12 Assorted Figures",
  "ebay_search_term": "lego minifigure lot", "ebay_catalog_search_term": "",
  "ebay_listing_description": "Twelve assorted LEGO minifigures. See pictures for exact condition."})"};
inline const char* const queueCategory =
    R"({"category_path": "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets",
  "confidence": "high", "notes": "LEGO."})";
inline const char* const queueFieldFill = R"({"field_values": {"Brand": "LEGO", "LEGO Set Number": "10696",
  "Type": "Minifigure", "Condition": "used", "Description": "LEGO, as shown.",
  "__Quendral Condition Confidence": "High", "__Quendral Condition Evidence": "Bricks show light play wear."}})";

inline std::string queueCategoryTree()
{
    const auto category = [](const std::string& id, const std::string& name) {
        return nlohmann::json{{"categoryId", id}, {"categoryName", name}};
    };
    const nlohmann::json lego = {
        {"category", category("19000", "LEGO Building Toys")},
        {"childCategoryTreeNodes",
         nlohmann::json::array(
             {{{"category", category("19006", "LEGO Sets")}, {"leafCategoryTreeNode", true}},
              {{"category", category("183448", "LEGO Pieces & Parts")}, {"leafCategoryTreeNode", true}}})}};
    const nlohmann::json toys = {
        {"category", category("220", "Toys & Hobbies")},
        {"childCategoryTreeNodes",
         nlohmann::json::array({{{"category", category("183446", "Building Toys")},
                                 {"childCategoryTreeNodes", nlohmann::json::array({lego})}}})}};
    return nlohmann::json{
        {"categoryTreeId", "0"},
        {"categoryTreeVersion", "130"},
        {"rootCategoryNode",
         {{"category", category("0", "Root")}, {"childCategoryTreeNodes", nlohmann::json::array({toys})}}}}
        .dump();
}

} // namespace draft_queue_run

class DraftQueueRun {
public:
    DraftQueueRun(FakeEbayService& ebay, FakeEbayTaxonomy& taxonomy, FakeEbayBrowseCatalog& browse,
                  test::FakeOpenAICompatibleProvider& openAI)
        : ebay(ebay), taxonomy(taxonomy), browse(browse), openAI(openAI)
    {
    }

    /// Scripts every answer the run needs.
    void answer()
    {
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
            const std::string& body = request.body;
            if (body.find("ebay_listing_description") != std::string::npos) {
                return openAI.completion(draft_queue_run::queueRefinement[std::min(refinements++, 1)]);
            }
            if (body.find("field_values") != std::string::npos)
                return openAI.completion(draft_queue_run::queueFieldFill);
            if (body.find("category_path") != std::string::npos)
                return openAI.completion(draft_queue_run::queueCategory);
            return openAI.completion(draft_queue_run::queueIdentification[std::min(identifications++, 1)]);
        });
        taxonomy.setDefaultTree("EBAY_US", "0", "130");
        taxonomy.setTree("0", draft_queue_run::queueCategoryTree());
        taxonomy.setItemAspects("0", "19006", R"({"aspects":[
          {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}}]})");
        taxonomy.setItemAspects("0", "183448", R"({"aspects":[
          {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
          {"localizedAspectName":"Type","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}}]})");
        for (const char* id : {"19006", "183448"}) {
            taxonomy.setConditionPolicy("EBAY_US", id,
                                        std::string(R"({"categoryTreeId":"0","categoryId":")") + id +
                                            R"(","itemConditionRequired":true,"itemConditions":[
              {"conditionId":"1000","conditionDescription":"New"},{"conditionId":"3000","conditionDescription":"Used"}]})");
        }
        taxonomy.setCategorySuggestions(
            "0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})");
        if (!mapping) mapping = std::make_unique<FakeEbayInventoryMapping>(ebay);
        for (int index = 0; index < 5; ++index) {
            browse.addListing({.itemId = "v1|6600" + std::to_string(index) + "|0",
                               .title = "LEGO Classic 10696 Used",
                               .price = std::to_string(25 + index) + ".00",
                               .shippingCostType = "FREE",
                               .categoryId = "19006"});
        }
    }

    /// Two rows of two photos each in the run workspace: the brick box, then the lot.
    static std::vector<Uuid> addRows(AppStore& store, Date now)
    {
        std::vector<ImageRow> rows;
        for (int rowIndex = 0; rowIndex < 2; ++rowIndex) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            for (int photoIndex = 0; photoIndex < 2; ++photoIndex) {
                const std::string name = "queue-" + std::to_string(rowIndex) + "-" + std::to_string(photoIndex) +
                                         ".jpg";
                files::writeAtomically(store.backings().imageFolder / name,
                                       test::jpegPhoto(320, 240, 0.85, 11 + rowIndex * 2 + photoIndex));
                row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
            }
            rows.push_back(row);
        }
        store.photoLibrary()->setRows(rows);
        return {rows[0].id, rows[1].id};
    }

    /// The identification run's lock has ended.
    static bool runFinished(const AppStore& store)
    {
        return std::any_of(store.operationLocks().begin(), store.operationLocks().end(),
                           [](const AppOperationLock& lock) {
                               return lock.kind == AppOperationKind::identificationRun && !lock.isActive();
                           });
    }

private:
    FakeEbayService& ebay;
    FakeEbayTaxonomy& taxonomy;
    FakeEbayBrowseCatalog& browse;
    test::FakeOpenAICompatibleProvider& openAI;
    /// eBay's Inventory Mapping: every task completes without a preview.
    std::unique_ptr<FakeEbayInventoryMapping> mapping;
    int identifications = 0;
    int refinements = 0;
};

} // namespace quendral::test_support
