#pragma once
// What a photo row's result tag shows: the title and tooltip of the row's
// last run result, in the wording of the card's workflow. A card names its
// row; the model follows the store's results for it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {

class AppStore;

class RowResultTagModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("QuendralMornex/Store/AppStore.h")

    Q_PROPERTY(quendral::AppStore* store READ store WRITE setStore NOTIFY inputsChanged)
    /// The row's id in its text form.
    Q_PROPERTY(QString rowID READ rowID WRITE setRowID NOTIFY inputsChanged)
    /// The card's workflow is Fast ID (else Draft Builder).
    Q_PROPERTY(bool isFastID READ isFastID WRITE setIsFastID NOTIFY inputsChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool isFailure READ isFailure NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY changed)

public:
    explicit RowResultTagModel(QObject* parent = nullptr);

    AppStore* store() const { return store_; }
    void setStore(AppStore* store);
    QString rowID() const { return rowID_; }
    void setRowID(const QString& rowID);
    bool isFastID() const { return style_ == RunPresetWorkflowStyle::fastID; }
    void setIsFastID(bool isFastID);

    /// Shows this result rather than a row's of the store.
    void setResult(const std::optional<RowRunResult>& result);

    bool hasResult() const { return result_.has_value(); }
    bool isFailure() const { return result_ && result_->status == RowRunStatus::failed; }
    QString title() const;
    QString tooltipText() const;

signals:
    void inputsChanged();
    void changed();

private:
    void reload();

    QPointer<AppStore> store_;
    QString rowID_;
    RunPresetWorkflowStyle style_ = RunPresetWorkflowStyle::draftBuilder;
    std::optional<RowRunResult> result_;
};

} // namespace quendral
