/*
 * Runs one picking session at a time over the store's templates. Opening or a store change refills
 * the model, while a search or order change adjusts the proxy; each path ends in
 * visibleTemplatesChanged, which records the listed ids and then settles the selection. Row
 * actions look their template up in the store by id and leave the change itself to the store. The
 * selection is held here and mirrored in the model for drawing, and setSelectedID keeps the two in
 * step.
 */
#include "QuendralMornex/RunSetup/RunSetupTemplatePicker.h"

#include <algorithm>
#include <utility>

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace Rules = RunSetupTemplatePickerRules;

RunSetupTemplatePicker::RunSetupTemplatePicker(AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), store_(store), wiring_(std::move(wiring))
{
    // Every pin, rename and delete, here or anywhere else, reaches the list through the store.
    connect(store_.runs(), &RunStore::runSetupTemplatesChanged, this, [this] {
        // Changes are skipped while the picker is closed; nothing is lost, since open() reloads
        // the list.
        if (isOpen_) reloadTemplates();
    });
    // The sheet can close without a rename having succeeded, so its close callback drops the
    // context too.
    renameSheet_.setOnClose([this] { renameContext_.reset(); });
}

void RunSetupTemplatePicker::open()
{
    // There is no check for an already open picker, so whatever an earlier session left pending is
    // cleared first.
    renameSheet_.close();
    renameContext_.reset();
    pendingDeletion_.reset();
    isOpen_ = true;
    // Read once per opening: title and filter keep this preset until the next open(). An unset
    // callback means no preset filter.
    presetFilter_ = wiring_.presetFilter ? wiring_.presetFilter() : std::nullopt;
    searchText_.clear();
    sortOption_ = RunSetupTemplatePickerSortOption::recent;
    selectedID_.reset();
    visibleIDs_.clear();
    proxy_.setFilter(presetFilter_, {});
    proxy_.setSortOption(sortOption_);
    refreshCanOpenRunSetup();
    emit openedChanged();
    emit searchTextChanged();
    emit sortOptionChanged();
    emit pendingDeletionChanged();
    // Comes last, so that the ids it records already reflect the cleared search, the preset and
    // the default order.
    reloadTemplates();
}

void RunSetupTemplatePicker::close()
{
    if (!isOpen_) return;
    // Cleared before the signals, so handlers see a closed picker and canUseSelected() is false.
    // Rows and selection stay as they are until the next open().
    isOpen_ = false;
    renameSheet_.close();
    renameContext_.reset();
    pendingDeletion_.reset();
    emit pendingDeletionChanged();
    emit openedChanged();
    emit canUseSelectedChanged();
}

void RunSetupTemplatePicker::refreshCanOpenRunSetup()
{
    // An unset callback counts as not allowed.
    const bool canOpen = wiring_.canOpenRunSetup && wiring_.canOpenRunSetup();
    if (canOpen == canOpenRunSetup_) return;
    canOpenRunSetup_ = canOpen;
    emit canOpenRunSetupChanged();
    emit canUseSelectedChanged();
}

QString RunSetupTemplatePicker::title() const { return QString::fromStdString(Rules::title(presetFilter_)); }

void RunSetupTemplatePicker::setSearchText(const QString& text)
{
    if (text == searchText_) return;
    searchText_ = text;
    emit searchTextChanged();
    // searchText_ keeps the text as typed; the proxy folds its own copy for comparing.
    proxy_.setFilter(presetFilter_, searchText_.toStdString());
    visibleTemplatesChanged();
}

QString RunSetupTemplatePicker::sortOption() const { return QString::fromUtf8(rawValue(sortOption_).data()); }

void RunSetupTemplatePicker::setSortOption(const QString& option)
{
    if (const auto parsed = runSetupTemplatePickerSortOptionFromRawValue(option.toStdString())) setSortOption(*parsed);
}

void RunSetupTemplatePicker::setSortOption(RunSetupTemplatePickerSortOption option)
{
    if (option == sortOption_) return;
    sortOption_ = option;
    emit sortOptionChanged();
    proxy_.setSortOption(option);
    visibleTemplatesChanged();
}

QStringList RunSetupTemplatePicker::sortOptions() const
{
    QStringList options;
    for (const RunSetupTemplatePickerSortOption option : allRunSetupTemplatePickerSortOptions) {
        options.append(QString::fromUtf8(rawValue(option).data()));
    }
    return options;
}

QString RunSetupTemplatePicker::selectedTemplateID() const
{
    return selectedID_ ? QString::fromStdString(selectedID_->uuidString()) : QString();
}

bool RunSetupTemplatePicker::canUseSelected() const
{
    if (!isOpen_ || !canOpenRunSetup_ || !selectedID_) return false;
    // Being selected is not enough: the id must also be among those recorded by the last
    // visibleTemplatesChanged.
    return std::find(visibleIDs_.begin(), visibleIDs_.end(), *selectedID_) != visibleIDs_.end();
}

QString RunSetupTemplatePicker::emptyTitle() const
{
    // The flag tells whether the store holds any template at all, whatever the preset or search.
    // With five stored and none matching it is true; with an empty store it is false, so the rule
    // can word the two cases differently.
    return QString::fromStdString(Rules::emptyState(!store_.runs()->runSetupTemplates().empty()).title);
}

