import QtQuick
import QtQuick.Controls
import QuendralMornex

// A typed date of the AI usage filters ("Start" or "End"): the title over a
// box with a calendar mark, the text field (committed on Return or when it
// loses focus) and a button that opens a month calendar below the box.
Column {
    id: field

    property CustomDateField dateField
    property string namePrefix: "aiUsageDate"

    spacing: 4
    Component.onCompleted: if (dateField) dateField.appeared()

    Row {
        spacing: 6
        Text {
            id: titleText
            text: field.dateField ? field.dateField.title : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.demiBold, 11)
            color: AppPalette.mutedInk
        }
        Text {
            anchors.baseline: titleText.baseline
            text: field.dateField ? field.dateField.placeholder : ""
            textFormat: Text.PlainText
            font: AppFonts.font(AppFonts.medium, 10)
            color: AppPalette.withOpacity(AppPalette.mutedInk, 0.72)
        }
    }

    Item {
        id: box
        objectName: field.namePrefix + "Box"
        width: Math.max(206, boxRow.implicitWidth + 24)
        height: boxRow.implicitHeight + 16

        SoftShadow {
            anchors.fill: boxShape
            cornerRadius: boxShape.radius
            radius: 8
            verticalOffset: 3
            color: AppPalette.withOpacity(AppPalette.shadow, 0.5)
        }
        Rectangle {
            id: boxShape
            anchors.fill: parent
            radius: 12
            color: AppPalette.withOpacity("white", 0.96)
            border.width: 1
            border.color: input.activeFocus ? AppPalette.accent : AppPalette.withOpacity(AppPalette.mutedInk, 0.2)
        }
        // A click anywhere on the box puts the caret in the field.
        TapHandler {
            onTapped: input.forceActiveFocus()
        }

        Row {
            id: boxRow
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: AppSymbols.glyph("calendar")
                textFormat: Text.PlainText
                font: AppSymbols.font(14)
                color: AppPalette.accent
            }

            TextField {
                id: input
                objectName: field.namePrefix + "Input"
                anchors.verticalCenter: parent.verticalCenter
                width: 138
                padding: 0
                background: null
                placeholderText: field.dateField ? field.dateField.placeholder : ""
                font: AppFonts.font(AppFonts.demiBold, 15)
                color: AppPalette.ink
                text: field.dateField ? field.dateField.draftText : ""
                onTextEdited: if (field.dateField) field.dateField.draftText = text
                onAccepted: if (field.dateField) field.dateField.commitTextInput()
                onActiveFocusChanged: if (!activeFocus && field.dateField) field.dateField.commitTextInput()
            }

            Rectangle {
                objectName: field.namePrefix + "CalendarButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                radius: 14
                color: AppPalette.surfaceStrong
                border.width: 1
                border.color: AppPalette.withOpacity(AppPalette.mutedInk, 0.2)

                Text {
                    anchors.centerIn: parent
                    text: AppSymbols.glyph("chevron.down")
                    textFormat: Text.PlainText
                    font: AppSymbols.font(14)
                    color: AppPalette.mutedInk
                }
                TapHandler {
                    onTapped: {
                        // Giving up focus commits what was typed first.
                        if (input.activeFocus) box.forceActiveFocus();
                        if (field.dateField) field.dateField.toggleCalendar();
                    }
                }
            }
        }

        Popup {
            id: calendar
            objectName: field.namePrefix + "Calendar"
            y: box.height + 6
            padding: 14
            visible: field.dateField ? field.dateField.calendarPresented : false
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
            onClosed: if (field.dateField) field.dateField.calendarPresented = false
            // Each opening shows the selection's month.
            onAboutToShow: {
                grid.shownYear = Qt.binding(() => field.dateField ? field.dateField.selectedYear : 2000);
                grid.shownMonth = Qt.binding(() => field.dateField ? field.dateField.selectedMonth - 1 : 0);
            }
            background: Rectangle {
                radius: 12
                color: AppPalette.paper
                border.width: 1
                border.color: AppPalette.line
            }

            contentItem: Column {
                spacing: 10
                width: Math.max(280, monthRow.implicitWidth)

                Text {
                    text: field.dateField ? field.dateField.calendarTitle : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.demiBold, 14)
                    color: AppPalette.ink
                }

                Row {
                    id: monthRow
                    spacing: 8
                    PillButton {
                        objectName: field.namePrefix + "PreviousMonth"
                        pillStyle: AppButtonStyle.ghost
                        text: "\u2039"
                        onClicked: {
                            grid.shownYear = grid.month === 0 ? grid.year - 1 : grid.year;
                            grid.shownMonth = (grid.month + 11) % 12;
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 160
                        horizontalAlignment: Text.AlignHCenter
                        text: grid.title
                        textFormat: Text.PlainText
                        font: AppFonts.font(AppFonts.demiBold, 13)
                        color: AppPalette.ink
                    }
                    PillButton {
                        objectName: field.namePrefix + "NextMonth"
                        pillStyle: AppButtonStyle.ghost
                        text: "\u203a"
                        onClicked: {
                            grid.shownYear = grid.month === 11 ? grid.year + 1 : grid.year;
                            grid.shownMonth = (grid.month + 1) % 12;
                        }
                    }
                }

                DayOfWeekRow {
                    width: 280
                    locale: grid.locale
                    font: AppFonts.font(AppFonts.demiBold, 10)
                }

                MonthGrid {
                    id: grid
                    objectName: field.namePrefix + "MonthGrid"
                    width: 280
                    // The month on show: the selection's when the calendar opens.
                    property int shownYear: field.dateField ? field.dateField.selectedYear : 2000
                    property int shownMonth: field.dateField ? field.dateField.selectedMonth - 1 : 0
                    month: shownMonth
                    year: shownYear
                    font: AppFonts.font(AppFonts.medium, 12)
                    delegate: Rectangle {
                        required property var model
                        objectName: field.namePrefix + "Day_" + model.year + "_" + (model.month + 1) + "_" + model.day
                        implicitWidth: 36
                        implicitHeight: 30
                        radius: 8
                        readonly property bool isSelected: field.dateField !== null
                                                           && model.year === field.dateField.selectedYear
                                                           && model.month + 1 === field.dateField.selectedMonth
                                                           && model.day === field.dateField.selectedDayOfMonth
                        color: isSelected ? AppPalette.accent : "transparent"
                        opacity: model.month === grid.month ? 1 : 0.4
                        Text {
                            anchors.centerIn: parent
                            text: model.day
                            textFormat: Text.PlainText
                            font: grid.font
                            color: parent.isSelected ? "white" : AppPalette.ink
                        }
                        TapHandler {
                            onTapped: if (field.dateField) field.dateField.pickDay(model.year, model.month + 1, model.day)
                        }
                    }
                }

                Text {
                    text: field.dateField ? field.dateField.calendarHint : ""
                    textFormat: Text.PlainText
                    font: AppFonts.font(AppFonts.medium, 11)
                    color: AppPalette.mutedInk
                }
            }
        }
    }
}
