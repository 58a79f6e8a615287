#pragma once
// A window that notes, in order, what the behaviour asks of it.

#include <algorithm>
#include <string>
#include <vector>

#include "confirm/FormView.h"

class RecordingView : public FormView {
public:
    void closeWindow() override {
        closed = true;
        log.push_back("close");
    }
    void beginBusy() override { log.push_back("busy"); }
    void endBusy() noexcept override { log.push_back("idle"); }
    void showProgress(int done, int total) override {
        log.push_back("progress " + std::to_string(done) + "/" + std::to_string(total));
    }
    void hideProgress() noexcept override { log.push_back("hide"); }

    int count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }

    bool closed = false;
    std::vector<std::string> log;
};
