// Photo files that cost their readers beside real 12- and 48-megapixel
// photos of every format, through the roads a photo takes: the thumbnail of
// the photo library and the preparation for a vision request, alone, a row
// of eight at once, and stopped half way.
//
// Goals, each held by its worst of 20 runs (`goal_met` is 1 when it holds):
// - a header claiming more than any photo, or data ending early, is refused
//   within 50 ms of processor time and 20 MB above the process's floor;
// - a file that costs its reader (whole-frame formats, data past its rows,
//   gigabytes of side data, a cut JPEG, stray bytes) gets its one verdict
//   within 1 s and 256 MB;
// - a real photo's thumbnail costs at most 1.2 × the image library's own
//   one-call thumbnail, read in the same run, in processor time and peak;
// - a BMP of a phone's or a scan's size is read at every box the application
//   asks for (no process taken down), within 1 s and 256 MB;
// - a row of eight prepared at once, for the chat-completions providers and
//   for Anthropic, peaks within 1 GB above the floor;
// - a read whose token is cancelled ends within 100 ms;
// - a PNG within the pixel limit whose rows cost its reader (the largest
//   photo in 8 and 16 bits, interlaced, grey, and the largest rows still
//   read) is refused or read within 1 s and 256 MB, a row of eight of it
//   within 1 GB;
// - a file of a million tiny chunks is refused within 250 ms, its size probe
//   too, and a Stop ends its read within 100 ms.
// The processor time is the whole process's (the image library decodes on
// threads of its own), the memory the peak resident size above what was
// resident before the file was read.

#include <benchmark/benchmark.h>
#include <libheif/heif.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "BenchmarkPhotos.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicImagePayloadPreparer.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"
#include "tests/support/HostilePhotos.h"
#include "tests/support/HostilePngs.h"

namespace {

using namespace quendral;

double hostileBenchProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double hostileBenchStatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

/// Starts the peak resident size again from what is resident now.
void hostileBenchResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct HostileBenchWorst {
    double cpuMs = 0;
    double peakMb = 0;
    int refusals = 0;
};

/// Runs `work` once per iteration; its worst processor time and peak above
/// the floor, and how many runs refused the photo.
template <class Work>
HostileBenchWorst hostileBenchMeasure(benchmark::State& state, Work&& work)
{
    HostileBenchWorst worst;
    for (auto _ : state) {
        hostileBenchResetPeak();
        const double floor = hostileBenchStatusMegabytes("VmRSS");
        const double start = hostileBenchProcessCpuMilliseconds();
        try {
            work();
        } catch (const std::exception&) {
            ++worst.refusals;
        }
        worst.cpuMs = std::max(worst.cpuMs, hostileBenchProcessCpuMilliseconds() - start);
        worst.peakMb = std::max(worst.peakMb, hostileBenchStatusMegabytes("VmHWM") - floor);
    }
    state.counters["worst_cpu_ms"] = worst.cpuMs;
    state.counters["worst_peak_mb"] = worst.peakMb;
    state.counters["refusals"] = worst.refusals;
    return worst;
}

std::filesystem::path hostileBenchFile(const std::string& name, const Bytes& bytes)
{
    const auto path = std::filesystem::temp_directory_path() / ("quendral-bench-hostile-" + name);
    files::writeAtomically(path, bytes);
    return path;
}

/// The two roads a seller's photo takes: the library's thumbnail at the
/// import grid's box, and a run's vision preparation.
void hostileBenchThumbnail(const std::filesystem::path& file)
{
    benchmark::DoNotOptimize(images::thumbnail(file, 240).pixels.data());
}

void hostileBenchVisionPreparation(const std::filesystem::path& file)
{
    benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(Url::fromFilePath(file)).data.data());
}

// --- files that claim what they do not hold ------------------------------------

