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
// - a real photo of every format (a PNG of each kind: RGB and RGBA, 8 and 16
//   bits; a HEIC of 8 and 10 bits, with and without its own thumbnail) costs
//   at most 1.1 × the image library's own one-call road for the same box,
//   read in the same run, in processor time, on both roads: its thumbnail
//   against the library's thumbnail, its vision preparation against that
//   thumbnail encoded as the same JPEG; the thumbnail peaks within 1.2 × the
//   one-call thumbnail's peak, and a HEIC's read within the share it was
//   counted at;
// - a BMP of a phone's or a scan's size is read at every box the application
//   asks for (no process taken down), within 1 s and 256 MB;
// - a row of eight prepared at once, for the chat-completions providers and
//   for Anthropic, and its thumbnails as the photo library decodes them,
//   peaks within 1 GB above the floor, 48-megapixel HEICs of a phone and of a
//   camera included;
// - a read whose token is cancelled ends within 100 ms, and so does a real
//   photo's read at a run's Stop, its scaling and encoding included;
// - a PNG within the pixel limit whose rows cost its reader (the largest
//   photo in 8 and 16 bits, interlaced, grey, and the largest rows still
//   read) is refused or read within 1 s and 256 MB, a row of eight of it
//   within 1 GB;
// - a file of a million tiny chunks is refused within 250 ms, its size probe
//   too, and a Stop ends its read within 100 ms.
// The processor time is the whole process's (the image library decodes on
// threads of its own), the memory the peak resident size above what was
// resident before the file was read, with the allocator set as the
// application sets it before it reads a photo.

#include <benchmark/benchmark.h>
#include <libheif/heif.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "BenchmarkPhotos.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/PhotoReadProbe.h"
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
    bench::allocatorAsTheApplicationSetsIt();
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
/// import grid's box, and a run's vision preparation. Each is read as the
/// application reads it, where a token may end it (the thumbnail's view, the
/// run's Stop): a WebP or a HEIC is then read on a thread of its own.
void hostileBenchThumbnail(const std::filesystem::path& file)
{
    const CancellationToken view;
    const CancellationScope decoding(view);
    benchmark::DoNotOptimize(images::thumbnail(file, 240).pixels.data());
}

