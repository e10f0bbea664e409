#pragma once
// The backend of the profile sheet's "AI Providers" card: the active provider
// menu, one card per provider (title, key, model line, caution, header
// capsule, test button) and the key tests. Everything it shows is the
// profile sheet's state (the editable copy, which cards are open, which test
// runs); nothing is stored until the sheet saves. A test sends the key as
// typed (the coordinator trims it) through the store and shows its outcome
// in the sheet's result window.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <string>

#include "QuendralWorkflowCore/Profile/ProfileAIProvidersRules.h"

namespace quendral {

class AppStore;
class ProfileSheet;
struct ProfileSheetState;

class AIProvidersSection : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AIProvidersBackend)
    QML_UNCREATABLE("The main view makes the profile sheet's section backends.")

    /// The short label of the chosen provider ("ChatGPT", ...).
    Q_PROPERTY(QString selectedProviderLabel READ selectedProviderLabel NOTIFY changed)
    Q_PROPERTY(QString activeProviderHelp READ activeProviderHelp CONSTANT)
    /// The menu: maps of `value` (the raw value) and `label`, in provider order.
    Q_PROPERTY(QVariantList providerMenuItems READ providerMenuItems CONSTANT)
    /// One map per provider card, in card order: `section`, `title`,
    /// `keyLabel`, `keyPlaceholder`, `key`, `modelSummary`, `warning`,
    /// `isExpanded`, `capsule` (empty, or `text`, `tint`, `help`), `testButton`
    /// (`text`, `symbol`, `isBusy`, `isEnabled`).
    Q_PROPERTY(QVariantList providerCards READ providerCards NOTIFY changed)

public:
    AIProvidersSection(ProfileSheet& sheet, QObject* parent = nullptr);

    QString selectedProviderLabel() const;
    QString activeProviderHelp() const;
    QVariantList providerMenuItems() const;
    QVariantList providerCards() const;

    /// The menu's choice: the sheet's provider, nothing else.
    Q_INVOKABLE void selectProvider(const QString& provider);
    Q_INVOKABLE void setProviderExpanded(const QString& section, bool expanded);
    /// The key field's edit, stored as typed; a Google, Anthropic or Moonshot
    /// key updates its named entry in place or adds it, and is never removed.
    Q_INVOKABLE void setKey(const QString& section, const QString& key);
    Q_INVOKABLE void testKey(const QString& section);

    std::string keyValue(AIProviderSection section) const;
    /// Runs the section's key test unless one runs; ends by showing its
    /// result, then frees the buttons.
    void testAIProvider(AIProviderSection section);

signals:
    void changed();

private:
    const ProfileSheetState& state() const;

    ProfileSheet& sheet_;
};

} // namespace quendral
