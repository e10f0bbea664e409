#pragma once
// The run setup form's field controls as their QML sees them: which
// searchable dropdown of the form is open (one at most, its key in the shell
// state), the requests that open and close one, the sheet's tap that closes
// it, and the small readings of the selection, taxonomy, yes-or-no and picker
// fields (RunSetupFieldControlRules). The controls hold no values of their
// own: every value is the caller's, written through the caller's actions.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/RunSetup/RunSetupFieldControlRules.h"

namespace quendral {

class MainViewState;

class RunSetupFieldControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup field controls.")

    /// The key of the open dropdown; "" when all are closed.
    Q_PROPERTY(QString expandedDropdownKey READ expandedDropdownKey NOTIFY dropdownStateChanged)
    Q_PROPERTY(bool suppressesNextAutoCollapse READ suppressesNextAutoCollapse NOTIFY dropdownStateChanged)
    /// The texts and sizes of each kind of dropdown: emptyOptionsMessage,
    /// emptyMatchesMessage, countLabel, expandedHelpText, collapsedHelpText,
    /// horizontalPadding, verticalPadding, iconDimension.
    Q_PROPERTY(QVariantMap selectionSettings READ selectionSettings CONSTANT)
    Q_PROPERTY(QVariantMap taxonomySettings READ taxonomySettings CONSTANT)

public:
    /// `viewState` outlives the controls.
    explicit RunSetupFieldControls(MainViewState& viewState, QObject* parent = nullptr);

    RunSetupFieldControlRules::DropdownState dropdownState() const;
    QString expandedDropdownKey() const;
    bool suppressesNextAutoCollapse() const { return dropdownState().suppressNextAutoCollapse; }
    static QVariantMap selectionSettings();
    static QVariantMap taxonomySettings();

    /// `dropdownKey` when it is not empty, else "selection|" and the title's key.
    Q_INVOKABLE static QString selectionFieldKey(const QString& title, const QString& dropdownKey = QString());
    Q_INVOKABLE static QString taxonomyFieldKey(const QString& title);

    /// Opens the named dropdown, or closes it when it is the open one; any other closes.
    Q_INVOKABLE void toggleDropdown(const QString& fieldKey);
    /// Closes the named dropdown when it is the open one.
    Q_INVOKABLE void collapseDropdown(const QString& fieldKey);
    /// A tap anywhere in the run setup sheet.
    Q_INVOKABLE void handleSheetTap();

    /// The allowed values as options, cleaned (each its own value and label).
    Q_INVOKABLE static QVariantList taxonomyOptions(const QStringList& allowedValues);
    Q_INVOKABLE static QString taxonomySelectionLabel(const QString& storedText);
    Q_INVOKABLE static bool taxonomyShowsClearButton(const QString& storedText);
    Q_INVOKABLE static bool showsClearButton(bool hasClearAction, const QString& selectionLabel);
    /// {text, isMuted}: the locked field's label, else its message in the muted colour.
    Q_INVOKABLE static QVariantMap lockedFieldBox(const QString& selectionLabel, const QString& lockedMessage);
    Q_INVOKABLE static bool booleanFieldIsOn(const QString& storedText);
    /// "false" when the field is on, "true" otherwise.
    Q_INVOKABLE static QString booleanFieldPressedValue(const QString& storedText);
    /// What an amount field keeps on screen while the seller types: digits,
    /// points and commas as typed ("12," stays until its decimals come).
    Q_INVOKABLE static QString amountKeystrokeText(const QString& text);

signals:
    void dropdownStateChanged();

private:
    void storeDropdownState(const RunSetupFieldControlRules::DropdownState& state);

    MainViewState& viewState_;
};

} // namespace quendral
