#include "qt/QtFormSalSendCheck.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/Application.h"
#include "confirm/Placement.h"
#include "qt/ProgressWindow.h"

namespace {

constexpr int kBarHeight = 41;

QFrame* makePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    return panel;
}

QPushButton* makeButton(const char* caption, QRect geometry, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

// The list's font names a Ming face that only Traditional Chinese systems have; elsewhere the
// name falls back to a Ming face that shows Big5 text.
QFont listFont() {
    const QString family = QStringLiteral("細明體");
    if (!QFontDatabase::hasFamily(family)) {
        QFont::insertSubstitution(family, QStringLiteral("AR PL UMing TW"));
    }
    QFont font(family);
    font.setPixelSize(15);
    return font;
}

QFont windowFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

QPoint centredPosition() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize desktop = primary->virtualGeometry().size();
    const Offset offset = centredOffset({desktop.width(), desktop.height()}, kWindowOuterSize);
    return primary->geometry().topLeft() + QPoint(offset.x, offset.y);
}

}  // namespace

QtFormSalSendCheck::QtFormSalSendCheck(QWidget* parent)
    : QWidget(parent), form_(std::make_unique<TFormSalSendCheck>(static_cast<FormView&>(*this))) {
    buildControls();
    form_->create();
}

// The controls show the form's list and tell it when they go, so they go first: ~QWidget would
// delete them only after the members, the form among them.
QtFormSalSendCheck::~QtFormSalSendCheck() {
    progress_.reset();
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void QtFormSalSendCheck::showCentred() {
    if (!placed_) {
        move(centredPosition());
        placed_ = true;
    }
    show();
}

void QtFormSalSendCheck::closeWindow() { close(); }

void QtFormSalSendCheck::beginBusy() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void QtFormSalSendCheck::endBusy() noexcept { QGuiApplication::restoreOverrideCursor(); }

// Repaints while the run goes on; the user's input waits in the queue until the run has ended.
void QtFormSalSendCheck::showProgress(int done, int total) {
    if (!progress_) {
        progress_ = std::make_unique<ProgressWindow>(this);
        progress_->show();
    }
    progress_->setProgress(done, total);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The input made during the run reaches the modal progress window, which drops it, rather than
// the window or the error box that follows.
void QtFormSalSendCheck::hideProgress() noexcept {
    QCoreApplication::processEvents();
    progress_.reset();
}

void QtFormSalSendCheck::buildControls() {
    setWindowTitle(QStringLiteral("銷貨單據回傳確認"));
    setFont(windowFont());
    resize(kWindowClientSize.width, kWindowClientSize.height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTopBar());
    layout->addWidget(buildListPanel(), 1);
    layout->addWidget(buildBottomBar());
    CheckListBox1->setFocus();
}

QFrame* QtFormSalSendCheck::buildTopBar() {
    Panel1 = makePanel(this);
    Panel1->setFixedHeight(kBarHeight);
    SpeedButton1 = makeButton("全選", QRect(8, 5, 56, 30), Panel1);
    SpeedButton2 = makeButton("全不選", QRect(64, 5, 56, 30), Panel1);
    connectHandler(SpeedButton1, &TFormSalSendCheck::SpeedButton1Click);
    connectHandler(SpeedButton2, &TFormSalSendCheck::SpeedButton2Click);
    return Panel1;
}

QFrame* QtFormSalSendCheck::buildBottomBar() {
    Panel2 = makePanel(this);
    Panel2->setFixedHeight(kBarHeight);
    SpeedButton4 = makeButton("放棄確認", QRect(72, 4, 89, 33), Panel2);
    SpeedButton3 = makeButton("確認後離開", QRect(176, 4, 89, 33), Panel2);
    connectHandler(SpeedButton4, &TFormSalSendCheck::SpeedButton4Click);
    connectHandler(SpeedButton3, &TFormSalSendCheck::SpeedButton3Click);
    return Panel2;
}

QFrame* QtFormSalSendCheck::buildListPanel() {
    Panel3 = makePanel(this);
    CheckListBox1 = new QtCheckListBox(form_->CheckListBox1, Panel3);
    CheckListBox1->setFont(listFont());
    auto* layout = new QHBoxLayout(Panel3);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CheckListBox1);
    return Panel3;
}

void QtFormSalSendCheck::connectHandler(QPushButton* button, void (TFormSalSendCheck::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] {
        Application::runHandler([this, handler] { ((*form_).*handler)(); });
    });
}
