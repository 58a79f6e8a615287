#pragma once
// A list with one check box per item, as rules free of any toolkit: a front end draws it and
// turns its input into the calls below. Items are bill ids kept as the raw bytes the database
// delivered (ANSI code page). One item can be selected. A left press on the check strip toggles
// the item, Space toggles the selected item, typed text selects the first item that begins with
// it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the list asks of the control that shows it.
class CheckListView {
public:
    virtual ~CheckListView() = default;
    // Every item went: show none.
    virtual void itemsCleared() = 0;
    // Items first..last (inclusive) were appended, unticked.
    virtual void itemsAppended(int first, int last) = 0;
    // The ticks of items first..last changed: repaint those items' ticks, nothing else.
    virtual void checksChanged(int first, int last) = 0;
    // The list selected item row (-1: none): show it selected and in view.
    virtual void showSelected(int row) = 0;
};

class TCheckListBox {
public:
    // Type-ahead text typed within this many milliseconds of the previous key joins it.
    static constexpr std::int64_t kSearchRestartMsecs = 500;

    // The check strip at each item's left: the system's check box plus 2 pixels, a margin that a
    // front end drawing in device pixels scales as it scales the box.
    static constexpr int kCheckStripMargin = 2;
    static constexpr int checkStripWidth(int checkBoxWidth, int margin = kCheckStripMargin) {
        return checkBoxWidth + margin;
    }
    // Whether a press x pixels right of an item's left edge falls on its check strip.
    static constexpr bool onCheckStrip(int x, int checkBoxWidth, int margin = kCheckStripMargin) {
        return x < checkStripWidth(checkBoxWidth, margin);
    }
    // A key pressed with Ctrl or Alt is a command, never input: the list takes none of them as
    // typing, Space or Backspace.
    static constexpr bool takesKey(bool control, bool alt) { return !control && !alt; }

    // The control that shows the list; null for none. Not owned.
    void setView(CheckListView* view) { view_ = view; }

    int count() const { return static_cast<int>(ids_.size()); }
    void clear();
    // Appends items, unticked, and leaves no item selected.
    void addItems(std::vector<std::string> ids);
    const std::string& item(int index) const { return ids_[index]; }
    bool checked(int index) const { return checked_[index] != 0; }
    void setChecked(int index, bool checked);
    // Sets every item; signals a change only for the runs of items whose state changed.
    void setAllChecked(bool checked);
    // The selected item, or -1.
    int itemIndex() const { return itemIndex_; }

    // --- Input, from the front end. msecs: a monotonic clock in milliseconds. ---

    // The control's own navigation (arrows, pages, a press) selected row, and shows it already.
    void selectedByView(int row) { itemIndex_ = row; }
    // A left press on item row (-1: on no item): selects it, and toggles it on the check strip.
    void pressAt(int row, bool onCheckStrip);
    // A double click's second press: acts as a press, so a double click on the box toggles twice.
    void doubleClickAt(int row, bool onCheckStrip) { pressAt(row, onCheckStrip); }
    // Toggles the selected item, then joins the type-ahead text as a blank.
    void pressSpace(std::int64_t msecs);
    // Removes the last character, single- or double-byte, of the type-ahead text.
    void pressBackspace(std::int64_t msecs);
    // Printable text typed, in ANSI bytes: selects the first item that begins with the type-ahead
    // text, ignoring ASCII case. Text that begins with a control character is ignored.
    void typeText(std::string_view ansi, std::int64_t msecs);

private:
    void toggle(int row) { setChecked(row, !checked(row)); }
    void selectRow(int row);
    // Starts the search text afresh when 500 ms or more passed since the previous key.
    void noteKeyTime(std::int64_t msecs);
    void selectFirstMatch();
    void signalChecks(int first, int last);

    CheckListView* view_ = nullptr;
    std::vector<std::string> ids_;
    std::vector<char> checked_;
    int itemIndex_ = -1;
    std::string searchText_;  // ANSI bytes
    std::optional<std::int64_t> lastKeyTime_;
};
