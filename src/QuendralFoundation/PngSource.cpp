#include "QuendralFoundation/ImagesInternal.h"

#include <vips/vips.h>

#include <cstdint>
#include <memory>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/PhotoStructure.h"

namespace quendral::imaging {

namespace {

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

} // namespace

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

} // namespace quendral::imaging
