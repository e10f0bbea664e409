/*
 * Checks when the embedded web view has to load an address, first through the plain comparison of
 * shown and wanted address, then through the QML component whose inner view must take over each
 * new url.
 */
#include "QuendralMornex/Components/PlatformContentViewAdapters.h"

#include <gtest/gtest.h>

#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

TEST(EmbeddedWebView, LoadsOnlyAnotherAddress)
{
    const QUrl page(QStringLiteral("https://www.ebay.com/itm/123"));
    EXPECT_TRUE(PlatformContentViewAdapters::webViewNeedsLoad(QUrl(), page));
    // The same address in a separately built QUrl needs no load, so the comparison is by value.
    EXPECT_FALSE(
        PlatformContentViewAdapters::webViewNeedsLoad(page, QUrl(QStringLiteral("https://www.ebay.com/itm/123"))));
    // After a redirect or a followed link the page shows another address.
    EXPECT_TRUE(
        PlatformContentViewAdapters::webViewNeedsLoad(QUrl(QStringLiteral("https://www.ebay.com/itm/123?x=1")), page));
    EXPECT_TRUE(
        PlatformContentViewAdapters::webViewNeedsLoad(page, QUrl(QStringLiteral("https://www.ebay.com/itm/124"))));
}

TEST(EmbeddedWebView, ViewFollowsTheAddressItIsGiven)
{
    // Data addresses carry their page in themselves, so the test needs no network.
    const QUrl first(QStringLiteral("data:text/html,<p>first</p>"));
    const QUrl second(QStringLiteral("data:text/html,<p>second</p>"));
    testing_support::LoadedView view(QStringLiteral("Components/EmbeddedWebView.qml"),
                                     {{QStringLiteral("url"), first}});
    ASSERT_TRUE(view.root());
    QObject* web = view.root()->property("webView").value<QObject*>();
    ASSERT_TRUE(web);
    EXPECT_EQ(web->property("url").toUrl(), first);
    // No event loop runs between this write and the next check, so the inner view must have the
    // new url as soon as the property is set.
    view.root()->setProperty("url", second);
    EXPECT_EQ(web->property("url").toUrl(), second);
    EXPECT_TRUE(view.problems().isEmpty()) << view.problems().join('\n').toStdString();
}

} // namespace
} // namespace quendral
