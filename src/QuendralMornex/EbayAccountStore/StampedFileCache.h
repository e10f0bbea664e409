#pragma once
// Parsed files kept in memory while the files stay as they were: a reading is
// reused as long as the size and modification time of every file it came
// from are unchanged, so a file rewritten by anyone is read again on the next
// call. A caller that has just written a file hands over what it wrote, so
// the next reading costs nothing.
//
// Thread safety: any thread may call; values are immutable once stored.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace quendral {

/// What tells one state of a file from another.
struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    long long modificationTicks = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    static FileStamp of(const std::filesystem::path& file)
    {
        FileStamp stamp;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (error) return stamp;
        const auto written = std::filesystem::last_write_time(file, error);
        if (error) return stamp;
        stamp.exists = true;
        stamp.size = size;
        stamp.modificationTicks = static_cast<long long>(written.time_since_epoch().count());
        return stamp;
    }
};

/// One value per key, read from `files` (the first is the key).
template <class Value>
class StampedFileCache {
public:
    using Files = std::vector<std::filesystem::path>;

    /// The kept value while every file is as it was; else `load()`, kept.
    /// `load` may return null (nothing readable), which is kept too.
    std::shared_ptr<const Value> get(const Files& files, const std::function<std::shared_ptr<const Value>()>& load)
    {
        std::vector<FileStamp> stamps = stampsOf(files);
        {
            const std::lock_guard lock(mutex_);
            const auto kept = entries_.find(files.front());
            if (kept != entries_.end() && kept->second.stamps == stamps) return kept->second.value;
        }
        std::shared_ptr<const Value> value = load();
        const std::lock_guard lock(mutex_);
        entries_[files.front()] = {std::move(stamps), value};
        ++loadCount_;
        return value;
    }

    /// Keeps what a caller has just written to `files`.
    void put(const Files& files, std::shared_ptr<const Value> value)
    {
        std::vector<FileStamp> stamps = stampsOf(files);
        const std::lock_guard lock(mutex_);
        entries_[files.front()] = {std::move(stamps), std::move(value)};
    }

    /// How many times a value was loaded from disk (for tests and benchmarks).
    int loadCount() const
    {
        const std::lock_guard lock(mutex_);
        return loadCount_;
    }

private:
    static std::vector<FileStamp> stampsOf(const Files& files)
    {
        std::vector<FileStamp> stamps;
        stamps.reserve(files.size());
        for (const auto& file : files) stamps.push_back(FileStamp::of(file));
        return stamps;
    }

    struct Entry {
        std::vector<FileStamp> stamps;
        std::shared_ptr<const Value> value;
    };
    mutable std::mutex mutex_;
    std::map<std::filesystem::path, Entry> entries_;
    int loadCount_ = 0;
};

} // namespace quendral
