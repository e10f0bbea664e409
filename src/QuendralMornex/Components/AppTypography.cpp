#include "QuendralMornex/Components/AppTypography.h"

#include <QFontDatabase>
#include <QtMath>

#include <array>
#include <utility>

namespace quendral {

namespace {

void applySize(QFont& font, qreal size) { font.setPixelSize(qMax(1, qRound(size))); }

} // namespace

QString AppFonts::family() { return QStringLiteral("Lato"); }

std::optional<AppFonts::Face> AppFonts::faceNamed(std::string_view designName)
{
    if (designName == "Avenir Next Regular") return Regular;
    if (designName == "Avenir Next Medium") return Medium;
    if (designName == "Avenir Next Demi Bold") return DemiBold;
    return std::nullopt;
}

QFont AppFonts::fontFor(Face face, qreal size)
{
    QFont font(family());
    // A machine without Lato draws with the default sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    switch (face) {
    case Regular: font.setWeight(QFont::Normal); break;
    case Medium: font.setWeight(QFont::Medium); break;
    case DemiBold: font.setWeight(QFont::DemiBold); break;
    }
    applySize(font, size);
    return font;
}

QFont AppFonts::systemFont(qreal size, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setWeight(weight);
    applySize(font, size);
    return font;
}

QString AppSymbols::family() { return QStringLiteral("Material Icons"); }

