/*
 * Turns the run setup form's effective draft defaults into maps for QML and sends edits back to
 * the form. Signals from the form, the store and the account store mark the kept map stale, and
 * the next call of fields() builds it again through the rules. Edits take the opposite path:
 * write() resolves the field name, converts the value and hands it to one of two form setters,
 * without touching the kept map. The switches are read straight from the form and do not depend on
 * that map.
 */
#include "QuendralMornex/RunSetup/RunSetupDraftDefaultsFields.h"

#include <string>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral {

namespace Rules = RunSetupDraftDefaultsRules;

RunSetupDraftDefaultsFields::RunSetupDraftDefaultsFields(RunSetupForm& form, AppStore& store, QObject* parent)
    : QObject(parent), form_(form), store_(store)
{
    // The effective values follow the form; the starting values follow the
    // workspace's saved defaults; labels and locks follow the account data.
    connect(&form_, &RunSetupForm::formChanged, this, &RunSetupDraftDefaultsFields::invalidate);
    connect(&store_, &AppStore::profileChanged, this, &RunSetupDraftDefaultsFields::invalidate);
    connect(&store_, &AppStore::sellerWorkspacesByEnvironmentChanged, this, &RunSetupDraftDefaultsFields::invalidate);
    // ebayAccount() may return null, and then there is no account signal to connect to.
    if (EbayAccountStore* account = store_.ebayAccount()) {
        connect(account, &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this,
                &RunSetupDraftDefaultsFields::invalidate);
    }
}

void RunSetupDraftDefaultsFields::invalidate()
{
    // The flag is set before the signal because a directly connected reader may call fields()
    // during the emit; in the other order it would get the old map back.
    stale_ = true;
    emit changed();
}

Rules::Sources RunSetupDraftDefaultsFields::sources() const
{
    // Effective values are asked of the form by key when the rules need them, so edits made for
    // this run count, while locks and labels rest on the account snapshot passed beside them.
    return Rules::sourcesFor(form_.draftDefaults().accountSnapshot(), [this](std::string_view key) {
        return form_.runSetupEffectiveDraftDefaultFieldValue(std::string(key));
    });
}

QVariantMap RunSetupDraftDefaultsFields::fields() const
{
    if (!stale_) return fields_;
    // One set of sources serves the whole pass, so all entries are built from the same account
    // snapshot.
    const Rules::Sources from = sources();
    QVariantMap next;
    for (const Field field : Rules::allFields) {
        const QString name = QString::fromUtf8(Rules::fieldName(field));
        QVariantMap entry{{"title", QString::fromUtf8(Rules::title(field))},
                          {"reservedKey", QString::fromUtf8(Rules::reservedKey(field))}};
        const std::string value = from.effectiveValue(Rules::reservedKey(field));
        // The entry's keys depend on the kind of field: a postal code has text and maxLength,
        // returns has only its raw value as selection, and the rest share the selection keys. QML
        // that reads a key of another kind gets undefined.
        if (field == Field::postalCode) {
            entry.insert("text", QString::fromStdString(Rules::sanitizedPostalCode(value)));
            entry.insert("placeholder", QString::fromUtf8(Rules::postalCodePlaceholder));
            entry.insert("maxLength", static_cast<int>(Rules::postalCodeMaxLength));
        } else if (field == Field::returns) {
            entry.insert("selection", QString::fromStdString(value));
        } else {
            const Rules::SelectionField selection = Rules::selectionField(field, from);
            entry.insert("selectionLabel", QString::fromStdString(selection.selectionLabel));
            entry.insert("selectedValue", QString::fromStdString(selection.selectedValue));
            entry.insert("placeholder", QString::fromStdString(selection.placeholder));
            entry.insert("isLocked", selection.isLocked);
            entry.insert("lockedMessage", QString::fromStdString(selection.lockedMessage));
            entry.insert("canClear", selection.canClear);
        }
        next.insert(name, entry);
    }
    fields_ = next;
    stale_ = false;
    return fields_;
}

QString RunSetupDraftDefaultsFields::internationalShippingText() const
{
    return QString::fromStdString(Rules::booleanText(internationalShippingEnabled()));
}

bool RunSetupDraftDefaultsFields::internationalShippingEnabled() const { return form_.internationalShippingEnabled(); }

bool RunSetupDraftDefaultsFields::returnsAccepted() const
{
    return Rules::isOn(form_.runSetupEffectiveDraftDefaultFieldValue(std::string(Rules::reservedKey(Field::returns))));
}

QVariantList RunSetupDraftDefaultsFields::shippingRateTypeOptions()
{
    QVariantList options;
    for (const EbayLegacyTradingOption& pair : LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs()) {
        options.append(
            QVariantMap{{"value", QString::fromStdString(pair.value)}, {"label", QString::fromStdString(pair.label)}});
    }
    return options;
}

QVariantMap RunSetupDraftDefaultsFields::shownBlocks(const QString& mode)
{
    using Block = Rules::Block;
    QVariantMap shown;
    // Each block starts as false so that QML finds a real boolean for a hidden block instead of
    // undefined. A block added to the rules must be listed here too, or its key is absent in the
    // modes that hide it.
    for (const Block block : {Block::shippingPolicy, Block::paymentPolicy, Block::returnPolicy, Block::postalCode,
                              Block::country, Block::handlingTime, Block::domesticShipping,
                              Block::internationalShipping, Block::returns, Block::storeCategory}) {
        shown.insert(QString::fromUtf8(Rules::blockName(block)), false);
    }
    // QVariantMap sorts by key and loses the layout order, so the order is kept in a separate
    // list. For blocks named postalCode and then country, the map iterates country first, while
    // the list stays postalCode, country. No block may itself be named "order", as that entry
    // would be overwritten.
    QStringList order;
    for (const Block block : Rules::blocks(Rules::modeNamed(mode.toStdString()))) {
        const QString name = QString::fromUtf8(Rules::blockName(block));
        shown.insert(name, true);
        order.append(name);
    }
    shown.insert("order", order);
    return shown;
}

void RunSetupDraftDefaultsFields::write(const QString& fieldName, const QString& value)
{
    const std::optional<Field> field = Rules::fieldNamed(fieldName.toStdString());
    if (!field) return;
    const std::string key(Rules::reservedKey(*field));
    const std::string stored = Rules::valueToStore(*field, value.toStdString());
    // The rules decide which setter a field needs, so a new shipping field is routed by changing
    // writesThroughShippingBinding, not this branch.
    if (Rules::writesThroughShippingBinding(*field)) {
        form_.setRunSetupDraftDefaultShippingFieldValue(key, stored);
    } else {
        form_.setRunSetupDraftDefaultFieldValue(key, stored);
    }
}

QString RunSetupDraftDefaultsFields::postalCodeShownWhileTyping(const QString& typed, const QString& stored)
{
    return QString::fromStdString(Rules::postalCodeShownWhileTyping(typed.toStdString(), stored.toStdString()));
}

void RunSetupDraftDefaultsFields::setInternationalShippingText(const QString& text)
{
    // The text is read by the same isOn rule as the returns field, so both switches accept the
    // same spellings.
    form_.setInternationalShippingEnabled(Rules::isOn(text.toStdString()));
}

} // namespace quendral
