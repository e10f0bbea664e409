#pragma once
// The saved draft the store benchmarks fill their workspaces with: a desk lamp
// with a full description, ten item specifics and six photos.

#include <string>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral::bench {

inline ListingEditorSnapshot savedDraftBenchmarkSnapshot(int index)
{
    ListingEditorSnapshot s;
    s.title = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index);
    s.sku = "LAMP-" + std::to_string(index);
    s.listPrice = "24.99";
    s.categoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    s.categoryID = std::to_string(112581 + index % 40);
    s.condition = "Used";
    s.conditionDescription = "Light wear to the base, shade without chips or cracks. Works as it should.";
    while (s.description.size() < 2400) {
        s.description += "A solid brass desk lamp with its original green glass shade, rewired and tested. ";
    }
    s.requiredFieldNames = {"Brand", "Type", "Style"};
    s.recommendedFieldNames = {"Color", "Material", "Room", "Shade Color", "Shade Material", "Features", "Finish"};
    for (const auto& name : s.recommendedFieldNames) s.fieldValuesByName[name] = "Value for " + name;
    s.fieldValuesByName["Brand"] = "Acme";
    return s;
}

inline std::vector<SavedDraftImage> savedDraftBenchmarkImages()
{
    std::vector<SavedDraftImage> images;
    for (int i = 0; i < 6; ++i) {
        images.emplace_back(Uuid::random(), "IMG_" + std::to_string(1000 + i) + ".HEIC",
                            Uuid::random().uuidString() + ".jpg", 0);
    }
    return images;
}

} // namespace quendral::bench