void hostileBenchVisionPreparation(const std::filesystem::path& file)
{
    const CancellationToken run;
    const CancellationScope stopping(run, CancellationScope::Reach::underWay);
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

enum class HostileBenchFormat {
    jpeg,
    png,
    pngRgb16,
    pngRgba8,
    pngRgba16,
    webp,
    heic,
    heicWithThumbnail,
    heic10Bit,
    heic10BitWithThumbnail,
};

constexpr HostileBenchFormat hostileBenchLastFormat = HostileBenchFormat::heic10BitWithThumbnail;

const char* hostileBenchFormatName(HostileBenchFormat format)
{
    switch (format) {
    case HostileBenchFormat::jpeg: return "jpeg";
    case HostileBenchFormat::png: return "png-rgb8";
    case HostileBenchFormat::pngRgb16: return "png-rgb16";
    case HostileBenchFormat::pngRgba8: return "png-rgba8";
    case HostileBenchFormat::pngRgba16: return "png-rgba16";
    case HostileBenchFormat::webp: return "webp";
    case HostileBenchFormat::heic: return "heic";
    case HostileBenchFormat::heicWithThumbnail: return "heic+320px-thumbnail";
    case HostileBenchFormat::heic10Bit: return "heic-10bit";
    case HostileBenchFormat::heic10BitWithThumbnail: return "heic-10bit+320px-thumbnail";
    }
    return "";
}

bool hostileBenchIsHeic(HostileBenchFormat format)
{
    return format == HostileBenchFormat::heic || format == HostileBenchFormat::heicWithThumbnail ||
           format == HostileBenchFormat::heic10Bit || format == HostileBenchFormat::heic10BitWithThumbnail;
}

/// The file name's end for each format, which tells the photo files apart.
const char* hostileBenchFileEnding(HostileBenchFormat format)
{
    switch (format) {
    case HostileBenchFormat::jpeg: return ".jpg";
    case HostileBenchFormat::png: return ".png";
    case HostileBenchFormat::pngRgb16: return "-rgb16.png";
    case HostileBenchFormat::pngRgba8: return "-rgba8.png";
    case HostileBenchFormat::pngRgba16: return "-rgba16.png";
    case HostileBenchFormat::webp: return ".webp";
    case HostileBenchFormat::heic: return ".heic";
    case HostileBenchFormat::heicWithThumbnail: return "-thumbnail.heic";
    case HostileBenchFormat::heic10Bit: return "-10bit.heic";
    case HostileBenchFormat::heic10BitWithThumbnail: return "-10bit-thumbnail.heic";
    }
    return "";
}

/// A HEIC as a phone (8 bits) or a camera (10 bits) writes it, 4:2:0, with
/// or without its own 320-pixel thumbnail, encoded by the HEIF library (x265
/// at its fastest setting).
void hostileBenchWriteHeic(const std::filesystem::path& from, const std::filesystem::path& to, bool withThumbnail,
                           bool tenBits)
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
    heif_image_create(width, height, heif_colorspace_RGB,
                      tenBits ? heif_chroma_interleaved_RRGGBB_LE : heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, tenBits ? 10 : 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width * 3;
        std::uint8_t* into = plane + static_cast<std::size_t>(y) * stride;
        if (!tenBits) {
            std::memcpy(into, row, static_cast<std::size_t>(width) * 3);
            continue;
        }
        for (int at = 0; at < width * 3; ++at) {
            const auto sample = static_cast<std::uint16_t>(row[at] << 2);
            std::memcpy(into + static_cast<std::size_t>(at) * 2, &sample, 2);
        }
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

/// A PNG of the JPEG's picture in 16 bits a sample and with alpha (the
/// picture's green laid over it as alpha, so that every block weighs its
/// pixels differently), as the kind asks.
void hostileBenchWritePng(const std::filesystem::path& from, const std::filesystem::path& to, HostileBenchFormat format)
{
    VipsImage* image = vips_image_new_from_file(from.c_str(), nullptr);
    const auto replace = [&image](VipsImage* made) {
        if (!made) std::terminate();
        g_object_unref(image);
        image = made;
    };
    if (format == HostileBenchFormat::pngRgba8 || format == HostileBenchFormat::pngRgba16) {
        VipsImage* alpha = nullptr;
        VipsImage* withAlpha = nullptr;
        if (vips_extract_band(image, &alpha, 1, nullptr) != 0 || vips_bandjoin2(image, alpha, &withAlpha, nullptr) != 0)
            std::terminate();
        g_object_unref(alpha);
        replace(withAlpha);
    }
    if (format == HostileBenchFormat::pngRgb16 || format == HostileBenchFormat::pngRgba16) {
        VipsImage* wide = nullptr;
        if (vips_colourspace(image, &wide, VIPS_INTERPRETATION_RGB16, nullptr) != 0) std::terminate();
        replace(wide);
    }
    const auto partial = to.string() + ".partial.png";
    if (vips_image_write_to_file(image, partial.c_str(), nullptr) != 0) std::terminate();
    g_object_unref(image);
    std::filesystem::rename(partial, to);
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
        file = std::filesystem::temp_directory_path() / (stem + hostileBenchFileEnding(format));
        if (!std::filesystem::exists(file)) {
            if (hostileBenchIsHeic(format)) {
                hostileBenchWriteHeic(jpeg, file,
                                      format == HostileBenchFormat::heicWithThumbnail ||
                                          format == HostileBenchFormat::heic10BitWithThumbnail,
                                      format == HostileBenchFormat::heic10Bit ||
                                          format == HostileBenchFormat::heic10BitWithThumbnail);
            } else if (format == HostileBenchFormat::webp) {
                VipsImage* decoded = vips_image_new_from_file(jpeg.c_str(), nullptr);
                const auto partial = file.string() + ".partial.webp";
                if (!decoded || vips_image_write_to_file(decoded, partial.c_str(), nullptr) != 0) std::terminate();
                g_object_unref(decoded);
                std::filesystem::rename(partial, file);
            } else {
                hostileBenchWritePng(jpeg, file, format);
            }
        }
    }
    return made.emplace(key, file).first->second;
}

/// The image library's own one-call road for the file: its thumbnail into
/// the box, handed out as pixels (what the photo library used before it
/// opened each photo itself) or, for a vision request, laid on white and
/// encoded as the same JPEG.
void hostileBenchOneCall(const std::filesystem::path& file, int box, bool jpeg)
{
    VipsImage* thumbnail = nullptr;
    if (vips_thumbnail(file.c_str(), &thumbnail, box, "height", box, "size", VIPS_SIZE_DOWN, nullptr) != 0) {
        vips_error_clear();
        throw std::runtime_error("no thumbnail");
    }
    if (!jpeg) {
        size_t size = 0;
        g_free(vips_image_write_to_memory(thumbnail, &size));
        g_object_unref(thumbnail);
        return;
    }
    if (vips_image_hasalpha(thumbnail)) {
        VipsArrayDouble* white = vips_array_double_newv(3, 255.0, 255.0, 255.0);
        VipsImage* flat = nullptr;
        vips_flatten(thumbnail, &flat, "background", white, nullptr);
        vips_area_unref(VIPS_AREA(white));
        g_object_unref(thumbnail);
        thumbnail = flat;
    }
    void* buffer = nullptr;
    size_t size = 0;
    if (!thumbnail || vips_jpegsave_buffer(thumbnail, &buffer, &size, "Q", 82, "strip", TRUE, nullptr) != 0) {
        vips_error_clear();
        throw std::runtime_error("no JPEG");
    }
    g_free(buffer);
    g_object_unref(thumbnail);
}

/// The largest share of the memory all reads share that a read took while
/// it lived: what its cost was counted at.
class HostileBenchShares {
public:
    HostileBenchShares()
        : watch_([this](photo_read_probe::Event event, std::uint64_t amount) {
              if (event == photo_read_probe::Event::memoryTaken) {
                  std::uint64_t seen = largest_.load();
                  while (amount > seen && !largest_.compare_exchange_weak(seen, amount)) {}
              }
          })
    {
    }
    double largestMegabytes() const { return static_cast<double>(largest_.load()) / (1024.0 * 1024.0); }

private:
    std::atomic<std::uint64_t> largest_{0};
    photo_read_probe::Watch watch_;
};

/// A real photo read on one of its two roads, beside the image library's own
/// one-call road for the same box read first in the same process and
/// sitting, with the image library started as the application starts it
/// (the HEIF reader loaded): worst processor time and peak of 20 each.
template <class Road>
void hostileBenchRealAgainstOneCall(benchmark::State& state, int box, bool vision, Road&& road)
{
    bench::allocatorAsTheApplicationSetsIt();
    const auto format = static_cast<HostileBenchFormat>(state.range(0));
    const std::filesystem::path& file = hostileBenchRealPhoto(format, state.range(1));
    state.SetLabel(std::string(hostileBenchFormatName(format)) + " " + std::to_string(state.range(1)) + " MP");
    benchmark::DoNotOptimize(images::pixelSize(file));
    HostileBenchWorst reference;
    for (int run = 0; run < 20; ++run) {
        hostileBenchResetPeak();
        const double floor = hostileBenchStatusMegabytes("VmRSS");
        const double start = hostileBenchProcessCpuMilliseconds();
        hostileBenchOneCall(file, box, vision);
        reference.cpuMs = std::max(reference.cpuMs, hostileBenchProcessCpuMilliseconds() - start);
        reference.peakMb = std::max(reference.peakMb, hostileBenchStatusMegabytes("VmHWM") - floor);
    }
    const HostileBenchShares shares;
    const HostileBenchWorst worst = hostileBenchMeasure(state, [&] { road(file); });
    state.counters["one_call_worst_cpu_ms"] = reference.cpuMs;
    state.counters["one_call_worst_peak_mb"] = reference.peakMb;
    state.counters["ratio_to_one_call_cpu"] = worst.cpuMs / reference.cpuMs;
    state.counters["counted_mb"] = shares.largestMegabytes();
    // Peaks of a few megabytes move by a megabyte from run to run. A HEIC's
    // decode is held whole, so its share is what its read is counted at.
    const bool peakHeld = vision || worst.peakMb <= std::max(1.2 * reference.peakMb, reference.peakMb + 4);
    const bool heicWithinItsCount = !hostileBenchIsHeic(format) || worst.peakMb <= shares.largestMegabytes();
    state.counters["goal_met"] = worst.refusals == 0 && worst.cpuMs <= 1.1 * reference.cpuMs && peakHeld &&
                                 heicWithinItsCount;
}

void BM_RealPhotoThumbnail(benchmark::State& state)
{
    hostileBenchRealAgainstOneCall(state, 240, false, hostileBenchThumbnail);
}

void BM_RealPhotoVisionPreparation(benchmark::State& state)
{
    hostileBenchRealAgainstOneCall(state, 2048, true, hostileBenchVisionPreparation);
}

void hostileBenchRealArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"format", "megapixels"});
    for (int format = 0; format <= static_cast<int>(hostileBenchLastFormat); ++format) {
        for (const int megapixels : {12, 48}) benchmark->Args({format, megapixels});
    }
}

