#pragma once
// The condition section of the mass update sheet: the condition picker, the
// rows of the fields the chosen condition brings (grader, grade, ...), the
// validation message under them, or, when the selected drafts cannot share
// one condition edit, a notice saying why. It reads and writes only the
// form's condition; the availability comes from the sheet, which computes it
// when it opens and when the selection changes.

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

/// One row per field of the chosen condition, in the rules' order.
class MassUpdateConditionFieldRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The condition section owns its field rows.")

public:
    enum Role {
        FieldNameRole = Qt::UserRole + 1,
        DisplayNameRole,
        IsRequiredRole,
        UsesDropdownRole,
        ValueRole,
        DropdownKeyRole,
    };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    struct Row {
        MassUpdateConditionFieldDefinition definition;
        std::string value;

        friend bool operator==(const Row&, const Row&) = default;
    };
    /// Resets when the fields differ; only announces the values that moved otherwise.
    void update(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

class MassUpdateConditionSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mass update sheet owns its condition section.")

    Q_PROPERTY(quendral::MassUpdateDropdowns* dropdowns READ dropdowns CONSTANT)
    /// A representative draft and no reason against it: the picker; else the notice.
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY changed)
    Q_PROPERTY(QString noticeReason READ noticeReason NOTIFY changed)
    /// "Current value: New"; "" when the drafts do not share one.
    Q_PROPERTY(QString currentConditionSummary READ currentConditionSummary NOTIFY changed)
    Q_PROPERTY(bool hasConditionOptions READ hasConditionOptions NOTIFY changed)
    Q_PROPERTY(QString conditionDropdownKey READ conditionDropdownKey CONSTANT)
    /// The condition takes part in the update.
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY changed)
    /// The picker's value; written through the offered conditions.
    Q_PROPERTY(QString condition READ condition WRITE setCondition NOTIFY changed)
    Q_PROPERTY(QString conditionSelectionText READ conditionSelectionText NOTIFY changed)
    /// "Select a condition to apply." and the like; "" when the entry may be applied.
    Q_PROPERTY(QString validationMessage READ validationMessageText NOTIFY changed)
    Q_PROPERTY(QAbstractListModel* fieldRows READ fieldRows CONSTANT)

public:
    MassUpdateConditionSection(MainViewState& viewState, MassUpdateDropdowns& dropdowns, QObject* parent = nullptr);

    /// The sheet's condition rules: the editor's own.
    static MassUpdateConditionCoordinator::Dependencies dependencies();

    /// The sheet's availability of the moment (on opening and on a selection
    /// change); the section keeps it until the next.
    void setAvailability(MassUpdateConditionAvailability availability);
    const MassUpdateConditionAvailability& availability() const { return availability_; }

    MassUpdateDropdowns* dropdowns() const { return dropdowns_; }
    bool isEditable() const { return availability_.isEditable(); }
    QString noticeReason() const;
    QString currentConditionSummary() const;
    bool hasConditionOptions() const { return !availability_.conditionOptions.empty(); }
    QString conditionDropdownKey() const;
    bool isEnabled() const;
    void setIsEnabled(bool isEnabled);
    QString condition() const;
    void setCondition(const QString& text);
    QString conditionSelectionText() const;
    /// None while the condition entry may be applied (or is not being edited).
    const std::optional<std::string>& validationMessage() const { return validationMessage_; }
    QString validationMessageText() const { return QString::fromStdString(validationMessage_.value_or("")); }
    QAbstractListModel* fieldRows() { return &fieldRows_; }
    const MassUpdateConditionFieldRowsModel& fieldRowList() const { return fieldRows_; }

    /// A field row writes its value (typed, chosen or cleared).
    Q_INVOKABLE void writeFieldValue(const QString& normalizedFieldName, const QString& text);

signals:
    /// The availability, the form's condition or the message moved.
    void changed();

private:
    void refresh();
    void registerDropdowns();
    void updateCondition(const std::function<void(SavedDraftMassUpdateConditionState&)>& change);

    MainViewState& viewState_;
    QPointer<MassUpdateDropdowns> dropdowns_;
    MassUpdateConditionCoordinator::Dependencies dependencies_;
    MassUpdateConditionAvailability availability_;
    std::optional<std::string> validationMessage_;
    std::vector<std::string> fieldDropdownKeys_;
    MassUpdateConditionFieldRowsModel fieldRows_;
};

} // namespace quendral
