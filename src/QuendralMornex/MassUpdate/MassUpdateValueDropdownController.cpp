#include "QuendralMornex/MassUpdate/MassUpdateValueDropdownController.h"

#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionSectionRules.h"

namespace quendral {

MassUpdateValueDropdownController::MassUpdateValueDropdownController(QObject* parent) : QObject(parent) {}

void MassUpdateValueDropdownController::setDropdowns(MassUpdateDropdowns* dropdowns)
{
    if (dropdowns == dropdowns_) return;
    disconnect(keyConnection_);
    disconnect(textsConnection_);
    disconnect(rowsConnection_);
    dropdowns_ = dropdowns;
    if (dropdowns_) {
        const auto refresh = [this] { this->refresh(); };
        keyConnection_ = connect(dropdowns_, &MassUpdateDropdowns::expandedKeyChanged, this, refresh);
        textsConnection_ = connect(dropdowns_, &MassUpdateDropdowns::searchTextsChanged, this, refresh);
        rowsConnection_ = connect(dropdowns_->options(), &QAbstractItemModel::modelReset, this, refresh);
    }
    emit inputsChanged();
    refresh();
}

QString MassUpdateValueDropdownController::searchText() const
{
    if (!dropdowns_) return {};
    return dropdowns_->searchText(dropdownKey_, QString::fromStdString(presentation_.selectionText));
}

void MassUpdateValueDropdownController::setSearchText(const QString& text)
{
    if (dropdowns_) dropdowns_->setSearchText(dropdownKey_, text);
}

MassUpdateValueDropdownController::Tone MassUpdateValueDropdownController::displayTone() const
{
    switch (presentation_.displayTone) {
    case MassUpdateDropdownRules::DisplayTone::ink: return Tone::Ink;
    case MassUpdateDropdownRules::DisplayTone::danger: return Tone::Danger;
    case MassUpdateDropdownRules::DisplayTone::muted: break;
    }
    return Tone::Muted;
}

QString MassUpdateValueDropdownController::message() const
{
    switch (listContent_) {
    case MassUpdateDropdownRules::ListContent::noValuesMessage:
        return QString::fromUtf8(MassUpdateDropdownRules::noValuesMessage);
    case MassUpdateDropdownRules::ListContent::noMatchesMessage:
        return QString::fromUtf8(MassUpdateDropdownRules::noMatchesMessage);
    case MassUpdateDropdownRules::ListContent::hidden:
    case MassUpdateDropdownRules::ListContent::entries: break;
    }
    return {};
}

void MassUpdateValueDropdownController::refresh()
{
    const std::string value = value_.toStdString();
    if (kind_ == Kind::ConditionField) {
        presentation_ = MassUpdateConditionSectionRules::fieldDropdownPresentation({.isRequired = isRequired_}, value);
    } else {
        const std::string selection = selectionText_.toStdString();
        const std::string placeholder = placeholder_.toStdString();
        const std::string clearText = clearSelectionDisplayText_.toStdString();
        presentation_ = MassUpdateDropdownRules::valueDropdownPresentation(
            {.value = value,
             .selectionText = selection,
             .hasOptions = hasOptions_,
             .isEnabled = isEnabled_,
             .allowChoiceOnlyWhenNoSuggestions = allowChoiceOnlyWhenNoSuggestions_,
             .clearSelectionRequested = clearRequested_,
             .placeholder = placeholder,
             .clearSelectionDisplayText = clearText});
    }
    const bool wasShowingSearchField = showsSearchField();
    isExpanded_ = dropdowns_ && dropdowns_->isExpanded(dropdownKey_.toStdString());
    // The sheet's list holds the open dropdown's found options.
    const bool hasMatches = isExpanded_ && dropdowns_->optionRows().rowCount() > 0;
    listContent_ = MassUpdateDropdownRules::listContent(isExpanded_, hasOptions_, hasMatches);
    emit presentationChanged();
    if (showsSearchField() && !wasShowingSearchField) emit searchFieldFocusRequested();
}

void MassUpdateValueDropdownController::tapBox()
{
    if (dropdowns_) {
        dropdowns_->tapBox(dropdownKey_, QString::fromStdString(presentation_.seedText), presentation_.mayOpen);
    }
}

void MassUpdateValueDropdownController::pressChevron()
{
    if (dropdowns_ && presentation_.mayOpen) {
        dropdowns_->pressChevron(dropdownKey_, QString::fromStdString(presentation_.seedText));
    }
}

void MassUpdateValueDropdownController::searchEditingChanged(bool isEditing)
{
    if (dropdowns_) dropdowns_->searchEditingChanged(dropdownKey_, isEditing);
}

void MassUpdateValueDropdownController::commitSearch()
{
    if (dropdowns_) dropdowns_->chooseSearchMatch(dropdownKey_);
}

void MassUpdateValueDropdownController::choose(const QString& value, const QString& label)
{
    if (dropdowns_) dropdowns_->chooseOption(dropdownKey_, value, label);
}

void MassUpdateValueDropdownController::chooseClear()
{
    if (dropdowns_) dropdowns_->chooseClear(dropdownKey_);
}

bool MassUpdateValueDropdownController::escape()
{
    if (!dropdowns_ || !isExpanded_) return false;
    // Closing is what the search field's losing the focus does.
    dropdowns_->searchEditingChanged(dropdownKey_, false);
    return true;
}

} // namespace quendral
