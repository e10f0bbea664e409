// The AI providers card on the profile sheet's state, with the store's key
// tests against the fake providers: the cards, the menu, the key fields and
// one test at a time.

#include "QuendralMornex/Profile/AIProvidersSection.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "support/AppStoreFixture.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

struct AIProvidersSectionTest : ::testing::Test, test_support::AppStoreFixture {
    test::FakeOpenAICompatibleProvider openAI;
    test::FakeOpenAICompatibleProvider moonshot{test::FakeOpenAICompatibleProvider::Flavor::moonshot};
    test::FakeAnthropicProvider anthropic;
    test::FakeGeminiProvider gemini;
    std::unique_ptr<ProfileSheet> sheet;
    std::unique_ptr<AIProvidersSection> section;
    /// Where a provider is asked instead of its fake.
    std::map<LLMProvider, Url> elsewhere;

    AIProvidersSectionTest()
    {
        llmRetrySleep = [](std::chrono::duration<double>) {};
        addresses.llmProviderAPIBaseURL = [this](LLMProvider provider) {
            if (const auto found = elsewhere.find(provider); found != elsewhere.end()) return found->second;
            switch (provider) {
            case LLMProvider::openAI: return openAI.baseURL();
            case LLMProvider::moonshot: return moonshot.baseURL();
            case LLMProvider::anthropic: return anthropic.baseURL();
            case LLMProvider::google: break;
            }
            return gemini.baseURL();
        };
    }
    void open()
    {
        sheet = std::make_unique<ProfileSheet>(store(), ProfileSheet::Wiring{});
        section = std::make_unique<AIProvidersSection>(*sheet);
        sheet->appeared();
    }
    QVariantMap card(const QString& name) const
    {
        for (const QVariant& card : section->providerCards()) {
            if (card.toMap().value("section").toString() == name) return card.toMap();
        }
        ADD_FAILURE() << "no card " << name.toStdString();
        return {};
    }
    const std::optional<KeyTestResult>& result() const { return sheet->state().keyTestResult; }
};

TEST_F(AIProvidersSectionTest, KeyFieldsEditTheSheetsCopyAndTheCapsulesFollow)
{
    open();
    EXPECT_EQ(card("openAI").value("capsule").toMap().value("text"), "Selected") << "selected even without a key";
    EXPECT_TRUE(card("google").value("capsule").toMap().isEmpty());

    section->setKey("google", " AIza-key ");
    section->setKey("google", " AIza-key2 ");
    ASSERT_EQ(sheet->state().additionalKeys.size(), 3u) << "one entry per programmed name, none appended";
    EXPECT_EQ(card("google").value("key"), " AIza-key2 ") << "kept as typed";
    EXPECT_EQ(card("google").value("capsule").toMap().value("text"), "Key saved");
    section->setKey("google", "");
    EXPECT_EQ(sheet->state().additionalKeys.size(), 3u) << "cleared, not removed";
    EXPECT_TRUE(card("google").value("capsule").toMap().isEmpty());

    section->selectProvider("moonshot");
    EXPECT_EQ(sheet->state().selectedLLMProvider, LLMProvider::moonshot);
    EXPECT_EQ(section->selectedProviderLabel(), "Kimi");
    EXPECT_EQ(card("moonshot").value("capsule").toMap().value("text"), "Selected");
    EXPECT_FALSE(store().profile().selectedLLMProvider == LLMProvider::moonshot) << "nothing saved";

    section->setProviderExpanded("google", true);
    section->setProviderExpanded("anthropic", true);
    EXPECT_TRUE(card("google").value("isExpanded").toBool());
    EXPECT_TRUE(card("anthropic").value("isExpanded").toBool()) << "cards open independently";
    sheet->setAIProvidersSectionExpanded(true);
    EXPECT_FALSE(card("google").value("isExpanded").toBool()) << "opening the section closes every card";
}