void BM_HostilePhotoThumbnail(benchmark::State& state)
{
    const test::HostilePhoto photo = test::hostilePhotos().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const std::filesystem::path file = hostileBenchFile(photo.name, photo.bytes);
    const HostileBenchWorst worst = hostileBenchMeasure(state, [&] { hostileBenchThumbnail(file); });
    state.counters["goal_met"] = worst.refusals == state.iterations() && worst.cpuMs <= 50 && worst.peakMb <= 20;
}

void BM_HostilePhotoVisionPreparation(benchmark::State& state)
{
    const test::HostilePhoto photo = test::hostilePhotos().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const Url url = Url::fromFilePath(hostileBenchFile(photo.name, photo.bytes));
    const HostileBenchWorst worst = hostileBenchMeasure(
        state, [&] { benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(url).data.data()); });
    state.counters["goal_met"] = worst.refusals == state.iterations() && worst.cpuMs <= 50 && worst.peakMb <= 20;
}

void hostileBenchArguments(benchmark::internal::Benchmark* benchmark)
{
    for (std::size_t index = 0; index < test::hostilePhotos().size(); ++index) {
        benchmark->Arg(static_cast<std::int64_t>(index));
    }
}

// A goal is held by its worst reading: 20 runs of each.
BENCHMARK(BM_HostilePhotoThumbnail)->Apply(hostileBenchArguments)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePhotoVisionPreparation)
    ->Apply(hostileBenchArguments)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// --- files that cost their readers ---------------------------------------------

const std::vector<test::CostlyPhoto>& hostileBenchCostlyPhotos()
{
    static const std::vector<test::CostlyPhoto> photos = test::costlyPhotos();
    return photos;
}

template <class Road>
void hostileBenchCostly(benchmark::State& state, Road&& road)
{
    const test::CostlyPhoto& photo = hostileBenchCostlyPhotos().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name + (photo.readable ? " (read)" : " (refused)"));
    const std::filesystem::path file = hostileBenchFile(photo.name, photo.bytes);
    const HostileBenchWorst worst = hostileBenchMeasure(state, [&] { road(file); });
    const bool verdictHeld = worst.refusals == (photo.readable ? 0 : state.iterations());
    state.counters["goal_met"] = verdictHeld && worst.cpuMs <= 1000 && worst.peakMb <= 256;
}

void BM_CostlyPhotoThumbnail(benchmark::State& state) { hostileBenchCostly(state, hostileBenchThumbnail); }

void BM_CostlyPhotoVisionPreparation(benchmark::State& state)
{
    hostileBenchCostly(state, hostileBenchVisionPreparation);
}

void hostileBenchCostlyArguments(benchmark::internal::Benchmark* benchmark)
{
    for (std::size_t index = 0; index < hostileBenchCostlyPhotos().size(); ++index) {
        benchmark->Arg(static_cast<std::int64_t>(index));
    }
}

BENCHMARK(BM_CostlyPhotoThumbnail)->Apply(hostileBenchCostlyArguments)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostlyPhotoVisionPreparation)
    ->Apply(hostileBenchCostlyArguments)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// --- real photos -----------------------------------------------------------------

enum class HostileBenchFormat { jpeg, png, webp, heic, heicWithThumbnail };

const char* hostileBenchFormatName(HostileBenchFormat format)
{
    switch (format) {
    case HostileBenchFormat::jpeg: return "jpeg";
    case HostileBenchFormat::png: return "png";
    case HostileBenchFormat::webp: return "webp";
    case HostileBenchFormat::heic: return "heic";
    case HostileBenchFormat::heicWithThumbnail: return "heic+320px-thumbnail";
    }
    return "";
}

