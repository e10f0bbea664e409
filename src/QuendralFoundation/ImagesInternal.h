#pragma once
// Internal to the image files of Foundation (ImageLibrary, DecodeMemory,
// PngSource, PhotoSource, PhotoReading and Images): the libvips handles, the
// memory a read takes and the photo reads they share. It brings libvips, so
// never include it from a public header.

#include <vips/vips.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/PhotoReadProbe.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral::imaging {

// --- libvips start-up and errors (ImageLibrary.cpp) ---------------------------

/// Every entry point of libvips the image files call. The library, and the two
/// dozen libraries only it brings (librsvg, OpenEXR, HDF5, FFTW, CFITSIO and
/// the rest), is opened with the first photo read rather than linked: a
/// session that reads no photo never maps or relocates any of them.
// clang-format off
#define QUENDRAL_VIPS_ENTRY_POINTS(X) \
    X(vips_area_unref) X(vips_array_double_newv) X(vips_autorot) X(vips_bandjoin_const1) \
    X(vips_block_untrusted_set) X(vips_cache_set_max) X(vips_cache_set_max_mem) X(vips_cast_uchar) \
    X(vips_colourspace) X(vips_concurrency_set) X(vips_error) X(vips_error_buffer_copy) \
    X(vips_error_clear) X(vips_extract_area) X(vips_extract_band) X(vips_flatten) \
    X(vips_image_get_n_pages) X(vips_image_get_orientation) X(vips_image_get_orientation_swap) X(vips_image_guess_interpretation) X(vips_image_hasalpha) \
    X(vips_image_new_from_buffer) X(vips_image_new_from_memory) X(vips_image_new_from_source) X(vips_image_set_int) \
    X(vips_image_set_kill) X(vips_image_set_progress) X(vips_image_write_to_memory) X(vips_init) \
    X(vips_jpegsave_buffer) X(vips_operation_block_set) X(vips_pngsave_buffer) X(vips_premultiply) \
    X(vips_resize) X(vips_source_custom_new) X(vips_source_new_from_file) X(vips_source_new_from_memory) \
    X(vips_thumbnail_image) X(vips_unpremultiply) X(vips_version)
// clang-format on

struct VipsEntryPoints {
#define QUENDRAL_VIPS_MEMBER(name) decltype(&::name) name = nullptr;
    QUENDRAL_VIPS_ENTRY_POINTS(QUENDRAL_VIPS_MEMBER)
#undef QUENDRAL_VIPS_MEMBER
};

/// Only called once ensureVips has succeeded, which it does only when the library opened.
const VipsEntryPoints& libvips();

/// The library's prefix, read from VIPSHOME, is where it looks for its
/// modules (ImageMagick, Poppler, OpenSlide, JPEG XL and HEIF, with the two
/// dozen libraries only they use); a path under which no folder can ever be
/// made keeps it from loading any.
constexpr const char* prefixWithoutModules = "/dev/null";

void loadHeifModule();
void ensureVips();
std::string takeVipsError();
[[noreturn]] void fail(const std::string& what);
std::recursive_mutex& vectorCodeLock();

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

std::optional<ImageContainerType> photoFormatOf(const Bytes& head);
ImageContainerType photoFormat(const Bytes& data);
Bytes fileHead(const std::filesystem::path& file);
std::vector<CancellationToken> tokensEndingRead();
void throwIfAnyCancelled(const std::vector<CancellationToken>& tokens);
bool headerReadable(ImageContainerType type, photo_structure::ByteStream&& stream);
Image openHeader(const Bytes& data, ImageContainerType type);
void holdToPhotoLimit(const Image& header);
VipsFailOn photoFailOn(const std::optional<photo_structure::JpegOddities>& jpeg);
int jpegShrinkOnLoad(const Image& header, int maxPixelSize);
Image scaledDown(const Image& opened, int maxPixelSize);

/// Ends the evaluation of `image` once one of `tokens` is cancelled (a run
/// stopped, the application quitting), between two of the library's work
/// units: a decode under way ends with CancellationError. The tokens are
/// those the read took as it began, so that a Stop that reaches only the
/// work under way ends its scaling and encoding too.
class EvaluationWatch {
public:
    EvaluationWatch(VipsImage* image, std::vector<CancellationToken> tokens) : image_(image), tokens_(std::move(tokens))
    {
        if (tokens_.empty()) return;
        throwIfAnyCancelled(tokens_);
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
        imaging::fail(what);
    }

private:
    static bool anyCancelled(const std::vector<CancellationToken>& tokens)
    {
        return std::any_of(tokens.begin(), tokens.end(),
                           [](const CancellationToken& token) { return token.isCancelled(); });
    }
    static void evaluated(VipsImage* image, VipsProgress* progress, gpointer tokens);

