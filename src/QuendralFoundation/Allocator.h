#pragma once
// The process's few words with glibc's allocator: what it keeps of freed
// memory, and when it gives it back to the system. Large loads run on
// threads of their own and leave resident what they freed unless told.

namespace quendral::allocator {

/// Gives back to the system the memory that finished work freed but the
/// allocator still holds: each thread allocates from an arena of its own,
/// which keeps the pages freed in it (a decode's parse trees) resident until
/// trimmed, long after the thread has gone. For the end of a large load.
void releaseFreedMemory();

/// Has the allocator give back at once what is freed in large blocks and at
/// the top of a heap. By default it does so only until the first large block
/// is freed: from then on it serves blocks up to that size from its heaps and
/// keeps up to twice that size freed at their tops, so that a load reading its
/// file in parts of many megabytes leaves as much resident for good. For once
/// a process's large loads are read: they run faster with the thresholds that
/// grow, since each part is not mapped and faulted in afresh.
void returnFreedMemoryPromptly();

} // namespace quendral::allocator
