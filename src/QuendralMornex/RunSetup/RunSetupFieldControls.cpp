/*
 * Connects the run setup's QML controls to the field control rules and to the shell state that
 * holds the open dropdown. Opening and closing follow one path: the current state is read from the
 * shell, a rule computes the next one, and storeDropdownState() writes it back. The shell's change
 * signal then leads to dropdownStateChanged, on which QML reads the key again. The remaining
 * methods keep no state and only convert between Qt and standard types around a rule.
 */
#include "QuendralMornex/RunSetup/RunSetupFieldControls.h"

#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

namespace quendral {

namespace {

namespace Rules = RunSetupFieldControlRules;

QString fieldControlText(const std::string& text) { return QString::fromStdString(text); }

// The key names are what QML looks up, so renaming one here without the QML gives undefined there
// and no compile error.
QVariantMap dropdownSettingsMap(const Rules::DropdownSettings& settings)
{
    return {{QStringLiteral("emptyOptionsMessage"), fieldControlText(settings.emptyOptionsMessage)},
            {QStringLiteral("emptyMatchesMessage"), fieldControlText(settings.emptyMatchesMessage)},
            {QStringLiteral("countLabel"), fieldControlText(settings.countLabel)},
            {QStringLiteral("expandedHelpText"), fieldControlText(settings.expandedHelpText)},
            {QStringLiteral("collapsedHelpText"), fieldControlText(settings.collapsedHelpText)},
            {QStringLiteral("horizontalPadding"), settings.horizontalPadding},
            {QStringLiteral("verticalPadding"), settings.verticalPadding},
            {QStringLiteral("iconDimension"), settings.iconDimension}};
}

} // namespace

RunSetupFieldControls::RunSetupFieldControls(MainViewState& viewState, QObject* parent)
    : QObject(parent), viewState_(viewState)
{
    // The shell state holds more than the dropdown, so the previous and current values are
    // compared and unrelated changes emit nothing. Passing `this` as the context drops the
    // connection when the controls are destroyed.
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        if (now.expandedRunSetupDropdownFieldName != previous.expandedRunSetupDropdownFieldName ||
            now.suppressNextRunSetupDropdownAutoCollapse != previous.suppressNextRunSetupDropdownAutoCollapse) {
            emit dropdownStateChanged();
        }
    });
}

Rules::DropdownState RunSetupFieldControls::dropdownState() const
{
    const ShellViewState& state = viewState_.shellState();
    return {.expandedFieldName = state.expandedRunSetupDropdownFieldName,
            .suppressNextAutoCollapse = state.suppressNextRunSetupDropdownAutoCollapse};
}

QString RunSetupFieldControls::expandedDropdownKey() const
{
    // No open dropdown is told to QML as an empty string, so a real field key must not be empty,
    // or it would look the same as closed.
    return fieldControlText(dropdownState().expandedFieldName.value_or(std::string()));
}

QVariantMap RunSetupFieldControls::selectionSettings() { return dropdownSettingsMap(Rules::selectionFieldSettings()); }

QVariantMap RunSetupFieldControls::taxonomySettings() { return dropdownSettingsMap(Rules::taxonomyFieldSettings()); }

QString RunSetupFieldControls::selectionFieldKey(const QString& title, const QString& dropdownKey)
{
    // The key needs a named string because the optional below holds only a view into it, which
    // must stay valid during the call.
    const std::string key = dropdownKey.toStdString();
    // isEmpty() is true for a null QString as well, so leaving the argument out and passing ""
    // both take the key from the title. A dropdownKey of "policy" is passed on as given.
    return fieldControlText(Rules::selectionFieldKey(
        title.toStdString(), dropdownKey.isEmpty() ? std::nullopt : std::optional<std::string_view>(key)));
}

QString RunSetupFieldControls::taxonomyFieldKey(const QString& title)
{
    return fieldControlText(Rules::taxonomyFieldKey(title.toStdString()));
}

void RunSetupFieldControls::storeDropdownState(const Rules::DropdownState& state)
{
    // Key and suppress flag are written in the same update because the rules compute them as a
    // pair; storing only one would leave a mix of the old and new state.
    viewState_.updateShellState([&](ShellViewState& shell) {
        shell.expandedRunSetupDropdownFieldName = state.expandedFieldName;
        shell.suppressNextRunSetupDropdownAutoCollapse = state.suppressNextAutoCollapse;
    });
}

void RunSetupFieldControls::toggleDropdown(const QString& fieldKey)
{
    // The key must be the one the control got from selectionFieldKey() or taxonomyFieldKey(),
    // since it is compared with the stored key. With "a" open, toggling "a" closes it, while
    // toggling "b" leaves only "b" open.
    storeDropdownState(Rules::toggledDropdown(dropdownState(), fieldKey.toStdString()));
}

void RunSetupFieldControls::collapseDropdown(const QString& fieldKey)
{
    storeDropdownState(Rules::collapsedDropdown(dropdownState(), fieldKey.toStdString()));
}

// The tap carries no field key: the rule decides from the open key and the suppress flag alone, so
// it needs the whole state.
void RunSetupFieldControls::handleSheetTap() { storeDropdownState(Rules::afterSheetTap(dropdownState())); }

QVariantList RunSetupFieldControls::taxonomyOptions(const QStringList& allowedValues)
{
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(allowedValues.size()));
    for (const QString& value : allowedValues) values.push_back(value.toStdString());
    QVariantList options;
    // The rule cleans the values, so the options need not line up with allowedValues by index;
    // callers should go by the value entry.
    for (const SearchableSelectionOption& option : Rules::taxonomyOptions(values)) {
        options << QVariantMap{{QStringLiteral("value"), fieldControlText(option.value)},
                               {QStringLiteral("label"), fieldControlText(option.label)}};
    }
    return options;
}

QString RunSetupFieldControls::taxonomySelectionLabel(const QString& storedText)
{
    return fieldControlText(Rules::taxonomySelectionLabel(storedText.toStdString()));
}

bool RunSetupFieldControls::taxonomyShowsClearButton(const QString& storedText)
{
    return Rules::taxonomyShowsClearButton(storedText.toStdString());
}

bool RunSetupFieldControls::showsClearButton(bool hasClearAction, const QString& selectionLabel)
{
    return Rules::showsClearButton(hasClearAction, selectionLabel.toStdString());
}

QVariantMap RunSetupFieldControls::lockedFieldBox(const QString& selectionLabel, const QString& lockedMessage)
{
    const Rules::ReadOnlyBox box = Rules::lockedFieldBox(selectionLabel.toStdString(), lockedMessage.toStdString());
    return {{QStringLiteral("text"), fieldControlText(box.text)}, {QStringLiteral("isMuted"), box.isMuted}};
}

bool RunSetupFieldControls::booleanFieldIsOn(const QString& storedText)
{
    return Rules::booleanFieldIsOn(storedText.toStdString());
}

QString RunSetupFieldControls::booleanFieldPressedValue(const QString& storedText)
{
    // Only computes the text that a press should store. Nothing is written here, so the caller has
    // to pass the result to its own write action.
    return fieldControlText(Rules::booleanFieldPressedValue(storedText.toStdString()));
}

QString RunSetupFieldControls::amountKeystrokeText(const QString& text)
{
    return fieldControlText(DraftFieldInputRules::typedAmountKeystrokeText(text.toStdString()));
}

} // namespace quendral
