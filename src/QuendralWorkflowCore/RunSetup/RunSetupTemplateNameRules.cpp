/*
 * Trims a typed template name at both ends and tells separately whether anything but blank was
 * typed, keeping no state.
 */
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateNameRules.h"

#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupTemplateNameRules {

std::string confirmedName(std::string_view typed) { return text::trimmed(typed); }

bool canConfirm(std::string_view typed) { return !text::isBlank(typed); }

} // namespace quendral::RunSetupTemplateNameRules
