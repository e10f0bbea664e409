/*
 * Lists the eBay listings behind a price as rows for QML and keeps one of them selected by its
 * item id. setContext() replaces the rows and selects the first, and setSelectedItemID() moves the
 * selection. From the selected listing selectedComp() leads through itemPageURL() to the address
 * of its page. The static helpers turn raw ids and codes into the text shown in the rows.
 */
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"

#include <charconv>
#include <utility>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

/// A double as its shortest round-trip text, with ".0" on whole numbers.
std::string pricingCompsSecondsText(double seconds)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // A whole number such as 1700000000 becomes "1700000000.0", while 1.5 stays as it is. The
    // letter n catches "inf" and "nan", which must not get a decimal part.
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

/// The code as the label tables compare it: trimmed and lower-cased.
std::string pricingCompsCodeKey(std::string_view code) { return text::lowercased(text::trimmed(code)); }

} // namespace

std::string PricingCompsUsedContext::id() const
{
    // Joins the row and the moment of the snapshot, so a later snapshot of the same row has a
    // different id.
    return rowID.uuidString() + "|" + pricingCompsSecondsText(date::unixSeconds(snapshotAt));
}

std::string PricingCompsModel::resolvedEbayItemID(std::string_view itemID)
{
    // Reduces an id to the part used in page addresses: "v1|1234|0" splits into v1, 1234 and 0 and
    // gives "1234", and "#1234" gives "1234" as well. Every '#' is dropped, wherever it stands.
    std::string withoutMarks;
    for (char character : text::trimmed(itemID))
        if (character != '#') withoutMarks += character;
    if (withoutMarks.empty()) return {};
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= withoutMarks.size()) {
        const std::size_t bar = withoutMarks.find('|', start);
        const std::size_t end = bar == std::string::npos ? withoutMarks.size() : bar;
        // Empty pieces are skipped, so "v1||1234" still has 1234 as its second piece.
        if (end > start) pieces.push_back(withoutMarks.substr(start, end - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // With a single piece, or a second one that is blank, the whole text without its marks is used
    // instead.
    if (pieces.size() >= 2) {
        std::string legacyID = text::trimmed(pieces[1]);
        if (!legacyID.empty()) return legacyID;
    }
    return withoutMarks;
}

std::string PricingCompsModel::pricingBasisLabel(std::string_view code)
{
    // The key serves only for comparing, so " Known_Total " is recognised, while an unknown code
    // is returned exactly as it came.
    const std::string key = pricingCompsCodeKey(code);
    if (key == "known_total") return "Known total";
    if (key == "calculated_shipping") return "Calculated shipping";
    if (code.empty()) return "Unknown basis";
    return std::string(code);
}

std::string PricingCompsModel::sourceLabel(std::string_view code)
{
    // Matches in the same way as pricingBasisLabel(), and likewise lets an unknown code through
    // unchanged.
    const std::string key = pricingCompsCodeKey(code);
    if (key == "epid") return "EPID search";
    if (key == "keyword") return "Keyword fallback";
    if (code.empty()) return "Unknown source";
    return std::string(code);
}

std::optional<Url> PricingCompsModel::itemPageURL(std::string_view itemPageBase, std::string_view itemID)
{
    // The id comes from eBay's answer: it is placed as exactly one path
    // segment, so it can never point the page at another path or site.
    const auto segment = identifierPathSegment(resolvedEbayItemID(itemID));
    if (!segment) return std::nullopt;
    // The segment is appended without a separator, so the base has to bring its own trailing
    // slash.
    const auto address = Url::parse(std::string(itemPageBase) + *segment);
    // Only a web address with a host is given out; any other base leads to no link at all.
    if (!address || (address->scheme() != "https" && address->scheme() != "http") || address->host().empty())
        return std::nullopt;
    return address;
}

PricingCompsModel::PricingCompsModel(QObject* parent)
    : QAbstractListModel(parent), itemPageBase_(itemPageBaseURL(EbayEnvironment::production))
{
}

void PricingCompsModel::setContext(PricingCompsUsedContext context)
{
    // Both the list and the selection change inside the reset, so views that read the rows again
    // afterwards find the two in step.
    beginResetModel();
    context_ = std::move(context);
    selectedItemID_ = context_.pricingCompListings.empty() ? std::string()
                                                           : context_.pricingCompListings.front().itemID;
    endResetModel();
    emit contextChanged();
    emit selectionChanged();
}

void PricingCompsModel::setItemPageBase(std::string itemPageBase)
{
    itemPageBase_ = std::move(itemPageBase);
    // The selection is the same, but the page address derived from it has changed.
    emit selectionChanged();
}

void PricingCompsModel::setSelectedItemID(const QString& itemID)
{
    std::string next = itemID.toStdString();
    // Setting the same id again sends no signals, which also stops a two-way binding from going
    // round in circles.
    if (next == selectedItemID_) return;
    selectedItemID_ = std::move(next);
    // The old and the new row both change, so the whole range is announced for this one role. An
    // empty list has no last row to build an index from.
    if (!context_.pricingCompListings.empty()) emit dataChanged(index(0), index(count() - 1), {IsSelectedRole});
    emit selectionChanged();
}

std::optional<EbayPricingCompSnapshot> PricingCompsModel::selectedComp() const
{
    const auto& comps = context_.pricingCompListings;
    if (comps.empty()) return std::nullopt;
    for (const auto& comp : comps)
        if (comp.itemID == selectedItemID_) return comp;
    // An id that matches no listing falls back to the first, so there is a result whenever the
    // list is not empty.
    return comps.front();
}

std::optional<Url> PricingCompsModel::selectedURL() const
{
    const auto comp = selectedComp();
    if (!comp) return std::nullopt;
    return itemPageURL(itemPageBase_, comp->itemID);
}

QUrl PricingCompsModel::selectedQUrl() const
{
    const auto address = selectedURL();
    return address ? QUrl(QString::fromStdString(address->string())) : QUrl();
}

QString PricingCompsModel::captionText() const
{
    const std::string captured = date::formatMediumDateShortTime(context_.snapshotAt, locale::currentLocale());
    return QString::fromStdString("Captured on " + captured + " • " +
                                  text::counted(context_.pricingCompListings.size(), "listing", "listings") + " used");
}

// The list is flat, so a valid parent, which is itself a row, has no children.
int PricingCompsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant PricingCompsModel::data(const QModelIndex& index, int role) const
{
    // A valid index has no negative row, so after this test the cast below stays within the list.
    if (!index.isValid() || index.row() >= count()) return {};
    const EbayPricingCompSnapshot& comp = context_.pricingCompListings[static_cast<std::size_t>(index.row())];
    switch (role) {
    case ItemIDRole: return QString::fromStdString(comp.itemID);
    case TitleRole: return QString::fromStdString(comp.title);
    // The resolved id has lost its marks, so exactly one '#' shows even if the stored id already
    // had one.
    case ItemIDLineRole: return QString::fromStdString("#" + resolvedEbayItemID(comp.itemID));
    case PriceLineRole:
        // A price of 12.50 with the codes known_total and epid reads "$12.50 • Known total • EPID
        // search".
        return QString::fromStdString("$" + comp.analyzedPrice + " • " + pricingBasisLabel(comp.pricingBasis) + " • " +
                                      sourceLabel(comp.source));
    case IsSelectedRole: return comp.itemID == selectedItemID_;
    default: return {};
    }
}

// Delegates in QML reach the values by these names, so a new role needs an entry here as well as a
// case in data().
QHash<int, QByteArray> PricingCompsModel::roleNames() const
{
    return {{ItemIDRole, "itemID"},
            {TitleRole, "title"},
            {ItemIDLineRole, "itemIDLine"},
            {PriceLineRole, "priceLine"},
            {IsSelectedRole, "isSelected"}};
}

} // namespace quendral
