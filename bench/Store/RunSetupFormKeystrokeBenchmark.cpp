// One keystroke in the run setup form, with a 20,000-leaf category file and
// a legacy-shipping seller whose draft defaults come from the workspace's
// state file: the known field's write (with the pruning it runs while the
// form is open), then what the sheet's redraw asks of the form (the category
// selection key that keys the metadata refresh, and the draft-default values
// of the fields it shows). Each iteration is the UI thread's whole work for
// one keystroke. The counters "category_file_reads" and
// "state_file_reads" count the readings of the two files during the timed
// loop; both must stay 0.
//
// Target (optimised build): at most 16 ms per keystroke, and no file read.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchmarkAppStore.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "RunSetupBenchmarkSeller.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date runSetupKeystrokeNow = date::fromUnixSeconds(1'770'000'000);

void RunSetupFormKeystroke(benchmark::State& state)
{
    const bench::RunSetupBenchmarkFolder folder("run-setup-keystroke");
    const auto storeOwner = bench::makeBenchmarkAppStore(folder.root, [] { return runSetupKeystrokeNow; });
    AppStore& store = *storeOwner;
    const fs::path categoryFile = bench::prepareRunSetupBenchmarkSeller(store, EbayAccountDataSnapshot{});

    ContentView view(store);
    RunSetupForm& form = *view.runSetupForm();
    const RunPresetDefinition& preset = runPresetDefinition(RunPresetID::generalItemIdentification);
    bench::openRunSetupOnBenchmarkCategory(view.viewState());
    const std::vector<std::string> shownDraftDefaults = {
        std::string(EbayDraftPublishFieldKey::legacyPostalCode),
        std::string(EbayDraftPublishFieldKey::legacyCountry),
        std::string(EbayDraftPublishFieldKey::legacyDispatchTimeMax),
        std::string(EbayDraftPublishFieldKey::legacyShippingRateType),
        std::string(EbayDraftPublishFieldKey::legacyShippingServiceCode),
        std::string(EbayDraftPublishFieldKey::legacyShippingCost),
        std::string(EbayDraftPublishFieldKey::legacyFreeShipping),
        std::string(EbayDraftPublishFieldKey::legacyReturnsAccepted),
        std::string(EbayDraftPublishFieldKey::legacyReturnWindow),
    };
    const auto redraw = [&] {
        std::size_t length = form.runSetupCategorySelectionKey(preset).size();
        for (const std::string& key : shownDraftDefaults)
            length += form.runSetupEffectiveDraftDefaultFieldValue(key).size();
        (void)form.editableRunSetupDraftDefaultLegacyShippingDetails();
        return length;
    };
    redraw(); // the first reading of both files

    const auto leafFile = store.ebayAccount()->leafCategoryFile(categoryFile);
    const int categoryReadsBefore = leafFile->loadCount();
    const int stateReadsBefore = form.draftDefaults().loadCount();
    std::string typed = "Ac";
    for (auto _ : state) {
        typed += 'e';
        if (typed.size() > 40) typed = "Ac";
        form.setRunSetupFieldValue(typed, "Brand");
        benchmark::DoNotOptimize(redraw());
    }
    state.counters["category_file_reads"] = leafFile->loadCount() - categoryReadsBefore;
    state.counters["state_file_reads"] = form.draftDefaults().loadCount() - stateReadsBefore;
    if (form.runSetupFieldValue("Brand") != typed) state.SkipWithError("the keystroke was not kept");
}
BENCHMARK(RunSetupFormKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