QString RunSetupTemplatePicker::emptyMessage() const
{
    return QString::fromStdString(Rules::emptyState(!store_.runs()->runSetupTemplates().empty()).message);
}

QString RunSetupTemplatePicker::deleteAlertMessage() const
{
    if (!pendingDeletion_) return {};
    return QString::fromStdString(Rules::deleteAlertMessage(pendingDeletion_->name));
}

void RunSetupTemplatePicker::selectTemplate(const QString& templateID)
{
    if (const RunSetupTemplate* chosen = storedTemplate(templateID)) setSelectedID(chosen->id);
}

void RunSetupTemplatePicker::togglePin(const QString& templateID)
{
    if (const RunSetupTemplate* chosen = storedTemplate(templateID)) {
        // Copied because chosen points into the store's list, which the toggle may change while it
        // runs.
        const Uuid id = chosen->id;
        store_.runs()->togglePinnedRunSetupTemplate(id);
    }
}

void RunSetupTemplatePicker::requestRename(const QString& templateID)
{
    const RunSetupTemplate* chosen = storedTemplate(templateID);
    if (!chosen) return;
    // The context holds copies of the id and name, and the callback captures it by value, so the
    // sheet can stay up while the store's list changes.
    const RunSetupTemplateRenameContext context{
        .id = Uuid::random(), .templateID = chosen->id, .initialName = chosen->name};
    renameContext_ = context;
    renameSheet_.openForRename(context,
                               [this, context](const std::string& name) { return renameTemplate(name, context); });
}

bool RunSetupTemplatePicker::renameTemplate(const std::string& name, const RunSetupTemplateRenameContext& context)
{
    const std::optional<RunSetupTemplate> renamed = store_.runs()->renameRunSetupTemplate(context.templateID, name);
    // On failure the sheet and its context are left alone, so the user can try another name.
    if (!renamed) return false;
    // The selection follows the id of the template the store returned, and only if the renamed one
    // was selected.
    if (selectedID_ == context.templateID) setSelectedID(renamed->id);
    renameContext_.reset();
    renameSheet_.close();
    return true;
}

void RunSetupTemplatePicker::requestDelete(const QString& templateID)
{
    const RunSetupTemplate* chosen = storedTemplate(templateID);
    if (!chosen) return;
    // A full copy, so the confirmation can still show the name if the template leaves the store
    // meanwhile.
    pendingDeletion_ = *chosen;
    emit pendingDeletionChanged();
}

void RunSetupTemplatePicker::confirmDelete()
{
    if (!pendingDeletion_) return;
    const Uuid deletedID = pendingDeletion_->id;
    if (store_.runs()->deleteRunSetupTemplate(deletedID)) {
        setSelectedID(Rules::selectionAfterDelete(selectedID_, deletedID, visibleIDs_));
    }
    // Runs whether or not the store deleted anything, so the confirmation goes away in both cases;
    // the selection is touched only on success.
    cancelDelete();
}

void RunSetupTemplatePicker::cancelDelete()
{
    if (!pendingDeletion_) return;
    pendingDeletion_.reset();
    emit pendingDeletionChanged();
}

void RunSetupTemplatePicker::useSelected()
{
    if (!canUseSelected() || !wiring_.useTemplate) return;
    // Copied because the callback can lead back into the picker, where selectedID_ may change
    // while the id is in use.
    const Uuid chosen = *selectedID_;
    wiring_.useTemplate(chosen);
}

void RunSetupTemplatePicker::cancel()
{
    if (wiring_.dismiss) wiring_.dismiss();
}

void RunSetupTemplatePicker::reloadTemplates()
{
    model_.setTemplates(store_.runs()->runSetupTemplates(), store_.now());
    visibleTemplatesChanged();
}

void RunSetupTemplatePicker::visibleTemplatesChanged()
{
    // The ids must be refreshed before keptSelection judges the old selection against them.
    visibleIDs_ = proxy_.visibleTemplateIDs();
    setSelectedID(Rules::keptSelection(selectedID_, visibleIDs_));
    emit listChanged();
    // Sent even if the selection stayed the same, because canUseSelected() also depends on
    // visibleIDs_.
    emit canUseSelectedChanged();
}

void RunSetupTemplatePicker::setSelectedID(const std::optional<Uuid>& id)
{
    // The model is told before the early return: open() clears selectedID_ alone, so the model may
    // still mark a row although both ids here are empty.
    model_.setSelectedTemplateID(id);
    if (id == selectedID_) return;
    selectedID_ = id;
    emit selectionChanged();
    emit canUseSelectedChanged();
}

// Gives null for text that is not an id and for an id the store does not hold. The pointer leads
// into the store's own list, so callers copy what they need before changing the store.
const RunSetupTemplate* RunSetupTemplatePicker::storedTemplate(const QString& templateID) const
{
    const std::optional<Uuid> id = Uuid::parse(templateID.toStdString());
    if (!id) return nullptr;
    const std::vector<RunSetupTemplate>& templates = store_.runs()->runSetupTemplates();
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [&](const RunSetupTemplate& candidate) { return candidate.id == *id; });
    return found == templates.end() ? nullptr : &*found;
}

} // namespace quendral
