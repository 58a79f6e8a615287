#include "qt/StartWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "confirm/Progress.h"
#include "qt/DisplayText.h"

namespace {

// Wide enough for the line with a host name of 30 characters.
constexpr int kWidth = 320;

}  // namespace

StartWindow::StartWindow(std::function<void()> stop)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      onStop_(std::move(stop)) {
    setWindowTitle(QApplication::applicationName());
    setWindowIcon(QApplication::windowIcon());
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setFixedHeight(2 * message_->fontMetrics().lineSpacing());
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    stop_ = new QPushButton(QString::fromUtf8(kStartWindow.stopButton), this);
    stop_->setAutoDefault(false);
    connect(stop_, &QPushButton::clicked, this, [this] { onStop_(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(stop_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(buttons);
    setFixedSize(kWidth, sizeHint().height());
}

void StartWindow::setPicture(const StartPicture& picture) {
    message_->setText(displayText(picture.message));
}

// The stop ends the start-up, which closes this window; nothing else does.
void StartWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    onStop_();
}

void StartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) onStop_();
    event->accept();
}
