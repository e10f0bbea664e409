/*
 * Builds plain values for a setup sheet's template shortcuts: the menu's rows, the state of the
 * save controls and the request that loads a form. The result of resumableLastSetup() decides
 * whether the menu offers resuming. A template row carries just an ID, so the template must be
 * looked up before applyingTemplate() can use it. Applying and resuming both end in one shared
 * request builder and differ only in configuration and source template.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateShortcutRules.h"

namespace quendral::RunSetupTemplateShortcutRules {

// The name "template" differs from its enumerator because that word is a C++ keyword. The final
// return covers a value outside the enumerators.
std::string_view menuEntryKindName(MenuEntryKind kind)
{
    switch (kind) {
    case MenuEntryKind::resumeLastSetup: return "resumeLastSetup";
    case MenuEntryKind::divider: return "divider";
    case MenuEntryKind::noTemplates: return "noTemplates";
    case MenuEntryKind::section: return "section";
    case MenuEntryKind::templateEntry: return "template";
    }
    return "divider";
}

// The pointer refers into the caller's map: it is valid only while that entry exists, so do not
// pass a temporary map.
const LastUsedRunSetupSnapshot* resumableLastSetup(
    RunPresetID preset, const std::map<RunPresetID, LastUsedRunSetupSnapshot>& lastUsedSetupsByPresetID)
{
    const auto found = lastUsedSetupsByPresetID.find(preset);
    if (found == lastUsedSetupsByPresetID.end() || found->second.configuration.presetID != preset) return nullptr;
    return &found->second;
}

namespace {

void appendTemplateSection(std::vector<MenuEntry>& entries, std::string title,
                           std::span<const RunSetupTemplate> templates)
{
    // Without this an empty group would leave a heading with nothing under it. The heading itself
    // stays disabled and has no template ID, by the entry's defaults.
    if (templates.empty()) return;
    entries.push_back({.kind = MenuEntryKind::section, .label = std::move(title)});
    for (const RunSetupTemplate& runSetupTemplate : templates) {
        entries.push_back({.kind = MenuEntryKind::templateEntry,
                           .label = runSetupTemplate.name,
                           .templateID = runSetupTemplate.id,
                           .isEnabled = true});
    }
}

RunSetupPresentationRequest loadRequest(const std::optional<RunSessionConfiguration>& configuration,
                                        const std::optional<Uuid>& sourceTemplateID, const LoadContext& context)
{
    // The preset comes from the context, not from the configuration being loaded, and the two are
    // not compared here.
    return {
        .preset = runPresetDefinition(context.presetID),
        .initialConfiguration = configuration,
        .sourceTemplateID = sourceTemplateID,
        .activeRunConfiguration = context.activeRunConfiguration,
        .currentWorkflowTemplateID = context.currentWorkflowTemplateID,
        .useActiveRunConfigurationFallback = true,
    };
}

} // namespace

std::vector<MenuEntry> menuEntries(const MenuRequest& request)
{
    std::vector<MenuEntry> entries;
    if (request.offersResumeLastSetup) {
        entries.push_back({.kind = MenuEntryKind::resumeLastSetup, .label = "Resume Last Setup", .isEnabled = true});
        entries.push_back({.kind = MenuEntryKind::divider});
    }
    // Tested after the resume rows are added, so a last setup can still be resumed without saved
    // templates: resume, divider, then the disabled note. With two pinned and no recent templates
    // the rows are resume, divider, one heading and two templates.
    if (request.pinnedTemplates.empty() && request.recentTemplates.empty()) {
        entries.push_back({.kind = MenuEntryKind::noTemplates, .label = "No saved templates yet"});
        return entries;
    }
    appendTemplateSection(entries, "Pinned Templates", request.pinnedTemplates);
    appendTemplateSection(entries, "Recent Templates", request.recentTemplates);
    return entries;
}

SaveControls saveControls(const std::optional<RunSetupTemplate>& activeTemplate)
{
    if (activeTemplate) {
        return {.saveTemplateSymbol = "square.and.arrow.down",
                .saveTemplateAction = SaveTemplateAction::saveInPlace,
                .showsSaveAsNew = true};
    }
    return {.saveTemplateSymbol = "bookmark.badge.plus",
            .saveTemplateAction = SaveTemplateAction::beginSavingNew,
            .showsSaveAsNew = false};
}

RunSetupPresentationRequest applyingTemplate(const RunSetupTemplate& runSetupTemplate, const LoadContext& context)
{
    return loadRequest(runSetupTemplate.configuration, runSetupTemplate.id, context);
}

RunSetupPresentationRequest resumingLastSetup(const LastUsedRunSetupSnapshot& lastSetup, const LoadContext& context)
{
    // The source ID may be empty, for a setup that came from no template.
    return loadRequest(lastSetup.configuration, lastSetup.sourceTemplateID, context);
}

} // namespace quendral::RunSetupTemplateShortcutRules
