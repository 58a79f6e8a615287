#pragma once
// Watches the application's event dispatch and closes any error box at once, keeping its text,
// so that a failed run ends instead of waiting for a user.

#include <QObject>
#include <QStringList>

namespace bench {

class WindowProbe : public QObject {
public:
    WindowProbe();

    const QStringList& errors() const { return errors_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QStringList errors_;
};

}  // namespace bench
