// Draft lists and mass update at scale: the saved-drafts list of 5,000 drafts
// (6 photos each) searched with two words and sorted "Ready First" from a
// readiness table; the condition availability of 500 selected trading cards;
// and a mass update of 1,000 of 2,000 drafts with 8 versions each, written to
// "saved-drafts.json" through the draft storage once per run, beside the cost
// of one such write (what a write per draft would pay 1,000 times).

#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/SavedDraftMassUpdateApplicationCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/ListingText/TradingCardConditionDescriptors.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;
namespace PublishKey = EbayDraftPublishFieldKey;

// Builds synthetic drafts in memory and times three workflow operations on them plus the bare file
// write. Numbered snapshots are the raw material: they are wrapped into drafts for the pane filter
// and the mass update, and used directly as contexts for the condition check. For the mass update
// a small store hands the coordinator callbacks that read and change its own vector of drafts,
// then save that vector to a temporary folder. Dates all count from one fixed instant, so they
// repeat from run to run, while ids are random. Each benchmark prepares its data before the timed
// part and reports a counter or file size where the result needs checking.
const Date listBase = date::fromUnixSeconds(1'770'000'000);

// The index decides everything that varies: even numbers give a lamp, odd ones a vase, and the
// number itself goes into title, SKU and identifier. Two snapshots with different indexes
// therefore never compare equal, while the same index always gives the same snapshot.
ListingEditorSnapshot listSnapshot(int index)
{
    ListingEditorSnapshot s;
    const bool lamp = index % 2 == 0;
    s.title = lamp ? "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index)
                   : "Hand Thrown Stoneware Vase in Celadon Glaze No. " + std::to_string(index);
    s.sku = (lamp ? "LAMP-" : "VASE-") + std::to_string(index);
    s.listPrice = "24.99";
    s.categoryPath = lamp ? "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps" : "Pottery & Glass > Vases";
    // Cycles through 40 ids, 112581 to 112620, so index 41 shares 112582 with index 1.
    s.categoryID = std::to_string(112581 + index % 40);
    s.condition = "Used";
    s.identifierType = "UPC";
    // Adding 10000 keeps the tail at five digits for indexes below 90000, so the value has the
    // twelve digits of a UPC. The last digit is not computed as a check digit.
    s.identifierValue = "0123456" + std::to_string(10000 + index);
    // The sentence is 60 characters long, so the loop stops after 40 rounds at exactly 2400.
    std::string description;
    while (description.size() < 2400) description += "A solid piece with its original finish, cleaned and tested. ";
    s.description = description;
    s.requiredFieldNames = {"Brand", "Type", "Style"};
    s.recommendedFieldNames = {"Color", "Material", "Room", "Finish", "Theme", "Features"};
    s.optionalFieldNames = {"Country/Region of Manufacture", "Item Height", "Item Width", "Item Length"};
    // The braced list holds copies of the three vectors, so writing to the snapshot inside the
    // loop cannot disturb the iteration. It yields 13 values, one for each listed name.
    for (const auto& names : {s.requiredFieldNames, s.recommendedFieldNames, s.optionalFieldNames})
        for (const auto& name : names) s.fieldValuesByName[name] = "Value for " + name;
    // Price, quantity and this policy are the three values the mass update form replaces. They
    // have to differ from the form's 19.99, 2 and "Ground Advantage", or the store could answer
    // that nothing changed.
    s.fieldValuesByName[std::string(PublishKey::fulfillmentPolicyID)] = "F1";
    s.fieldValuesByName[std::string(PublishKey::availableQuantity)] = "1";
    return s;
}

// Makes records only: no picture is created under these names. Both ids are random, so images of
// different versions never share a stored name.
std::vector<SavedDraftImage> listImages(int count)
{
    std::vector<SavedDraftImage> images;
    for (int i = 0; i < count; ++i)
        images.emplace_back(Uuid::random(), "IMG_" + std::to_string(4000 + i) + ".HEIC",
                            Uuid::random().uuidString() + ".jpg");
    return images;
}

// Drafts are created one minute apart in index order. The total size grows with versions + 1:
// 2,000 drafts with 8 versions hold 18,000 snapshots, about 43 MB of description text alone, and
// 108,000 image records.
std::vector<SavedListingDraft> listDrafts(int count, int versions)
{
    std::vector<SavedListingDraft> drafts;
    drafts.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const Date created = listBase + std::chrono::minutes(i);
        RowRunResult runResult = RowRunResult::make({.rowID = Uuid::random(),
                                                     .runTypeID = "general-item-identification",
                                                     .runTypeName = "General Item Identification",
                                                     .identifiedItem = "Brass desk lamp",
                                                     .rawResponse = std::string(1200, 'r'),
                                                     .runAt = created,
                                                     .imageCount = 6},
                                                    {.ebayMedianPrice = "24.5"});
        // The draft repeats the row id of its run result so that the two stay linked. The item
        // text is "Brass desk lamp" for lamps and vases alike; only the snapshot tells them apart.
        SavedListingDraft draft(Uuid::random(), runResult.rowID, "General Item Identification", created, std::nullopt,
                                "Brass desk lamp", "24.99", listSnapshot(i), listImages(6), std::nullopt, {},
                                runResult);
        // Version v takes the snapshot of index i + v, so neighbouring versions alternate between
        // lamp and vase and differ in their text. Version 0 has the same content as the draft's
        // current snapshot.
        for (int v = 0; v < versions; ++v)
            draft.versionHistory.push_back(
                {Uuid::random(), created + std::chrono::hours(v), listSnapshot(i + v), listImages(6), std::nullopt});
        drafts.push_back(std::move(draft));
    }
    return drafts;
}

