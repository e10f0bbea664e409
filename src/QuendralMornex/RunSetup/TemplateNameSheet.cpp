#include "QuendralMornex/RunSetup/TemplateNameSheet.h"

#include <utility>

namespace quendral {

namespace {

constexpr int saveSheetMinimumWidth = 500;
constexpr int saveSheetIdealWidth = 520;
constexpr int renameSheetMinimumWidth = 460;
constexpr int renameSheetIdealWidth = 480;

} // namespace

TemplateNameSheet::TemplateNameSheet(QObject* parent) : QObject(parent) {}

void TemplateNameSheet::openForSave(const RunSetupTemplateSaveContext& context, SaveAction onSave)
{
    saveContext_ = context;
    renameContext_.reset();
    onSave_ = std::move(onSave);
    onRename_ = nullptr;
    open(Mode::save, context.id, context.title, context.message, context.initialName, context.initialIsPinned);
}

void TemplateNameSheet::openForRename(const RunSetupTemplateRenameContext& context, RenameAction onRename)
{
    renameContext_ = context;
    saveContext_.reset();
    onRename_ = std::move(onRename);
    onSave_ = nullptr;
    open(Mode::rename, context.id, "Rename Template", "Update the saved template name.", context.initialName, false);
}

void TemplateNameSheet::open(Mode mode, const Uuid& presentation, std::string title, std::string message,
                             const std::string& name, bool isPinned)
{
    mode_ = mode;
    presentation_ = presentation;
    title_ = std::move(title);
    message_ = std::move(message);
    name_ = QString::fromStdString(name);
    isPinned_ = isPinned;
    emit openedChanged();
    emit nameChanged();
    emit pinnedChanged();
}

void TemplateNameSheet::close() { closeSheet(false); }

void TemplateNameSheet::closeSheet(bool notify)
{
    if (mode_ == Mode::closed) return;
    mode_ = Mode::closed;
    saveContext_.reset();
    renameContext_.reset();
    onSave_ = nullptr;
    onRename_ = nullptr;
    emit openedChanged();
    if (notify && onClose_) onClose_();
}

bool TemplateNameSheet::confirm()
{
    if (!isOpen() || !canConfirm()) return false;
    const std::string name = RunSetupTemplateNameRules::confirmedName(name_.toStdString());
    // The action may close the sheet through its presenter, or even open it
    // again for another context: keep what it needs, and close only the
    // opening that was confirmed.
    const Uuid confirmedPresentation = presentation_;
    bool took = false;
    if (mode_ == Mode::save && onSave_) {
        const SaveAction onSave = onSave_;
        took = onSave(name, isPinned_);
    } else if (mode_ == Mode::rename && onRename_) {
        const RenameAction onRename = onRename_;
        took = onRename(name);
    }
    if (took && presentation_ == confirmedPresentation) closeSheet(true);
    return took;
}

void TemplateNameSheet::cancel() { closeSheet(true); }

QString TemplateNameSheet::confirmLabel() const
{
    return isRename() ? QStringLiteral("Rename") : QStringLiteral("Save Template");
}

int TemplateNameSheet::minimumWidth() const { return isRename() ? renameSheetMinimumWidth : saveSheetMinimumWidth; }

int TemplateNameSheet::idealWidth() const { return isRename() ? renameSheetIdealWidth : saveSheetIdealWidth; }

void TemplateNameSheet::setName(const QString& name)
{
    if (name == name_) return;
    name_ = name;
    emit nameChanged();
}

void TemplateNameSheet::setIsPinned(bool isPinned)
{
    if (isPinned == isPinned_) return;
    isPinned_ = isPinned;
    emit pinnedChanged();
}

bool TemplateNameSheet::canConfirm() const { return RunSetupTemplateNameRules::canConfirm(name_.toStdString()); }

} // namespace quendral
