#pragma once
// The run setup form's additional instructions for the model. They change on
// every keystroke, so they live in an object of their own that the
// instructions editor binds to, and the rest of the main view's state does
// not change while the seller types. The main view makes one and keeps it for
// its whole life.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>

namespace quendral {

class RunSetupInstructionsBuffer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the one instructions buffer.")

    Q_PROPERTY(QString text READ qmlText WRITE setQmlText NOTIFY textChanged)

public:
    explicit RunSetupInstructionsBuffer(QObject* parent = nullptr) : QObject(parent) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);

    QString qmlText() const { return QString::fromStdString(text_); }
    void setQmlText(const QString& text) { setText(text.toStdString()); }

signals:
    void textChanged();

private:
    std::string text_;
};

} // namespace quendral