// A goal is held by its worst reading: 20 runs of each, on both roads.
BENCHMARK(BM_RealPhotoThumbnail)->Apply(hostileBenchRealArguments)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealPhotoVisionPreparation)
    ->Apply(hostileBenchRealArguments)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

/// A run's Stop during a real photo's read on either road, as a run stops:
/// reaching only the work under way. Each of the 20 runs stops the read at a
/// twentieth more of its own length after it began, so that the Stops fall
/// in its structure checks, its rows, its scaling and its encoding alike;
/// the worst wait from the Stop to the read's end.
void BM_RealPhotoReadStopped(benchmark::State& state)
{
    bench::allocatorAsTheApplicationSetsIt();
    const auto format = static_cast<HostileBenchFormat>(state.range(0));
    const std::filesystem::path& file = hostileBenchRealPhoto(format, state.range(1));
    const bool vision = state.range(2) == 1;
    state.SetLabel(std::string(hostileBenchFormatName(format)) + " " + std::to_string(state.range(1)) + " MP " +
                   (vision ? "vision" : "thumbnail"));
    const auto read = [&] {
        if (vision) {
            hostileBenchVisionPreparation(file);
        } else {
            hostileBenchThumbnail(file);
        }
    };
    const auto started = std::chrono::steady_clock::now();
    read();
    const double alone = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::mutex mutex;
    std::condition_variable changed;
    bool began = false;
    const photo_read_probe::Watch watch([&](photo_read_probe::Event event, std::uint64_t) {
        if (event != photo_read_probe::Event::readStarted) return;
        const std::lock_guard lock(mutex);
        began = true;
        changed.notify_all();
    });
    double worstMs = 0;
    int run = 0;
    int ranToItsEnd = 0;
    for (auto _ : state) {
        const CancellationToken stop;
        std::chrono::steady_clock::time_point endedAt;
        bool cancelled = false;
        {
            const std::lock_guard lock(mutex);
            began = false;
        }
        std::thread reader([&] {
            const CancellationScope scope(stop, CancellationScope::Reach::underWay);
            try {
                read();
            } catch (const CancellationError&) {
                cancelled = true;
            }
            endedAt = std::chrono::steady_clock::now();
        });
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return began; });
        }
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(alone * (run++ % 20) / 20.0));
        const auto stoppedAt = std::chrono::steady_clock::now();
        stop.cancel();
        reader.join();
        if (!cancelled) ++ranToItsEnd;
        worstMs = std::max(worstMs,
                           std::max(0.0, std::chrono::duration<double, std::milli>(endedAt - stoppedAt).count()));
    }
    state.counters["alone_ms"] = alone;
    state.counters["worst_ms_after_stop"] = worstMs;
    state.counters["ended_before_the_stop"] = ranToItsEnd;
    state.counters["goal_met"] = worstMs <= 100;
}

void hostileBenchStoppedArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"format", "megapixels", "vision"});
    for (const HostileBenchFormat format :
         {HostileBenchFormat::jpeg, HostileBenchFormat::png, HostileBenchFormat::pngRgba8, HostileBenchFormat::pngRgb16,
          HostileBenchFormat::pngRgba16, HostileBenchFormat::webp, HostileBenchFormat::heic}) {
        for (const int megapixels : {12, 48}) {
            for (const int vision : {0, 1}) benchmark->Args({static_cast<int>(format), megapixels, vision});
        }
    }
}

BENCHMARK(BM_RealPhotoReadStopped)->Apply(hostileBenchStoppedArguments)->Iterations(20)->Unit(benchmark::kMillisecond);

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

/// The row as a provider request prepares it, several photos at once: the
/// chat-completions providers' road (argument 0) or Anthropic's (1); or its
/// thumbnails as the photo library's cache decodes them, on its two
/// workers (2).
void hostileBenchPrepareRow(const std::vector<Url>& row, std::int64_t road)
{
    if (road == 2) {
        benchmark::DoNotOptimize(parallel::mapInOrder(row, 2, [](const Url& photo) {
                                     return images::thumbnail(*photo.filePath(), 240);
                                 }).data());
    } else if (road == 1) {
        benchmark::DoNotOptimize(AnthropicImagePayloadPreparer::prepare(row).data());
    } else {
        benchmark::DoNotOptimize(
            OpenAIExecutionCoordinator::imageContentParts(row, VisionRequestIntent::identifyItem).data());
    }
}

