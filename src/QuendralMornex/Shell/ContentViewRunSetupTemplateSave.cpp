// The run setup's template save sheet: opened whenever the run setup sets its
// save context (or swaps it for another), saving the form as a new template
// through the run setup form; the form clears the context when the template
// is saved, which closes the sheet, and any other close clears it too.

#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {

void ContentView::makeRunSetupTemplateSaveSheet()
{
    runSetupTemplateSaveSheet_ = std::make_unique<TemplateNameSheet>();
    TemplateNameSheet* sheet = runSetupTemplateSaveSheet_.get();

    sheet->setOnClose([this] {
        if (!viewState_.shellState().runSetupTemplateSaveContext) return;
        viewState_.updateShellState([](ShellViewState& s) { s.runSetupTemplateSaveContext.reset(); });
    });

    const auto follow = [this, sheet] {
        const auto& context = viewState_.shellState().runSetupTemplateSaveContext;
        if (!context) {
            sheet->close();
            return;
        }
        if (sheet->isOpen() && sheet->saveContext() && sheet->saveContext()->id == context->id) return;
        sheet->openForSave(*context, [this, opened = *context](const std::string& name, bool isPinned) {
            return runSetupForm_.saveRunSetupTemplate(name, isPinned, opened);
        });
    };
    connect(&viewState_, &MainViewState::shellStateChanged, sheet, follow);
    follow();
}

} // namespace quendral
