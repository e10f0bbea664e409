#pragma once
// The run setup form: the state the run setup sheet draws and edits, kept in
// the main view's shell state (the instructions in their own buffer), and
// every action on it. Each action packs the form into a snapshot, hands it to
// a run setup coordinator with closures bound to the form and the store, and
// writes back what comes back. The form also answers the field controls: the
// known item fields of the chosen category and the draft defaults, whose four
// flat shipping fields and legacy shipping details are kept in step.
//
// Nothing here reads the category file per call: the category options come
// from the store's shared leaf file, and the draft defaults' starting values
// are cached until the seller workspace, its stored state or the cached
// account data change (RunSetupDraftDefaults).

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralDomain/RunSessions/RunSetupTemplateDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunSetup/RunSetupDraftDefaults.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryMetadataRefreshCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupSessionCoordinator.h"

namespace quendral {

class AppStore;
class RunSetupInstructionsBuffer;

/// A two-way binding of one form field: the getter reads the form when called,
/// the setter writes it at once.
template <class Value>
struct RunSetupFieldBinding {
    std::function<Value()> get;
    std::function<void(const Value&)> set;
};

class RunSetupForm : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the run setup form.")

    /// The instructions editor's buffer.
    Q_PROPERTY(quendral::RunSetupInstructionsBuffer* instructionsBuffer READ instructionsBuffer CONSTANT)
    /// The draft defaults' international shipping toggle.
    Q_PROPERTY(bool internationalShippingEnabled READ internationalShippingEnabled WRITE setInternationalShippingEnabled
                   NOTIFY formChanged)

public:
    /// All three outlive the form.
    RunSetupForm(MainViewState& viewState, AppStore& store, RunSetupInstructionsBuffer& instructions,
                 QObject* parent = nullptr);
    ~RunSetupForm() override;

    RunSetupInstructionsBuffer* instructionsBuffer() const { return &instructions_; }

    // --- Form state and loading ---------------------------------------------------

    /// The form packed one to one, the instructions read from the buffer now.
    RunSetupDraftSnapshot currentRunSetupDraftSnapshot() const;
    /// The buffer first, then every form field, the active template last.
    void applyRunSetupDraftSnapshot(const RunSetupDraftSnapshot& snapshot);
    /// Configuration normaliser, stored categories and category metadata.
    RunSetupDraftCoordinator::LoadDependencies runSetupDraftCoordinatorLoadDependencies() const;
    /// The snapshot, the refresh flag, the picker as told, the hidden known
    /// values pruned for `preset`, then the dropdown and its suppression as told.
    void applyRunSetupLoadResult(const RunSetupLoadResult& result, const RunPresetDefinition& preset);
    /// Keeps only the known field values the preferred category shows.
    void pruneRunSetupHiddenFieldValues(const RunPresetDefinition& preset);
    /// Opens the form from a template: its preset's screen, its configuration.
    void presentRunSetup(const RunSetupTemplate& runSetupTemplate);
    /// The stored leaf categories with an id, from the store's shared leaf file
    /// (read again only when the file changed); empty without one.
    std::shared_ptr<const std::vector<EbayCategoryOption>> storedCategoryOptions() const;
    /// "<preset>|<id>|<path>" of the current choice; keys the metadata refresh.
    std::string runSetupCategorySelectionKey(const RunPresetDefinition& preset) const;
    /// A chosen category (none removes the choice); closes the picker and the dropdown.
    void setRunSetupSelectedCategory(const std::optional<EbayCategoryOption>& category,
                                     const RunPresetDefinition& preset);
    /// The seven closures of the metadata refresh; `runOnMainThread` is the
    /// caller's (the refresh runs on a worker).
    RunSetupCategoryMetadataRefreshCoordinator::Dependencies runSetupCategoryMetadataRefreshDependencies(
        std::function<DraftCategoryEditMetadata(const std::string& categoryID, const std::string& categoryPath,
                                                const std::string& marketplaceID)>
            fetchMetadata,
        std::function<void(const std::function<void()>&)> runOnMainThread);
    /// Runs the metadata refresh for the current choice on the store's
    /// workers (the category's fields from the stored catalog, else eBay),
    /// replacing a refresh still running; the sheet starts it when shown and
    /// whenever the selection key changes. Cancelling the returned token
    /// keeps whatever the refresh still had to write away from the form.
    CancellationToken refreshRunSetupCategoryMetadata(const RunPresetDefinition& preset);
    /// The active seller workspace's marketplace id; "" without one.
    std::string activeDraftMarketplaceIDForMassUpdate() const;

    // --- Field values and draft defaults ------------------------------------------

