#include "confirm/CheckListBox.h"

#include <iterator>

#include "platform/Platform.h"

void TCheckListBox::clear() {
    std::vector<std::string>().swap(ids_);
    std::vector<char>().swap(checked_);
    itemIndex_ = -1;
    if (view_) view_->itemsCleared();
}

void TCheckListBox::addItems(std::vector<std::string> ids) {
    if (!ids.empty()) {
        const int first = count();
        ids_.insert(ids_.end(), std::make_move_iterator(ids.begin()),
                    std::make_move_iterator(ids.end()));
        checked_.resize(ids_.size(), 0);
        if (view_) view_->itemsAppended(first, count() - 1);
    }
    itemIndex_ = -1;
    if (view_) view_->showSelected(-1);
}

void TCheckListBox::setChecked(int index, bool checked) {
    if (this->checked(index) == checked) return;
    checked_[index] = checked;
    signalChecks(index, index);
}

void TCheckListBox::setAllChecked(bool checked) {
    const char wanted = checked;
    const int total = count();
    int row = 0;
    while (row < total) {
        if (checked_[row] == wanted) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < total && checked_[row] != wanted) checked_[row++] = wanted;
        signalChecks(first, row - 1);
    }
}

void TCheckListBox::pressAt(int row, bool onCheckStrip) {
    if (row < 0 || row >= count()) return;
    selectRow(row);
    if (onCheckStrip) toggle(row);
}

void TCheckListBox::pressSpace(std::int64_t msecs) {
    if (itemIndex_ >= 0) toggle(itemIndex_);
    typeText(" ", msecs);
}

void TCheckListBox::pressBackspace(std::int64_t msecs) {
    noteKeyTime(msecs);
    if (!searchText_.empty()) searchText_.erase(platform::lastCharacterStart(searchText_));
    if (!searchText_.empty()) {
        selectFirstMatch();
    } else if (count() > 0) {
        selectRow(0);
    }
}

void TCheckListBox::typeText(std::string_view ansi, std::int64_t msecs) {
    if (ansi.empty()) return;
    const auto first = static_cast<unsigned char>(ansi.front());
    if (first < 0x20 || first == 0x7F) return;
    noteKeyTime(msecs);
    searchText_ += ansi;
    selectFirstMatch();
}

void TCheckListBox::selectRow(int row) {
    if (itemIndex_ == row) return;
    itemIndex_ = row;
    if (view_) view_->showSelected(row);
}

void TCheckListBox::noteKeyTime(std::int64_t msecs) {
    if (!lastKeyTime_ || msecs - *lastKeyTime_ >= kSearchRestartMsecs) searchText_.clear();
    lastKeyTime_ = msecs;
}

void TCheckListBox::selectFirstMatch() {
    for (int row = 0; row < count(); ++row) {
        if (platform::startsWithIgnoringAsciiCase(ids_[row], searchText_)) {
            selectRow(row);
            return;
        }
    }
}

void TCheckListBox::signalChecks(int first, int last) {
    if (view_) view_->checksChanged(first, last);
}
