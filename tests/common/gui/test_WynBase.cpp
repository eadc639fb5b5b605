/*
 * Tests the base form and its button class through TEditorWindow, a subclass whose modified state
 * and save are set by the test and counted. Each case builds a window, usually adds controls to
 * its client area, runs the creation step, shows it, then drives it with key clicks, close(),
 * SetModalResult or ShowModal, and checks the visible state, the result and the counters. Message
 * boxes opened by close() run their own event loop and block the case, so a timer armed beforehand
 * polls for the box and answers it. QtTest runs cleanup after every case.
 */
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

#include "WynBase.h"
#include "tests.h"

namespace {

// An editor whose changes the test decides.
class TEditorWindow : public TFormWynBase {
public:
    // Defaults to the SaveExit menu. The 300×200 client size is the value the size, centring and
    // menu-height checks compare against.
    explicit TEditorWindow(TWynBaseMenu menu = TWynBaseMenu::SaveExit)
        : TFormWynBase(nullptr, menu) {
        SetClientSize(300, 200);
    }
    // Called by the form when it decides whether to ask before closing. The checks count shows
    // whether a close consulted it at all, and changed decides the answer.
    void CheckModified() override {
        ++checks;
        Modified = changed;
    }
    // The exception lets a case follow the path where saving fails after the user agreed to save.
    void SaveData() override {
        ++saves;
        if (failSave) throw std::runtime_error("保存できません");
    }
    // Runs the form's creation step once the case has added its controls. The cases on enabling
    // buttons and on Enter and Escape call it before showing, and their checks depend on it.
    void Create() { WynFormCreate(); }

    // Set by the case before closing; read by CheckModified.
    bool changed = false;
    bool failSave = false;
    int checks = 0;
    int saves = 0;
};

// Answers the next message box with the given button; remembers its text.
// The watch ends with the answer.
struct BoxAnswer {
    // The text of the last box answered, so a case can check which question was asked.
    QString text;
    // The number of boxes answered, at most one, because the watch stops itself at the first box.
    int shown = 0;
    // Owned here so the watch is deleted, and so stopped, when the BoxAnswer goes out of scope; a
    // second call replaces and deletes the earlier timer.
    std::unique_ptr<QTimer> timer;
};

// Must be armed before the call that opens the box: the box's modal loop blocks the caller, and
// the 10 ms polling runs inside that loop. If the box lacks the requested button, it is closed
// with Cancel so the case cannot hang.
void AnswerNextBox(BoxAnswer* answer, QMessageBox::StandardButton button) {
    answer->timer = std::make_unique<QTimer>();
    QTimer* timer = answer->timer.get();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer->text = box->text();
            ++answer->shown;
            // Stopped before the click, so a further box opened by the answer, such as a save
            // error, is left alone and not answered by mistake.
            timer->stop();
            if (QAbstractButton* b = box->button(button))
                b->click();
            else
                box->done(QMessageBox::Cancel);
        }
    });
    timer->start();
}

void ShowAndWait(QWidget* w) {
    w->show();
    // Making w the active window lets focus calls and key clicks reach its controls. A QVERIFY
    // failure here returns only from this helper, though the failure is still recorded for the
    // case.
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
}

}  // namespace

void TestWynBase::cleanup() {
    // A box left open by a failing case must not block the next one.
    while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        box->done(QMessageBox::Cancel);
}

void TestWynBase::looksAndPlace() {
    TEditorWindow w;
    QCOMPARE(w.font().pixelSize(), 16);
    QCOMPARE(w.font().family(), QStringLiteral("IPAGothic"));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(192, 192, 192));
    ShowAndWait(&w);
    const QPoint centre = w.screen()->availableGeometry().center();
    // A tolerance of 2 px allows for the halving in centring, e.g. an odd leftover width of 5 px
    // splits as 2 and 3.
    QVERIFY(qAbs(w.geometry().center().x() - centre.x()) <= 2);
    QVERIFY(qAbs(w.geometry().center().y() - centre.y()) <= 2);
    QCOMPARE(w.Client()->size(), QSize(300, 200));
}

