/*
 * Turns the shared shell state into strings, flags and option lists that QML can bind to, and
 * turns QML's choices back into edits of that state. Control runs in a loop: a setter maps its
 * argument and writes through updateShellState or the form, the shell announces the change, and
 * the handler connected in the constructor decides whether to emit changed(). No setter emits
 * changed() itself. Wording and choice mapping come from the rules namespace, while category
 * values and the category itself go through the form. The view state and the form are held by
 * reference, so both must exist for as long as this object is used.
 */
#include "QuendralMornex/RunSetup/RunSetupRunOptions.h"

#include "QuendralFoundation/Text.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupRunOptionRules.h"

namespace quendral {

namespace {

namespace Rules = RunSetupRunOptionRules;

// The size is passed along with the pointer because a string_view need not end in a null
// character. The result is a deep copy, so callers may pass views of temporaries that die at the
// end of their statement.
QString runOptionText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// Keeps the order of the given options, and an empty vector gives an empty list.
QVariantList runOptionMaps(const std::vector<SearchableSelectionOption>& options)
{
    QVariantList maps;
    maps.reserve(qsizetype(options.size()));
    for (const SearchableSelectionOption& option : options) {
        // Each map is appended as a single QVariant element, so three options give a list of three
        // maps, each with its own value and label.
        maps << QVariantMap{{QStringLiteral("value"), runOptionText(option.value)},
                            {QStringLiteral("label"), runOptionText(option.label)}};
    }
    return maps;
}

/// A preset locked to one category offers neither the picker nor "Clear".
bool hasFixedCategory(const RunPresetDefinition& preset) { return !text::isBlank(preset.fixedCategoryID); }

/// Whether a shell change touches anything the run options show.
bool runOptionsDiffer(const ShellViewState& a, const ShellViewState& b)
{
    // A state field that a property here starts to read has to be added to this comparison, or its
    // bindings stay stale after a change. Field values, cleared names and category metadata are
    // left out on purpose: the constructor's handler compares them itself, because they must also
    // raise the revision.
    return a.runSetupCategorySuggestionsEnabled != b.runSetupCategorySuggestionsEnabled ||
           a.runSetupListingDescriptionDetailLevel != b.runSetupListingDescriptionDetailLevel ||
           a.runSetupFastIdentificationMode != b.runSetupFastIdentificationMode ||
           a.runSetupPhotosPerRowOption != b.runSetupPhotosPerRowOption ||
           a.runSetupIsRefreshingCategoryMetadata != b.runSetupIsRefreshingCategoryMetadata ||
           a.runSetupCategoryMetadataStatusMessage != b.runSetupCategoryMetadataStatusMessage;
}

} // namespace

RunSetupRunOptions::RunSetupRunOptions(MainViewState& viewState, RunSetupForm& form, QObject* parent)
    : QObject(parent), viewState_(viewState), form_(form)
{
    // The signal carries the state before the change, while shell() already gives the state after
    // it. Passing this as the context object makes Qt drop the connection when the options are
    // destroyed, so the lambda cannot run on a dead object.
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = shell();
        // The category's metadata decides what a value's note says.
        const bool valuesChanged = now.runSetupFieldValuesByName != previous.runSetupFieldValuesByName ||
                                   now.runSetupClearedFieldNames != previous.runSetupClearedFieldNames ||
                                   now.runSetupCategoryMetadata != previous.runSetupCategoryMetadata;
        // Raised before changed() is emitted, so that a binding woken by the signal reads the new
        // number. Editing one field value takes the revision from 4 to 5 and emits; switching only
        // the photos option emits too, but the revision stays at 4.
        if (valuesChanged) ++revision_;
        // One signal serves all the notifying properties, so a shell change that touches none of
        // them is filtered out here rather than waking every binding.
        if (valuesChanged || runOptionsDiffer(now, previous)) emit changed();
    });
}

const ShellViewState& RunSetupRunOptions::shell() const { return viewState_.shellState(); }

const RunPresetDefinition& RunSetupRunOptions::formPreset() const
{
    return runPresetDefinition(shell().activeRunSetupPresetID.value_or(RunPresetID::generalItemIdentification));
}

// --- Category suggestions -------------------------------------------------------------

bool RunSetupRunOptions::categorySuggestionsEnabled() const { return shell().runSetupCategorySuggestionsEnabled; }

void RunSetupRunOptions::setCategorySuggestionsEnabled(bool enabled)
{
    // The lambda captures the argument by reference, which relies on the edit being applied before
    // this call returns.
    viewState_.updateShellState([&](ShellViewState& state) { state.runSetupCategorySuggestionsEnabled = enabled; });
}

QString RunSetupRunOptions::categorySuggestionsStateText() const
{
    return runOptionText(Rules::categorySuggestionsStateText(categorySuggestionsEnabled()));
}

