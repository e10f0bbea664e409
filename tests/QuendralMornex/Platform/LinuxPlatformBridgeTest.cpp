#include "QuendralMornex/Platform/LinuxPlatformBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <fstream>

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct LinuxWorkspaceNavigationHandlerTest : ::testing::Test {
    QTemporaryDir temporary;
    fs::path root = temporary.path().toStdString();
    fs::path dataFolder = root / "Quendral Mornex";
    std::vector<QUrl> opened;
    std::vector<std::vector<fs::path>> revealed;
    LinuxWorkspaceNavigationHandler handler{dataFolder,
                                            [this](const QUrl& url) {
                                                opened.push_back(url);
                                                return true;
                                            },
                                            [this](const std::vector<fs::path>& files) { revealed.push_back(files); }};

    void SetUp() override { fs::create_directories(dataFolder / "logs"); }

    fs::path file(const fs::path& path, fs::perms permissions = fs::perms::owner_read | fs::perms::owner_write)
    {
        std::ofstream(path) << "content";
        fs::permissions(path, permissions);
        return path;
    }
};

TEST_F(LinuxWorkspaceNavigationHandlerTest, OpensWebPagesAndOurOwnFilesOnly)
{
    const fs::path log = file(dataFolder / "logs" / "run 1.log");
    const fs::path outside = file(root / "outside.txt");
    const fs::path script = file(dataFolder / "logs" / "run.sh", fs::perms::owner_all);
    const fs::path launcher = file(dataFolder / "logs" / "Open Me.DESKTOP");
    fs::create_symlink(outside, dataFolder / "logs" / "link.txt");

    struct Case {
        std::string address;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.ebay.com/itm/123", true},
        {"http://www.sandbox.ebay.com/itm/1", true},
        {Url::fromFilePath(log).string(), true},
        {"ftp://example.com/file", false},
        {"mailto:seller@example.com", false},
        {"javascript:alert(1)", false},
        {"https:///no-host", false},
        {Url::fromFilePath(outside).string(), false},
        {Url::fromFilePath(dataFolder / "logs" / ".." / ".." / "outside.txt").string(), false},
        {Url::fromFilePath(dataFolder / "logs" / "link.txt").string(), false},
        {Url::fromFilePath(script).string(), false},
        {Url::fromFilePath(launcher).string(), false},
        {Url::fromFilePath(dataFolder / "logs").string(), false},
        {Url::fromFilePath(dataFolder / "logs" / "missing.log").string(), false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(handler.open(*Url::parse(c.address)), c.opens) << c.address;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
    }
    // A data folder that does not exist opens no file at all.
    LinuxWorkspaceNavigationHandler missingFolder(root / "none", [](const QUrl&) { return true; });
    EXPECT_FALSE(missingFolder.open(Url::fromFilePath(log)));
}

TEST_F(LinuxWorkspaceNavigationHandlerTest, RevealsExistingFilesTogether)
{
    const fs::path first = file(dataFolder / "logs" / "a.log");
    const fs::path second = file(dataFolder / "logs" / "b.log");
    handler.reveal({Url::fromFilePath(first), Url::fromFilePath(dataFolder / "missing"),
                    *Url::parse("https://www.ebay.com"), Url::fromFilePath(second)});
    ASSERT_EQ(revealed.size(), 1u);
    EXPECT_EQ(revealed[0], (std::vector<fs::path>{fs::canonical(first), fs::canonical(second)}));
    handler.reveal({Url::fromFilePath(dataFolder / "missing")});
    EXPECT_EQ(revealed.size(), 1u);
}

TEST(LinuxClipboardWriter, ReplacesEverythingOnTheClipboard)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_TRUE(clipboard);
    auto* mixed = new QMimeData();
    mixed->setHtml(QStringLiteral("<b>old</b>"));
    mixed->setData(QStringLiteral("application/x-other"), "bytes");
    clipboard->setMimeData(mixed);

    LinuxClipboardWriter writer;
    writer.write("https://auth.example/callback");
    EXPECT_EQ(clipboard->text(), QStringLiteral("https://auth.example/callback"));
    EXPECT_FALSE(clipboard->mimeData()->hasHtml());
    EXPECT_FALSE(clipboard->mimeData()->hasFormat(QStringLiteral("application/x-other")));

    writer.write("");
    EXPECT_TRUE(clipboard->mimeData()->hasText());
    EXPECT_TRUE(clipboard->text().isEmpty());
}

} // namespace
} // namespace quendral
