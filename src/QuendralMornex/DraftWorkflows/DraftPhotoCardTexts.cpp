#include "QuendralMornex/DraftWorkflows/DraftPhotoCardTexts.h"

#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPresenters.h"

namespace quendral {

QString DraftPhotoCardTexts::removeHelpText(bool canRemove) const
{
    return QString::fromStdString(PostRunDraftPresenters::photoRemoveHelpText(canRemove));
}

} // namespace quendral
