#pragma once
// Small pieces the calculator's windows share: where the program lies, its settings
// file, text conversions between the model (UTF-8) and the windows, and the
// bevelled rows of labels and fields.
#include <QColor>
#include <QString>

#include <exception>
#include <string>

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;

// The program file, its folder, and the settings file named after it.
QString EarProgramFile();
QString EarProgramDir();
std::string EarSettingsPath();

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

// The standard error box with the exception's own text.
void EarShowException(QWidget* parent, const std::exception& e);

// Colours of the windows.
inline const QColor EarNavy{0, 0, 128};
inline const QColor EarYellow{255, 255, 0};
inline const QColor EarLightYellow{255, 255, 192};
inline const QColor EarLightCyan{192, 255, 255};
inline const QColor EarWhite{255, 255, 255};

// A bevelled strip at the given place with the caption on the left, vertically centred.
QFrame* EarMakeRow(QWidget* parent, int x, int y, int w, int h, const QString& caption,
                   QLabel** label = nullptr);

// The background colour of an edit (its base colour).
void EarSetEditColor(QLineEdit* edit, const QColor& color);
// Text colour of a label.
void EarSetTextColor(QWidget* widget, const QColor& color);

// Sets the text of an edit and shows its beginning (the cursor at the start), so that
// a number longer than the field shows its leading digits.
void EarSetEditText(QLineEdit* edit, const QString& text);

// A plain edit without input method (direct input only).
QLineEdit* EarMakeEdit(QWidget* parent, int x, int y, int w, int h, const QString& text);
