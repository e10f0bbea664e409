/*
 * Carries out the seller's actions on the saved templates and the last used setups. Each action
 * changes the in-memory lists, writes the affected files through the storage coordinator, and
 * answers with a result and a message. The lists belong to the caller and are changed in place,
 * while the context supplies the paths, the time, the normaliser and an optional hook run before
 * each write. Exceptions from writing become a failure message, and damaged files set aside on the
 * way are collected so that a success can still report them.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateListCoordinator.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupTemplateListCoordinator {

namespace {

/// Where the files were written cleanly the message clears; a file that had
/// to be set aside first is told to the seller instead.
RunSetupTemplateMessage templateWriteSucceeded(const std::vector<RunSetupDamagedFile>& setAside)
{
    // With two damaged files, both sentences go into one message, separated by a space.
    if (setAside.empty()) return RunSetupTemplateMessage::cleared();
    std::vector<std::string> sentences;
    for (const auto& damaged : setAside) sentences.push_back(damaged.message());
    return RunSetupTemplateMessage::set(text::join(sentences, " "));
}

// Lets a caller that writes two files gather both answers in one list, in the order of the writes.
void collectSetAside(std::vector<RunSetupDamagedFile>& setAside, std::optional<RunSetupDamagedFile> damaged)
{
    if (damaged) setAside.push_back(std::move(*damaged));
}

// The hook is optional and runs before the storage code touches the path. Callers make this call
// inside their try block, so an exception from the hook is reported like a failed write.
std::optional<RunSetupDamagedFile> writeTemplatesFile(const Lists& lists, const Context& context)
{
    if (context.beforeWrite) context.beforeWrite(context.templatesFilePath);
    return RunSetupStorageCoordinator::saveTemplates(lists.templates, context.templatesFilePath, context.now);
}

std::optional<RunSetupDamagedFile> writeLastUsedFile(const Lists& lists, const Context& context)
{
    if (context.beforeWrite) context.beforeWrite(context.lastUsedFilePath);
    return RunSetupStorageCoordinator::saveLastUsedSnapshots(lists.lastUsed, context.lastUsedFilePath, context.now);
}

/// Replaces or adds the template and writes the templates file.
void upsertRunSetupTemplate(Lists& lists, const Context& context, const RunSetupTemplate& runSetupTemplate,
                            std::vector<RunSetupDamagedFile>& setAside)
{
    // The list is moved out and assigned back, so iterators and references into it from before
    // this call must not be used afterwards.
    lists.templates = RunSetupStorageCoordinator::upsertTemplate(runSetupTemplate, std::move(lists.templates));
    collectSetAside(setAside, writeTemplatesFile(lists, context));
}

// Returns an iterator so the entry can be edited or erased in place; it is valid only until the
// list is next changed or sorted.
std::vector<RunSetupTemplate>::iterator findTemplate(std::vector<RunSetupTemplate>& templates, const Uuid& id)
{
    return std::find_if(templates.begin(), templates.end(),
                        [&](const RunSetupTemplate& entry) { return entry.id == id; });
}

} // namespace

// Returns a copy, which lets the actions below prepare a changed template without touching the
// list until the upsert.
std::optional<RunSetupTemplate> runSetupTemplate(const std::vector<RunSetupTemplate>& templates, const Uuid& id)
{
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [&](const RunSetupTemplate& entry) { return entry.id == id; });
    if (found == templates.end()) return std::nullopt;
    return *found;
}

// Together with the recent list this splits the templates in two: each one lands in exactly one of
// them, and both keep the given order.
std::vector<RunSetupTemplate> pinnedRunSetupTemplates(const std::vector<RunSetupTemplate>& templates)
{
    std::vector<RunSetupTemplate> pinned;
    std::copy_if(templates.begin(), templates.end(), std::back_inserter(pinned),
                 [](const RunSetupTemplate& entry) { return entry.isPinned; });
    return pinned;
}

std::vector<RunSetupTemplate> recentRunSetupTemplates(const std::vector<RunSetupTemplate>& templates)
{
    std::vector<RunSetupTemplate> recent;
    std::copy_if(templates.begin(), templates.end(), std::back_inserter(recent),
                 [](const RunSetupTemplate& entry) { return !entry.isPinned; });
    return recent;
}

// Handles both a new template and an update. An update keeps the id, creation time and last use of
// the stored entry and replaces the name, configuration and pin.
Outcome<std::optional<RunSetupTemplate>> saveRunSetupTemplate(
    Lists& lists, const Context& context, const RunSetupTemplateWorkflowCoordinator::TemplateSaveRequest& request)
{
    const std::string name = text::trimmed(request.name);
    // Checked before anything else, so a blank name changes no list and writes no file.
    if (name.empty()) return {std::nullopt, RunSetupTemplateMessage::set(templateNameRequiredMessage)};
    // This runs outside the try block, so an exception from the normaliser goes to the caller
    // instead of becoming a message.
    const RunSessionConfiguration configuration = context.normalizeConfiguration(request.configuration);
    // An update whose id is no longer in the list finds nothing and is saved as a new template,
    // with a fresh id and the current time as its creation time.
    const auto existing = request.updating ? runSetupTemplate(lists.templates, *request.updating) : std::nullopt;
    const RunSetupTemplate saved{
        .id = existing ? existing->id : Uuid::random(),
        .name = name,
        .configuration = configuration,
        .createdAt = existing ? existing->createdAt : context.now,
        .updatedAt = context.now,
        .lastUsedAt = existing ? existing->lastUsedAt : std::nullopt,
        .isPinned = request.isPinned,
    };
    std::vector<RunSetupDamagedFile> setAside;
    try {
        upsertRunSetupTemplate(lists, context, saved, setAside);
    } catch (const std::exception&) {
        return {std::nullopt, RunSetupTemplateMessage::set(std::string("Failed to save template: ") +
                                                           errorReason(std::current_exception()))};
    }
    return {saved, templateWriteSucceeded(setAside)};
}

Outcome<bool> togglePinnedRunSetupTemplate(Lists& lists, const Context& context, const Uuid& id)
{
    auto changed = runSetupTemplate(lists.templates, id);
    // An unknown id is not treated as an error: the result is false, with a default message and no
    // write.
    if (!changed) return {false, {}};
    changed->isPinned = !changed->isPinned;
    changed->updatedAt = context.now;
    std::vector<RunSetupDamagedFile> setAside;
    try {
        // The upsert sorts again, so a template that was just pinned moves up among the pinned
        // ones, and an unpinned one drops below them.
        upsertRunSetupTemplate(lists, context, *changed, setAside);
    } catch (const std::exception&) {
        return {false, RunSetupTemplateMessage::set(std::string("Failed to update template: ") +
                                                    errorReason(std::current_exception()))};
    }
    return {true, templateWriteSucceeded(setAside)};
}

// Only the name and the update time change. The configuration is written back as stored, without
// normalising it again, and names already used by other templates are accepted.
Outcome<std::optional<RunSetupTemplate>> renameRunSetupTemplate(Lists& lists, const Context& context, const Uuid& id,
                                                                const std::string& name)
{
    const std::string trimmedName = text::trimmed(name);
    if (trimmedName.empty()) return {std::nullopt, RunSetupTemplateMessage::set(templateNameRequiredMessage)};
    auto renamed = runSetupTemplate(lists.templates, id);
    if (!renamed) return {std::nullopt, {}};
    renamed->name = trimmedName;
    renamed->updatedAt = context.now;
    std::vector<RunSetupDamagedFile> setAside;
    try {
        upsertRunSetupTemplate(lists, context, *renamed, setAside);
    } catch (const std::exception&) {
        return {std::nullopt, RunSetupTemplateMessage::set(std::string("Failed to rename template: ") +
                                                           errorReason(std::current_exception()))};
    }
    return {renamed, templateWriteSucceeded(setAside)};
}

// Removes the template and also clears the link to it from each last used setup. Those setups
// themselves stay, so the seller can still start from them.
Outcome<bool> deleteRunSetupTemplate(Lists& lists, const Context& context, const Uuid& id)
{
    const auto found = findTemplate(lists.templates, id);
    if (found == lists.templates.end()) return {false, {}};
    // Copied before the first change, since both lists are edited below and have to be put back
    // together if a write fails.
    const Lists before = lists;
    lists.templates.erase(found);
    for (auto& [presetID, snapshot] : lists.lastUsed) {
        // Without this a remembered setup would keep pointing at an id that no lookup can find.
        if (snapshot.sourceTemplateID == id) snapshot.sourceTemplateID = std::nullopt;
    }
    std::vector<RunSetupDamagedFile> setAside;
    try {
        // Erasing keeps the remaining templates in order, so no new sort is needed before writing.
        collectSetAside(setAside, writeTemplatesFile(lists, context));
        collectSetAside(setAside, writeLastUsedFile(lists, context));
    } catch (const std::exception&) {
        // Restores the erased template at its old position as well as the cleared links.
        lists = before;
        return {false, RunSetupTemplateMessage::set(std::string("Failed to delete template: ") +
                                                    errorReason(std::current_exception()))};
    }
    return {true, templateWriteSucceeded(setAside)};
}

RunSetupTemplateMessage rememberLastUsedRunSetup(Lists& lists, const Context& context,
                                                 const RunSessionConfiguration& configuration,
                                                 const std::optional<Uuid>& sourceTemplateID)
{
    const RunSessionConfiguration normalized = context.normalizeConfiguration(configuration);
    const Lists before = lists;
    // Keyed by the preset of the normalised configuration, so each preset keeps one setup and a
    // newer one replaces it.
    lists.lastUsed[normalized.presetID] = LastUsedRunSetupSnapshot{
        .configuration = normalized, .savedAt = context.now, .sourceTemplateID = sourceTemplateID};
    if (sourceTemplateID) {
        const auto source = findTemplate(lists.templates, *sourceTemplateID);
        // A source template that is no longer in the list is skipped, but its id still goes into
        // the remembered setup.
        if (source != lists.templates.end()) {
            source->lastUsedAt = context.now;
            // The update time never moves backwards: if it is 12:00 and the current time reads
            // 11:58, it stays 12:00 while the last use becomes 11:58.
            source->updatedAt = std::max(source->updatedAt, context.now);
            // The new last use can change the display order. Sorting moves the entries, so source
            // must not be used after this line.
            lists.templates = RunSetupStorageCoordinator::sortedTemplates(std::move(lists.templates));
        }
    }
    std::vector<RunSetupDamagedFile> setAside;
    try {
        collectSetAside(setAside, writeLastUsedFile(lists, context));
        // Without a source template the template list has not changed, so its file is left alone.
        if (sourceTemplateID) collectSetAside(setAside, writeTemplatesFile(lists, context));
    } catch (const std::exception&) {
        lists = before;
        return RunSetupTemplateMessage::set(std::string("Failed to remember last workflow setup: ") +
                                            errorReason(std::current_exception()));
    }
    return templateWriteSucceeded(setAside);
}

} // namespace quendral::RunSetupTemplateListCoordinator
