#pragma once
// What one searchable dropdown of the mass update sheet shows, from its row:
// the closed box's text and tint, whether it may open, whether it is the open
// one, its search text, and what the list under it holds (the clear entry and
// the sheet's list of the open dropdown, or a message). Its actions go to the
// sheet's dropdowns, which write through the row's own binding.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "QuendralMornex/MassUpdate/MassUpdateDropdowns.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"

namespace quendral {

class MassUpdateValueDropdownController : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    /// A text row's listed field, or a condition-driven field (which shows its
    /// value as stored, seeds its search with it, and offers the clear entry
    /// only when optional and set).
    enum class Kind { TextRow, ConditionField };
    Q_ENUM(Kind)
    enum class Tone { Ink, Muted, Danger };
    Q_ENUM(Tone)

private:
    Q_PROPERTY(quendral::MassUpdateDropdowns* dropdowns READ dropdowns WRITE setDropdowns NOTIFY inputsChanged)
    Q_PROPERTY(QString dropdownKey READ dropdownKey WRITE setDropdownKey NOTIFY inputsChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY inputsChanged)
    /// The label of the listed value, else the value.
    Q_PROPERTY(QString selectionText READ selectionText WRITE setSelectionText NOTIFY inputsChanged)
    Q_PROPERTY(bool hasOptions READ hasOptions WRITE setHasOptions NOTIFY inputsChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY inputsChanged)
    Q_PROPERTY(bool allowChoiceOnlyWhenNoSuggestions READ allowChoiceOnlyWhenNoSuggestions WRITE
                   setAllowChoiceOnlyWhenNoSuggestions NOTIFY inputsChanged)
    Q_PROPERTY(bool clearRequested READ clearRequested WRITE setClearRequested NOTIFY inputsChanged)
    Q_PROPERTY(bool isRequired READ isRequired WRITE setIsRequired NOTIFY inputsChanged)
    Q_PROPERTY(QString placeholder READ placeholder WRITE setPlaceholder NOTIFY inputsChanged)
    Q_PROPERTY(QString clearSelectionDisplayText READ clearSelectionDisplayText WRITE setClearSelectionDisplayText
                   NOTIFY inputsChanged)

    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY presentationChanged)
    Q_PROPERTY(bool showsSearchField READ showsSearchField NOTIFY presentationChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY presentationChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY presentationChanged)
    Q_PROPERTY(Tone displayTone READ displayTone NOTIFY presentationChanged)
    /// The chevron is usable and a tap on the closed box opens it.
    Q_PROPERTY(bool mayOpen READ mayOpen NOTIFY presentationChanged)
    /// Open with found options: the clear entry (when offered) and the sheet's list.
    Q_PROPERTY(bool showsList READ showsList NOTIFY presentationChanged)
    Q_PROPERTY(bool showsClearEntry READ showsClearEntry NOTIFY presentationChanged)
    /// Open without a list: why; "" otherwise.
    Q_PROPERTY(QString message READ message NOTIFY presentationChanged)

public:
    explicit MassUpdateValueDropdownController(QObject* parent = nullptr);

    MassUpdateDropdowns* dropdowns() const { return dropdowns_; }
    void setDropdowns(MassUpdateDropdowns* dropdowns);
    QString dropdownKey() const { return dropdownKey_; }
    void setDropdownKey(const QString& key) { assignInput(dropdownKey_, key); }
    Kind kind() const { return kind_; }
    void setKind(Kind kind) { assignInput(kind_, kind); }
    QString value() const { return value_; }
    void setValue(const QString& value) { assignInput(value_, value); }
    QString selectionText() const { return selectionText_; }
    void setSelectionText(const QString& text) { assignInput(selectionText_, text); }
    bool hasOptions() const { return hasOptions_; }
    void setHasOptions(bool hasOptions) { assignInput(hasOptions_, hasOptions); }
    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool isEnabled) { assignInput(isEnabled_, isEnabled); }
    bool allowChoiceOnlyWhenNoSuggestions() const { return allowChoiceOnlyWhenNoSuggestions_; }
    void setAllowChoiceOnlyWhenNoSuggestions(bool allow) { assignInput(allowChoiceOnlyWhenNoSuggestions_, allow); }
    bool clearRequested() const { return clearRequested_; }
    void setClearRequested(bool requested) { assignInput(clearRequested_, requested); }
    bool isRequired() const { return isRequired_; }
    void setIsRequired(bool isRequired) { assignInput(isRequired_, isRequired); }
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder) { assignInput(placeholder_, placeholder); }
    QString clearSelectionDisplayText() const { return clearSelectionDisplayText_; }
    void setClearSelectionDisplayText(const QString& text) { assignInput(clearSelectionDisplayText_, text); }

    bool isExpanded() const { return isExpanded_; }
    bool showsSearchField() const { return isExpanded_ && hasOptions_; }
    QString searchText() const;
    void setSearchText(const QString& text);
    QString displayText() const { return QString::fromStdString(presentation_.displayText); }
    Tone displayTone() const;
    bool mayOpen() const { return presentation_.mayOpen; }
    bool showsList() const { return listContent_ == MassUpdateDropdownRules::ListContent::entries; }
    bool showsClearEntry() const { return showsList() && presentation_.showsClearEntry; }
    QString message() const;

    Q_INVOKABLE void tapBox();
    Q_INVOKABLE void pressChevron();
    /// The search field took (true) or lost (false) the keyboard focus by the seller's hand.
    Q_INVOKABLE void searchEditingChanged(bool isEditing);
    /// Return in the search field.
    Q_INVOKABLE void commitSearch();
    Q_INVOKABLE void choose(const QString& value, const QString& label);
    Q_INVOKABLE void chooseClear();
    /// Escape: closes an open list and says it took the key; a closed one leaves it to the sheet.
    Q_INVOKABLE bool escape();

signals:
    void inputsChanged();
    void presentationChanged();
    /// The search box appeared and should take the keyboard focus.
    void searchFieldFocusRequested();

private:
    template <class T>
    void assignInput(T& member, const T& value)
    {
        if (member == value) return;
        member = value;
        emit inputsChanged();
        refresh();
    }
    void refresh();

    QPointer<MassUpdateDropdowns> dropdowns_;
    QMetaObject::Connection keyConnection_;
    QMetaObject::Connection textsConnection_;
    QMetaObject::Connection rowsConnection_;
    QString dropdownKey_;
    Kind kind_ = Kind::TextRow;
    QString value_;
    QString selectionText_;
    bool hasOptions_ = false;
    bool isEnabled_ = false;
    bool allowChoiceOnlyWhenNoSuggestions_ = false;
    bool clearRequested_ = false;
    bool isRequired_ = false;
    QString placeholder_;
    QString clearSelectionDisplayText_;

    bool isExpanded_ = false;
    MassUpdateDropdownRules::ValueDropdownPresentation presentation_;
    MassUpdateDropdownRules::ListContent listContent_ = MassUpdateDropdownRules::ListContent::hidden;
};

} // namespace quendral