QVariantMap RunSetupRunOptions::categorySuggestionsTexts()
{
    // QML looks these texts up by key, and a key missing from the map reads as undefined instead
    // of failing, so a renamed key has to be renamed in the QML as well.
    return {{QStringLiteral("title"), runOptionText(Rules::categorySuggestionsTitle)},
            {QStringLiteral("badge"), runOptionText(Rules::categorySuggestionsBadge)},
            {QStringLiteral("warning"), runOptionText(Rules::categorySuggestionsWarning)}};
}

// --- Description detail -----------------------------------------------------------------

QString RunSetupRunOptions::descriptionDetailLevel() const
{
    // Reports the level's id, not its display name; the readable form is a property of its own.
    return runOptionText(id(shell().runSetupListingDescriptionDetailLevel));
}

void RunSetupRunOptions::setDescriptionDetailLevel(const QString& value)
{
    const std::optional<ListingDescriptionDetailLevel> level = Rules::descriptionDetailLevelForChoice(
        value.toStdString());
    // Returning here leaves the state untouched, so no notification follows and the property keeps
    // its earlier value.
    if (!level) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.runSetupListingDescriptionDetailLevel = *level; });
}

QString RunSetupRunOptions::descriptionDetailLabel() const
{
    return runOptionText(displayName(shell().runSetupListingDescriptionDetailLevel));
}

QString RunSetupRunOptions::descriptionDetailHelp() const
{
    return runOptionText(setupDescription(shell().runSetupListingDescriptionDetailLevel));
}

QVariantList RunSetupRunOptions::descriptionDetailOptions() { return runOptionMaps(Rules::descriptionDetailOptions()); }

QVariantMap RunSetupRunOptions::descriptionDetailTexts()
{
    return {{QStringLiteral("title"), runOptionText(Rules::descriptionDetailTitle)},
            {QStringLiteral("placeholder"), runOptionText(Rules::descriptionDetailPlaceholder)}};
}

// --- Fast ID mode -----------------------------------------------------------------------

QString RunSetupRunOptions::fastIdentificationMode() const
{
    return runOptionText(id(shell().runSetupFastIdentificationMode));
}

void RunSetupRunOptions::setFastIdentificationMode(const QString& value)
{
    const std::optional<FastIdentificationMode> mode = Rules::fastIdentificationModeForChoice(value.toStdString());
    // The optional must be checked before the edit below dereferences it.
    if (!mode) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.runSetupFastIdentificationMode = *mode; });
}

QString RunSetupRunOptions::fastIdentificationModeLabel() const
{
    return runOptionText(displayName(shell().runSetupFastIdentificationMode));
}

QString RunSetupRunOptions::fastIdentificationModeHelp() const
{
    return runOptionText(setupDescription(shell().runSetupFastIdentificationMode));
}

QVariantList RunSetupRunOptions::fastIdentificationModeOptions()
{
    return runOptionMaps(Rules::fastIdentificationModeOptions());
}

QVariantMap RunSetupRunOptions::fastIdentificationModeTexts()
{
    return {{QStringLiteral("title"), runOptionText(Rules::fastIdentificationModeTitle)},
            {QStringLiteral("placeholder"), runOptionText(Rules::fastIdentificationModePlaceholder)}};
}

// --- Photos per group -------------------------------------------------------------------

QString RunSetupRunOptions::photosPerGroup() const
{
    // Unlike the two choices above, this one is reported by its display name rather than an id, so
    // a change of that wording also changes the property's value.
    return runOptionText(displayName(shell().runSetupPhotosPerRowOption));
}

void RunSetupRunOptions::setPhotosPerGroup(const QString& value)
{
    const std::optional<RunPhotosPerRowOption> option = Rules::photosPerGroupForChoice(value.toStdString());
    if (!option) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.runSetupPhotosPerRowOption = *option; });
}

QVariantList RunSetupRunOptions::photosPerGroupOptions() { return runOptionMaps(Rules::photosPerGroupOptions()); }

QVariantMap RunSetupRunOptions::photosPerGroupTexts()
{
    return {{QStringLiteral("title"), runOptionText(Rules::photosPerGroupTitle)},
            {QStringLiteral("placeholder"), runOptionText(Rules::photosPerGroupPlaceholder)},
            {QStringLiteral("dropdownKey"), runOptionText(Rules::photosPerGroupDropdownKey)},
            {QStringLiteral("help"), runOptionText(Rules::photosPerGroupHelp)}};
}

bool RunSetupRunOptions::showsPhotosPerGroupHelp(const QString& presetID)
{
    // An id that names no preset falls back to the same default as formPreset(), so the help line
    // and the category actions agree on what an unknown preset means.
    const std::optional<RunPresetID> preset = runPresetIDFromRawValue(presetID.toStdString());
    return Rules::showsPhotosPerGroupHelp(preset.value_or(RunPresetID::generalItemIdentification));
}

