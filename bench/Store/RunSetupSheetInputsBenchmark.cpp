// The run setup sheet's inputs after one change, with a 20,000-leaf category
// file, a chosen category with its fields, and a legacy-shipping seller with
// policies and store categories: the form's write, then every input the sheet
// reads (the typed values and each list QML binds to). Each iteration is the
// UI thread's whole work for one change. The counters "category_file_reads"
// and "input_computations" count, during the timed loop, the readings of the
// category file (must stay 0) and the computations of the inputs (one per
// change: never one per reading).
//
// Target (optimised build): at most 16 ms per change.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "RunSetupBenchmarkSeller.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date runSetupInputsNow = date::fromUnixSeconds(1'770'000'000);

void RunSetupSheetInputsAfterChange(benchmark::State& state)
{
    const bench::RunSetupBenchmarkFolder folder("run-setup-inputs");
    const auto storeOwner = bench::makeBenchmarkAppStore(folder.root, [] { return runSetupInputsNow; });
    AppStore& store = *storeOwner;
    EbayAccountDataSnapshot account;
    for (int i = 0; i < 20; ++i) {
        account.policies.fulfillmentPolicies.push_back(
            {.policyID = "F" + std::to_string(i), .name = "Ship " + std::to_string(i)});
        account.policies.returnPolicies.push_back(
            {.policyID = "R" + std::to_string(i), .name = "Return " + std::to_string(i)});
    }
    for (int i = 0; i < 200; ++i) {
        account.storeCategories.push_back(
            {.categoryID = std::to_string(1000 + i), .name = "Store " + std::to_string(i)});
    }
    const fs::path categoryFile = bench::prepareRunSetupBenchmarkSeller(store, std::move(account));

    ContentView view(store);
    RunSetupForm& form = *view.runSetupForm();
    const RunPresetDefinition& preset = runPresetDefinition(RunPresetID::generalItemIdentification);
    bench::openRunSetupOnBenchmarkCategory(view.viewState());
    RunSetupSheetInputs& inputs = *view.runSetupSheetInputs();
    view.viewState().updateShellState([](ShellViewState& s) {
        s.runSetupPreferredCategoryPath = "Collectibles > Group 199 > Leaf 19999";
        s.runSetupPreferredCategoryID = "119999";
    });
    const auto readAll = [&] {
        std::size_t size = inputs.values().resolvedFieldDefinitions.size();
        size += static_cast<std::size_t>(inputs.resolvedFieldDefinitions().size());
        size += static_cast<std::size_t>(
            inputs.fulfillmentPolicyOptions().size() + inputs.paymentPolicyOptions().size() +
            inputs.returnPolicyOptions().size() + inputs.countryOptions().size() + inputs.handlingTimeOptions().size() +
            inputs.domesticServiceOptions().size() + inputs.internationalServiceOptions().size() +
            inputs.returnWindowOptions().size() + inputs.returnsPaidByOptions().size() +
            inputs.storeCategoryOptions().size() + inputs.photosPerRowOptions().size() +
            inputs.runContextLayerNames().size());
        size += static_cast<std::size_t>(inputs.selectedCategoryLabel().size() + inputs.draftDefaultsMode().size() +
                                         inputs.shippingRateType().size() + inputs.availableCategoryCount());
        return size;
    };
    readAll(); // the first reading of the files

    const auto leafFile = store.ebayAccount()->leafCategoryFile(categoryFile);
    const int categoryReadsBefore = leafFile->loadCount();
    const int computationsBefore = inputs.computeCount();
    std::string typed = "Ac";
    for (auto _ : state) {
        typed += 'e';
        if (typed.size() > 40) typed = "Ac";
        form.setRunSetupFieldValue(typed, "Brand");
        benchmark::DoNotOptimize(readAll());
        benchmark::DoNotOptimize(readAll()); // a second binding reads the kept inputs
    }
    state.counters["category_file_reads"] = leafFile->loadCount() - categoryReadsBefore;
    state.counters["input_computations_per_change"] = static_cast<double>(inputs.computeCount() - computationsBefore) /
                                                      static_cast<double>(state.iterations());
    if (form.runSetupFieldValue("Brand") != typed) state.SkipWithError("the change was not kept");
}
BENCHMARK(RunSetupSheetInputsAfterChange)->Unit(benchmark::kMillisecond);

} // namespace
