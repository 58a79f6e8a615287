#pragma once
// The in-process measurements of bench_window, each on a window built as at start.

#include <memory>

#include "qt/QtFormSalSendCheck.h"

namespace bench {

// Fails unless the window lists exactly expected items.
void requireItems(const QtFormSalSendCheck& form, int expected);

// Ticks the first ticks items, clicks "確認後離開" and times the write-back until the window
// closes at its end.
void measureWriteBack(QtFormSalSendCheck& form, int ticks);

// Shows the window and times "全選" and "全不選" pressed with the mouse, each with the paint
// events that follow, and counts the items repainted.
void measureSelection(QtFormSalSendCheck& form);

}  // namespace bench
