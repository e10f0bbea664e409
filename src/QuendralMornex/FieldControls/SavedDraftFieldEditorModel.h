#pragma once
// The window-wide side of the saved draft field editor: which one dropdown of
// the window is open, the mark that lets a tap inside a dropdown survive the
// editor's tap-elsewhere collapse.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"

class QQuickItem;
class QQuickWindow;

namespace quendral {

class SavedDraftFieldEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString expandedFieldKey READ expandedFieldKey NOTIFY expansionChanged)
    Q_PROPERTY(bool suppressNextAutoCollapse READ suppressNextAutoCollapse NOTIFY expansionChanged)

public:
    using QObject::QObject;

    QString expandedFieldKey() const;
    bool suppressNextAutoCollapse() const { return state_.suppressNextAutoCollapse; }

    /// The key of one field's dropdown; empty for a draft id that is not a UUID.
    /// A draft id may be followed by "|" and a scope of the caller's (one row of
    /// a list of editors of the same field): each scope's dropdown is its own.
    Q_INVOKABLE static QString dropdownKey(const QString& draftID, const QString& fieldName);
    Q_INVOKABLE void toggle(const QString& draftID, const QString& fieldName);
    /// Closes the dropdown of that key when it is the open one.
    Q_INVOKABLE void collapse(const QString& key);
    Q_INVOKABLE void markInteraction();
    /// The tap-elsewhere collapse, run at the end of every tap on an editor.
    Q_INVOKABLE void collapseIfNeeded();
    /// Closes the open dropdown when it belongs to that draft.
    Q_INVOKABLE void clearFor(const QString& draftID);

    /// Runs the tap-elsewhere collapse after every tap inside `editor` (once
    /// the tapped control handled it), so a tap anywhere else in the editor
    /// closes the open dropdown. One editor is watched at a time.
    Q_INVOKABLE void watchTaps(QQuickItem* editor);

    const SavedDraftFieldEditorRules::DropdownExpansion& state() const { return state_; }

signals:
    void expansionChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update(const SavedDraftFieldEditorRules::DropdownExpansion& next);
    void watchWindow(QQuickWindow* window);

    SavedDraftFieldEditorRules::DropdownExpansion state_;
    QPointer<QQuickItem> watchedEditor_;
    QPointer<QQuickWindow> watchedWindow_;
};

} // namespace quendral
