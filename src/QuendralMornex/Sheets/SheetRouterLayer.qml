import QtQuick
import QuendralMornex

// The main window's sheets: one modal window per sheet, shown while the
// router says it is up and centred over the main window. Every way a sheet
// closes (its own buttons, Escape, the window's close button) goes back to
// the router, which clears the sheet's state and runs its dismiss handler.
Item {
    id: routerLayer

    property SheetRouter router
    // The main view, for the sheets whose views read more of it than the router hands them.
    property ContentView contentView

    // Loads a sheet's file while its loader is up, and drops it when it goes
    // down: its types are loaded only when the sheet is first up.
    function loadWhileUp(loader, source, properties) {
        if (loader.up)
            loader.setSource(source, properties())
        else
            loader.source = ""
    }

    // Shows a sheet of the run setup transient for the run setup sheet's
    // window when that is up (else `fallbackHost`), centred over it.
    function showOverRunSetupSheet(sheetWindow, fallbackHost) {
        let host = fallbackHost
        for (let index = 0; index < routerLayer.children.length; ++index) {
            const slot = routerLayer.children[index]
            if (slot.objectName === "runSetupSheetSlot" && slot.item)
                host = slot.item
        }
        SheetPlacement.showOver(sheetWindow, host)
    }

    // Primary sheets.
    SheetSlot {
        router: routerLayer.router
        objectName: "profileSheetSlot"
        sheet: SheetRouter.ProfileSheet
        sheetSource: Qt.resolvedUrl("../Profile/ProfileSheetWindow.qml")
        sheetProperties: ({
            router: routerLayer.router,
            profileSheet: routerLayer.router ? routerLayer.router.profileSheet : null
        })
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "ebayAccountDataSheetSlot"
        sheet: SheetRouter.EbayAccountDataSheet
        sheetSource: Qt.resolvedUrl("../SellerSettings/EbayAccountDataSheetWindow.qml")
        sheetProperties: ({router: routerLayer.router, store: routerLayer.router ? routerLayer.router.store : null})
    }
    // The run logs and run results sheets: RunActivity/RunActivitySheetsLayer.qml.
    SheetSlot {
        router: routerLayer.router
        objectName: "runSetupSheetSlot"
        sheet: SheetRouter.RunSetupSheet
        sheetSource: Qt.resolvedUrl("../RunSetup/RunSetupSheetWindow.qml")
        sheetProperties: ({
            router: routerLayer.router,
            sheet: SheetRouter.RunSetupSheet,
            contentView: routerLayer.contentView
        })
    }

    // Draft workspace sheets.
    SheetSlot {
        router: routerLayer.router
        objectName: "runSetupTemplatePickerSheetSlot"
        sheet: SheetRouter.RunSetupTemplatePickerSheet
        sheetSource: Qt.resolvedUrl("../RunSetup/RunSetupTemplatePickerSheet.qml")
        sheetProperties: ({
            router: routerLayer.router,
            sheet: SheetRouter.RunSetupTemplatePickerSheet,
            picker: routerLayer.contentView ? routerLayer.contentView.runSetupTemplatePicker : null
        })
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "savedDraftMassUpdateSheetSlot"
        sheet: SheetRouter.SavedDraftMassUpdateSheet
        sheetSource: Qt.resolvedUrl("../MassUpdate/MassUpdateSheetWindow.qml")
        sheetProperties: ({
            router: routerLayer.router,
            sheet: SheetRouter.SavedDraftMassUpdateSheet,
            massUpdateSheet: routerLayer.router ? routerLayer.router.massUpdateSheet : null
        })
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "photoLightboxSheetSlot"
        sheet: SheetRouter.PhotoLightboxSheet
        sheetSource: Qt.resolvedUrl("../PhotoViewer/PhotoLightboxSheet.qml")
        sheetProperties: ({
            model: routerLayer.router ? routerLayer.router.photoLightbox : null,
            storeMessages: routerLayer.router ? routerLayer.router.storeMessages : null
        })
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "pricingCompsUsedSheetSlot"
        sheet: SheetRouter.PricingCompsUsedSheet
        sheetSource: Qt.resolvedUrl("../PhotoViewer/PricingCompsUsedSheet.qml")
        sheetProperties: ({
            model: routerLayer.router ? routerLayer.router.pricingComps : null,
            storeMessages: routerLayer.router ? routerLayer.router.storeMessages : null
        })
    }

    // Listing workspace sheets.
    SheetSlot {
        id: sellerActiveListingEditSheetSlot
        router: routerLayer.router
        objectName: "sellerActiveListingEditSheetSlot"
        sheet: SheetRouter.SellerActiveListingEditSheet
        sheetSource: Qt.resolvedUrl("../SellerListings/ActiveListingEditSheet.qml")
        sheetProperties: ({
            router: routerLayer.router,
            sheet: SheetRouter.SellerActiveListingEditSheet,
            contentView: routerLayer.contentView
        })
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "customItemSpecificEditorSheetSlot"
        sheet: SheetRouter.CustomItemSpecificEditorSheet
        sheetSource: Qt.resolvedUrl("../FieldControls/CustomItemSpecificEditorSheet.qml")
        // Over the live listing editor while it is up: the sheet then edits that listing's specifics.
        hostWindow: sellerActiveListingEditSheetSlot.item
        sheetProperties: ({
            sheetTitle: routerLayer.router ? routerLayer.router.customItemSpecificEditorTitle : "",
            initialFieldName: routerLayer.router ? routerLayer.router.customItemSpecificInitialFieldName : "",
            initialValue: routerLayer.router ? routerLayer.router.customItemSpecificInitialValue : "",
            save: (fieldName, value) => routerLayer.contentView.customItemSpecifics.save(fieldName, value),
            storeMessages: routerLayer.router ? routerLayer.router.storeMessages : null,
            valueMaxLength: routerLayer.contentView ? routerLayer.contentView.customItemSpecifics.valueMaxLength : 0,
            valueRefusal: (fieldName, value) => routerLayer.contentView.customItemSpecifics.valueRefusal(fieldName, value)
        })
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "draftCategoryPickerSheetSlot"
        sheet: SheetRouter.DraftCategoryPickerSheet
        sheetSource: Qt.resolvedUrl("../CategoryPicker/CategoryPickerSheet.qml")
        sheetProperties: ({
            picker: routerLayer.contentView ? routerLayer.contentView.draftCategoryPicker : null,
            storeMessages: routerLayer.router ? routerLayer.router.storeMessages : null
        })
    }

    // The run setup's category picker: up while the run setup's picker context
    // is set, over the run setup sheet when that is up (else the main window).
    // Closing it any way goes back to the picker, which clears the context.
    Loader {
        id: runSetupCategoryPickerSlot
        objectName: "runSetupCategoryPickerSlot"
        readonly property bool up: routerLayer.contentView !== null && routerLayer.contentView.runSetupCategoryPicker.isOpen
        active: up
        onUpChanged: loadWhileUp()
        Component.onCompleted: loadWhileUp()
        function loadWhileUp() {
            routerLayer.loadWhileUp(runSetupCategoryPickerSlot, Qt.resolvedUrl("../CategoryPicker/CategoryPickerSheet.qml"),
                                    () => ({picker: routerLayer.contentView.runSetupCategoryPicker,
                                            storeMessages: routerLayer.router ? routerLayer.router.storeMessages : null}))
        }
        onLoaded: routerLayer.showOverRunSetupSheet(item, runSetupCategoryPickerSlot.Window.window)
    }

    // The run setup's template save sheet: up while the run setup's save
    // context is set, over the run setup sheet when that is up (else the main
    // window). Closing it any way goes back to the sheet, which clears the context.
    Loader {
        id: runSetupTemplateSaveSheetSlot
        objectName: "runSetupTemplateSaveSheetSlot"
        readonly property bool up: routerLayer.contentView !== null && routerLayer.contentView.runSetupTemplateSaveSheet.isOpen
        active: up
        onUpChanged: loadWhileUp()
        Component.onCompleted: loadWhileUp()
        function loadWhileUp() {
            routerLayer.loadWhileUp(runSetupTemplateSaveSheetSlot, Qt.resolvedUrl("../RunSetup/RunSetupTemplateNameSheet.qml"),
                                    () => ({nameSheet: routerLayer.contentView.runSetupTemplateSaveSheet,
                                            storeMessages: routerLayer.router ? routerLayer.router.storeMessages : null}))
        }
        onLoaded: routerLayer.showOverRunSetupSheet(item, runSetupTemplateSaveSheetSlot.Window.window)
    }
}