TEST_F(AIProvidersSectionTest, OneTestAtATimeAndItsOutcomeInTheResultWindow)
{
    open();
    section->setKey("openAI", "  sk-live  ");
    section->setKey("google", "AIza-live");
    section->testKey("openAI");
    EXPECT_EQ(card("openAI").value("testButton").toMap().value("text"), "Testing...");
    EXPECT_FALSE(card("google").value("testButton").toMap().value("isEnabled").toBool());
    EXPECT_EQ(card("google").value("testButton").toMap().value("text"), "Test Key");
    section->testKey("google");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->state().testingAIProvider; }));
    ASSERT_TRUE(result());
    EXPECT_TRUE(result()->isSuccess) << result()->message;
    EXPECT_EQ(result()->message, "");
    EXPECT_EQ(gemini.requestCount(), 0u) << "the second test was refused while the first ran";
    EXPECT_EQ(openAI.requests("models").at(0).header("Authorization"), "Bearer sk-live");
    EXPECT_EQ(sheet->state().openAIAPIKey, "  sk-live  ") << "the field keeps its spaces";

    openAI.acceptOnlyKey("another");
    sheet->dismissKeyTestResult();
    section->testKey("openAI");
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->state().testingAIProvider; }));
    ASSERT_TRUE(result());
    EXPECT_FALSE(result()->isSuccess);
    EXPECT_EQ(result()->failureTitle, "Test Failed");
    EXPECT_FALSE(result()->message.empty());

    // A blank key is refused before any request, and the button says so.
    section->setKey("anthropic", "   ");
    EXPECT_FALSE(card("anthropic").value("testButton").toMap().value("isEnabled").toBool());
    sheet->dismissKeyTestResult();
    section->testAIProvider(AIProviderSection::anthropic);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->state().testingAIProvider; }));
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->message, "Enter an Anthropic API key first.");
    EXPECT_EQ(anthropic.requestCount(), 0u);
}

TEST_F(AIProvidersSectionTest, AFailedTestSaysWhatHappenedInTheSellersWords)
{
    open();
    const struct {
        const char* section;
        LLMProvider provider;
        const char* name;
        test::FakeAIProviderServer* fake;
        const char* route; ///< what the key test asks
    } providers[] = {
        {"openAI", LLMProvider::openAI, "OpenAI", &openAI, "models"},
        {"google", LLMProvider::google, "Google", &gemini, "models"},
        {"anthropic", LLMProvider::anthropic, "Anthropic", &anthropic, "models"},
        {"moonshot", LLMProvider::moonshot, "Moonshot", &moonshot, "chat"},
    };
    const auto shown = [&](const char* sectionName) {
        sheet->dismissKeyTestResult();
        section->testKey(sectionName);
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return !sheet->state().testingAIProvider; }));
        if (!result()) return std::string("(no result)");
        EXPECT_FALSE(result()->isSuccess);
        EXPECT_EQ(result()->failureTitle, "Test Failed");
        return result()->message;
    };
    const std::string refusedPort = std::to_string(closedLoopbackPort());
    for (const auto& p : providers) {
        const std::string name = p.name;
        section->setKey(p.section, "key-under-test");

        // Nothing listens at the address.
        elsewhere[p.provider] = *Url::parse("http://127.0.0.1:" + refusedPort);
        EXPECT_EQ(shown(p.section), "Could not reach " + name +
                                        ": its server refused the connection. Check the network connection (and any "
                                        "proxy) and try again.");
        // A server that speaks no TLS where TLS is asked.
        elsewhere[p.provider] = *Url::parse("https://127.0.0.1:" + std::to_string(*p.fake->baseURL().port()));
        EXPECT_EQ(shown(p.section), "Could not reach " + name +
                                        " securely: the secure connection could not be set up. Check the computer's "
                                        "date and time and any proxy, then try again.");
        elsewhere.erase(p.provider);

        // The provider answers, and refuses.
        for (int attempt = 0; attempt < 3; ++attempt) p.fake->enqueue(p.route, test::htmlErrorPage(503));
        EXPECT_EQ(shown(p.section), name + " is having trouble right now. Try again in a few minutes.");
        p.fake->enqueue(p.route, ScriptedResponse::json(R"({"error":{"message":"Invalid key","type":"x"}})", 401));
        EXPECT_EQ(shown(p.section), name + " did not accept the API key. Check the API key in Profile and try again.");
        for (int attempt = 0; attempt < 3; ++attempt) {
            p.fake->enqueue(p.route, ScriptedResponse::json(R"({"error":{"message":"Slow down","type":"x"}})", 429));
        }
        EXPECT_EQ(shown(p.section), name + " is limiting requests right now. Wait a minute and try again.");
    }
}

} // namespace
} // namespace quendral