QString AppSymbols::glyphFor(std::string_view symbolName)
{
    // Design symbol name -> Material Icons code point. Later views add their
    // symbols here; nothing else maps symbol names.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 34> table{{
        {"arrow.down.circle.fill", 0xF181},        // arrow_circle_down
        {"exclamationmark.circle.fill", 0xE000},   // error
        {"exclamationmark.triangle", 0xF083},      // warning_amber
        {"exclamationmark.triangle.fill", 0xE002}, // warning
        {"checkmark.circle.fill", 0xE86C},         // check_circle
        {"info.circle", 0xE88E},                   // info
        {"lock.fill", 0xE897},                     // lock
        {"chevron.down", 0xE5CF},                  // expand_more
        {"chevron.up", 0xE5CE},                    // expand_less
        {"checkmark", 0xE5CA},                     // check
        {"checkmark.circle", 0xE92D},              // check_circle_outline
        {"magnifyingglass", 0xE8B6},               // search
        {"xmark.circle.fill", 0xE5C9},             // cancel
        {"chevron.down.circle", 0xE5C6},           // arrow_drop_down_circle
        {"circle", 0xE836},                        // radio_button_unchecked
        {"photo", 0xE410},                         // photo
        {"chevron.left", 0xE5CB},                  // chevron_left
        {"chevron.right", 0xE5CC},                 // chevron_right
        {"checkmark.square.fill", 0xE834},         // check_box
        {"square", 0xE835},                        // check_box_outline_blank
        {"xmark", 0xE5CD},                         // close
        // The run workspace's action and status bars.
        {"slider.horizontal.3", 0xE429},           // tune
        {"square.and.arrow.down", 0xE2C4},         // file_download
        {"plus.circle.fill", 0xE147},              // add_circle
        {"xmark.circle", 0xE888},                  // highlight_off
        {"arrow.counterclockwise.circle", 0xE8BA}, // settings_backup_restore
        {"play.fill", 0xE037},                     // play_arrow
        {"hourglass", 0xE88B},                     // hourglass_empty
        {"stop.fill", 0xE047},                     // stop
        {"hourglass.circle", 0xE88C},              // hourglass_full
        {"cpu", 0xE322},                           // memory
        {"gearshape.2.fill", 0xE8B8},              // settings
        {"arrow.up.circle.fill", 0xF182},          // arrow_circle_up
        {"checkmark.seal.fill", 0xEF76},           // verified
    }};
    for (const auto& [name, codePoint] : table) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The main window's sidebar, landing and hero bar.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 14> mainWindowTable{{
        {"square.stack.3d.up.fill", 0xE53B},                             // layers
        {"bolt.circle.fill", 0xEA0B},                                    // bolt
        {"doc.on.doc.fill", 0xE173},                                     // file_copy
        {"clock.arrow.trianglehead.counterclockwise.rotate.90", 0xE889}, // history
        {"chart.bar.doc.horizontal", 0xE85C},                            // assessment
        {"shippingbox.circle.fill", 0xE1A1},                             // inventory_2
        {"person.crop.circle", 0xE853},                                  // account_circle
        {"person.text.rectangle", 0xEA67},                               // badge
        {"doc.text.magnifyingglass", 0xE880},                            // find_in_page
        {"tablecells.badge.ellipsis", 0xE265},                           // table_chart
        {"play.circle.fill", 0xE038},                                    // play_circle_filled
        {"bookmark.fill", 0xE866},                                       // bookmark
        {"bell", 0xE7F5},                                                // notifications_none
        {"bell.badge.fill", 0xE7F7},                                     // notifications_active
    }};
    for (const auto& [name, codePoint] : mainWindowTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The legacy shipping service rows and the draft editor's small buttons.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 4> legacyShippingTable{{
        {"arrow.up", 0xE5D8},          // arrow_upward
        {"arrow.down", 0xE5DB},        // arrow_downward
        {"trash", 0xE872},             // delete
        {"square.and.pencil", 0xE3C9}, // edit
    }};
    for (const auto& [name, codePoint] : legacyShippingTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The run activity views: the activity centre's rows and the busy indicator.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 4> runActivityTable{{
        {"sparkles", 0xE65F},                                // auto_awesome
        {"tag.fill", 0xE892},                                // label
        {"square.and.pencil.circle.fill", 0xE3C9},           // edit
        {"arrow.triangle.2.circlepath.circle.fill", 0xE863}, // autorenew
    }};
    for (const auto& [name, codePoint] : runActivityTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The category picker's favourite stars.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 2> categoryPickerTable{{
        {"star.fill", 0xE838}, // star
        {"star", 0xE83A},      // star_border
    }};
    for (const auto& [name, codePoint] : categoryPickerTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The profile sheet.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 10> profileSheetTable{{
        {"circle.dashed", 0xE40C},               // panorama_fish_eye
        {"trash", 0xE872},                       // delete
        {"checkmark.shield", 0xE8E8},            // verified_user
        {"person.badge.key.fill", 0xE851},       // account_box
        {"key.fill", 0xE0DA},                    // vpn_key
        {"exclamationmark.shield.fill", 0xE160}, // report
        {"doc.on.doc", 0xE14D},                  // content_copy
        {"arrow.up.right.square", 0xE89E},       // open_in_new
        {"arrow.triangle.2.circlepath", 0xE627}, // sync
        {"arrow.clockwise", 0xE5D5},             // refresh
    }};
    for (const auto& [name, codePoint] : profileSheetTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The draft queue's photo cards.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 2> draftPhotoCardTable{{
        {"trash.fill", 0xE872},        // delete
        {"rotate.right.fill", 0xE41A}, // rotate_right
    }};
    for (const auto& [name, codePoint] : draftPhotoCardTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The draft queue's edit action bar: the unsaved-changes badge, Save for Later and Revert.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 3> draftQueueActionBarTable{{
        {"pencil.circle.fill", 0xE3C9},          // edit
        {"doc.badge.plus", 0xE89C},              // note_add
        {"arrow.uturn.backward.circle", 0xE166}, // undo
    }};
    for (const auto& [name, codePoint] : draftQueueActionBarTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The live listings workspace: hero, ribbon, sort marks and row button.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 8> sellerListingsTable{{
        {"ellipsis", 0xE5D3},                               // more_horiz
        {"stop.circle", 0xEF71},                            // stop_circle
        {"arrow.triangle.2.circlepath.circle", 0xE627},     // sync
        {"arrow.up.arrow.down", 0xE8D5},                    // swap_vert
        {"shippingbox", 0xE1A1},                            // inventory_2
        {"shippingbox.circle", 0xE1A1},                     // inventory_2
        {"line.3.horizontal.decrease.circle", 0xE152},      // filter_list
        {"line.3.horizontal.decrease.circle.fill", 0xEF4F}, // filter_alt
    }};
    for (const auto& [name, codePoint] : sellerListingsTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The published history: its ribbon badges and buttons, the empty detail, the preview's open mark.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 3> publishedHistoryTable{{
        {"checklist", 0xE065},                          // playlist_add_check
        {"sidebar.right", 0xE8EC},                      // view_sidebar
        {"arrow.up.left.and.arrow.down.right", 0xE5D0}, // fullscreen
    }};
    for (const auto& [name, codePoint] : publishedHistoryTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The saved drafts workspace: the ribbon's Publish.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 1> savedDraftsTable{{
        {"arrow.up.circle", 0xF182}, // arrow_circle_up
    }};
    for (const auto& [name, codePoint] : savedDraftsTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The Fill Blank Specifics photo choice: its empty state.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 1> fillPhotoChoiceTable{{
        {"photo.stack", 0xE413}, // photo_library
    }};
    for (const auto& [name, codePoint] : fillPhotoChoiceTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The photo library, group rows and fixed-count workspace.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 9> photoIntakeTable{{
        {"rectangle.stack", 0xE53B},             // layers
        {"line.3.horizontal", 0xE25D},           // drag_handle
        {"chevron.down.circle.fill", 0xE5C6},    // arrow_drop_down_circle
        {"chevron.right.circle", 0xE5CC},        // chevron_right
        {"note.text", 0xE873},                   // description
        {"trash.slash", 0xE16C},                 // delete_sweep
        {"rectangle.2.swap", 0xE8D4},            // swap_horiz
        {"arrow.left", 0xE5C4},                  // arrow_back
        {"rectangle.stack.badge.minus", 0xE53C}, // layers_clear
    }};
    for (const auto& [name, codePoint] : photoIntakeTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The AI usage screen and the run ribbons' usage badges.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 3> aiUsageTable{{
        {"calendar", 0xE935},                    // calendar_today
        {"arrow.down.left.circle.fill", 0xE0B5}, // call_received
        {"arrow.up.right.circle.fill", 0xE0B2},  // call_made
    }};
    for (const auto& [name, codePoint] : aiUsageTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The Fast ID results: the groups badge, the empty state and "Export CSV".
    static constexpr std::array<std::pair<std::string_view, char16_t>, 3> fastIDResultsTable{{
        {"list.number", 0xE242},         // format_list_numbered
        {"bolt.circle", 0xEA0B},         // bolt
        {"square.and.arrow.up", 0xE2C6}, // file_upload
    }};
    for (const auto& [name, codePoint] : fastIDResultsTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The run setup sheet's template banner.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 2> runSetupSheetTable{{
        {"pin.circle.fill", 0xF10D},      // push_pin
        {"bookmark.circle.fill", 0xE866}, // bookmark
    }};
    for (const auto& [name, codePoint] : runSetupSheetTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The run setup sheet's template shortcuts ("square.and.arrow.down" is the run workspace's).
    static constexpr std::array<std::pair<std::string_view, char16_t>, 2> runSetupTemplateShortcutsTable{{
        {"bookmark", 0xE867},            // bookmark_border
        {"bookmark.badge.plus", 0xE598}, // bookmark_add
    }};
    for (const auto& [name, codePoint] : runSetupTemplateShortcutsTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The run setup template picker's pin mark and row menu.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 2> runSetupTemplatePickerTable{{
        {"pin.fill", 0xF10D},        // push_pin
        {"ellipsis.circle", 0xE5D3}, // more_horiz
    }};
    for (const auto& [name, codePoint] : runSetupTemplatePickerTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The saved draft editor: "Restore Version", "Import Photos" and the photo drop highlight.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 3> savedDraftEditorTable{{
        {"clock.arrow.circlepath", 0xE889},               // history
        {"square.and.arrow.down.on.square", 0xE2C4},      // file_download
        {"square.and.arrow.down.on.square.fill", 0xE2C4}, // file_download
    }};
    for (const auto& [name, codePoint] : savedDraftEditorTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    // The draft editor's item sections: metadata buttons, the custom item specifics.
    static constexpr std::array<std::pair<std::string_view, char16_t>, 2> draftItemSectionsTable{{
        {"list.bullet.rectangle.portrait", 0xE896}, // list
        {"plus", 0xE145},                           // add
    }};
    for (const auto& [name, codePoint] : draftItemSectionsTable) {
        if (name == symbolName) return QString(QChar(codePoint));
    }
    return {};
}

QFont AppSymbols::symbolFont(qreal size)
{
    QFont font(family());
    applySize(font, size);
    return font;
}

} // namespace quendral