void TestWynBase::aChosenPlaceIsKeptInsideTheScreen() {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {  // the screen's top left corner, as the print selection asks
        TEditorWindow w;
        w.move(area.topLeft());
        ShowAndWait(&w);
        // Lets the window system apply the placement before the frame is read.
        QCoreApplication::processEvents();
        QCOMPARE(w.frameGeometry().topLeft(), area.topLeft());
        // Hidden and shown again, it stays where it was.
        w.hide();
        w.show();
        QCoreApplication::processEvents();
        QCOMPARE(w.frameGeometry().topLeft(), area.topLeft());
    }
    {  // the top right corner
        TEditorWindow w;
        // QRect::right() is left + width - 1, so this x puts the widget's own right edge on the
        // area's; any frame around it overflows, and the check expects the form to pull the
        // frame's right edge exactly onto the area's.
        w.move(area.right() + 1 - w.width(), area.top());
        ShowAndWait(&w);
        QCoreApplication::processEvents();
        QCOMPARE(w.frameGeometry().right(), area.right());
        QCOMPARE(w.frameGeometry().top(), area.top());
    }
    {  // a place partly off the screen is pulled in
        TEditorWindow w;
        // 50 px from the right and 20 px from the bottom, the 300×200 window overflows both edges;
        // it must end in the bottom right corner.
        w.move(area.right() - 50, area.bottom() - 20);
        ShowAndWait(&w);
        QCoreApplication::processEvents();
        QVERIFY(area.contains(w.frameGeometry()));
        QCOMPARE(w.frameGeometry().bottomRight(), area.bottomRight());
    }
}

void TestWynBase::keptOnScreen() {
    const QRect area(0, 0, 800, 600);
    struct Case {
        QRect frame;
        QPoint place;
    };
    // E.g. off the bottom right: 700 + 300 = 1000 > 800, so x = 800 - 300 = 500; 500 + 200 = 700 >
    // 600, so y = 600 - 200 = 400. A frame wider than the area keeps its top left at the area's
    // corner.
    const Case cases[] = {
        {QRect(10, 20, 300, 200), QPoint(10, 20)},      // inside: unchanged
        {QRect(-40, -5, 300, 200), QPoint(0, 0)},       // off the top left
        {QRect(700, 500, 300, 200), QPoint(500, 400)},  // off the bottom right
        {QRect(520, 0, 300, 200), QPoint(500, 0)},      // a few pixels over the right edge
        {QRect(100, 50, 900, 700), QPoint(0, 0)},       // larger than the screen: top left shown
    };
    for (const Case& c : cases) QCOMPARE(KeptOnScreen(c.frame, area), c.place);
    // An area that does not start at the origin (a panel at the top or left).
    QCOMPARE(KeptOnScreen(QRect(0, 0, 100, 100), QRect(50, 30, 800, 600)), QPoint(50, 30));
}

void TestWynBase::closeWithoutChangesNeverAsks() {
    TEditorWindow w;
    ShowAndWait(&w);
    BoxAnswer answer;
    AnswerNextBox(&answer, QMessageBox::Cancel);
    w.close();
    QVERIFY(!w.isVisible());
    // A plain close with nothing changed ends with mrCancel, after exactly one CheckModified.
    QCOMPARE(w.result(), int(mrCancel));
    QCOMPARE(w.checks, 1);
    // Gives the 10 ms watch several ticks, so a box that appeared late would still be counted.
    QTest::qWait(50);
    QCOMPARE(answer.shown, 0);
    QCOMPARE(w.saves, 0);
}

