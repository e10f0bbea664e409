#include "QuendralMornex/Platform/LinuxPlatformBridge.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>

#include <sys/stat.h>

#include <set>
#include <system_error>
#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool desktopOpen(const QUrl& url) { return QDesktopServices::openUrl(url); }

void fileManagerReveal(const std::vector<std::filesystem::path>& files)
{
    QStringList uris;
    for (const auto& file : files) uris << QUrl::fromLocalFile(QString::fromStdString(file.string())).toString();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ErrorMessage) return;
    // Without a file manager service, show the folders that hold the files.
    std::set<std::filesystem::path> folders;
    for (const auto& file : files) folders.insert(file.parent_path());
    for (const auto& folder : folders)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
}

/// The canonical path when it exists; nothing otherwise.
std::optional<std::filesystem::path> canonicalExisting(const std::filesystem::path& path)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    if (error) return std::nullopt;
    return canonical;
}

bool isInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    auto folderIt = folder.begin();
    auto pathIt = path.begin();
    for (; folderIt != folder.end(); ++folderIt, ++pathIt) {
        if (pathIt == path.end() || *pathIt != *folderIt) return false;
    }
    return pathIt != path.end();
}

} // namespace

std::optional<Url> toUrl(const QUrl& url)
{
    if (url.isEmpty() || !url.isValid()) return std::nullopt;
    return Url::parse(url.toString(QUrl::FullyEncoded).toStdString());
}

LinuxWorkspaceNavigationHandler::LinuxWorkspaceNavigationHandler(std::filesystem::path dataFolder, Opener opener,
                                                                 Revealer revealer)
    : dataFolder_(std::move(dataFolder)),
      opener_(opener ? std::move(opener) : Opener(desktopOpen)),
      revealer_(revealer ? std::move(revealer) : Revealer(fileManagerReveal))
{
}

bool LinuxWorkspaceNavigationHandler::mayOpen(const Url& url) const
{
    const std::string scheme = url.scheme();
    if (scheme == "http" || scheme == "https") return !url.host().empty();
    if (scheme != "file") return false;

    const auto path = url.filePath();
    if (!path) return false;
    const auto file = canonicalExisting(*path);
    const auto folder = canonicalExisting(dataFolder_);
    if (!file || !folder || !isInside(*file, *folder)) return false;

    struct stat info {};
    if (::stat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // The default handler of an executable or a launcher would run it.
    if (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) return false;
    if (text::endsWith(text::lowercased(file->filename().string()), ".desktop")) return false;
    return true;
}

bool LinuxWorkspaceNavigationHandler::open(const Url& url)
{
    if (!mayOpen(url)) return false;
    return opener_(QUrl(QString::fromStdString(url.string()), QUrl::StrictMode));
}

void LinuxWorkspaceNavigationHandler::reveal(const std::vector<Url>& urls)
{
    std::vector<std::filesystem::path> files;
    for (const auto& url : urls) {
        const auto path = url.filePath();
        if (!path) continue;
        if (auto existing = canonicalExisting(*path)) files.push_back(*existing);
    }
    if (!files.empty()) revealer_(files);
}

void LinuxClipboardWriter::write(const std::string& text)
{
    // setText replaces every format on the clipboard, so the text is its only content.
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

bool PlatformActions::openURL(const QUrl& url) const
{
    const auto converted = toUrl(url);
    return converted && PlatformWorkspace::open(*converted);
}

void PlatformActions::reveal(const QUrl& url) const
{
    if (const auto converted = toUrl(url)) PlatformWorkspace::reveal(*converted);
}

void PlatformActions::copyToClipboard(const QString& text) const { PlatformClipboard::write(text.toStdString()); }

} // namespace quendral
