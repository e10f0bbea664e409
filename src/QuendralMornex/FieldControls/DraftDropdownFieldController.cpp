#include "QuendralMornex/FieldControls/DraftDropdownFieldController.h"

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"

namespace quendral {

int DraftDropdownOptionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(options_.size());
}

QVariant DraftDropdownOptionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case TitleRole: return QString::fromStdString(options_[row]);
    case IsSelectedRole: return bool(selected_[row]);
    default: return {};
    }
}

QHash<int, QByteArray> DraftDropdownOptionListModel::roleNames() const
{
    return {{TitleRole, "title"}, {IsSelectedRole, "isSelected"}};
}

void DraftDropdownOptionListModel::reset(std::vector<std::string> options, const std::string& value)
{
    std::vector<bool> selected;
    selected.reserve(options.size());
    // The value is compared untrimmed: " Red" marks no row.
    for (const std::string& option : options) selected.push_back(text::equalsCaseInsensitive(option, value));
    if (options == options_ && selected == selected_) return;
    beginResetModel();
    options_ = std::move(options);
    selected_ = std::move(selected);
    endResetModel();
}

DraftDropdownFieldController::DraftDropdownFieldController(QObject* parent) : QObject(parent) {}

void DraftDropdownFieldController::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    emit textChanged();
    refreshOptions();
}

void DraftDropdownFieldController::setRawAllowedValues(const QStringList& values)
{
    if (values == rawAllowedValues_) return;
    rawAllowedValues_ = values;
    // Read once per list, not per keystroke.
    std::vector<std::string> raw;
    raw.reserve(static_cast<std::size_t>(values.size()));
    for (const QString& value : values) raw.push_back(value.toStdString());
    prepared_ = DraftEditorSuggestionCoordinator::PreparedOptions(raw);
    emit rawAllowedValuesChanged();
    refreshOptions();
}

void DraftDropdownFieldController::setAllowsCustomValue(bool allows)
{
    if (allows == allowsCustomValue_) return;
    allowsCustomValue_ = allows;
    emit allowsCustomValueChanged();
    refreshOptions();
}

void DraftDropdownFieldController::setExpanded(bool expanded)
{
    if (expanded == isExpanded_) return;
    isExpanded_ = expanded;
    emit isExpandedChanged();
    handleExpansionChange();
}

void DraftDropdownFieldController::handleExpansionChange()
{
    if (isExpanded_) {
        setSearchText(QString::fromStdString(text::trimmed(text_.toStdString())));
        // The search field exists only after the redraw the opening causes.
        if (!allowsCustomValue_ && !rawAllowedValues_.isEmpty()) emit searchFieldFocusRequested();
    } else {
        setSearchText(QString());
    }
    refreshOptions();
}

void DraftDropdownFieldController::setSearchText(const QString& text)
{
    if (text == searchText_) return;
    searchText_ = text;
    emit searchTextChanged();
    refreshOptions();
}

bool DraftDropdownFieldController::hasValue() const { return !text::isBlank(text_.toStdString()); }

bool DraftDropdownFieldController::showsSearchField() const
{
    return !allowsCustomValue_ && isExpanded_ && !rawAllowedValues_.isEmpty();
}

bool DraftDropdownFieldController::showsClearSelection() const
{
    return isExpanded_ && !allowsCustomValue_ && !rawAllowedValues_.isEmpty() && hasValue();
}

QString DraftDropdownFieldController::message() const
{
    if (!isExpanded_) return {};
    if (rawAllowedValues_.isEmpty()) return QStringLiteral("No eBay values are available for this field.");
    if (options_.rowCount() > 0) return {};
    return allowsCustomValue_
               ? QStringLiteral("No matching eBay values. Keep typing to use a custom value.")
               : QStringLiteral("No matching eBay values. Choose a listed value to keep this field valid.");
}

QString DraftDropdownFieldController::footer() const
{
    // Only a list the limit cut asks for a narrower query.
    if (!isExpanded_ || !isCut_) return {};
    return QStringLiteral("Showing up to %1 matches. Type to narrow results.").arg(displayLimit);
}

void DraftDropdownFieldController::refreshOptions()
{
    DraftEditorSuggestionCoordinator::ShownOptions shown;
    // A closed dropdown filters nothing.
    if (isExpanded_) {
        const QString& query = allowsCustomValue_ ? text_ : searchText_;
        shown = DraftEditorSuggestionCoordinator::shownOptions(prepared_, query.toStdString(), displayLimit);
    }
    isCut_ = shown.isCut;
    options_.reset(std::move(shown.values), text_.toStdString());
    emit listChanged();
}

void DraftDropdownFieldController::setValue(const QString& text)
{
    setText(text);
    emit valueEdited(text);
}

void DraftDropdownFieldController::openDropdown()
{
    if (allowsCustomValue_ || isExpanded_) return;
    emit markInteraction();
    setSearchText(QString::fromStdString(text::trimmed(text_.toStdString())));
    emit expansionToggleRequested();
}

void DraftDropdownFieldController::toggleExpansion()
{
    emit markInteraction();
    if (!isExpanded_) setSearchText(QString::fromStdString(text::trimmed(text_.toStdString())));
    emit expansionToggleRequested();
}

void DraftDropdownFieldController::commitSelection()
{
    const auto match = DraftEditorSuggestionCoordinator::matchingOption(prepared_, searchText_.toStdString());
    if (!match) return;
    const QString value = QString::fromStdString(*match);
    // Closed before the value is stored: storing it may make the row anew.
    emit collapseRequested();
    setValue(value);
}

void DraftDropdownFieldController::pick(int row)
{
    if (row < 0 || row >= options_.rowCount()) return;
    emit markInteraction();
    const QString value = QString::fromStdString(options_.options()[static_cast<std::size_t>(row)]);
    emit collapseRequested();
    setValue(value);
}

void DraftDropdownFieldController::clearSelection()
{
    emit markInteraction();
    emit collapseRequested();
    setValue(QString());
    setSearchText(QString());
}

void DraftDropdownFieldController::clear()
{
    if (isExpanded_) emit markInteraction();
    setValue(QString());
    setSearchText(QString());
    if (isExpanded_) emit collapseRequested();
}

void DraftDropdownFieldController::editingChanged(bool editing)
{
    if (!allowsCustomValue_) return;
    if (editing) {
        emit markInteraction();
        // Every entry handed over counts, blanks and repeats included.
        if (!isExpanded_ &&
            static_cast<std::size_t>(rawAllowedValues_.size()) <= SavedDraftFieldEditorRules::autoOpenAllowedValueLimit)
            emit expansionToggleRequested();
    } else if (isExpanded_) {
        emit collapseRequested();
    }
}

void DraftDropdownFieldController::edit(const QString& text)
{
    if (text == text_) return;
    setValue(text);
}

bool DraftDropdownFieldController::escape()
{
    if (!isExpanded_) return false;
    emit collapseRequested();
    return true;
}

void DraftDropdownFieldController::focusLeft()
{
    if (isExpanded_) emit collapseRequested();
}

} // namespace quendral
