import QtQuick
import QuendralMornex

// The "Condition evidence" row: the evidence trimmed, or a note that there is none.
MetadataRow {
    property string evidence

    title: "Condition evidence"
    value: FieldEditorRules.conditionEvidence(evidence)
}
