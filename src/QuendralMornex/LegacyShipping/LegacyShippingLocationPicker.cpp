#include "QuendralMornex/LegacyShipping/LegacyShippingLocationPicker.h"

#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

std::string locationRowKey(const LocationOptionsModel::Row& row)
{
    return row.isHeader ? "\x1e" + row.title : row.group + "\x1f" + row.code;
}

} // namespace

int LocationOptionsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LocationOptionsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IsHeaderRole: return row.isHeader;
    case TitleRole: return QString::fromStdString(row.title);
    case CodeRole: return QString::fromStdString(row.code);
    case LabelRole: return QString::fromStdString(row.title);
    case IsSelectedRole: return row.isSelected;
    default: return {};
    }
}

QHash<int, QByteArray> LocationOptionsModel::roleNames() const
{
    return {{IsHeaderRole, "isHeader"},
            {TitleRole, "title"},
            {CodeRole, "code"},
            {LabelRole, "label"},
            {IsSelectedRole, "isSelected"}};
}

void LocationOptionsModel::update(std::vector<Row> rows)
{
    // Rows that stay at the start and at the end are kept as they are; only the
    // stretch between them is removed and inserted, and kept rows whose tick
    // changed are reported as changed.
    std::size_t prefix = 0;
    while (prefix < rows_.size() && prefix < rows.size() &&
           locationRowKey(rows_[prefix]) == locationRowKey(rows[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < rows_.size() - prefix && suffix < rows.size() - prefix &&
           locationRowKey(rows_[rows_.size() - 1 - suffix]) == locationRowKey(rows[rows.size() - 1 - suffix]))
        ++suffix;

    const std::size_t oldEnd = rows_.size() - suffix;
    if (oldEnd > prefix) {
        beginRemoveRows({}, static_cast<int>(prefix), static_cast<int>(oldEnd - 1));
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                    rows_.begin() + static_cast<std::ptrdiff_t>(oldEnd));
        endRemoveRows();
    }
    const std::size_t newEnd = rows.size() - suffix;
    if (newEnd > prefix) {
        beginInsertRows({}, static_cast<int>(prefix), static_cast<int>(newEnd - 1));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(prefix),
                     rows.begin() + static_cast<std::ptrdiff_t>(prefix),
                     rows.begin() + static_cast<std::ptrdiff_t>(newEnd));
        endInsertRows();
    }
    for (std::size_t position = 0; position < rows_.size(); ++position) {
        if (rows_[position] == rows[position]) continue;
        rows_[position] = std::move(rows[position]);
        const QModelIndex changed = index(static_cast<int>(position));
        emit dataChanged(changed, changed);
    }
}

int SelectedLocationsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(chips_.size());
}

QVariant SelectedLocationsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Chip& chip = chips_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case CodeRole: return QString::fromStdString(chip.code);
    case LabelRole: return QString::fromStdString(chip.label);
    default: return {};
    }
}

QHash<int, QByteArray> SelectedLocationsModel::roleNames() const { return {{CodeRole, "code"}, {LabelRole, "label"}}; }

void SelectedLocationsModel::reset(std::vector<Chip> chips)
{
    if (chips == chips_) return;
    beginResetModel();
    chips_ = std::move(chips);
    endResetModel();
}

LegacyShippingLocationPicker::LegacyShippingLocationPicker(QObject* parent) : QObject(parent)
{
    rebuildRules();
    refreshSelection();
    refreshOptions();
}

LegacyShippingLocationPicker::~LegacyShippingLocationPicker() = default;

void LegacyShippingLocationPicker::setTitle(const QString& title)
{
    if (title == title_) return;
    title_ = title;
    emit titleChanged();
}

void LegacyShippingLocationPicker::setText(const QString& text)
{
    if (text == text_) return;
    text_ = text;
    emit textChanged();
    refreshSelection();
    refreshOptions();
}

void LegacyShippingLocationPicker::setPlaceholder(const QString& placeholder)
{
    if (placeholder == placeholder_) return;
    placeholder_ = placeholder;
    emit placeholderChanged();
    emit selectionChanged();
}

void LegacyShippingLocationPicker::setPurpose(Purpose purpose)
{
    if (purpose == purpose_) return;
    purpose_ = purpose;
    emit purposeChanged();
    rebuildRules();
    refreshSelection();
    refreshOptions();
}

