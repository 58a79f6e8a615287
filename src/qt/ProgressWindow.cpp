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
    caption = new QLabel(QString::fromUtf8(kProgressWindow.caption), panel);
    count = new QLabel(panel);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar = new QProgressBar(panel);
    bar->setTextVisible(false);
    message = new QLabel(panel);
    // Two lines, blank or not, so that the window keeps its size as the line comes and goes.
    message->setWordWrap(true);
    message->setFixedHeight(2 * message->fontMetrics().lineSpacing());
    message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    end = makeButton(kProgressWindow.endButton, panel);
    end->hide();
    stop = makeButton(kProgressWindow.stopButton, panel);
    auto* texts = new QHBoxLayout;
    texts->addWidget(caption);
    texts->addWidget(count, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(end);
    buttons->addWidget(stop);
    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(texts);
    inside->addWidget(bar);
    inside->addWidget(message);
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
    count->setText(QStringLiteral("%1 / %2").arg(picture.done).arg(picture.total));
    bar->setRange(0, picture.total);
    bar->setValue(picture.done);
    message->setText(displayText(picture.message));
    stop->setEnabled(picture.canStop);
    end->setVisible(picture.offerEnd);
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

// QDialog would take Escape for its own rejection, which would close the window.
void ProgressWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) stop->click();
    event->accept();
}
