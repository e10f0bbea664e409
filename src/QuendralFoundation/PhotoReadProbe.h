#pragma once
// What the photo reads of the process do, told as they do it to whoever
// watches: the bytes a PNG's rows and side data inflate to, a read's start,
// its last scaling and the rows the image library computes of it. A test or a
// benchmark holds its premise by these (a Stop that arrives during the
// scaling, a file refused before its data is inflated), never by a clock.

#include <cstdint>
#include <functional>

namespace quendral::photo_read_probe {

enum class Event {
    /// A read has taken its tokens and begins; `amount` is 0.
    readStarted,
    /// A read waits for its share of the memory all reads share, `amount`
    /// bytes, while other reads hold too much of it.
    waitedForMemory,
    /// A read has its share of that memory, `amount` bytes: what its cost was counted at.
    memoryTaken,
    /// `amount` more bytes of a PNG's rows or side data came out of its inflater.
    inflated,
    /// A reader that takes its file piece by piece as it decodes (a JPEG's)
    /// took `amount` more bytes of it.
    sourceRead,
    /// A read's pixels are about to be scaled and handed on: a reduced
    /// read's rows are in, a reader's pipeline is built. `amount` is 0.
    scaling,
    /// The image library has computed `amount` pixels of a read's result so far.
    evaluated,
};

using Observer = std::function<void(Event event, std::uint64_t amount)>;

/// Tells `observer` of every photo read of the process while it lives, on
/// the threads that read (a reader's own and the library's); one watch at
/// a time. The observer may block: the read waits for it.
class Watch {
public:
    explicit Watch(Observer observer);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};

/// Called by the readers; costs an atomic load while nothing watches.
void tell(Event event, std::uint64_t amount = 0);

} // namespace quendral::photo_read_probe
