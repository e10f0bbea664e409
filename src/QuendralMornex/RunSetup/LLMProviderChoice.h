#pragma once
// The AI provider choice as the views see it (LLMProviderChoiceRules):
// - the run setup's provider field: its options for the open form's preset
//   and Fast ID mode, the label and stored value of the form's choice, the
//   sentence under it, and the pick, which stays in the form until the setup
//   is applied;
// - the runtime menu of the action bars: all four providers, the one in
//   effect for the next run checked; a pick changes the store's active run
//   configuration at once and remembers the setup (the profile's own
//   provider clears the override);
// - the draft editors' menu: the providers their AI actions may use; the
//   pick goes back to the editor, which stores it.
// Everything is read afresh from the store's profile and active run
// configuration and the form's state; nothing is cached.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class AppStore;
class MainViewState;

class LLMProviderChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the AI provider choice.")

    // The run setup's provider field, for the open form (the Draft Builder's when none is open).
    Q_PROPERTY(QString fieldTitle READ fieldTitle CONSTANT)
    Q_PROPERTY(QString fieldPlaceholder READ fieldPlaceholder CONSTANT)
    Q_PROPERTY(QString fieldLockedMessage READ fieldLockedMessage CONSTANT)
    /// No provider has a key: the field is read only.
    Q_PROPERTY(bool isFieldLocked READ isFieldLocked NOTIFY changed)
    /// Maps of value (the provider's stored value) and label.
    Q_PROPERTY(QVariantList fieldOptions READ fieldOptions NOTIFY changed)
    Q_PROPERTY(QString fieldSelectionLabel READ fieldSelectionLabel NOTIFY changed)
    Q_PROPERTY(QString fieldSelectionValue READ fieldSelectionValue NOTIFY changed)
    Q_PROPERTY(QString contextMessage READ contextMessage NOTIFY changed)
    /// The line under the field: the locked message without keys, else the
    /// context message; a warning (symbol and warning colour) for Anthropic.
    Q_PROPERTY(QString fieldLineText READ fieldLineText NOTIFY changed)
    Q_PROPERTY(bool fieldLineIsWarning READ fieldLineIsWarning NOTIFY changed)

    // The runtime menu.
    /// "AI Provider: " and the display name of the provider in effect.
    Q_PROPERTY(QString runtimeMenuTitle READ runtimeMenuTitle NOTIFY changed)
    /// Maps of provider (stored value), label and symbol ("checkmark" or "cpu").
    Q_PROPERTY(QVariantList runtimeMenuEntries READ runtimeMenuEntries NOTIFY changed)

    // The draft editors' menu.
    /// The stored values of the providers the editors offer; never empty.
    Q_PROPERTY(QStringList availableEditorProviders READ availableEditorProviders NOTIFY changed)

public:
    /// `viewState` and `store` outlive the choice.
    LLMProviderChoice(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);

    static QString fieldTitle();
    static QString fieldPlaceholder();
    static QString fieldLockedMessage();
    bool isFieldLocked() const;
    QVariantList fieldOptions() const;
    QString fieldSelectionLabel() const;
    QString fieldSelectionValue() const;
    QString contextMessage() const;
    QString fieldLineText() const;
    bool fieldLineIsWarning() const;

    QString runtimeMenuTitle() const;
    QVariantList runtimeMenuEntries() const;
    QStringList availableEditorProviders() const;

    /// The preset whose form is open, else the Draft Builder's.
    const RunPresetDefinition& formPreset() const;

    /// A pick in the provider field (an option's value); the form keeps it
    /// until the setup is applied. The profile's own provider clears the override.
    Q_INVOKABLE void chooseFieldProvider(const QString& value);
    /// A pick in the runtime menu (a provider's stored value).
    Q_INVOKABLE void chooseRuntimeProvider(const QString& provider);

    /// "AI: " and the display name of the editor's provider.
    Q_INVOKABLE static QString editorMenuTitle(const QString& selectedProvider);
    /// Maps of provider, label and symbol, the editor's provider checked.
    Q_INVOKABLE QVariantList editorMenuEntries(const QString& selectedProvider) const;

    /// Makes `override` the next run's provider override in the store's active
    /// run configuration and remembers the setup with `sourceTemplateID`;
    /// the override already in place writes and remembers nothing. Every
    /// runtime menu goes through here.
    static void setRuntimeLLMProviderOverride(AppStore& store, std::optional<LLMProvider> override,
                                              std::optional<Uuid> sourceTemplateID);

signals:
    void changed();

private:
    MainViewState& viewState_;
    AppStore& store_;
};

} // namespace quendral
