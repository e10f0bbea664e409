#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateShortcutRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Rules = RunSetupTemplateShortcutRules;
using Kind = Rules::MenuEntryKind;

RunSetupTemplate makeTemplate(std::string name, bool isPinned)
{
    return {.id = Uuid::random(),
            .name = std::move(name),
            .configuration = RunSessionConfiguration::generalItemIdentification(),
            .isPinned = isPinned};
}

/// "<kind>:<label>" per entry, a "-" after a disabled one.
std::vector<std::string> described(const std::vector<Rules::MenuEntry>& entries)
{
    std::vector<std::string> result;
    for (const Rules::MenuEntry& entry : entries) {
        result.push_back(std::string(Rules::menuEntryKindName(entry.kind)) + ":" + entry.label +
                         (entry.isEnabled ? "" : "-"));
    }
    return result;
}

TEST(RunSetupTemplateShortcutRulesTest, MenuEntries)
{
    const std::vector<RunSetupTemplate> pinned{makeTemplate("Coins", true)};
    // Two templates of one name are two entries.
    const std::vector<RunSetupTemplate> recent{makeTemplate("<b>Lots</b>", false), makeTemplate("<b>Lots</b>", false)};
    const std::vector<RunSetupTemplate> none;
    struct Case {
        const char* name;
        bool resume;
        const std::vector<RunSetupTemplate>& pinned;
        const std::vector<RunSetupTemplate>& recent;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"nothing saved", false, none, none, {"noTemplates:No saved templates yet-"}},
        {"a last setup and no templates",
         true,
         none,
         none,
         {"resumeLastSetup:Resume Last Setup", "divider:-", "noTemplates:No saved templates yet-"}},
        {"only pinned", false, pinned, none, {"section:Pinned Templates-", "template:Coins"}},
        {"only recent",
         false,
         none,
         recent,
         {"section:Recent Templates-", "template:<b>Lots</b>", "template:<b>Lots</b>"}},
        {"both, with a last setup",
         true,
         pinned,
         recent,
         {"resumeLastSetup:Resume Last Setup", "divider:-", "section:Pinned Templates-", "template:Coins",
          "section:Recent Templates-", "template:<b>Lots</b>", "template:<b>Lots</b>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto entries = Rules::menuEntries(
            {.offersResumeLastSetup = c.resume, .pinnedTemplates = c.pinned, .recentTemplates = c.recent});
        EXPECT_EQ(described(entries), c.expected);
        for (const Rules::MenuEntry& entry : entries) {
            EXPECT_EQ(entry.templateID.has_value(), entry.kind == Kind::templateEntry);
        }
    }
    // Entries carry their template's id, in the lists' order.
    const auto entries = Rules::menuEntries({.pinnedTemplates = pinned, .recentTemplates = recent});
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[1].templateID, pinned[0].id);
    EXPECT_EQ(entries[3].templateID, recent[0].id);
    EXPECT_EQ(entries[4].templateID, recent[1].id);
}

TEST(RunSetupTemplateShortcutRulesTest, ResumeOnlyALastSetupOfThePreset)
{
    std::map<RunPresetID, LastUsedRunSetupSnapshot> lastUsed;
    EXPECT_EQ(Rules::resumableLastSetup(RunPresetID::generalItemIdentification, lastUsed), nullptr);
    lastUsed[RunPresetID::fastItemIdentification] = {
        .configuration = RunSessionConfiguration::fastItemIdentification()};
    EXPECT_EQ(Rules::resumableLastSetup(RunPresetID::generalItemIdentification, lastUsed), nullptr);
    EXPECT_EQ(Rules::resumableLastSetup(RunPresetID::fastItemIdentification, lastUsed),
              &lastUsed[RunPresetID::fastItemIdentification]);
    // Stored under Draft Builder but holding a Fast ID configuration: not offered.
    lastUsed[RunPresetID::generalItemIdentification] = {
        .configuration = RunSessionConfiguration::fastItemIdentification()};
    EXPECT_EQ(Rules::resumableLastSetup(RunPresetID::generalItemIdentification, lastUsed), nullptr);
}

TEST(RunSetupTemplateShortcutRulesTest, SaveControlsFollowTheTemplateInUse)
{
    EXPECT_EQ(Rules::saveControls(std::nullopt),
              (Rules::SaveControls{"bookmark.badge.plus", Rules::SaveTemplateAction::beginSavingNew, false}));
    EXPECT_EQ(Rules::saveControls(makeTemplate("Coins", false)),
              (Rules::SaveControls{"square.and.arrow.down", Rules::SaveTemplateAction::saveInPlace, true}));
}

TEST(RunSetupTemplateShortcutRulesTest, LoadRequestsFallBackToTheAppliedConfiguration)
{
    RunSessionConfiguration applied = RunSessionConfiguration::fastItemIdentification();
    applied.additionalInstructions = "applied";
    const Uuid workflowTemplate = Uuid::random();
    const Rules::LoadContext context{.presetID = RunPresetID::fastItemIdentification,
                                     .activeRunConfiguration = applied,
                                     .currentWorkflowTemplateID = workflowTemplate};

    RunSetupTemplate chosen = makeTemplate("Coins", false);
    chosen.configuration = RunSessionConfiguration::fastItemIdentification();
    chosen.configuration.additionalInstructions = "from the template";
    const RunSetupPresentationRequest fromTemplate = Rules::applyingTemplate(chosen, context);
    EXPECT_EQ(fromTemplate.preset.id, RunPresetID::fastItemIdentification);
    EXPECT_EQ(fromTemplate.initialConfiguration, chosen.configuration);
    EXPECT_EQ(fromTemplate.sourceTemplateID, chosen.id);
    EXPECT_EQ(fromTemplate.activeRunConfiguration, applied);
    EXPECT_EQ(fromTemplate.currentWorkflowTemplateID, workflowTemplate);
    EXPECT_TRUE(fromTemplate.useActiveRunConfigurationFallback);

    const LastUsedRunSetupSnapshot fromNoTemplate{.configuration = chosen.configuration};
    const RunSetupPresentationRequest resumed = Rules::resumingLastSetup(fromNoTemplate, context);
    EXPECT_EQ(resumed.initialConfiguration, chosen.configuration);
    EXPECT_FALSE(resumed.sourceTemplateID);
    EXPECT_TRUE(resumed.useActiveRunConfigurationFallback);
    EXPECT_EQ(Rules::resumingLastSetup({.configuration = chosen.configuration, .sourceTemplateID = chosen.id}, context)
                  .sourceTemplateID,
              chosen.id);
}

} // namespace
} // namespace quendral
