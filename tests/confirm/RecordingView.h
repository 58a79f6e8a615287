#pragma once
// A window and its list's control that note, in one log and in order, what the behaviour asks
// of them; and the window's thread of a run, played by the test's own thread.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "app/Application.h"
#include "confirm/CheckListBox.h"
#include "confirm/FormView.h"
#include "confirm/FrmInstorageSendCheck.h"
#include "platform/Platform.h"

class RecordingView : public FormView, public CheckListView {
public:
    using Log = std::vector<std::string>;

    void closeWindow() override {
        closed = true;
        log.push_back("close");
    }
    void beginBusy() override { log.push_back("busy"); }
    void endBusy() noexcept override { log.push_back("idle"); }
    // What an earlier run posted late is no change of this one.
    void beginRun() override {
        log.push_back("run");
        std::lock_guard lock(mutex_);
        seen_ = changes_;
    }
    void endRun() noexcept override { log.push_back("run ends"); }
    // From the run's threads: only counted, never logged.
    void runChanged() noexcept override {
        {
            std::lock_guard lock(mutex_);
            ++changes_;
        }
        changed_.notify_all();
    }
    // "progress 1/3", then the message in UTF-8, "stopping" once the stop button is dead and
    // "[end]" with the end button.
    void showProgress(const ProgressPicture& picture) override {
        std::string entry =
            "progress " + std::to_string(picture.done) + "/" + std::to_string(picture.total);
        if (!picture.message.empty()) entry += " " + platform::ansiToUtf8(picture.message);
        if (!picture.canStop) entry += " stopping";
        if (picture.offerEnd) entry += " [end]";
        log.push_back(entry);
    }
    void hideProgress() noexcept override { log.push_back("hide"); }
    // "start " and the line in UTF-8.
    void showStartWindow(const StartPicture& picture) override {
        log.push_back("start " + platform::ansiToUtf8(picture.message));
    }
    void hideStartWindow() noexcept override { log.push_back("start hides"); }

    void itemsCleared() override { log.push_back("cleared"); }
    void itemsAppended(int first, int last) override {
        log.push_back("appended " + span(first, last));
    }
    void checksChanged(int first, int last) override {
        log.push_back("ticks " + span(first, last));
    }
    void showSelected(int row) override { log.push_back("selected " + std::to_string(row)); }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    // The entries of one kind ("ticks", "selected", ...), in order.
    Log entries(const std::string& kind) const {
        Log found;
        for (const std::string& entry : log)
            if (entry.starts_with(kind + " ")) found.push_back(entry);
        return found;
    }

    // Plays the front end until the form's run has ended: a refreshRun through the application
    // after each change the run posts, and none in between, so that the progress window shows
    // only what the test asks for. False when the run goes on past the timeout.
    bool awaitRunEnd(TFormSalSendCheck& form,
                     std::chrono::seconds timeout = std::chrono::seconds(60)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (form.runActive()) {
            std::unique_lock lock(mutex_);
            if (!changed_.wait_until(lock, deadline, [this] { return changes_ > seen_; }))
                return false;
            seen_ = changes_;
            lock.unlock();
            Application::runHandler([&form] { form.refreshRun(); });
        }
        return true;
    }

    bool closed = false;
    Log log;

private:
    static std::string span(int first, int last) {
        return std::to_string(first) + "-" + std::to_string(last);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    int changes_ = 0;  // guarded by mutex_
    int seen_ = 0;     // guarded by mutex_
};
