/*
 * Builds the main window and routes its buttons and menu items. Six buttons stacked on a gradient
 * panel each open a list window modally, all sharing the one TDMOrManage. The base class's menu is
 * trimmed to its exit item and a help menu is added, filled at construction with one entry per PDF
 * in the program's folder. The start window is shown separately through ShowStart, before the main
 * window appears.
 */
#include "OrMain.h"

#include "IroBtn.h"
#include "OrEnvLS.h"
#include "OrExecLS.h"
#include "OrGrowLS.h"
#include "OrGuiUtil.h"
#include "OrInfo.h"
#include "OrInheLS.h"
#include "OrStart.h"
#include "OrStumLS.h"
#include "OrWeatLS.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

TFormOrMain::TFormOrMain(TDMOrManage& manage, QWidget* parent)
    : TFormWynBase(parent), manage_(manage) {
    setWindowTitle(QStringLiteral("葉いもちマルチラインシミュレーション"));
    SetFixedClientSize(560, 420);

    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new TGradientPanel(Client());
    outer->addWidget(panel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(50, 24, 50, 24);
    v->setSpacing(14);
    // Gives every button the same parent, colour and height, and adds it to the column, so the
    // buttons appear in creation order.
    auto button = [panel, v](const QString& caption) {
        auto* b = new TIroBtn(caption, panel, IroColors::Yellow);
        b->setFixedHeight(44);
        v->addWidget(b);
        return b;
    };
    IroBtnWeather = button(QStringLiteral("気象条件の作成・修正"));
    IroBtnGrow = button(QStringLiteral("生育条件の作成・修正"));
    IroBtnEnv = button(QStringLiteral("栽培条件の作成・修正"));
    IroBtnInheri = button(QStringLiteral("同質遺伝子系統といもち病菌レースの作成・修正"));
    IroBtnStump = button(QStringLiteral("イネ株情報の作成・修正"));
    IroBtnExec = button(QStringLiteral("シミュレーションの実行と結果の印刷"));
    IroBtnExec->SetColor(IroColors::Fuchsia);
    // Brightness 150 moves each channel halfway toward 255, so fuchsia (255,0,255) is drawn as
    // (255,127,255).
    IroBtnExec->SetBrightness(150);

    // The base menu keeps only its exit item.
    MenuSave->setVisible(false);
    MenuSep->setVisible(false);
    MenuExit->setText(QStringLiteral("終了(&X)"));
    MenuHelp = MainMenu1->addMenu(QStringLiteral("ヘルプ(&H)"));
    MenuAbout = MenuHelp->addAction(QStringLiteral("このプログラムについて"));
    MenuHelp->addSeparator();
    // Read once at construction; PDFs added to the folder later appear only after a restart.
    FillHelpMenu(QCoreApplication::applicationDirPath());

    connect(IroBtnWeather, &QAbstractButton::clicked, this, &TFormOrMain::IroBtnWeatherClick);
    connect(IroBtnGrow, &QAbstractButton::clicked, this, &TFormOrMain::IroBtnGrowClick);
    connect(IroBtnEnv, &QAbstractButton::clicked, this, &TFormOrMain::IroBtnEnvClick);
    connect(IroBtnInheri, &QAbstractButton::clicked, this, &TFormOrMain::IroBtnInheriClick);
    connect(IroBtnStump, &QAbstractButton::clicked, this, &TFormOrMain::IroBtnStumpClick);
    connect(IroBtnExec, &QAbstractButton::clicked, this, &TFormOrMain::IroBtnExecClick);
    connect(MenuAbout, &QAction::triggered, this, &TFormOrMain::MenuAboutClick);

    WynFormCreate();
}

bool TFormOrMain::ShowStart() {
    TFormOrStart start(this);
    return start.ShowModal() == mrOk;
}

void TFormOrMain::FillHelpMenu(const QString& folder) {
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        if (info.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0) continue;
        const QString path = info.absoluteFilePath();
        // completeBaseName keeps inner dots, so "guide.v2.pdf" appears as "guide.v2(pdf)".
        QAction* item = MenuHelp->addAction(info.completeBaseName() + QStringLiteral("(pdf)"));
        // The path is captured by value, so each item opens its own file.
        connect(item, &QAction::triggered, this, [this, path] { OpenHelpFile(path); });
    }
}

void TFormOrMain::OpenHelpFile(const QString& path) {
    // A file removed after the menu was filled is skipped without any message.
    if (QFileInfo::exists(path)) OrOpenDocument(this, path);
}

void TFormOrMain::IroBtnWeatherClick() {
    // Each list window lives on the stack and runs modally in Execute, so it is destroyed when the
    // click handler returns.
    TFormOrWeatLS list(manage_, this);
    list.Execute();
}

void TFormOrMain::IroBtnGrowClick() {
    TFormOrGrowLS list(manage_, this);
    list.Execute();
}

void TFormOrMain::IroBtnEnvClick() {
    TFormOrEnvLS list(manage_, this);
    list.Execute();
}

void TFormOrMain::IroBtnInheriClick() {
    TFormOrInheLS list(manage_, this);
    list.Execute();
}

void TFormOrMain::IroBtnStumpClick() {
    TFormOrStumLS list(manage_, this);
    list.Execute();
}

void TFormOrMain::IroBtnExecClick() {
    TFormOrExecLS list(manage_, this);
    list.Execute();
}

void TFormOrMain::MenuAboutClick() {
    // The about window is modal too and is discarded once it closes.
    TFormOrInfo info(this);
    info.ShowModal();
}
