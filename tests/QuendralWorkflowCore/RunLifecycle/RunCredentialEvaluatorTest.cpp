#include "QuendralWorkflowCore/RunLifecycle/RunCredentialEvaluator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using RunCredentialEvaluator::additionalAPIKeyValue;

UserAPIKey key(std::string name, std::string value) { return {Uuid(), std::move(name), std::move(value)}; }

TEST(RunCredentialEvaluatorTest, AdditionalKeyLookup)
{
    const std::vector<UserAPIKey> keys = {key("google api key", "  g-123\n"), key("Anthropic API Key", " "),
                                          key("anthropic api key", "second"), key(" Moonshot API Key", "m")};
    EXPECT_EQ(additionalAPIKeyValue("Google API Key", keys), "g-123");
    EXPECT_EQ(additionalAPIKeyValue("Anthropic API Key", keys), "");
    EXPECT_EQ(additionalAPIKeyValue("Moonshot API Key", keys), "");
    EXPECT_EQ(additionalAPIKeyValue("Google API Key", {}), "");
}

} // namespace
} // namespace quendral
