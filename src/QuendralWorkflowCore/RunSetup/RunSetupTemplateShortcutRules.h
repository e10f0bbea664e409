#pragma once
// The run setup sheet's template shortcuts: what the "Use Template" menu
// lists for a preset, what "Save Template" shows and does, whether "Save as
// New" is offered, and the load request that fills the form from a template
// or from the preset's last setup. Pure.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"

namespace quendral::RunSetupTemplateShortcutRules {

// --- The "Use Template" menu ----------------------------------------------------------

enum class MenuEntryKind { resumeLastSetup, divider, noTemplates, section, templateEntry };
/// "resumeLastSetup", "divider", "noTemplates", "section", "template".
std::string_view menuEntryKindName(MenuEntryKind kind);

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::divider;
    /// The entry's text; a template's name as stored; "" for the divider.
    std::string label;
    /// Only for a template entry: the template it applies.
    std::optional<Uuid> templateID;
    bool isEnabled = false;

    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

/// The preset's last setup when the menu may resume it: stored under the
/// preset and holding a configuration of that preset; none otherwise.
const LastUsedRunSetupSnapshot* resumableLastSetup(
    RunPresetID preset, const std::map<RunPresetID, LastUsedRunSetupSnapshot>& lastUsedSetupsByPresetID);

struct MenuRequest {
    /// A last setup of the preset exists (resumableLastSetup).
    bool offersResumeLastSetup = false;
    /// The preset's pinned and not pinned templates, in the store's order.
    std::span<const RunSetupTemplate> pinnedTemplates;
    std::span<const RunSetupTemplate> recentTemplates;
};
/// Top to bottom: "Resume Last Setup" and a divider when offered; then either
/// the disabled "No saved templates yet" (both lists empty) or the sections
/// "Pinned Templates" and "Recent Templates", each only when it has
/// templates, one entry per template.
std::vector<MenuEntry> menuEntries(const MenuRequest& request);

// --- Saving -------------------------------------------------------------------------------

enum class SaveTemplateAction {
    /// Writes the form into the template in use.
    saveInPlace,
    /// Opens the save sheet for a new template.
    beginSavingNew,
};

struct SaveControls {
    /// "square.and.arrow.down" while a template is in use, else "bookmark.badge.plus".
    std::string saveTemplateSymbol;
    SaveTemplateAction saveTemplateAction = SaveTemplateAction::beginSavingNew;
    /// "Save as New" only while a template is in use.
    bool showsSaveAsNew = false;

    friend bool operator==(const SaveControls&, const SaveControls&) = default;
};
/// A template is in use exactly when the active template was found.
SaveControls saveControls(const std::optional<RunSetupTemplate>& activeTemplate);

// --- Loading --------------------------------------------------------------------------------

/// What every load of the open form starts from.
struct LoadContext {
    /// The open sheet's preset; the request carries its definition.
    RunPresetID presetID = RunPresetID::generalItemIdentification;
    RunSessionConfiguration activeRunConfiguration{};
    std::optional<Uuid> currentWorkflowTemplateID{};
};
/// The template's configuration, the template as its source, the applied
/// configuration as the fallback.
RunSetupPresentationRequest applyingTemplate(const RunSetupTemplate& runSetupTemplate, const LoadContext& context);
/// The last setup's configuration and the template it came from, if any.
RunSetupPresentationRequest resumingLastSetup(const LastUsedRunSetupSnapshot& lastSetup, const LoadContext& context);

} // namespace quendral::RunSetupTemplateShortcutRules
