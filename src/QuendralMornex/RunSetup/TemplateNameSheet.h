#pragma once
// The sheet that names a run setup template: a new template's name and pin
// (saving the setup as a template) or a saved template's new name (the
// template picker's rename). It trims what is typed, refuses a blank name,
// hands the name to its presenter's action and closes only when that action
// says it took; otherwise it stays open with what was typed. Each opening
// starts again from its context's values.

#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateNameRules.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"

namespace quendral {

class TemplateNameSheet : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Its presenter owns the template name sheet.")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openedChanged)
    /// The rename sheet (no pin switch) rather than the save sheet.
    Q_PROPERTY(bool isRename READ isRename NOTIFY openedChanged)
    /// Another id for every opening, so that the window starts afresh.
    Q_PROPERTY(QString presentationID READ presentationID NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    Q_PROPERTY(QString message READ message NOTIFY openedChanged)
    Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY openedChanged)
    Q_PROPERTY(int minimumWidth READ minimumWidth NOTIFY openedChanged)
    Q_PROPERTY(int idealWidth READ idealWidth NOTIFY openedChanged)
    Q_PROPERTY(int maximumContentWidth READ maximumContentWidth NOTIFY openedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isPinned READ isPinned WRITE setIsPinned NOTIFY pinnedChanged)
    Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY nameChanged)

public:
    /// True when the template was saved under the name.
    using SaveAction = std::function<bool(const std::string& name, bool isPinned)>;
    /// True when the template took the new name.
    using RenameAction = std::function<bool(const std::string& name)>;

    explicit TemplateNameSheet(QObject* parent = nullptr);

    void openForSave(const RunSetupTemplateSaveContext& context, SaveAction onSave);
    void openForRename(const RunSetupTemplateRenameContext& context, RenameAction onRename);
    /// Told after the sheet closed itself (confirmed or cancelled), so that
    /// the presenter lets go of its context.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    /// The presenter's own closing (its context went away): no action, no
    /// close notice.
    void close();

    /// Trims the name and hands it on; closes when the action took it.
    Q_INVOKABLE bool confirm();
    /// Closes without calling the action.
    Q_INVOKABLE void cancel();

    bool isOpen() const { return mode_ != Mode::closed; }
    bool isRename() const { return mode_ == Mode::rename; }
    QString presentationID() const { return QString::fromStdString(presentation_.uuidString()); }
    QString title() const { return QString::fromStdString(title_); }
    QString message() const { return QString::fromStdString(message_); }
    QString confirmLabel() const;
    int minimumWidth() const;
    int idealWidth() const;
    int maximumContentWidth() const { return idealWidth(); }
    QString name() const { return name_; }
    void setName(const QString& name);
    bool isPinned() const { return isPinned_; }
    void setIsPinned(bool isPinned);
    bool canConfirm() const;

    /// The opening's context (for its presenter).
    const std::optional<RunSetupTemplateSaveContext>& saveContext() const { return saveContext_; }
    const std::optional<RunSetupTemplateRenameContext>& renameContext() const { return renameContext_; }

signals:
    void openedChanged();
    void nameChanged();
    void pinnedChanged();

private:
    enum class Mode { closed, save, rename };

    void open(Mode mode, const Uuid& presentation, std::string title, std::string message, const std::string& name,
              bool isPinned);
    void closeSheet(bool notify);

    Mode mode_ = Mode::closed;
    Uuid presentation_{};
    std::string title_;
    std::string message_;
    QString name_;
    bool isPinned_ = false;
    std::optional<RunSetupTemplateSaveContext> saveContext_;
    std::optional<RunSetupTemplateRenameContext> renameContext_;
    SaveAction onSave_;
    RenameAction onRename_;
    std::function<void()> onClose_;
};

} // namespace quendral
