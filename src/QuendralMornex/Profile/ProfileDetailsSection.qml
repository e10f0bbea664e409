import QtQuick
import QuendralMornex

// The seller's own details in the profile sheet: name, e-mail and
// organisation, edited in the sheet's copy until "Save Profile".
ProfileSectionCard {
    id: card

    property ProfileSheet sheet

    objectName: "profileDetailsSection"
    title: "Your Details"
    expanded: sheet !== null && sheet.isProfileDetailsExpanded
    onToggleRequested: sheet.isProfileDetailsExpanded = !sheet.isProfileDetailsExpanded

    component LabelledField: Column {
        id: labelled
        property alias title: caption.text
        property alias text: field.text
        property alias placeholderText: field.placeholderText
        property alias fieldObjectName: field.objectName
        signal edited(string text)
        spacing: 5
        ProfileFieldTitle { id: caption }
        ProfileTextField {
            id: field
            width: labelled.width
            onEdited: (text) => labelled.edited(text)
        }
    }

    content: Component {
        Column {
            spacing: 10
            LabelledField {
                width: parent.width
                title: "Name"
                fieldObjectName: "profileNameField"
                placeholderText: "Your name"
                text: card.sheet ? card.sheet.name : ""
                onEdited: (text) => card.sheet.name = text
            }
            LabelledField {
                width: parent.width
                title: "E-mail"
                fieldObjectName: "profileEmailField"
                placeholderText: "name@example.com"
                text: card.sheet ? card.sheet.email : ""
                onEdited: (text) => card.sheet.email = text
            }
            LabelledField {
                width: parent.width
                title: "Organization"
                fieldObjectName: "profileOrganizationField"
                placeholderText: "Business name (optional)"
                text: card.sheet ? card.sheet.organization : ""
                onEdited: (text) => card.sheet.organization = text
            }
        }
    }
}
