/*
 * Checks the arithmetic that places windows on a screen, with plain rectangles and no window
 * opened. Each table row gives a request (wanted size, limits, host, available area and frame) and
 * the frame expected back, and a loop compares geometry, minimum and maximum. Sheets are centred
 * over their host, cut down to the room inside the frame and then moved into it. The main window
 * instead keeps its position where it can, and its minimum holds even on a screen too small for
 * it.
 */
#include "QuendralMornex/Sheets/SheetPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace quendral {
namespace {

// A laptop's 1366 by 768 screen under a top panel of 27, and a window
// manager's frame: a title bar of 30 and borders of 1. The room for a sheet's
// content is 1364 by 710, from (1, 57) to (1365, 767).
const QRect laptop(0, 27, 1366, 741);
// The order is left, top, right, bottom. A frame takes 2 from the width and 31 from the height, so
// the laptop's 1366 by 741 leaves 1364 by 710.
const QMargins frame(1, 30, 1, 1);
// A desktop's 1920 by 1200, with the same frame.
const QRect desktop(0, 0, 1920, 1200);
// The maximum of a sheet that may be enlarged. It comes back unchanged, while a fixed sheet's
// maximum shrinks with the sheet.
constexpr int grows = 16777215;

// A minimum is lowered only where it exceeds the room: 880 becomes 710, but the profile's 560
// stays.
TEST(SheetPlacementTest, ASheetKeepsItsSizeWhereTheScreenHasRoomAndFitsTheScreenWhereItHasNot)
{
    struct Case {
        const char* name;
        SheetPlacementRequest request;
        SheetFrame expected;
    };
    // On the desktop the host's centre is (960, 600), so 860 by 760 starts at (530, 220). For the
    // category picker, 880 is cut to 710; centred on y 407 it would start at 52 and is moved down
    // to 57. The template picker would start at (510, 190), but its right and bottom edges must
    // stay within 1365 and 767, which gives (385, 147). With an empty screen rectangle nothing is
    // cut or moved, so y may be negative: 350 - 450 = -100.
    const std::vector<Case> cases{
        {"the run setup over the main window on a desktop: centred, at its size",
         {.size = {860, 760},
          .minimumSize = {860, 760},
          .maximumSize = {grows, grows},
          .hostGeometry = {360, 250, 1200, 700},
          .availableGeometry = desktop,
          .frameMargins = frame},
         {.geometry = {530, 220, 860, 760}, .minimumSize = {860, 760}, .maximumSize = {grows, grows}}},
        {"the category picker on a laptop: as tall as the room, its minimum too, free to grow",
         {.size = {760, 880},
          .minimumSize = {760, 880},
          .maximumSize = {grows, grows},
          .hostGeometry = {83, 57, 1200, 700},
          .availableGeometry = laptop,
          .frameMargins = frame},
         {.geometry = {303, 57, 760, 710}, .minimumSize = {760, 710}, .maximumSize = {grows, grows}}},
        {"the run logs, a fixed sheet, on a laptop: fixed at the size that fits",
         {.size = {1180, 820},
          .minimumSize = {1180, 820},
          .maximumSize = {1180, 820},
          .hostGeometry = {83, 57, 1200, 700},
          .availableGeometry = laptop,
          .frameMargins = frame},
         {.geometry = {93, 57, 1180, 710}, .minimumSize = {1180, 710}, .maximumSize = {1180, 710}}},
        {"the profile, which opens larger than its minimum, on a laptop: only its height gives way",
         {.size = {760, 720},
          .minimumSize = {720, 560},
          .maximumSize = {grows, grows},
          .hostGeometry = {83, 57, 1200, 700},
          .availableGeometry = laptop,
          .frameMargins = frame},
         {.geometry = {303, 57, 760, 710}, .minimumSize = {720, 560}, .maximumSize = {grows, grows}}},
        {"the template picker over a window low and to the right: it fits, and is moved onto the screen",
         {.size = {980, 620},
          .minimumSize = {980, 620},
          .maximumSize = {grows, grows},
          .hostGeometry = {400, 150, 1200, 700},
          .availableGeometry = laptop,
          .frameMargins = frame},
         {.geometry = {385, 147, 980, 620}, .minimumSize = {980, 620}, .maximumSize = {grows, grows}}},
        {"a screen not known: centred over its window, as it asks",
         {.size = {860, 900},
          .minimumSize = {860, 900},
          .maximumSize = {grows, grows},
          .hostGeometry = {0, 0, 1200, 700},
          .availableGeometry = {},
          .frameMargins = frame},
         {.geometry = {170, -100, 860, 900}, .minimumSize = {860, 900}, .maximumSize = {grows, grows}}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const SheetFrame placed = placeSheet(one.request);
        EXPECT_EQ(placed.geometry, one.expected.geometry);
        EXPECT_EQ(placed.minimumSize, one.expected.minimumSize);
        EXPECT_EQ(placed.maximumSize, one.expected.maximumSize);
    }
}

// On the laptop the top moves from 40 to 57 and the height drops from 820 to 710, still above the
// minimum of 700. On the 1024 by 600 screen the minimum wins, and the window is larger than the
// screen both ways.
TEST(SheetPlacementTest, TheMainWindowOpensWithinTheScreenAndNeverBelowItsMinimum)
{
    struct Case {
        const char* name;
        QRect standing;
        QRect available;
        QRect expected;
    };
    // The window asks for 1200 by 820 and needs 1200 by 700; the window manager put it at (60, 40).
    const std::vector<Case> cases{
        {"a desktop: where it stands, at its size", {60, 40, 1200, 820}, desktop, {60, 40, 1200, 820}},
        {"a laptop: as tall as the room, at its top", {60, 40, 1200, 820}, laptop, {60, 57, 1200, 710}},
        {"a laptop with no panel or frame known: the screen's height",
         {0, 0, 1200, 820},
         {0, 0, 1366, 768},
         {0, 0, 1200, 768}},
        {"a screen lower than the minimum: the minimum", {0, 0, 1200, 820}, {0, 0, 1024, 600}, {0, 0, 1200, 700}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        // The frame applies only to the two named screens. A new case with any other rectangle is
        // placed without margins.
        const bool framed = one.available == laptop || one.available == desktop;
        // The main window has no host, so its own standing geometry is passed as one and serves as
        // the position to keep.
        const SheetFrame placed = placeMainWindow({.size = one.standing.size(),
                                                   .minimumSize = {1200, 700},
                                                   .maximumSize = {grows, grows},
                                                   .hostGeometry = one.standing,
                                                   .availableGeometry = one.available,
                                                   .frameMargins = framed ? frame : QMargins()});
        EXPECT_EQ(placed.geometry, one.expected);
        EXPECT_EQ(placed.minimumSize, QSize(1200, 700));
        EXPECT_EQ(placed.maximumSize, QSize(grows, grows));
    }
}

} // namespace
} // namespace quendral
