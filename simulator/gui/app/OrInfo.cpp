/*
 * Builds the about window. The program name, its version, the maker and a wrapped acknowledgement
 * text are stacked in one column, with a centred close button at the bottom. Every widget is
 * created in the constructor before WynFormCreate runs.
 */
#include "OrInfo.h"

#include "IroBtn.h"
#include "OrStart.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

TFormOrInfo::TFormOrInfo(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setWindowTitle(QStringLiteral("KEVRANOT"));
    SetFixedClientSize(620, 440);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(20, 16, 20, 14);

    LabelName =
        new QLabel(QStringLiteral("葉いもちマルチラインシミュレーション(KEVRANOT)"), Client());
    QFont big = WynGothicFont(20, true);
    big.setBold(true);
    LabelName->setFont(big);
    v->addWidget(LabelName);

    LabelVersion = new QLabel(QStringLiteral("Ver. 1.0"), Client());
    // "Ver. 1.0" stays when the executable's version cannot be read.
    SetVersionLabel(LabelVersion, QCoreApplication::applicationFilePath());
    v->addWidget(LabelVersion);

    LabelNote =
        new QLabel(QStringLiteral("作成: 開発機関 いもち病マルチライン研究グループ"), Client());
    v->addWidget(LabelNote);
    v->addSpacing(8);

    LabelThanks = new QLabel(Client());
    LabelThanks->setFont(WynGothicFont(14, true));
    LabelThanks->setWordWrap(true);
    LabelThanks->setText(QStringLiteral(
        "このプログラムは、同質遺伝子系統を混植したマルチライン圃場における葉いもちの"
        "発生を、イネ株・葉・いもち病菌レースごとに日単位で再現するシミュレーション"
        "モデルをもとに作成されました。\n\n"
        "モデルは、圃場試験と接種試験の結果を取り入れながら、複数の研究機関によって"
        "改良が重ねられてきました。\n\n"
        "モデルの作成と改良、データの提供および検証にご協力いただいた開発機関と関係"
        "機関の皆様に深く感謝いたします。"));
    v->addWidget(LabelThanks);
    v->addStretch();

    auto* row = new QHBoxLayout;
    IroBtnClose = new TIroBtn(QStringLiteral("閉じる"), Client(), IroColors::Yellow);
    IroBtnClose->SetModalResult(mrOk);
    // Escape also presses this button, so both ways of closing return mrOk.
    IroBtnClose->SetCancel(true);
    IroBtnClose->setFixedSize(100, 30);
    row->addStretch();
    row->addWidget(IroBtnClose);
    // Stretches on both sides keep the fixed-size button centred.
    row->addStretch();
    v->addLayout(row);

    WynFormCreate();
}
