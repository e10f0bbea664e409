#include "QuendralWorkflowCore/DraftStorage/DraftFileWriteSequence.h"

namespace quendral {

std::uint64_t DraftFileWriteSequence::nextTicket()
{
    std::lock_guard lock(ticketMutex_);
    return ++lastTicket_;
}

bool DraftFileWriteSequence::writeInOrder(std::uint64_t ticket, const std::function<void()>& write)
{
    std::lock_guard lock(writeMutex_);
    if (ticket < lastWrittenTicket_) return false;
    write();
    lastWrittenTicket_ = ticket;
    return true;
}

} // namespace quendral
