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

    // Shows a sheet of the run setup transient for the run setup sheet's
    // window when that is up (else `fallbackHost`), centred over it.
    function showOverRunSetupSheet(sheetWindow, fallbackHost) {
        let host = fallbackHost
        for (let index = 0; index < routerLayer.children.length; ++index) {
            const slot = routerLayer.children[index]
            if (slot.objectName === "runSetupSheetSlot" && slot.item)
                host = slot.item
        }
        if (host) {
            sheetWindow.transientParent = host
            sheetWindow.x = host.x + Math.max(0, (host.width - sheetWindow.width) / 2)
            sheetWindow.y = host.y + Math.max(0, (host.height - sheetWindow.height) / 2)
        }
        sheetWindow.show()
        sheetWindow.requestActivate()
    }

    // Primary sheets.
    SheetSlot {
        router: routerLayer.router
        objectName: "profileSheetSlot"
        sheet: SheetRouter.ProfileSheet
        sourceComponent: ProfileSheetWindow { profileSheet: routerLayer.router ? routerLayer.router.profileSheet : null }
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "ebayAccountDataSheetSlot"
        sheet: SheetRouter.EbayAccountDataSheet
        sourceComponent: EbayAccountDataSheetWindow {}
    }
    // The run logs and run results sheets: RunActivity/RunActivitySheetsLayer.qml.
    SheetSlot {
        router: routerLayer.router
        objectName: "runSetupSheetSlot"
        sheet: SheetRouter.RunSetupSheet
        sourceComponent: RunSetupSheetWindow { sheet: SheetRouter.RunSetupSheet; contentView: routerLayer.contentView }
    }

    // Draft workspace sheets.
    SheetSlot {
        router: routerLayer.router
        objectName: "runSetupTemplatePickerSheetSlot"
        sheet: SheetRouter.RunSetupTemplatePickerSheet
        sourceComponent: RunSetupTemplatePickerSheet {
            sheet: SheetRouter.RunSetupTemplatePickerSheet
            picker: routerLayer.contentView ? routerLayer.contentView.runSetupTemplatePicker : null
        }
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "savedDraftMassUpdateSheetSlot"
        sheet: SheetRouter.SavedDraftMassUpdateSheet
        sourceComponent: MassUpdateSheetWindow {
            sheet: SheetRouter.SavedDraftMassUpdateSheet
            massUpdateSheet: routerLayer.router ? routerLayer.router.massUpdateSheet : null
        }
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "photoLightboxSheetSlot"
        sheet: SheetRouter.PhotoLightboxSheet
        sourceComponent: PhotoLightboxSheet { model: routerLayer.router ? routerLayer.router.photoLightbox : null }
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "pricingCompsUsedSheetSlot"
        sheet: SheetRouter.PricingCompsUsedSheet
        sourceComponent: PricingCompsUsedSheet { model: routerLayer.router ? routerLayer.router.pricingComps : null }
    }

    // Listing workspace sheets.
    SheetSlot {
        router: routerLayer.router
        objectName: "sellerActiveListingEditSheetSlot"
        sheet: SheetRouter.SellerActiveListingEditSheet
        sourceComponent: ActiveListingEditSheet { sheet: SheetRouter.SellerActiveListingEditSheet; contentView: routerLayer.contentView }
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "customItemSpecificEditorSheetSlot"
        sheet: SheetRouter.CustomItemSpecificEditorSheet
        sourceComponent: CustomItemSpecificEditorSheet {}
    }
    SheetSlot {
        router: routerLayer.router
        objectName: "draftCategoryPickerSheetSlot"
        sheet: SheetRouter.DraftCategoryPickerSheet
        sourceComponent: CategoryPickerSheet {
            contentView: routerLayer.contentView
            picker: routerLayer.contentView ? routerLayer.contentView.draftCategoryPicker : null
        }
    }

    // The run setup's category picker: up while the run setup's picker context
    // is set, over the run setup sheet when that is up (else the main window).
    // Closing it any way goes back to the picker, which clears the context.
    Loader {
        id: runSetupCategoryPickerSlot
        objectName: "runSetupCategoryPickerSlot"
        active: routerLayer.contentView !== null && routerLayer.contentView.runSetupCategoryPicker.isOpen
        sourceComponent: CategoryPickerSheet {
            contentView: routerLayer.contentView
            picker: routerLayer.contentView.runSetupCategoryPicker
        }
        onLoaded: routerLayer.showOverRunSetupSheet(item, runSetupCategoryPickerSlot.Window.window)
    }

    // The run setup's template save sheet: up while the run setup's save
    // context is set, over the run setup sheet when that is up (else the main
    // window). Closing it any way goes back to the sheet, which clears the context.
    Loader {
        id: runSetupTemplateSaveSheetSlot
        objectName: "runSetupTemplateSaveSheetSlot"
        active: routerLayer.contentView !== null && routerLayer.contentView.runSetupTemplateSaveSheet.isOpen
        sourceComponent: RunSetupTemplateNameSheet {
            nameSheet: routerLayer.contentView.runSetupTemplateSaveSheet
        }
        onLoaded: routerLayer.showOverRunSetupSheet(item, runSetupTemplateSaveSheetSlot.Window.window)
    }
}
