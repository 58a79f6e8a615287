#pragma once
// The confirmation window drawn by Qt: the controls, their geometry and fonts, and each event
// routed to the toolkit-free TFormSalSendCheck through the application's one catch point. While
// a write-back runs on its own threads, the window blocks its input, and a timer and the run's
// posted changes call the form's refreshRun on this thread; so does the start-up's run, before
// the window is shown.

#include <QTimer>
#include <QWidget>
#include <memory>

#include "confirm/FormView.h"
#include "confirm/FrmInstorageSendCheck.h"
#include "qt/QtCheckListBox.h"

class InputBlock;
class ProgressWindow;
class QFrame;
class QPushButton;
class StartWindow;

class QtFormSalSendCheck : public QWidget, private FormView {
    Q_OBJECT

public:
    // Builds the controls, then runs the window's creation (FormCreate) and handles events
    // until its start-up has ended; an error that leaves it is shown before the window opens.
    explicit QtFormSalSendCheck(FormEnvironment environment = {}, QWidget* parent = nullptr);
    ~QtFormSalSendCheck() override;

    // Puts the window at the centre of the whole desktop and shows it.
    void showCentred();

    TFormSalSendCheck& form() { return *form_; }
    const TFormSalSendCheck& form() const { return *form_; }

    // The controls, for the tests that drive them.
    QFrame* Panel1() const { return panel1_; }
    QPushButton* SpeedButton1() const { return speedButton1_; }
    QPushButton* SpeedButton2() const { return speedButton2_; }
    QFrame* Panel2() const { return panel2_; }
    QPushButton* SpeedButton4() const { return speedButton4_; }
    QPushButton* SpeedButton3() const { return speedButton3_; }
    QFrame* Panel3() const { return panel3_; }
    QtCheckListBox* CheckListBox1() const { return checkListBox1_; }
    // The progress window of a long write-back while it is shown, else null.
    ProgressWindow* progressWindow() const { return progress_.get(); }
    // The start window of a slow start while it is shown, else null.
    StartWindow* startWindow() const { return start_.get(); }

private:
    void closeWindow() override;
    void beginBusy() override;
    void endBusy() noexcept override;
    void beginRun() override;
    void endRun() noexcept override;
    void runChanged() noexcept override;
    void showProgress(const ProgressPicture& picture) override;
    void hideProgress() noexcept override;
    void showStartWindow(const StartPicture& picture) override;
    void hideStartWindow() noexcept override;
    void refreshRun();
    void awaitStartUp();
    void buildControls();
    QFrame* buildBar();
    QFrame* buildListPanel();
    void buildButtons();
    void connectHandler(QPushButton* button, void (TFormSalSendCheck::*handler)(),
                        Qt::ConnectionType type = Qt::AutoConnection);

    // Owned until hidden, then deleted later (hideProgress).
    QFrame* panel1_ = nullptr;
    QPushButton* speedButton1_ = nullptr;
    QPushButton* speedButton2_ = nullptr;
    QFrame* panel2_ = nullptr;
    QPushButton* speedButton4_ = nullptr;
    QPushButton* speedButton3_ = nullptr;
    QFrame* panel3_ = nullptr;
    QtCheckListBox* checkListBox1_ = nullptr;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<StartWindow> start_;
    QTimer runTimer_;
    std::unique_ptr<InputBlock> inputBlock_;
    // On its own allocation, so that a control that outlived it would touch freed memory.
    std::unique_ptr<TFormSalSendCheck> form_;
    bool placed_ = false;
};