void TestWynBase::closeWithChangesAsksOnlyWithoutAResult() {
    // A set result closes even with changes: no question, no save, and the result kept as given.
    for (int result : {int(mrOk), int(mrYes), int(mrNo)}) {
        TEditorWindow w;
        w.changed = true;
        ShowAndWait(&w);
        w.SetModalResult(result);
        QVERIFY2(!w.isVisible(), qPrintable(QString::number(result)));
        QCOMPARE(w.result(), result);
        QCOMPARE(w.saves, 0);
    }
    // mrNone is no result: the window stays open and nothing is checked.
    TEditorWindow w;
    w.changed = true;
    ShowAndWait(&w);
    // mrNone leaves the form open and never consults CheckModified.
    w.SetModalResult(mrNone);
    QVERIFY(w.isVisible());
    QCOMPARE(w.checks, 0);
    // Cleared so this close does not ask; with no watch armed, the question would block the case.
    w.changed = false;
    w.close();
}

void TestWynBase::closeQuestionAnswers() {
    {  // cancel keeps the window open, unsaved
        TEditorWindow w;
        w.changed = true;
        ShowAndWait(&w);
        BoxAnswer answer;
        AnswerNextBox(&answer, QMessageBox::Cancel);
        w.close();
        QCOMPARE(answer.shown, 1);
        QCOMPARE(answer.text, QStringLiteral("データを保存して終了しますか？"));
        QVERIFY(w.isVisible());
        QCOMPARE(w.saves, 0);
        // Same reason: the watch already answered its one box, so a second question would hang.
        w.changed = false;
        w.close();
        QVERIFY(!w.isVisible());
    }
    {  // yes saves and closes with the result OK
        TEditorWindow w;
        w.changed = true;
        ShowAndWait(&w);
        BoxAnswer answer;
        AnswerNextBox(&answer, QMessageBox::Yes);
        w.close();
        QCOMPARE(answer.shown, 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.saves, 1);
        QCOMPARE(w.result(), int(mrOk));
    }
    {  // no closes without saving
        TEditorWindow w;
        w.changed = true;
        ShowAndWait(&w);
        BoxAnswer answer;
        AnswerNextBox(&answer, QMessageBox::No);
        w.close();
        QCOMPARE(answer.shown, 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.saves, 0);
        // No closes with mrCancel, the same result as a close without changes.
        QCOMPARE(w.result(), int(mrCancel));
    }
    {  // Escape through exec() asks as well, and the box's answer ends exec
        TEditorWindow w;
        w.changed = true;
        BoxAnswer answer;
        AnswerNextBox(&answer, QMessageBox::Yes);
        // Fires 50 ms later inside ShowModal's own event loop; reject() goes through the same
        // question, and Yes saves and ends ShowModal with mrOk.
        QTimer::singleShot(50, &w, [&w] { w.reject(); });
        QCOMPARE(w.ShowModal(), int(mrOk));
        QCOMPARE(answer.shown, 1);
        QCOMPARE(w.saves, 1);
    }
}

