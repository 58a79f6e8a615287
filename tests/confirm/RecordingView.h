#pragma once
// A window and its list's control that note, in one log and in order, what the behaviour asks
// of them.

#include <algorithm>
#include <string>
#include <vector>

#include "confirm/CheckListBox.h"
#include "confirm/FormView.h"

class RecordingView : public FormView, public CheckListView {
public:
    using Log = std::vector<std::string>;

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

    bool closed = false;
    Log log;

private:
    static std::string span(int first, int last) {
        return std::to_string(first) + "-" + std::to_string(last);
    }
};
