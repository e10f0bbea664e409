/*
 * Lets libvips pull an image through read and seek callbacks that work on one shared state: a
 * caller's buffer or an open file, its size, the current offset and the cancellation tokens.
 * stoppableSource fills that state, then connects both callbacks to a new custom source, each
 * holding its own reference. Reads move the offset forward and seeks set it, so the two must see
 * the same object. Tokens are looked at only when a read starts, so a cancelled decode fails at
 * its next read, not between reads.
 */
#include "QuendralFoundation/ImagesInternal.h"

#include <vips/vips.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/PhotoReadProbe.h"

namespace quendral::imaging {

namespace {

/// A photo's bytes as its reader takes them, from memory the caller keeps or
/// from the file, and the tokens that end the read.
struct StoppableBytes {
    // Not owned: the buffer must outlive each source that reads from it. Null means the bytes come
    // from `file`.
    const Bytes* memory = nullptr;
    int file = -1;
    std::uint64_t size = 0;
    // Never above `size`: reads are cut to what is left and seeks past the end are refused, so
    // `size - at` cannot wrap around.
    std::uint64_t at = 0;
    std::vector<CancellationToken> tokens;

    StoppableBytes() = default;
    // A copy would close the same descriptor a second time.
    StoppableBytes(const StoppableBytes&) = delete;
    StoppableBytes& operator=(const StoppableBytes&) = delete;
    ~StoppableBytes()
    {
        if (file >= 0) ::close(file);
    }
    bool stopped() const
    {
        return std::any_of(tokens.begin(), tokens.end(),
                           [](const CancellationToken& token) { return token.isCancelled(); });
    }
};

using SharedStoppableBytes = std::shared_ptr<StoppableBytes>;

/// Hands the reader its next piece, unless the read was stopped: the
/// reader then fails as at a file it cannot read, and the evaluation's
/// watch tells that as a cancellation.
gint64 readStoppableBytes(VipsSourceCustom*, void* buffer, gint64 length, gpointer shared)
{
    StoppableBytes& bytes = **static_cast<SharedStoppableBytes*>(shared);
    if (bytes.stopped() || length < 0) return -1;
    // With size 100 and offset 90, a request for 4096 gives 10; at offset 100 it gives 0, which
    // the reader takes as the end.
    const auto want = static_cast<std::uint64_t>(std::min<gint64>(length, static_cast<gint64>(bytes.size - bytes.at)));
    std::uint64_t got = want;
    if (bytes.memory) {
        std::copy_n(bytes.memory->data() + bytes.at, want, static_cast<std::uint8_t*>(buffer));
    } else {
        // The offset is passed in, so the descriptor's own position is never used and a seek only
        // has to change `at`. A short read is handed on as it is.
        const ssize_t read = ::pread(bytes.file, buffer, want, static_cast<off_t>(bytes.at));
        if (read < 0) return -1;
        got = static_cast<std::uint64_t>(read);
    }
    bytes.at += got;
    photo_read_probe::tell(photo_read_probe::Event::sourceRead, got);
    return static_cast<gint64>(got);
}

gint64 seekStoppableBytes(VipsSourceCustom*, gint64 offset, int whence, gpointer shared)
{
    StoppableBytes& bytes = **static_cast<SharedStoppableBytes*>(shared);
    const gint64 from = whence == SEEK_SET   ? 0
                        : whence == SEEK_CUR ? static_cast<gint64>(bytes.at)
                        : whence == SEEK_END ? static_cast<gint64>(bytes.size)
                                             : -1;
    // Checked before the sum is made: with size 100 and offset 40, a relative seek may go from -40
    // to 60. An unknown `whence` gave -1 and fails here too.
    if (from < 0 || offset < -from || offset > static_cast<gint64>(bytes.size) - from) return -1;
    bytes.at = static_cast<std::uint64_t>(from + offset);
    return static_cast<gint64>(bytes.at);
}

} // namespace

std::unique_ptr<Source> stoppableSource(const PhotoInput& input, std::vector<CancellationToken> tokens)
{
    auto bytes = std::make_shared<StoppableBytes>();
    bytes->tokens = std::move(tokens);
    if (input.data) {
        bytes->memory = input.data;
        bytes->size = input.data->size();
    } else {
        bytes->file = ::open(input.file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (bytes->file < 0 || ::fstat(bytes->file, &status) != 0) fail("The image file could not be opened");
        bytes->size = static_cast<std::uint64_t>(status.st_size);
    }
    VipsSourceCustom* custom = libvips().vips_source_custom_new();
    // GLib calls this for each handler as it is disconnected, dropping that handler's reference;
    // the last one to go closes the file.
    const auto release = [](gpointer held, GClosure*) { delete static_cast<SharedStoppableBytes*>(held); };
    g_signal_connect_data(custom, "read", G_CALLBACK(readStoppableBytes), new SharedStoppableBytes(bytes), release,
                          GConnectFlags{});
    g_signal_connect_data(custom, "seek", G_CALLBACK(seekStoppableBytes), new SharedStoppableBytes(bytes), release,
                          GConnectFlags{});
    return std::make_unique<Source>(&custom->parent_object);
}

} // namespace quendral::imaging
