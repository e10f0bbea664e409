#pragma once
// The template shortcuts in the run setup sheet's footer: the "Use Template"
// menu (the preset's last setup and its pinned and recent templates), "Save
// Template" (into the template in use, or a new one through the save sheet)
// and "Save as New".
//
// The shortcuts hold no state of their own: the menu and the template in use
// are worked out again when the open preset, the template in use, the
// templates or the last setups change (not on a field's edit, so the open
// menu is not rebuilt under the seller), and announced only when they
// differ. Every action works on the open sheet's preset and does nothing
// while the sheet is closed.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"

#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateShortcutRules.h"

namespace quendral {

class AppStore;
class MainViewState;
class RunSetupForm;
struct ShellViewState;

class RunSetupTemplateShortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup template shortcuts.")

    /// Maps of kind ("resumeLastSetup", "divider", "noTemplates", "section",
    /// "template"), label, templateID ("" but for a template) and enabled.
    Q_PROPERTY(QVariantList menuEntries READ menuEntries NOTIFY changed)
    Q_PROPERTY(bool templateInUse READ templateInUse NOTIFY changed)
    /// "square.and.arrow.down" while a template is in use, else "bookmark.badge.plus".
    Q_PROPERTY(QString saveTemplateSymbol READ saveTemplateSymbol NOTIFY changed)
    Q_PROPERTY(bool showsSaveAsNew READ showsSaveAsNew NOTIFY changed)

public:
    /// All three outlive the shortcuts.
    RunSetupTemplateShortcuts(MainViewState& viewState, AppStore& store, RunSetupForm& form, QObject* parent = nullptr);
    ~RunSetupTemplateShortcuts() override;

    /// The menu of the open preset (of Draft Builder while the sheet is closed).
    const std::vector<RunSetupTemplateShortcutRules::MenuEntry>& entries() const { return entries_; }
    QVariantList menuEntries() const { return menuEntries_; }
    /// The template in use: the shell's active template id, when such a template exists.
    const std::optional<RunSetupTemplate>& activeTemplate() const { return activeTemplate_; }
    bool templateInUse() const { return activeTemplate_.has_value(); }
    QString saveTemplateSymbol() const;
    bool showsSaveAsNew() const { return saveControls().showsSaveAsNew; }

    /// Fills the form from the template, which becomes the template in use;
    /// false (nothing changes) for a template that is gone or of another preset.
    bool useTemplate(const Uuid& templateID);
    Q_INVOKABLE bool useTemplate(const QString& templateID);
    /// Fills the form from the preset's last setup; false when there is none.
    Q_INVOKABLE bool resumeLastSetup();
    /// Saves the form into the template in use, or opens the save sheet when none is.
    Q_INVOKABLE void saveTemplate();
    /// Opens the save sheet for a copy of the template in use.
    Q_INVOKABLE void saveAsNew();

signals:
    void changed();

private:
    RunPresetID openPreset() const;
    RunSetupTemplateShortcutRules::SaveControls saveControls() const;
    /// Works the menu and the template in use out again; announces a difference.
    void refresh();
    void shellStateChanged(const ShellViewState& previous);
    std::optional<RunSetupTemplateShortcutRules::LoadContext> loadContext() const;
    void load(const RunSetupPresentationRequest& request);

    MainViewState& viewState_;
    AppStore& store_;
    RunSetupForm& form_;
    std::vector<RunSetupTemplateShortcutRules::MenuEntry> entries_;
    QVariantList menuEntries_;
    std::optional<RunSetupTemplate> activeTemplate_;
};

} // namespace quendral
