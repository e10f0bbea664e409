#include "QuendralMornex/Profile/ProfileSectionValues.h"

namespace quendral::ProfileSectionValues {

QVariantMap operationButtonMap(const ProfileAIProvidersRules::OperationButton& button)
{
    return {{QStringLiteral("text"), QString::fromStdString(button.text)},
            {QStringLiteral("symbol"), QString::fromStdString(button.symbol)},
            {QStringLiteral("isBusy"), button.isBusy},
            {QStringLiteral("isEnabled"), button.isEnabled}};
}

QString tintName(ProfileStatusTint tint)
{
    switch (tint) {
    case ProfileStatusTint::success: return QStringLiteral("success");
    case ProfileStatusTint::warning: return QStringLiteral("warning");
    case ProfileStatusTint::danger: return QStringLiteral("danger");
    case ProfileStatusTint::mutedInk: return QStringLiteral("mutedInk");
    }
    return QStringLiteral("mutedInk");
}

} // namespace quendral::ProfileSectionValues
