/*
 * Builds the pick-only list of MORVICAN weather files. It is the inherited list window with its
 * management commands hidden and selection mode set, plus a row that shows the listed extension
 * and a button to change it. The extension is read from MorvicanExt in the data module and written
 * back there. After a change the grid is listed again, so it shows files of the new extension.
 */
#include "OrBltmLS.h"

#include "IroBtn.h"
#include "OrGuiUtil.h"
#include "OrManage.h"

#include <QBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

TFormOrBltmLS::TFormOrBltmLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.MorvicanDir, QStringLiteral("MORVICAN気象データ一覧"),
                    QStringLiteral("MORVICAN気象データフォルダ"), QColor(0xDD, 0xFF, 0xFF),
                    parent) {
    // Only "終了(&X)" in the menu; a double click picks the row.
    MenuNew->setVisible(false);
    MenuUpdate->setVisible(false);
    MenuDelete->setVisible(false);
    MenuDeleteNow->setVisible(false);
    MenuSep->setVisible(false);
    Mode = ModeSelect;

    auto* row = new QHBoxLayout;
    LabelExt = new QLabel(QStringLiteral("MORVICAN気象データの拡張子"), Client());
    auto* panelExt = new QWidget(Client());
    auto* pe = new QHBoxLayout(panelExt);
    pe->setContentsMargins(0, 0, 0, 0);
    EditExt = new QLineEdit(Q(manage.MorvicanExt), panelExt);
    EditExt->setFixedWidth(80);
    pe->addWidget(EditExt);
    // The field sits in a disabled panel, so it only shows the value; the button is the way to
    // change it.
    panelExt->setEnabled(false);
    IroBtnExt = new TIroBtn(QStringLiteral("拡張子の変更"), Client(), IroColors::Yellow);
    IroBtnExt->setFixedSize(120, 28);
    row->addWidget(LabelExt);
    row->addWidget(panelExt);
    row->addWidget(IroBtnExt);
    row->addStretch();
    // Index 1 puts this row between the folder row and the title grid that the base constructor
    // added to the same layout.
    static_cast<QBoxLayout*>(Client()->layout())->insertLayout(1, row);
    connect(IroBtnExt, &QAbstractButton::clicked, this, &TFormOrBltmLS::IroBtnExtClick);
}

std::string TFormOrBltmLS::DataFileName(const std::string& title) const {
    return manage_.MorvicanFileName(title);
}

std::string TFormOrBltmLS::Extension() const { return manage_.MorvicanExt; }

void TFormOrBltmLS::IroBtnExtClick() {
    bool ok = false;
    const QString ext = QInputDialog::getText(this, QStringLiteral("拡張子の変更"),
                                              QStringLiteral("変更する拡張子を入力してください"),
                                              QLineEdit::Normal, Q(manage_.MorvicanExt), &ok);
    // Cancelling leaves the extension as it was. A confirmed text is passed on exactly as typed,
    // even when it is empty.
    if (ok) ChangeExtension(ext);
    StringGridTitle->setFocus();
}

void TFormOrBltmLS::ChangeExtension(const QString& ext) {
    // This is stored before ListFiles because the listing reads Extension(), which returns this
    // setting.
    manage_.MorvicanExt = S(ext);
    EditExt->setText(ext);
    ListFiles();
}
