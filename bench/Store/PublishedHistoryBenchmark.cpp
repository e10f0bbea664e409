// The published history of a seller with 2,000 published listings of 6
// photos each, over the real store and main view:
//
// - SearchKeystroke: one keystroke in the history's search field: the list
//   controls change, the list presentation sync and the workspace filter the
//   prepared search texts (built once per record per store change) and move
//   the list model's rows. Each iteration is the UI thread's whole work.
// - DrawAllRows: every role of every row of the list model read once, as
//   drawing and scrolling the whole list would; the photos on disk were looked
//   at when the store changed, so this makes no file-system call ("photo_files"
//   counts the files removed before the pass that the rows still show).
// - AspectRatio/0 and /1: the preview's aspect ratio of a 12-megapixel JPEG
//   and of an HEIC whose header declares 4000 x 3000, from the header only.
//
// Targets (optimised build): SearchKeystroke at most 16 ms; DrawAllRows with
// "photo_files" equal to the rows drawn; AspectRatio at most 2 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoViewer/PreviewAspectRatio.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date publishedHistoryBenchmarkBase = date::fromUnixSeconds(1'770'000'000);
constexpr int publishedHistoryRecordCount = 2'000;
constexpr int publishedHistoryPhotosPerRecord = 6;

PublishedDraftRecord publishedHistoryBenchmarkRecord(int index)
{
    static const char* const items[] = {"Brass desk lamp", "Walnut stool", "Green glass shade", "Cast iron skillet",
                                        "Leather satchel"};
    PublishedDraftRecord record;
    record.id = Uuid::random();
    record.sourceDraftID = Uuid::random();
    record.sourceRowID = Uuid::random();
    record.sourceRunTypeName = "Draft Builder";
    record.lastPublishedAt = publishedHistoryBenchmarkBase + std::chrono::minutes(index);
    record.identifiedItem = items[index % 5];
    record.suggestedPrice = std::to_string(10 + index % 90) + ".99";
    ListingEditorSnapshot& snapshot = record.editorSnapshot;
    snapshot.title = std::string(items[index % 5]) + " no. " + std::to_string(index) + " vintage, tested";
    snapshot.sku = "SKU-" + std::to_string(100'000 + index);
    snapshot.listPrice = record.suggestedPrice;
    snapshot.categoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    snapshot.categoryID = std::to_string(112'581 + index % 40);
    snapshot.identifierType = "UPC";
    snapshot.identifierValue = std::to_string(712'345'678'900 + index);
    for (int f = 0; f < 12; ++f)
        snapshot.fieldValuesByName["Aspect " + std::to_string(f)] = "Value " + std::to_string(f);
    PublishedDraftPublishEvent event;
    event.id = Uuid::random();
    event.publishedAt = record.lastPublishedAt;
    event.environment = index % 7 == 0 ? EbayEnvironment::sandbox : EbayEnvironment::production;
    event.listingID = std::to_string(110'553'000'000 + index);
    event.offerID = std::to_string(5'000'000 + index);
    event.sku = snapshot.sku;
    event.listingURL = Url::parse("https://www.ebay.com/itm/" + event.listingID);
    record.publishEvents.push_back(event);
    for (int p = 0; p < publishedHistoryPhotosPerRecord; ++p) {
        const std::string name = "r" + std::to_string(index) + "-" + std::to_string(p) + ".jpg";
        record.images.emplace_back(Uuid::random(), "IMG_" + std::to_string(4000 + index * 6 + p) + ".JPG", name, 0);
    }
    return record;
}

/// The store on a scratch folder with the 2,000 records and their photo
/// files, and the main view with the history on screen; made once per process.
struct PublishedHistoryBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-published-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;

    PublishedHistoryBenchmarkWorkspace()
    {
        store = bench::makeBenchmarkAppStore(
            root, [] { return publishedHistoryBenchmarkBase + std::chrono::hours(24 * 30); });
        std::vector<PublishedDraftRecord> records;
        records.reserve(publishedHistoryRecordCount);
        const fs::path folder = store->backings().publishedDraftImagesFolder;
        fs::create_directories(folder);
        for (int i = 0; i < publishedHistoryRecordCount; ++i) {
            records.push_back(publishedHistoryBenchmarkRecord(i));
            for (const SavedDraftImage& image : records.back().images)
                std::ofstream(folder / image.storedFilename) << "x";
        }
        view = std::make_unique<ContentView>(*store);
        store->drafts()->setPublishedDrafts(std::move(records));
        view->workspaceChanges()->viewAppeared();
        view->publishedDrafts()->appeared();
    }
    ~PublishedHistoryBenchmarkWorkspace()
    {
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

PublishedHistoryBenchmarkWorkspace& publishedHistoryBenchmarkWorkspace()
{
    static PublishedHistoryBenchmarkWorkspace workspace;
    return workspace;
}

void SearchKeystroke(benchmark::State& state)
{
    PublishedDraftsWorkspace& workspace = *publishedHistoryBenchmarkWorkspace().view->publishedDrafts();
    const QString query = QStringLiteral("brass lamp 11055300");
    int length = 0;
    for (auto _ : state) {
        length = length % query.size() + 1;
        workspace.setSearchText(query.left(length));
    }
    state.counters["shown_records"] = static_cast<double>(workspace.filteredPublishedDraftIDs().size());
    workspace.setSearchText(QString());
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawAllRows(benchmark::State& state)
{
    PublishedHistoryBenchmarkWorkspace& data = publishedHistoryBenchmarkWorkspace();
    PublishedDraftsWorkspace& workspace = *data.view->publishedDrafts();
    workspace.setSearchText(QString());
    PublishedHistoryListModel& model = *workspace.listModel();
    // Remove every photo file: rows drawn from the cache still show them.
    const fs::path folder = data.store->backings().publishedDraftImagesFolder;
    fs::rename(folder, folder.string() + "-away");
    int shownPhotos = 0;
    for (auto _ : state) {
        shownPhotos = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row);
            for (int role = PublishedHistoryListModel::RecordIDRole; role <= PublishedHistoryListModel::IsMarkedRole;
                 ++role) {
                const QVariant value = model.data(index, role);
                if (role == PublishedHistoryListModel::ImageURLRole && !value.toUrl().isEmpty()) ++shownPhotos;
            }
        }
    }
    fs::rename(folder.string() + "-away", folder);
    state.counters["rows"] = model.rowCount();
    state.counters["photo_files"] = shownPhotos;
}
BENCHMARK(DrawAllRows)->Unit(benchmark::kMillisecond)->UseRealTime();

Bytes publishedHistoryHeicDeclaring4000x3000()
{
    static const char hex[] =
        "0000001c6674797068656963000000006d696631686569636d696166000001ad6d657461000000000000002168646c72"
        "000000000000000070696374000000000000000000000000000000000e7069746d000000000002000000106964617400"
        "0000000020001000000038696c6f630100000044400002000100000000000001d1000100000000000000d70002000100"
        "0000000000000100000000000000080000003869696e6600000000000200000015696e66650200000100010000687663"
        "310000000015696e666502000000000200006772696400000000d869707270000000b66970636f000000766876634301"
        "03700000000000000000001ef000fcfdf8f800000f03200001001840010c01ffff03700000030090000003000003001e"
        "ba0240210001002a42010103700000030090000003000003001ea020810596eaae9ae6e04040c0800000030080000003"
        "008422000100064401c173c1890000001469737065000000000000004000000040000000146973706500000000000000"
        "2000000010000000107069786900000000030808080000001a69706d6100000000000000020001028102000202038400"
        "00001a69726566000000000000000e64696d67000200010001000000df6d646174000000d32801af09c867bdde392357"
        "7fffd0bc9fff3de3a1fca3362b7ff8bd63efe3686fffbaab3f94ebfdc9aa2ec227a737d5d00a4cfe67740278d3562847"
        "e93ea86d4fc2d8e578a4f7dd7bce948d1eece5519fb5a7f21c59e025df9aa66aaca8cedbaf190fd3cf5093904b70829c"
        "8525844247fc390a460ce9f3eb551a64979fb12203df75ef3a52347bb3118a0af8e5f1c8faeee6d634e592ce2d1d3d88"
        "ce9288a8de82803e4a59fba371188439d73fb451d41de3e132bacb64f82b7e454132ddffcf66dab31cb5f189b58e4726"
        "9c04d5dc322f8740";
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < sizeof(hex) - 1; i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    // The grid item's size (its "ispe" box and the grid's output size) raised
    // to 12 megapixels; only the header is read.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes[at + b] = static_cast<std::uint8_t>(v >> (24 - 8 * b));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<std::uint8_t>(v >> 8);
        bytes[at + 1] = static_cast<std::uint8_t>(v);
    };
    put32(373 + 8, 4000);
    put32(373 + 12, 3000);
    put16(91 + 8, 4000);
    put16(91 + 10, 3000);
    return bytes;
}

void AspectRatio(benchmark::State& state)
{
    const fs::path file = fs::temp_directory_path() / (std::string("quendral-aspect-") + std::to_string(::getpid()) +
                                                       (state.range(0) == 0 ? ".jpg" : ".heic"));
    if (state.range(0) == 0) {
        RgbaImage image;
        image.width = 4000;
        image.height = 3000;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 31 % 251);
        files::writeAtomically(file, images::encodeJpeg(image, 0.85));
    } else {
        files::writeAtomically(file, publishedHistoryHeicDeclaring4000x3000());
    }
    const auto size = images::pixelSize(file);
    if (!size || size->width != 4000 || size->height != 3000) {
        state.SkipWithError("the photo does not read as 4000 x 3000");
        fs::remove(file);
        return;
    }
    double ratio = 0;
    for (auto _ : state) {
        ratio = PreviewAspectRatio::previewImageAspectRatio(file, 90);
        benchmark::DoNotOptimize(ratio);
    }
    state.counters["ratio"] = ratio;
    fs::remove(file);
}
BENCHMARK(AspectRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