/// Goal: at most 50 ms.
void BM_SavedDraftsFilteredReadyFirst(benchmark::State& state)
{
    const auto drafts = listDrafts(5000, 0);
    std::unordered_map<Uuid, SavedDraftListingReadiness> readinessTable;
    // Every third draft gets two issues, which makes 1,667 of 5,000 not ready; the others keep a
    // default readiness. Each draft needs an entry, because the provider below looks ids up with
    // at(), which throws on a missing one.
    for (std::size_t i = 0; i < drafts.size(); ++i) {
        SavedDraftListingReadiness readiness;
        if (i % 3 == 0) readiness.issues = {"Price is required.", "Add at least one photo."};
        readinessTable.emplace(drafts[i].id, readiness);
    }
    // Holds the table by reference, so the table must outlive the provider. A call costs one hash
    // lookup and a copy of the readiness, which keeps the readiness rules themselves out of the
    // measured time.
    const SavedDraftReadinessProvider provider = [&readinessTable](const SavedListingDraft& draft) {
        return readinessTable.at(draft.id);
    };
    const SavedDraftsPaneState pane{.searchText = "brass lamp", .sortMode = SavedDraftSortMode::readyFirst};
    // A fixed time instead of the clock. The last draft is created less than four days after the
    // base, so ten days puts every creation date in the past.
    const Date now = listBase + std::chrono::days(10);
    std::size_t shown = 0;
    for (auto _ : state) {
        const auto visible = pane.filteredDrafts(drafts, provider, now);
        shown = visible.size();
        benchmark::DoNotOptimize(visible.data());
    }
    // The size of the last result, reported so that a change in what the search matches shows up
    // next to the time.
    state.counters["shown"] = double(shown);
}
BENCHMARK(BM_SavedDraftsFilteredReadyFirst)->Unit(benchmark::kMillisecond);

EbayCategoryConditionDescriptorValueMetadata cardValue(std::string id, std::string name)
{
    return {.valueID = std::move(id), .valueName = std::move(name)};
}

