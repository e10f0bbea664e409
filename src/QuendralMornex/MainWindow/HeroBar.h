#pragma once
// The banner over every workspace: the workspace's title, its statistic
// chips, and the activity button that opens and closes the activity centre.
// Its rules are HeroBarRules.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralMornex/Components/PlacedRowsModel.h"

namespace quendral {

class AppStore;
class MainViewState;

class HeroBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its hero bar.")

    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    /// Label and value per chip, in order; announced only when a chip changes.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    /// The same chips, one row each, for the view: a run's start or end keeps
    /// the chips at the places it shares.
    Q_PROPERTY(quendral::PlacedRowsModel* chipRows READ chipRows CONSTANT)
    Q_PROPERTY(bool showsSellerListingsControls READ showsSellerListingsControls NOTIFY changed)
    Q_PROPERTY(QString activitySymbol READ activitySymbol NOTIFY changed)
    /// Empty while nothing runs or needs attention.
    Q_PROPERTY(QString activityCountText READ activityCountText NOTIFY changed)
    Q_PROPERTY(QString activitySummaryText READ activitySummaryText NOTIFY changed)
    Q_PROPERTY(bool isActivityCenterOpen READ isActivityCenterOpen NOTIFY changed)

public:
    /// The activity centre's one-line summary of the store's locks.
    using SummaryProvider = std::function<std::string(const std::vector<AppOperationLock>&)>;

    /// `store` and `viewState` outlive the object.
    HeroBar(AppStore& store, MainViewState& viewState, QObject* parent = nullptr);

    /// The activity centre hands its summary rule in; without one the
    /// summary is empty.
    void setActivitySummaryProvider(SummaryProvider provider);

    QString titleText() const;
    QVariantList chips() const;
    PlacedRowsModel* chipRows() { return &chipRows_; }
    bool showsSellerListingsControls() const;
    QString activitySymbol() const;
    QString activityCountText() const;
    QString activitySummaryText() const;
    bool isActivityCenterOpen() const;

    /// The activity button: opens or closes the activity centre.
    Q_INVOKABLE void toggleActivityCenter();

signals:
    void changed();
    void chipsChanged();

private:
    /// Every value `changed` announces, as one record.
    struct Shown {
        QString titleText;
        bool showsSellerListingsControls = false;
        QString activitySymbol;
        QString activityCountText;
        QString activitySummaryText;
        bool isActivityCenterOpen = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() const;
    /// Announces what differs from the last announced: the bar's values, the chips.
    void announceChanges();

    AppStore& store_;
    MainViewState& viewState_;
    SummaryProvider summaryProvider_;
    PlacedRowsModel chipRows_;
    Shown shown_;
};

} // namespace quendral
