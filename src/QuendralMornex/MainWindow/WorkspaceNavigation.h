#pragma once
// The main window's navigation: which preset the window works with, moving
// between the six workspaces (a move to a workflow also brings its run
// configuration into the store), the setup landing and opening run setup,
// the sidebar's items with their badges, and the name offered for a new run
// setup template. Its rules are WorkspaceNavigationRules; this object reads
// the store and the main view's state for them and writes the results back.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "QuendralMornex/MainViewState/MainViewActions.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral {

class AppStore;
class MainViewState;
class SheetRouter;

class WorkspaceNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its navigation.")

    Q_PROPERTY(bool isWorkflowOnScreen READ isWorkflowOnScreen NOTIFY changed)
    /// The title of the screen on show, for screens not drawn yet.
    Q_PROPERTY(QString screenTitle READ screenTitle NOTIFY changed)
    Q_PROPERTY(bool shouldShowWorkflowSetupLanding READ shouldShowWorkflowSetupLanding NOTIFY changed)
    Q_PROPERTY(int runWorkspaceFace READ runWorkspaceFaceValue NOTIFY changed)
    /// Title, systemImage, modeName, badgeText, hasBadge, isSelected, isEnabled per item;
    /// announced only when an item changes.
    Q_PROPERTY(QVariantList navigationItems READ navigationItems NOTIFY navigationItemsChanged)
    /// Title, systemImage, toolName per item.
    Q_PROPERTY(QVariantList toolItems READ toolItems CONSTANT)
    Q_PROPERTY(QString launchButtonTitle READ launchButtonTitle NOTIFY changed)
    Q_PROPERTY(QString launchButtonSymbol READ launchButtonSymbol NOTIFY changed)
    Q_PROPERTY(bool canOpenRunSetup READ canOpenRunSetup NOTIFY changed)

public:
    enum Face { SetupLanding, FixedCountBuild, Working };
    Q_ENUM(Face)

    /// `store`, `viewState` and `sheets` outlive the object; `actions` gives
    /// it the main view's run setup form.
    WorkspaceNavigation(AppStore& store, MainViewState& viewState, SheetRouter& sheets, MainViewActions actions,
                        QObject* parent = nullptr);

    WorkspaceNavigationState state() const;

    RunPresetID selectedWorkflowPresetID() const;
    /// Makes `mode` current; a move to a workflow first brings that preset's
    /// configuration into the store (unless a run is in progress), takes the
    /// target's template and setup flag and closes an open run setup sheet.
    void navigateToMainScreen(MainScreenMode mode);
    bool shouldShowWorkflowSetupLanding() const;
    /// Loads the run setup form for `preset` and opens its sheet on the
    /// preset's workflow; `useActiveRunConfigurationFallback` reopens the
    /// active configuration when the preset has no other to start from.
    void presentRunSetup(RunPresetID preset, bool useActiveRunConfigurationFallback);
    int completedRunRowCount() const;
    std::optional<std::string> workflowNavigationBadgeText() const;
    std::string sellerActiveListingsNavigationBadgeText() const;
    static std::string suggestedRunSetupTemplateName(const RunSessionConfiguration& configuration,
                                                     const RunPresetDefinition& preset);
    /// No run, nothing in the run workspace a reset would clear, no fixed-count build.
    bool canOpenRunSetup() const;
    /// What loading the run setup form needs of the store.
    RunSetupDraftCoordinator::LoadDependencies runSetupDraftCoordinatorLoadDependencies() const;

    bool isWorkflowOnScreen() const;
    QString screenTitle() const;
    int runWorkspaceFaceValue() const;
    QVariantList navigationItems() const;
    QVariantList toolItems() const;
    QString launchButtonTitle() const;
    QString launchButtonSymbol() const;

    /// A sidebar item's tap, by its place in `navigationItems`.
    Q_INVOKABLE void activateNavigationItem(int index);
    /// A tool's tap, by its place in `toolItems`: opens its sheet.
    Q_INVOKABLE void openTool(int index);
    /// The landing's primary button: run setup from the preset's defaults.
    Q_INVOKABLE void openRunSetupFromLanding();
    /// The landing's "Use Template" button.
    Q_INVOKABLE void showRunSetupTemplatePicker();

signals:
    void changed();
    void navigationItemsChanged();

private:
    /// What the properties announced by `changed` read.
    struct ShownValues {
        bool isWorkflowOnScreen = false;
        QString screenTitle;
        bool shouldShowWorkflowSetupLanding = false;
        int runWorkspaceFace = 0;
        QString launchButtonTitle;
        QString launchButtonSymbol;
        bool canOpenRunSetup = false;

        bool operator==(const ShownValues&) const = default;
    };
    ShownValues shownValues() const;
    /// Announces `changed` when what it covers moved, and the items' own
    /// announcement when they differ from the last announced.
    void announceChanges();

    AppStore& store_;
    MainViewState& viewState_;
    SheetRouter& sheets_;
    MainViewActions actions_;
    ShownValues shown_;
    QVariantList announcedNavigationItems_;
};

} // namespace quendral
