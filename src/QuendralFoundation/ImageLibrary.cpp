#include "QuendralFoundation/ImagesInternal.h"

#include <gmodule.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/PhotoReadProbe.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral::imaging {

namespace {

/// The loaders of the photo formats the app reads (BMP is read by BmpDecoding):
/// every other loader of the library stays blocked, so that no file, whatever
/// its name, reaches a reader of documents, drawings or slides.
constexpr std::array<const char*, 6> photoLoaderClasses = {"VipsForeignLoadJpeg",  "VipsForeignLoadPng",
                                                           "VipsForeignLoadNsgif", "VipsForeignLoadWebp",
                                                           "VipsForeignLoadTiff",  "VipsForeignLoadHeif"};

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

} // namespace

const VipsEntryPoints& libvips() { return *openedVips(); }

namespace {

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
        waitForReadsLeftRunningAtExit();
    }
}

} // namespace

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
        // A few worker threads per pipeline are plenty, and never more than
        // the cores the process may use: a row's photos decode side by side.
        vips.vips_concurrency_set(static_cast<int>(std::min<std::size_t>(4, parallel::usableCores())));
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

void EvaluationWatch::evaluated(VipsImage* image, VipsProgress* progress, gpointer tokens)
{
    photo_read_probe::tell(photo_read_probe::Event::evaluated, progress ? progress->npels : 0);
    if (anyCancelled(*static_cast<const std::vector<CancellationToken>*>(tokens)))
        libvips().vips_image_set_kill(image, TRUE);
}

void checkMaxPixelSize(int maxPixelSize)
{
    if (maxPixelSize < 1) {
        throw ImageError("The maximum pixel size must be at least 1.");
    }
}

} // namespace quendral::imaging