    VipsImage* image_;
    std::vector<CancellationToken> tokens_;
    gulong handler_ = 0;
};

void checkMaxPixelSize(int maxPixelSize);

// --- what a read may cost (DecodeMemory.cpp) ----------------------------------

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
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();

    private:
        void release();
        std::uint64_t bytes_ = 0;
    };

    /// Waits for `bytes` of the memory, asking the tokens as it waits.
    static Share take(std::uint64_t bytes, const std::vector<CancellationToken>& tokens);

private:
    static std::mutex& mutex();
    static std::condition_variable& released();
    static std::uint64_t& used();
};

double reducedLoadFactor(int width, int height, int maxPixelSize);
int blockShrinkOnLoad(PixelSize size, int maxPixelSize);
std::uint64_t blockReducedReadCost(PixelSize size, int shrink, std::uint64_t heldBytes);
/// What a read's cost is taken from: its format and structure, the header
/// and the image as loaded, the box, and the photo's bytes.
struct ReadCosting {
    ImageContainerType type = ImageContainerType::unknown;
    const VipsImage* full = nullptr;
    const VipsImage* loaded = nullptr;
    int maxPixelSize = 0;
    std::optional<photo_structure::WebpCoding> webp;
    std::optional<photo_structure::HeicCoding> heic;
    const photo_structure::PngLayout* png = nullptr;
    /// The file's bytes the read holds in memory (a photo read from bytes).
    std::uint64_t heldBytes = 0;
    /// The file's size, which a reader that takes the file whole copies.
    std::uint64_t fileBytes = 0;
};

std::uint64_t readCost(const ReadCosting& read);

// --- the PNG source's glue (PngSource.cpp) -----------------------------------

using StoredRowsPng = std::shared_ptr<photo_structure::PngWithStoredRows>;

std::unique_ptr<Source> pngSourceWithStoredRows(const StoredRowsPng& png);

// --- the format roads (PhotoReading.cpp) --------------------------------------

/// A photo to read: bytes the caller keeps, or a file.
struct PhotoInput {
    const Bytes* data = nullptr;
    std::filesystem::path file = {};
    /// `data` is the read's own copy of bytes its caller still holds.
    bool copied = false;
    /// A file's first bytes, once a step of the read has read them.
    std::optional<Bytes> fileHead;

    /// The first bytes, enough for the format and a BMP's headers.
    Bytes head() const;
    std::unique_ptr<photo_structure::ByteStream> stream() const;
    std::unique_ptr<Source> source() const;
    Bytes whole() const;
    /// The file's size in bytes; 0 when it cannot be told.
    std::uint64_t size() const;
};

/// The photo's bytes for a reader that takes them piece by piece as it
/// decodes (a JPEG's): once one of `tokens` is cancelled the next piece is
/// refused, so that a Stop ends a decode the library runs as one piece of
/// work, which its evaluation's watch cannot end (PhotoSource.cpp).
std::unique_ptr<Source> stoppableSource(const PhotoInput& input, std::vector<CancellationToken> tokens);

/// Runs `work` on a thread of its own and waits for its end, or for the
/// first of `tokens` to be cancelled: the wait then ends at once with
/// CancellationError, while `work` runs to its end there and only then lets
/// go of what it holds (a read's share of the memory among it). `work` may
/// so outlive its caller: it holds nothing of the caller's by reference.
/// exit() waits for every such thread; the application never ends by it
/// (its quit ends the process once the store holds nothing, whatever runs).
void runOnItsOwnThread(std::function<void()> work, const std::vector<CancellationToken>& tokens);

/// Makes exit() wait for the threads runOnItsOwnThread left running, before
/// the teardown of any library loaded until now: called again once the HEIF
/// reader is loaded, whose libraries a decode may still be inside.
void waitForReadsLeftRunningAtExit();