/// A HEIC as a phone writes it, with or without its own 320-pixel thumbnail,
/// encoded by the HEIF library (x265 at its fastest setting).
void hostileBenchWriteHeic(const std::filesystem::path& from, const std::filesystem::path& to, bool withThumbnail)
{
    VipsImage* decoded = vips_image_new_from_file(from.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    VipsImage* rgb = nullptr;
    if (!decoded || vips_extract_band(decoded, &rgb, 0, "n", 3, nullptr) != 0) std::terminate();
    size_t size = 0;
    auto* pixels = static_cast<std::uint8_t*>(vips_image_write_to_memory(rgb, &size));
    const int width = rgb->Xsize;
    const int height = rgb->Ysize;
    g_object_unref(rgb);
    g_object_unref(decoded);

    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 80);
    heif_encoder_set_parameter(encoder, "preset", "ultrafast");
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        std::memcpy(plane + static_cast<std::size_t>(y) * stride, pixels + static_cast<std::size_t>(y) * width * 3,
                    static_cast<std::size_t>(width) * 3);
    }
    g_free(pixels);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, nullptr, &handle);
    if (withThumbnail) {
        heif_image_handle* thumbnail = nullptr;
        heif_context_encode_thumbnail(context, image, handle, encoder, nullptr, 320, &thumbnail);
        heif_image_handle_release(thumbnail);
    }
    const auto partial = std::filesystem::path(to.string() + ".partial");
    heif_context_write_to_file(context, partial.c_str());
    std::filesystem::rename(partial, to);
    heif_image_handle_release(handle);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
}

/// One real photo file per format and size, made once and kept in the
/// temporary folder (a 48-megapixel HEIC takes the encoder half a minute).
const std::filesystem::path& hostileBenchRealPhoto(HostileBenchFormat format, std::int64_t megapixels)
{
    static std::map<std::pair<HostileBenchFormat, std::int64_t>, std::filesystem::path> made;
    const auto key = std::make_pair(format, megapixels);
    if (const auto it = made.find(key); it != made.end()) return it->second;
    const int width = megapixels == 12 ? 4032 : 8064;
    const int height = megapixels == 12 ? 3024 : 6048;
    const std::string stem = "quendral-bench-real-v1-" + std::to_string(megapixels) + "mp";
    const auto jpeg =
        *bench::writePhoto(stem + ".jpg", width, height, 0.92, 2026 + static_cast<unsigned>(megapixels)).filePath();
    std::filesystem::path file = jpeg;
    if (format != HostileBenchFormat::jpeg) {
        const std::string extension = format == HostileBenchFormat::png    ? ".png"
                                      : format == HostileBenchFormat::webp ? ".webp"
                                      : format == HostileBenchFormat::heic ? ".heic"
                                                                           : "-thumbnail.heic";
        file = std::filesystem::temp_directory_path() / (stem + extension);
        if (!std::filesystem::exists(file)) {
            if (format == HostileBenchFormat::heic || format == HostileBenchFormat::heicWithThumbnail) {
                hostileBenchWriteHeic(jpeg, file, format == HostileBenchFormat::heicWithThumbnail);
            } else {
                VipsImage* decoded = vips_image_new_from_file(jpeg.c_str(), nullptr);
                const auto partial = file.string() + ".partial" + extension;
                if (!decoded || vips_image_write_to_file(decoded, partial.c_str(), nullptr) != 0) std::terminate();
                g_object_unref(decoded);
                std::filesystem::rename(partial, file);
            }
        }
    }
    return made.emplace(key, file).first->second;
}

/// The image library's own one-call thumbnail of the file: what the photo
/// library used before it opened each photo itself.
void hostileBenchOneCallThumbnail(const std::filesystem::path& file)
{
    VipsImage* thumbnail = nullptr;
    if (vips_thumbnail(file.c_str(), &thumbnail, 240, "height", 240, "size", VIPS_SIZE_DOWN, nullptr) != 0) {
        vips_error_clear();
        throw std::runtime_error("no thumbnail");
    }
    size_t size = 0;
    g_free(vips_image_write_to_memory(thumbnail, &size));
    g_object_unref(thumbnail);
}

