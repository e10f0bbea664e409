#pragma once
// The display rules of the field editors, for their QML: field box widths and
// the arrangement that fits, length-limited editing counted in user-perceived
// characters, the counter, the texts of the metadata, confidence and
// readiness rows, and where a scroll area's offset goes (a wheel turn, a
// change in what it holds). QML asks here instead of deciding in JavaScript.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quendral {

class FieldEditorRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString identificationConfidenceHelpText READ identificationConfidenceHelpText CONSTANT)
    Q_PROPERTY(QString conditionConfidenceHelpText READ conditionConfidenceHelpText CONSTANT)
    Q_PROPERTY(qreal titleColumnWidth READ titleColumnWidth CONSTANT)
    Q_PROPERTY(qreal sideBySideGap READ sideBySideGap CONSTANT)
    Q_PROPERTY(qreal sectionShellPadding READ sectionShellPadding CONSTANT)
    Q_PROPERTY(QColor refusedColor READ refusedColor CONSTANT)

public:
    /// The width class of an editor field's control.
    enum BoxSize { Compact, Medium, Wide, ExtraWide, Fill };
    Q_ENUM(BoxSize)

    using QObject::QObject;

    static QString identificationConfidenceHelpText();
    static QString conditionConfidenceHelpText();
    static qreal titleColumnWidth() { return 155; }
    static qreal sideBySideGap() { return 12.5; }
    /// A section card's inset around its content, on every edge.
    static qreal sectionShellPadding() { return 10; }
    /// A section card's width in an editor column `availableWidth` wide: the
    /// column's whole width, so that every pane's cards are one width, as wide
    /// as the action bar above them however wide the window, and a narrow
    /// column's field frames stack their titles instead of running past it.
    Q_INVOKABLE static qreal sectionWidth(qreal availableWidth);
    /// The width of what a card of `sectionWidth` holds inside its inset.
    Q_INVOKABLE static qreal sectionContentWidth(qreal sectionWidth);

    /// The control's width; -1 for Fill, which takes what it is offered.
    Q_INVOKABLE static qreal boxWidth(int boxSize);
    /// Whether the title fits beside the control in `offeredWidth`; a Fill
    /// control needs its own (implicit) width beside the title column.
    Q_INVOKABLE static bool fitsSideBySide(int boxSize, qreal offeredWidth, qreal fillControlWidth);

    /// Not blank once trimmed of white space and line breaks.
    Q_INVOKABLE static bool hasText(const QString& text);
    Q_INVOKABLE static QString upperCased(const QString& text);
    Q_INVOKABLE static int characterCount(const QString& text);
    /// More user-perceived characters than `maxLength` (below 1: no limit),
    /// counted no further than the limit: a key in a long value costs no
    /// count of the whole of it.
    Q_INVOKABLE static bool hasMoreCharactersThan(const QString& text, int maxLength);

    /// Re-emits every valueEdited(string) of `from` as valueEdited of `to`, the
    /// field inside an editor to the editor: a script handler that only passes
    /// the value on makes a copy of the whole text for each level it crosses.
    /// Connecting the same pair again changes nothing.
    Q_INVOKABLE static void forwardValueEdits(QObject* from, QObject* to);

    /// The outcome of an edit of a limited field: {text, cursorPosition} (UTF-16 position for the control).
    Q_INVOKABLE static QVariantMap limitedEdit(const QString& before, const QString& proposed, int maxLength);
    /// Whether `typed`, put in at `cursor` of `text` with nothing selected,
    /// would be refused whole by the limit (the same rule as `limitedEdit`).
    Q_INVOKABLE static bool refusesTyped(const QString& text, int cursor, const QString& typed, int maxLength);
    /// The clipboard's text a paste over [selectionStart, selectionEnd) may insert, when the limit
    /// takes only part of it: `cut` says whether it does, `text` is the part that fits. The box
    /// inserts that part itself, so that the paste is one step of its undo history.
    Q_INVOKABLE static QVariantMap pasteThatFits(const QString& text, int selectionStart, int selectionEnd,
                                                 int maxLength);
    /// Replaces [start, end) of a multi-line editor's text with `text` as one step of its undo history.
    /// `document` is the editor's `textDocument`; anything else changes nothing.
    Q_INVOKABLE static void replaceAsOneStep(QObject* document, int start, int end, const QString& text);
    Q_INVOKABLE static QString counterText(const QString& text, int maxLength);
    /// The counter's colour by its level, or the refused colour while the
    /// value it counts is refused.
    Q_INVOKABLE static QColor counterColor(const QString& text, int maxLength, bool isRefused = false);
    // A refused value is marked one way in every field: its box outlined in
    // the danger colour, the refusal's note under it, and the field's
    // counter, where it has one, in the refused colour.
    /// The outline of a field's box: the danger colour while the value it holds is refused.
    Q_INVOKABLE static QColor boxOutlineColor(bool isRefused);
    /// The colour of a refusal's note and of a refused value's counter.
    static QColor refusedColor();
    /// The note of a field whose value is longer than its limit (below 1: no
    /// limit), by the rule the upload judges a listing's texts by: the text,
    /// trimmed, has more user-perceived characters than the limit. Empty for
    /// a value that fits.
    Q_INVOKABLE static QString lengthRefusal(const QString& text, int maxLength);

    Q_INVOKABLE static QString metadataValue(const QString& value);
    Q_INVOKABLE static QString conditionEvidence(const QString& value);
    /// {displayText, accessibilityText, tint}.
    Q_INVOKABLE static QVariantMap confidence(const QString& value);
    /// The set-up of one field. `request` holds fieldName, metadata (a map of
    /// fieldName, aspectMode, allowedValues, maxLength, itemToAspectCardinality;
    /// absent when unknown), allowedValuesOverride, forceChoiceOnly,
    /// showDropdownWhenNoAllowedValues, isLocked and maxLength (absent: none).
    /// The answer: maxLength (-1 for none), offeredValues, isChoiceOnly,
    /// allowsCustomValue, usesDropdown.
    Q_INVOKABLE static QVariantMap savedDraftFieldSetup(const QVariantMap& request);

    /// Where a wheel turn over a multi-line text box leaves the box's scroll
    /// offset: {offset, moves}. The turn moves the box by the device's pixel
    /// delta when it gives one, else by three lines per notch (120 of angle
    /// delta; a positive delta scrolls up), within the box's range. `moves`
    /// false means the box cannot go that way (or has nothing to scroll): the
    /// turn then belongs to the page around the box.
    Q_INVOKABLE static QVariantMap wheelScroll(qreal offset, qreal contentLength, qreal viewportLength, int angleDelta,
                                               int pixelDelta, qreal lineHeight);
    /// Where a scroll area's offset goes when what it holds changes length,
    /// from `contentBefore` to `contentAfter`, in a view `viewportLength`
    /// long: an area that stood at its end (with something to scroll) stays
    /// at its end; any other keeps its offset, within the new range.
    Q_INVOKABLE static qreal offsetAfterContentChange(qreal offset, qreal contentBefore, qreal contentAfter,
                                                      qreal viewportLength);

    /// {isReady, headline, detail, tint} for a draft with these issues.
    Q_INVOKABLE static QVariantMap readinessSummary(const QStringList& issues);
};

} // namespace quendral
