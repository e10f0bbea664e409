#include "QuendralDomain/Drafts/DraftRecordDomain.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string draftDisplayTitle(std::string_view snapshotTitle, std::string_view identifiedItem)
{
    std::string title = text::trimmed(snapshotTitle);
    if (!title.empty()) return title;
    title = text::trimmed(identifiedItem);
    if (!title.empty()) return title;
    return "Untitled Draft";
}

// ---------------------------------------------------------------------------
// Saved drafts

SavedDraftVersionSnapshot::SavedDraftVersionSnapshot() : SavedDraftVersionSnapshot(ListingEditorSnapshot{}) {}

SavedDraftVersionSnapshot::SavedDraftVersionSnapshot(ListingEditorSnapshot snapshot)
    : decoded_(std::make_shared<const ListingEditorSnapshot>(std::move(snapshot)))
{
}

ListingEditorSnapshot SavedDraftVersionSnapshot::decoded() const
{
    if (decoded_) return *decoded_;
    return Json(*this).get<ListingEditorSnapshot>();
}

bool operator==(const SavedDraftVersionSnapshot& a, const SavedDraftVersionSnapshot& b)
{
    // The encoded text is what a write gives the content, so equal texts are equal content.
    if (a.isEncoded() && b.isEncoded())
        return a.title_ == b.title_ && *a.encoded_ == *b.encoded_ && *a.description_ == *b.description_;
    if (!a.isEncoded() && !b.isEncoded()) return *a.decoded_ == *b.decoded_;
    return a.isEncoded() ? *b.decoded_ == a : *a.decoded_ == b;
}

bool operator==(const SavedDraftVersionSnapshot& a, const ListingEditorSnapshot& b)
{
    if (!a.isEncoded()) return *a.decoded_ == b;
    return a.title_ == b.title && a.description_->size() == b.description.size() && a.decoded() == b;
}

void to_json(nlohmann::json& json, const SavedDraftVersionSnapshot& value)
{
    if (!value.isEncoded()) {
        json = *value.decoded_;
        return;
    }
    json = parseJson(*value.encoded_);
    json["title"] = value.title_;
    json["description"] = *value.description_;
}

void from_json(const nlohmann::json& json, SavedDraftVersionSnapshot& value)
{
    value = SavedDraftVersionSnapshot(json.get<ListingEditorSnapshot>());
}

namespace {

/// `text` as held already by a version in `held`, or held from now on.
std::shared_ptr<const std::string> sharedVersionText(std::vector<std::shared_ptr<const std::string>>& held,
                                                     std::string text)
{
    const auto found = std::find_if(held.begin(), held.end(),
                                    [&](const std::shared_ptr<const std::string>& kept) { return *kept == text; });
    if (found != held.end()) return *found;
    return held.emplace_back(std::make_shared<const std::string>(std::move(text)));
}

/// Takes the string under `key` out of `json`.
std::string takenJsonString(Json& json, std::string_view key)
{
    const Json::iterator found = json.find(key);
    std::string text = std::move(found->get_ref<std::string&>());
    json.erase(found);
    return text;
}

} // namespace

void keepSavedDraftVersionsEncoded(SavedListingDraft& draft, nlohmann::json* writtenVersionHistory)
{
    std::vector<std::shared_ptr<const std::string>> descriptions;
    std::vector<std::shared_ptr<const std::string>> rests;
    for (std::size_t index = 0; index < draft.versionHistory.size(); ++index) {
        SavedDraftVersionSnapshot& kept = draft.versionHistory[index].snapshot;
        if (kept.isEncoded()) continue;
        Json own;
        Json& json = writtenVersionHistory ? writtenVersionHistory->at(index).at("snapshot") : (own = *kept.decoded_);
        kept.title_ = takenJsonString(json, "title");
        kept.description_ = sharedVersionText(descriptions, takenJsonString(json, "description"));
        kept.encoded_ = sharedVersionText(rests, compact(json));
        kept.decoded_.reset();
    }
}

void to_json(nlohmann::json& json, const SavedDraftVersion& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .setDate("savedAt", value.savedAt)
               .set("snapshot", value.snapshot)
               .set("images", value.images)
               .setOptional("legacyShippingDetails", value.legacyShippingDetails)
               .take();
}

void from_json(const nlohmann::json& json, SavedDraftVersion& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.savedAt = r.requiredDate("savedAt");
    value.snapshot = r.required<ListingEditorSnapshot>("snapshot");
    value.images = r.required<std::vector<SavedDraftImage>>("images");
    value.legacyShippingDetails = r.optional<TradingShippingDetailsSnapshot>("legacyShippingDetails");
}

