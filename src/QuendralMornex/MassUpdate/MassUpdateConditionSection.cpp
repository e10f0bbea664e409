#include "QuendralMornex/MassUpdate/MassUpdateConditionSection.h"

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"

namespace quendral {

MassUpdateConditionSection::MassUpdateConditionSection(MainViewState& viewState, MassUpdateDropdowns& dropdowns,
                                                       QObject* parent)
    : QObject(parent), viewState_(viewState), dropdowns_(dropdowns)
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (!(previous.savedDraftMassUpdateForm.condition ==
              viewState_.draftsState().savedDraftMassUpdateForm.condition))
            emit changed();
    });
}

MassUpdateConditionCoordinator::Dependencies MassUpdateConditionSection::dependencies()
{
    return MassUpdateConditionCoordinator::editorDependencies(
        DraftListingFieldRules::draftConditionFieldDependencies());
}

void MassUpdateConditionSection::setAvailability(MassUpdateConditionAvailability availability)
{
    availability_ = std::move(availability);
    emit changed();
}

std::optional<std::string> MassUpdateConditionSection::validationMessage() const
{
    return MassUpdateConditionCoordinator::validationMessage(
        availability_, viewState_.draftsState().savedDraftMassUpdateForm.condition, dependencies());
}

QString MassUpdateConditionSection::qmlValidationMessage() const
{
    return QString::fromStdString(validationMessage().value_or(""));
}

} // namespace quendral
