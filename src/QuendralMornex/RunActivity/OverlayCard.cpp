#include "QuendralMornex/RunActivity/OverlayCard.h"

#include <QVariantMap>

#include "QuendralMornex/Store/AppStore.h"

namespace quendral {

namespace {

QString overlayRowStyleName(OverlayCardRules::RowStyle style)
{
    switch (style) {
    case OverlayCardRules::RowStyle::detail: return QStringLiteral("detail");
    case OverlayCardRules::RowStyle::note: return QStringLiteral("note");
    case OverlayCardRules::RowStyle::accent: return QStringLiteral("accent");
    case OverlayCardRules::RowStyle::warning: return QStringLiteral("warning");
    }
    return QStringLiteral("detail");
}

} // namespace

OverlayCard::OverlayCard(AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), store_(store), wiring_(std::move(wiring))
{
    connect(&store_, &AppStore::operationLocksChanged, this, &OverlayCard::refresh);
    refresh();
}

void OverlayCard::setWiring(Wiring wiring)
{
    wiring_ = std::move(wiring);
    refresh();
}

void OverlayCard::refresh()
{
    const RootWorkspaceRules::WorkspaceOverlay chosen = wiring_.overlay ? wiring_.overlay()
                                                                        : RootWorkspaceRules::WorkspaceOverlay{};
    Overlay overlay = NoOverlay;
    OverlayCardRules::OverlayCard card;
    operation_.reset();
    switch (chosen.kind) {
    case RootWorkspaceRules::OverlayKind::none: break;
    case RootWorkspaceRules::OverlayKind::draftPublish: {
        const auto context = wiring_.publishContext ? wiring_.publishContext() : std::nullopt;
        if (!context) break;
        overlay = DraftPublishOverlay;
        card = OverlayCardRules::draftPublishCard(*context, wiring_.isPublishCancellationRequested &&
                                                                wiring_.isPublishCancellationRequested());
        break;
    }
    case RootWorkspaceRules::OverlayKind::draftCategoryChange: {
        const auto change = wiring_.categoryChange ? wiring_.categoryChange() : std::nullopt;
        if (!change) break;
        overlay = DraftCategoryChangeOverlay;
        card = OverlayCardRules::draftCategoryChangeCard(change->title, change->detail);
        break;
    }
    case RootWorkspaceRules::OverlayKind::postRunDraftPoolHydration:
        overlay = DraftPoolHydrationOverlay;
        card = OverlayCardRules::postRunDraftPoolHydrationCard();
        break;
    case RootWorkspaceRules::OverlayKind::blockingOperation:
        if (!chosen.operation) break;
        overlay = BlockingOverlay;
        operation_ = chosen.operation;
        card = OverlayCardRules::blockingOperationCard(*chosen.operation);
        break;
    }
    // With no overlay the card keeps the words of the last one: the overlay
    // fades out over them, never over an empty card.
    if (overlay == NoOverlay) card = card_;
    if (overlay == overlay_ && card == card_) return;
    overlay_ = overlay;
    card_ = std::move(card);
    emit changed();
}

QString OverlayCard::title() const { return QString::fromStdString(card_.title); }

QVariantList OverlayCard::rows() const
{
    QVariantList rows;
    for (const auto& row : card_.rows) {
        rows.append(QVariantMap{{QStringLiteral("text"), QString::fromStdString(row.text)},
                                {QStringLiteral("style"), overlayRowStyleName(row.style)}});
    }
    return rows;
}

QString OverlayCard::stopTitle() const
{
    return card_.stopButton ? QString::fromStdString(card_.stopButton->title) : QString();
}

void OverlayCard::stop()
{
    if (!isStopEnabled()) return;
    if (overlay_ == DraftPublishOverlay) {
        if (wiring_.requestDraftPublishCancellation) wiring_.requestDraftPublishCancellation();
    } else if (overlay_ == BlockingOverlay && operation_) {
        if (wiring_.cancelOperation) wiring_.cancelOperation(*operation_);
    }
    refresh();
}

} // namespace quendral
