#pragma once
// The legacy shipping location picker: a list of ship-to, destination or
// excluded locations that the caller owns as text (one location per line),
// shown as a summary field with chips and chosen in a searchable popover of
// grouped, ticked options. The picker never keeps a selection of its own: every
// list and line follows the bound text, and an edit is handed back through
// textEdited for the caller to store.

#include <QAbstractListModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftEditing/LegacyShippingLocationPickerRules.h"

namespace quendral {

/// The popover's rows: each group's header, then its options, in the order
/// the search and grouping give. A change keeps the rows that stay, so the
/// list does not jump back to its top when an option is ticked.
class LocationOptionsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IsHeaderRole = Qt::UserRole + 1, TitleRole, CodeRole, LabelRole, IsSelectedRole };

    struct Row {
        bool isHeader = false;
        /// The group's title, upper-cased, for a header; the option's label otherwise.
        std::string title;
        /// Empty for a header.
        std::string code;
        std::string group;
        bool isSelected = false;

        friend bool operator==(const Row&, const Row&) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(std::vector<Row> rows);
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
};

/// The chips: one per chosen location, in the list's order.
class SelectedLocationsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { CodeRole = Qt::UserRole + 1, LabelRole };

    struct Chip {
        std::string code;
        std::string label;

        friend bool operator==(const Chip&, const Chip&) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(std::vector<Chip> chips);

private:
    std::vector<Chip> chips_;
};

class LegacyShippingLocationPicker : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
    Q_PROPERTY(Purpose purpose READ purpose WRITE setPurpose NOTIFY purposeChanged)
    Q_PROPERTY(QString helperText READ helperText WRITE setHelperText NOTIFY helperTextChanged)
    Q_PROPERTY(QStringList listingShipToLocations READ listingShipToLocations WRITE setListingShipToLocations NOTIFY
                   listingShipToLocationsChanged)
    Q_PROPERTY(bool isPickerPresented READ isPickerPresented WRITE setPickerPresented NOTIFY isPickerPresentedChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)

    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSummary READ selectedSummary NOTIFY selectionChanged)
    /// The field's second line.
    Q_PROPERTY(QString fieldCountText READ fieldCountText NOTIFY selectionChanged)
    /// The popover header's count line, "0 selected" included.
    Q_PROPERTY(QString selectedCountText READ selectedCountText NOTIFY selectionChanged)
    Q_PROPERTY(bool hasMatches READ hasMatches NOTIFY optionsChanged)
    Q_PROPERTY(QAbstractListModel* options READ options CONSTANT)
    Q_PROPERTY(QAbstractListModel* selectedLocations READ selectedLocations CONSTANT)

public:
    enum Purpose { ShipTo, Exclude };
    Q_ENUM(Purpose)

    explicit LegacyShippingLocationPicker(QObject* parent = nullptr);
    ~LegacyShippingLocationPicker() override;

    QString title() const { return title_; }
    void setTitle(const QString& title);
    QString text() const { return text_; }
    /// The caller's text; the lists follow it.
    void setText(const QString& text);
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    Purpose purpose() const { return purpose_; }
    void setPurpose(Purpose purpose);
    QString helperText() const { return helperText_; }
    void setHelperText(const QString& helperText);
    QStringList listingShipToLocations() const { return listingShipToLocations_; }
    void setListingShipToLocations(const QStringList& locations);
    bool isPickerPresented() const { return isPickerPresented_; }
    void setPickerPresented(bool presented);
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& searchText);

    int selectedCount() const { return static_cast<int>(selection_.size()); }
    bool hasSelection() const { return !selection_.empty(); }
    QString selectedSummary() const;
    QString fieldCountText() const;
    QString selectedCountText() const;
    bool hasMatches() const { return !optionRows_.rows().empty(); }
    QAbstractListModel* options() { return &optionRows_; }
    QAbstractListModel* selectedLocations() { return &chips_; }
    const LocationOptionsModel& optionRows() const { return optionRows_; }

    /// The field: opens a closed popover, closes an open one.
    Q_INVOKABLE void togglePicker();
    /// "Done" and Return: closes the popover; the search stays.
    Q_INVOKABLE void done();
    /// "Clear": an empty selection; the popover and the search stay.
    Q_INVOKABLE void clear();
    /// A tap on an option row; headers and rows outside the list do nothing.
    Q_INVOKABLE void toggleRow(int row);
    /// A chip's remove button.
    Q_INVOKABLE void removeValue(const QString& code);

signals:
    void titleChanged();
    void textChanged();
    void placeholderChanged();
    void purposeChanged();
    void helperTextChanged();
    void listingShipToLocationsChanged();
    void isPickerPresentedChanged();
    void searchTextChanged();
    void selectionChanged();
    void optionsChanged();
    /// The picker's new text; the caller stores it, and the picker follows once it does.
    void textEdited(const QString& text);

private:
    void rebuildRules();
    void refreshSelection();
    void refreshOptions();
    void write(const std::string& text);

    QString title_;
    QString text_;
    QString placeholder_;
    Purpose purpose_ = ShipTo;
    QString helperText_;
    QStringList listingShipToLocations_;
    bool isPickerPresented_ = false;
    QString searchText_;

    std::unique_ptr<LegacyShippingLocationPickerRules> rules_;
    std::vector<std::string> selection_;
    /// The options behind the rows (none behind a header), for a tap.
    std::vector<LegacyShippingLocationPickerRules::Option> rowOptions_;
    LocationOptionsModel optionRows_;
    SelectedLocationsModel chips_;
};

} // namespace quendral
