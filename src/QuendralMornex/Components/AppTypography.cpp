/*
 * Builds the fonts for text and for icons, and translates design symbol names into characters of
 * the icon font. Text fonts start from a named face or from the platform's general font, and every
 * font built here gets its size through applySize. Symbol names are looked up in one table fixed
 * at compile time, whose order the build checks. The characters from glyphFor lie in Unicode's
 * private use area, so they show as icons only when drawn with the font from symbolFont.
 */
#include "QuendralMornex/Components/AppTypography.h"

#include <QFontDatabase>
#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>

namespace quendral {

namespace {

// Sizes are in pixels, not points, so they do not vary with the screen's DPI setting. QFont takes
// whole pixels, so 12.4 becomes 12 and 12.5 becomes 13. The lower bound of 1 covers sizes that
// round to 0 or below, which setPixelSize does not accept.
void applySize(QFont& font, qreal size) { font.setPixelSize(qMax(1, qRound(size))); }

struct SymbolGlyph {
    // Views a string literal, which lives as long as the program, so copies of the view may be
    // kept freely.
    std::string_view name;
    // One UTF-16 unit, enough for the table's values. An icon above 0xFFFF would need a surrogate
    // pair, and glyphFor builds its string from a single QChar.
    char16_t codePoint;
};

// Design symbol name -> Material Icons code point, the icon's own name after
// each. Sorted by name, so that a lookup is a binary search and a name can
// stand only once; every view's symbols are here, and nothing else maps
// symbol names.
constexpr auto symbolGlyphs = std::to_array<SymbolGlyph>({
    {"arrow.clockwise", 0xE5D5},                                     // refresh
    {"arrow.counterclockwise.circle", 0xE8BA},                       // settings_backup_restore
    {"arrow.down", 0xE5DB},                                          // arrow_downward
    {"arrow.down.circle.fill", 0xF181},                              // arrow_circle_down
    {"arrow.down.left.circle.fill", 0xE0B5},                         // call_received
    {"arrow.left", 0xE5C4},                                          // arrow_back
    {"arrow.triangle.2.circlepath", 0xE627},                         // sync
    {"arrow.triangle.2.circlepath.circle", 0xE627},                  // sync
    {"arrow.triangle.2.circlepath.circle.fill", 0xE863},             // autorenew
    {"arrow.up", 0xE5D8},                                            // arrow_upward
    {"arrow.up.arrow.down", 0xE8D5},                                 // swap_vert
    {"arrow.up.circle", 0xF182},                                     // arrow_circle_up
    {"arrow.up.circle.fill", 0xF182},                                // arrow_circle_up
    {"arrow.up.left.and.arrow.down.right", 0xE5D0},                  // fullscreen
    {"arrow.up.right.circle.fill", 0xE0B2},                          // call_made
    {"arrow.up.right.square", 0xE89E},                               // open_in_new
    {"arrow.uturn.backward.circle", 0xE166},                         // undo
    {"bell", 0xE7F5},                                                // notifications_none
    {"bell.badge.fill", 0xE7F7},                                     // notifications_active
    {"bolt.circle", 0xEA0B},                                         // bolt
    {"bolt.circle.fill", 0xEA0B},                                    // bolt
    {"bookmark", 0xE867},                                            // bookmark_border
    {"bookmark.badge.plus", 0xE598},                                 // bookmark_add
    {"bookmark.circle.fill", 0xE866},                                // bookmark
    {"bookmark.fill", 0xE866},                                       // bookmark
    {"calendar", 0xE935},                                            // calendar_today
    {"chart.bar.doc.horizontal", 0xE85C},                            // assessment
    {"checklist", 0xE065},                                           // playlist_add_check
    {"checkmark", 0xE5CA},                                           // check
    {"checkmark.circle", 0xE92D},                                    // check_circle_outline
    {"checkmark.circle.fill", 0xE86C},                               // check_circle
    {"checkmark.seal.fill", 0xEF76},                                 // verified
    {"checkmark.shield", 0xE8E8},                                    // verified_user
    {"checkmark.square.fill", 0xE834},                               // check_box
    {"chevron.down", 0xE5CF},                                        // expand_more
    {"chevron.down.circle", 0xE5C6},                                 // arrow_drop_down_circle
    {"chevron.down.circle.fill", 0xE5C6},                            // arrow_drop_down_circle
    {"chevron.left", 0xE5CB},                                        // chevron_left
    {"chevron.right", 0xE5CC},                                       // chevron_right
    {"chevron.right.circle", 0xE5CC},                                // chevron_right
    {"chevron.up", 0xE5CE},                                          // expand_less
    {"circle", 0xE836},                                              // radio_button_unchecked
    {"circle.dashed", 0xE40C},                                       // panorama_fish_eye
    {"clock.arrow.circlepath", 0xE889},                              // history
    {"clock.arrow.trianglehead.counterclockwise.rotate.90", 0xE889}, // history
    {"cpu", 0xE322},                                                 // memory
    {"doc.badge.plus", 0xE89C},                                      // note_add
    {"doc.on.doc", 0xE14D},                                          // content_copy
    {"doc.on.doc.fill", 0xE173},                                     // file_copy
    {"doc.text.magnifyingglass", 0xE880},                            // find_in_page
    {"ellipsis", 0xE5D3},                                            // more_horiz
    {"ellipsis.circle", 0xE5D3},                                     // more_horiz
    {"exclamationmark.circle.fill", 0xE000},                         // error
    {"exclamationmark.shield.fill", 0xE160},                         // report
    {"exclamationmark.triangle", 0xF083},                            // warning_amber
    {"exclamationmark.triangle.fill", 0xE002},                       // warning
    {"gearshape.2.fill", 0xE8B8},                                    // settings
    {"hourglass", 0xE88B},                                           // hourglass_empty
    {"hourglass.circle", 0xE88C},                                    // hourglass_full
    {"info.circle", 0xE88E},                                         // info
    {"key.fill", 0xE0DA},                                            // vpn_key
    {"line.3.horizontal", 0xE25D},                                   // drag_handle
    {"line.3.horizontal.decrease.circle", 0xE152},                   // filter_list
    {"line.3.horizontal.decrease.circle.fill", 0xEF4F},              // filter_alt
    {"list.bullet.rectangle.portrait", 0xE896},                      // list
    {"list.number", 0xE242},                                         // format_list_numbered
    {"lock.fill", 0xE897},                                           // lock
    {"magnifyingglass", 0xE8B6},                                     // search
    {"note.text", 0xE873},                                           // description
    {"pencil.circle.fill", 0xE3C9},                                  // edit
    {"person.badge.key.fill", 0xE851},                               // account_box
    {"person.crop.circle", 0xE853},                                  // account_circle
    {"person.text.rectangle", 0xEA67},                               // badge
    {"photo", 0xE410},                                               // photo
    {"photo.stack", 0xE413},                                         // photo_library
    {"pin.circle.fill", 0xF10D},                                     // push_pin
    {"pin.fill", 0xF10D},                                            // push_pin
    {"play.circle.fill", 0xE038},                                    // play_circle_filled
    {"play.fill", 0xE037},                                           // play_arrow
    {"plus", 0xE145},                                                // add
    {"plus.circle.fill", 0xE147},                                    // add_circle
    {"rectangle.2.swap", 0xE8D4},                                    // swap_horiz
    {"rectangle.stack", 0xE53B},                                     // layers
    {"rectangle.stack.badge.minus", 0xE53C},                         // layers_clear
    {"rotate.right.fill", 0xE41A},                                   // rotate_right
    {"shippingbox", 0xE1A1},                                         // inventory_2
    {"shippingbox.circle", 0xE1A1},                                  // inventory_2
    {"shippingbox.circle.fill", 0xE1A1},                             // inventory_2
    {"sidebar.right", 0xE8EC},                                       // view_sidebar
    {"slider.horizontal.3", 0xE429},                                 // tune
    {"sparkles", 0xE65F},                                            // auto_awesome
    {"square", 0xE835},                                              // check_box_outline_blank
    {"square.and.arrow.down", 0xE2C4},                               // file_download
    {"square.and.arrow.down.on.square", 0xE2C4},                     // file_download
    {"square.and.arrow.down.on.square.fill", 0xE2C4},                // file_download
    {"square.and.arrow.up", 0xE2C6},                                 // file_upload
    {"square.and.pencil", 0xE3C9},                                   // edit
    {"square.and.pencil.circle.fill", 0xE3C9},                       // edit
    {"square.stack.3d.up.fill", 0xE53B},                             // layers
    {"star", 0xE83A},                                                // star_border
    {"star.fill", 0xE838},                                           // star
    {"stop.circle", 0xEF71},                                         // stop_circle
    {"stop.fill", 0xE047},                                           // stop
    {"tablecells.badge.ellipsis", 0xE265},                           // table_chart
    {"tag.fill", 0xE892},                                            // label
    {"trash", 0xE872},                                               // delete
    {"trash.fill", 0xE872},                                          // delete
    {"trash.slash", 0xE16C},                                         // delete_sweep
    {"xmark", 0xE5CD},                                               // close
    {"xmark.circle", 0xE888},                                        // highlight_off
    {"xmark.circle.fill", 0xE5C9},                                   // cancel
});

// Looks for a neighbouring pair whose first name is greater than or equal to the second; reaching
// the end means the names strictly ascend. A duplicate is caught by the "equal" half. The order is
// by character code, so a name comes before its own extensions ("star" before "star.fill"), and
// digits come before letters ("rectangle.2.swap" before "rectangle.stack"). An entry in the wrong
// place stops the build instead of making lookups miss it.
static_assert(std::ranges::adjacent_find(symbolGlyphs, std::ranges::greater_equal{}, &SymbolGlyph::name) ==
                  symbolGlyphs.end(),
              "the symbol table must be sorted by name, each name once");

} // namespace

// The name must match the family name inside the font itself, as QFont looks fonts up by it; a
// mismatch shows only as a substituted font, not as an error.
QString AppFonts::family() { return QStringLiteral("Lato"); }

// Translates the font names used by the design into faces, which fontFor then draws in the family
// above. The whole name must match, including case and spaces: "Medium" alone gives nullopt. The
// empty result leaves the choice of a fallback to the caller.
std::optional<AppFonts::Face> AppFonts::faceNamed(std::string_view designName)
{
    if (designName == "Avenir Next Regular") return Regular;
    if (designName == "Avenir Next Medium") return Medium;
    if (designName == "Avenir Next Demi Bold") return DemiBold;
    return std::nullopt;
}

// Weight and size are set on a fresh QFont, so nothing carries over from an earlier call and the
// caller may change the result.
QFont AppFonts::fontFor(Face face, qreal size)
{
    QFont font(family());
    // A machine without Lato draws with the default sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    // The three faces become weights 400, 500 and 600 of a single family. A face added to the enum
    // without a case here would keep QFont's default weight, which is Normal.
    switch (face) {
    case Regular: font.setWeight(QFont::Normal); break;
    case Medium: font.setWeight(QFont::Medium); break;
    case DemiBold: font.setWeight(QFont::DemiBold); break;
    }
    applySize(font, size);
    return font;
}

// Keeps the family and other traits of the platform's own interface font and replaces only weight
// and size. Unlike fontFor, it takes any QFont weight and does not ask for Lato.
QFont AppFonts::systemFont(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    // Setting a pixel size replaces the point size that the platform font may have come with.
    applySize(font, size);
    return font;
}

// The code points in the table belong to this family. Another icon font could show different
// pictures, or none, for the same values, so the name and the table have to change together.
QString AppSymbols::family() { return QStringLiteral("Material Icons"); }

// Gives a string of one character, or an empty one for a name that is not in the table. Only whole
// names match; there is no fallback from a longer name such as "star.slash" to "star".
QString AppSymbols::glyphFor(std::string_view symbolName)
{
    // Finds the first entry whose name is not less than the one asked for, which need not be equal
    // to it. Asking for "star.half" passes "star.fill" and lands on "stop.circle".
    const auto found = std::ranges::lower_bound(symbolGlyphs, symbolName, {}, &SymbolGlyph::name);
    // The end test has to come first: a name sorting after "xmark.circle.fill" yields end(), which
    // must not be dereferenced. The name test then turns away near misses such as the one above.
    if (found == symbolGlyphs.end() || found->name != symbolName) return {};
    return QString(QChar(found->codePoint));
}

// Returns the names in table order, so sorted and without duplicates. The vector belongs to the
// caller, and the views in it point at literals, so they stay valid after the vector is gone.
std::vector<std::string_view> AppSymbols::symbolNames()
{
    std::vector<std::string_view> names;
    names.reserve(symbolGlyphs.size());
    for (const SymbolGlyph& glyph : symbolGlyphs) names.push_back(glyph.name);
    return names;
}

// Sets no weight and, unlike fontFor, no style hint: an ordinary sans-serif face would not have
// these icons at the private code points, so it could not stand in for the family. The size is
// rounded as for text, which keeps an icon and a label of the same nominal size at the same pixel
// size.
QFont AppSymbols::symbolFont(qreal size)
{
    QFont font(family());
    applySize(font, size);
    return font;
}

} // namespace quendral