void LegacyShippingLocationPicker::setHelperText(const QString& helperText)
{
    if (helperText == helperText_) return;
    helperText_ = helperText;
    emit helperTextChanged();
}

void LegacyShippingLocationPicker::setListingShipToLocations(const QStringList& locations)
{
    if (locations == listingShipToLocations_) return;
    listingShipToLocations_ = locations;
    emit listingShipToLocationsChanged();
    rebuildRules();
    refreshOptions();
}

void LegacyShippingLocationPicker::setPickerPresented(bool presented)
{
    if (presented == isPickerPresented_) return;
    isPickerPresented_ = presented;
    emit isPickerPresentedChanged();
}

void LegacyShippingLocationPicker::setSearchText(const QString& searchText)
{
    if (searchText == searchText_) return;
    searchText_ = searchText;
    emit searchTextChanged();
    refreshOptions();
}

QString LegacyShippingLocationPicker::selectedSummary() const
{
    return QString::fromStdString(rules_->selectedSummary(text_.toStdString(), placeholder_.toStdString()));
}

QString LegacyShippingLocationPicker::fieldCountText() const
{
    return QString::fromStdString(LegacyShippingLocationPickerRules::fieldCountText(selection_.size()));
}

QString LegacyShippingLocationPicker::selectedCountText() const
{
    return QString::fromStdString(LegacyShippingLocationPickerRules::selectedCountText(selection_.size()));
}

void LegacyShippingLocationPicker::togglePicker() { setPickerPresented(!isPickerPresented_); }

void LegacyShippingLocationPicker::done() { setPickerPresented(false); }

void LegacyShippingLocationPicker::clear() { write(rules_->writtenText({})); }

void LegacyShippingLocationPicker::toggleRow(int row)
{
    if (row < 0 || row >= static_cast<int>(rowOptions_.size())) return;
    if (optionRows_.rows()[static_cast<std::size_t>(row)].isHeader) return;
    write(rules_->toggle(text_.toStdString(), rowOptions_[static_cast<std::size_t>(row)]));
}

void LegacyShippingLocationPicker::removeValue(const QString& code)
{
    write(rules_->removeValue(text_.toStdString(), code.toStdString()));
}

void LegacyShippingLocationPicker::write(const std::string& text)
{
    // The caller stores the text; the lists follow once it has.
    const QString written = QString::fromStdString(text);
    if (written != text_) emit textEdited(written);
}

void LegacyShippingLocationPicker::rebuildRules()
{
    std::vector<std::string> bounds;
    bounds.reserve(static_cast<std::size_t>(listingShipToLocations_.size()));
    for (const QString& location : listingShipToLocations_) bounds.push_back(location.toStdString());
    const auto purpose = purpose_ == Exclude ? LegacyShippingLocationPickerRules::Purpose::exclude
                                             : LegacyShippingLocationPickerRules::Purpose::shipTo;
    rules_ = std::make_unique<LegacyShippingLocationPickerRules>(purpose, std::move(bounds));
}

void LegacyShippingLocationPicker::refreshSelection()
{
    const std::string text = text_.toStdString();
    selection_ = rules_->selection(text);
    std::vector<SelectedLocationsModel::Chip> chips;
    chips.reserve(selection_.size());
    for (const auto& code : selection_) {
        chips.push_back({code, EbayLegacyShippingLocationCatalog::pickerLabel(code, rules_->purpose())});
    }
    chips_.reset(std::move(chips));
    emit selectionChanged();
}

void LegacyShippingLocationPicker::refreshOptions()
{
    const std::string text = text_.toStdString();
    const bool hadMatches = hasMatches();
    std::vector<LocationOptionsModel::Row> rows;
    std::vector<LegacyShippingLocationPickerRules::Option> rowOptions;
    for (auto& group : rules_->groupedFilteredOptions(text, searchText_.toStdString())) {
        rows.push_back({true, text::uppercased(group.title), {}, group.title, false});
        rowOptions.emplace_back();
        for (auto& option : group.options) {
            const bool selected = LegacyShippingLocationPickerRules::isSelectedIn(selection_, option);
            rows.push_back({false, option.label, option.code, option.group, selected});
            rowOptions.push_back(std::move(option));
        }
    }
    rowOptions_ = std::move(rowOptions);
    optionRows_.update(std::move(rows));
    if (hadMatches != hasMatches()) emit optionsChanged();
}

} // namespace quendral