void BM_RealPhotoThumbnail(benchmark::State& state)
{
    const auto format = static_cast<HostileBenchFormat>(state.range(0));
    const std::filesystem::path& file = hostileBenchRealPhoto(format, state.range(1));
    state.SetLabel(std::string(hostileBenchFormatName(format)) + " " + std::to_string(state.range(1)) + " MP");
    // The reference first, in the same process and sitting, with the image
    // library started as the application starts it (the HEIF reader loaded).
    benchmark::DoNotOptimize(images::pixelSize(file));
    HostileBenchWorst reference;
    for (int run = 0; run < 20; ++run) {
        hostileBenchResetPeak();
        const double floor = hostileBenchStatusMegabytes("VmRSS");
        const double start = hostileBenchProcessCpuMilliseconds();
        hostileBenchOneCallThumbnail(file);
        reference.cpuMs = std::max(reference.cpuMs, hostileBenchProcessCpuMilliseconds() - start);
        reference.peakMb = std::max(reference.peakMb, hostileBenchStatusMegabytes("VmHWM") - floor);
    }
    const HostileBenchWorst worst = hostileBenchMeasure(state, [&] { hostileBenchThumbnail(file); });
    state.counters["one_call_worst_cpu_ms"] = reference.cpuMs;
    state.counters["one_call_worst_peak_mb"] = reference.peakMb;
    // Peaks of a few megabytes move by a megabyte from run to run.
    state.counters["goal_met"] = worst.refusals == 0 && worst.cpuMs <= 1.2 * reference.cpuMs &&
                                 worst.peakMb <= std::max(1.2 * reference.peakMb, reference.peakMb + 4);
}

void BM_RealPhotoVisionPreparation(benchmark::State& state)
{
    const auto format = static_cast<HostileBenchFormat>(state.range(0));
    const Url url = Url::fromFilePath(hostileBenchRealPhoto(format, state.range(1)));
    state.SetLabel(std::string(hostileBenchFormatName(format)) + " " + std::to_string(state.range(1)) + " MP");
    const HostileBenchWorst worst = hostileBenchMeasure(
        state, [&] { benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(url).data.data()); });
    state.counters["goal_met"] = worst.refusals == 0;
}

void hostileBenchRealArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"format", "megapixels"});
    for (int format = 0; format <= static_cast<int>(HostileBenchFormat::heicWithThumbnail); ++format) {
        for (const int megapixels : {12, 48}) benchmark->Args({format, megapixels});
    }
}

BENCHMARK(BM_RealPhotoThumbnail)->Apply(hostileBenchRealArguments)->Iterations(20)->Unit(benchmark::kMillisecond);
// Vision preparation decodes each photo at 2048 pixels (no embedded thumbnail
// is that large): 5 runs of each keep the case within minutes.
BENCHMARK(BM_RealPhotoVisionPreparation)
    ->Apply(hostileBenchRealArguments)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// --- BMPs at every box --------------------------------------------------------------

/// A 24-bit BMP as a screenshot tool or a phone's editor writes it: rows
/// bottom up, gradients and noise, so that no block reads alike.
Bytes hostileBenchCameraBmp(std::uint32_t width, std::uint32_t height)
{
    const std::uint32_t stride = (width * 3 + 3) / 4 * 4;
    // The hostile file's headers, with the pixels they claim after them.
    Bytes bmp = test::bmpClaiming(width, height);
    bmp.resize(54 + static_cast<std::size_t>(stride) * height);
    for (int at = 0; at < 4; ++at) bmp[2 + at] = static_cast<std::uint8_t>(bmp.size() >> (8 * at));
    std::uint32_t noise = 2026;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = bmp.data() + 54 + static_cast<std::size_t>(y) * stride;
        for (std::uint32_t x = 0; x < width; ++x) {
            noise = noise * 1664525 + 1013904223;
            const std::uint8_t grain = static_cast<std::uint8_t>(noise >> 27);
            row[x * 3] = static_cast<std::uint8_t>(((x / 97 + y / 61) % 2 == 0 ? 60 : 190) + grain);
            row[x * 3 + 1] = static_cast<std::uint8_t>(y * 255 / height / 2 + grain);
            row[x * 3 + 2] = static_cast<std::uint8_t>(x * 255 / width / 2 + grain);
        }
    }
    return bmp;
}

