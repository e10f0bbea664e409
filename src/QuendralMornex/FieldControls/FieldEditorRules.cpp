#include "QuendralMornex/FieldControls/FieldEditorRules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMetaObject>
#include <QQuickTextDocument>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralWorkflowCore/DraftEditing/DraftReadinessSummaryPresentation.h"
#include "QuendralWorkflowCore/DraftEditing/IdentificationConfidencePresentation.h"
#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"

namespace quendral {

namespace {

std::vector<std::string> editorStrings(const QVariant& list)
{
    std::vector<std::string> values;
    for (const QString& value : list.toStringList()) values.push_back(value.toStdString());
    return values;
}

std::optional<int> editorOptionalInt(const QVariant& value)
{
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QString fieldEditorText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

QString FieldEditorRules::identificationConfidenceHelpText()
{
    return fieldEditorText(IdentificationConfidencePresentation::helpText());
}

QString FieldEditorRules::conditionConfidenceHelpText()
{
    return fieldEditorText(std::string(quendral::conditionConfidenceHelpText));
}

qreal FieldEditorRules::boxWidth(int boxSize)
{
    switch (boxSize) {
    case Compact: return 120;
    case Medium: return 212.5;
    case Wide: return 312.5;
    case ExtraWide: return 490;
    default: return -1;
    }
}

qreal FieldEditorRules::sectionWidth(qreal availableWidth) { return std::max(qreal(0), availableWidth); }

qreal FieldEditorRules::sectionContentWidth(qreal sectionWidth)
{
    return std::max(qreal(0), sectionWidth - 2 * sectionShellPadding());
}

bool FieldEditorRules::fitsSideBySide(int boxSize, qreal offeredWidth, qreal fillControlWidth)
{
    const qreal control = boxSize == Fill ? fillControlWidth : boxWidth(boxSize);
    return offeredWidth >= titleColumnWidth() + sideBySideGap() + control;
}

bool FieldEditorRules::hasText(const QString& text) { return !text::isBlank(text.toStdString()); }

void FieldEditorRules::forwardValueEdits(QObject* from, QObject* to)
{
    if (!from || !to) return;
    static const QByteArray signature = QMetaObject::normalizedSignature("valueEdited(QString)");
    const int fromIndex = from->metaObject()->indexOfSignal(signature.constData());
    const int toIndex = to->metaObject()->indexOfSignal(signature.constData());
    if (fromIndex < 0 || toIndex < 0) {
        qWarning("forwardValueEdits: both objects need a valueEdited(string) signal");
        return;
    }
    QObject::connect(from, from->metaObject()->method(fromIndex), to, to->metaObject()->method(toIndex),
                     Qt::UniqueConnection);
}

QString FieldEditorRules::upperCased(const QString& text)
{
    return fieldEditorText(text::uppercased(text.toStdString()));
}

int FieldEditorRules::characterCount(const QString& text)
{
    return static_cast<int>(text::graphemeCount(text.toStdString()));
}

bool FieldEditorRules::hasMoreCharactersThan(const QString& text, int maxLength)
{
    // A text of no more UTF-16 units than the limit has no more characters.
    if (maxLength < 1 || text.size() <= maxLength) return false;
    const auto limit = static_cast<std::size_t>(maxLength);
    return text::graphemeCountUpTo(text.toStdString(), limit + 1) > limit;
}

QVariantMap FieldEditorRules::limitedEdit(const QString& before, const QString& proposed, int maxLength)
{
    const auto edit = LimitedTextEntry::acceptedEdit(before.toStdString(), proposed.toStdString(), maxLength);
    return {{QStringLiteral("text"), fieldEditorText(edit.text)},
            {QStringLiteral("cursorPosition"),
             QString::fromUtf8(edit.text.data(), static_cast<qsizetype>(edit.caretOffset)).size()}};
}

bool FieldEditorRules::refusesTyped(const QString& text, int cursor, const QString& typed, int maxLength)
{
    // Below the limit in UTF-16 units, the text is below it in characters too.
    if (maxLength < 1 || typed.isEmpty() || text.size() < maxLength) return false;
    const qsizetype at = std::clamp<qsizetype>(cursor, 0, text.size());
    const std::string before = text.toStdString();
    const std::string proposed = (text.left(at) + typed + text.mid(at)).toStdString();
    return LimitedTextEntry::acceptedEdit(before, proposed, maxLength).text == before;
}

QVariantMap FieldEditorRules::pasteThatFits(const QString& text, int selectionStart, int selectionEnd, int maxLength)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString pasted = clipboard ? clipboard->text() : QString();
    const qsizetype start = std::clamp<qsizetype>(std::min(selectionStart, selectionEnd), 0, text.size());
    const qsizetype end = std::clamp<qsizetype>(std::max(selectionStart, selectionEnd), start, text.size());
    const QString left = text.left(start);
    const QString right = text.mid(end);
    const QString proposed = left + pasted + right;
    QVariantMap uncut{{QStringLiteral("cut"), false}, {QStringLiteral("text"), pasted}};
    if (maxLength < 1 || pasted.isEmpty() ||
        text::graphemeCount(proposed.toStdString()) <= static_cast<std::size_t>(maxLength))
        return uncut;
    const QString accepted = fieldEditorText(
        LimitedTextEntry::acceptedEdit(text.toStdString(), proposed.toStdString(), maxLength).text);
    // The rule keeps what stood around the paste; should it not, the box's own paste and cut stand.
    if (!accepted.startsWith(left) || !accepted.endsWith(right) || accepted.size() < left.size() + right.size())
        return uncut;
    return {{QStringLiteral("cut"), true},
            {QStringLiteral("text"), accepted.mid(left.size(), accepted.size() - left.size() - right.size())}};
}

void FieldEditorRules::replaceAsOneStep(QObject* document, int start, int end, const QString& text)
{
    const auto* quick = qobject_cast<QQuickTextDocument*>(document);
    QTextDocument* held = quick ? quick->textDocument() : nullptr;
    if (!held) return;
    QTextCursor cursor(held);
    const int last = std::max(0, held->characterCount() - 1);
    cursor.setPosition(std::clamp(std::min(start, end), 0, last));
    cursor.setPosition(std::clamp(std::max(start, end), 0, last), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
}

QString FieldEditorRules::counterText(const QString& text, int maxLength)
{
    return fieldEditorText(LimitedTextEntry::counterText(text.toStdString(), maxLength));
}

QColor FieldEditorRules::counterColor(const QString& text, int maxLength, bool isRefused)
{
    if (isRefused) return refusedColor();
    switch (LimitedTextEntry::counterLevel(text::graphemeCount(text.toStdString()), maxLength)) {
    case LimitedTextEntry::CounterLevel::accent: return AppPalette::accent();
    case LimitedTextEntry::CounterLevel::ink: return AppPalette::ink();
    case LimitedTextEntry::CounterLevel::muted: break;
    }
    return AppPalette::mutedInk();
}

QColor FieldEditorRules::boxOutlineColor(bool isRefused)
{
    return isRefused ? AppPalette::atOpacity(AppPalette::danger(), 0.7)
                     : AppPalette::atOpacity(AppPalette::accent(), 0.24);
}

QColor FieldEditorRules::refusedColor() { return AppPalette::danger(); }

QString FieldEditorRules::lengthRefusal(const QString& text, int maxLength)
{
    // A text of no more UTF-16 units than the limit has no more characters.
    if (maxLength < 1 || text.size() <= maxLength) return {};
    if (!ListingTextLimits::isLongerThanLimit(text.toStdString(), static_cast<std::size_t>(maxLength))) return {};
    return fieldEditorText(std::string(DraftItemSectionRules::tooLongValueNote));
}

QString FieldEditorRules::metadataValue(const QString& value)
{
    return fieldEditorText(metadataRowDisplayText(value.toStdString()));
}

QString FieldEditorRules::conditionEvidence(const QString& value)
{
    return fieldEditorText(conditionEvidenceDisplayText(value.toStdString()));
}

QVariantMap FieldEditorRules::confidence(const QString& value)
{
    const auto presentation = IdentificationConfidencePresentation::resolve(value.toStdString());
    QColor tint = AppPalette::mutedInk();
    switch (presentation.level) {
    case IdentificationConfidencePresentation::Level::high: tint = AppPalette::success(); break;
    case IdentificationConfidencePresentation::Level::medium: tint = AppPalette::warning(); break;
    case IdentificationConfidencePresentation::Level::low: tint = AppPalette::danger(); break;
    case IdentificationConfidencePresentation::Level::unknown: break;
    }
    return {{QStringLiteral("displayText"), fieldEditorText(presentation.displayText)},
            {QStringLiteral("accessibilityText"), fieldEditorText(presentation.accessibilityText)},
            {QStringLiteral("tint"), tint}};
}

QVariantMap FieldEditorRules::wheelScroll(qreal offset, qreal contentLength, qreal viewportLength, int angleDelta,
                                          int pixelDelta, qreal lineHeight)
{
    constexpr qreal linesPerNotch = 3;
    const qreal step = pixelDelta != 0 ? pixelDelta : angleDelta / 120.0 * linesPerNotch * lineHeight;
    const qreal furthest = std::max<qreal>(0, contentLength - viewportLength);
    const qreal next = std::clamp(offset - step, qreal(0), furthest);
    // Less than half a pixel is no move at all.
    return {{QStringLiteral("offset"), next}, {QStringLiteral("moves"), std::abs(next - offset) >= 0.5}};
}

qreal FieldEditorRules::offsetAfterContentChange(qreal offset, qreal contentBefore, qreal contentAfter,
                                                 qreal viewportLength)
{
    const qreal furthestBefore = std::max<qreal>(0, contentBefore - viewportLength);
    const qreal furthest = std::max<qreal>(0, contentAfter - viewportLength);
    // Less than half a pixel short of the end is the end.
    if (furthestBefore > 0 && offset >= furthestBefore - 0.5) return furthest;
    return std::clamp(offset, qreal(0), furthest);
}

QVariantMap FieldEditorRules::readinessSummary(const QStringList& issues)
{
    SavedDraftListingReadiness readiness;
    for (const QString& issue : issues) readiness.issues.push_back(issue.toStdString());
    const auto summary = DraftReadinessSummaryPresentation::of(readiness);
    return {{QStringLiteral("isReady"), summary.isReady},
            {QStringLiteral("headline"), fieldEditorText(summary.headline)},
            {QStringLiteral("detail"), fieldEditorText(summary.detail)},
            {QStringLiteral("tint"), summary.isReady ? AppPalette::success() : AppPalette::danger()}};
}

QVariantMap FieldEditorRules::savedDraftFieldSetup(const QVariantMap& request)
{
    std::optional<EbayCategoryAspectMetadata> metadata;
    const QVariant metadataValue = request.value(QStringLiteral("metadata"));
    if (metadataValue.isValid() && !metadataValue.isNull()) {
        const QVariantMap fields = metadataValue.toMap();
        metadata.emplace();
        metadata->fieldName = fields.value(QStringLiteral("fieldName")).toString().toStdString();
        metadata->aspectMode = fields.value(QStringLiteral("aspectMode")).toString().toStdString();
        metadata->allowedValues = editorStrings(fields.value(QStringLiteral("allowedValues")));
        metadata->maxLength = editorOptionalInt(fields.value(QStringLiteral("maxLength")));
        metadata->itemToAspectCardinality =
            fields.value(QStringLiteral("itemToAspectCardinality")).toString().toStdString();
    }
    const auto setup = SavedDraftFieldEditorRules::fieldSetup({
        .fieldName = request.value(QStringLiteral("fieldName")).toString().toStdString(),
        .metadata = metadata ? &*metadata : nullptr,
        .allowedValuesOverride = editorStrings(request.value(QStringLiteral("allowedValuesOverride"))),
        .forceChoiceOnly = request.value(QStringLiteral("forceChoiceOnly")).toBool(),
        .showDropdownWhenNoAllowedValues = request.value(QStringLiteral("showDropdownWhenNoAllowedValues")).toBool(),
        .isLocked = request.value(QStringLiteral("isLocked")).toBool(),
        .maxLength = editorOptionalInt(request.value(QStringLiteral("maxLength"))),
    });
    QStringList offered;
    for (const std::string& value : setup.offeredValues) offered << QString::fromStdString(value);
    return {{QStringLiteral("maxLength"), setup.maxLength.value_or(-1)},
            {QStringLiteral("offeredValues"), offered},
            {QStringLiteral("isChoiceOnly"), setup.isChoiceOnly},
            {QStringLiteral("allowsCustomValue"), setup.allowsCustomValue},
            {QStringLiteral("usesDropdown"), setup.control == SavedDraftFieldEditorRules::Control::dropdown}};
}

} // namespace quendral
