#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"

#include <utility>

namespace quendral {

void RunSetupInstructionsBuffer::setText(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    emit textChanged();
}

} // namespace quendral