struct HostileBenchBmp {
    const char* name;
    std::uint32_t width;
    std::uint32_t height;
    bool oneBit; ///< a scan's 1-bit form, else 24 bits
};

/// The sizes that took the application down at a thumbnail: a 12-megapixel
/// phone's, an 8-megapixel phone's and a scan's just past 8192 pixels.
constexpr std::array<HostileBenchBmp, 3> hostileBenchBmps = {{
    {"phone-4032x3024.bmp", 4032, 3024, false},
    {"phone-3264x2448.bmp", 3264, 2448, false},
    {"scan-8193x8192-1bit.bmp", 8193, 8192, true},
}};

/// The boxes thumbnails are read at: the cache's smallest, the import
/// grid's, the draft queue's cards', the draft photo cards' and 512; 0 stands
/// for a vision request's preparation (2048).
constexpr std::array<int, 6> hostileBenchBmpBoxes = {96, 240, 300, 420, 512, 0};

void BM_BmpAtEveryBox(benchmark::State& state)
{
    const HostileBenchBmp& kind = hostileBenchBmps.at(static_cast<std::size_t>(state.range(0)));
    const auto box = static_cast<int>(state.range(1));
    state.SetLabel(std::string(kind.name) + (box > 0 ? " thumbnail " + std::to_string(box) : " vision 2048"));
    const std::filesystem::path file = hostileBenchFile(kind.name,
                                                        kind.oneBit ? test::oneBitBmp(kind.width, kind.height)
                                                                    : hostileBenchCameraBmp(kind.width, kind.height));
    const Url url = Url::fromFilePath(file);
    const HostileBenchWorst worst = hostileBenchMeasure(state, [&] {
        if (box > 0) {
            benchmark::DoNotOptimize(images::thumbnail(file, box).pixels.data());
        } else {
            benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(url).data.data());
        }
    });
    state.counters["goal_met"] = worst.refusals == 0 && worst.cpuMs <= 1000 && worst.peakMb <= 256;
}

void hostileBenchBmpArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"file", "box"});
    for (std::size_t kind = 0; kind < hostileBenchBmps.size(); ++kind) {
        for (const int box : hostileBenchBmpBoxes) benchmark->Args({static_cast<std::int64_t>(kind), box});
    }
}

BENCHMARK(BM_BmpAtEveryBox)->Apply(hostileBenchBmpArguments)->Iterations(20)->Unit(benchmark::kMillisecond);

// --- a row of eight at once -------------------------------------------------------

/// Eight copies of `source` under names of their own, as a row of a run
/// holds them, removed with the row; the process's id in each name keeps two
/// benchmark runs at once from rewriting each other's rows as they are read.
struct HostileBenchRow {
    HostileBenchRow(const std::filesystem::path& source, const std::string& prefix)
    {
        for (int i = 0; i < 8; ++i) {
            const auto copy = std::filesystem::temp_directory_path() /
                              (prefix + std::to_string(::getpid()) + "-" + std::to_string(i) +
                               source.extension().string());
            std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
            photos.push_back(Url::fromFilePath(copy));
        }
    }
    HostileBenchRow(const HostileBenchRow&) = delete;
    HostileBenchRow& operator=(const HostileBenchRow&) = delete;
    ~HostileBenchRow()
    {
        std::error_code ignored;
        for (const Url& photo : photos) std::filesystem::remove(*photo.filePath(), ignored);
    }
    std::vector<Url> photos;
};

