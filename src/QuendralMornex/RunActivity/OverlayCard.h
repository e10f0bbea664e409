#pragma once
// The card of the one overlay that pauses the main window: its title, its
// rows of text, and its stop button, worded by the overlay card rules from
// what the main view hands in. Which overlay shows is the root layout's
// decision; what a stop does is the main view's. The card reads both through
// its wiring and is told to look again when either changes.

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <string>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralWorkflowCore/RunActivity/OverlayCardRules.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/RootWorkspaceRules.h"

namespace quendral {

class AppStore;

class OverlayCard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the overlay card.")

    Q_PROPERTY(bool isShown READ isShown NOTIFY changed)
    /// Which overlay: a value of `Overlay`.
    Q_PROPERTY(int overlay READ overlayValue NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    /// Maps of `text` and `style` ("detail", "note", "accent" or "warning"), top to bottom.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(bool hasStopButton READ hasStopButton NOTIFY changed)
    Q_PROPERTY(QString stopTitle READ stopTitle NOTIFY changed)
    Q_PROPERTY(bool isStopEnabled READ isStopEnabled NOTIFY changed)
    /// The stop's title and outline are muted (a publish asked to stop).
    Q_PROPERTY(bool isStopMuted READ isStopMuted NOTIFY changed)
    Q_PROPERTY(int maximumWidth READ maximumWidth NOTIFY changed)
    Q_PROPERTY(double dimOpacity READ dimOpacity NOTIFY changed)
    Q_PROPERTY(double shadowOpacity READ shadowOpacity NOTIFY changed)
    /// Clicks on the dimmed window reach what lies beneath (an identification run).
    Q_PROPERTY(bool passesClicksThrough READ passesClicksThrough NOTIFY changed)
    /// The overlay goes the moment its operation ends, without fading out over
    /// the words the card keeps (a wait for draft saves).
    Q_PROPERTY(bool leavesAtOnce READ leavesAtOnce NOTIFY changed)

public:
    enum Overlay {
        NoOverlay,
        DraftPublishOverlay,
        DraftCategoryChangeOverlay,
        DraftPoolHydrationOverlay,
        BlockingOverlay
    };
    Q_ENUM(Overlay)

    struct CategoryChange {
        std::string title;
        std::string detail;
    };

    struct Wiring {
        /// The overlay the root layout chose; empty: none.
        std::function<RootWorkspaceRules::WorkspaceOverlay()> overlay;
        std::function<std::optional<DraftPublishOverlayContext>()> publishContext;
        std::function<bool()> isPublishCancellationRequested;
        std::function<std::optional<CategoryChange>()> categoryChange;
        /// The publish overlay's stop.
        std::function<void()> requestDraftPublishCancellation;
        /// A blocking lock's stop, routed by its kind.
        std::function<void(const AppOperationLock&)> cancelOperation;
    };

    /// `store` outlives the card.
    explicit OverlayCard(AppStore& store, Wiring wiring = {}, QObject* parent = nullptr);

    void setWiring(Wiring wiring);

    bool isShown() const { return overlay_ != NoOverlay; }
    int overlayValue() const { return overlay_; }
    QString title() const;
    QVariantList rows() const;
    bool hasStopButton() const { return card_.stopButton.has_value(); }
    QString stopTitle() const;
    /// Never while no overlay shows (the card then keeps the last one's words).
    bool isStopEnabled() const { return isShown() && card_.stopButton && card_.stopButton->isEnabled; }
    bool isStopMuted() const
    {
        return card_.stopButton && card_.stopButton->tint == OverlayCardRules::ButtonTint::mutedInk;
    }
    int maximumWidth() const { return card_.maximumWidth; }
    double dimOpacity() const { return card_.dimOpacity; }
    double shadowOpacity() const { return card_.shadowOpacity; }
    bool passesClicksThrough() const { return card_.passesClicksThrough; }
    bool leavesAtOnce() const { return card_.leavesAtOnce; }
    const OverlayCardRules::OverlayCard& card() const { return card_; }

    /// The stop button's click: once per click, only while it is enabled.
    Q_INVOKABLE void stop();

public slots:
    /// Words the card again from the current state.
    void refresh();

signals:
    void changed();

private:
    AppStore& store_;
    Wiring wiring_;
    Overlay overlay_ = NoOverlay;
    std::optional<AppOperationLock> operation_;
    OverlayCardRules::OverlayCard card_;
};

} // namespace quendral
