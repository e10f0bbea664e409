#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

void to_json(Json& json, const EbayCategoryOption& value)
{
    json = JsonWriter().set("categoryID", value.categoryID).set("categoryPath", value.categoryPath).take();
}

void from_json(const Json& json, EbayCategoryOption& value)
{
    JsonReader r(json);
    value.categoryID = r.required<std::string>("categoryID");
    value.categoryPath = r.required<std::string>("categoryPath");
}

std::vector<std::string> EbayCategoryHierarchySnapshot::leafCategoryPaths() const
{
    std::vector<std::string> paths;
    paths.reserve(leafCategories.size());
    for (const auto& leaf : leafCategories) paths.push_back(leaf.categoryPath);
    return paths;
}

std::string readableCategoryPath(std::string_view path)
{
    if (text::contains(path, " \\ ")) return text::replacingAll(path, " \\ ", " > ");
    if (text::contains(path, "\\")) return text::replacingAll(path, "\\", " > ");
    std::string readable;
    readable.reserve(path.size());
    for (std::size_t index = 0; index < path.size(); ++index) {
        const bool separates = path[index] == ':' && index > 0 && index + 1 < path.size() && path[index - 1] != ' ' &&
                               path[index + 1] != ' ';
        if (separates)
            readable += " > ";
        else
            readable += path[index];
    }
    return readable;
}

} // namespace quendral
