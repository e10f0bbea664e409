#pragma once
// A seller's own item specifics on a draft: saving the custom item specific
// sheet (add or rename) and deleting one from its row. Both change the
// draft's working copy only (the autosave follows); a refusal is a sentence in
// the store's error message and leaves the sheet open. The rules are
// DraftFields' CustomItemSpecificRules.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

class AppStore;
class ContentView;
class DraftWorkingCopies;
struct CustomItemSpecificEditorContext;

class CustomItemSpecifics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the custom item specifics.")

public:
    /// All three outlive this object.
    CustomItemSpecifics(ContentView& view, DraftWorkingCopies& copies, AppStore& store, QObject* parent = nullptr);

    /// Saves the open sheet's item specific; true when saved (the sheet
    /// closes), false with a message (the sheet stays). Without an open sheet, false.
    Q_INVOKABLE bool save(const QString& fieldName, const QString& value);
    /// The same for a given sheet context.
    bool saveCustomItemSpecific(const CustomItemSpecificEditorContext& context, const std::string& fieldName,
                                const std::string& value);
    /// Removes every spelling of the name and its values; no confirmation.
    Q_INVOKABLE void deleteCustomItemSpecific(const QString& draftID, const QString& fieldName);
    void deleteCustomItemSpecific(const Uuid& draftID, const ListingEditorSnapshot& fallback,
                                  const std::string& fieldName);

private:
    ContentView& view_;
    DraftWorkingCopies& copies_;
    AppStore& store_;
};

} // namespace quendral
