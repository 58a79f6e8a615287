#include "qt/ProgressWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "confirm/Progress.h"
#include "qt/DisplayText.h"

namespace {

// Wide enough for the message line with a bill id of 20 characters.
constexpr int kWidth = 300;

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(owner->windowTitle());
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildPanel());
    setFixedSize(kWidth, sizeHint().height());
}

// A raised panel, as the window's bars: without a window manager's frame it still stands out.
QWidget* ProgressWindow::buildPanel() {
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption_ = new QLabel(QString::fromUtf8(kProgressWindow.caption), panel);
    count_ = new QLabel(panel);
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar_ = new QProgressBar(panel);
    bar_->setTextVisible(false);
    message_ = new QLabel(panel);
    // Two lines, blank or not, so that the window keeps its size as the line comes and goes.
    message_->setWordWrap(true);
    message_->setFixedHeight(2 * message_->fontMetrics().lineSpacing());
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    end_ = makeButton(kProgressWindow.endButton, panel);
    end_->hide();
    stop_ = makeButton(kProgressWindow.stopButton, panel);
    auto* texts = new QHBoxLayout;
    texts->addWidget(caption_);
    texts->addWidget(count_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(end_);
    buttons->addWidget(stop_);
    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(texts);
    inside->addWidget(bar_);
    inside->addWidget(message_);
    inside->addLayout(buttons);
    return panel;
}

// Return presses nothing: only a click, Space on the focused button or Escape acts.
QPushButton* ProgressWindow::makeButton(const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setAutoDefault(false);
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    return button;
}

void ProgressWindow::setPicture(const ProgressPicture& picture) {
    count_->setText(QStringLiteral("%1 / %2").arg(picture.done).arg(picture.total));
    bar_->setRange(0, picture.total);
    bar_->setValue(picture.done);
    message_->setText(displayText(picture.message));
    stop_->setEnabled(picture.canStop);
    end_->setVisible(picture.offerEnd);
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

// QDialog would take Escape for its own rejection, which would close the window.
void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) stop_->click();
    event->accept();
}
