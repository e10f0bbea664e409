#pragma once
// A seller's own item specifics on a draft: saving the custom item specific
// sheet (add or rename) and deleting one from its row. Both change the
// draft's working copy only (the autosave follows); a refusal is a sentence in
// the store's error message and leaves the sheet open. The rules are
// DraftFields' CustomItemSpecificRules.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditingModels.h"

namespace quendral {

class AppStore;
class DraftWorkingCopies;

class CustomItemSpecifics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the custom item specifics.")

    /// The most characters the sheet's value box takes as the seller types:
    /// what the row's own box takes.
    Q_PROPERTY(int valueMaxLength READ valueMaxLength CONSTANT)

public:
    /// The sheet as the main view keeps it.
    struct Sheet {
        /// The open sheet's context; none while the sheet is closed.
        std::function<std::optional<CustomItemSpecificEditorContext>()> openContext;
        std::function<void()> close;
    };

    /// `copies` and `store` outlive this object.
    CustomItemSpecifics(DraftWorkingCopies& copies, AppStore& store, Sheet sheet, QObject* parent = nullptr);

    /// Saves the open sheet's item specific; true when saved (the sheet
    /// closes), false with a message (the sheet stays). Without an open sheet, false.
    Q_INVOKABLE bool save(const QString& fieldName, const QString& value);
    static int valueMaxLength();
    /// The note the sheet shows under a value longer than eBay takes, as the
    /// row shows it once saved; empty for a value that fits.
    Q_INVOKABLE static QString valueRefusal(const QString& fieldName, const QString& value);
    /// The same for a given sheet context.
    bool saveCustomItemSpecific(const CustomItemSpecificEditorContext& context, const std::string& fieldName,
                                const std::string& value);
    /// Removes every spelling of the name and its values, but a spelling
    /// holding a value of its own, which shows in a row of its own; with
    /// `editsOneSpelling`, that exact spelling alone. No confirmation.
    Q_INVOKABLE void deleteCustomItemSpecific(const QString& draftID, const QString& fieldName);
    void deleteCustomItemSpecific(const Uuid& draftID, const ListingEditorSnapshot& fallback,
                                  const std::string& fieldName, bool editsOneSpelling = false);

private:
    DraftWorkingCopies& copies_;
    AppStore& store_;
    Sheet sheet_;
};

} // namespace quendral
