// The seller listings sync as the store runs it: a forced full refresh of
// 2,000 active listings in ten GetMyeBaySelling pages of 200, answered at
// once by an in-process eBay, so what is measured is the store's own work:
// the job and its UI-thread steps, the Trading requests built and read, the
// merge, the snapshot file and the listings model.
//
// Target (optimised build): at most 300 ms a sync (wall time), and the
// listings model reset once per sync ("model_resets" = 1).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

constexpr int listingsSyncBenchmarkListings = 2000;
constexpr int listingsSyncBenchmarkPageSize = 200;
const Date listingsSyncBenchmarkNow = date::fromUnixSeconds(1'800'000'000);

/// One GetMyeBaySelling answer page, as eBay writes it.
std::string listingsSyncBenchmarkPage(int page, int pages)
{
    std::string items;
    for (int i = (page - 1) * listingsSyncBenchmarkPageSize; i < page * listingsSyncBenchmarkPageSize; ++i) {
        const std::string id = std::to_string(120000 + i);
        items += "      <Item>\n        <ItemID>" + id + "</ItemID>\n        <Title>" +
                 xmlEscaped("Vintage brass desk lamp & shade No. " + std::to_string(i)) + "</Title>\n        <SKU>QM-" +
                 std::to_string(i) +
                 "</SKU>\n        <Quantity>3</Quantity>\n        <QuantityAvailable>2</QuantityAvailable>\n"
                 "        <SellingStatus>\n          <CurrentPrice currencyID=\"USD\">24.99</CurrentPrice>\n"
                 "          <QuantitySold>1</QuantitySold>\n          <ListingStatus>Active</ListingStatus>\n"
                 "        </SellingStatus>\n        <ListingDetails>\n"
                 "          <StartTime>2027-01-01T10:00:00.000Z</StartTime>\n          <EndTime>2027-01-31T10:" +
                 std::to_string(10 + i % 50) + ":00.000Z</EndTime>\n          <ViewItemURL>https://www.ebay.com/itm/" +
                 id +
                 "</ViewItemURL>\n        </ListingDetails>\n        <PictureDetails>\n"
                 "          <GalleryURL>https://i.ebayimg.com/images/g/" +
                 id + "/s-l140.jpg</GalleryURL>\n        </PictureDetails>\n      </Item>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<GetMyeBaySellingResponse xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
           "  <Timestamp>2027-01-15T08:00:00.000Z</Timestamp>\n  <Ack>Success</Ack>\n  <Version>1451</Version>\n"
           "  <ActiveList>\n    <ItemArray>\n" +
           items + "    </ItemArray>\n    <PaginationResult>\n      <TotalNumberOfPages>" + std::to_string(pages) +
           "</TotalNumberOfPages>\n      <TotalNumberOfEntries>" + std::to_string(listingsSyncBenchmarkListings) +
           "</TotalNumberOfEntries>\n    </PaginationResult>\n  </ActiveList>\n</GetMyeBaySellingResponse>";
}

/// eBay's Trading interface in the process: every page ready, answered at once.
class InstantTradingClient : public HttpClient {
public:
    InstantTradingClient()
    {
        const int pages = listingsSyncBenchmarkListings / listingsSyncBenchmarkPageSize;
        for (int page = 1; page <= pages; ++page) pages_.push_back(listingsSyncBenchmarkPage(page, pages));
    }
    HttpResponse send(const HttpRequest& request, const CancellationToken*) override
    {
        const std::string body(request.body.begin(), request.body.end());
        const std::size_t open = body.find("<PageNumber>");
        const std::size_t number = open == std::string::npos ? 1 : std::stoul(body.substr(open + 12));
        HttpResponse response;
        response.statusCode = 200;
        response.headers.emplace_back("Content-Type", "text/xml;charset=utf-8");
        const std::string& page = pages_.at(std::min(number, pages_.size()) - 1);
        response.body.assign(page.begin(), page.end());
        return response;
    }

private:
    std::vector<std::string> pages_;
};

struct ListingsSyncBenchmarkWorld {
    fs::path folder = fs::temp_directory_path() / ("quendral-listings-sync-bench-" + std::to_string(::getpid()));
    std::shared_ptr<SecureValueStore> secureStore = std::make_shared<SingleRecordSecureValueStore>(
        std::make_shared<VolatileSecureValueStore>(), "benchmark");
    std::unique_ptr<AppStore> store;

    ListingsSyncBenchmarkWorld()
    {
        fs::remove_all(folder);
        store = std::make_unique<AppStore>(
            AppStore::Environment{.appFolder = folder,
                                  .legacyAppFolder = std::nullopt,
                                  .secureStore = secureStore,
                                  .now = [] { return listingsSyncBenchmarkNow; },
                                  .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9")),
                                  .sleep = [](std::chrono::duration<double>, const CancellationToken&) {},
                                  .httpClient = std::make_shared<InstantTradingClient>()});
        const SellerWorkspaceID id(EbayEnvironment::production, "t8xq2b9tkmn");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {
            SellerWorkspaceSummary(id, "vintage_finds_co", "INDIVIDUAL", "EBAY_US", true, {}, {}, std::nullopt)};
        store->commitSellerWorkspaceChange(registry);
        UserProfile profile = store->profile();
        profile.activeProductionSellerWorkspaceID = id;
        profile.ebayProductionCredentials.clientID = "app-id";
        profile.ebayProductionCredentials.clientSecret = "cert-secret";
        store->setProfile(profile);
        store->rebuildSellerWorkspaceBackings();
        EbayOAuthSessionState session;
        session.accessToken = "v^1.1#i^1#benchmark";
        session.accessTokenExpiresAt = listingsSyncBenchmarkNow + std::chrono::hours(2);
        EbayOAuthSessionStore(secureStore).saveWorkspaceSession(session, id);
    }
    ~ListingsSyncBenchmarkWorld()
    {
        store.reset();
        fs::remove_all(folder);
    }
};

void FullListingsSync(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "listings-sync-benchmark";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    ListingsSyncBenchmarkWorld world;
    int resets = 0;
    QObject::connect(world.store->sellerListings()->activeListings(), &QAbstractItemModel::modelReset,
                     [&resets] { ++resets; });
    std::size_t cached = 0;
    for (auto _ : state) {
        QEventLoop loop;
        std::exception_ptr failure;
        world.store->sellerListings()->startEbaySellerListingsSync(
            EbayEnvironment::production, true,
            [&](std::optional<EbaySellerListingsSnapshot> snapshot, std::exception_ptr error) {
                if (snapshot) cached = snapshot->activeListings.size();
                failure = error;
                loop.quit();
            });
        loop.exec();
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& error) {
                state.SkipWithError(error.what());
                break;
            }
        }
    }
    state.counters["listings"] = static_cast<double>(cached);
    state.counters["model_resets"] = static_cast<double>(resets) / static_cast<double>(state.iterations());
}
BENCHMARK(FullListingsSync)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
