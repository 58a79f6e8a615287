#include "qt/QtFormSalSendCheck.h"

#include <QFont>
#include <QFontDatabase>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/Application.h"
#include "confirm/Placement.h"
#include "confirm/WindowLayout.h"
#include "qt/InputBlock.h"
#include "qt/ProgressWindow.h"
#include "qt/StartWindow.h"

namespace {

// X window managers tell a window's frame only once it is mapped; it is placed as if it had the
// frame Windows gives it (4 pixels a side, a 26-pixel caption).
constexpr Extent kFrame{8, 34};

QFrame* makePanel(QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(kWindow.panelBorder);
    return panel;
}

QPushButton* makeButton(const ButtonFacts& facts, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(facts.caption), parent);
    button->setGeometry(facts.rect.left, facts.rect.top, facts.rect.width, facts.rect.height);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

// A Big5 font names a Ming face that only Traditional Chinese systems have; elsewhere the name
// falls back to a Ming face that shows Big5 text.
QFont fontOf(const FontFacts& facts) {
    const QString family = QString::fromUtf8(facts.face);
    if (facts.big5 && !QFontDatabase::hasFamily(family)) {
        QFont::insertSubstitution(family, QStringLiteral("AR PL UMing TW"));
    }
    QFont font(family);
    font.setPixelSize(facts.pixelHeight);
    return font;
}

QPoint centredPosition() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize desktop = primary->virtualGeometry().size();
    const Extent outer{kWindow.clientSize.width + kFrame.width,
                       kWindow.clientSize.height + kFrame.height};
    const Offset offset = centredOffset({desktop.width(), desktop.height()}, outer);
    return primary->geometry().topLeft() + QPoint(offset.x, offset.y);
}

}  // namespace

QtFormSalSendCheck::QtFormSalSendCheck(FormEnvironment environment, QWidget* parent)
    : QWidget(parent),
      form_(std::make_unique<TFormSalSendCheck>(static_cast<FormView&>(*this),
                                                std::move(environment))) {
    buildControls();
    connect(&runTimer_, &QTimer::timeout, this, &QtFormSalSendCheck::refreshRun);
    form_->create();
    awaitStartUp();
}

// The run's timer and posted changes wake the loop.
void QtFormSalSendCheck::awaitStartUp() {
    while (form_->runActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The controls show the form's list and tell it when they go, so they go first: ~QWidget would
// delete them only after the members, the form among them. A run still on when the window object
// goes (it cannot close during one) stops with the form, before the timer and the block go.
QtFormSalSendCheck::~QtFormSalSendCheck() {
    progress_.reset();
    start_.reset();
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

void QtFormSalSendCheck::beginRun() {
    inputBlock_ = std::make_unique<InputBlock>(this);
    runTimer_.start(kRunRefreshInterval);
}

void QtFormSalSendCheck::endRun() noexcept {
    runTimer_.stop();
    inputBlock_.reset();
}

// Called from the run's threads: a queued call on this window's thread, dropped by Qt if the
// window is gone by then.
void QtFormSalSendCheck::runChanged() noexcept {
    QMetaObject::invokeMethod(this, &QtFormSalSendCheck::refreshRun, Qt::QueuedConnection);
}

void QtFormSalSendCheck::refreshRun() {
    Application::runHandler([this] { form_->refreshRun(); });
}

void QtFormSalSendCheck::showProgress(const ProgressPicture& picture) {
    if (!progress_) {
        progress_ = std::make_unique<ProgressWindow>(this);
        // Queued: a stop that fails shows its box from this window's queue, not inside the
        // progress window's key or click, whose window the run's end may close meanwhile.
        connectHandler(progress_->stopButton(), &TFormSalSendCheck::stopRun, Qt::QueuedConnection);
        connectHandler(progress_->endButton(), &TFormSalSendCheck::endProgramNow);
    }
    progress_->setPicture(picture);
    progress_->show();
}

// Deleted after the event in hand, so that nothing still under way in it is left without it.
void QtFormSalSendCheck::hideProgress() noexcept {
    progress_->hide();
    progress_.release()->deleteLater();
}

void QtFormSalSendCheck::showStartWindow(const StartPicture& picture) {
    if (!start_) {
        start_ = std::make_unique<StartWindow>(
            [this] { Application::runHandler([this] { form_->stopRun(); }); });
    }
    start_->setPicture(picture);
    start_->show();
}

// Its own stop button, Escape or close box may be what ended the start-up: deleted once that
// event has been handled.
void QtFormSalSendCheck::hideStartWindow() noexcept {
    if (!start_) return;
    start_->hide();
    start_.release()->deleteLater();
}

void QtFormSalSendCheck::buildControls() {
    setWindowTitle(QString::fromUtf8(kWindow.title));
    setFont(fontOf(kWindow.windowFont));
    resize(kWindow.clientSize.width, kWindow.clientSize.height);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel1_ = buildBar());
    layout->addWidget(buildListPanel(), 1);
    layout->addWidget(panel2_ = buildBar());
    buildButtons();
    checkListBox1_->setFocus();
}

QFrame* QtFormSalSendCheck::buildBar() {
    QFrame* bar = makePanel(this);
    bar->setFixedHeight(kWindow.barHeight);
    return bar;
}

void QtFormSalSendCheck::buildButtons() {
    QPushButton** const members[] = {&speedButton1_, &speedButton2_, &speedButton3_,
                                     &speedButton4_};
    for (const ButtonFacts& facts : kWindow.buttons) {
        QPushButton* button = makeButton(facts, facts.bar == Bar::Top ? panel1_ : panel2_);
        connectHandler(button, facts.handler);
        *members[facts.number - 1] = button;
    }
}

QFrame* QtFormSalSendCheck::buildListPanel() {
    panel3_ = makePanel(this);
    checkListBox1_ = new QtCheckListBox(form_->CheckListBox1, panel3_);
    checkListBox1_->setFont(fontOf(kWindow.listFont));
    auto* layout = new QHBoxLayout(panel3_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(checkListBox1_);
    return panel3_;
}

void QtFormSalSendCheck::connectHandler(QPushButton* button, void (TFormSalSendCheck::*handler)(),
                                        Qt::ConnectionType type) {
    connect(
        button, &QPushButton::clicked, this,
        [this, handler] { Application::runHandler([this, handler] { ((*form_).*handler)(); }); },
        type);
}