void TestWynBase::menuSaveAndExit() {
    TEditorWindow w;
    QVERIFY(w.MainMenu1);
    QCOMPARE(w.MenuFile->title(), QStringLiteral("ファイル(&F)"));
    QCOMPARE(w.MenuSave->text(), QStringLiteral("保存して終了(&S)"));
    QCOMPARE(w.MenuSave->shortcut(), QKeySequence(Qt::Key_F3));
    QVERIFY(w.MenuSep->isSeparator());
    QCOMPARE(w.MenuExit->text(), QStringLiteral("破棄して終了(&X)"));
    QCOMPARE(w.MenuExit->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(w.MenuFile->actions(), (QList<QAction*>{w.MenuSave, w.MenuSep, w.MenuExit}));

    // The menu takes room above the client area.
    QCOMPARE(w.height(), 200 + w.MainMenu1->sizeHint().height());

    w.changed = true;
    ShowAndWait(&w);
    BoxAnswer answer;
    // Armed so that a question from F9 or the save item would be caught and counted; the final
    // check expects none.
    AnswerNextBox(&answer, QMessageBox::Cancel);
    QTest::keyClick(&w, Qt::Key_F9);  // discard: never asks
    QVERIFY(!w.isVisible());
    QCOMPARE(w.result(), int(mrNo));
    QCOMPARE(w.saves, 0);

    TEditorWindow w2;
    w2.changed = true;
    ShowAndWait(&w2);
    w2.MenuSave->trigger();
    QVERIFY(!w2.isVisible());
    QCOMPARE(w2.result(), int(mrOk));
    QTest::qWait(50);
    QCOMPARE(answer.shown, 0);
}

// Without a menu the menu members are null and the window is exactly the client size.
void TestWynBase::menuLessVariant() {
    TEditorWindow w(TWynBaseMenu::None);
    QVERIFY(!w.MainMenu1);
    QVERIFY(!w.MenuSave);
    QVERIFY(!w.MenuExit);
    QCOMPARE(w.size(), QSize(300, 200));
    QCOMPARE(w.font().pixelSize(), 16);
}

// The creation step disables a button that has neither a clicked handler nor a modal result. A
// button disabled beforehand stays disabled, and auto-default is turned off on the buttons it
// keeps.
void TestWynBase::creationStepDisablesButtonsWithoutPurpose() {
    TEditorWindow w;
    auto* idle = new TWynButton(QStringLiteral("idle"), w.Client());
    auto* handled = new TWynButton(QStringLiteral("handled"), w.Client());
    auto* closing = new TWynButton(QStringLiteral("closing"), w.Client());
    auto* off = new TWynButton(QStringLiteral("off"), w.Client());
    closing->SetModalResult(mrOk);
    off->setEnabled(false);
    int clicks = 0;
    QObject::connect(handled, &QAbstractButton::clicked, &w, [&clicks] { ++clicks; });
    QVERIFY(!idle->HasClickHandler());
    QVERIFY(handled->HasClickHandler());
    w.Create();
    QVERIFY(!idle->isEnabled());
    QVERIFY(handled->isEnabled());
    QVERIFY(closing->isEnabled());
    QVERIFY(!off->isEnabled());
    QVERIFY(!handled->autoDefault());
}

void TestWynBase::buttonRunsHandlerThenCloses() {
    TEditorWindow w;
    auto* ok = new TWynButton(QStringLiteral("OK"), w.Client());
    ok->SetModalResult(mrOk);
    bool visibleInHandler = false;
    // Records whether the window was still shown when the handler ran, to prove the handler runs
    // before the modal result closes it.
    QObject::connect(ok, &QAbstractButton::clicked, &w, [&] { visibleInHandler = w.isVisible(); });
    w.Create();
    QTimer::singleShot(50, ok, [ok] { ok->click(); });
    QCOMPARE(w.ShowModal(), int(mrOk));
    QVERIFY(visibleInHandler);
}

// The controls are created and placed top to bottom in the same order, so the expected Enter path
// is first, second, button.
void TestWynBase::enterMovesToNextControl() {
    TEditorWindow w;
    auto* first = new QLineEdit(w.Client());
    auto* second = new QLineEdit(w.Client());
    auto* button = new TWynButton(QStringLiteral("go"), w.Client());
    auto* third = new QLineEdit(w.Client());
    first->setGeometry(0, 0, 80, 20);
    second->setGeometry(0, 30, 80, 20);
    button->setGeometry(0, 60, 80, 25);
    third->setGeometry(0, 90, 80, 20);
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, &w, [&clicks] { ++clicks; });
    w.Create();
    ShowAndWait(&w);
    first->setFocus();
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), second);
    QCOMPARE(second->text(), QString());
    // Keypad Enter, with its keypad modifier, moves focus like Return, and neither key types text
    // into the edit.
    QTest::keyClick(second, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(QApplication::focusWidget(), button);
    // A focused button takes Enter itself.
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(clicks, 1);
    QCOMPARE(QApplication::focusWidget(), button);
    // Other keys pass to the control.
    third->setFocus();
    QTest::keyClicks(third, QStringLiteral("a1"));
    QCOMPARE(third->text(), QStringLiteral("a1"));
    QVERIFY(w.isVisible());
}

