#include "OrLeaveCheck.h"

#include "OrCondUp.h"
#include "OrGuiUtil.h"
#include "WynBase.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>

#include <exception>

namespace {

// The message of what `check` raises; empty when the text is taken.
QString Refusal(const std::function<void()>& check) {
    try {
        check();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// A check runs only while the field's window is the one the user works in: not while
// another window's question or message is open, nor for a window being closed.
bool Checkable(QWidget* field) {
    if (!field->isVisible() || !field->isEnabled()) return false;
    QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == field->window();
}

class TLeaveCheck : public QObject {
public:
    TLeaveCheck(QLineEdit* edit, std::function<void(const std::string&)> check)
        : QObject(edit), edit_(edit), check_(std::move(check)) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::FocusOut && !busy_) {
            // Leaving for a message, a menu or another window is not leaving the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason ||
                reason == Qt::ShortcutFocusReason)
                QTimer::singleShot(0, this, [this] { Run(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Run() {
        if (busy_ || !Checkable(edit_)) return;
        const std::string text = S(edit_->text());
        if (edit_->text().trimmed().isEmpty()) return;  // named when saving
        const QString message = Refusal([&] { check_(text); });
        if (message.isEmpty()) return;
        busy_ = true;
        WynShowError(edit_->window(), message);
        edit_->setFocus(Qt::OtherFocusReason);
        edit_->selectAll();
        busy_ = false;
    }

    QLineEdit* edit_;
    std::function<void(const std::string&)> check_;
    bool busy_ = false;
};

// The cell editors are the line edits the grid opens in its viewport: each hides when
// it closes, after the grid took its text.
class TCellLeaveCheck : public QObject {
public:
    TCellLeaveCheck(QTableWidget* grid, std::function<void(int, int, const std::string&)> check)
        : QObject(grid), grid_(grid), check_(std::move(check)) {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_->viewport() && event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // (Still being made: what kind of widget it is shows when it hides.)
            if (child->isWidgetType()) child->installEventFilter(this);
        } else if (event->type() == QEvent::Hide && qobject_cast<QLineEdit*>(watched) && !busy_) {
            auto* editor = static_cast<QWidget*>(watched);
            const QModelIndex index = grid_->indexAt(editor->geometry().center());
            if (index.isValid()) QTimer::singleShot(0, this, [this, index] { Run(index); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Run(const QModelIndex& index) {
        if (busy_ || !Checkable(grid_)) return;
        const QString cell = OrCellText(grid_, index.row(), index.column());
        if (cell.trimmed().isEmpty()) return;  // named when saving
        const std::string text = S(cell);
        const QString message = Refusal([&] { check_(index.row(), index.column(), text); });
        if (message.isEmpty()) return;
        busy_ = true;
        WynShowError(grid_->window(), message);
        grid_->setFocus(Qt::OtherFocusReason);
        grid_->setCurrentIndex(index);
        grid_->edit(index);
        busy_ = false;
    }

    QTableWidget* grid_;
    std::function<void(int, int, const std::string&)> check_;
    bool busy_ = false;
};

}  // namespace

void OrCheckOnLeaving(QLineEdit* edit, std::function<void(const std::string& text)> check) {
    new TLeaveCheck(edit, std::move(check));
}

void OrCheckCellsOnLeaving(QTableWidget* grid,
                           std::function<void(int row, int col, const std::string& text)> check) {
    new TCellLeaveCheck(grid, std::move(check));
}
