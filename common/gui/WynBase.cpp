#include "WynBase.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPalette>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

// ---------------------------------------------------------------------------
// TWynButton

TWynButton::TWynButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
    resize(75, 25);
}

bool TWynButton::HasClickHandler() const {
    return isSignalConnected(QMetaMethod::fromSignal(&QAbstractButton::clicked));
}

// ---------------------------------------------------------------------------
// Fonts and message boxes

QFont WynGothicFont(int pixelSize, bool proportional) {
    QFont font(proportional ? QStringLiteral("IPAPGothic") : QStringLiteral("IPAGothic"));
    font.setStyleHint(proportional ? QFont::SansSerif : QFont::Monospace);
    font.setPixelSize(pixelSize);
    return font;
}

bool WynInstallQtTranslations() {
    static QTranslator* texts = nullptr;
    if (texts) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    texts = t;
    return true;
}

namespace {

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

int RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, bool yesNoCancel) {
    QMessageBox box(icon, ApplicationTitle(), text, QMessageBox::NoButton, parent);
    if (yesNoCancel) {
        box.addButton(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
        box.addButton(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
        box.addButton(QMessageBox::Cancel)->setText(QStringLiteral("キャンセル"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.addButton(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        case QMessageBox::Ok:
            return mrOk;
        default:
            return mrCancel;
    }
}

}  // namespace

void WynShowError(QWidget* parent, const QString& text) {
    RunBox(parent, QMessageBox::Critical, text, false);
}

void WynShowMessage(QWidget* parent, const QString& text) {
    RunBox(parent, QMessageBox::Information, text, false);
}

int WynAskYesNoCancel(QWidget* parent, const QString& text) {
    return RunBox(parent, QMessageBox::Question, text, true);
}

std::unique_ptr<QMessageBox> WynYesNoBox(QWidget* parent, const QString& text, bool warning) {
    auto box =
        std::make_unique<QMessageBox>(warning ? QMessageBox::Warning : QMessageBox::Question,
                                      ApplicationTitle(), text, QMessageBox::NoButton, parent);
    box->addButton(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box->addButton(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

bool WynAskYesNo(QWidget* parent, const QString& text, bool warning) {
    return WynYesNoBox(parent, text, warning)->exec() == QMessageBox::Yes;
}

// ---------------------------------------------------------------------------
// TFormWynBase

TFormWynBase::TFormWynBase(QWidget* parent, TWynBaseMenu menu) : QDialog(parent) {
    setFont(WynGothicFont(16));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    // Disabled controls stay legible on the silver face (a window in delete mode, or
    // during a run, shows its content greyed).
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, QColor(112, 112, 112));
    setPalette(pal);
    setAutoFillBackground(true);

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    client_ = new QWidget(this);
    layout_->addWidget(client_);

    if (menu == TWynBaseMenu::SaveExit) {
        AddMenuBar();
        MenuFile = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
        MenuSave = MenuFile->addAction(QStringLiteral("保存して終了(&S)"));
        MenuSave->setShortcut(QKeySequence(Qt::Key_F3));
        MenuSep = MenuFile->addSeparator();
        MenuExit = MenuFile->addAction(QStringLiteral("破棄して終了(&X)"));
        MenuExit->setShortcut(QKeySequence(Qt::Key_F9));
        // The shortcuts belong to the window, also while the menu is closed.
        addAction(MenuSave);
        addAction(MenuExit);
        connect(MenuSave, &QAction::triggered, this, [this] { SetModalResult(mrOk); });
        connect(MenuExit, &QAction::triggered, this, [this] { SetModalResult(mrNo); });
    }

    qApp->installEventFilter(this);
}

TFormWynBase::~TFormWynBase() { qApp->removeEventFilter(this); }

QMenuBar* TFormWynBase::AddMenuBar() {
    if (!MainMenu1) {
        MainMenu1 = new QMenuBar(this);
        MainMenu1->setNativeMenuBar(false);
        layout_->setMenuBar(MainMenu1);
    }
    return MainMenu1;
}

void TFormWynBase::SetClientSize(int w, int h) {
    client_->setMinimumSize(0, 0);
    const int menuHeight = MainMenu1 ? MainMenu1->sizeHint().height() : 0;
    client_->resize(w, h);
    resize(w, h + menuHeight);
}

void TFormWynBase::SetFixedClientSize(int w, int h) {
    const int menuHeight = MainMenu1 ? MainMenu1->sizeHint().height() : 0;
    client_->setFixedSize(w, h);
    setFixedSize(w, h + menuHeight);
}

void TFormWynBase::WynFormCreate() {
    const auto buttons = findChildren<TWynButton*>();
    for (TWynButton* button : buttons) {
        if (button->isEnabled() && !button->HasClickHandler() && button->ModalResult() == mrNone)
            button->setEnabled(false);
    }
    // Connected after the window's own handlers, so a button first does its work,
    // then closes the window with its result.
    for (TWynButton* button : buttons) {
        if (button->ModalResult() != mrNone)
            connect(button, &QAbstractButton::clicked, this,
                    [this, button] { SetModalResult(button->ModalResult()); });
    }
}

void TFormWynBase::SetModalResult(int result) {
    if (result != mrNone) done(result);
}

int TFormWynBase::ShowModal() { return exec(); }

bool TFormWynBase::FormCloseQuery(int& result) {
    try {
        CheckModified();
        if (!Modified) return true;
        if (result == mrOk || result == mrYes || result == mrNo) return true;
        switch (WynAskYesNoCancel(this, QStringLiteral("データを保存して終了しますか？"))) {
            case mrYes:
                SaveData();
                result = mrOk;
                return true;
            case mrNo:
                return true;
            default:
                return false;
        }
    } catch (const std::exception& e) {
        WynShowError(this, QString::fromUtf8(e.what()));
        return false;
    }
}

std::function<bool(TFormWynBase&, int)> TFormWynBase::CloseGuard;

void TFormWynBase::done(int result) {
    if (closing_) return;
    if (CloseGuard && isVisible()) {
        const auto guard = CloseGuard;  // the guard may clear itself while it asks
        closing_ = true;
        const bool mayClose = guard(*this, result);
        closing_ = false;
        if (!mayClose) return;
    }
    closing_ = true;
    const bool mayClose = FormCloseQuery(result);
    closing_ = false;
    if (mayClose) QDialog::done(result);
}

void TFormWynBase::reject() { done(mrCancel); }

void TFormWynBase::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        // A window that chose its place before it was first shown keeps it; the
        // others are centred. Either way the window stays on the screen.
        if (QScreen* scr = screen()) {
            if (!testAttribute(Qt::WA_Moved)) {
                const QRect area = scr->availableGeometry();
                move(area.center() - QPoint(width() / 2, height() / 2));
            }
            KeepOnScreen();
            // The frame the window system puts round the window is known only once
            // the window is on the screen: the moves of the first moments (the window
            // system framing the window) are checked again.
            framing_.start();
            QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
        }
    }
    QDialog::showEvent(event);
}

void TFormWynBase::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    if (framing_.isValid() && framing_.elapsed() < 1000) KeepOnScreen();
}

void TFormWynBase::KeepOnScreen() {
    QScreen* scr = screen();
    if (!scr) return;
    const QRect area = scr->availableGeometry();
    const QRect frame = frameGeometry();
    const QPoint place = KeptOnScreen(frame, area);
    if (place != frame.topLeft()) move(place);
}

QPoint KeptOnScreen(const QRect& frame, const QRect& area) {
    // Too wide or too high for the screen: its top left corner stays visible.
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

bool TFormWynBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* target = static_cast<QWidget*>(watched);
        if (target->window() == this && isVisible())
            return FormKeyPress(target, static_cast<QKeyEvent*>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormWynBase::FormKeyPress(QWidget* target, QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (plain && !qobject_cast<QPushButton*>(target)) {
            // A Default button takes Enter when the focus is not on another button.
            for (TWynButton* button : findChildren<TWynButton*>()) {
                if (button->IsDefault() && button->isVisible() && button->isEnabled()) {
                    button->click();
                    return true;
                }
            }
        }
        HandleEnter(target);
        return true;
    }
    // Tab and Shift+Tab in a grid of editable cells go through its shown cells, then to
    // the next or previous control.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier) {
        QTableView* grid = GridOf(target);
        if (grid && grid->tabKeyNavigation() &&
            grid->editTriggers() != QAbstractItemView::NoEditTriggers) {
            MoveInGrid(grid,
                       event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return false;
    }
    if (event->key() == Qt::Key_Escape) {
        if (plain) {
            for (TWynButton* button : findChildren<TWynButton*>()) {
                if (button->IsCancel() && button->isVisible() && button->isEnabled()) {
                    button->click();
                    return true;
                }
            }
        }
        return true;  // without a Cancel button Escape does nothing
    }
    return false;
}

QTableView* TFormWynBase::GridOf(QWidget* target) const {
    for (QWidget* w = target; w && w != this; w = w->parentWidget())
        if (auto* grid = qobject_cast<QTableView*>(w)) return grid;
    return nullptr;
}

void TFormWynBase::HandleEnter(QWidget* target) {
    if (auto* button = qobject_cast<QPushButton*>(target)) {
        if (button->isEnabled()) button->click();
        return;
    }
    if (QTableView* grid = GridOf(target)) {
        MoveInGrid(grid, true);
        return;
    }
    focusNextChild();
}

void TFormWynBase::MoveInGrid(QTableView* grid, bool forward) {
    QAbstractItemModel* model = grid->model();
    if (!model) {
        focusNextPrevChild(forward);
        return;
    }
    const int rows = model->rowCount();
    const int cols = model->columnCount();
    // Columns at the left that the cursor never enters (fixed columns of the grid), and
    // hidden columns and rows: the cursor goes through the cells that are shown.
    const int fixedCols = grid->property("WynFixedCols").toInt();
    const auto shown = [&](int r, int c) {
        return c >= fixedCols && !grid->isColumnHidden(c) && !grid->isRowHidden(r) &&
               (model->flags(model->index(r, c)) & Qt::ItemIsEnabled);
    };
    const QModelIndex cur = grid->currentIndex();
    // From the cell before the first (or after the last) when there is no current one.
    int cell = cur.isValid() ? cur.row() * cols + cur.column() : (forward ? -1 : rows * cols);
    for (cell += forward ? 1 : -1; cell >= 0 && cell < rows * cols; cell += forward ? 1 : -1) {
        if (shown(cell / cols, cell % cols)) {
            grid->setCurrentIndex(model->index(cell / cols, cell % cols));
            return;
        }
    }
    // Leaving the grid commits an open cell editor (it loses the focus to the grid first),
    // and the next control is the one after the grid.
    grid->setFocus(Qt::OtherFocusReason);
    focusNextPrevChild(forward);
}
