#include "QuendralWorkflowCore/DraftLists/PublishedDraftDetailPresenters.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral::PublishedDraftDetailPresenters {

std::optional<Uuid> shownRecordID(const std::vector<Uuid>& filteredRecordIDs, const std::optional<Uuid>& selectedID)
{
    if (selectedID &&
        std::find(filteredRecordIDs.begin(), filteredRecordIDs.end(), *selectedID) != filteredRecordIDs.end()) {
        return selectedID;
    }
    if (filteredRecordIDs.empty()) return std::nullopt;
    return filteredRecordIDs.front();
}

EmptyDetailText emptyDetailText(bool historyIsEmpty)
{
    if (historyIsEmpty) return {.title = "Select Listing", .message = "Choose a published listing to preview."};
    return {.title = "No Matching Listing",
            .message = "Adjust the current list filters to preview a published listing."};
}

std::string displayField(std::string_view value)
{
    std::string trimmed = text::trimmed(value);
    return trimmed.empty() ? std::string("-") : trimmed;
}

std::optional<Url> viewableListingURL(const PublishedDraftRecord& record)
{
    const auto latest = record.latestPublishEvent();
    if (!latest || !latest->listingURL) return std::nullopt;
    const Url& url = *latest->listingURL;
    if (url.scheme() != "https" || url.host().empty()) return std::nullopt;
    return url;
}

std::optional<std::string> latestUploadLogPath(const PublishedDraftRecord& record)
{
    const auto latest = record.latestPublishEvent();
    if (!latest || !latest->uploadLogPath) return std::nullopt;
    std::string path = text::trimmed(*latest->uploadLogPath);
    if (path.empty()) return std::nullopt;
    return path;
}

std::vector<DetailRow> snapshotRows(const PublishedDraftRecord& record)
{
    const ListingEditorSnapshot& snapshot = record.editorSnapshot;
    return {{"Title", record.listPaneDisplayTitle()},
            {"SKU", displayField(snapshot.sku)},
            {"Price", displayField(snapshot.listPrice)},
            {"Category", displayField(snapshot.categoryPath)},
            {"Category ID", displayField(snapshot.categoryID)},
            {"Condition", displayField(snapshot.condition)},
            {"Identifier Type", displayField(snapshot.identifierType)},
            {"Identifier Value", displayField(snapshot.identifierValue)}};
}

namespace {

/// One item specific name with what its place in the list is decided by.
struct PublishedDraftSpecificName {
    std::string name;
    std::string displayText;
    bool isReserved = false;
};

std::vector<PublishedDraftSpecificName> publishedDraftSpecificNames(const ListingEditorSnapshot& snapshot)
{
    std::vector<PublishedDraftSpecificName> names;
    names.reserve(snapshot.fieldValuesByName.size());
    for (const auto& [name, value] : snapshot.fieldValuesByName) {
        auto label = EbayDraftPublishFieldKey::displayLabel(name);
        const bool isReserved = label.has_value();
        names.push_back({.name = name, .displayText = label ? std::move(*label) : name, .isReserved = isReserved});
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const PublishedDraftSpecificName& a, const PublishedDraftSpecificName& b) {
                         if (a.isReserved != b.isReserved) return b.isReserved;
                         if (const int order = text::localizedCaseInsensitiveCompare(a.displayText, b.displayText))
                             return order < 0;
                         return text::localizedCaseInsensitiveCompare(a.name, b.name) < 0;
                     });
    return names;
}

} // namespace

std::vector<std::string> itemSpecificFieldNames(const ListingEditorSnapshot& snapshot)
{
    std::vector<std::string> names;
    for (auto& entry : publishedDraftSpecificNames(snapshot)) names.push_back(std::move(entry.name));
    return names;
}

std::vector<DetailRow> itemSpecificRows(const ListingEditorSnapshot& snapshot)
{
    std::vector<DetailRow> rows;
    for (auto& entry : publishedDraftSpecificNames(snapshot)) {
        rows.push_back(
            {.title = std::move(entry.displayText), .value = displayField(snapshot.fieldValuesByName.at(entry.name))});
    }
    return rows;
}

