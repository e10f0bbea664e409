#include "QuendralMornex/SellerSettings/PolicyCardsModel.h"

#include <QStringList>

#include "QuendralWorkflowCore/SellerSettings/EbayAccountDataSheetRules.h"

namespace quendral {

namespace Rules = EbayAccountDataSheetRules;

PolicyCardsModel::PolicyCardsModel(std::string sectionTitle, const std::set<std::string>& expandedKeys,
                                   std::function<void(const std::string&)> toggleKey, QObject* parent)
    : QAbstractListModel(parent),
      sectionTitle_(std::move(sectionTitle)),
      expandedKeys_(expandedKeys),
      toggleKey_(std::move(toggleKey))
{
}

void PolicyCardsModel::setPolicies(std::vector<EbayPolicySummary> policies)
{
    if (policies == policies_) return;
    beginResetModel();
    policies_ = std::move(policies);
    endResetModel();
    emit policiesChanged();
}

void PolicyCardsModel::expandedKeysChanged()
{
    if (!policies_.empty()) emit dataChanged(index(0), index(count() - 1), {IsExpandedRole});
}

QString PolicyCardsModel::title() const
{
    return QString::fromStdString(Rules::countedTitle(sectionTitle_, policies_.size()));
}

void PolicyCardsModel::toggle(int row)
{
    if (row < 0 || row >= count()) return;
    toggleKey_(Rules::policyCardKey(sectionTitle_, policies_[static_cast<std::size_t>(row)].policyID));
}

int PolicyCardsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PolicyCardsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return {};
    const EbayPolicySummary& policy = policies_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PolicyIDRole: return QString::fromStdString(policy.policyID);
    case CardKeyRole: return QString::fromStdString(Rules::policyCardKey(sectionTitle_, policy.policyID));
    case DisplayNameRole: return QString::fromStdString(Rules::policyDisplayName(policy));
    case IsExpandedRole: return expandedKeys_.contains(Rules::policyCardKey(sectionTitle_, policy.policyID));
    case ScopeLineRole: return QString::fromStdString(Rules::policyCategoryScopeLine(policy).value_or(""));
    case DescriptionRole: return QString::fromStdString(Rules::policyDescription(policy).value_or(""));
    case DetailLinesRole: {
        QStringList lines;
        for (const std::string& line : policy.detailLines) lines << QString::fromStdString(line);
        return lines;
    }
    default: return {};
    }
}

QHash<int, QByteArray> PolicyCardsModel::roleNames() const
{
    return {{PolicyIDRole, "policyID"},      {CardKeyRole, "cardKey"},     {DisplayNameRole, "displayName"},
            {IsExpandedRole, "isExpanded"},  {ScopeLineRole, "scopeLine"}, {DescriptionRole, "policyDescription"},
            {DetailLinesRole, "detailLines"}};
}

} // namespace quendral
