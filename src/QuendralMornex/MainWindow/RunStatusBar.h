#pragma once
// The run workspace's status bar as the views see it: an activity capsule
// (the run's progress, a post-run bulk publish's progress or outcome, or the
// last run's summary) and a warning capsule, each with its text, symbol and
// tint. It has no actions. The main view hands in its bulk publish texts and
// post-run state through the wiring and calls `refresh` when they change.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

#include "QuendralWorkflowCore/RunWorkspaceBars/RunWorkspaceBars.h"

namespace quendral {

class AppStore;

class RunStatusBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the status bar.")

    Q_PROPERTY(bool hasActivityCapsule READ hasActivityCapsule NOTIFY changed)
    Q_PROPERTY(QString activityText READ activityText NOTIFY changed)
    Q_PROPERTY(QString activitySymbol READ activitySymbol NOTIFY changed)
    Q_PROPERTY(QColor activityTint READ activityTint NOTIFY changed)
    Q_PROPERTY(bool hasWarningCapsule READ hasWarningCapsule NOTIFY changed)
    Q_PROPERTY(QString warningText READ warningText NOTIFY changed)
    Q_PROPERTY(QString warningSymbol READ warningSymbol NOTIFY changed)
    Q_PROPERTY(QColor warningTint READ warningTint NOTIFY changed)

public:
    struct Wiring {
        std::function<bool()> shouldShowPostRunListingWorkspace;
        std::function<std::optional<std::string>()> postRunDraftBulkPublishProgressMessage;
        std::function<std::optional<std::string>()> postRunDraftBulkPublishStatusMessage;
    };

    /// `store` outlives the bar.
    explicit RunStatusBar(AppStore& store, Wiring wiring = {}, QObject* parent = nullptr);

    void setWiring(Wiring wiring);

    RunWorkspaceBars::StatusBarContent content() const;
    bool hasActivityCapsule() const { return content().activity.has_value(); }
    QString activityText() const;
    QString activitySymbol() const;
    QColor activityTint() const;
    bool hasWarningCapsule() const { return content().warning.has_value(); }
    QString warningText() const;
    QString warningSymbol() const;
    QColor warningTint() const;

public slots:
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    AppStore& store_;
    Wiring wiring_;
};

} // namespace quendral
