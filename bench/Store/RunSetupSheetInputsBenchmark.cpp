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

#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date runSetupInputsNow = date::fromUnixSeconds(1'770'000'000);

struct RunSetupInputsFolder {
    fs::path root = fs::temp_directory_path() / ("quendral-run-setup-inputs-" + std::to_string(::getpid()));
    ~RunSetupInputsFolder() { fs::remove_all(root); }
};

void RunSetupSheetInputsAfterChange(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    if (!QCoreApplication::instance()) application = std::make_unique<QCoreApplication>(argc, argv);

    const RunSetupInputsFolder folder;
    fs::remove_all(folder.root);
    AppStore store({.appDirectoryURL = folder.root / "Quendral Mornex",
                    .legacyAppDirectoryURL = std::nullopt,
                    .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                        std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                    .now = [] { return runSetupInputsNow; },
                    .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
    store.activateSellerWorkspace(EbayIdentityUserResponse{.userId = "bench-seller",
                                                           .username = "bench_seller",
                                                           .accountType = "INDIVIDUAL",
                                                           .registrationMarketplaceId = "EBAY_US"},
                                  EbayEnvironment::production);
    EbayAccountDataSnapshot account;
    account.identity.userID = "bench-seller";
    account.identity.registrationMarketplaceID = "EBAY_US";
    account.policies.marketplaceID = "EBAY_US";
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
    store.ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    const auto& storage = store.sellerWorkspaceStorageCoordinator();
    SellerWorkspaceLocalState local;
    local.draftDefaults.legacyPostalCode = "97201";
    local.draftDefaults.legacyShippingRateType = "flat";
    local.draftDefaults.legacyShippingServiceCode = "USPSGround";
    local.draftDefaults.legacyShippingCost = "5.00";
    storage.saveLocalState(local, storage.workspacePaths(*store.activeSellerWorkspaceID(EbayEnvironment::production)));

    const fs::path categoryFile = store.ebayCategoryStorageURLs(std::nullopt).hierarchy;
    std::string leaves = "# category_tree_id: 0\n";
    for (int i = 0; i < 20'000; ++i) {
        leaves += std::to_string(100'000 + i) + "\tCollectibles > Group " + std::to_string(i / 100) + " > Leaf " +
                  std::to_string(i) + "\n";
    }
    files::writeAtomically(categoryFile, leaves);

    ContentView view(store);
    RunSetupForm& form = *view.runSetupForm();
    const RunPresetDefinition& preset = runPresetDefinition(RunPresetID::generalItemIdentification);
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand", "Type"};
    metadata.recommendedFieldNames = {"Color", "Material", "Era", "Theme"};
    for (const std::string& field : {"Brand", "Type", "Color", "Material", "Era", "Theme"}) {
        metadata.fieldMetadataByNormalizedName[normalizedListingFieldKey(field)] = {
            .fieldName = field, .aspectMode = "FREE_TEXT", .allowedValues = {"One", "Two", "Three", "Four"}};
    }
    view.viewState().updateShellState([&metadata](ShellViewState& s) {
        s.activeRunSetupPresetID = RunPresetID::generalItemIdentification;
        s.runSetupPreferredCategoryID = "119999";
        s.runSetupCategoryMetadata = metadata;
    });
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
