// The draft save guardrails of a large seller workspace: 20 run rows checked
// against 5,000 saved drafts with 8 versions each, every draft with a first
// photo on disk.
//
// Target (optimised build): WarmDigests within 50 ms per analysis, once every
// photo has been hashed by an earlier analysis (only sizes and modification
// times are read again). ColdDigests shows the first analysis, which hashes
// every first photo.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date guardrailBenchmarkBase = date::fromUnixSeconds(1'770'000'000);

ListingEditorSnapshot guardrailBenchmarkSnapshot(int index)
{
    ListingEditorSnapshot s;
    s.title = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index);
    s.listPrice = "24.99";
    s.categoryID = std::to_string(112581 + index % 40);
    s.condition = "Used";
    s.identifierValue = std::to_string(100000000000LL + index);
    s.description = std::string(2400, 'd');
    s.recommendedFieldNames = {"Color", "Material", "Room", "Shade Color", "Shade Material", "Features", "Finish"};
    for (const auto& name : s.recommendedFieldNames) s.fieldValuesByName[name] = "Value for " + name;
    return s;
}

/// A store over a scratch folder holding the drafts and rows; made once per process.
struct GuardrailBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-guardrail-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::vector<Uuid> rowIDs;

    GuardrailBenchmarkWorkspace()
    {
        fs::remove_all(root);
        store = std::make_unique<AppStore>(
            AppStore::Environment{.appFolder = root / "Quendral Mornex",
                                  .legacyAppFolder = std::nullopt,
                                  .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                      std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                                  .now = [] { return guardrailBenchmarkBase; },
                                  .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
        const std::string photoBytes(16 * 1024, 'p');

        std::vector<SavedListingDraft> drafts;
        for (int i = 0; i < 5000; ++i) {
            const std::string name = Uuid::random().uuidString() + ".jpg";
            files::writeAtomically(store->backings().draftImagesDirectoryPath / name, photoBytes + std::to_string(i));
            SavedListingDraft draft(
                Uuid::random(), Uuid::random(), "Draft Builder", guardrailBenchmarkBase + std::chrono::minutes(i),
                std::nullopt, "Brass desk lamp", "24.99", guardrailBenchmarkSnapshot(i),
                {SavedDraftImage(Uuid::random(), "IMG_1000.HEIC", name, 0)}, std::nullopt, {}, RowRunResult{});
            for (int v = 0; v < 8; ++v) {
                draft.versionHistory.push_back({Uuid::random(), draft.createdAt + std::chrono::hours(v),
                                                guardrailBenchmarkSnapshot(i + v), draft.images, std::nullopt});
            }
            drafts.push_back(std::move(draft));
        }
        store->drafts()->setSavedDrafts(std::move(drafts));

        std::vector<ImageRow> rows;
        std::map<Uuid, RowRunResult> results;
        for (int i = 0; i < 20; ++i) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = guardrailBenchmarkBase};
            for (int p = 0; p < 6; ++p) {
                const std::string name = Uuid::random().uuidString() + ".jpg";
                files::writeAtomically(store->backings().imageFolder / name,
                                       photoBytes + "row" + std::to_string(i * 10 + p));
                row.images.emplace_back(Uuid::random(), "IMG.HEIC", name, guardrailBenchmarkBase);
            }
            RowRunResult result;
            result.rowID = row.id;
            result.identifiedItem = "Brass desk lamp";
            result.ebayTitleSuggestion = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(i * 7);
            results[row.id] = result;
            rowIDs.push_back(row.id);
            rows.push_back(std::move(row));
        }
        store->photoLibrary()->setRows(std::move(rows));
        store->photoLibrary()->setRowRunResultsByRowID(std::move(results));
    }
    ~GuardrailBenchmarkWorkspace() { fs::remove_all(root); }
};

GuardrailBenchmarkWorkspace& guardrailBenchmarkWorkspace()
{
    static GuardrailBenchmarkWorkspace workspace;
    return workspace;
}

void WarmDigests(benchmark::State& state)
{
    GuardrailBenchmarkWorkspace& workspace = guardrailBenchmarkWorkspace();
    workspace.store->drafts()->analyzeDraftSaveGuardrails(workspace.rowIDs, {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(workspace.store->drafts()->analyzeDraftSaveGuardrails(workspace.rowIDs, {}));
    }
}
BENCHMARK(WarmDigests)->Unit(benchmark::kMillisecond)->UseRealTime();

void ColdDigests(benchmark::State& state)
{
    GuardrailBenchmarkWorkspace& workspace = guardrailBenchmarkWorkspace();
    for (auto _ : state) {
        workspace.store->drafts()->photoDigests()->clear();
        benchmark::DoNotOptimize(workspace.store->drafts()->analyzeDraftSaveGuardrails(workspace.rowIDs, {}));
    }
}
BENCHMARK(ColdDigests)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