// WynFixedCols 1 marks column 0 as fixed, so the walk along each row starts at column 1.
void TestWynBase::enterInGridWalksTheCells() {
    TEditorWindow w;
    auto* grid = new QTableWidget(2, 3, w.Client());
    auto* after = new QLineEdit(w.Client());
    grid->setGeometry(0, 0, 300, 120);
    after->setGeometry(0, 130, 80, 20);
    grid->setProperty("WynFixedCols", 1);
    w.Create();
    ShowAndWait(&w);
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 0);
    QCOMPARE(grid->currentColumn(), 2);
    // From the last column to the first non-fixed column of the next row.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), 2);
    QCOMPARE(QApplication::focusWidget(), grid);
    // From the last cell to the next control.
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), after);

    // An open cell editor is committed by the move.
    grid->setFocus();
    grid->setCurrentCell(0, 1);
    grid->setItem(0, 1, new QTableWidgetItem);
    grid->editItem(grid->item(0, 1));
    // editItem gives focus to the cell editor, so the keys go to it and not to the grid.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid);
    QTest::keyClicks(editor, QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("12"));
    QCOMPARE(grid->currentColumn(), 2);
}

void TestWynBase::escapeClicksTheCancelButton() {
    TEditorWindow w;
    auto* edit = new QLineEdit(w.Client());
    w.Create();
    ShowAndWait(&w);
    edit->setFocus();
    // Without a Cancel button Escape does nothing.
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(w.isVisible());

    TEditorWindow w2;
    auto* edit2 = new QLineEdit(w2.Client());
    auto* cancel = new TWynButton(QStringLiteral("閉じる"), w2.Client());
    cancel->SetModalResult(mrCancel);
    cancel->SetCancel(true);
    cancel->move(0, 40);
    w2.Create();
    // Sent from the timer because ShowModal blocks until the window closes.
    QTimer::singleShot(50, edit2, [edit2] {
        edit2->setFocus();
        QTest::keyClick(edit2, Qt::Key_Escape);
    });
    QCOMPARE(w2.ShowModal(), int(mrCancel));
}

// Enter in a field clicks the enabled default button and leaves focus where it was.
void TestWynBase::enterClicksTheDefaultButton() {
    TEditorWindow w;
    auto* edit = new QLineEdit(w.Client());
    auto* other = new TWynButton(QStringLiteral("other"), w.Client());
    auto* ok = new TWynButton(QStringLiteral("OK"), w.Client());
    other->move(0, 30);
    ok->move(0, 60);
    ok->SetDefault(true);
    int otherClicks = 0, okClicks = 0;
    QObject::connect(other, &QAbstractButton::clicked, &w, [&] { ++otherClicks; });
    QObject::connect(ok, &QAbstractButton::clicked, &w, [&] { ++okClicks; });
    w.Create();
    ShowAndWait(&w);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(okClicks, 1);
    QCOMPARE(QApplication::focusWidget(), edit);
    // A focused button takes Enter, not the default one.
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    QCOMPARE(otherClicks, 1);
    QCOMPARE(okClicks, 1);
    // A disabled default button leaves Enter to the focus move.
    ok->setEnabled(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(okClicks, 1);
    QCOMPARE(QApplication::focusWidget(), other);
}

void TestWynBase::failedSaveKeepsTheWindowOpen() {
    TEditorWindow w;
    w.changed = true;
    w.failSave = true;
    ShowAndWait(&w);
    // The question is answered with yes, then the error box with OK.
    QStringList texts;
    // Kept running, unlike AnswerNextBox, so it answers both the question (Yes) and the error box
    // (Ok), which lacks a Yes button.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&texts] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts << box->text();
            QAbstractButton* b = box->button(QMessageBox::Yes);
            (b ? b : box->button(QMessageBox::Ok))->click();
        }
    });
    watch.start(10);
    w.close();
    // The box shows the text of the exception thrown by SaveData, and the window stays open.
    QCOMPARE(texts, (QStringList{QStringLiteral("データを保存して終了しますか？"),
                                 QStringLiteral("保存できません")}));
    QCOMPARE(w.saves, 1);
    QVERIFY(w.isVisible());
    w.changed = false;
    w.close();
}
