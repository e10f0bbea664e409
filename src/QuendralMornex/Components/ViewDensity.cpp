/*
 * Supplies the main window's fixed layout lengths from one function-local constant, built on the
 * first call and handed out by reference from then on.
 */
#include "QuendralMornex/Components/ViewDensity.h"

namespace quendral {

const ViewDensity& ViewDensity::mainWindow()
{
    static const ViewDensity density{
        .minWindowWidth = 980,
        .minWindowHeight = 700,
        .rootPadding = 14,
        .rootSpacing = 12,
        .sectionPadding = 11,
        .poolSectionHeight = 160,
        .poolCardWidth = 142,
        .rowCardWidth = 136,
        .rowImageStripHeight = 136,
    };
    return density;
}

} // namespace quendral
