#include "qt/ProgressWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(owner->windowTitle());
    setWindowModality(Qt::WindowModal);
    // A raised panel, as the window's bars: without a window manager's frame it still stands out.
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    caption = new QLabel(QStringLiteral("確認中…"), panel);
    count = new QLabel(panel);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar = new QProgressBar(panel);
    bar->setTextVisible(false);
    auto* texts = new QHBoxLayout;
    texts->addWidget(caption);
    texts->addWidget(count, 1);
    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(texts);
    inside->addWidget(bar);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    setFixedSize(260, sizeHint().height());
}

void ProgressWindow::setProgress(int done, int total) {
    count->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
    bar->setRange(0, total);
    bar->setValue(done);
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void ProgressWindow::keyPressEvent(QKeyEvent* event) { event->accept(); }