// Describes three conditions with different demands: Graded needs two selections and may take a
// free text of up to 30 characters, Ungraded needs one selection, and New has no descriptors. The
// descriptions repeat the allowed condition values word for word, and the snapshots below use the
// first two.
DraftCategoryEditMetadata tradingCardMetadata()
{
    DraftCategoryEditMetadata metadata;
    metadata.allowedConditionValues = {"Graded", "Ungraded", "New"};
    metadata.conditionMetadata = {
        {.conditionID = "2750",
         .conditionDescription = "Graded",
         .conditionDescriptors = {{.descriptorID = "27501",
                                   .descriptorName = "Professional Grader",
                                   .mode = "SELECTION_ONLY",
                                   .usage = "REQUIRED",
                                   .cardinality = "SINGLE",
                                   .descriptorValues = {cardValue("275010", "PSA"), cardValue("275011", "BGS"),
                                                        cardValue("275012", "CGC"), cardValue("275013", "SGC")}},
                                  {.descriptorID = "27502",
                                   .descriptorName = "Grade",
                                   .mode = "SELECTION_ONLY",
                                   .usage = "REQUIRED",
                                   .cardinality = "SINGLE",
                                   .descriptorValues = {cardValue("275020", "10"), cardValue("275021", "9.5"),
                                                        cardValue("275022", "9"), cardValue("275023", "8.5")}},
                                  {.descriptorID = "27503",
                                   .descriptorName = "Certification Number",
                                   .mode = "FREE_TEXT",
                                   .usage = "OPTIONAL",
                                   .maxLength = 30}}},
        {.conditionID = "4000",
         .conditionDescription = "Ungraded",
         .conditionDescriptors =
             {{.descriptorID = "40001",
               .descriptorName = "Card Condition",
               .mode = "SELECTION_ONLY",
               .usage = "REQUIRED",
               .cardinality = "SINGLE",
               .descriptorValues = {cardValue("400010", "Near Mint or Better"), cardValue("400011", "Excellent"),
                                    cardValue("400012", "Very Good"), cardValue("400013", "Poor")}}}},
        {.conditionID = "1000", .conditionDescription = "New"},
    };
    return metadata;
}

/// Goal: at most 20 ms a call. Argument 0: the drafts differ only in title,
/// description and the like, which the condition rules do not read; 1: each
/// draft has item specifics of its own, so no two drafts share a signature.
void BM_MassUpdateConditionAvailability(benchmark::State& state)
{
    const bool distinctSpecifics = state.range(0) == 1;
    const auto metadata = tradingCardMetadata();
    std::vector<MassUpdateConditionContext> contexts;
    for (int i = 0; i < 500; ++i) {
        ListingEditorSnapshot snapshot = listSnapshot(i);
        snapshot.categoryID = "183454";
        snapshot.condition = i % 2 == 0 ? "Graded" : "Ungraded";
        // Replaces the names only. The values stored by listSnapshot for Brand, Type and Style
        // stay in the map, and the new names have no value until one is set.
        snapshot.requiredFieldNames = {"Card Condition", "Grade", "Professional Grader", "Player/Athlete"};
        if (distinctSpecifics) snapshot.fieldValuesByName["Player/Athlete"] = "Player " + std::to_string(i);
        contexts.push_back({.draftID = Uuid::random(), .snapshot = snapshot, .categoryEditMetadata = metadata});
    }
    // Worked out once before the loop, so only the availability call itself is timed.
    const auto dependencies = MassUpdateConditionCoordinator::editorDependencies(
        DraftListingFieldRules::draftConditionFieldDependencies());
    bool editable = false;
    for (auto _ : state) {
        const auto availability = MassUpdateConditionCoordinator::availability(contexts, dependencies);
        editable = availability.isEditable();
        benchmark::DoNotOptimize(availability.conditionOptions.data());
    }
    state.counters["editable"] = editable ? 1 : 0;
}
BENCHMARK(BM_MassUpdateConditionAvailability)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