SavedListingDraft::SavedListingDraft(Uuid id, Uuid sourceRowID, std::string sourceRunTypeName, Date createdAt,
                                     std::optional<Date> lastSavedAt, std::string identifiedItem,
                                     std::string suggestedPrice, ListingEditorSnapshot editorSnapshot,
                                     std::vector<SavedDraftImage> images,
                                     std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails,
                                     std::vector<SavedDraftVersion> versionHistory, RowRunResult runResult)
    : id(id),
      sourceRowID(sourceRowID),
      sourceRunTypeName(std::move(sourceRunTypeName)),
      createdAt(createdAt),
      lastSavedAt(lastSavedAt.value_or(createdAt)),
      identifiedItem(std::move(identifiedItem)),
      suggestedPrice(std::move(suggestedPrice)),
      editorSnapshot(std::move(editorSnapshot)),
      images(std::move(images)),
      legacyShippingDetails(std::move(legacyShippingDetails)),
      versionHistory(std::move(versionHistory)),
      runResult(std::move(runResult))
{
}

std::string SavedListingDraft::listPaneDisplayTitle() const
{
    return draftDisplayTitle(editorSnapshot.title, identifiedItem);
}

bool SavedListingDraft::changedSinceUnconfirmedPublish(std::string_view sentContentDigest) const
{
    if (!unconfirmedPublishAt) return false;
    // Save times are whole seconds and a save may land while the create is
    // on its way: only the content itself tells the edits those hide.
    if (!unconfirmedPublishContentDigest.empty()) return unconfirmedPublishContentDigest != sentContentDigest;
    return lastSavedAt && *lastSavedAt > *unconfirmedPublishAt;
}

std::string savedDraftPublishContentDigest(const ListingEditorSnapshot& snapshot,
                                           const std::vector<SavedDraftImage>& images,
                                           const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails)
{
    // The compact text of the drafts file's own encoding: its maps are
    // ordered, so equal content writes equal text.
    Json content = Json::object();
    content["snapshot"] = snapshot;
    content["images"] = images;
    content["legacyShippingDetails"] = legacyShippingDetails ? Json(*legacyShippingDetails) : Json(nullptr);
    return crypto::sha256Hex(compact(content));
}

void to_json(nlohmann::json& json, const SavedListingDraft& value)
{
    JsonWriter writer;
    writer.set("id", value.id)
        .set("sourceRowID", value.sourceRowID)
        .set("sourceRunTypeName", value.sourceRunTypeName)
        .setDate("createdAt", value.createdAt);
    if (value.lastSavedAt)
        writer.setDate("lastSavedAt", *value.lastSavedAt);
    else
        writer.set("lastSavedAt", nullptr);
    json = writer.set("identifiedItem", value.identifiedItem)
               .set("suggestedPrice", value.suggestedPrice)
               .set("editorSnapshot", value.editorSnapshot)
               .set("images", value.images)
               .setOptional("legacyShippingDetails", value.legacyShippingDetails)
               .set("versionHistory", value.versionHistory)
               .set("runResult", value.runResult)
               .setOptionalDate("unconfirmedPublishAt", value.unconfirmedPublishAt)
               .take();
    if (value.unconfirmedPublishAt && !value.unconfirmedPublishContentDigest.empty())
        json["unconfirmedPublishContentDigest"] = value.unconfirmedPublishContentDigest;
}

void from_json(const nlohmann::json& json, SavedListingDraft& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.sourceRowID = r.required<Uuid>("sourceRowID");
    value.sourceRunTypeName = r.required<std::string>("sourceRunTypeName");
    value.createdAt = r.requiredDate("createdAt");
    value.lastSavedAt = r.optionalDate("lastSavedAt").value_or(value.createdAt);
    value.identifiedItem = r.required<std::string>("identifiedItem");
    value.suggestedPrice = r.required<std::string>("suggestedPrice");
    value.editorSnapshot = r.required<ListingEditorSnapshot>("editorSnapshot");
    value.images = r.value<std::vector<SavedDraftImage>>("images", {});
    value.legacyShippingDetails = r.optional<TradingShippingDetailsSnapshot>("legacyShippingDetails");
    value.versionHistory = r.value<std::vector<SavedDraftVersion>>("versionHistory", {});
    value.runResult = r.required<RowRunResult>("runResult");
    value.unconfirmedPublishAt = r.optionalDate("unconfirmedPublishAt");
    value.unconfirmedPublishContentDigest = value.unconfirmedPublishAt
                                                ? r.value<std::string>("unconfirmedPublishContentDigest", "")
                                                : std::string();
}

