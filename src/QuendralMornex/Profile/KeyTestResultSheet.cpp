#include "QuendralMornex/Profile/KeyTestResultSheet.h"

#include "QuendralMornex/Profile/ProfileSectionValues.h"
#include "QuendralMornex/Profile/ProfileSheet.h"

namespace quendral {

namespace {

QString buttonName(KeyTestResults::ResultButton button)
{
    switch (button) {
    case KeyTestResults::ResultButton::ok: return QStringLiteral("ok");
    case KeyTestResults::ResultButton::notNow: return QStringLiteral("notNow");
    case KeyTestResults::ResultButton::reauthorizeAccount: return QStringLiteral("reauthorizeAccount");
    }
    return QStringLiteral("ok");
}

} // namespace

KeyTestResultSheet::KeyTestResultSheet(QObject* parent) : QObject(parent) {}

void KeyTestResultSheet::setSheet(ProfileSheet* sheet)
{
    if (sheet_ == sheet) return;
    disconnect(sheetConnection_);
    sheet_ = sheet;
    if (sheet_) {
        sheetConnection_ = connect(sheet_, &ProfileSheet::stateChanged, this, &KeyTestResultSheet::sheetStateChanged);
    }
    emit sheetChanged();
    sheetStateChanged();
}

void KeyTestResultSheet::sheetStateChanged()
{
    std::optional<KeyTestResult> current;
    if (sheet_) current = sheet_->state().keyTestResult;
    if (current == result_) return;
    result_ = std::move(current);
    presentation_ = result_ ? KeyTestResults::presentation(*result_) : KeyTestResults::Presentation{};
    emit resultChanged();
}

QString KeyTestResultSheet::resultID() const
{
    return result_ ? QString::fromStdString(result_->id.uuidString()) : QString();
}

QString KeyTestResultSheet::symbol() const
{
    return result_ ? QString::fromStdString(presentation_.symbol) : QString();
}

QString KeyTestResultSheet::tint() const
{
    return result_ ? ProfileSectionValues::tintName(presentation_.tint) : QString();
}

QString KeyTestResultSheet::heading() const
{
    return result_ ? QString::fromStdString(presentation_.heading) : QString();
}

QString KeyTestResultSheet::message() const
{
    return result_ ? QString::fromStdString(presentation_.message) : QString();
}

QStringList KeyTestResultSheet::buttons() const
{
    QStringList names;
    if (!result_) return names;
    for (const auto button : presentation_.buttons) names << buttonName(button);
    return names;
}

void KeyTestResultSheet::dismiss()
{
    if (sheet_ && result_) sheet_->dismissKeyTestResult();
}

void KeyTestResultSheet::reauthorizeAccount()
{
    if (!sheet_ || !result_ || !result_->updatePermissionsEnvironment) return;
    const EbayEnvironment environment = *result_->updatePermissionsEnvironment;
    sheet_->dismissKeyTestResult();
    sheet_->updateEbayPermissions(environment);
}

} // namespace quendral
