/*
 * Lays out the start window (title, version, organisation and the start button) and fills the
 * version from the program file. On start it runs the main window modally in its place and then
 * closes itself.
 */
#include "EarStart.h"

#include <QLabel>
#include <memory>

#include "EarGui.h"
#include "EarMain.h"
#include "VerDisp.h"

TFormEarStart::TFormEarStart(QWidget* parent) : TFormWynBase(parent, TWynBaseMenu::None) {
    setObjectName(QStringLiteral("FormEarStart"));
    setWindowTitle(QStringLiteral("HALVERIN"));
    SetFixedClientSize(442, 103);
    QWidget* c = Client();

    LabelTitle = new QLabel(QStringLiteral("穂いもちマルチラインシミュレーション"), c);
    LabelTitle->setFont(WynGothicFont(21));
    LabelTitle->setGeometry(16, 8, 410, 28);
    LabelTitle->setAlignment(Qt::AlignCenter);

    LabelVersion = new QLabel(QStringLiteral("ver. "), c);
    LabelVersion->setGeometry(226, 38, 200, 20);
    LabelVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    LabelMaker = new QLabel(QStringLiteral("開発機関"), c);
    LabelMaker->setGeometry(16, 70, 250, 20);
    LabelMaker->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ButtonStart = new TWynButton(QStringLiteral("開始"), c);
    ButtonStart->setGeometry(336, 66, 90, 28);
    connect(ButtonStart, &QAbstractButton::clicked, this, &TFormEarStart::ButtonStartClick);

    WynFormCreate();
    // The version text is read from the program file after WynFormCreate and appended to the "ver.
    // " prefix.
    LabelVersion->setText(QStringLiteral("ver. ") + GetFileVersionText(EarProgramFile()));
}

void TFormEarStart::ButtonStartClick() {
    hide();
    {
        // The inner block destroys the main window before done is called. The main window is
        // therefore gone when this dialog finishes and main.cpp's finished connection quits the
        // application.
        auto main = std::make_unique<TFormEarMain>(this);
        main->Execute();
    }
    done(mrOk);
}
