#pragma once
// A census of what a screen draws once its first show is over, and the counts
// the plain page that draws the same things is held to. The FirstShow cases
// take one of each screen right after its reading (never during it), and the
// plain Qt Quick window (bench/PlainQtQuickWindow) puts the same content up
// the plain way from it, then takes the same census of its own page, so that
// the two can be compared item for item.
//
// How it is taken: from each of the screen's own root items (its slot in the
// main window, and for the live listings the controls it puts in the hero
// bar; never the sidebar or the rest of the window's chrome, which were up
// before the click), every item in paint order (children by z) that is
// visible, of non-zero opacity all the way up, inside every clipping
// ancestor's rectangle and the window, and that draws:
//   - "text", "textEdit", "textInput": a Text, TextEdit or TextInput (so every
//     Label, TextField, TextArea, placeholder) with a non-empty text;
//   - "image": an Image or BorderImage whose picture is ready;
//   - "rectangle": a Rectangle with a colour, a border or a gradient;
//   - "other": any other item with content of its own (the project's soft
//     shapes and backdrops, a Canvas, a style's painted item).
// The list's delegates are told apart from the rest: those inside the list's
// visible rectangle are its shown rows, each item placed relative to its row;
// every other drawn item of the screen (the list's header, scroll bar, the
// bars, filters and panes) is placed in window coordinates.
// What it leaves out: items that draw nothing (layouts, mouse areas, empty
// texts, transparent rectangles, loaders), the list's delegates made but not
// shown (its cache), a border of one black pixel (Qt's unset border, which
// draws nothing, cannot be told from it), rotation and scale (no screen uses them), the part of an
// item a clipping ancestor cuts (the item is whole or left out), and what each
// item is bound to: only what it draws is kept.
//
// The file is JSON:
//   { "version": 1, "window": {"width", "height"},
//     "list": {"x", "y", "width", "height", "clip", "spacing", "cacheBuffer", "count", "topMargin",
//              "restBefore"},                  // absent when the screen has no list; restBefore: how many
//                                              // of "rest" are drawn under it
//     "rows": [ {"x", "width", "height", "items": [item…]} … ],   // the shown rows, first to last
//     "rest": [item…] }
//   item: {"kind", "class", "x", "y", "width", "height", "opacity"?,
//          a text's "text", "pixelSize"?, "pointSize"?, "family", "weight", "italic", "wrapMode", "elide",
//          "horizontalAlignment", "verticalAlignment", "textFormat", "maximumLineCount"?, "color";
//          a rectangle's "color", "borderColor", "borderWidth", "radius", "gradient"?: [[position, colour]…];
//          an image's "sourceWidth", "sourceHeight"}

#include <QJsonObject>
#include <QList>
#include <QString>

#include <map>
#include <string>

class QQuickItem;
class QQuickWindow;

namespace quendral::bench {

/// What `roots` draw in `window`, `list`'s shown rows apart (null: no list).
QJsonObject takeFirstShowCensus(const QQuickWindow& window, const QList<QQuickItem*>& roots, QQuickItem* list);

/// How many items a census holds, by kind, in the shown rows and the rest of the screen.
struct FirstShowCensusCounts {
    int rows = 0;
    std::map<std::string, int> inRows;
    std::map<std::string, int> inRest;
    /// What a plain page draws them as: texts (a Text each) and boxes (a Rectangle each), in the rows and not.
    int rowTexts = 0;
    int rowBoxes = 0;
    int restTexts = 0;
    int restBoxes = 0;
};
FirstShowCensusCounts countFirstShowCensus(const QJsonObject& census);

/// What a plain page draws as one word ("rows=…,rowTexts=…,rowBoxes=…,restTexts=…,restBoxes=…"): two pages that
/// draw the same have the same word.
std::string firstShowCensusDrawnText(const FirstShowCensusCounts& counts);

/// Whether `kind` is drawn as text on the plain page.
bool isTextKind(const QString& kind);

} // namespace quendral::bench
