#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

const Date created = *date::parseIso8601("2026-01-05T09:00:00Z");
const Date updated = *date::parseIso8601("2026-02-11T17:30:00Z");

RunSetupTemplate cardTemplate()
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.runContextID = "pokemon-cards";
    configuration.photosPerRowOption = RunPhotosPerRowOption::two;
    return RunSetupTemplate{
        .id = *Uuid::parse("0E4B7C1A-2F3D-4E5F-8A9B-0C1D2E3F4A5B"),
        .name = "Pokemon singles, front and back",
        .configuration = configuration,
        .createdAt = created,
        .updatedAt = updated,
        .lastUsedAt = std::nullopt,
        .isPinned = true,
    };
}

TEST(RunSetupTemplate, NeverUsedTemplateWritesNoLastUsedKeyAndReadsBackEqual)
{
    const auto original = cardTemplate();
    const Json json = original;
    EXPECT_FALSE(json.contains("lastUsedAt"));
    EXPECT_EQ(json.at("createdAt"), "2026-01-05T09:00:00Z");
    EXPECT_EQ(json.at("configuration").at("runContextID"), "pokemon-cards");
    EXPECT_EQ(parseJson(prettySorted(json)).get<RunSetupTemplate>(), original);

    auto used = original;
    used.lastUsedAt = *date::parseIso8601("2026-03-01T08:15:00Z");
    EXPECT_NE(used, original);
    const Json usedJson = used;
    EXPECT_EQ(usedJson.at("lastUsedAt"), "2026-03-01T08:15:00Z");
    EXPECT_EQ(usedJson.get<RunSetupTemplate>(), used);

    Json withNull = json;
    withNull["lastUsedAt"] = nullptr;
    EXPECT_EQ(withNull.get<RunSetupTemplate>(), original);
}

TEST(RunSetupTemplate, RequiredKeysAndTheConfigurationsOwnRules)
{
    const Json json = cardTemplate();
    EXPECT_TRUE((test::failsWithoutEachKey<RunSetupTemplate, std::exception>(
        json, {"id", "name", "configuration", "createdAt", "updatedAt", "isPinned"})));

    Json tolerant = json;
    tolerant["configuration"].erase("fastIdentificationMode");
    tolerant["configuration"]["fastIdentificationMode"] = nullptr;
    EXPECT_EQ(tolerant.get<RunSetupTemplate>().configuration.fastIdentificationMode, FastIdentificationMode::standard);

    Json broken = json;
    broken["configuration"].erase("runContextID");
    EXPECT_THROW(broken.get<RunSetupTemplate>(), std::exception);

    Json wrongType = json;
    wrongType["isPinned"] = "true";
    EXPECT_THROW(wrongType.get<RunSetupTemplate>(), std::exception);
}

TEST(RunSetupTemplate, KeepsItsNameAndFollowsItsConfigurationsPreset)
{
    auto value = cardTemplate();
    EXPECT_EQ(value.presetID(), RunPresetID::generalItemIdentification);
    value.configuration.presetID = RunPresetID::fastItemIdentification;
    EXPECT_EQ(value.presetID(), RunPresetID::fastItemIdentification);

    value.name = "";
    EXPECT_EQ(Json(value).get<RunSetupTemplate>().name, "");
    value.name = "  spaced  ";
    EXPECT_EQ(Json(value).get<RunSetupTemplate>().name, "  spaced  ");
}

TEST(LastUsedRunSetupSnapshot, SourceTemplateIsOptionalAndUnchecked)
{
    const LastUsedRunSetupSnapshot plain{
        .configuration = RunSessionConfiguration::fastItemIdentification(), .savedAt = updated, .sourceTemplateID = {}};
    const Json json = plain;
    EXPECT_FALSE(json.contains("sourceTemplateID"));
    EXPECT_EQ(json.get<LastUsedRunSetupSnapshot>(), plain);

    auto fromTemplate = plain;
    fromTemplate.sourceTemplateID = Uuid::random();
    const Json templateJson = fromTemplate;
    EXPECT_EQ(templateJson.at("sourceTemplateID"), fromTemplate.sourceTemplateID->uuidString());
    EXPECT_EQ(templateJson.get<LastUsedRunSetupSnapshot>(), fromTemplate);
    EXPECT_NE(fromTemplate, plain);

    EXPECT_TRUE(
        (test::failsWithoutEachKey<LastUsedRunSetupSnapshot, std::exception>(json, {"configuration", "savedAt"})));
    Json badID = json;
    badID["sourceTemplateID"] = "template-1";
    EXPECT_THROW(badID.get<LastUsedRunSetupSnapshot>(), std::exception);
}

} // namespace
} // namespace quendral
