#include "QuendralFoundation/Images.h"

#include <gmodule.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <dlfcn.h>

#include "QuendralFoundation/BmpDecoding.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral {

namespace {

// --- libvips start-up and errors ---------------------------------------------

/// The loaders of the photo formats the app reads (BMP is read by BmpDecoding):
/// every other loader of the library stays blocked, so that no file, whatever
/// its name, reaches a reader of documents, drawings or slides.
constexpr std::array<const char*, 6> photoLoaderClasses = {"VipsForeignLoadJpeg",  "VipsForeignLoadPng",
                                                           "VipsForeignLoadNsgif", "VipsForeignLoadWebp",
                                                           "VipsForeignLoadTiff",  "VipsForeignLoadHeif"};

/// Every entry point of libvips this file calls. The library, and the two
/// dozen libraries only it brings (librsvg, OpenEXR, HDF5, FFTW, CFITSIO and
/// the rest), is opened with the first photo read rather than linked: a
/// session that reads no photo never maps or relocates any of them.
// clang-format off
#define QUENDRAL_VIPS_ENTRY_POINTS(X) \
    X(vips_area_unref) X(vips_array_double_newv) X(vips_autorot) X(vips_bandjoin_const1) \
    X(vips_block_untrusted_set) X(vips_cache_set_max) X(vips_cache_set_max_mem) X(vips_cast_uchar) \
    X(vips_colourspace) X(vips_concurrency_set) X(vips_error) X(vips_error_buffer_copy) \
    X(vips_error_clear) X(vips_extract_area) X(vips_extract_band) X(vips_flatten) \
    X(vips_image_get_orientation_swap) X(vips_image_guess_interpretation) X(vips_image_hasalpha) X(vips_image_new_from_buffer) \
    X(vips_image_new_from_memory) X(vips_image_new_from_source) X(vips_image_set_kill) X(vips_image_set_progress) \
    X(vips_image_write_to_memory) X(vips_init) X(vips_jpegsave_buffer) X(vips_operation_block_set) \
    X(vips_pngsave_buffer) X(vips_premultiply) X(vips_resize) X(vips_source_custom_new) \
    X(vips_source_new_from_file) X(vips_source_new_from_memory) X(vips_thumbnail_image) X(vips_unpremultiply) \
    X(vips_version)
// clang-format on

struct VipsEntryPoints {
#define QUENDRAL_VIPS_MEMBER(name) decltype(&::name) name = nullptr;
    QUENDRAL_VIPS_ENTRY_POINTS(QUENDRAL_VIPS_MEMBER)
#undef QUENDRAL_VIPS_MEMBER
};

/// libvips opened and every entry point found, or nothing. The library stays
/// open for the life of the process: its types stay registered with GLib.
std::optional<VipsEntryPoints> openVips()
{
    const std::string name = "libvips.so." + std::to_string(VIPS_LIBRARY_CURRENT - VIPS_LIBRARY_AGE);
    void* library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return std::nullopt;
    VipsEntryPoints entries;
    bool complete = true;
#define QUENDRAL_VIPS_RESOLVE(name)                                              \
    entries.name = reinterpret_cast<decltype(&::name)>(::dlsym(library, #name)); \
    complete = complete && entries.name != nullptr;
    QUENDRAL_VIPS_ENTRY_POINTS(QUENDRAL_VIPS_RESOLVE)
#undef QUENDRAL_VIPS_RESOLVE
    if (!complete) return std::nullopt;
    return entries;
}

/// Opened once, by whichever thread reads the first photo.
const std::optional<VipsEntryPoints>& openedVips()
{
    static const std::optional<VipsEntryPoints> opened = openVips();
    return opened;
}

/// Only called once ensureVips has succeeded, which it does only when the library opened.
const VipsEntryPoints& libvips() { return *openedVips(); }

/// The library's prefix, read from VIPSHOME, is where it looks for its
/// modules (ImageMagick, Poppler, OpenSlide, JPEG XL and HEIF, with the two
/// dozen libraries only they use); a path under which no folder can ever be
/// made keeps it from loading any.
constexpr const char* prefixWithoutModules = "/dev/null";

/// Starts libvips without its modules. Unless prepare() set VIPSHOME while
/// the program had one thread, it is set for the start and put back as it
/// was (a program that never called prepare()).
int startVipsWithoutItsModules()
{
    const VipsEntryPoints& vips = libvips();
    // As VIPS_INIT, through the opened library: the headers this was built
    // with must describe the library that opened.
    const auto start = [&vips] {
        if (vips.vips_version(3) - vips.vips_version(5) != VIPS_LIBRARY_CURRENT - VIPS_LIBRARY_AGE) return -1;
        return vips.vips_init("quendral");
    };
    const char* before = g_getenv("VIPSHOME");
    if (before && std::strcmp(before, prefixWithoutModules) == 0) return start();
    const std::optional<std::string> previous = before ? std::optional<std::string>(before) : std::nullopt;
    g_setenv("VIPSHOME", prefixWithoutModules, TRUE);
    const int status = start();
    if (previous) {
        g_setenv("VIPSHOME", previous->c_str(), TRUE);
    } else {
        g_unsetenv("VIPSHOME");
    }
    return status;
}

/// The HEIF module alone, from the module folder beside the libvips this
/// process runs, loaded when the first HEIC photo is read: it brings five
/// codec libraries that a seller without such photos never needs. Its
/// loaders are the only classes it adds, and they are left unblocked.
/// Without it HEIC photos are refused as undecodable.
void loadHeifModuleOnce()
{
    const VipsEntryPoints& vips = libvips();
    Dl_info library{};
    if (::dladdr(reinterpret_cast<void*>(vips.vips_init), &library) == 0 || !library.dli_fname) return;
    const std::filesystem::path module = std::filesystem::path(library.dli_fname).parent_path() /
                                         ("vips-modules-" + std::to_string(vips.vips_version(0)) + "." +
                                          std::to_string(vips.vips_version(1))) /
                                         "vips-heif.so";
    if (GModule* loaded = g_module_open(module.c_str(), G_MODULE_BIND_LAZY)) {
        // Its types stay registered for the life of the process.
        g_module_make_resident(loaded);
    }
}

void loadHeifModule()
{
    static std::once_flag once;
    std::call_once(once, loadHeifModuleOnce);
}

void ensureVips()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        if (!openedVips()) return;
        const VipsEntryPoints& vips = libvips();
        if (startVipsWithoutItsModules() != 0) {
            vips.vips_error_clear();
            return;
        }
        vips.vips_block_untrusted_set(TRUE);
        vips.vips_operation_block_set("VipsForeignLoad", TRUE);
        for (const char* loader : photoLoaderClasses) vips.vips_operation_block_set(loader, FALSE);
        // Every call works on bytes the caller owns and may reuse as soon as
        // the call returns, so a cached operation keyed by a buffer address
        // could hand back another photo's pixels. Nothing here repeats an
        // operation on the same input either, so the operation cache is off.
        vips.vips_cache_set_max(0);
        vips.vips_cache_set_max_mem(0);
        // One photo is prepared at a time while the rest of the machine stays
        // responsive: a few worker threads per pipeline are plenty.
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        vips.vips_concurrency_set(static_cast<int>(std::min(4u, cores)));
        started = true;
    });
    if (!started) {
        throw ImageError("The image library could not be started.");
    }
}