/// The store's side of a mass update: drafts in memory, updated one by one,
/// and "saved-drafts.json" written through the draft storage.
struct MassUpdateBenchmarkStore {
    fs::path folder = fs::temp_directory_path() / ("quendral-mass-update-bench-" + Uuid::random().uuidString());
    // Must stay declared after the folder: members are initialized in declaration order, and these
    // paths are built from it.
    DraftStorageCoordinator storage{folder / "saved-drafts.json", folder / "published-drafts.json", folder / "images",
                                    folder / "published-images"};
    std::vector<SavedListingDraft> drafts;
    // Maps a draft id to its index in the vector, so the vector must not be reordered or shortened
    // after construction.
    std::unordered_map<Uuid, std::size_t> positionByID;
    Date now = listBase + std::chrono::days(30);

    explicit MassUpdateBenchmarkStore(std::vector<SavedListingDraft> all) : drafts(std::move(all))
    {
        fs::create_directories(folder);
        for (std::size_t i = 0; i < drafts.size(); ++i) positionByID.emplace(drafts[i].id, i);
    }
    ~MassUpdateBenchmarkStore()
    {
        // With an error code, remove_all reports a file system failure instead of throwing it. An
        // exception leaving a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    SavedDraftUpdateResult update(const Uuid& id, const ListingEditorSnapshot& snapshot,
                                  const std::optional<TradingShippingDetailsSnapshot>& shipping)
    {
        // An id that is not in the store makes at() throw rather than add an entry.
        auto& draft = drafts[positionByID.at(id)];
        // Equal content returns before anything is touched, so a repeated update adds no version
        // and leaves the saved date alone.
        if (draft.editorSnapshot == snapshot && draft.legacyShippingDetails == shipping)
            return SavedDraftUpdateResult::unchanged();
        // The version has to be taken before the assignments below, while the draft still holds
        // its old content and date. Afterwards it would record the new state. A draft never saved
        // before is dated by its creation.
        appendSavedDraftVersion(draft, draft.editorSnapshot, draft.images, draft.legacyShippingDetails,
                                draft.lastSavedAt.value_or(draft.createdAt));
        draft.editorSnapshot = snapshot;
        draft.legacyShippingDetails = shipping;
        draft.lastSavedAt = now;
        return SavedDraftUpdateResult::saved();
    }

    // The callbacks capture this store by pointer, so it must stay in place and outlive them. The
    // flag selects when the file is written: after each saved draft, or once through the finishing
    // callback.
    DraftMassUpdateExecutionCoordinator::Dependencies dependencies(bool writePerDraft)
    {
        SavedDraftMassUpdateApplicationCoordinator::Dependencies rules;
        rules.sanitizeMeasurementInput = [](const std::string& text, std::optional<int>) {
            return text::trimmed(text);
        };
        rules.sanitizeWholeNumberInput = [](const std::string& text) { return text::trimmed(text); };
        // An id must match exactly, a name in any letter case, and the first hit wins. "Ground
        // Advantage" passes over F1, whose name is only "Ground", and gives F2; no match gives an
        // empty string. The parameter called text does not hide the namespace, since a name before
        // :: is looked up among namespaces and types only.
        rules.resolvePolicyID = [](const std::string& text, const std::vector<EbayPolicySummary>& policies) {
            for (const auto& policy : policies)
                if (text == policy.policyID || text::equalsCaseInsensitive(text, policy.name)) return policy.policyID;
            return std::string();
        };
        SavedDraftMassUpdateForm form;
        form.price = {.isEnabled = true, .value = "19.99"};
        form.quantity = {.isEnabled = true, .value = "2"};
        form.shippingPolicy = {.isEnabled = true, .value = "Ground Advantage"};
        return {
            .applyBulkMassUpdateForm =
                [form, rules](ListingEditorSnapshot& snapshot, const SavedDraftMassUpdateApplicationInputs& inputs) {
                    // Form and rules are captured by value because they are locals of
                    // dependencies() and are gone by the time the coordinator calls this.
                    SavedDraftMassUpdateApplicationCoordinator::apply(form, snapshot, inputs, rules);
                },
            .persistedSavedDraftSnapshot = [this](const Uuid& id) -> std::optional<ListingEditorSnapshot> {
                return drafts[positionByID.at(id)].editorSnapshot;
            },
            .workingSavedDraftSnapshot = [](const Uuid&, const ListingEditorSnapshot& stored) { return stored; },
            .workingSavedDraftLegacyShippingDetails = [this](const Uuid& id) {
                return drafts[positionByID.at(id)].legacyShippingDetails;
            },
            .updateSavedDraft =
                [this, writePerDraft](const Uuid& id, const ListingEditorSnapshot& snapshot,
                                      const std::optional<TradingShippingDetailsSnapshot>& shipping) {
                    auto answer = update(id, snapshot, shipping);
                    // Each such write covers the whole vector, not just the changed draft, which
                    // is why its cost grows with drafts times updates. Unchanged drafts cause no
                    // write.
                    if (writePerDraft && answer.kind == SavedDraftUpdateResult::Kind::saved) storage.saveSavedDrafts(drafts);
                    return answer;
                },
            .finishSavedDraftUpdates = writePerDraft ? std::function<SavedDraftUpdateResult()>{}
                                                     : [this] {
                                                           // In the other mode this callback is an empty
                                                           // std::function, which must be tested before use, as
                                                           // calling it throws. Naming that type in the first
                                                           // branch is also what lets the conditional accept a
                                                           // lambda in the second.
                                                           storage.saveSavedDrafts(drafts);
                                                           return SavedDraftUpdateResult::saved();
                                                       },
        };
    }
};

