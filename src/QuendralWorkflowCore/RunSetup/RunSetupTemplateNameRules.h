#pragma once
// Naming a run setup template: the rename sheet's input, and the one rule the
// save and rename sheets share (a name is trimmed, a blank one is refused).

#include <string>
#include <string_view>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// One showing of the rename sheet, identified by its `id`.
struct RunSetupTemplateRenameContext {
    /// New for every rename asked for; copies keep it.
    Uuid id = Uuid::random();
    Uuid templateID{};
    /// The template's name when the rename was asked for.
    std::string initialName{};

    friend bool operator==(const RunSetupTemplateRenameContext&, const RunSetupTemplateRenameContext&) = default;
};

namespace RunSetupTemplateNameRules {

/// The typed name without white space and line breaks at either end.
std::string confirmedName(std::string_view typed);
/// Whether the sheet's confirm button may be used for what is typed.
bool canConfirm(std::string_view typed);

} // namespace RunSetupTemplateNameRules

} // namespace quendral
