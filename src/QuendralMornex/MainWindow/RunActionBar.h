#pragma once
// The run workspace's action bar as the views see it: which buttons show, in
// which order, with what text, symbol, style and enabled state, and whether
// the AI provider menu (LLMProviderChoice's runtime menu) shows and is
// enabled. What the bar shows is decided afresh from the store and the
// main view on every change; pressing a button raises the main view's flag
// or calls the store. The main view hands in its own state and actions
// through the wiring and calls `refresh` when that state changes.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralMornex/Components/PlacedRowsModel.h"
#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"

namespace quendral {

class AppStore;

class RunActionBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the action bar.")

    /// Each button as a map: key ("setup", "importPhotos", "createGroup",
    /// "clearSelection", "reset", "run", "stop"), text, symbol, style (an
    /// AppButtonStyle value) and enabled.
    Q_PROPERTY(QVariantList leadingButtons READ leadingButtons NOTIFY changed)
    Q_PROPERTY(QVariantList trailingButtons READ trailingButtons NOTIFY changed)
    /// The same buttons, one row each, for the view: a run's start or end
    /// keeps the buttons at the places it shares.
    Q_PROPERTY(quendral::PlacedRowsModel* leadingButtonRows READ leadingButtonRows CONSTANT)
    Q_PROPERTY(quendral::PlacedRowsModel* trailingButtonRows READ trailingButtonRows CONSTANT)
    Q_PROPERTY(bool showsProviderMenu READ showsProviderMenu NOTIFY changed)
    Q_PROPERTY(bool isProviderMenuEnabled READ isProviderMenuEnabled NOTIFY changed)

public:
    struct Wiring {
        /// The workflow on screen; empty: the store's active run configuration's preset.
        std::function<RunPresetID()> selectedWorkflowPresetID;
        std::function<bool()> isPostRunCollapseMode;
        std::function<bool()> shouldShowPostRunListingWorkspace;
        std::function<void(RunPresetID)> presentRunSetup;
        std::function<void()> showImporter;
        std::function<void()> confirmReset;
        std::function<void()> confirmRun;
    };

    /// `store` outlives the bar.
    explicit RunActionBar(AppStore& store, Wiring wiring = {}, QObject* parent = nullptr);

    void setWiring(Wiring wiring);

    /// What the bar shows now.
    RunWorkspaceBars::ActionBarContent content() const;
    QVariantList leadingButtons() const;
    QVariantList trailingButtons() const;
    PlacedRowsModel* leadingButtonRows() { return &leadingButtonRows_; }
    PlacedRowsModel* trailingButtonRows() { return &trailingButtonRows_; }
    bool showsProviderMenu() const { return content().showsProviderMenu; }
    bool isProviderMenuEnabled() const { return content().isProviderMenuEnabled; }

    /// Presses the button; a button that is absent or disabled now does nothing.
    Q_INVOKABLE void trigger(const QString& key);

public slots:
    /// The main view's state that the bar reads has changed.
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    RunWorkspaceBars::ActionBarInputs inputs() const;
    void syncButtonRows();

    AppStore& store_;
    Wiring wiring_;
    PlacedRowsModel leadingButtonRows_;
    PlacedRowsModel trailingButtonRows_;
};

} // namespace quendral
