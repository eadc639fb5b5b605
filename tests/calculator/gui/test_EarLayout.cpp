/*
 * Opens each window of the calculator with representative content and checks its layout: start,
 * main, AMeDAS import, lesion import, about and graph. Every visible label, push button, check
 * box, combo item and non-empty line edit must fit its text. No two visible sibling controls may
 * overlap, except the floating PanelCalc, and each control must lie inside its parent. Faults
 * gathers every problem as text, and Check shows the window, optionally saves a screenshot and
 * fails with all faults joined.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "EarAMeDASGet.h"
#include "EarAbout.h"
#include "EarGerm5mmGet.h"
#include "EarGraph.h"
#include "EarMain.h"
#include "EarStart.h"
#include "WynFormat.h"
#include "test_support.h"
#include "tests.h"

namespace {

// Ampersands mark mnemonics and are not drawn, so they are removed before the width is measured.
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// A part of a composite control (grid, list, spin box, combo box).
bool IsInternal(const QWidget* w, const QWidget* window) {
    // Walks the ancestors up to, but not including, the window; children that these composite
    // widgets lay out themselves are not checked.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (p->inherits("QAbstractScrollArea") || p->inherits("QAbstractSpinBox") ||
            p->inherits("QComboBox"))
            return true;
    return false;
}

// Every text of the window is fully visible and no two controls of one parent
// overlap (the floating panel excepted). Returns the faults found.
QStringList Faults(QWidget* window) {
    QStringList faults;
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        // Hidden controls, separate top-level windows and internal parts are skipped.
        if (!w->isVisibleTo(window) || w->isWindow() || IsInternal(w, window)) continue;
        const QString name = w->metaObject()->className() + QStringLiteral(" ") + w->objectName();
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
            // A word-wrapped label needs only the height for its current width; any other label
            // needs its full size hint in both directions.
            const QSize need = label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                                 : label->sizeHint();
            if (need.width() > label->width() || need.height() > label->height())
                faults << QStringLiteral("%1 \"%2\" needs %3x%4, has %5x%6")
                              .arg(name, label->text())
                              .arg(need.width())
                              .arg(need.height())
                              .arg(label->width())
                              .arg(label->height());
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            // Eight pixels beyond the text width and four beyond the font height are allowed for
            // the button's frame.
            const int need = button->fontMetrics().horizontalAdvance(Plain(button->text())) + 8;
            if (need > button->width() || button->fontMetrics().height() + 4 > button->height())
                faults << QStringLiteral("%1 \"%2\" is too small").arg(name, button->text());
        }
        if (auto* box = qobject_cast<QCheckBox*>(w); box && box->sizeHint().width() > box->width())
            faults << QStringLiteral("%1 \"%2\" is too narrow").arg(name, box->text());
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // Each item must fit with 24 pixels left for the rest of the box.
            for (int i = 0; i < combo->count(); ++i)
                if (combo->fontMetrics().horizontalAdvance(combo->itemText(i)) + 24 >
                    combo->width())
                    faults << QStringLiteral("%1 item \"%2\" is too wide")
                                  .arg(name, combo->itemText(i));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty()) {
            // The shown text plus six pixels must fit inside the edit.
            if (edit->fontMetrics().horizontalAdvance(edit->displayText()) + 6 > edit->width())
                faults << QStringLiteral("%1 \"%2\" is too narrow").arg(name, edit->text());
        }
        // Siblings.
        if (w->objectName() == QLatin1String("PanelCalc") || !w->parentWidget()) continue;
        for (QObject* o : w->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (!other || other == w || !other->isVisibleTo(window) || other->isWindow() ||
                IsInternal(other, window) || other->objectName() == QLatin1String("PanelCalc") ||
                other < w)
                continue;
            if (w->geometry().intersects(other->geometry()))
                faults << QStringLiteral("%1 overlaps %2 %3")
                              .arg(name, other->metaObject()->className(), other->objectName());
        }
        // Inside the parent.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << QStringLiteral("%1 lies outside its parent").arg(name);
    }
    return faults;
}

void Check(QWidget* w, const QString& name) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // When KEV_GRAB_DIR is set, a screenshot named after the window is saved there.
    const QByteArray dir = qgetenv("KEV_GRAB_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(name + QStringLiteral(".png")));
    const QStringList faults = Faults(w);
    QVERIFY2(faults.isEmpty(),
             qPrintable(name + QStringLiteral(": ") + faults.join(QStringLiteral("; "))));
    w->hide();
}

}  // namespace

void TestEarLayout::init() { ClearProgramDir(); }

void TestEarLayout::cleanup() { ClearProgramDir(); }

void TestEarLayout::textsFitAndNothingOverlaps() {
    {
        TFormEarStart w;
        Check(&w, QStringLiteral("start"));
    }
    {
        TFormEarMain w;
        w.EditTitle->setText(QStringLiteral("試験区A 多系品種混植"));
        Check(&w, QStringLiteral("main"));
    }
    {
        QTemporaryDir dir;
        // Two header lines, then twelve days of 24 hourly rows, 288 in all.
        std::vector<std::string> lines = {"地点,試験地", "47626,年月日,時,降水量,気温,日照時間"};
        for (int d = 1; d <= 12; ++d)
            for (int h = 1; h <= 24; ++h)
                lines.push_back("47626," + FormatDateTime("yyyy/mm/dd", EncodeDate(2008, 8, d)) +
                                "," + std::to_string(h) + ",12.5,18.7,0.9");
        WriteLines(dir.filePath(QStringLiteral("a.csv")), lines);
        TFormEarAMeDASGet w;
        // Importing and computing the coefficient fill the result fields whose texts are checked.
        QVERIFY(w.ImportFile(dir.filePath(QStringLiteral("a.csv"))));
        w.CalcCoefficient();
        Check(&w, QStringLiteral("amedas"));
    }
    {
        QTemporaryDir exec;
        // A result folder with a non-ASCII name, so the list is checked with real content.
        QDir(exec.path()).mkdir(QStringLiteral("2008年試験.OXP"));
        WriteLines(ProgramDir() + QStringLiteral("/kevranot.ini"),
                   {"[Path]", "実行=" + exec.path().toStdString()});
        TFormEarGerm5mmGet w;
        QVERIFY(w.ListResultFolders());
        Check(&w, QStringLiteral("lesion"));
    }
    {
        TFormEarAbout w;
        Check(&w, QStringLiteral("about"));
    }
    {
        // Filled and scaled in the same way as in the graph tests, with a threshold and a title.
        TFormEarGraph w;
        CalcBlastCounts(TBlastParamTexts{}, w.Points());
        w.EIL = 69.43L;
        w.HeadingDate = EncodeDate(2008, 8, 5);
        w.SetTitle(QStringLiteral("試験区A"));
        w.CalcScale();
        Check(&w, QStringLiteral("graph"));
    }
}
