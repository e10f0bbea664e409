#include "QuendralFoundation/ImagesInternal.h"

#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "QuendralFoundation/BmpDecoding.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/PhotoReadProbe.h"
#include "QuendralFoundation/PhotoStructure.h"
#include "QuendralFoundation/PngDecoding.h"

namespace quendral::imaging {

Bytes PhotoInput::head() const
{
    if (!data) return fileHead ? *fileHead : imaging::fileHead(file);
    return Bytes(data->begin(), data->begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(data->size(), 512)));
}

std::unique_ptr<photo_structure::ByteStream> PhotoInput::stream() const
{
    return data ? std::make_unique<photo_structure::ByteStream>(*data)
                : std::make_unique<photo_structure::ByteStream>(file);
}

std::unique_ptr<Source> PhotoInput::source() const
{
    auto made = data ? std::make_unique<Source>(*data) : std::make_unique<Source>(file);
    if (!made->get()) fail("The image file could not be opened");
    return made;
}

std::uint64_t PhotoInput::size() const
{
    if (data) return data->size();
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::file_size(file, failed);
    return failed ? 0 : static_cast<std::uint64_t>(size);
}

Bytes PhotoInput::whole() const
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

namespace {

/// The threads runOnItsOwnThread started that have not yet let go of their
/// read. Never destroyed: such a thread may end while the exit tears down.
struct ReadsOnTheirOwnThreads {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

ReadsOnTheirOwnThreads& readsOnTheirOwnThreads()
{
    static auto* reads = new ReadsOnTheirOwnThreads;
    return *reads;
}

void waitForReadsLeftRunning()
{
    ReadsOnTheirOwnThreads& reads = readsOnTheirOwnThreads();
    std::unique_lock lock(reads.mutex);
    reads.ended.wait(lock, [&reads] { return reads.running == 0; });
}

} // namespace

void waitForReadsLeftRunningAtExit() { std::atexit(waitForReadsLeftRunning); }

void runOnItsOwnThread(std::function<void()> work, const std::vector<CancellationToken>& tokens)
{
    static std::once_flag registered;
    std::call_once(registered, waitForReadsLeftRunningAtExit);
    struct Waiting {
        std::mutex mutex;
        std::condition_variable changed;
        bool ended = false;
        bool stopped = false;
        std::exception_ptr error;
    };
    const auto waiting = std::make_shared<Waiting>();
    std::vector<int> stops;
    stops.reserve(tokens.size());
    const auto notStopped = [&] {
        for (std::size_t at = 0; at < stops.size(); ++at) tokens[at].removeOnCancel(stops[at]);
    };
    for (const CancellationToken& token : tokens) {
        stops.push_back(token.onCancel([waiting] {
            const std::lock_guard lock(waiting->mutex);
            waiting->stopped = true;
            waiting->changed.notify_all();
        }));
    }
    ReadsOnTheirOwnThreads& reads = readsOnTheirOwnThreads();
    {
        const std::lock_guard lock(reads.mutex);
        ++reads.running;
    }
    try {
        std::thread([waiting, work = std::move(work), &reads]() mutable {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            // What the read holds goes before its end is told: a read that
            // waits for memory is let in once the caller has its result.
            work = nullptr;
            {
                const std::lock_guard lock(waiting->mutex);
                waiting->error = std::move(error);
                waiting->ended = true;
                waiting->changed.notify_all();
            }
            const std::lock_guard lock(reads.mutex);
            --reads.running;
            reads.ended.notify_all();
        }).detach();
    } catch (...) {
        {
            const std::lock_guard lock(reads.mutex);
            --reads.running;
        }
        notStopped();
        throw;
    }
    std::unique_lock lock(waiting->mutex);
    waiting->changed.wait(lock, [&waiting] { return waiting->ended || waiting->stopped; });
    const bool ended = waiting->ended;
    const std::exception_ptr error = waiting->error;
    lock.unlock();
    notStopped();
    if (error) std::rethrow_exception(error);
    if (!ended) throw CancellationError();
}

namespace {

struct Reduction {
    int jpegShrink = 1;
    double webpScale = 1.0;
    bool heicThumbnail = false;
    /// A non-interlaced PNG, told to its reader with its rows inflated once.
    std::shared_ptr<photo_structure::PngWithStoredRows> pngWithStoredRows;
};

Image loadReduced(const PhotoInput& input, ImageContainerType type, const Reduction& reduction, VipsAccess access,
                  VipsFailOn failOn, const std::vector<CancellationToken>& tokens)
{
    const std::unique_ptr<Source> source = reduction.pngWithStoredRows
                                               ? pngSourceWithStoredRows(reduction.pngWithStoredRows)
                                           : type == ImageContainerType::jpeg ? stoppableSource(input, tokens)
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

/// What a photo's structure tells of how it is to be read.
struct PhotoStructure {
    std::optional<photo_structure::PngLayout> png;
    std::optional<photo_structure::WebpCoding> webp;
    std::optional<photo_structure::JpegOddities> jpeg;
    std::optional<photo_structure::HeicCoding> heic;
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
    if (type == ImageContainerType::heic) structure.heic = photo_structure::heicCoding(*stream);
    return structure;
}

/// Whether a HEIC's own small picture, which a phone writes beside its
/// main one, covers the box: its main picture is then never decoded.
bool heicThumbnailServes(const PhotoInput& input, const Image& header, int box)
{
    const std::unique_ptr<Source> thumbnailSource = input.source();
    const Image thumbnail(libvips().vips_image_new_from_source(thumbnailSource->get(), "", "access",
                                                               VIPS_ACCESS_SEQUENTIAL, "thumbnail", TRUE, nullptr));
    if (!thumbnail) libvips().vips_error_clear();
    return thumbnail && thumbnail.get()->Xsize < header.get()->Xsize &&
           images::isReadablePhotoSize(thumbnail.get()->Xsize, thumbnail.get()->Ysize) &&
           std::max(thumbnail.get()->Xsize, thumbnail.get()->Ysize) >=
               std::min(box, std::max(header.get()->Xsize, header.get()->Ysize));
}

/// Each pixel laid on white, as a JPEG's encoding lays it.
void layOnWhite(RgbaImage& image)
{
    for (std::size_t at = 0; at + 3 < image.pixels.size(); at += 4) {
        const unsigned alpha = image.pixels[at + 3];
        if (alpha == 255) continue;
        for (std::size_t band = at; band < at + 3; ++band) {
            image.pixels[band] = static_cast<std::uint8_t>((image.pixels[band] * alpha + 255 * (255 - alpha) + 127) /
                                                           255);
        }
        image.pixels[at + 3] = 255;
    }
}

/// The pixels this reader reduced itself, handed to the last scaling: laid
/// on white when the read ends as a JPEG, and then, or where they have no
/// alpha, as their colour alone, which the scaling takes in whole numbers
/// (an alpha band has it weigh every pixel by it in floating point).
void wrapReduced(OpenedPhoto& opened, RgbaImage reduced, bool hasAlpha, bool onWhite)
{
    if (hasAlpha && onWhite) layOnWhite(reduced);
    opened.decoded = std::make_shared<const RgbaImage>(std::move(reduced));
    opened.image = wrap(*opened.decoded);
    if (hasAlpha && !onWhite) return;
    Image colour;
    if (libvips().vips_extract_band(opened.image.get(), colour.out(), 0, "n", 3, nullptr) != 0) {
        fail("The image bands could not be read");
    }
    opened.image = std::move(colour);
}

/// A non-interlaced PNG read for a box at least twice as small: its rows
/// reduced by whole blocks of `shrink` as they stream, the last step left to
/// the scaling, which turns it upright as its header says.
OpenedPhoto reducedPng(const PhotoInput& input, const photo_structure::PngLayout& png, const Image& header,
                       const PhotoReading& reading, int shrink, const std::vector<CancellationToken>& tokens)
{
    const int box = reading.maxPixelSize;
    const PixelSize size{header.get()->Xsize, header.get()->Ysize};
    OpenedPhoto opened;
    opened.tokens = tokens;
    opened.memory = DecodeMemory::take(blockReducedReadCost(size, shrink, input.data ? input.data->size() : 0), tokens);
    auto stream = input.stream();
    if (!stream->opened()) throw ImageError("The image file could not be opened.");
    photo_structure::PngWithStoredRows rows(std::move(stream), png, [&tokens] { throwIfAnyCancelled(tokens); });
    wrapReduced(opened, png::decodeReduced(rows, png, shrink), png::hasAlpha(png), reading.onWhite);
    throwIfAnyCancelled(tokens);
    libvips().vips_image_set_int(opened.image.get(), VIPS_META_ORIENTATION,
                                 libvips().vips_image_get_orientation(header.get()));
    opened.image = scaledDown(opened.image, box);
    return opened;
}

/// A BMP, which its own reader reduces by whole blocks as it decodes.
OpenedPhoto openedBmp(const PhotoInput& input, const PhotoReading& reading, OpenedPhoto opened,
                      const photo_structure::CancellationCheck& check)
{
    const int box = reading.maxPixelSize;
    Bytes read;
    const Bytes& whole = input.data ? *input.data : (read = input.whole());
    const std::optional<PixelSize> size = bmp::pixelSize(whole);
    if (!size) throw ImageError("The BMP file is not in a form that can be read.");
    const int shrink = blockShrinkOnLoad(*size, box);
    opened.memory = DecodeMemory::take(blockReducedReadCost(*size, shrink, whole.size()), opened.tokens);
    wrapReduced(opened, bmp::decode(whole, shrink, check), true, reading.onWhite);
    if (box > 0) opened.image = scaledDown(opened.image, box);
    return opened;
}

} // namespace

namespace {

Image toSrgb8(Image image);
Image flattenOnWhite(Image image);

/// What a read that ends as a JPEG scales: the photo laid on white and in
/// 8 bits a sample, as the encoding would take it, so that the scaling takes
/// its colour alone in whole numbers (an alpha band has it weigh every pixel
/// by it in floating point) and no wider samples than the result keeps.
Image onWhiteForItsScaling(Image image)
{
    if (libvips().vips_image_hasalpha(image.get())) return flattenOnWhite(toSrgb8(std::move(image)));
    if (image.get()->BandFmt != VIPS_FORMAT_UCHAR) return toSrgb8(std::move(image));
    return image;
}

} // namespace

/// Opens the photo the cheapest way its use allows, once its structure and
/// its header's claims are checked and its read has its memory: upright,
/// scaled into the box (never enlarged) or at full size.
OpenedPhoto openPhoto(const PhotoInput& input, const PhotoReading& reading, std::vector<CancellationToken> tokens)
{
    ensureVips();
    if (reading.maxPixelSize < 0) checkMaxPixelSize(reading.maxPixelSize);
    if (input.data && input.data->empty()) throw ImageError("The image data is empty.");
    throwIfAnyCancelled(tokens);
    photo_read_probe::tell(photo_read_probe::Event::readStarted);
    const photo_structure::CancellationCheck check = [&tokens] { throwIfAnyCancelled(tokens); };
    const ImageContainerType type = photoFormat(input.head());
    const int box = reading.maxPixelSize;
    OpenedPhoto opened;
    opened.tokens = tokens;

    if (type == ImageContainerType::bmp) return openedBmp(input, reading, std::move(opened), check);

    const auto [png, webp, jpeg, heic] = checkedStructure(input, type, check);
    const std::unique_ptr<Source> headerSource = input.source();
    const Image header(
        libvips().vips_image_new_from_source(headerSource->get(), "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr));
    holdToPhotoLimit(header);
    // Each header read can take tens of milliseconds (a HEIC's): a read a
    // Stop has left running ends at the next step.
    throwIfAnyCancelled(tokens);
    // A box less than twice as small leaves no block to average: the
    // library's reader streams the rows into its scaling.
    if (png && !png->interlaced && box > 0) {
        const int shrink = blockShrinkOnLoad({header.get()->Xsize, header.get()->Ysize}, box);
        if (shrink >= 2) return reducedPng(input, *png, header, reading, shrink, tokens);
    }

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
            reduction.heicThumbnail = heicThumbnailServes(input, header, box);
        }
    }
    const VipsAccess access = box > 0 ? VIPS_ACCESS_SEQUENTIAL : VIPS_ACCESS_RANDOM;
    Image loaded = loadReduced(input, type, reduction, access, photoFailOn(jpeg), tokens);
    throwIfAnyCancelled(tokens);
    if (!loaded) {
        OpenedPhoto::throwIfRowsRefused(reduction.pngWithStoredRows.get());
        fail("The image could not be decoded");
    }
    // A read's own copy of the caller's bytes holds them twice.
    const std::uint64_t heldBytes = input.data ? input.data->size() * (input.copied ? 2 : 1) : 0;
    opened.memory = DecodeMemory::take(readCost({.type = type,
                                                 .full = header.get(),
                                                 .loaded = loaded.get(),
                                                 .maxPixelSize = box,
                                                 .webp = webp,
                                                 .heic = heic,
                                                 .png = png ? &*png : nullptr,
                                                 .heldBytes = heldBytes,
                                                 .fileBytes = input.size()}),
                                       tokens);
    if (png && png->interlaced) photo_structure::checkPng(*input.stream(), check);
    if (box > 0) {
        if (reading.onWhite) loaded = onWhiteForItsScaling(std::move(loaded));
        opened.image = scaledDown(loaded, box);
        return opened;
    }
    if (libvips().vips_autorot(loaded.get(), opened.image.out(), nullptr) != 0)
        fail("The image could not be turned upright");
    return opened;
}

bool decodedInOneCall(const PhotoInput& input)
{
    const std::optional<ImageContainerType> type = photoFormatOf(input.head());
    return type == ImageContainerType::webp || type == ImageContainerType::heic;
}

namespace {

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

} // namespace

/// Evaluates the pipeline into 8-bit RGBA pixels.
RgbaImage toRgba(Image image, const std::vector<CancellationToken>& tokens)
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
    const EvaluationWatch watch(image.get(), tokens);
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

namespace {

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

} // namespace

Bytes takeBuffer(void* buffer, size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    Bytes result(bytes, bytes + size);
    g_free(buffer);
    return result;
}

Bytes saveJpeg(Image image, double quality, const std::vector<CancellationToken>& tokens)
{
    image = toSrgb8(flattenOnWhite(toSrgb8(std::move(image))));
    void* buffer = nullptr;
    size_t size = 0;
    const EvaluationWatch watch(image.get(), tokens);
    if (libvips().vips_jpegsave_buffer(image.get(), &buffer, &size, "Q", jpegQ(quality), "strip", TRUE, nullptr) != 0) {
        watch.fail("The image could not be encoded as JPEG");
    }
    return takeBuffer(buffer, size);
}

} // namespace quendral::imaging
