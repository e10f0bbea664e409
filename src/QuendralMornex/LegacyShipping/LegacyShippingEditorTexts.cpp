#include "QuendralMornex/LegacyShipping/LegacyShippingEditorTexts.h"

#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingServiceRowRules.h"

namespace quendral {

QVariantMap LegacyShippingEditorTexts::weightDesignation(const QString& marketplaceID)
{
    const auto labels = DraftPackageFieldRules::packageWeightDesignationLabels(marketplaceID.toStdString());
    return {{QStringLiteral("primary"), QString::fromStdString(labels.primary)},
            {QStringLiteral("secondary"), QString::fromStdString(labels.secondary)},
            {QStringLiteral("usesImperial"), labels.usesImperial}};
}

QVariantMap LegacyShippingEditorTexts::dimensionDesignation(const QString& marketplaceID)
{
    const auto designation = DraftPackageFieldRules::packageDimensionDesignation(marketplaceID.toStdString());
    return {{QStringLiteral("label"), QString::fromStdString(designation.label)},
            {QStringLiteral("unit"), QString::fromStdString(designation.unit)}};
}

QString LegacyShippingEditorTexts::packageCaption(const QString& subject, bool required)
{
    return QString::fromStdString(LegacyShippingServiceRowRules::packageCaption(subject.toStdString(), required));
}

QString LegacyShippingEditorTexts::measureText(const QString& typed)
{
    return QString::fromStdString(DraftFieldInputRules::sanitizedMeasurementInput(typed.toStdString(), 2));
}

QString LegacyShippingEditorTexts::measureKeystrokeText(const QString& typed)
{
    return QString::fromStdString(DraftFieldInputRules::typedAmountKeystrokeText(typed.toStdString()));
}

} // namespace quendral