void appendSavedDraftVersion(SavedListingDraft& draft, const ListingEditorSnapshot& snapshot,
                             const std::vector<SavedDraftImage>& images,
                             const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails, Date savedAt)
{
    auto& history = draft.versionHistory;
    if (!history.empty()) {
        SavedDraftVersion& newest = history.back();
        if (newest.snapshot == snapshot && newest.images == images &&
            newest.legacyShippingDetails == legacyShippingDetails) {
            newest.savedAt = savedAt;
            return;
        }
    }
    history.push_back(SavedDraftVersion{Uuid::random(), savedAt, snapshot, images, legacyShippingDetails});
    if (history.size() > savedDraftVersionHistoryLimit) {
        history.erase(history.begin(),
                      history.begin() + static_cast<std::ptrdiff_t>(history.size() - savedDraftVersionHistoryLimit));
    }
}

// ---------------------------------------------------------------------------
// Published history

void to_json(nlohmann::json& json, const PublishedDraftPublishEvent& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .setDate("publishedAt", value.publishedAt)
               .set("environment", value.environment)
               .set("sku", value.sku)
               .set("offerID", value.offerID)
               .set("listingID", value.listingID)
               .setOptional("listingURL", value.listingURL)
               .setOptional("uploadLogPath", value.uploadLogPath)
               .take();
}

void from_json(const nlohmann::json& json, PublishedDraftPublishEvent& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.publishedAt = r.requiredDate("publishedAt");
    value.environment = r.required<EbayEnvironment>("environment");
    value.sku = r.required<std::string>("sku");
    value.offerID = r.required<std::string>("offerID");
    value.listingID = r.required<std::string>("listingID");
    value.listingURL = r.optional<Url>("listingURL");
    value.uploadLogPath = r.optional<std::string>("uploadLogPath");
}

std::string PublishedDraftRecord::listPaneDisplayTitle() const
{
    return draftDisplayTitle(editorSnapshot.title, identifiedItem);
}

std::optional<PublishedDraftPublishEvent> PublishedDraftRecord::latestPublishEvent() const
{
    const PublishedDraftPublishEvent* latest = nullptr;
    for (const auto& event : publishEvents) {
        if (!latest || event.publishedAt > latest->publishedAt) latest = &event;
    }
    if (!latest) return std::nullopt;
    return *latest;
}

namespace {

/// What a published record without a stored run result stands on: the record
/// itself, with no market data.
RowRunResult fallbackRunResult(const PublishedDraftRecord& record)
{
    const ListingEditorSnapshot& snapshot = record.editorSnapshot;
    std::string identifierType = text::trimmed(snapshot.identifierType);
    std::string identifierValue = text::trimmed(snapshot.identifierValue);
    std::string upc = text::equalsCaseInsensitive(identifierType, "UPC") ? identifierValue : std::string();
    return RowRunResult::make(
        {
            .rowID = record.sourceRowID,
            .runTypeID = "",
            .runTypeName = record.sourceRunTypeName,
            .status = RowRunStatus::success,
            .identifiedItem = record.identifiedItem,
            .estimatedPriceLow = "",
            .estimatedPriceHigh = "",
            .extractedUPC = std::move(upc),
            .extractedIdentifierType = std::move(identifierType),
            .extractedIdentifierValue = std::move(identifierValue),
            .ebayTitleSuggestion = snapshot.title,
            .ebayCategoryPath = snapshot.categoryPath,
            .ebayCategoryID = snapshot.categoryID,
            .ebayConditionGuess = snapshot.condition,
            .rawResponse = "Published listing import",
            .runAt = record.originalDraftCreatedAt,
            .imageCount = static_cast<int>(record.images.size()),
        },
        {.ebayMedianPrice = record.suggestedPrice, .ebaySuggestedListPrice = record.suggestedPrice});
}

} // namespace

void to_json(nlohmann::json& json, const PublishedDraftRecord& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("sourceDraftID", value.sourceDraftID)
               .set("sourceRowID", value.sourceRowID)
               .set("sourceRunTypeName", value.sourceRunTypeName)
               .setDate("originalDraftCreatedAt", value.originalDraftCreatedAt)
               .setDate("lastPublishedAt", value.lastPublishedAt)
               .set("identifiedItem", value.identifiedItem)
               .set("suggestedPrice", value.suggestedPrice)
               .set("editorSnapshot", value.editorSnapshot)
               .set("images", value.images)
               .setOptional("legacyShippingDetails", value.legacyShippingDetails)
               .set("publishEvents", value.publishEvents)
               .set("runResult", value.runResult)
               .take();
}