/// Takes the pending libvips messages (clearing them) as one line.
std::string takeVipsError()
{
    char* raw = libvips().vips_error_buffer_copy();
    std::string message = raw ? raw : "";
    g_free(raw);
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') {
        message.pop_back();
    }
    return message;
}

[[noreturn]] void fail(const std::string& what)
{
    const std::string detail = takeVipsError();
    throw ImageError(detail.empty() ? what : what + ": " + detail);
}

/// Held while a resampling operation is built and while an image is
/// released. The library compiles a resampler's vector code when the
/// operation is built (under a lock of its own) but frees it when the image
/// goes (under none), and the code generator it links hands out code memory
/// after releasing its own lock and frees it without one: a thumbnail built on
/// one worker while another releases one corrupts the generator's shared list
/// of code regions. Building and releasing take no pixel work, so the
/// decodes themselves still run side by side.
std::recursive_mutex& vectorCodeLock()
{
    static std::recursive_mutex lock;
    return lock;
}

/// Owns one reference to a VipsImage.
class Image {
public:
    Image() = default;
    explicit Image(VipsImage* image) : image_(image) {}
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Image(Image&& other) noexcept : image_(std::exchange(other.image_, nullptr)) {}
    Image& operator=(Image&& other) noexcept
    {
        if (this != &other) {
            reset();
            image_ = std::exchange(other.image_, nullptr);
        }
        return *this;
    }
    ~Image() { reset(); }

    VipsImage* get() const { return image_; }
    VipsImage** out()
    {
        reset();
        return &image_;
    }
    explicit operator bool() const { return image_ != nullptr; }

private:
    void reset()
    {
        if (image_) {
            const std::lock_guard releasing(vectorCodeLock());
            g_object_unref(image_);
            image_ = nullptr;
        }
    }
    VipsImage* image_ = nullptr;
};

/// Owns a VipsSource opened on a file.
class Source {
public:
    explicit Source(const std::filesystem::path& file) : source_(libvips().vips_source_new_from_file(file.c_str())) {}
    /// Over bytes the caller keeps alive while any image read from it lives.
    explicit Source(const Bytes& data) : source_(libvips().vips_source_new_from_memory(data.data(), data.size())) {}
    /// Takes the reference of a source made elsewhere.
    explicit Source(VipsSource* made) : source_(made) {}
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source()
    {
        if (source_) {
            g_object_unref(source_);
        }
    }
    VipsSource* get() const { return source_; }

private:
    VipsSource* source_ = nullptr;
};

/// The photo format the first bytes name, with its reader ready; none for
/// any other.
std::optional<ImageContainerType> photoFormatOf(const Bytes& head)
{
    const ImageContainerType type = images::containerType(head);
    if (type == ImageContainerType::unknown) return std::nullopt;
    if (type == ImageContainerType::heic) loadHeifModule();
    return type;
}

/// The photo format the bytes begin as; a refusal for any other, before a
/// loader sees them.
ImageContainerType photoFormat(const Bytes& data)
{
    const std::optional<ImageContainerType> type = photoFormatOf(data);
    if (!type) throw ImageError("The image could not be decoded: it is not a photo in a format the app reads.");
    return *type;
}

