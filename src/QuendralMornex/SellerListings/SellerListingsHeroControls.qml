import QtQuick
import QuendralMornex

// The live listings workspace's hero controls: the last-sync line above
// "Clear Cache" and "Sync Listings" (or "Cancel Sync" while a sync runs).
Column {
    id: controls

    property SellerListingsWorkspace workspace

    spacing: 6

    Text {
        objectName: "sellerListingsLastSynced"
        anchors.right: parent.right
        text: controls.workspace ? controls.workspace.heroLastSyncedText : ""
        textFormat: Text.PlainText
        font: AppFonts.font(AppFonts.demiBold, 10)
        color: controls.workspace ? AppPalette[controls.workspace.heroLastSyncedTint] : AppPalette.mutedInk
        maximumLineCount: 1
    }

    Row {
        anchors.right: parent.right
        spacing: 6

        Repeater {
            model: controls.workspace ? controls.workspace.heroButtons : []

            SellerListingsHeroButton {
                required property var modelData
                objectName: "sellerListingsHeroButton_" + modelData.kind
                title: modelData.title
                systemImage: modelData.systemImage
                tint: AppPalette[modelData.tint]
                isEmphasized: modelData.isEmphasized
                isEnabled: modelData.isEnabled
                onPressed: controls.workspace.pressHeroButton(modelData.kind)
            }
        }
    }
}