// --- Category defaults ------------------------------------------------------------------

bool RunSetupRunOptions::categoryMetadataLoading() const
{
    // The loading flag and the status text are taken from the same rule with the same two inputs,
    // so the two readings cannot contradict each other for a given state.
    return Rules::categoryMetadataRefreshLine(shell().runSetupIsRefreshingCategoryMetadata,
                                              shell().runSetupCategoryMetadataStatusMessage)
        .showsLoading;
}

QString RunSetupRunOptions::categoryMetadataLoadingText() { return runOptionText(Rules::categoryMetadataLoadingText); }

QString RunSetupRunOptions::categoryMetadataStatusText() const
{
    return runOptionText(Rules::categoryMetadataRefreshLine(shell().runSetupIsRefreshingCategoryMetadata,
                                                            shell().runSetupCategoryMetadataStatusMessage)
                             .statusText);
}

QVariantMap RunSetupRunOptions::categoryField(bool fixedCategory, const QString& workflowName,
                                              int availableCategoryCount)
{
    // Only whether there are categories matters, not how many: counts of 1 and 250 give the same
    // field, as do 0 and a negative count.
    const Rules::CategoryField field = Rules::categoryField(fixedCategory, workflowName.toStdString(),
                                                            availableCategoryCount > 0);
    return {{QStringLiteral("title"), runOptionText(field.title)},
            {QStringLiteral("placeholder"), runOptionText(field.placeholder)},
            {QStringLiteral("isLocked"), field.isLocked},
            {QStringLiteral("lockedMessage"), runOptionText(field.lockedMessage)},
            {QStringLiteral("canClear"), field.canClear}};
}

QString RunSetupRunOptions::setupFileLine(bool hasComposition, const QStringList& layerNames,
                                          const QString& selectedName)
{
    // Rebuilds just enough of a composition for the rule: the display names of the selected
    // context and of the layers, in the order given, with the other members left at their
    // defaults. When hasComposition is false the optional stays empty and both name arguments are
    // ignored.
    std::optional<ResolvedRunContextComposition> composition;
    if (hasComposition) {
        // Creates the composition in place; the member accesses below need it to exist.
        composition.emplace();
        composition->selectedContext.displayName = selectedName.toStdString();
        for (const QString& name : layerNames) composition->layers.push_back({.displayName = name.toStdString()});
    }
    // The rule may return no line at all, which QML receives as an empty string.
    return runOptionText(Rules::setupFileLine(composition).value_or(std::string()));
}

QString RunSetupRunOptions::categoryDefaultValue(const QString& fieldName, int) const
{
    return runOptionText(form_.runSetupFieldValue(fieldName.toStdString()));
}

QString RunSetupRunOptions::categoryDefaultValueNote(const QString& fieldName, int) const
{
    const std::string name = fieldName.toStdString();
    // The note judges the form's current value against the category metadata, so it can change
    // while the value stays the same. That is why a metadata change raises the revision too.
    return runOptionText(RunSetupRunOptionRules::categoryDefaultValueNote(name, form_.runSetupFieldValue(name),
                                                                          shell().runSetupCategoryMetadata));
}

void RunSetupRunOptions::setCategoryDefaultValue(const QString& fieldName, const QString& value)
{
    // The form takes the value first and the field name second, the reverse of this method. Both
    // are strings, so swapping them would still compile.
    form_.setRunSetupFieldValue(value.toStdString(), fieldName.toStdString());
}

void RunSetupRunOptions::openCategoryPicker()
{
    const RunPresetDefinition& preset = formPreset();
    // QML can invoke this whatever the field looks like, so the fixed category is checked here as
    // well as in the field's locked state.
    if (hasFixedCategory(preset)) return;
    const auto categories = form_.storedCategoryOptions();
    // No stored list and an empty list are treated alike. The check also protects the dereference
    // in the call below.
    if (!categories || categories->empty()) return;
    std::optional<RunSetupCategoryPickerContext> context = RunSetupCategoryWorkflowCoordinator::pickerContext(
        preset, form_.currentRunSetupDraftSnapshot(), *categories);
    if (!context) return;
    // Storing the context in the shell state is all that happens here. It is moved out of the
    // local variable, which must not be read afterwards.
    viewState_.updateShellState(
        [&](ShellViewState& state) { state.runSetupCategoryPickerContext = std::move(context); });
}

void RunSetupRunOptions::clearCategory()
{
    const RunPresetDefinition& preset = formPreset();
    if (hasFixedCategory(preset)) return;
    // An empty optional stands for no category. The preset goes along because the form is told
    // which preset the choice belongs to.
    form_.setRunSetupSelectedCategory(std::nullopt, preset);
}

} // namespace quendral