/// The first bytes of a file, enough for its format and a BMP's headers.
Bytes fileHead(const std::filesystem::path& file)
{
    Bytes head(512);
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(in ? head.size() : static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}

/// The tokens that end a read starting now on this thread; throws
/// CancellationError when one already has.
std::vector<CancellationToken> tokensEndingRead()
{
    const CancellationScope* scope = CancellationScope::current();
    return scope ? scope->tokensEndingWorkFromNow() : std::vector<CancellationToken>{};
}

void throwIfAnyCancelled(const std::vector<CancellationToken>& tokens)
{
    for (const CancellationToken& token : tokens) token.throwIfCancelled();
}

/// Whether a header read may start: a PNG's reader inflates its text and
/// profile while it reads the header, so those are held to their budget
/// first, in a walk that ends at a Stop.
bool headerReadable(ImageContainerType type, photo_structure::ByteStream&& stream)
{
    if (type != ImageContainerType::png) return true;
    const std::vector<CancellationToken> tokens = tokensEndingRead();
    try {
        photo_structure::checkPng(
            stream, [&tokens] { throwIfAnyCancelled(tokens); }, false);
        return true;
    } catch (const ImageError&) {
        return false;
    }
}

/// Opens the image lazily: only the header is read until pixels are asked for.
Image openHeader(const Bytes& data, ImageContainerType type)
{
    if (data.empty() || !headerReadable(type, photo_structure::ByteStream(data))) {
        return Image();
    }
    return Image(
        libvips().vips_image_new_from_buffer(data.data(), data.size(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
}

/// Refuses a header that claims more pixels than a photo has, before a pixel
/// is decoded: a few bytes can claim a million pixels a side, which the
/// readers would otherwise fill in row by row.
void holdToPhotoLimit(const Image& header)
{
    if (!header) fail("The image could not be decoded");
    if (!images::isReadablePhotoSize(header.get()->Xsize, header.get()->Ysize)) {
        throw photo_structure::overPhotoLimit(header.get()->Xsize, header.get()->Ysize);
    }
}

/// What the readers refuse rather than fill in: a file whose data ends
/// before its last row. The JPEG reader tells that only as a warning (its
/// scan "ends prematurely" at the next marker), so a JPEG is refused at any,
/// unless its structure shows what the warning is of: stray bytes before a
/// marker or a JFIF version it does not know, which every viewer shows
/// through. Its end is checked before it is read, whatever it carries.
VipsFailOn photoFailOn(const std::optional<photo_structure::JpegOddities>& jpeg)
{
    return jpeg && !jpeg->any() ? VIPS_FAIL_ON_WARNING : VIPS_FAIL_ON_TRUNCATED;
}

/// The JPEG reader's own reduction (1, 2, 4 or 8) for a thumbnail of
/// `maxPixelSize`, leaving at least a factor of two to the final scaling, as
/// the library's thumbnail chooses it.
int jpegShrinkOnLoad(const Image& header, int maxPixelSize)
{
    const double factor = static_cast<double>(std::max(header.get()->Xsize, header.get()->Ysize)) /
                          std::max(1, maxPixelSize);
    return factor >= 16 ? 8 : factor >= 8 ? 4 : factor >= 4 ? 2 : 1;
}

/// The opened photo upright and scaled into a box of `maxPixelSize`, never enlarged.
Image scaledDown(const Image& opened, int maxPixelSize)
{
    if (!opened) fail("The image could not be decoded");
    Image out;
    const std::lock_guard building(vectorCodeLock());
    if (libvips().vips_thumbnail_image(opened.get(), out.out(), maxPixelSize, "height", maxPixelSize, "size",
                                       VIPS_SIZE_DOWN, nullptr) != 0) {
        fail("The image could not be decoded");
    }
    return out;
}

/// Ends the evaluation of `image` once an operation this thread works for
/// is cancelled (a run stopped, the application quitting), between two of
/// the library's work units: a decode under way ends with CancellationError.
class EvaluationWatch {
public:
    explicit EvaluationWatch(VipsImage* image) : image_(image)
    {
        const CancellationScope* scope = CancellationScope::current();
        if (!scope) return;
        tokens_ = scope->tokensEndingWorkFromNow();
        if (tokens_.empty()) return;
        libvips().vips_image_set_progress(image_, TRUE);
        handler_ = g_signal_connect(image_, "eval", G_CALLBACK(&EvaluationWatch::evaluated), &tokens_);
    }
    EvaluationWatch(const EvaluationWatch&) = delete;
    EvaluationWatch& operator=(const EvaluationWatch&) = delete;
    ~EvaluationWatch()
    {
        if (handler_) g_signal_handler_disconnect(image_, handler_);
    }

    /// The evaluation failed: a cancellation when that is why, else `what` with the library's reason.
    [[noreturn]] void fail(const std::string& what) const
    {
        if (anyCancelled(tokens_)) {
            libvips().vips_error_clear();
            throw CancellationError();
        }
        quendral::fail(what);
    }

private:
    static bool anyCancelled(const std::vector<CancellationToken>& tokens)
    {
        return std::any_of(tokens.begin(), tokens.end(),
                           [](const CancellationToken& token) { return token.isCancelled(); });
    }
    static void evaluated(VipsImage* image, VipsProgress*, gpointer tokens)
    {
        if (anyCancelled(*static_cast<const std::vector<CancellationToken>*>(tokens)))
            libvips().vips_image_set_kill(image, TRUE);
    }

    VipsImage* image_;
    std::vector<CancellationToken> tokens_;
    gulong handler_ = 0;
};

void checkMaxPixelSize(int maxPixelSize)
{
    if (maxPixelSize < 1) {
        throw ImageError("The maximum pixel size must be at least 1.");
    }
}

Image wrap(const RgbaImage& image);

// --- what a read may cost ------------------------------------------------------

/// The memory every photo read of the process shares: a row's photos are
/// prepared in parallel and thumbnails decode beside them, so each read
/// takes its share before a pixel is decoded and waits while others hold
/// it. A read that needs more than all of it is refused.
class DecodeMemory {
public:
    static constexpr std::uint64_t capacity = std::uint64_t{640} << 20;

    class Share {
    public:
        Share() = default;
        explicit Share(std::uint64_t bytes) : bytes_(bytes) {}
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        Share(Share&& other) noexcept : bytes_(std::exchange(other.bytes_, 0)) {}
        Share& operator=(Share&& other) noexcept
        {
            if (this != &other) {
                release();
                bytes_ = std::exchange(other.bytes_, 0);
            }
            return *this;
        }
        ~Share() { release(); }

    private:
        void release()
        {
            if (bytes_ == 0) return;
            {
                const std::lock_guard lock(mutex());
                used() -= bytes_;
            }
            released().notify_all();
            bytes_ = 0;
        }
        std::uint64_t bytes_ = 0;
    };

    /// Waits for `bytes` of the memory, asking the tokens as it waits.
    static Share take(std::uint64_t bytes, const std::vector<CancellationToken>& tokens)
    {
        if (bytes > capacity) {
            throw ImageError("The image could not be decoded: reading it takes more memory than any photo may.");
        }
        std::unique_lock lock(mutex());
        while (used() + bytes > capacity) {
            released().wait_for(lock, std::chrono::milliseconds(20));
            lock.unlock();
            throwIfAnyCancelled(tokens);
            lock.lock();
        }
        used() += bytes;
        return Share(bytes);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex shared;
        return shared;
    }
    static std::condition_variable& released()
    {
        static std::condition_variable shared;
        return shared;
    }
    static std::uint64_t& used()
    {
        static std::uint64_t shared = 0;
        return shared;
    }
};

/// A photo to read: bytes the caller keeps, or a file.
struct PhotoInput {
    const Bytes* data = nullptr;
    std::filesystem::path file = {};

    /// The first bytes, enough for the format and a BMP's headers.
    Bytes head() const
    {
        if (!data) return fileHead(file);
        return Bytes(data->begin(),
                     data->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data->size(), 512)));
    }
    std::unique_ptr<photo_structure::ByteStream> stream() const
    {
        return data ? std::make_unique<photo_structure::ByteStream>(*data)
                    : std::make_unique<photo_structure::ByteStream>(file);
    }
    std::unique_ptr<Source> source() const
    {
        auto made = data ? std::make_unique<Source>(*data) : std::make_unique<Source>(file);
        if (!made->get()) fail("The image file could not be opened");
        return made;
    }
    Bytes whole() const
    {
        if (data) return *data;
        std::optional<Bytes> read;
        try {
            read = files::readFileIfExists(file);
        } catch (const std::exception&) {
            rethrowIfCancelled();
        }
        if (!read) throw ImageError("The image file could not be opened.");
        return std::move(*read);
    }
};

/// A photo opened for reading, with the memory its read was given; the
/// pixels are decoded when the image is evaluated, while this lives.
struct OpenedPhoto {
    DecodeMemory::Share memory;
    std::shared_ptr<const RgbaImage> decoded; ///< pixels the image wraps, when this reader decoded them itself
    /// A PNG's rows as checked while they are read, when it was read so.
    std::shared_ptr<photo_structure::PngWithStoredRows> pngWithStoredRows;
    Image image;

    /// What `evaluate` makes of the image, or the refusal of rows its read
    /// met: the library may finish an image without the rows refused to it.
    template <class Evaluate>
    auto evaluated(Evaluate&& evaluate)
    {
        try {
            auto result = evaluate(std::move(image));
            throwIfRowsRefused(pngWithStoredRows.get());
            if (pngWithStoredRows) pngWithStoredRows->checkEveryRow();
            return result;
        } catch (const ImageError&) {
            throwIfRowsRefused(pngWithStoredRows.get());
            throw;
        }
    }

    /// The refusal a PNG's rows met as they were read, in place of what
    /// the library made of it.
    static void throwIfRowsRefused(const photo_structure::PngWithStoredRows* png)
    {
        if (!png || !png->refused()) return;
        libvips().vips_error_clear();
        png->throwIfRefused();
    }
};

struct Reduction {
    int jpegShrink = 1;
    double webpScale = 1.0;
    bool heicThumbnail = false;
    /// A non-interlaced PNG, told to its reader with its rows inflated once.
    std::shared_ptr<photo_structure::PngWithStoredRows> pngWithStoredRows;
};

/// How the photo's own reader reduces it on load for a box of
/// `maxPixelSize`, leaving the last factor of two or so to the final scaling.
double reducedLoadFactor(int width, int height, int maxPixelSize)
{
    return static_cast<double>(std::max(width, height)) / std::max(1, maxPixelSize);
}

/// The reduction a BMP is read at for a box of `maxPixelSize`: its reader
/// averages each block, so the final scaling only has the last step left.
int bmpShrinkOnLoad(PixelSize size, int maxPixelSize)
{
    if (maxPixelSize <= 0) return 1;
    return std::max(1, static_cast<int>(reducedLoadFactor(size.width, size.height, maxPixelSize)));
}

/// The bytes one pixel of `image` takes in the scaling's rows: an image
/// with alpha is scaled premultiplied, in floating point.
std::uint64_t bytesPerScaledPixel(const VipsImage* image)
{
    if (libvips().vips_image_hasalpha(const_cast<VipsImage*>(image)))
        return static_cast<std::uint64_t>(image->Bands) * 4;
    const std::uint64_t sample = image->BandFmt == VIPS_FORMAT_UCHAR || image->BandFmt == VIPS_FORMAT_CHAR     ? 1
                                 : image->BandFmt == VIPS_FORMAT_USHORT || image->BandFmt == VIPS_FORMAT_SHORT ? 2
                                                                                                               : 4;
    return static_cast<std::uint64_t>(image->Bands) * sample;
}

/// The memory a read takes at most: what its reader holds whole (a frame
/// of a GIF or lossless WebP, the decoded HEIC, an interlaced PNG), the rows
/// a streaming reader and the scaling keep in flight, the result and its
/// copies, and the file's own bytes while the read holds them.
std::uint64_t readCost(ImageContainerType type, const VipsImage* full, const VipsImage* loaded, int maxPixelSize,
                       const std::optional<photo_structure::WebpCoding>& webp,
                       const std::optional<photo_structure::PngLayout>& png, std::uint64_t heldBytes)
{
    const auto pixels = [](const VipsImage* image) {
        return static_cast<std::uint64_t>(image->Xsize) * static_cast<std::uint64_t>(image->Ysize);
    };
    const std::uint64_t loadedPixels = pixels(loaded);
    // The result and its copy: the library's pixels and those handed out
    // (an encoding takes the scaled rows as they come), at the size the box
    // scales the photo to.
    const double scale = maxPixelSize > 0 ? std::min(1.0, static_cast<double>(maxPixelSize) /
                                                              std::max({loaded->Xsize, loaded->Ysize, 1}))
                                          : 1.0;
    const auto scaledSide = [scale](int side) { return static_cast<std::uint64_t>(std::ceil(side * scale)); };
    const std::uint64_t result = scaledSide(loaded->Xsize) * scaledSide(loaded->Ysize) * 4 * 2;
    // Rows a streaming reader and the scaling keep in flight: a PNG's
    // reader hands on one row at a time, which the scaling's threads take
    // well over a thousand at once of, measured, at the scaling's width.
    const std::uint64_t rows = type == ImageContainerType::png
                                   ? static_cast<std::uint64_t>(loaded->Xsize) * bytesPerScaledPixel(loaded) * 1536
                                   : static_cast<std::uint64_t>(loaded->Xsize) * 4 * 512;
    std::uint64_t whole = 0;
    switch (type) {
    case ImageContainerType::gif: whole = pixels(full) * 5; break;
    // Its planes as decoded and turned to RGB, measured at 5 bytes a pixel
    // with what the library adds, so that two of a row's 48-megapixel
    // photos decode side by side.
    case ImageContainerType::heic: whole = loadedPixels * 5; break;
    case ImageContainerType::webp:
        whole = loadedPixels * 4;
        if (webp == photo_structure::WebpCoding::lossless || webp == photo_structure::WebpCoding::animated) {
            whole += pixels(full) * 4; // its reader keeps every pixel, whatever the scale
        } else if (webp == photo_structure::WebpCoding::lossyWithAlpha) {
            whole += pixels(full);
        }
        break;
    case ImageContainerType::png:
        if (png && png->interlaced) whole = pixels(full) * png->channels * ((png->bitDepth + 7) / 8);
        break;
    default: break;
    }
    // A full-size read is turned upright out of order, so it is held whole.
    if (maxPixelSize <= 0) whole += loadedPixels * 4;
    return whole + rows + result + heldBytes + (std::uint64_t{8} << 20);
}

using StoredRowsPng = std::shared_ptr<photo_structure::PngWithStoredRows>;

/// Hands the PNG reader the bytes of a PNG told again with stored rows. It
/// may not throw through the reader: a refusal becomes the reader's error,
/// with the reason, and a cancellation a failed read the evaluation's watch
/// then tells as one.
gint64 readPngWithStoredRows(VipsSourceCustom*, void* buffer, gint64 length, gpointer png)
{
    try {
        return static_cast<gint64>((*static_cast<StoredRowsPng*>(png))
                                       ->read(static_cast<std::uint8_t*>(buffer), static_cast<std::size_t>(length)));
    } catch (const CancellationError&) {
        return -1;
    } catch (const ImageError& error) {
        libvips().vips_error("png", "%s", error.what());
        return -1;
    } catch (...) {
        libvips().vips_error("png", "%s", "its data could not be read");
        return -1;
    }
}

/// Moves the reader in a PNG told again, from its start or from where it
/// is: a source that can move is read as it is told, where one that cannot
/// would be kept in memory, all of it, while its header is read. Moving
/// back tells it again from the start, which a reader only asks for while
/// it reads the header, a few blocks in. Its end is not known.
gint64 seekPngWithStoredRows(VipsSourceCustom*, gint64 offset, int whence, gpointer png)
{
    photo_structure::PngWithStoredRows& told = **static_cast<StoredRowsPng*>(png);
    const gint64 target = whence == SEEK_SET   ? offset
                          : whence == SEEK_CUR ? static_cast<gint64>(told.position()) + offset
                                               : -1;
    if (target < 0) return -1;
    try {
        return told.moveTo(static_cast<std::uint64_t>(target)) ? target : -1;
    } catch (const CancellationError&) {
        return -1;
    } catch (...) {
        return -1;
    }
}

/// A non-interlaced PNG's source for its reader: its rows are inflated once,
/// as they are checked, and the reader only copies them.
std::unique_ptr<Source> pngSourceWithStoredRows(const StoredRowsPng& png)
{
    VipsSourceCustom* custom = libvips().vips_source_custom_new();
    const auto release = [](gpointer held, GClosure*) { delete static_cast<StoredRowsPng*>(held); };
    g_signal_connect_data(custom, "read", G_CALLBACK(readPngWithStoredRows), new StoredRowsPng(png), release,
                          GConnectFlags{});
    g_signal_connect_data(custom, "seek", G_CALLBACK(seekPngWithStoredRows), new StoredRowsPng(png), release,
                          GConnectFlags{});
    return std::make_unique<Source>(&custom->parent_object);
}

Image loadReduced(const PhotoInput& input, ImageContainerType type, const Reduction& reduction, VipsAccess access,
                  VipsFailOn failOn)
{
    const std::unique_ptr<Source> source = reduction.pngWithStoredRows
                                               ? pngSourceWithStoredRows(reduction.pngWithStoredRows)
                                               : input.source();
    VipsSource* from = source->get();
    if (type == ImageContainerType::jpeg && reduction.jpegShrink > 1) {
        return Image(libvips().vips_image_new_from_source(from, "", "access", access, "fail_on", failOn, "shrink",
                                                          reduction.jpegShrink, nullptr));
    }
    if (type == ImageContainerType::webp && reduction.webpScale < 1.0) {
        return Image(libvips().vips_image_new_from_source(from, "", "access", access, "fail_on", failOn, "scale",
                                                          reduction.webpScale, nullptr));
    }
    if (type == ImageContainerType::heic && reduction.heicThumbnail) {
        return Image(libvips().vips_image_new_from_source(from, "", "access", access, "fail_on", failOn, "thumbnail",
                                                          TRUE, nullptr));
    }
    return Image(libvips().vips_image_new_from_source(from, "", "access", access, "fail_on", failOn, nullptr));
}

struct PhotoReading {
    /// The box the photo is read into; 0 for its full size.
    int maxPixelSize = 0;
    /// A HEIC's own thumbnail may serve when it is large enough.
    bool embeddedThumbnail = true;
};

/// What a photo's structure tells of how it is to be read.
struct PhotoStructure {
    std::optional<photo_structure::PngLayout> png;
    std::optional<photo_structure::WebpCoding> webp;
    std::optional<photo_structure::JpegOddities> jpeg;
};

/// Checks what the photo's structure claims before a reader spends on it.
/// A PNG's chunks are walked without its rows, which are inflated once, as
/// its reader asks for them; an interlaced one's reader takes them all at
/// once, so its rows are checked before it reads them, once its cost, which
/// its header gives, has its share of the memory.
PhotoStructure checkedStructure(const PhotoInput& input, ImageContainerType type,
                                const photo_structure::CancellationCheck& check)
{
    PhotoStructure structure;
    const auto stream = input.stream();
    if (!stream->opened()) throw ImageError("The image file could not be opened.");
    if (type == ImageContainerType::png) structure.png = photo_structure::checkPng(*stream, check, false);
    if (type == ImageContainerType::jpeg) structure.jpeg = photo_structure::checkJpeg(*stream, check);
    if (type == ImageContainerType::webp) structure.webp = photo_structure::webpCoding(*stream);
    return structure;
}

/// Opens the photo the cheapest way its use allows, once its structure and
/// its header's claims are checked and its read has its memory: upright,
/// scaled into the box (never enlarged) or at full size.
OpenedPhoto openPhoto(const PhotoInput& input, const PhotoReading& reading)
{
    ensureVips();
    if (reading.maxPixelSize < 0) checkMaxPixelSize(reading.maxPixelSize);
    if (input.data && input.data->empty()) throw ImageError("The image data is empty.");
    const std::vector<CancellationToken> tokens = tokensEndingRead();
    const photo_structure::CancellationCheck check = [&tokens] { throwIfAnyCancelled(tokens); };
    const ImageContainerType type = photoFormat(input.head());
    const int box = reading.maxPixelSize;
    OpenedPhoto opened;

    if (type == ImageContainerType::bmp) {
        Bytes read;
        const Bytes& whole = input.data ? *input.data : (read = input.whole());
        const std::optional<PixelSize> size = bmp::pixelSize(whole);
        if (!size) throw ImageError("The BMP file is not in a form that can be read.");
        const int shrink = bmpShrinkOnLoad(*size, box);
        const std::uint64_t loaded = static_cast<std::uint64_t>((size->width + shrink - 1) / shrink) *
                                     static_cast<std::uint64_t>((size->height + shrink - 1) / shrink);
        opened.memory = DecodeMemory::take(loaded * 4 * 3 + whole.size() + (std::uint64_t{8} << 20), tokens);
        opened.decoded = std::make_shared<const RgbaImage>(bmp::decode(whole, shrink, check));
        opened.image = wrap(*opened.decoded);
        if (box > 0) opened.image = scaledDown(opened.image, box);
        return opened;
    }

    const auto [png, webp, jpeg] = checkedStructure(input, type, check);
    const std::unique_ptr<Source> headerSource = input.source();
    const Image header(
        libvips().vips_image_new_from_source(headerSource->get(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    holdToPhotoLimit(header);

    Reduction reduction;
    if (png && !png->interlaced) {
        auto stream = input.stream();
        if (!stream->opened()) throw ImageError("The image file could not be opened.");
        reduction.pngWithStoredRows = std::make_shared<photo_structure::PngWithStoredRows>(
            std::move(stream), *png, [tokens] { throwIfAnyCancelled(tokens); });
        opened.pngWithStoredRows = reduction.pngWithStoredRows;
    }
    if (box > 0) {
        const double factor = reducedLoadFactor(header.get()->Xsize, header.get()->Ysize, box);
        if (type == ImageContainerType::jpeg) reduction.jpegShrink = jpegShrinkOnLoad(header, box);
        if (type == ImageContainerType::webp && factor > 1.0) reduction.webpScale = 1.0 / factor;
        if (type == ImageContainerType::heic && reading.embeddedThumbnail) {
            const std::unique_ptr<Source> thumbnailSource = input.source();
            const Image thumbnail(libvips().vips_image_new_from_source(
                thumbnailSource->get(), "", "access", VIPS_ACCESS_SEQUENTIAL, "thumbnail", TRUE, nullptr));
            if (!thumbnail) libvips().vips_error_clear();
            // A phone's own small picture, when it covers the box: its main
            // picture is never decoded.
            reduction.heicThumbnail = thumbnail && thumbnail.get()->Xsize < header.get()->Xsize &&
                                      images::isReadablePhotoSize(thumbnail.get()->Xsize, thumbnail.get()->Ysize) &&
                                      std::max(thumbnail.get()->Xsize, thumbnail.get()->Ysize) >=
                                          std::min(box, std::max(header.get()->Xsize, header.get()->Ysize));
        }
    }
    const VipsAccess access = box > 0 ? VIPS_ACCESS_SEQUENTIAL : VIPS_ACCESS_RANDOM;
    Image loaded = loadReduced(input, type, reduction, access, photoFailOn(jpeg));
    if (!loaded) {
        throwIfAnyCancelled(tokens);
        OpenedPhoto::throwIfRowsRefused(reduction.pngWithStoredRows.get());
        fail("The image could not be decoded");
    }
    const std::uint64_t heldBytes = input.data ? input.data->size() : 0;
    opened.memory = DecodeMemory::take(readCost(type, header.get(), loaded.get(), box, webp, png, heldBytes), tokens);
    if (png && png->interlaced) photo_structure::checkPng(*input.stream(), check);
    if (box > 0) {
        opened.image = scaledDown(loaded, box);
        return opened;
    }
    if (libvips().vips_autorot(loaded.get(), opened.image.out(), nullptr) != 0)
        fail("The image could not be turned upright");
    return opened;
}

OpenedPhoto thumbnailOf(const Bytes& data, int maxPixelSize)
{
    checkMaxPixelSize(maxPixelSize);
    return openPhoto({.data = &data}, {.maxPixelSize = maxPixelSize});
}

/// sRGB, 8 bits per band, alpha kept where the image has one.
Image toSrgb8(Image image)
{
    if (libvips().vips_image_guess_interpretation(image.get()) != VIPS_INTERPRETATION_sRGB ||
        image.get()->BandFmt != VIPS_FORMAT_UCHAR) {
        Image converted;
        if (libvips().vips_colourspace(image.get(), converted.out(), VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
            fail("The image could not be converted to sRGB");
        }
        image = std::move(converted);
    }
    if (image.get()->BandFmt != VIPS_FORMAT_UCHAR) {
        Image cast;
        if (libvips().vips_cast_uchar(image.get(), cast.out(), nullptr) != 0) {
            fail("The image could not be converted to 8 bits");
        }
        image = std::move(cast);
    }
    return image;
}

/// Evaluates the pipeline into 8-bit RGBA pixels.
RgbaImage toRgba(Image image)
{
    image = toSrgb8(std::move(image));
    const int bands = image.get()->Bands;
    if (bands == 3) {
        Image withAlpha;
        if (libvips().vips_bandjoin_const1(image.get(), withAlpha.out(), 255.0, nullptr) != 0) {
            fail("The image could not be given an alpha channel");
        }
        image = std::move(withAlpha);
    } else if (bands > 4) {
        Image firstFour;
        if (libvips().vips_extract_band(image.get(), firstFour.out(), 0, "n", 4, nullptr) != 0) {
            fail("The image bands could not be read");
        }
        image = std::move(firstFour);
    } else if (bands != 4) {
        throw ImageError("The image has an unsupported number of bands.");
    }

    size_t size = 0;
    const EvaluationWatch watch(image.get());
    void* memory = libvips().vips_image_write_to_memory(image.get(), &size);
    if (!memory) {
        watch.fail("The image could not be decoded");
    }
    RgbaImage result;
    result.width = image.get()->Xsize;
    result.height = image.get()->Ysize;
    const auto* bytes = static_cast<const std::uint8_t*>(memory);
    result.pixels.assign(bytes, bytes + size);
    g_free(memory);
    if (result.pixels.size() != static_cast<size_t>(result.width) * static_cast<size_t>(result.height) * 4) {
        throw ImageError("The decoded image has an unexpected size.");
    }
    return result;
}

void checkImage(const RgbaImage& image)
{
    if (image.isEmpty()) {
        throw ImageError("The image is empty.");
    }
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        throw ImageError("The image pixels do not match its size.");
    }
}

/// Wraps the caller's pixels without copying; valid while `image` lives.
Image wrap(const RgbaImage& image)
{
    checkImage(image);
    Image wrapped(libvips().vips_image_new_from_memory(image.pixels.data(), image.pixels.size(), image.width,
                                                       image.height, 4, VIPS_FORMAT_UCHAR));
    if (!wrapped) {
        fail("The image could not be prepared");
    }
    wrapped.get()->Type = VIPS_INTERPRETATION_sRGB;
    return wrapped;
}

Image flattenOnWhite(Image image)
{
    if (!libvips().vips_image_hasalpha(image.get())) {
        return image;
    }
    VipsArrayDouble* white = libvips().vips_array_double_newv(3, 255.0, 255.0, 255.0);
    Image flat;
    const int status = libvips().vips_flatten(image.get(), flat.out(), "background", white, nullptr);
    libvips().vips_area_unref(VIPS_AREA(white));
    if (status != 0) {
        fail("The image could not be flattened");
    }
    return flat;
}

int jpegQ(double quality)
{
    const double clamped = std::isnan(quality) ? 0.0 : std::clamp(quality, 0.0, 1.0);
    return std::clamp(static_cast<int>(std::lround(clamped * 100.0)), 1, 100);
}

Bytes takeBuffer(void* buffer, size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    Bytes result(bytes, bytes + size);
    g_free(buffer);
    return result;
}

Bytes saveJpeg(Image image, double quality)
{
    image = toSrgb8(flattenOnWhite(toSrgb8(std::move(image))));
    void* buffer = nullptr;
    size_t size = 0;
    const EvaluationWatch watch(image.get());
    if (libvips().vips_jpegsave_buffer(image.get(), &buffer, &size, "Q", jpegQ(quality), "strip", TRUE, nullptr) != 0) {
        watch.fail("The image could not be encoded as JPEG");
    }
    return takeBuffer(buffer, size);
}

bool startsWith(const Bytes& data, std::initializer_list<std::uint8_t> prefix, size_t at = 0)
{
    if (data.size() < at + prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
}

bool startsWithText(const Bytes& data, const char* text, size_t at = 0)
{
    const size_t length = std::strlen(text);
    if (data.size() < at + length) {
        return false;
    }
    return std::memcmp(data.data() + at, text, length) == 0;
}

bool isHeicFtyp(const Bytes& data)
{
    if (!startsWithText(data, "ftyp", 4)) {
        return false;
    }
    static constexpr std::array<const char*, 6> brands = {"heic", "heix", "hevc", "hevx", "mif1", "msf1"};
    return std::any_of(brands.begin(), brands.end(), [&](const char* brand) { return startsWithText(data, brand, 8); });
}

std::uint8_t channel(std::uint32_t rgba, int shift) { return static_cast<std::uint8_t>((rgba >> shift) & 0xFF); }

/// Source-over of one non-premultiplied pixel onto another.
void blendOver(std::uint8_t* dst, const std::uint8_t* src)
{
    const unsigned sa = src[3];
    if (sa == 255) {
        std::memcpy(dst, src, 4);
        return;
    }
    if (sa == 0) {
        return;
    }
    const double as = sa / 255.0;
    const double ad = dst[3] / 255.0;
    const double ao = as + ad * (1.0 - as);
    for (int c = 0; c < 3; ++c) {
        const double value = (src[c] * as + dst[c] * ad * (1.0 - as)) / ao;
        dst[c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
    }
    dst[3] = static_cast<std::uint8_t>(std::clamp(std::lround(ao * 255.0), 0L, 255L));
}

} // namespace

namespace images {

void prepare()
{
    // Only while the program has one thread: setenv may move the
    // environment another thread is reading.
    g_setenv("VIPSHOME", prefixWithoutModules, TRUE);
}

void start() { ensureVips(); }

ImageContainerType containerType(const Bytes& data)
{
    if (startsWith(data, {0xFF, 0xD8, 0xFF})) {
        return ImageContainerType::jpeg;
    }
    if (startsWith(data, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        return ImageContainerType::png;
    }
    if (startsWithText(data, "GIF87a") || startsWithText(data, "GIF89a")) {
        return ImageContainerType::gif;
    }
    if (startsWithText(data, "RIFF") && startsWithText(data, "WEBP", 8)) {
        return ImageContainerType::webp;
    }
    if (isHeicFtyp(data)) {
        return ImageContainerType::heic;
    }
    if (startsWithText(data, "BM")) {
        return ImageContainerType::bmp;
    }
    if (startsWith(data, {'I', 'I', 0x2A, 0x00}) || startsWith(data, {'M', 'M', 0x00, 0x2A})) {
        return ImageContainerType::tiff;
    }
    return ImageContainerType::unknown;
}

ImageContainerType containerType(const std::filesystem::path& file) { return containerType(fileHead(file)); }

std::optional<PixelSize> pixelSize(const Bytes& data)
{
    // What is no photo, or a BMP, is told without opening the library.
    const std::optional<ImageContainerType> type = photoFormatOf(data);
    if (!type) return std::nullopt;
    if (type == ImageContainerType::bmp) return bmp::pixelSize(data);
    ensureVips();
    const Image image = openHeader(data, *type);
    if (!image) {
        libvips().vips_error_clear();
        return std::nullopt;
    }
    return PixelSize{image.get()->Xsize, image.get()->Ysize};
}

std::optional<PixelSize> pixelSize(const std::filesystem::path& file)
{
    // A missing file, what is no photo, or a BMP, is told without opening the library.
    const Bytes head = fileHead(file);
    const std::optional<ImageContainerType> type = photoFormatOf(head);
    if (!type) return std::nullopt;
    if (type == ImageContainerType::bmp) return bmp::pixelSize(head);
    if (!headerReadable(*type, photo_structure::ByteStream(file))) return std::nullopt;
    ensureVips();
    // A source rather than a file name, so that brackets in a path are never
    // read as load options.
    const Source source(file);
    if (!source.get()) {
        libvips().vips_error_clear();
        return std::nullopt;
    }
    const Image image(
        libvips().vips_image_new_from_source(source.get(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    if (!image) {
        libvips().vips_error_clear();
        return std::nullopt;
    }
    return PixelSize{image.get()->Xsize, image.get()->Ysize};
}

std::optional<PixelSize> orientedPixelSize(const Bytes& data)
{
    ensureVips();
    const std::optional<ImageContainerType> type = photoFormatOf(data);
    if (!type) return std::nullopt;
    if (type == ImageContainerType::bmp) return bmp::pixelSize(data);
    const Image image = openHeader(data, *type);
    if (!image) {
        libvips().vips_error_clear();
        return std::nullopt;
    }
    PixelSize size{image.get()->Xsize, image.get()->Ysize};
    if (libvips().vips_image_get_orientation_swap(image.get())) {
        std::swap(size.width, size.height);
    }
    return size;
}

RgbaImage thumbnail(const Bytes& data, int maxPixelSize)
{
    OpenedPhoto opened = thumbnailOf(data, maxPixelSize);
    return opened.evaluated(toRgba);
}

RgbaImage thumbnail(const std::filesystem::path& file, int maxPixelSize)
{
    checkMaxPixelSize(maxPixelSize);
    OpenedPhoto opened = openPhoto({.file = file}, {.maxPixelSize = maxPixelSize});
    return opened.evaluated(toRgba);
}

void checkReadable(const Bytes& data)
{
    // Every row of the photo itself, not of a small picture it carries.
    OpenedPhoto opened = openPhoto({.data = &data}, {.maxPixelSize = 32, .embeddedThumbnail = false});
    opened.evaluated([](Image image) {
        size_t size = 0;
        const EvaluationWatch watch(image.get());
        void* memory = libvips().vips_image_write_to_memory(image.get(), &size);
        if (!memory) watch.fail("The image could not be decoded");
        g_free(memory);
        return 0;
    });
}

RgbaImage decode(const Bytes& data)
{
    if (data.empty()) throw ImageError("The image data is empty.");
    OpenedPhoto opened = openPhoto({.data = &data}, {});
    return opened.evaluated(toRgba);
}

Bytes encodeJpeg(const RgbaImage& image, double quality)
{
    ensureVips();
    return saveJpeg(wrap(image), quality);
}

Bytes encodePng(const RgbaImage& image)
{
    ensureVips();
    const Image wrapped = wrap(image);
    void* buffer = nullptr;
    size_t size = 0;
    if (libvips().vips_pngsave_buffer(wrapped.get(), &buffer, &size, "strip", TRUE, nullptr) != 0) {
        fail("The image could not be encoded as PNG");
    }
    return takeBuffer(buffer, size);
}

Bytes thumbnailJpeg(const Bytes& data, int maxPixelSize, double quality)
{
    OpenedPhoto opened = thumbnailOf(data, maxPixelSize);
    return opened.evaluated([quality](Image image) { return saveJpeg(std::move(image), quality); });
}

RgbaImage rotated(const RgbaImage& image, int degrees)
{
    if (degrees % 90 != 0) {
        throw ImageError("Images can only be rotated by a multiple of 90 degrees.");
    }
    checkImage(image);
    const int turns = ((degrees / 90) % 4 + 4) % 4;
    if (turns == 0) {
        return image;
    }
    const int w = image.width;
    const int h = image.height;
    RgbaImage out;
    out.width = turns == 2 ? w : h;
    out.height = turns == 2 ? h : w;
    out.pixels.resize(image.pixels.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int tx = x;
            int ty = y;
            switch (turns) {
            case 1: // clockwise: the left column becomes the top row
                tx = h - 1 - y;
                ty = x;
                break;
            case 2:
                tx = w - 1 - x;
                ty = h - 1 - y;
                break;
            default: // three quarter turns clockwise
                tx = y;
                ty = w - 1 - x;
                break;
            }
            std::memcpy(&out.pixels[(static_cast<size_t>(ty) * out.width + tx) * 4],
                        &image.pixels[(static_cast<size_t>(y) * w + x) * 4], 4);
        }
    }
    return out;
}

} // namespace images

RgbaCanvas::RgbaCanvas(int width, int height, std::uint32_t fillRgba)
{
    constexpr long long maxPixels = std::numeric_limits<int>::max() / 4;
    if (width < 1 || height < 1 || static_cast<long long>(width) * height > maxPixels) {
        throw ImageError("The canvas size is invalid.");
    }
    image_.width = width;
    image_.height = height;
    image_.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const std::uint8_t fill[4] = {channel(fillRgba, 24), channel(fillRgba, 16), channel(fillRgba, 8),
                                  channel(fillRgba, 0)};
    for (size_t i = 0; i < image_.pixels.size(); i += 4) {
        std::memcpy(&image_.pixels[i], fill, 4);
    }
}

void RgbaCanvas::draw(const RgbaImage& image, int x, int y, int width, int height)
{
    if (image.isEmpty() || width < 1 || height < 1) {
        return;
    }
    // The visible part of the target rectangle, in canvas coordinates.
    const long long left = std::max<long long>(x, 0);
    const long long top = std::max<long long>(y, 0);
    const long long right = std::min<long long>(static_cast<long long>(x) + width, image_.width);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height, image_.height);
    if (left >= right || top >= bottom) {
        return;
    }

    ensureVips();
    Image source = wrap(image);
    // Scaling with straight alpha would bleed the colour of transparent
    // pixels into their neighbours.
    Image premultiplied;
    if (libvips().vips_premultiply(source.get(), premultiplied.out(), nullptr) != 0) {
        fail("The image could not be prepared for drawing");
    }
    Image scaled;
    const double hscale = static_cast<double>(width) / image.width;
    const double vscale = static_cast<double>(height) / image.height;
    // Lanczos keeps reductions sharp; enlarging with it rings around edges,
    // so enlargements are linear.
    const VipsKernel kernel = hscale > 1.0 || vscale > 1.0 ? VIPS_KERNEL_LINEAR : VIPS_KERNEL_LANCZOS3;
    {
        const std::lock_guard building(vectorCodeLock());
        if (libvips().vips_resize(premultiplied.get(), scaled.out(), hscale, "vscale", vscale, "kernel", kernel,
                                  nullptr) != 0) {
            fail("The image could not be scaled");
        }
    }
    Image straight;
    if (libvips().vips_unpremultiply(scaled.get(), straight.out(), nullptr) != 0) {
        fail("The image could not be scaled");
    }
    Image bytes;
    if (libvips().vips_cast_uchar(straight.get(), bytes.out(), nullptr) != 0) {
        fail("The image could not be scaled");
    }
    // Only the visible part is computed; libvips evaluates lazily.
    const int areaLeft = static_cast<int>(left - x);
    const int areaTop = static_cast<int>(top - y);
    const int areaWidth = std::min(static_cast<int>(right - left), bytes.get()->Xsize - areaLeft);
    const int areaHeight = std::min(static_cast<int>(bottom - top), bytes.get()->Ysize - areaTop);
    if (areaWidth < 1 || areaHeight < 1) {
        return;
    }
    Image visible;
    if (libvips().vips_extract_area(bytes.get(), visible.out(), areaLeft, areaTop, areaWidth, areaHeight, nullptr) !=
        0) {
        fail("The image could not be scaled");
    }
    size_t size = 0;
    void* memory = libvips().vips_image_write_to_memory(visible.get(), &size);
    if (!memory) {
        fail("The image could not be scaled");
    }
    const auto* pixels = static_cast<const std::uint8_t*>(memory);
    for (int row = 0; row < areaHeight; ++row) {
        std::uint8_t* dst = &image_.pixels[((static_cast<size_t>(top) + row) * image_.width + left) * 4];
        const std::uint8_t* src = pixels + static_cast<size_t>(row) * areaWidth * 4;
        for (int column = 0; column < areaWidth; ++column) {
            blendOver(dst + column * 4, src + column * 4);
        }
    }
    g_free(memory);
}

} // namespace quendral
