#include "QuendralCore/PlatformBridge.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

struct RecordingNavigator : ExternalNavigationHandling {
    bool open(const Url& url) override
    {
        opened.push_back(url.string());
        return true;
    }
    void reveal(const std::vector<Url>& urls) override { revealed.push_back(urls); }
    std::vector<std::string> opened;
    std::vector<std::vector<Url>> revealed;
};

struct RecordingWriter : ClipboardWriting {
    void write(const std::string& text) override { written.push_back(text); }
    std::vector<std::string> written;
};

struct PlatformBridgeTest : ::testing::Test {
    void TearDown() override
    {
        PlatformWorkspace::configure(nullptr);
        PlatformClipboard::configure(nullptr);
    }
};

TEST_F(PlatformBridgeTest, DefaultsDoNothing)
{
    const auto page = *Url::parse("https://www.ebay.com/itm/1");
    EXPECT_FALSE(PlatformWorkspace::open(page));
    EXPECT_NO_THROW(PlatformWorkspace::reveal(page));
    EXPECT_NO_THROW(PlatformClipboard::write("text"));
}

TEST_F(PlatformBridgeTest, InstalledHandlersServeEveryLaterCall)
{
    ConfiguredExternalNavigationHandler followsInstalled; // made before configure
    auto navigator = std::make_shared<RecordingNavigator>();
    PlatformWorkspace::configure(navigator);

    const auto page = *Url::parse("https://www.ebay.com/itm/1");
    const auto log = Url::fromFilePath("/data/logs/run.log");
    const auto other = Url::fromFilePath("/data/logs/other.log");
    EXPECT_TRUE(followsInstalled.open(page));
    PlatformWorkspace::reveal(log);
    PlatformWorkspace::reveal(std::vector<Url>{log, other});
    EXPECT_EQ(navigator->opened, std::vector<std::string>{page.string()});
    ASSERT_EQ(navigator->revealed.size(), 2u);
    EXPECT_EQ(navigator->revealed[0], std::vector<Url>{log});
    EXPECT_EQ(navigator->revealed[1], (std::vector<Url>{log, other}));

    auto newer = std::make_shared<RecordingNavigator>();
    PlatformWorkspace::configure(newer);
    followsInstalled.reveal({log});
    EXPECT_EQ(newer->revealed.size(), 1u);
    EXPECT_EQ(navigator->revealed.size(), 2u);

    auto writer = std::make_shared<RecordingWriter>();
    PlatformClipboard::configure(writer);
    PlatformClipboard::write("");
    PlatformClipboard::write("callback");
    EXPECT_EQ(writer->written, (std::vector<std::string>{"", "callback"}));
}

} // namespace
} // namespace quendral
