#pragma once
// One typed date of the AI usage filters ("Start" or "End"): the text being
// typed, committed on Return or when the field loses focus, and the calendar
// popover whose day pick closes it. The date itself belongs to the workspace's
// filter state, reached through `Binding`.

#include <QDate>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

class CustomDateField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The AI usage workspace owns its date fields.")

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY dateOrderChanged)
    Q_PROPERTY(QString calendarHint READ calendarHint NOTIFY dateOrderChanged)
    Q_PROPERTY(QString calendarTitle READ calendarTitle CONSTANT)
    Q_PROPERTY(QString draftText READ draftText WRITE setDraftText NOTIFY draftTextChanged)
    Q_PROPERTY(bool calendarPresented READ calendarPresented WRITE setCalendarPresented NOTIFY calendarPresentedChanged)
    /// The selected day, for the calendar (the month counts from 1).
    Q_PROPERTY(int selectedYear READ selectedYear NOTIFY selectionChanged)
    Q_PROPERTY(int selectedMonth READ selectedMonth NOTIFY selectionChanged)
    Q_PROPERTY(int selectedDayOfMonth READ selectedDayOfMonth NOTIFY selectionChanged)

public:
    struct Binding {
        std::function<Date()> selection;
        std::function<void(Date)> setSelection;
    };

    CustomDateField(QString title, Binding binding, QObject* parent = nullptr);

    QString title() const { return title_; }
    QString placeholder() const;
    /// "Type dates as MM/DD/YYYY."
    QString calendarHint() const;
    /// "Start Date".
    QString calendarTitle() const { return title_ + QStringLiteral(" Date"); }
    QString draftText() const { return draftText_; }
    void setDraftText(const QString& text);
    bool calendarPresented() const { return calendarPresented_; }
    void setCalendarPresented(bool presented);
    int selectedYear() const { return selectedDay().year(); }
    int selectedMonth() const { return selectedDay().month(); }
    int selectedDayOfMonth() const { return selectedDay().day(); }
    QDate selectedDay() const;

    EbayMarketplaceDateOrder dateOrder() const { return dateOrder_; }
    /// A new order shows the selection again in it.
    void setDateOrder(EbayMarketplaceDateOrder order);
    /// The selection changed (typed, picked or set by the workspace): the text
    /// shows it and an open calendar closes.
    void selectionDidChange();
    /// The field came on screen.
    Q_INVOKABLE void appeared();

    /// Return, or the text field losing focus: a typed day becomes the
    /// selection; anything else shows the selection again.
    Q_INVOKABLE void commitTextInput();
    /// The calendar button (after the text field gave up focus).
    Q_INVOKABLE void toggleCalendar();
    /// A day picked in the calendar (the month counts from 1); the selection
    /// becomes its start.
    Q_INVOKABLE void pickDay(int year, int month, int day);

signals:
    void dateOrderChanged();
    void draftTextChanged();
    void calendarPresentedChanged();
    void selectionChanged();

private:
    void showSelection();

    QString title_;
    Binding binding_;
    EbayMarketplaceDateOrder dateOrder_ = EbayMarketplaceDateOrder::monthDayYear;
    QString draftText_;
    bool calendarPresented_ = false;
};

} // namespace quendral
