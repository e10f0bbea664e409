#pragma once
// A tmpfs of a chosen size (or read-only) mounted over a test's folder for the
// test's life, so that a write meets the disk's own refusal: a real ENOSPC or
// EROFS. Mounting needs the right to (root, as in CI); `mounted` is false
// where this machine does not give it.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace quendral::test_support {

struct SmallDisk {
    std::filesystem::path folder;
    bool mounted = false;
    SmallDisk(std::filesystem::path at, const std::string& options, unsigned long flags = 0) : folder(std::move(at))
    {
        mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
    }
    /// Takes every byte the disk has left, in a file of its own: the next
    /// write that needs a byte meets ENOSPC.
    void fill() const
    {
        const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0) return;
        const std::string block(4096, 'f');
        while (::write(file, block.data(), block.size()) > 0) {}
        ::close(file);
    }
    ~SmallDisk()
    {
        if (mounted) ::umount2(folder.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
};

} // namespace quendral::test_support
