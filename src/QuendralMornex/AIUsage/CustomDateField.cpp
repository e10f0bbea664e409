#include "QuendralMornex/AIUsage/CustomDateField.h"

#include <utility>

#include "QuendralWorkflowCore/AIUsage/AIUsageCustomDateInput.h"

namespace quendral {

namespace Input = AIUsageCustomDateInput;

CustomDateField::CustomDateField(QString title, Binding binding, QObject* parent)
    : QObject(parent), title_(std::move(title)), binding_(std::move(binding))
{
    showSelection();
}

QString CustomDateField::placeholder() const { return QString::fromUtf8(Input::placeholder(dateOrder_)); }

QString CustomDateField::calendarHint() const { return QStringLiteral("Type dates as ") + placeholder() + '.'; }

void CustomDateField::setDraftText(const QString& text)
{
    if (text == draftText_) return;
    draftText_ = text;
    emit draftTextChanged();
}

void CustomDateField::setCalendarPresented(bool presented)
{
    if (presented == calendarPresented_) return;
    calendarPresented_ = presented;
    emit calendarPresentedChanged();
}

QDate CustomDateField::selectedDay() const
{
    return QDate::fromString(QString::fromStdString(date::format(binding_.selection(), "yyyy-MM-dd")), Qt::ISODate);
}

void CustomDateField::setDateOrder(EbayMarketplaceDateOrder order)
{
    if (order == dateOrder_) return;
    dateOrder_ = order;
    emit dateOrderChanged();
    showSelection();
}

void CustomDateField::selectionDidChange()
{
    showSelection();
    emit selectionChanged();
    setCalendarPresented(false);
}

void CustomDateField::appeared() { showSelection(); }

void CustomDateField::commitTextInput()
{
    const Date before = binding_.selection();
    const auto commit = Input::commitTextInput(draftText_.toStdString(), before, dateOrder_);
    // A typed day counts as a change even when it is the day already
    // selected: the time of day goes and an open calendar closes.
    if (commit.accepted) binding_.setSelection(commit.selection);
    setDraftText(QString::fromStdString(commit.draftText));
}

void CustomDateField::toggleCalendar() { setCalendarPresented(!calendarPresented_); }

void CustomDateField::pickDay(int year, int month, int dayOfMonth)
{
    const QDate day(year, month, dayOfMonth);
    if (!day.isValid()) return;
    const auto picked = date::parse(day.toString(Qt::ISODate).toStdString(), "yyyy-MM-dd");
    if (picked) binding_.setSelection(*picked);
}

void CustomDateField::showSelection()
{
    setDraftText(QString::fromStdString(Input::formattedSelectionText(binding_.selection(), dateOrder_)));
}

} // namespace quendral