std::vector<DetailRow> listingRows(const PublishedDraftRecord& record)
{
    const auto latest = record.latestPublishEvent();
    if (!latest) return {};
    std::vector<DetailRow> rows;
    rows.push_back({"Published at", date::formatMediumDateShortTime(latest->publishedAt, locale::currentLocale())});
    if (latest->environment == EbayEnvironment::sandbox) rows.push_back({"Environment", "Sandbox (Dev)"});
    rows.push_back({"eBay Item ID", displayField(latest->listingID)});
    return rows;
}

std::optional<std::filesystem::path> imageFile(const SavedDraftImage& image, const std::filesystem::path& folder)
{
    return storedImageFilePath(folder, image.storedFilename);
}

std::vector<SavedDraftImage> existingImages(const std::vector<SavedDraftImage>& images,
                                            const std::filesystem::path& folder)
{
    std::vector<SavedDraftImage> kept;
    for (const SavedDraftImage& image : images) {
        const auto file = imageFile(image, folder);
        if (file && files::exists(*file)) kept.push_back(image);
    }
    return kept;
}

std::unordered_set<std::string> existingFileNames(const std::filesystem::path& folder, bool* holdsLinks)
{
    if (holdsLinks) *holdsLinks = false;
    std::unordered_set<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return names;
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        // The listing tells a link from a file without a look of its own; only a link needs one.
        std::error_code linkError;
        const bool isLink = it->is_symlink(linkError);
        if (holdsLinks && (linkError || isLink)) *holdsLinks = true;
        if (!linkError && isLink && !files::exists(it->path())) continue;
        names.insert(it->path().filename().string());
    }
    return names;
}

std::vector<SavedDraftImage> existingImages(const std::vector<SavedDraftImage>& images,
                                            const std::unordered_set<std::string>& existingNames)
{
    std::vector<SavedDraftImage> kept;
    for (const SavedDraftImage& image : images) {
        // A refused name counts as missing, as it does when looked up one by one.
        if (storedImageFilePath({}, image.storedFilename) && existingNames.contains(image.storedFilename))
            kept.push_back(image);
    }
    return kept;
}

std::optional<SavedDraftImage> previewImage(const std::vector<SavedDraftImage>& images,
                                            const std::optional<Uuid>& chosenImageID)
{
    if (chosenImageID) {
        const auto chosen = std::find_if(images.begin(), images.end(),
                                         [&](const SavedDraftImage& image) { return image.id == *chosenImageID; });
        if (chosen != images.end()) return *chosen;
    }
    if (images.empty()) return std::nullopt;
    return images.front();
}

std::optional<PhotoViewerContext> lightboxContext(const std::vector<SavedDraftImage>& images,
                                                  const std::filesystem::path& folder, const Uuid& initialImageID)
{
    std::vector<Uuid> shownIDs;
    std::vector<PhotoViewerItem> items;
    for (const SavedDraftImage& image : images) {
        const auto file = imageFile(image, folder);
        if (!file) continue;
        shownIDs.push_back(image.id);
        items.push_back({.id = image.id,
                         .imageFilePath = *file,
                         .rotationDegrees = static_cast<double>(image.rotationDegrees),
                         .isPrimary = items.empty(),
                         .caption = {}});
    }
    if (items.empty()) return std::nullopt;
    std::optional<int> initialIndex;
    for (std::size_t index = 0; index < items.size(); ++index) {
        items[index].caption = PostRunDraftPresenters::previewImageCaption(items[index].id, shownIDs);
        if (!initialIndex && items[index].id == initialImageID) initialIndex = static_cast<int>(index);
    }
    return PhotoViewerContext(std::string(lightboxTitle), std::move(items), initialIndex.value_or(0));
}

} // namespace quendral::PublishedDraftDetailPresenters
