/*
 * Shows a fifteen-row table that binds each output to a workbook path, and a read-only field for
 * the Excel data folder. A double click on a row picks a workbook through FileChooser or a file
 * dialog. The folder button writes manage_.ExcelDataDir at once. StoreBooks writes the workbook
 * column back to the data module whenever the window loses activation, and again on destruction,
 * so edits are kept while the window stays open.
 */
#include "OrExcelSL.h"

#include "BRFolder.h"
#include "IroBtn.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrPresent.h"
#include "WynFunc.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

// Empty by default, in which case StringGridExcelDblClick falls back to QFileDialog.
std::function<QString(const QString&, const QString&)> TFormOrExcelSL::FileChooser;

TFormOrExcelSL::TFormOrExcelSL(TDMOrManage& manage, QWidget* parent)
    : TFormWynBase(parent, TWynBaseMenu::None), manage_(manage) {
    setWindowTitle(QStringLiteral("結果データ対応Excelシート設定"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetFixedClientSize(800, 372);  // the fifteen rows and the folder, no empty space below them
    setFont(WynGothicFont(14));

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(6, 6, 6, 6);
    StringGridExcel = new QTableWidget(15, 2, Client());
    StringGridExcel->setHorizontalHeaderLabels(
        {QStringLiteral("データファイル"),
         QStringLiteral("Ｅｘｃｅｌシート(ダブルクリックでDialogからファイルが選択できます)")});
    StringGridExcel->verticalHeader()->hide();
    StringGridExcel->verticalHeader()->setDefaultSectionSize(20);
    StringGridExcel->setColumnWidth(0, 164);
    StringGridExcel->setColumnWidth(1, 606);
    // Outputs are numbered 1..15 and sit in row index - 1; entry 0 of OutputNames is not used
    // here.
    for (int index = 1; index <= 15; ++index) {
        auto* name =
            new QTableWidgetItem(QString::fromUtf8(OutputNames[static_cast<std::size_t>(index)]));
        // Only ItemIsEnabled is set, so the name cells can be neither edited nor selected.
        name->setFlags(Qt::ItemIsEnabled);  // fixed column
        name->setBackground(QColor(192, 192, 192));
        StringGridExcel->setItem(index - 1, 0, name);
        StringGridExcel->setItem(index - 1, 1, new QTableWidgetItem(Q(manage.ExcelBook(index))));
    }
    // DoubleClicked is left out of the triggers, so a double click opens the file chooser rather
    // than the cell editor.
    StringGridExcel->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed |
                                     QAbstractItemView::SelectedClicked);
    v->addWidget(StringGridExcel, 1);

    auto* row = new QHBoxLayout;
    auto* panel = new QWidget(Client());  // display only
    auto* ph = new QHBoxLayout(panel);
    ph->setContentsMargins(0, 0, 0, 0);
    EditPathExcelData = new QLineEdit(panel);
    ph->addWidget(EditPathExcelData, 1);
    // The panel is disabled, so the path can't be typed in; only ShowDataDir and the folder button
    // set it.
    panel->setEnabled(false);
    row->addWidget(new QLabel(QStringLiteral("Excel用データフォルダ"), Client()));
    row->addWidget(panel, 1);
    IroBtnSelectFolder = new TIroBtn(QStringLiteral("ﾌｫﾙﾀﾞ選択"), Client(), IroColors::Yellow);
    IroBtnSelectFolder->setFixedSize(100, 28);
    row->addWidget(IroBtnSelectFolder);
    v->addLayout(row);

    connect(StringGridExcel, &QTableWidget::cellDoubleClicked, this,
            [this](int r, int) { StringGridExcelDblClick(r + 1); });
    connect(IroBtnSelectFolder, &QAbstractButton::clicked, this,
            &TFormOrExcelSL::IroBtnSelectFolderClick);

    // The top right corner of the screen, beside the editor (the base window keeps the
    // place and the frame on the screen).
    if (QScreen* scr = QGuiApplication::primaryScreen()) {
        const QRect area = scr->availableGeometry();
        // Right-aligned: on a 1920-pixel-wide area, an 800-pixel window goes to x = 1120.
        move(area.left() + area.width() - width(), area.top());
    }
    ShowDataDir();
    WynFormCreate();
}

TFormOrExcelSL::~TFormOrExcelSL() { StoreBooks(); }

void TFormOrExcelSL::ShowDataDir() {
    // With no folder set, the field shows the application folder, but manage_.ExcelDataDir stays
    // empty.
    const QString dir =
        manage_.ExcelDataDir.empty()
            ? QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QLatin1Char('/')
            : Q(manage_.ExcelDataDir);
    EditPathExcelData->setText(dir);
}

void TFormOrExcelSL::StringGridExcelDblClick(int index) {
    // Indexes outside 1..15 have no row.
    if (index < 1 || index > 15) return;
    QTableWidgetItem* item = StringGridExcel->item(index - 1, 1);
    const QString title = QStringLiteral("Excelシート(%1)")
                              .arg(QString::fromUtf8(OutputNames[static_cast<std::size_t>(index)]));
    // When the cell is missing, the dialog starts empty and its result is dropped at the end.
    const QString current = item ? item->text() : QString();
    QString chosen;
    if (FileChooser) {
        chosen = FileChooser(title, current);
    } else {
        chosen = QFileDialog::getOpenFileName(this, title, current,
                                              QStringLiteral("Excel(*.xls);;全てのファイル(*.*)"));
    }
    // A cancelled choice comes back empty and leaves the cell unchanged.
    if (!chosen.isEmpty() && item) item->setText(chosen);
}

void TFormOrExcelSL::IroBtnSelectFolderClick() {
    TBrowseFolder chooser;
    chooser.InitialDir = Q(manage_.ExcelDataDir);
    // The folder is stored only when the chooser returns OK.
    if (chooser.Execute()) manage_.ExcelDataDir = AddBackslash(S(chooser.Folder));
    // After a cancel, the field shows the stored folder rather than the default from ShowDataDir,
    // so it can be blank.
    EditPathExcelData->setText(Q(manage_.ExcelDataDir));
}

void TFormOrExcelSL::StoreBooks() {
    for (int index = 1; index <= 15; ++index) {
        const QTableWidgetItem* item = StringGridExcel->item(index - 1, 1);
        // A missing cell is stored as an empty binding.
        manage_.SetExcelBook(index, S(item ? item->text() : QString()));
    }
}

void TFormOrExcelSL::changeEvent(QEvent* event) {
    // Losing activation saves the bindings; the base handler still runs for every event.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) StoreBooks();
    TFormWynBase::changeEvent(event);
}