    RunSetupFieldBinding<std::string> runSetupFieldBinding(const std::string& fieldName);
    /// Writes a known item field, then prunes while a form is open.
    void setRunSetupFieldValue(const std::string& value, const std::string& fieldName);
    std::string runSetupFieldValue(const std::string& fieldName) const;
    /// What a draft-default field shows: cleared "", else edited, else starting value.
    std::string runSetupEffectiveDraftDefaultFieldValue(const std::string& fieldName) const;
    RunSetupFieldBinding<std::string> runSetupDraftDefaultFieldBinding(const std::string& fieldName);
    /// The shipping group's binding: its setter keeps the legacy details in step.
    RunSetupFieldBinding<std::string> runSetupDraftDefaultShippingFieldBinding(const std::string& fieldName);
    /// The starting draft-default values of the seller workspace's stored defaults.
    std::map<std::string, std::string> initialRunSetupDraftDefaultFieldValues() const;
    /// Writes one draft-default field, nothing else.
    void setRunSetupDraftDefaultFieldValue(const std::string& fieldName, const std::string& value);
    /// The shipping group's setter.
    void setRunSetupDraftDefaultShippingFieldValue(const std::string& fieldName, const std::string& value);
    /// The stored defaults' legacy details in legacy mode; none otherwise.
    std::optional<TradingShippingDetailsSnapshot> initialRunSetupDraftDefaultLegacyShippingDetails() const;
    /// What the legacy shipping editor works on; never none, at least one domestic row.
    TradingShippingDetailsSnapshot editableRunSetupDraftDefaultLegacyShippingDetails() const;
    /// The primary domestic service written back into the four flat fields.
    void mirrorRunSetupPrimaryDomesticLegacyShippingFields(const std::optional<TradingShippingDetailsSnapshot>& from);
    RunSetupFieldBinding<bool> runSetupInternationalShippingEnabledBinding();
    bool internationalShippingEnabled() const;
    void setInternationalShippingEnabled(bool enabled);
    /// The policy's label, "Unavailable policy [<id>]" when unknown, "" for a blank id.
    static std::string runSetupSelectedPolicyLabel(const std::string& policyID,
                                                   const std::vector<EbayPolicySummary>& policies);
    static std::string runSetupSelectedStoreCategoryLabel(const std::string& categoryID,
                                                          const std::vector<EbayStoreCategorySummary>& categories);

    // The controls' side of the same, by field name.
    Q_INVOKABLE QString fieldValue(const QString& fieldName) const;
    Q_INVOKABLE void setFieldValue(const QString& fieldName, const QString& value);
    Q_INVOKABLE QString draftDefaultFieldValue(const QString& fieldName) const;
    Q_INVOKABLE void setDraftDefaultFieldValue(const QString& fieldName, const QString& value);
    Q_INVOKABLE void setDraftDefaultShippingFieldValue(const QString& fieldName, const QString& value);

    // --- Template saving and continue ----------------------------------------------

    /// What every save and continue starts from; the local state read now.
    RunSetupSessionPreparationRequest currentRunSetupSessionPreparationRequest(const RunPresetDefinition& preset) const;
    /// Opens the save-template sheet for the form.
    void beginSavingCurrentRunSetupAsTemplate(const RunPresetDefinition& preset);
    /// Saves into the active template; false (form unchanged) when refused.
    bool saveActiveRunSetupTemplate(const RunPresetDefinition& preset);
    /// Saves as a new template; false keeps the save sheet open.
    bool saveRunSetupTemplate(const std::string& name, bool isPinned, const RunSetupTemplateSaveContext& context);
    /// Applies the setup and goes to the preset's workspace; nothing changes when refused.
    void applyRunSetupAndContinue(RunPresetID presetID);

    /// The draft defaults' cache (for tests and benchmarks).
    const RunSetupDraftDefaults& draftDefaults() const { return *draftDefaults_; }

signals:
    /// A field of the form changed (not the instructions: only their editor redraws).
    void formChanged();
    /// Continue was accepted: the screen is about to switch to the preset's
    /// workspace, which the main screen shows with a short fade.
    void continuingToWorkspace();

private:
    RunSetupConfigurationCoordinator::Dependencies configurationDependencies() const;
    RunSetupFieldState knownFieldState() const;
    RunSetupFieldState draftDefaultFieldState() const;
    void writeDraftDefaultFieldState(const RunSetupFieldState& state);

    MainViewState& viewState_;
    AppStore& store_;
    RunSetupInstructionsBuffer& instructions_;
    std::unique_ptr<RunSetupDraftDefaults> draftDefaults_;
    // The options drawn from the leaf file's list, kept while the file's list is the same one.
    mutable std::shared_ptr<const std::vector<EbayCategoryOption>> categoryOptionsSource_;
    mutable std::shared_ptr<const std::vector<EbayCategoryOption>> categoryOptions_;
};

} // namespace quendral
