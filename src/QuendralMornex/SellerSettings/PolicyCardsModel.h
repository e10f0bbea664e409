#pragma once
// One policy section of the eBay account data sheet: its cards, in the
// order of the cached list, and which of them are open. The open keys belong
// to the sheet (one set for all three sections); the model reads them and
// asks the sheet to toggle one.

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral {

class PolicyCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The eBay account data sheet owns its policy sections.")

    /// "Shipping Policies (3)".
    Q_PROPERTY(QString title READ title NOTIFY policiesChanged)
    Q_PROPERTY(int count READ count NOTIFY policiesChanged)

public:
    enum Role {
        PolicyIDRole = Qt::UserRole + 1,
        CardKeyRole,
        DisplayNameRole,
        IsExpandedRole,
        ScopeLineRole,
        DescriptionRole,
        DetailLinesRole,
    };

    /// `sectionTitle` is the title without its count; `expandedKeys` outlives the model.
    PolicyCardsModel(std::string sectionTitle, const std::set<std::string>& expandedKeys,
                     std::function<void(const std::string&)> toggleKey, QObject* parent = nullptr);

    /// A new list resets the cards; the same list changes nothing.
    void setPolicies(std::vector<EbayPolicySummary> policies);
    /// The open keys changed: the cards re-read them.
    void expandedKeysChanged();

    QString title() const;
    int count() const { return static_cast<int>(policies_.size()); }
    /// The card's header was clicked; a row outside the list does nothing.
    Q_INVOKABLE void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void policiesChanged();

private:
    std::string sectionTitle_;
    const std::set<std::string>& expandedKeys_;
    std::function<void(const std::string&)> toggleKey_;
    std::vector<EbayPolicySummary> policies_;
};

} // namespace quendral
