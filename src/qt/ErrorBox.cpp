#include "qt/ErrorBox.h"

#include <QMessageBox>

#include "qt/DisplayText.h"

void showErrorBox(const std::string& title, const std::string& text) {
    QString shown = displayText(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Critical, displayText(title), shown, QMessageBox::Ok);
    // A server message is never markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
