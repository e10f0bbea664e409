// The run setup template picker's wiring: it opens whenever the router shows
// the picker sheet, with what the router handed the sheet (whether the run
// setup may open, the workflow on screen), and closes with it. "Use Selected"
// and "Cancel" go back to the router, which opens the run setup once the
// picker has gone.

#include "QuendralMornex/RunSetup/RunSetupTemplatePicker.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeRunSetupTemplatePicker()
{
    RunSetupTemplatePicker::Wiring wiring{
        .canOpenRunSetup = [this] { return sheets_->templatePickerCanOpenRunSetup(); },
        .presetFilter = [this] { return sheets_->templatePickerPresetFilter(); },
        .useTemplate = [this](const Uuid& templateID) { sheets_->useTemplateFromPicker(templateID); },
        .dismiss = [this] { sheets_->dismiss(SheetRouter::RunSetupTemplatePickerSheet); },
    };
    runSetupTemplatePicker_ = std::make_unique<RunSetupTemplatePicker>(store_, std::move(wiring));
    RunSetupTemplatePicker* picker = runSetupTemplatePicker_.get();

    const auto follow = [this, picker] {
        const bool shown = sheets_->isPresented(SheetRouter::RunSetupTemplatePickerSheet);
        if (shown && !picker->isOpen()) {
            picker->open();
        } else if (!shown && picker->isOpen()) {
            picker->close();
        } else if (shown) {
            picker->refreshCanOpenRunSetup();
        }
    };
    connect(sheets_, &SheetRouter::presentedSheetsChanged, picker, follow);
    follow();
}

} // namespace quendral
