#include "qt/ProgressWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(owner->windowTitle());
    setWindowModality(Qt::WindowModal);
    caption = new QLabel(QStringLiteral("確認中…"), this);
    count = new QLabel(this);
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar = new QProgressBar(this);
    bar->setTextVisible(false);
    auto* texts = new QHBoxLayout;
    texts->addWidget(caption);
    texts->addWidget(count, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(texts);
    layout->addWidget(bar);
    setFixedSize(260, sizeHint().height());
}

void ProgressWindow::setProgress(int done, int total) {
    count->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
    bar->setRange(0, total);
    bar->setValue(done);
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void ProgressWindow::keyPressEvent(QKeyEvent* event) { event->accept(); }
