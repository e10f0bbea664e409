#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"

#include <algorithm>
#include <utility>

namespace quendral {

SellerWorkspaceWrites::SellerWorkspaceWrites() : shared_(std::make_shared<SellerWorkspaceWritesShared>()) {}

std::shared_ptr<SellerWorkspaceWrites::Write> SellerWorkspaceWrites::begin()
{
    std::shared_ptr<Write> write(new Write(shared_));
    const std::lock_guard lock(shared_->mutex);
    std::erase_if(shared_->writes, [](const std::weak_ptr<Write>& held) { return held.expired(); });
    shared_->writes.push_back(write);
    return write;
}

void SellerWorkspaceWrites::Write::copied(std::function<void()> finish)
{
    const std::lock_guard lock(shared_->mutex);
    finish_ = std::move(finish);
    copying_ = false;
    shared_->changed.notify_all();
}

void SellerWorkspaceWrites::Write::finishIfNeeded()
{
    std::function<void()> finish;
    {
        const std::lock_guard lock(shared_->mutex);
        finish = std::exchange(finish_, nullptr);
    }
    if (finish) finish();
}

SellerWorkspaceWrites::Write::~Write()
{
    // Its entry has expired already; a settle waiting on it looks again.
    const std::lock_guard lock(shared_->mutex);
    shared_->changed.notify_all();
}

void SellerWorkspaceWrites::settle()
{
    std::vector<std::shared_ptr<Write>> ready;
    {
        std::unique_lock lock(shared_->mutex);
        const auto anyCopying = [this] {
            return std::any_of(shared_->writes.begin(), shared_->writes.end(), [](const std::weak_ptr<Write>& held) {
                const std::shared_ptr<Write> write = held.lock();
                return write && write->copying_;
            });
        };
        if (anyCopying()) {
            if (showBusy_) {
                lock.unlock();
                showBusy_(true);
                lock.lock();
            }
            shared_->changed.wait(lock, [&] { return !anyCopying(); });
            if (showBusy_) {
                lock.unlock();
                showBusy_(false);
                lock.lock();
            }
        }
        for (const std::weak_ptr<Write>& held : shared_->writes) {
            if (std::shared_ptr<Write> write = held.lock()) ready.push_back(std::move(write));
        }
    }
    for (const std::shared_ptr<Write>& write : ready) write->finishIfNeeded();
}

} // namespace quendral
