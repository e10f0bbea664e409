#include "QuendralMornex/LegacyShipping/LegacyShippingEditorTexts.h"

#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingServiceRowRules.h"

namespace quendral {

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
