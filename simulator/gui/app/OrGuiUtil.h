#pragma once
// Small helpers of KEVRANOT's windows: text conversion between the model's UTF-8
// strings and Qt, the OK/Cancel question, and the top-level error handling of a
// command (an exception's message shown in the standard error box).
#include <QString>

#include <exception>
#include <functional>
#include <string>

class QAction;
class QDialog;
class QUrl;
class QMenuBar;
class QVBoxLayout;
class QWidget;

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Information box with OK and Cancel; true for OK.
bool OrAskOkCancel(QWidget* parent, const QString& text);

// Runs a command; an exception's message goes to the error box. True when it ran
// through.
template <class F>
bool OrGuarded(QWidget* parent, F&& command);

void OrShowException(QWidget* parent, const std::exception& e);

// Opens a document (a workbook, a help file) with the program the desktop has for its
// kind, through the desktop's opener (OrDocumentOpenCommand). When that fails, at once
// or when the opener ends with a failure (no program for the kind), a message names
// the file and its folder; false when it failed at once.
bool OrOpenDocument(QWidget* parent, const QString& path);
// The desktop's opener, given the file's path ("xdg-open"); empty: QDesktopServices.
extern QString OrDocumentOpenCommand;
// What opens a document instead, when set (tests replace it): false is a failure.
extern std::function<bool(const QUrl&)> OrDocumentOpener;

// The frame of the result table and graph windows: a resizable top-level window with
// a menu bar above `layout` and its file menu "印刷" / "終了" (F9).
QMenuBar* OrResultWindowFrame(QDialog* window, QVBoxLayout* layout, QAction*& print,
                              QAction*& exit);

template <class F>
bool OrGuarded(QWidget* parent, F&& command) {
    try {
        command();
        return true;
    } catch (const std::exception& e) {
        OrShowException(parent, e);
        return false;
    }
}