/// The real 48-megapixel photos a row of eight is made of, after the costly files.
constexpr std::array<HostileBenchFormat, 5> hostileBenchRowFormats = {
    HostileBenchFormat::heic, HostileBenchFormat::heicWithThumbnail, HostileBenchFormat::heic10Bit,
    HostileBenchFormat::heic10BitWithThumbnail, HostileBenchFormat::jpeg};

/// Eight copies of one photo, as a row of a run holds them; the row is
/// prepared as a provider request prepares it, several photos at once, or
/// its thumbnails as the photo library decodes them.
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
        const HostileBenchFormat format = hostileBenchRowFormats.at(which - hostileBenchCostlyPhotos().size());
        name = std::string(hostileBenchFormatName(format)) + " 48 MP";
        source = hostileBenchRealPhoto(format, 48);
    }
    state.SetLabel(name + (state.range(1) == 2 ? " thumbnails" : ""));
    const HostileBenchRow row(source, "quendral-bench-row-of-eight-");
    const HostileBenchWorst worst = hostileBenchMeasure(state,
                                                        [&] { hostileBenchPrepareRow(row.photos, state.range(1)); });
    state.counters["goal_met"] = worst.peakMb <= 1024;
}

void hostileBenchRowArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"photo", "road"});
    const std::size_t costly = hostileBenchCostlyPhotos().size();
    for (std::size_t index = 0; index < costly + hostileBenchRowFormats.size(); ++index) {
        // A photo's own thumbnail serves only the photo library's small box:
        // a run reads its main picture as it reads one without.
        const bool ownThumbnail =
            index >= costly && (hostileBenchRowFormats[index - costly] == HostileBenchFormat::heicWithThumbnail ||
                                hostileBenchRowFormats[index - costly] == HostileBenchFormat::heic10BitWithThumbnail);
        for (const std::int64_t road : {0, 1, 2}) {
            if (!ownThumbnail || road == 2) benchmark->Args({static_cast<std::int64_t>(index), road});
        }
    }
}

// The worst of 20 rows; a row of 48-megapixel HEICs takes most of a minute.
BENCHMARK(BM_RowOfEightPhotos)->Apply(hostileBenchRowArguments)->Iterations(20)->Unit(benchmark::kMillisecond);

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
