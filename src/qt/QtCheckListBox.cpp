#include "qt/QtCheckListBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>

#include "platform/Platform.h"
#include "qt/CheckListDelegate.h"
#include "qt/DisplayText.h"

namespace {

// The Meta key counts as Ctrl, as Qt counts Ctrl as Meta on macOS.
bool isCommand(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    return !TCheckListBox::takesKey(modifiers & (Qt::ControlModifier | Qt::MetaModifier),
                                    modifiers & Qt::AltModifier);
}

}  // namespace

// --- QtCheckListModel ----------------------------------------------------------------------

QtCheckListModel::QtCheckListModel(const TCheckListBox& list, QObject* parent)
    : QAbstractListModel(parent), list_(list), shown_(list.count()) {}

int QtCheckListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QVariant QtCheckListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int row = index.row();
    if (role == Qt::DisplayRole) return displayText(list_.item(row));
    if (role == Qt::CheckStateRole) return list_.checked(row) ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags QtCheckListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void QtCheckListModel::itemsCleared() {
    beginResetModel();
    shown_ = 0;
    endResetModel();
}

void QtCheckListModel::itemsAppended(int first, int last) {
    beginInsertRows(QModelIndex(), first, last);
    shown_ = last + 1;
    endInsertRows();
}

void QtCheckListModel::checksChanged(int first, int last) {
    emit dataChanged(index(first), index(last), {Qt::CheckStateRole});
}

// --- QtCheckListBox ------------------------------------------------------------------------

QtCheckListBox::QtCheckListBox(TCheckListBox& list, QWidget* parent)
    : QListView(parent), list_(list), model_(list) {
    setModel(&model_);
    setItemDelegate(new CheckListDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { noteSelection(); });
    clock_.start();
    list_.setView(this);
}

QtCheckListBox::~QtCheckListBox() { list_.setView(nullptr); }

int QtCheckListBox::checkStripWidth() const { return CheckListDelegate::checkStripWidth(this); }

void QtCheckListBox::itemsCleared() { model_.itemsCleared(); }

void QtCheckListBox::itemsAppended(int first, int last) { model_.itemsAppended(first, last); }

void QtCheckListBox::checksChanged(int first, int last) { model_.checksChanged(first, last); }

void QtCheckListBox::showSelected(int row) {
    if (row < 0) {
        selectionModel()->clear();
    } else {
        selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::ClearAndSelect);
    }
}

void QtCheckListBox::noteSelection() {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    list_.selectedByView(selected.isEmpty() ? -1 : selected.first().row());
}

// A tick changes no item's size, so it needs none of the relayout that the list view starts for
// every change, which repaints the whole view; only the changed items in view are repainted.
void QtCheckListBox::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                 const QList<int>& roles) {
    if (roles != QList<int>{Qt::CheckStateRole}) {
        QListView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    const QModelIndex firstInView = indexAt(QPoint(0, 0));
    if (!firstInView.isValid()) return;
    for (int row = std::max(topLeft.row(), firstInView.row()); row <= bottomRight.row(); ++row) {
        const QModelIndex index = model_.index(row);
        if (!visualRect(index).intersects(viewport()->rect())) return;
        QAbstractItemView::dataChanged(index, index, roles);
    }
}

void QtCheckListBox::mousePressEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    list_.pressAt(index.isValid() ? index.row() : -1, onCheckStrip(index, pos));
}

// A double click's second press arrives only as this event.
void QtCheckListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    list_.doubleClickAt(index.isValid() ? index.row() : -1, onCheckStrip(index, pos));
}

void QtCheckListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space && event->key() != Qt::Key_Backspace) {
        // Navigation; typed text reaches keyboardSearch(), which Qt leaves out with Ctrl or Alt.
        QListView::keyPressEvent(event);
        return;
    }
    // Not even Qt's own: with Ctrl, Space would deselect the item.
    if (isCommand(event)) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Space) {
        list_.pressSpace(msecsNow());
    } else {
        list_.pressBackspace(msecsNow());
    }
    event->accept();
}

void QtCheckListBox::keyboardSearch(const QString& search) {
    list_.typeText(platform::utf8ToAnsi(search.toStdString()), msecsNow());
}

// Qt makes the first item current on focus: the first arrow key would then skip item 0 and the
// list would look selected before the user picked anything.
void QtCheckListBox::focusInEvent(QFocusEvent* event) {
    const bool hadCurrent = currentIndex().isValid();
    QListView::focusInEvent(event);
    if (!hadCurrent) selectionModel()->clearCurrentIndex();
}

qint64 QtCheckListBox::msecsNow() const { return clock_.elapsed(); }

bool QtCheckListBox::onCheckStrip(const QModelIndex& index, const QPoint& pos) const {
    const int checkBoxWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    return index.isValid() &&
           TCheckListBox::onCheckStrip(pos.x() - visualRect(index).left(), checkBoxWidth);
}
