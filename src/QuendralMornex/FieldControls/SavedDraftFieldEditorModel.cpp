#include "QuendralMornex/FieldControls/SavedDraftFieldEditorModel.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <optional>
#include <string>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

QString SavedDraftFieldEditorModel::expandedFieldKey() const
{
    return state_.expandedKey ? QString::fromStdString(*state_.expandedKey) : QString();
}

namespace {

struct DropdownOwner {
    Uuid draftID;
    std::string fieldName;
};

// Several editors of one field name in one draft (the rows of a list) each
// pass the draft id followed by "|" and their own scope; the scope goes into
// the field part of the key, so each opens on its own and the draft's
// clear-out still finds them.
std::optional<DropdownOwner> dropdownOwner(const QString& draftID, const QString& fieldName)
{
    const std::string scoped = draftID.toStdString();
    const auto bar = scoped.find('|');
    const auto id = Uuid::parse(scoped.substr(0, bar));
    if (!id) return std::nullopt;
    std::string field = fieldName.toStdString();
    if (bar != std::string::npos) field = scoped.substr(bar + 1) + " " + field;
    return DropdownOwner{*id, std::move(field)};
}

} // namespace

QString SavedDraftFieldEditorModel::dropdownKey(const QString& draftID, const QString& fieldName)
{
    const auto owner = dropdownOwner(draftID, fieldName);
    if (!owner) return {};
    return QString::fromStdString(SavedDraftFieldEditorRules::dropdownKey(owner->draftID, owner->fieldName));
}

void SavedDraftFieldEditorModel::update(const SavedDraftFieldEditorRules::DropdownExpansion& next)
{
    if (next == state_) return;
    state_ = next;
    emit expansionChanged();
}

void SavedDraftFieldEditorModel::toggle(const QString& draftID, const QString& fieldName)
{
    const auto owner = dropdownOwner(draftID, fieldName);
    if (!owner) return;
    auto next = state_;
    next.toggle(owner->draftID, owner->fieldName);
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
    if (watchedEditor_) disconnect(watchedEditor_, &QQuickItem::windowChanged, this, nullptr);
    watchedEditor_ = editor;
    watchWindow(editor ? editor->window() : nullptr);
    // An editor made before it is placed in a window gets one later.
    if (editor) connect(editor, &QQuickItem::windowChanged, this, &SavedDraftFieldEditorModel::watchWindow);
}

void SavedDraftFieldEditorModel::watchWindow(QQuickWindow* window)
{
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = window;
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
