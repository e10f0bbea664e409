#pragma once
// Keeps the writes of one draft file in the order their lists were taken.
// The UI thread takes a ticket when it takes the list to write; the writes
// then run on workers, one at a time, and a write whose list is older than
// one already written is skipped, since the newer list holds its change too.
// So the newest list is always the one left on disk. Safe to use from
// several threads.

#include <cstdint>
#include <functional>
#include <mutex>

namespace quendral {

class DraftFileWriteSequence {
public:
    /// Later tickets stand for newer lists.
    std::uint64_t nextTicket();

    /// Runs `write` unless a newer ticket's write has already succeeded; true
    /// when it ran. Its exception passes on, and a failed write counts as not
    /// written, so an older list may still be written after it.
    bool writeInOrder(std::uint64_t ticket, const std::function<void()>& write);

private:
    std::mutex ticketMutex_;
    std::uint64_t lastTicket_ = 0;
    std::mutex writeMutex_;
    std::uint64_t lastWrittenTicket_ = 0;
};

} // namespace quendral