/// The row prepared as a provider request prepares it, several photos at
/// once: the chat-completions providers' road (argument 0) or Anthropic's (1).
void hostileBenchPrepareRow(const std::vector<Url>& row, std::int64_t provider)
{
    if (provider == 1) {
        benchmark::DoNotOptimize(AnthropicImagePayloadPreparer::prepare(row).data());
    } else {
        benchmark::DoNotOptimize(
            OpenAIExecutionCoordinator::imageContentParts(row, VisionRequestIntent::identifyItem).data());
    }
}

/// Eight copies of one photo, as a row of a run holds them; the row is
/// prepared as a provider request prepares it, several photos at once.
void BM_RowOfEightPhotos(benchmark::State& state)
{
    const auto which = static_cast<std::size_t>(state.range(0));
    std::filesystem::path source;
    std::string name;
    if (which < hostileBenchCostlyPhotos().size()) {
        const test::CostlyPhoto& photo = hostileBenchCostlyPhotos()[which];
        name = photo.name;
        source = hostileBenchFile(photo.name, photo.bytes);
    } else {
        const auto format = which == hostileBenchCostlyPhotos().size() ? HostileBenchFormat::heic
                                                                       : HostileBenchFormat::jpeg;
        name = std::string(hostileBenchFormatName(format)) + " 48 MP";
        source = hostileBenchRealPhoto(format, 48);
    }
    state.SetLabel(name);
    const HostileBenchRow row(source, "quendral-bench-row-of-eight-");
    const HostileBenchWorst worst = hostileBenchMeasure(state,
                                                        [&] { hostileBenchPrepareRow(row.photos, state.range(1)); });
    state.counters["goal_met"] = worst.peakMb <= 1024;
}

void hostileBenchRowArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"photo", "anthropic"});
    for (std::size_t index = 0; index < hostileBenchCostlyPhotos().size() + 2; ++index) {
        for (const std::int64_t provider : {0, 1}) benchmark->Args({static_cast<std::int64_t>(index), provider});
    }
}

BENCHMARK(BM_RowOfEightPhotos)->Apply(hostileBenchRowArguments)->Iterations(5)->Unit(benchmark::kMillisecond);

// --- large PNGs and files of a million chunks -------------------------------------

const std::vector<test::HostilePhoto>& hostileBenchPngs()
{
    static const std::vector<test::HostilePhoto> photos = [] {
        std::vector<test::HostilePhoto> all = test::largePngs();
        for (test::HostilePhoto& bomb : test::pngChunkBombs()) all.push_back(std::move(bomb));
        return all;
    }();
    return photos;
}

bool hostileBenchIsChunkBomb(const test::HostilePhoto& photo) { return photo.name.rfind("million-", 0) == 0; }

template <class Road>
void hostileBenchPng(benchmark::State& state, Road&& road)
{
    const test::HostilePhoto& photo = hostileBenchPngs().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const std::filesystem::path file = hostileBenchFile(photo.name, photo.bytes);
    const HostileBenchWorst worst = hostileBenchMeasure(state, [&] { road(file); });
    if (hostileBenchIsChunkBomb(photo)) {
        state.counters["goal_met"] = worst.refusals == state.iterations() && worst.cpuMs <= 250 && worst.peakMb <= 256;
    } else {
        const bool oneVerdict = worst.refusals == 0 || worst.refusals == state.iterations();
        state.counters["goal_met"] = oneVerdict && worst.cpuMs <= 1000 && worst.peakMb <= 256;
    }
}

void BM_HostilePngThumbnail(benchmark::State& state) { hostileBenchPng(state, hostileBenchThumbnail); }

void BM_HostilePngVisionPreparation(benchmark::State& state) { hostileBenchPng(state, hostileBenchVisionPreparation); }

/// The size a photo's card asks for before any pixel: a file it refuses has none.
void BM_HostilePngSizeProbe(benchmark::State& state)
{
    hostileBenchPng(state, [](const std::filesystem::path& file) {
        if (!images::pixelSize(file)) throw std::runtime_error("no size");
    });
}

