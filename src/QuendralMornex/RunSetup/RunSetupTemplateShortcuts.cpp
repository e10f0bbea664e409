/*
 * Offers pinned templates, recent templates and the last setup as menu entries for the open run
 * setup, and loads the chosen one into the form. The entries and the active template are a cache
 * that refresh() rebuilds from shell state and store, signalling only when something differs.
 * Loading does not trust the cache: it reads shell state and store again and refuses if no run
 * setup is open or the item is gone. Templates and the last setup both become a request that
 * load() passes on, while saving is left to the form.
 */
#include "QuendralMornex/RunSetup/RunSetupTemplateShortcuts.h"

#include <QVariantMap>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupSheetRules.h"

namespace quendral {

namespace Rules = RunSetupTemplateShortcutRules;

RunSetupTemplateShortcuts::RunSetupTemplateShortcuts(MainViewState& viewState, AppStore& store, RunSetupForm& form,
                                                     QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), form_(form)
{
    connect(&viewState_, &MainViewState::shellStateChanged, this, &RunSetupTemplateShortcuts::shellStateChanged);
    connect(store_.runs(), &RunStore::runSetupTemplatesChanged, this, &RunSetupTemplateShortcuts::refresh);
    connect(store_.runs(), &RunStore::lastUsedRunSetupSnapshotsByPresetIDChanged, this,
            &RunSetupTemplateShortcuts::refresh);
    // The connections report only later changes, so the first state has to be fetched here.
    refresh();
}

RunSetupTemplateShortcuts::~RunSetupTemplateShortcuts() = default;

RunPresetID RunSetupTemplateShortcuts::openPreset() const
{
    // With no run setup open the menu is worked out for this preset. The load and save methods
    // check activeRunSetupPresetID themselves, so they never act on the fallback.
    return viewState_.shellState().activeRunSetupPresetID.value_or(RunPresetID::generalItemIdentification);
}

// Depends on activeTemplate_ alone, so the answer changes only when refresh() replaces that copy.
Rules::SaveControls RunSetupTemplateShortcuts::saveControls() const { return Rules::saveControls(activeTemplate_); }

QString RunSetupTemplateShortcuts::saveTemplateSymbol() const
{
    return QString::fromStdString(saveControls().saveTemplateSymbol);
}

void RunSetupTemplateShortcuts::shellStateChanged(const ShellViewState& previous)
{
    const ShellViewState& now = viewState_.shellState();
    // These are the two shell fields refresh() reads; other shell changes cannot alter the menu
    // and are ignored.
    if (previous.activeRunSetupPresetID != now.activeRunSetupPresetID ||
        previous.activeRunSetupTemplateID != now.activeRunSetupTemplateID) {
        refresh();
    }
}

void RunSetupTemplateShortcuts::refresh()
{
    const RunPresetID preset = openPreset();
    // An id that names no template (deleted since) means no template is in use.
    std::optional<RunSetupTemplate> active;
    if (const auto id = viewState_.shellState().activeRunSetupTemplateID) {
        // Copied, because the cached template must outlast changes to the store's list and serve
        // as the old value in the next comparison.
        if (const RunSetupTemplate* found = store_.runs()->runSetupTemplateWithID(*id)) active = *found;
    }
    // Both lists are narrowed to the preset, since useTemplate refuses a template of another one.
    const auto pinned = RunSetupSheetRules::templatesForPreset(store_.runs()->pinnedRunSetupTemplates(), preset);
    const auto recent = RunSetupSheetRules::templatesForPreset(store_.runs()->recentRunSetupTemplates(), preset);
    auto entries = Rules::menuEntries(
        {.offersResumeLastSetup = Rules::resumableLastSetup(
                                      preset, store_.runs()->lastUsedRunSetupSnapshotsByPresetID()) != nullptr,
         .pinnedTemplates = pinned,
         .recentTemplates = recent});
    // Both parts must match: the active template drives the save controls even when the menu
    // itself reads the same.
    if (entries == entries_ && active == activeTemplate_) return;

    entries_ = std::move(entries);
    activeTemplate_ = std::move(active);
    // menuEntries_ is the same list in a form QML can read, rebuilt whole so the two stay in step.
    // An entry without a template gets an empty templateID.
    menuEntries_.clear();
    for (const Rules::MenuEntry& entry : entries_) {
        menuEntries_ << QVariantMap{
            {QStringLiteral("kind"), QString::fromUtf8(Rules::menuEntryKindName(entry.kind))},
            {QStringLiteral("label"), QString::fromStdString(entry.label)},
            {QStringLiteral("templateID"),
             entry.templateID ? QString::fromStdString(entry.templateID->uuidString()) : QString()},
            {QStringLiteral("enabled"), entry.isEnabled}};
    }
    emit changed();
}

// Gathers what both loading paths need from the current state. No value means no run setup is
// open, which the callers turn into false.
std::optional<Rules::LoadContext> RunSetupTemplateShortcuts::loadContext() const
{
    const ShellViewState& shell = viewState_.shellState();
    if (!shell.activeRunSetupPresetID) return std::nullopt;
    return Rules::LoadContext{.presetID = *shell.activeRunSetupPresetID,
                              .activeRunConfiguration = store_.runs()->activeRunConfiguration(),
                              .currentWorkflowTemplateID = shell.currentWorkflowTemplateID};
}

void RunSetupTemplateShortcuts::load(const RunSetupPresentationRequest& request)
{
    // The coordinator works out the result first and the form takes it over in a second step,
    // under the preset named in the request.
    const RunSetupLoadResult result = RunSetupPresentationCoordinator::loadDraft(
        request, form_.runSetupDraftCoordinatorLoadDependencies());
    form_.applyRunSetupLoadResult(result, request.preset);
}

bool RunSetupTemplateShortcuts::useTemplate(const Uuid& templateID)
{
    const auto context = loadContext();
    if (!context) return false;
    const RunSetupTemplate* found = store_.runs()->runSetupTemplateWithID(templateID);
    // A menu entry can be out of date when it is chosen: its template may be gone, or the open
    // preset may have changed. Both give false and leave the form untouched.
    if (!found || found->presetID() != context->presetID) return false;
    load(Rules::applyingTemplate(*found, *context));
    return true;
}

bool RunSetupTemplateShortcuts::useTemplate(const QString& templateID)
{
    const auto id = Uuid::parse(templateID.toStdString());
    // Text that is not an id stops here, before anything is looked up.
    return id && useTemplate(*id);
}

bool RunSetupTemplateShortcuts::resumeLastSetup()
{
    const auto context = loadContext();
    if (!context) return false;
    // The same rule decides in refresh() whether the entry is offered, so offer and action agree.
    // It is asked again because the snapshots may have changed since.
    const LastUsedRunSetupSnapshot* lastSetup = Rules::resumableLastSetup(
        context->presetID, store_.runs()->lastUsedRunSetupSnapshotsByPresetID());
    if (!lastSetup) return false;
    load(Rules::resumingLastSetup(*lastSetup, *context));
    return true;
}

void RunSetupTemplateShortcuts::saveTemplate()
{
    const auto preset = viewState_.shellState().activeRunSetupPresetID;
    // Without an open run setup there is no preset definition to save under, so nothing happens.
    if (!preset) return;
    // A failed save reports through the store's error message and leaves the form as it was.
    switch (saveControls().saveTemplateAction) {
    case Rules::SaveTemplateAction::saveInPlace: form_.saveActiveRunSetupTemplate(runPresetDefinition(*preset)); break;
    case Rules::SaveTemplateAction::beginSavingNew:
        // Starts the saving of a new template, the same call saveAsNew() makes.
        form_.beginSavingCurrentRunSetupAsTemplate(runPresetDefinition(*preset));
        break;
    }
}

void RunSetupTemplateShortcuts::saveAsNew()
{
    const auto preset = viewState_.shellState().activeRunSetupPresetID;
    // The condition for showing the control is checked here too, so a call made while it is hidden
    // does nothing.
    if (!preset || !showsSaveAsNew()) return;
    form_.beginSavingCurrentRunSetupAsTemplate(runPresetDefinition(*preset));
}

} // namespace quendral
