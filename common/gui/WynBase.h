#pragma once
// The base window of every dialog of both programs: silver, 16-pixel Gothic font,
// centred on the screen unless the window chose its place, always inside the screen,
// keys seen by the window before its controls, Enter moving to the next control (cell
// by cell in grids), buttons that close the window with a modal result, and the save
// / discard / close protocol.
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QMessageBox;
class QTableView;
class QVBoxLayout;

// Results with which a window closes (the values of the original platform).
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
};

// Push button of the windows: a modal result, Default (Enter when focus is not on
// another button) and Cancel (Escape). Never a Qt "auto default" button: Enter is
// the window's business.
class TWynButton : public QPushButton {
    Q_OBJECT
public:
    explicit TWynButton(const QString& caption, QWidget* parent = nullptr);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    bool IsDefault() const { return default_; }
    void SetDefault(bool value) { default_ = value; }
    bool IsCancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }

    // True when something is connected to clicked().
    bool HasClickHandler() const;

private:
    int modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
};

// Which menu the window is born with.
enum class TWynBaseMenu {
    SaveExit,  // "ファイル(&F)": "保存して終了(&S)" F3, separator, "破棄して終了(&X)" F9
    None,  // no menu; a window that needs one builds it with AddMenuBar
};

class TFormWynBase : public QDialog {
    Q_OBJECT
public:
    explicit TFormWynBase(QWidget* parent = nullptr, TWynBaseMenu menu = TWynBaseMenu::SaveExit);
    ~TFormWynBase() override;

    // True when the window holds unsaved changes; set by CheckModified.
    bool Modified = false;

    // Saves the window's data. Nothing in the base.
    virtual void SaveData() {}
    // Compares the window's fields with the loaded data and sets Modified. Nothing in the base.
    virtual void CheckModified() {}

    // The area below the menu in which the window's controls are placed: derived
    // windows parent their controls to it (pixel positions are client coordinates).
    QWidget* Client() const { return client_; }
    // Sizes the window so that its client area (menu excluded) is w x h pixels.
    void SetClientSize(int w, int h);
    // The same, and the window cannot be resized (dialog border).
    void SetFixedClientSize(int w, int h);

    // Closes the window with the result, through the close protocol. mrNone does nothing.
    void SetModalResult(int result);
    // Shows the window modally and returns the result it was closed with.
    int ShowModal();

    // Menu of the base (only with TWynBaseMenu::SaveExit; otherwise null).
    QMenuBar* MainMenu1 = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* MenuSave = nullptr;
    QAction* MenuSep = nullptr;
    QAction* MenuExit = nullptr;

    // Asked before a shown base window closes, whichever way (close box, menu, modal
    // result), with the result it is closing with; false keeps the window open. A
    // program sets it while work is under way that closing would cut short, and
    // clears it afterwards.
    static std::function<bool(TFormWynBase& window, int result)> CloseGuard;

    // The close question; the protocol only. Returns false when the window stays open;
    // result may be changed to mrOk (saved).
    bool FormCloseQuery(int& result);

    void done(int result) override;
    void reject() override;

protected:
    // The creation step: every enabled button of the window that has neither a click
    // handler nor a modal result is disabled; buttons with a modal result close the
    // window with it after their handler ran. Derived windows call it at the end of
    // their constructor, once their handlers are connected.
    void WynFormCreate();

    // A menu bar for a window of the menu-less kind.
    QMenuBar* AddMenuBar();

    // Sees every key press meant for a control of this window before the control
    // does. Returns true when the key is consumed. The base handles Enter and Escape.
    virtual bool FormKeyPress(QWidget* target, QKeyEvent* event);

    // Enter: a focused button is clicked; in a grid the cursor moves one column right,
    // then to the first column of the next row, then to the next control, entering
    // only the cells that are shown (Tab the same, Shift+Tab backwards); elsewhere the
    // focus moves to the next control.
    void HandleEnter(QWidget* target);

    bool eventFilter(QObject* watched, QEvent* event) override;
    // First show: a window that was moved before keeps its place, the others are
    // centred on the screen; then the window is kept inside the screen.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Moves the window, frame included, inside the screen's free area.
    void KeepOnScreen();

private:
    void MoveInGrid(QTableView* grid, bool forward);
    // The grid the control belongs to (the grid itself or its cell editor); null if none.
    QTableView* GridOf(QWidget* target) const;

    QVBoxLayout* layout_ = nullptr;
    QWidget* client_ = nullptr;
    bool placed_ = false;
    QElapsedTimer framing_;  // since the first show
    bool closing_ = false;
};

// Top left corner for a window whose frame is `frame` so that it lies inside `area`
// (the frame moved as little as possible; a window larger than the area keeps its top
// left corner in it).
QPoint KeptOnScreen(const QRect& frame, const QRect& area);

// Message boxes of both programs, with Japanese buttons. The caption is the
// application's title.
void WynShowError(QWidget* parent, const QString& text);
void WynShowMessage(QWidget* parent, const QString& text);
// Yes / no / cancel with the confirmation icon; returns mrYes, mrNo or mrCancel.
int WynAskYesNoCancel(QWidget* parent, const QString& text);
// "はい(&Y)" and "いいえ(&N)", no the default and the escape; true for yes. The icon is
// the confirmation icon, or the warning icon for a question about something unusual.
bool WynAskYesNo(QWidget* parent, const QString& text, bool warning = false);
// The same question as a box the caller holds and shows (exec gives QMessageBox::Yes
// or QMessageBox::No), for a question that may have to be withdrawn.
std::unique_ptr<QMessageBox> WynYesNoBox(QWidget* parent, const QString& text,
                                         bool warning = false);

// Loads Qt's own Japanese texts (standard dialogs, context menus, buttons:
// qtbase_ja from Qt's translations folder) into the application, once; true when
// they are in use.
bool WynInstallQtTranslations();

// The Gothic font of the windows at the given pixel size (fixed pitch, or the
// proportional one).
QFont WynGothicFont(int pixelSize, bool proportional = false);
