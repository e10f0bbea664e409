#include "QuendralMornex/FieldEditors/SavedDraftFieldEditorModel.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

QString SavedDraftFieldEditorModel::expandedFieldKey() const
{
    return state_.expandedKey ? QString::fromStdString(*state_.expandedKey) : QString();
}

QString SavedDraftFieldEditorModel::dropdownKey(const QString& draftID, const QString& fieldName)
{
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return {};
    return QString::fromStdString(SavedDraftFieldEditorRules::dropdownKey(*id, fieldName.toStdString()));
}

void SavedDraftFieldEditorModel::update(const SavedDraftFieldEditorRules::DropdownExpansion& next)
{
    if (next == state_) return;
    state_ = next;
    emit expansionChanged();
}

void SavedDraftFieldEditorModel::toggle(const QString& draftID, const QString& fieldName)
{
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return;
    auto next = state_;
    next.toggle(*id, fieldName.toStdString());
    update(next);
}

void SavedDraftFieldEditorModel::collapse(const QString& key)
{
    auto next = state_;
    next.collapse(key.toStdString());
    update(next);
}

void SavedDraftFieldEditorModel::markInteraction()
{
    auto next = state_;
    next.markInteraction();
    update(next);
}

void SavedDraftFieldEditorModel::collapseIfNeeded()
{
    auto next = state_;
    next.collapseIfNeeded();
    update(next);
}

void SavedDraftFieldEditorModel::clearFor(const QString& draftID)
{
    const auto id = Uuid::parse(draftID.toStdString());
    if (!id) return;
    auto next = state_;
    next.clearFor(*id);
    update(next);
}

void SavedDraftFieldEditorModel::watchTaps(QQuickItem* editor)
{
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedEditor_ = editor;
    watchedWindow_ = editor ? editor->window() : nullptr;
    if (watchedWindow_) watchedWindow_->installEventFilter(this);
}

bool SavedDraftFieldEditorModel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && watchedEditor_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* release = static_cast<QMouseEvent*>(event);
        const QPointF inEditor = watchedEditor_->mapFromScene(release->scenePosition());
        if (watchedEditor_->contains(inEditor)) {
            // After the tapped control has handled the tap (and marked an
            // interaction when it was a dropdown's).
            QTimer::singleShot(0, this, &SavedDraftFieldEditorModel::collapseIfNeeded);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quendral