SavedDraftMassUpdateExecutionRequest massUpdateRequest(const std::vector<SavedListingDraft>& drafts, std::size_t count)
{
    SavedDraftMassUpdateExecutionRequest request{.inputs = {.marketplaceID = "EBAY_US"}};
    request.inputs.fulfillmentPolicies = {{.policyID = "F1", .name = "Ground"},
                                          {.policyID = "F2", .name = "Ground Advantage"}};
    // Picks every second draft, so 1,000 of 2,000 selects indexes 0 to 1998. The index is not
    // checked: the vector needs at least 2 * count - 1 drafts.
    for (std::size_t i = 0; i < count; ++i) request.selectedDraftIDs.push_back(drafts[i * 2].id);
    return request;
}

/// Goal: at most 10 s in all, with one write of the file per run.
void BM_MassUpdateOneThousandOfTwoThousandDrafts(benchmark::State& state)
{
    const auto workspace = listDrafts(2000, 8);
    std::size_t updated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each run copies the untouched workspace. On a store already updated, the same request
        // would find every draft unchanged and measure almost nothing.
        MassUpdateBenchmarkStore store(workspace);
        const auto request = massUpdateRequest(store.drafts, 1000);
        const auto dependencies = store.dependencies(false);
        state.ResumeTiming();
        updated = DraftMassUpdateExecutionCoordinator::executeSavedDrafts(request, dependencies).updatedDraftIDs.size();
        state.PauseTiming();
        // Read while the timer is paused. file_size throws if the file does not exist, so a run
        // that wrote nothing cannot pass unnoticed.
        state.counters["fileMB"] = double(fs::file_size(store.storage.draftsFilePath)) / 1e6;
        state.ResumeTiming();
    }
    state.counters["updated"] = double(updated);
}
BENCHMARK(BM_MassUpdateOneThousandOfTwoThousandDrafts)->Unit(benchmark::kMillisecond)->Iterations(2);

/// What a write per draft costs each time: the same workspace written once.
void BM_SavedDraftsFileWriteOfTwoThousandDrafts(benchmark::State& state)
{
    // One store serves all runs, since saving does not change the drafts here; later runs write to
    // the path of the first.
    MassUpdateBenchmarkStore store(listDrafts(2000, 8));
    for (auto _ : state) store.storage.saveSavedDrafts(store.drafts);
}
BENCHMARK(BM_SavedDraftsFileWriteOfTwoThousandDrafts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
