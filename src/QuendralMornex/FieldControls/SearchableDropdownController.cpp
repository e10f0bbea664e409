#include "QuendralMornex/FieldControls/SearchableDropdownController.h"

#include <QVariantMap>

namespace quendral {

namespace {

QString searchableDropdownText(const std::string& text) { return QString::fromStdString(text); }

SearchableSelectionOption searchableOptionFromVariant(const QVariant& variant)
{
    if (variant.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = variant.toMap();
        return {.value = map.value(QStringLiteral("value")).toString().toStdString(),
                .label = map.value(QStringLiteral("label")).toString().toStdString()};
    }
    const std::string text = variant.toString().toStdString();
    return {.value = text, .label = text};
}

} // namespace

std::vector<SearchableSelectionOption> searchableOptionsFromVariants(const QVariantList& options)
{
    std::vector<SearchableSelectionOption> list;
    list.reserve(static_cast<std::size_t>(options.size()));
    for (const QVariant& option : options) list.push_back(searchableOptionFromVariant(option));
    return list;
}

QVariantList searchableOptionVariants(const std::vector<SearchableSelectionOption>& options)
{
    QVariantList list;
    for (const auto& option : options) {
        list << QVariantMap{{QStringLiteral("value"), searchableDropdownText(option.value)},
                            {QStringLiteral("label"), searchableDropdownText(option.label)}};
    }
    return list;
}

int SearchableOptionListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant SearchableOptionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ValueRole: return searchableDropdownText(row.option.value);
    case LabelRole: return searchableDropdownText(row.option.label);
    case IsSelectedRole: return row.isSelected;
    default: return {};
    }
}

QHash<int, QByteArray> SearchableOptionListModel::roleNames() const
{
    return {{ValueRole, "value"}, {LabelRole, "label"}, {IsSelectedRole, "isSelected"}};
}

void SearchableOptionListModel::reset(std::vector<Row> rows)
{
    if (rows == rows_) return;
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

SearchableDropdownController::SearchableDropdownController(QObject* parent) : QObject(parent) {}

void SearchableDropdownController::setOptions(const QVariantList& options)
{
    if (options == optionsList_) return;
    setOptionList(searchableOptionsFromVariants(options));
    optionsList_ = options;
}

void SearchableDropdownController::setOptionList(std::vector<SearchableSelectionOption> options)
{
    if (options == prepared_.options()) return;
    // Keys and search forms are made once per list, not per keystroke.
    prepared_ = SearchableSelectionFilter::PreparedOptions(std::move(options));
    optionsList_ = searchableOptionVariants(prepared_.options());
    emit optionsChanged();
    refreshRows();
}

void SearchableDropdownController::setSelectionLabel(const QString& label)
{
    if (label == selectionLabel_) return;
    selectionLabel_ = label;
    emit selectionChanged();
    refreshRows();
}

void SearchableDropdownController::setSelectedValue(const QString& value)
{
    if (value == selectedValue_) return;
    selectedValue_ = value;
    emit selectionChanged();
    refreshRows();
}

void SearchableDropdownController::setPlaceholder(const QString& placeholder)
{
    if (placeholder == placeholder_) return;
    placeholder_ = placeholder;
    emit placeholderChanged();
    emit selectionChanged();
}

void SearchableDropdownController::setExpanded(bool expanded)
{
    if (expanded == isExpanded_) return;
    isExpanded_ = expanded;
    emit isExpandedChanged();
    setSearchText(QString());
    refreshRows();
    if (isExpanded_) {
        requestFocusIfNeeded();
    } else {
        emit searchFieldFocusReleased();
    }
}

void SearchableDropdownController::setSearchText(const QString& text)
{
    if (text == searchText_) return;
    searchText_ = text;
    emit searchTextChanged();
    refreshRows();
}

QString SearchableDropdownController::message() const
{
    if (!isExpanded_) return {};
    if (!hasOptions()) return emptyOptionsMessage_;
    if (rows_.rowCount() == 0) return emptyMatchesMessage_;
    return {};
}

QString SearchableDropdownController::countNote() const
{
    if (!isExpanded_ || rows_.rowCount() == 0) return {};
    const auto note = SearchableSelectionFilter::countNote(rows_.rows().size(), prepared_.size(),
                                                           countLabel_.toStdString());
    return note ? searchableDropdownText(*note) : QString();
}

void SearchableDropdownController::refreshRows()
{
    std::vector<SearchableOptionListModel::Row> rows;
    // A closed dropdown lists nothing and filters nothing.
    if (isExpanded_) {
        const std::string value = selectedValue_.toStdString();
        const std::string label = selectionLabel_.toStdString();
        for (const std::size_t index :
             SearchableSelectionFilter::filteredOptionIndices(prepared_, searchText_.toStdString())) {
            const SearchableSelectionOption& option = prepared_.options()[index];
            rows.push_back({option, SearchableSelectionFilter::matchesSelection(option, value, label)});
        }
    }
    rows_.reset(std::move(rows));
    emit listChanged();
}

void SearchableDropdownController::requestFocusIfNeeded()
{
    // The search box exists only after the redraw that the opening causes.
    if (hasOptions()) emit searchFieldFocusRequested();
}

void SearchableDropdownController::appeared()
{
    if (isExpanded_) requestFocusIfNeeded();
}

void SearchableDropdownController::tapField()
{
    if (isExpanded_) return;
    setSearchText(QString());
    emit toggleExpansionRequested();
}

void SearchableDropdownController::pressChevron()
{
    if (!isExpanded_) setSearchText(QString());
    emit toggleExpansionRequested();
}

void SearchableDropdownController::commitSelection()
{
    const auto match = SearchableSelectionFilter::matchingOptionIndex(prepared_, searchText_.toStdString());
    if (!match) return;
    pick(prepared_.options()[*match]);
}

void SearchableDropdownController::choose(int row)
{
    if (row < 0 || row >= rows_.rowCount()) return;
    pick(rows_.rows()[static_cast<std::size_t>(row)].option);
}

void SearchableDropdownController::pick(SearchableSelectionOption option)
{
    const QString value = searchableDropdownText(option.value);
    // Closed before the choice is handed on: a choice may rebuild the form
    // around this field (a condition that brings fields of its own), and the
    // field made anew must not open under the owner's open key.
    setSearchText(QString());
    emit collapseRequested();
    emit optionChosen(value);
}

bool SearchableDropdownController::escape()
{
    if (!isExpanded_) return false;
    emit collapseRequested();
    return true;
}

void SearchableDropdownController::focusLeft()
{
    if (isExpanded_) emit collapseRequested();
}

} // namespace quendral
