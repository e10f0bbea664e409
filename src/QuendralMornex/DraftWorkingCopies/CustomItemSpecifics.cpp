#include "QuendralMornex/DraftWorkingCopies/CustomItemSpecifics.h"

#include <utility>
#include <variant>

#include "QuendralDomain/CategoryPolicy/EbayItemSpecificConstraintPolicy.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftItemSectionRules.h"

namespace quendral {

CustomItemSpecifics::CustomItemSpecifics(DraftWorkingCopies& copies, AppStore& store, Sheet sheet, QObject* parent)
    : QObject(parent), copies_(copies), store_(store), sheet_(std::move(sheet))
{
}

int CustomItemSpecifics::valueMaxLength() { return DraftItemSectionRules::customItemSpecificValueMaxLength; }

QString CustomItemSpecifics::valueRefusal(const QString& fieldName, const QString& value)
{
    // A value of no more UTF-16 units than eBay's limit has no more characters.
    if (value.size() <= EbayItemSpecificConstraintPolicy::standardValueMaxLength) return {};
    if (!CustomItemSpecificRules::valueIsLongerThanEbayTakes(fieldName.toStdString(), value.toStdString())) return {};
    return QString::fromUtf8(DraftItemSectionRules::tooLongValueNote.data(),
                             static_cast<qsizetype>(DraftItemSectionRules::tooLongValueNote.size()));
}

bool CustomItemSpecifics::save(const QString& fieldName, const QString& value)
{
    const std::optional<CustomItemSpecificEditorContext> context = sheet_.openContext ? sheet_.openContext()
                                                                                      : std::nullopt;
    if (!context) return false;
    return saveCustomItemSpecific(*context, fieldName.toStdString(), value.toStdString());
}

bool CustomItemSpecifics::saveCustomItemSpecific(const CustomItemSpecificEditorContext& context,
                                                 const std::string& fieldName, const std::string& value)
{
    const ListingEditorSnapshot snapshot = copies_.savedDraftSnapshot(context.draftID, context.fallbackSnapshot);
    auto result = CustomItemSpecificRules::savedCustomItemSpecific(snapshot, context.categoryEditMetadata,
                                                                   {.existingFieldName = context.existingFieldName,
                                                                    .fieldName = fieldName,
                                                                    .value = value,
                                                                    .editsOneSpelling = context.editsOneSpelling});
    if (auto* refusal = std::get_if<std::string>(&result)) {
        store_.setLastErrorMessage(MessageSource::draftEditor, *refusal);
        return false;
    }
    copies_.setSavedDraftWorkingSnapshot(context.draftID, std::get<ListingEditorSnapshot>(result),
                                         context.fallbackSnapshot);
    if (sheet_.close) sheet_.close();
    return true;
}

void CustomItemSpecifics::deleteCustomItemSpecific(const QString& draftID, const QString& fieldName)
{
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return;
    deleteCustomItemSpecific(*id, ListingEditorSnapshot{}, fieldName.toStdString());
}

void CustomItemSpecifics::deleteCustomItemSpecific(const Uuid& draftID, const ListingEditorSnapshot& fallback,
                                                   const std::string& fieldName, bool editsOneSpelling)
{
    const auto updated = CustomItemSpecificRules::withoutCustomItemSpecificRow(
        copies_.savedDraftSnapshot(draftID, fallback), fieldName, editsOneSpelling);
    if (updated) copies_.setSavedDraftWorkingSnapshot(draftID, *updated, fallback);
}

} // namespace quendral