/// A photo opened for reading, with the memory its read was given; the
/// pixels are decoded when the image is evaluated, while this lives.
struct OpenedPhoto {
    /// The tokens the read took as it began: a Stop of any of them ends it,
    /// its scaling and encoding included.
    std::vector<CancellationToken> tokens;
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
            throwIfAnyCancelled(tokens);
            photo_read_probe::tell(photo_read_probe::Event::scaling);
            auto result = evaluate(std::move(image), tokens);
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

struct PhotoReading {
    /// The box the photo is read into; 0 for its full size.
    int maxPixelSize = 0;
    /// A HEIC's own thumbnail may serve when it is large enough.
    bool embeddedThumbnail = true;
    /// The read ends as a JPEG, which lays the photo on white: the photo is
    /// laid on white (and narrowed to 8 bits) before its last scaling, which
    /// then scales its colour alone in whole numbers. Laying on white and
    /// scaling commute, as both are sums weighted by alpha.
    bool onWhite = false;
};

/// Opens the photo for a read that `tokens` end (those it took as it began).
OpenedPhoto openPhoto(const PhotoInput& input, const PhotoReading& reading, std::vector<CancellationToken> tokens);
/// Whether the photo's library decodes it whole in one call (a WebP, a HEIC).
bool decodedInOneCall(const PhotoInput& input);

/// An evaluation a read may carry on after its caller has gone: a function,
/// a lambda without captures, or a type that says it holds only values
/// (`heldByValue`), never a reference or pointer to its caller's things.
template <class Evaluate>
concept HeldByValue = std::is_pointer_v<Evaluate> || std::is_empty_v<Evaluate> || requires
{
    requires Evaluate::heldByValue;
};

/// Reads the photo and hands `evaluate` its opened image, as
/// OpenedPhoto::evaluated does. A photo its library decodes in one call,
/// which nothing between the call and its return can end, is read on a
/// thread of its own when a Stop may end it: the Stop then ends the read at
/// once, whatever step it is at (its headers, its wait for memory, the
/// call), while the read runs to its end there, after this call has
/// returned. So the read takes everything it works on by value: its own copy
/// of the caller's bytes, the file's path, `reading`, and `evaluate`, which
/// must hold nothing of its caller's (HeldByValue): a capture by reference
/// would be read after the caller's frame is gone.
template <HeldByValue Evaluate>
auto readPhoto(const PhotoInput& input, const PhotoReading& reading, Evaluate evaluate)
{
    ensureVips();
    std::vector<CancellationToken> tokens = tokensEndingRead();
    PhotoInput read = input;
    // A file's first bytes tell its road and then its format: read once.
    if (!tokens.empty() && !read.data) read.fileHead = read.head();
    if (tokens.empty() || !decodedInOneCall(read)) {
        OpenedPhoto opened = openPhoto(read, reading, std::move(tokens));
        return opened.evaluated(evaluate);
    }
    using Result = decltype(std::declval<OpenedPhoto&>().evaluated(evaluate));
    const auto own = input.data ? std::make_shared<const Bytes>(*input.data) : nullptr;
    read.data = own.get();
    read.copied = own != nullptr;
    const auto result = std::make_shared<std::optional<Result>>();
    runOnItsOwnThread(
        [own, read, reading, tokens, result, evaluate]() mutable {
            OpenedPhoto opened = openPhoto(read, reading, tokens);
            *result = opened.evaluated(evaluate);
        },
        tokens);
    return std::move(**result);
}

/// The image evaluated into 8-bit RGBA, ended by `tokens` as EvaluationWatch ends it.
RgbaImage toRgba(Image image, const std::vector<CancellationToken>& tokens);
void checkImage(const RgbaImage& image);
Image wrap(const RgbaImage& image);
Bytes takeBuffer(void* buffer, size_t size);
/// The image laid on white and encoded as JPEG, ended by `tokens` as EvaluationWatch ends it.
Bytes saveJpeg(Image image, double quality, const std::vector<CancellationToken>& tokens);

/// A read's evaluation into a JPEG of `quality` (saveJpeg), held by value.
struct SavedAsJpeg {
    static constexpr bool heldByValue = true;
    double quality = 0;

    Bytes operator()(Image image, const std::vector<CancellationToken>& tokens) const
    {
        return saveJpeg(std::move(image), quality, tokens);
    }
};

} // namespace quendral::imaging
