#pragma once
// Descriptions of the files a run leaves behind: its log in "logs" and its
// results CSV in "results". Never stored; compared field by field, so two
// descriptions of one file taken before and after a change differ.

#include <cstdint>
#include <string>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

struct RunLogFile {
    Url fileURL{};
    Date modifiedAt{};
    std::int64_t fileSizeBytes = 0;

    /// The file's whole path.
    std::string id() const;
    /// The last path component, extension included.
    std::string fileName() const;

    friend bool operator==(const RunLogFile&, const RunLogFile&) = default;
};

struct RunResultFile {
    Url fileURL{};
    Date modifiedAt{};
    std::int64_t fileSizeBytes = 0;

    /// The file's whole path.
    std::string id() const;
    /// The last path component, extension included.
    std::string fileName() const;

    friend bool operator==(const RunResultFile&, const RunResultFile&) = default;
};

} // namespace quendral
