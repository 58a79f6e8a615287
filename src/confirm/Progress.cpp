#include "confirm/Progress.h"

#include "platform/Platform.h"

std::string waitText(std::string_view billId, long long seconds) {
    return platform::utf8ToAnsi("等候單據 ") + std::string(billId) +
           platform::utf8ToAnsi("，已 " + std::to_string(seconds) + " 秒");
}

std::string overdueText() { return platform::utf8ToAnsi("資料庫沒有回應，無法停止。"); }

std::string connectingText(std::string_view host, long long seconds) {
    const std::string server = host.empty() ? platform::utf8ToAnsi("本機") : std::string(host);
    return platform::utf8ToAnsi("正在連線到資料庫伺服器 ") + server +
           platform::utf8ToAnsi("，已 " + std::to_string(seconds) + " 秒");
}

std::string readingBillsText(long long seconds) {
    return platform::utf8ToAnsi("正在讀取待確認的單據，已 " + std::to_string(seconds) + " 秒");
}

RunProgress::RunProgress(FormView& view, const ProgressTiming& timing,
                         std::vector<std::string> billIds)
    : view_(view),
      timing_(timing),
      billIds_(std::move(billIds)),
      start_(timing.now()),
      doneSince_(start_) {}

RunProgress::~RunProgress() {
    if (shown_) view_.hideProgress();
}

// The window's thread sees a statement end at its next look, at most kRunRefreshInterval late:
// soon enough for a notice that comes after seconds.
void RunProgress::update(int done) {
    const TimePoint now = timing_.now();
    if (done != done_) {
        done_ = done;
        doneSince_ = now;
    }
    if (!shown_ && now - start_ < timing_.delay) return;
    const ProgressPicture picture = pictureAt(now);
    if (shown_ == picture) return;
    shown_ = picture;
    view_.showProgress(picture);
}

void RunProgress::stopAsked() {
    if (stopAskedAt_) return;
    stopAskedAt_ = timing_.now();
    if (shown_) update(done_);
}

ProgressPicture RunProgress::pictureAt(TimePoint now) const {
    ProgressPicture picture;
    picture.done = done_;
    picture.total = static_cast<int>(billIds_.size());
    picture.canStop = !stopAskedAt_;
    const auto inFlight = now - doneSince_;
    if (stopAskedAt_ && now - *stopAskedAt_ >= timing_.overdue) {
        picture.message = overdueText();
        picture.offerEnd = true;
    } else if (done_ < picture.total && inFlight > timing_.waitNotice) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(inFlight).count();
        picture.message = waitText(billIds_[done_], seconds);
    }
    return picture;
}

StartProgress::StartProgress(FormView& view, const ProgressTiming& timing, std::string host)
    : view_(view),
      timing_(timing),
      host_(std::move(host)),
      start_(timing.now()),
      doneSince_(start_) {}

StartProgress::~StartProgress() {
    if (shown_) view_.hideStartWindow();
}

// The seconds count from the start of the step that is waited for.
void StartProgress::update(int done) {
    const TimePoint now = timing_.now();
    if (done != done_) {
        done_ = done;
        doneSince_ = now;
    }
    if (!shown_ && now - start_ < timing_.delay) return;
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now - doneSince_).count();
    const StartPicture picture{done_ == 0 ? connectingText(host_, seconds)
                                          : readingBillsText(seconds)};
    if (shown_ == picture) return;
    shown_ = picture;
    view_.showStartWindow(picture);
}
