#include "QuendralMornex/Components/RowResultTagModel.h"

#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunActivity/RowResultTagRules.h"

namespace quendral {

RowResultTagModel::RowResultTagModel(QObject* parent) : QObject(parent) {}

void RowResultTagModel::setStore(AppStore* store)
{
    if (store == store_) return;
    if (store_) disconnect(store_->photoLibrary(), nullptr, this, nullptr);
    store_ = store;
    if (store_) {
        connect(store_->photoLibrary(), &PhotoLibraryStore::rowRunResultsByRowIDChanged, this,
                &RowResultTagModel::reload);
        // A run sets each row's result on its own, with only the row's signal.
        connect(store_->photoLibrary(), &PhotoLibraryStore::rowRunStateChanged, this, [this](const Uuid& rowID) {
            if (Uuid::parse(rowID_.toStdString()) == rowID) reload();
        });
    }
    emit inputsChanged();
    reload();
}

void RowResultTagModel::setRowID(const QString& rowID)
{
    if (rowID == rowID_) return;
    rowID_ = rowID;
    emit inputsChanged();
    reload();
}

void RowResultTagModel::setIsFastID(bool isFastID)
{
    const auto style = isFastID ? RunPresetWorkflowStyle::fastID : RunPresetWorkflowStyle::draftBuilder;
    if (style == style_) return;
    style_ = style;
    emit inputsChanged();
    emit changed();
}

void RowResultTagModel::setResult(const std::optional<RowRunResult>& result)
{
    result_ = result;
    emit changed();
}

void RowResultTagModel::reload()
{
    std::optional<RowRunResult> result;
    const auto id = Uuid::parse(rowID_.toStdString());
    if (store_ && id) {
        const auto& results = store_->photoLibrary()->rowRunResultsByRowID();
        if (const auto found = results.find(*id); found != results.end()) result = found->second;
    }
    if (result == result_) return;
    setResult(result);
}

QString RowResultTagModel::title() const
{
    return result_ ? QString::fromStdString(RowResultTag::title(*result_, style_)) : QString();
}

QString RowResultTagModel::tooltipText() const
{
    return result_ ? QString::fromStdString(RowResultTag::tooltipText(*result_, style_)) : QString();
}

} // namespace quendral