void from_json(const nlohmann::json& json, PublishedDraftRecord& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.sourceDraftID = r.required<Uuid>("sourceDraftID");
    value.sourceRowID = r.required<Uuid>("sourceRowID");
    value.sourceRunTypeName = r.required<std::string>("sourceRunTypeName");
    value.originalDraftCreatedAt = r.requiredDate("originalDraftCreatedAt");
    value.lastPublishedAt = r.requiredDate("lastPublishedAt");
    value.identifiedItem = r.required<std::string>("identifiedItem");
    value.suggestedPrice = r.required<std::string>("suggestedPrice");
    value.editorSnapshot = r.required<ListingEditorSnapshot>("editorSnapshot");
    value.images = r.value<std::vector<SavedDraftImage>>("images", {});
    value.legacyShippingDetails = r.optional<TradingShippingDetailsSnapshot>("legacyShippingDetails");
    value.publishEvents = r.value<std::vector<PublishedDraftPublishEvent>>("publishEvents", {});
    if (auto runResult = r.optional<RowRunResult>("runResult"))
        value.runResult = std::move(*runResult);
    else
        value.runResult = fallbackRunResult(value);
}

// ---------------------------------------------------------------------------
// Save guardrails

namespace DraftSaveGuardrails {

std::string normalizedTitle(std::string_view displayTitle)
{
    std::u32string spaced;
    for (char32_t scalar : text::codePoints(text::lowercased(displayTitle))) {
        spaced.push_back(text::isAlphanumeric(scalar) || text::isWhitespace(scalar) ? scalar : U' ');
    }
    return text::collapsingWhitespace(text::fromCodePoints(spaced));
}

std::string normalizedFingerprintComponent(std::string_view part)
{
    return text::collapsingWhitespace(text::lowercased(part));
}

std::string fingerprint(std::string_view normalizedTitle, const ListingEditorSnapshot& snapshot,
                        std::string_view firstPhotoSHA256)
{
    const std::string digest = text::lowercased(text::trimmed(firstPhotoSHA256));
    if (normalizedTitle.empty() || digest.empty()) return {};
    return std::string(normalizedTitle) + "|" + normalizedFingerprintComponent(snapshot.identifierValue) + "|" +
           normalizedFingerprintComponent(snapshot.condition) + "|" + digest;
}

Entry makeEntry(const Uuid& id, const ListingEditorSnapshot& snapshot, std::string_view identifiedItem,
                std::string_view firstPhotoSHA256)
{
    Entry entry;
    entry.id = id;
    entry.displayTitle = draftDisplayTitle(snapshot.title, identifiedItem);
    entry.normalizedTitle = normalizedTitle(entry.displayTitle);
    entry.fingerprint = fingerprint(entry.normalizedTitle, snapshot, firstPhotoSHA256);
    return entry;
}

DraftSaveGuardrailReport makeReport(const std::vector<Entry>& rows, const std::vector<Entry>& existingDrafts)
{
    DraftSaveGuardrailReport report;
    std::set<Uuid> seenRows;
    for (const Entry& row : rows) {
        if (!seenRows.insert(row.id).second) continue;

        if (!row.fingerprint.empty()) {
            auto duplicate = std::find_if(existingDrafts.begin(), existingDrafts.end(),
                                          [&](const Entry& draft) { return draft.fingerprint == row.fingerprint; });
            if (duplicate != existingDrafts.end()) {
                report.exactDuplicateMatches.push_back(
                    {row.id, row.displayTitle, duplicate->id, duplicate->displayTitle});
                continue;
            }
        }

        if (row.normalizedTitle.empty()) continue;
        DraftTitleConflict conflict{row.id, row.displayTitle, {}, {}};
        for (const Entry& draft : existingDrafts) {
            if (draft.normalizedTitle != row.normalizedTitle) continue;
            conflict.conflictingDraftIDs.push_back(draft.id);
            conflict.conflictingDraftTitles.push_back(draft.displayTitle);
        }
        if (!conflict.conflictingDraftIDs.empty()) report.titleConflicts.push_back(std::move(conflict));
    }
    return report;
}

} // namespace DraftSaveGuardrails

// ---------------------------------------------------------------------------
// Category edit metadata

const EbayCategoryAspectMetadata* DraftCategoryEditMetadata::fieldMetadata(std::string_view fieldName) const
{
    const auto it = fieldMetadataByNormalizedName.find(normalizedListingFieldKey(fieldName));
    return it == fieldMetadataByNormalizedName.end() ? nullptr : &it->second;
}

} // namespace quendral
