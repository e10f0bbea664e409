#pragma once
// The forms in which the profile sheet's section backends hand their rule
// values to QML.

#include <QString>
#include <QVariantMap>

#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"

namespace quendral::ProfileSectionValues {

/// `text`, `symbol`, `isBusy`, `isEnabled`.
QVariantMap operationButtonMap(const ProfileAIProvidersRules::OperationButton& button);
/// "success", "warning", "danger" or "mutedInk".
QString tintName(ProfileStatusTint tint);

} // namespace quendral::ProfileSectionValues
