import QtQuick
import QuendralMornex

// The seller workspaces of one environment as a column of cards, each in its
// rounded frame, the active one outlined in the accent colour.
Column {
    id: list

    property SellerWorkspaceCardsModel model

    spacing: 8

    Repeater {
        model: list.model

        Rectangle {
            id: frame
            required property int index
            required property var model
            width: list.width
            implicitHeight: cardItem.implicitHeight + 24
            radius: 12
            color: Qt.rgba(1, 1, 1, model.isActive ? 0.92 : 0.78)
            border.width: model.isActive ? 1.5 : 1
            border.color: model.isActive ? AppPalette.withOpacity(AppPalette.accent, 0.5)
                                         : AppPalette.withOpacity(AppPalette.mutedInk, 0.18)

            SellerWorkspaceCard {
                id: cardItem
                x: 12
                y: 12
                width: frame.width - 24
                model: list.model
                index: frame.index
                workspaceID: frame.model.workspaceID
                title: frame.model.title
                userID: frame.model.userID
                marketplaceLine: frame.model.marketplaceLine
                lastSyncedLine: frame.model.lastSyncedLine
                policyCapsule: frame.model.policyCapsule
                usesBusinessPolicies: frame.model.usesBusinessPolicies
                isActive: frame.model.isActive
                canSwitch: frame.model.canSwitch
                canDelete: frame.model.canDelete
                accountType: frame.model.accountType
            }
        }
    }
}
