#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowNavigationResolver.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(WorkflowNavigationResolverTest, TheActivePresetKeepsItsSetupAndTheOtherStartsFresh)
{
    RunSessionConfiguration active = RunSessionConfiguration::generalItemIdentification();
    active.additionalInstructions = "Vintage cameras";
    const Uuid templateID = Uuid::random();

    const auto same = WorkflowNavigationResolver::resolve({.presetID = RunPresetID::generalItemIdentification,
                                                           .activeConfiguration = active,
                                                           .hasCompletedWorkflowSetup = true});
    EXPECT_EQ(same, (WorkflowNavigationTarget{active, std::nullopt, true}));

    LastUsedRunSetupSnapshot lastUsed;
    lastUsed.configuration = RunSessionConfiguration::fastItemIdentification();
    lastUsed.configuration.additionalInstructions = "ignored";
    const auto other = WorkflowNavigationResolver::resolve({.presetID = RunPresetID::fastItemIdentification,
                                                            .activeConfiguration = active,
                                                            .currentWorkflowTemplateID = templateID,
                                                            .hasCompletedWorkflowSetup = true,
                                                            .lastUsedRunSetupSnapshot = lastUsed});
    EXPECT_EQ(other,
              (WorkflowNavigationTarget{RunSessionConfiguration::fastItemIdentification(), std::nullopt, false}));
}

} // namespace
} // namespace quendral