void hostileBenchPngArguments(benchmark::internal::Benchmark* benchmark)
{
    for (std::size_t index = 0; index < hostileBenchPngs().size(); ++index) {
        benchmark->Arg(static_cast<std::int64_t>(index));
    }
}

BENCHMARK(BM_HostilePngThumbnail)->Apply(hostileBenchPngArguments)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePngVisionPreparation)
    ->Apply(hostileBenchPngArguments)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePngSizeProbe)->Apply(hostileBenchPngArguments)->Iterations(20)->Unit(benchmark::kMillisecond);

/// Eight copies of one large PNG, or of a real 48-megapixel one, prepared
/// as a provider request prepares a row.
void BM_RowOfEightPngs(benchmark::State& state)
{
    const auto which = static_cast<std::size_t>(state.range(0));
    const std::vector<test::HostilePhoto> large = test::largePngs();
    std::filesystem::path source;
    if (which < large.size()) {
        state.SetLabel(large[which].name);
        source = hostileBenchFile(large[which].name, large[which].bytes);
    } else {
        state.SetLabel("png 48 MP");
        source = hostileBenchRealPhoto(HostileBenchFormat::png, 48);
    }
    const HostileBenchRow row(source, "quendral-bench-row-of-eight-pngs-");
    const HostileBenchWorst worst = hostileBenchMeasure(state,
                                                        [&] { hostileBenchPrepareRow(row.photos, state.range(1)); });
    state.counters["goal_met"] = worst.peakMb <= 1024;
}

BENCHMARK(BM_RowOfEightPngs)
    ->ArgNames({"photo", "anthropic"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

/// The worst wait, over the benchmark's runs, from a Stop 20 ms into `read`
/// on a thread of its own (in its operation's scope) to the read's end.
template <class Read>
double hostileBenchWorstWaitAfterStop(benchmark::State& state, Read&& read)
{
    double worstMs = 0;
    for (auto _ : state) {
        const CancellationToken operation;
        std::chrono::steady_clock::time_point endedAt;
        std::thread reader([&] {
            const CancellationScope scope(operation);
            try {
                read();
            } catch (const std::exception&) {
            }
            endedAt = std::chrono::steady_clock::now();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto stoppedAt = std::chrono::steady_clock::now();
        operation.cancel();
        reader.join();
        worstMs = std::max(worstMs,
                           std::max(0.0, std::chrono::duration<double, std::milli>(endedAt - stoppedAt).count()));
    }
    return worstMs;
}

/// A large PNG or a file of a million chunks read for the vision request,
/// the run stopped 20 ms in.
void BM_HostilePngReadStopped(benchmark::State& state)
{
    const test::HostilePhoto& photo = hostileBenchPngs().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const Url url = Url::fromFilePath(hostileBenchFile(photo.name, photo.bytes));
    const double worstMs = hostileBenchWorstWaitAfterStop(
        state, [&] { benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(url).data.data()); });
    state.counters["worst_ms_after_stop"] = worstMs;
    state.counters["goal_met"] = worstMs <= 100;
}

BENCHMARK(BM_HostilePngReadStopped)->Apply(hostileBenchPngArguments)->Iterations(20)->Unit(benchmark::kMillisecond);

// --- a Stop half way ---------------------------------------------------------------

/// The thumbnail of each costly file on a thread of its own, its operation
/// cancelled 20 ms in: the worst wait from the cancel to the read's end.
void BM_CostlyPhotoReadStopped(benchmark::State& state)
{
    const test::CostlyPhoto& photo = hostileBenchCostlyPhotos().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const std::filesystem::path file = hostileBenchFile(photo.name, photo.bytes);
    const double worstMs = hostileBenchWorstWaitAfterStop(state, [&] { hostileBenchThumbnail(file); });
    state.counters["worst_ms_after_cancel"] = worstMs;
    state.counters["goal_met"] = worstMs <= 100;
}

BENCHMARK(BM_CostlyPhotoReadStopped)->Apply(hostileBenchCostlyArguments)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
