#pragma once
// The check list drawn by Qt: the list's items and ticks, its selection and its input go to and
// come from the toolkit-free TCheckListBox; this only shows them and maps Qt's events.

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QListView>

#include "confirm/CheckListBox.h"

// The items of a TCheckListBox as Qt's views read them. It counts only the items it was told of,
// so that Qt hears of each change in the order it requires.
class QtCheckListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit QtCheckListModel(const TCheckListBox& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void itemsCleared();
    void itemsAppended(int first, int last);
    void checksChanged(int first, int last);

private:
    const TCheckListBox& list_;
    int shown_ = 0;
};

class QtCheckListBox : public QListView, private CheckListView {
    Q_OBJECT

public:
    // Shows list, which outlives this, and feeds it the input.
    explicit QtCheckListBox(TCheckListBox& list, QWidget* parent = nullptr);
    ~QtCheckListBox() override;

    // The width of the check strip at each item's left: the style's check box plus 2 pixels.
    int checkStripWidth() const;

protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void focusInEvent(QFocusEvent* event) override;
    // Milliseconds on a monotonic clock; the type-ahead's time base.
    virtual qint64 msecsNow() const;

private:
    void itemsCleared() override;
    void itemsAppended(int first, int last) override;
    void checksChanged(int first, int last) override;
    void showSelected(int row) override;
    void noteSelection();
    bool onCheckStrip(const QModelIndex& index, const QPoint& pos) const;

    TCheckListBox& list_;
    QtCheckListModel model_;
    QElapsedTimer clock_;
};
