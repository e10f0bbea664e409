#pragma once
// Opening and revealing addresses and writing to the clipboard without knowing
// the platform. The application installs real handlers at launch; until then
// the do-nothing defaults serve every call.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Url.h"

namespace quendral {

class ExternalNavigationHandling {
public:
    virtual ~ExternalNavigationHandling() = default;
    /// Opens a web address or a file; true when the platform opened it.
    virtual bool open(const Url& url) = 0;
    /// Shows the files, selected, in the file browser.
    virtual void reveal(const std::vector<Url>& urls) = 0;
};

class ClipboardWriting {
public:
    virtual ~ClipboardWriting() = default;
    /// Replaces everything on the clipboard with the text.
    virtual void write(const std::string& text) = 0;
};

class NoOpExternalNavigationHandler : public ExternalNavigationHandling {
public:
    bool open(const Url&) override { return false; }
    void reveal(const std::vector<Url>&) override {}
};

/// Follows whatever PlatformWorkspace has installed at the time of each call.
class ConfiguredExternalNavigationHandler : public ExternalNavigationHandling {
public:
    bool open(const Url& url) override;
    void reveal(const std::vector<Url>& urls) override;
};

class NoOpClipboardWriter : public ClipboardWriting {
public:
    void write(const std::string&) override {}
};

namespace PlatformWorkspace {
/// Replaces the installed handler; a null handler restores the do-nothing default.
void configure(std::shared_ptr<ExternalNavigationHandling> navigator);
bool open(const Url& url);
void reveal(const std::vector<Url>& urls);
void reveal(const Url& url);
/// Opens an upload log for the seller, or reveals it where it cannot be
/// opened: only a regular file that, links resolved, lies in `logsFolder`,
/// since a stored path could name any file or program. Otherwise nothing is
/// handed to the desktop and the answer is the refusal to show the seller.
std::optional<std::string> openUploadLog(const std::string& path, const std::filesystem::path& logsFolder);
} // namespace PlatformWorkspace

namespace PlatformClipboard {
/// Replaces the installed writer; a null writer restores the do-nothing default.
void configure(std::shared_ptr<ClipboardWriting> writer);
void write(const std::string& text);
} // namespace PlatformClipboard

} // namespace quendral
