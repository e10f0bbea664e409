#pragma once
// The mass update sheet's condition section: whether the selection's
// condition can be bulk edited, the condition choice with the fields that
// depend on it, and the message that holds back "Save" while the choice is
// incomplete. It edits only the form's condition; the sheet applies it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>

#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

class MainViewState;
class MassUpdateDropdowns;

class MassUpdateConditionSection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The mass update sheet owns its condition section.")

    /// The selection's condition can be bulk edited (else the dimmed notice shows).
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY changed)
    /// The condition choice's problem; empty when there is none.
    Q_PROPERTY(QString validationMessage READ qmlValidationMessage NOTIFY changed)

public:
    /// `viewState` and `dropdowns` outlive the section.
    MassUpdateConditionSection(MainViewState& viewState, MassUpdateDropdowns& dropdowns, QObject* parent = nullptr);

    /// The rules the section, the availability and the update share.
    static MassUpdateConditionCoordinator::Dependencies dependencies();

    /// The sheet computes it on opening and on a change of selection.
    void setAvailability(MassUpdateConditionAvailability availability);
    const MassUpdateConditionAvailability& availability() const { return availability_; }
    bool isEditable() const { return availability_.isEditable(); }

    /// The validation message of the form's condition state.
    std::optional<std::string> validationMessage() const;
    QString qmlValidationMessage() const;

signals:
    /// The availability, the form's condition or its message changed.
    void changed();

private:
    MainViewState& viewState_;
    MassUpdateDropdowns& dropdowns_;
    MassUpdateConditionAvailability availability_{};
};

} // namespace quendral
