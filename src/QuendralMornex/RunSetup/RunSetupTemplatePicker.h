#pragma once
// The template picker sheet's backend: the saved templates of the seller
// workspace, searched and sorted, the selected one, and the row actions (pin,
// rename through a name sheet of its own, delete after a confirmation). It
// never opens the run setup itself: "Use Selected" hands the template to its
// presenter, which closes the picker and opens the run setup afterwards.
// Opened and closed by its presenter; each opening starts afresh.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

#include "QuendralMornex/RunSetup/RunSetupTemplateListModel.h"
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateNameRules.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplatePickerRules.h"

namespace quendral {

class AppStore;

class RunSetupTemplatePicker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the template picker.")

    Q_PROPERTY(bool isOpen READ isOpen NOTIFY openedChanged)
    Q_PROPERTY(QString title READ title NOTIFY openedChanged)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    /// The rows to draw, filtered and sorted; each row has templateID, name,
    /// isPinned, primarySummary, secondarySummary, timestamp and isSelected.
    Q_PROPERTY(quendral::RunSetupTemplateFilterProxy* templates READ templates CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    /// "Recent", "Name" or "Pinned"; writing any other text changes nothing.
    Q_PROPERTY(QString sortOption READ sortOption WRITE setSortOption NOTIFY sortOptionChanged)
    Q_PROPERTY(QStringList sortOptions READ sortOptions CONSTANT)
    /// Empty when nothing is selected.
    Q_PROPERTY(QString selectedTemplateID READ selectedTemplateID NOTIFY selectionChanged)
    Q_PROPERTY(bool canOpenRunSetup READ canOpenRunSetup NOTIFY canOpenRunSetupChanged)
    Q_PROPERTY(bool canUseSelected READ canUseSelected NOTIFY canUseSelectedChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY listChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY listChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY listChanged)
    /// The delete confirmation is up while a deletion is pending.
    Q_PROPERTY(bool hasPendingDeletion READ hasPendingDeletion NOTIFY pendingDeletionChanged)
    Q_PROPERTY(QString deleteAlertTitle READ deleteAlertTitle CONSTANT)
    Q_PROPERTY(QString deleteAlertMessage READ deleteAlertMessage NOTIFY pendingDeletionChanged)
    /// The rename sheet, shown over the picker while it is open.
    Q_PROPERTY(quendral::TemplateNameSheet* renameSheet READ renameSheet CONSTANT)

public:
    /// What the presenter hands the picker.
    struct Wiring {
        /// Whether the run setup may be opened now.
        std::function<bool()> canOpenRunSetup;
        /// Only templates of this preset are listed; none lists both.
        std::function<std::optional<RunPresetID>()> presetFilter;
        /// "Use Selected": the presenter keeps the template and closes the picker.
        std::function<void(const Uuid&)> useTemplate;
        /// "Cancel": the presenter closes the picker.
        std::function<void()> dismiss;
    };

    RunSetupTemplatePicker(AppStore& store, Wiring wiring, QObject* parent = nullptr);

    /// Starts afresh: no search, the recent order, the first listed template selected.
    void open();
    /// Closes the rename sheet and the confirmation with it.
    void close();
    /// Reads the presenter's `canOpenRunSetup` again.
    void refreshCanOpenRunSetup();

    bool isOpen() const { return isOpen_; }
    QString title() const;
    QString subtitle() const { return QString::fromUtf8(RunSetupTemplatePickerRules::subtitle.data()); }
    RunSetupTemplateFilterProxy* templates() { return &proxy_; }
    QString searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    QString sortOption() const;
    void setSortOption(const QString& option);
    void setSortOption(RunSetupTemplatePickerSortOption option);
    QStringList sortOptions() const;
    QString selectedTemplateID() const;
    const std::optional<Uuid>& selectedID() const { return selectedID_; }
    bool canOpenRunSetup() const { return canOpenRunSetup_; }
    bool canUseSelected() const;
    bool isEmpty() const { return proxy_.rowCount() == 0; }
    QString emptyTitle() const;
    QString emptyMessage() const;
    bool hasPendingDeletion() const { return pendingDeletion_.has_value(); }
    QString deleteAlertTitle() const { return QString::fromUtf8(RunSetupTemplatePickerRules::deleteAlertTitle.data()); }
    QString deleteAlertMessage() const;
    TemplateNameSheet* renameSheet() { return &renameSheet_; }
    const std::optional<RunSetupTemplateRenameContext>& renameContext() const { return renameContext_; }
    /// The listed templates' ids, top to bottom.
    std::vector<Uuid> visibleTemplateIDs() const { return proxy_.visibleTemplateIDs(); }

    /// A click on a row.
    Q_INVOKABLE void selectTemplate(const QString& templateID);
    /// The row menu's "Pin" / "Unpin"; the store's answer is not the picker's business.
    Q_INVOKABLE void togglePin(const QString& templateID);
    /// The row menu's "Rename": opens the rename sheet on the template's name.
    Q_INVOKABLE void requestRename(const QString& templateID);
    /// The row menu's "Delete": asks for confirmation.
    Q_INVOKABLE void requestDelete(const QString& templateID);
    /// "Delete Template" in the confirmation.
    Q_INVOKABLE void confirmDelete();
    /// "Cancel" in the confirmation, or the confirmation closing any other way.
    Q_INVOKABLE void cancelDelete();
    /// Hands the selected template to the presenter; nothing while it cannot be used.
    Q_INVOKABLE void useSelected();
    /// "Cancel": closes the picker, opening nothing.
    Q_INVOKABLE void cancel();

    /// The rename sheet's action: true when the store took the new name.
    bool renameTemplate(const std::string& name, const RunSetupTemplateRenameContext& context);

signals:
    void openedChanged();
    void searchTextChanged();
    void sortOptionChanged();
    void selectionChanged();
    void canOpenRunSetupChanged();
    void canUseSelectedChanged();
    void listChanged();
    void pendingDeletionChanged();

private:
    void reloadTemplates();
    /// Keeps the selection valid after the listed templates changed.
    void visibleTemplatesChanged();
    void setSelectedID(const std::optional<Uuid>& id);
    const RunSetupTemplate* storedTemplate(const QString& templateID) const;

    AppStore& store_;
    Wiring wiring_;
    RunSetupTemplateListModel model_;
    RunSetupTemplateFilterProxy proxy_{model_};
    TemplateNameSheet renameSheet_;
    bool isOpen_ = false;
    std::optional<RunPresetID> presetFilter_;
    bool canOpenRunSetup_ = false;
    QString searchText_;
    RunSetupTemplatePickerSortOption sortOption_ = RunSetupTemplatePickerSortOption::recent;
    std::optional<Uuid> selectedID_;
    std::vector<Uuid> visibleIDs_;
    std::optional<RunSetupTemplate> pendingDeletion_;
    std::optional<RunSetupTemplateRenameContext> renameContext_;
};

} // namespace quendral
