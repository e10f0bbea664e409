#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"

#include <utility>

#include "QuendralFoundation/Json.h"

namespace quendral {

void to_json(nlohmann::json& json, const RunSetupTemplate& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("name", value.name)
               .set("configuration", value.configuration)
               .setDate("createdAt", value.createdAt)
               .setDate("updatedAt", value.updatedAt)
               .setOptionalDate("lastUsedAt", value.lastUsedAt)
               .set("isPinned", value.isPinned)
               .take();
}

void from_json(const nlohmann::json& json, RunSetupTemplate& value)
{
    const JsonReader r(json);
    RunSetupTemplate out;
    out.id = r.required<Uuid>("id");
    out.name = r.required<std::string>("name");
    out.configuration = r.required<RunSessionConfiguration>("configuration");
    out.createdAt = r.requiredDate("createdAt");
    out.updatedAt = r.requiredDate("updatedAt");
    out.lastUsedAt = r.optionalDate("lastUsedAt");
    out.isPinned = r.required<bool>("isPinned");
    value = std::move(out);
}

void to_json(nlohmann::json& json, const LastUsedRunSetupSnapshot& value)
{
    json = JsonWriter()
               .set("configuration", value.configuration)
               .setDate("savedAt", value.savedAt)
               .setOptional("sourceTemplateID", value.sourceTemplateID)
               .take();
}

void from_json(const nlohmann::json& json, LastUsedRunSetupSnapshot& value)
{
    const JsonReader r(json);
    LastUsedRunSetupSnapshot out;
    out.configuration = r.required<RunSessionConfiguration>("configuration");
    out.savedAt = r.requiredDate("savedAt");
    out.sourceTemplateID = r.optional<Uuid>("sourceTemplateID");
    value = std::move(out);
}

} // namespace quendral
