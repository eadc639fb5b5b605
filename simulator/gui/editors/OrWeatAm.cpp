/*
 * Lets the user pick a weather file, see it as a table, match each needed item to a column of it,
 * and import it on a background task. The shared chooser builds the window and keeps the path, the
 * 1-based column entries and the selected preview row, and it shows each item's value from that
 * row. A subclass fills the preview and proposes entries through MakePreview and ProposeEntries,
 * and supplies the import through MakeWork and ReadDone. A reading starts from "決定(&S)" or from
 * the close box, and it locks the inputs until TOrWeatTask reports Finished. The window closes
 * with mrOk only when that reading succeeded.
 */
#include "OrWeatAm.h"

#include "IroBtn.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrWeatTask.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFunc.h"
#include "WynStation.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The preview of a file: its table lines, row 0 (the headings) drawn as a fixed row.
class TOrPreviewModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Resetting the model around the pointer swap makes attached views drop the rows and columns
    // of the old preview. The model only points at the preview, so the caller keeps that preview
    // alive while it is set.
    void SetPreview(const TImportPreview* preview) {
        beginResetModel();
        preview_ = preview;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() || !preview_ ? 0 : preview_->RowCount;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() || !preview_ ? 0 : preview_->ColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!preview_ || !index.isValid()) return {};
        if (role == Qt::DisplayRole) return Q(preview_->Cell(index.row(), index.column()));
        // Row 0 holds the file's headings, so it is shaded like the fixed name cells of the item
        // grid.
        if (role == Qt::BackgroundRole && index.row() == 0) return QColor(192, 192, 192);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Column headers count from 1 to match the numbers typed into "項目位置". Row headers count
        // from 0, so the headings are row 0 and the first data line is row 1.
        return orientation == Qt::Horizontal ? QVariant(section + 1) : QVariant(section);
    }

private:
    const TImportPreview* preview_ = nullptr;
};

namespace {

// What is typed into "項目位置" reaches the cell at once: the values follow it, and a
// reading started while the cell is still being typed in takes it.
class TOrEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            auto* self = const_cast<TOrEntryDelegate*>(this);
            // commitData is the delegate's own signal that writes the editor's text into the
            // model. Emitting it on textEdited, which fires only for the user's typing, gives the
            // early commit.
            connect(line, &QLineEdit::textEdited, self,
                    [self, line] { emit self->commitData(line); });
        }
        return editor;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------
// The shared design

TFormOrWeatFileChoice::TFormOrWeatFileChoice(TDMOrManage& manage, std::string& pathSetting,
                                             const QString& caption, const QString& dialogTitle,
                                             const QString& closeQuestion,
                                             const std::vector<std::string>& itemNames,
                                             QWidget* parent)
    : TFormWynBase(parent, TWynBaseMenu::None),
      manage_(manage),
      pathSetting_(pathSetting),
      dialogTitle_(dialogTitle),
      closeQuestion_(closeQuestion),
      itemNames_(itemNames) {
    setWindowTitle(caption);
    SetClientSize(900, 620);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(8, 8, 8, 8);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ファイル"), Client()));
    EditFileName = new QLineEdit(Client());
    EditFileName->setReadOnly(true);
    top->addWidget(EditFileName, 1);
    IroBtnFile = new TIroBtn(QStringLiteral("ファイル選択"), Client(), IroColors::Yellow);
    IroBtnFile->setFixedSize(110, 28);
    top->addWidget(IroBtnFile);
    v->addLayout(top);

    auto* middle = new QHBoxLayout;
    // There is one row per needed item: column 0 holds the name, column 1 the editable 1-based
    // column number, and column 2 the value taken from the selected preview row.
    StringGridItem = new QTableWidget(static_cast<int>(itemNames.size()), 3, Client());
    StringGridItem->setHorizontalHeaderLabels(
        {QStringLiteral("必要項目"), QStringLiteral("項目位置"), QStringLiteral("値")});
    StringGridItem->verticalHeader()->hide();
    StringGridItem->verticalHeader()->setDefaultSectionSize(22);
    StringGridItem->setColumnWidth(0, 90);
    StringGridItem->setColumnWidth(1, 70);
    StringGridItem->setColumnWidth(2, 170);
    StringGridItem->setFixedWidth(90 + 70 + 170 + 4);
    // The grid is sized to show exactly its columns and rows plus a few pixels of frame, so it
    // never scrolls. With six items, for example, the height is the header height + 132 + 4.
    StringGridItem->setFixedHeight(StringGridItem->horizontalHeader()->sizeHint().height() +
                                   22 * static_cast<int>(itemNames.size()) + 4);
    StringGridItem->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGridItem->setProperty("WynFixedCols", 1);
    StringGridItem->setItemDelegate(new TOrEntryDelegate(StringGridItem));
    for (int r = 0; r < static_cast<int>(itemNames.size()); ++r) {
        auto* name = new QTableWidgetItem(Q(itemNames[static_cast<std::size_t>(r)]));
        // With only the enabled flag set, the name and value cells can be neither edited nor
        // selected.
        name->setFlags(Qt::ItemIsEnabled);
        name->setBackground(QColor(192, 192, 192));
        StringGridItem->setItem(r, 0, name);
        StringGridItem->setItem(r, 1, new QTableWidgetItem());
        auto* value = new QTableWidgetItem();
        value->setFlags(Qt::ItemIsEnabled);
        StringGridItem->setItem(r, 2, value);
    }
    auto* left = new QVBoxLayout;
    left->addWidget(StringGridItem);
    left->addStretch();
    middle->addLayout(left);

    PanelOptions = new QWidget(Client());
    OptionsLayout = new QVBoxLayout(PanelOptions);
    OptionsLayout->setContentsMargins(8, 0, 0, 0);
    middle->addWidget(PanelOptions, 1);
    v->addLayout(middle);

    StringGridPreview = new QTableView(Client());
    previewModel_ = new TOrPreviewModel(this);
    StringGridPreview->setModel(previewModel_);
    StringGridPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGridPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGridPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGridPreview->verticalHeader()->setDefaultSectionSize(20);
    StringGridPreview->setFont(WynGothicFont(13));
    v->addWidget(StringGridPreview, 1);

    auto* bottom = new QHBoxLayout;
    LabelBusy = new QLabel(QStringLiteral("ファイルを読み込んでいます..."), Client());
    LabelBusy->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    LabelBusy->hide();
    bottom->addWidget(LabelBusy);
    bottom->addStretch();
    IroBtnOk = new TIroBtn(QStringLiteral("決定(&S)"), Client(), IroColors::Aqua);
    IroBtnOk->setFixedSize(110, 30);
    IroBtnCancel = new TIroBtn(QStringLiteral("キャンセル(&X)"), Client(), IroColors::Silver);
    IroBtnCancel->setFixedSize(110, 30);
    IroBtnCancel->SetModalResult(mrCancel);
    IroBtnCancel->SetCancel(true);
    bottom->addWidget(IroBtnOk);
    bottom->addWidget(IroBtnCancel);
    v->addLayout(bottom);

    task_ = new TOrWeatTask(this);
    connect(task_, &TOrWeatTask::Finished, this, &TFormOrWeatFileChoice::Finished);
    connect(IroBtnFile, &QAbstractButton::clicked, this, &TFormOrWeatFileChoice::IroBtnFileClick);
    connect(IroBtnOk, &QAbstractButton::clicked, this, &TFormOrWeatFileChoice::IroBtnOkClick);
    // cellChanged also fires when the code itself writes column 1 in SetEntries or column 2 in
    // ShowValues. The filling_ flag and the column test keep those writes from being taken as
    // typed entries.
    connect(StringGridItem, &QTableWidget::cellChanged, this, [this](int row, int column) {
        if (filling_ || column != 1) return;
        EntryChanged(row);
        ShowValues();
    });
    connect(StringGridPreview, &QTableView::clicked, this,
            [this](const QModelIndex& index) { SelectPreviewRow(index.row()); });
    // Arrow keys move the current row without any click. The comparison with selectedRow_ stops
    // the echo when SelectPreviewRow itself sets the current index.
    connect(StringGridPreview->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != selectedRow_)
                    SelectPreviewRow(current.row());
            });

    EditFileName->setText(Q(pathSetting_));
    WynFormCreate();
}

// The destructor waits so the task cannot run on after the window's parts that it writes to are
// gone.
TFormOrWeatFileChoice::~TFormOrWeatFileChoice() { WaitReading(); }

void TFormOrWeatFileChoice::WaitReading() { task_->Wait(); }

bool TFormOrWeatFileChoice::Execute() {
    LoadPreview();
    return ShowModal() == mrOk;
}

QString TFormOrWeatFileChoice::FileName() const { return EditFileName->text(); }

void TFormOrWeatFileChoice::SetFileName(const QString& path) {
    EditFileName->setText(path);
    LoadPreview();
}

// Everything from the previous file is cleared before the new one is read. An empty, missing or
// unreadable path therefore leaves an empty view and empty values rather than stale ones.
void TFormOrWeatFileChoice::LoadPreview() {
    const std::string path = S(FileName());
    preview_ = TImportPreview{};
    previewModel_->SetPreview(nullptr);
    selectedRow_ = -1;
    if (path.empty() || !FileExists(path)) {
        ShowValues();
        return;
    }
    // MakePreview runs under OrGuarded, and the model is pointed at preview_ afterwards whether or
    // not MakePreview finished.
    OrGuarded(this, [&] { MakePreview(path); });
    previewModel_->SetPreview(&preview_);
    // Columns as wide as the headings and the first lines need.
    const QFontMetrics fm(StringGridPreview->font());
    // Each column is at least 40 pixels wide, or its text width plus 12 pixels of padding over the
    // first 30 lines, capped at 260. A widest sample text of 100 pixels gives 112.
    const int sample = std::min(static_cast<int>(preview_.Rows.size()), 30);
    for (int c = 0; c < preview_.ColumnCount; ++c) {
        int w = 40;
        for (int r = 0; r < sample; ++r)
            w = std::max(w, fm.horizontalAdvance(Q(preview_.Cell(r, c))) + 12);
        StringGridPreview->setColumnWidth(c, std::min(w, 260));
    }
    // The proposals come first, so selecting row 1 (the first line under the headings) already
    // shows values for the proposed columns. A file with only a heading line leaves no row
    // selected.
    ProposeEntries();
    SelectPreviewRow(1);
}

QStringList TFormOrWeatFileChoice::EntryTexts() const {
    QStringList texts;
    for (int r = 0; r < StringGridItem->rowCount(); ++r)
        texts << (StringGridItem->item(r, 1) ? StringGridItem->item(r, 1)->text().trimmed()
                                             : QString());
    return texts;
}

std::vector<int> TFormOrWeatFileChoice::Columns() const {
    std::vector<int> columns;
    // Index r of the result belongs to item row r. Entries that EntryToColumn cannot read give -1.
    for (const QString& t : EntryTexts()) columns.push_back(EntryToColumn(S(t)));
    return columns;
}

void TFormOrWeatFileChoice::SetEntries(const std::vector<int>& entries) {
    filling_ = true;
    // Entries are 1-based, and 0 or less clears the cell, so {3, 0} shows "3" and an empty second
    // entry. Items beyond the given entries keep their text, and filling_ keeps these writes from
    // reaching EntryChanged.
    for (int r = 0; r < StringGridItem->rowCount() && r < static_cast<int>(entries.size()); ++r)
        StringGridItem->item(r, 1)->setText(
            entries[static_cast<std::size_t>(r)] > 0
                ? QString::number(entries[static_cast<std::size_t>(r)])
                : QString());
    filling_ = false;
    ShowValues();
}

void TFormOrWeatFileChoice::SelectPreviewRow(int row) {
    if (row < 0 || row >= previewModel_->rowCount()) {
        selectedRow_ = -1;
        ShowValues();
        return;
    }
    // selectedRow_ is set before the view's current index moves, so the currentRowChanged handler
    // sees the same row and does not call back in.
    selectedRow_ = row;
    const QModelIndex index = previewModel_->index(row, 0);
    if (StringGridPreview->currentIndex().row() != row) StringGridPreview->setCurrentIndex(index);
    StringGridPreview->selectRow(row);
    ShowValues();
}

void TFormOrWeatFileChoice::ShowValues() {
    filling_ = true;
    const std::vector<int> columns = Columns();
    for (int r = 0; r < StringGridItem->rowCount(); ++r) {
        // Columns has exactly one entry per item row, so this index is always in range.
        const int c = columns[static_cast<std::size_t>(r)];
        // Columns outside the preview show nothing.
        const bool inside = selectedRow_ >= 0 && c >= 0 && c < preview_.ColumnCount;
        StringGridItem->item(r, 2)->setText(inside ? Q(preview_.Cell(selectedRow_, c)) : QString());
    }
    filling_ = false;
}

bool TFormOrWeatFileChoice::Busy() const { return task_->Running(); }

void TFormOrWeatFileChoice::IroBtnFileClick() {
    // The dialog opens in the folder of the current file with that file preselected. Cancelling
    // leaves the file and the preview as they were.
    const QString start = FileName().isEmpty() ? QString() : QFileInfo(FileName()).absolutePath();
    QFileDialog dialog(this, dialogTitle_, start,
                       QStringLiteral("テキストファイル(*.txt *.csv);;全てのファイル(*)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!FileName().isEmpty()) dialog.selectFile(FileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    SetFileName(dialog.selectedFiles().front());
}

void TFormOrWeatFileChoice::IroBtnOkClick() { StartReading(); }

void TFormOrWeatFileChoice::SetInputsEnabled(bool enabled) {
    IroBtnFile->setEnabled(enabled);
    IroBtnOk->setEnabled(enabled);
    IroBtnCancel->setEnabled(enabled);
    StringGridItem->setEnabled(enabled);
    StringGridPreview->setEnabled(enabled);
}

void TFormOrWeatFileChoice::StartReading() {
    if (Busy()) return;
    std::function<void()> work;
    // The file check and the building of the work both run before anything is locked. A missing
    // file or an option that raises, such as a bad UTC offset, leaves the window usable and starts
    // no reading.
    if (!OrGuarded(this, [&] {
            CheckFileExists(S(FileName()));
            work = MakeWork();
        }))
        return;
    SetInputsEnabled(false);
    LabelBusy->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    task_->Start(std::move(work));
}

void TFormOrWeatFileChoice::Finished(const QString& error) {
    QApplication::restoreOverrideCursor();
    LabelBusy->hide();
    SetInputsEnabled(true);
    // ReadDone learns the outcome before any error is shown, so a failed reading's result is
    // dropped and the window stays open for another try. Success sets mrOk, which closes the
    // window.
    ReadDone(error.isEmpty());
    if (!error.isEmpty()) {
        WynShowError(this, error);
        return;
    }
    SetModalResult(mrOk);
}

void TFormOrWeatFileChoice::closeEvent(QCloseEvent* event) {
    if (Busy()) {
        event->ignore();
        return;
    }
    // The close box with a file shown: the question decides whether it is taken.
    const std::string path = S(FileName());
    // Answering OK turns the close into a reading, and the window then closes only through a
    // successful Finished. Without a file, or when the answer is Cancel, the ordinary close goes
    // ahead.
    if (!path.empty() && FileExists(path) && OrAskOkCancel(this, closeQuestion_)) {
        event->ignore();
        StartReading();
        return;
    }
    TFormWynBase::closeEvent(event);
}

void TFormOrWeatFileChoice::done(int result) {
    if (Busy()) return;  // the reading ends first
    // The path goes back to the setting on every close, whether or not a reading succeeded.
    pathSetting_ = S(FileName());
    TFormWynBase::done(result);
}

// ---------------------------------------------------------------------------------
// AMeDAS chooser

TFormOrWeatAm::TFormOrWeatAm(TDMOrManage& manage, QWidget* parent)
    : TFormOrWeatFileChoice(manage, manage.AmedasPath, QStringLiteral("アメダス気象データ読み込み"),
                            QStringLiteral("アメダス気象データ選択"),
                            QStringLiteral("表示のアメダスデータを選択しますか？"), AmedasItemNames,
                            parent) {
    // LabelFormat shows the description of the layout that was detected in the loaded file.
    LabelFormat = new QLabel(PanelOptions);
    LabelFormat->setWordWrap(true);
    OptionsLayout->addWidget(LabelFormat);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("地点"), PanelOptions), 0, 0);
    ComboBoxStation = new QComboBox(PanelOptions);
    ComboBoxStation->setMinimumWidth(200);
    ComboBoxStation->setEnabled(false);
    g->addWidget(ComboBoxStation, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("期間"), PanelOptions), 1, 0);
    EditFrom = new QLineEdit(PanelOptions);
    EditFrom->setFixedWidth(110);
    EditTo = new QLineEdit(PanelOptions);
    EditTo->setFixedWidth(110);
    g->addWidget(EditFrom, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("～"), PanelOptions), 1, 2);
    g->addWidget(EditTo, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("UTC との時差"), PanelOptions), 2, 0);
    EditUtcOffset = new QLineEdit(PanelOptions);
    EditUtcOffset->setFixedWidth(110);
    EditUtcOffset->setPlaceholderText(QStringLiteral("例 +8（時間）"));
    g->addWidget(EditUtcOffset, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("湿度の列"), PanelOptions), 3, 0);
    EditHumidity = new QLineEdit(PanelOptions);
    EditHumidity->setFixedWidth(110);
    g->addWidget(EditHumidity, 3, 1);
    CheckBoxDew = new QCheckBox(QStringLiteral("湿度から結露を求める（90 % 以上・多量 95 % 以上）"),
                                PanelOptions);
    g->addWidget(CheckBoxDew, 4, 0, 1, 4);
    g->setColumnStretch(4, 1);
    OptionsLayout->addLayout(g);
    auto* note = new QLabel(
        QStringLiteral("＊ 項目位置は左から 1, 2, 3 … と数えた列の番号です。\n"
                       "＊ 観測データのダウンロードサイトから入手した形式のファイルは、\n"
                       "　 年月日と時がどちらも 1 列目（年月日時）になります。\n"
                       "＊ 時別値の CSV は年月日と時がどちらも時刻の列、NASA POWER の\n"
                       "　 ファイルは YEAR と HR の列です。POWER の日照時間は直達日射量\n"
                       "　 （ALLSKY_SFC_SW_DNI）が 120 W/m² 以上の時間です。"),
        PanelOptions);
    OptionsLayout->addWidget(note);
    OptionsLayout->addStretch();

    connect(ComboBoxStation, &QComboBox::activated, this, [this] { ComboBoxStationChange(); });
    // A UTC file is read anew with the offset typed.
    connect(EditUtcOffset, &QLineEdit::editingFinished, this, [this] {
        // editingFinished can fire twice, on Enter and again on losing focus. Clearing the
        // modified flag makes only the first one reload the preview, and leaving the field
        // unchanged reloads nothing.
        if (EditUtcOffset->isModified()) {
            EditUtcOffset->setModified(false);
            LoadPreview();
        }
    });
    // The hourly controls stay disabled until a preview shows an hourly file.
    SetHourlyControls(false);
}

void TFormOrWeatAm::SetHourlyControls(bool enabled) {
    EditHumidity->setEnabled(enabled);
    CheckBoxDew->setEnabled(enabled);
    // Disabling also unchecks the dew box, so the dew option does not carry over to a file that is
    // not hourly.
    if (!enabled) CheckBoxDew->setChecked(false);
}

std::optional<int> TFormOrWeatAm::UtcOffset() const {
    QString text = EditUtcOffset->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    // "+8" gives 8 and an empty field gives no offset, while "8.5" fails toInt and raises.
    const int offset = text.toInt(&ok);
    if (!ok)
        throw EWynError("UTC との時差 '" + S(text) + "' は整数の時間ではありません（例 +8, -5）");
    return offset;
}

TFormOrWeatAm::~TFormOrWeatAm() { WaitReading(); }

void TFormOrWeatAm::MakePreview(const std::string& path) {
    // The old source and its controls are cleared first. A load that raises then leaves no station
    // list or hourly state from the previous file.
    source_ = TAmedasSource{};
    ComboBoxStation->clear();
    ComboBoxStation->setEnabled(false);
    LabelFormat->clear();
    SetHourlyControls(false);
    // UtcOffset() is read here, so a bad offset surfaces as a failure of the preview.
    source_ = LoadAmedasSource(path, TAmedasFormat::Auto, UtcOffset());
    preview_ = source_.Preview;
    LabelFormat->setText(Q(AmedasSourceDescription(source_)));
    // Only a downloaded file has stations, and the combo is enabled only when there is a choice,
    // that is, more than one station.
    if (source_.Format == TAmedasFormat::Download) {
        for (const std::string& name : source_.StationNames()) ComboBoxStation->addItem(Q(name));
        ComboBoxStation->setCurrentIndex(0);
        ComboBoxStation->setEnabled(ComboBoxStation->count() > 1);
    }
    if (source_.Hourly) {
        SetHourlyControls(true);
        const int rh = ProposeHumidityColumn(source_);
        // A proposal of 0 or less leaves the humidity field empty.
        EditHumidity->setText(rh > 0 ? QString::number(rh) : QString());
    }
}

void TFormOrWeatAm::ProposeEntries() {
    std::vector<int> previous;
    // The current entries are turned back into 1-based numbers, with 0 for an entry that is not a
    // column, as the proposer's input: "4" becomes 3 and then 4 again.
    for (const QString& t : EntryTexts()) previous.push_back(EntryToColumn(S(t)) + 1);
    SetEntries(ProposeAmedasColumns(source_, ComboBoxStation->currentIndex(), previous));
    // The span is proposed after the columns because it is worked out from them.
    ProposeSpan();
}

void TFormOrWeatAm::ComboBoxStationChange() { ProposeEntries(); }

void TFormOrWeatAm::EntryChanged(int item) {
    // The span follows the date and hour columns of a table file.
    if (item <= 1 && source_.Format == TAmedasFormat::Table) ProposeSpan();
}

void TFormOrWeatAm::ProposeSpan() {
    std::vector<int> entries;
    // The 0-based columns go back to 1-based numbers, so -1 becomes 0.
    for (int c : Columns()) entries.push_back(c + 1);
    std::string first, last;
    ProposeAmedasSpan(source_, entries, first, last);
    EditFrom->setText(Q(first));
    EditTo->setText(Q(last));
}

std::function<void()> TFormOrWeatAm::MakeWork() {
    // The import writes only to pending_, pendingMessage_ and pendingOptions_, which the window
    // leaves alone until ReadDone. Everything else the import needs is copied here on the window
    // thread.
    pending_ = std::make_unique<TWeather>(manage_);
    pendingMessage_.clear();
    TWeather* weather = pending_.get();
    std::string* message = &pendingMessage_;
    const std::string path = S(FileName());
    const std::string first = S(EditFrom->text().trimmed());
    const std::string last = S(EditTo->text().trimmed());
    const std::vector<int> c = Columns();
    // The layout the preview showed (a file rewritten since is read as it is now).
    pendingOptions_ = TAmedasOptions{};
    // A preview with no rows gives Auto, which leaves the detection of the layout to the import.
    pendingOptions_.Format = source_.Preview.Rows.empty() ? TAmedasFormat::Auto : source_.Format;
    pendingOptions_.UtcOffset = UtcOffset();
    // The humidity entry becomes a 0-based column, or -1 when it is empty or not a number.
    pendingOptions_.HumidityColumn = EntryToColumn(S(EditHumidity->text().trimmed()));
    pendingOptions_.DewFromHumidity = CheckBoxDew->isChecked();
    TAmedasOptions* options = &pendingOptions_;
    // The lambda captures by value: copies of the path, the span and the columns, plus the three
    // pointers. c is read in item order, from index 0 to 5.
    return [=] {
        weather->ImportAmedas(path, first, last, c[0], c[1], c[2], c[3], c[4], c[5], *message,
                              *options);
    };
}

void TFormOrWeatAm::ReadDone(bool ok) {
    if (ok) {
        Weather = std::move(pending_);
        Message = pendingMessage_;
        // The notes are taken from the options object that the import was handed.
        Notes = pendingOptions_.Notes;
    }
    // On failure this drops the partly filled weather set. On success pending_ is already empty
    // after the move.
    pending_.reset();
}

void TFormOrWeatAm::SetInputsEnabled(bool enabled) {
    TFormOrWeatFileChoice::SetInputsEnabled(enabled);
    ComboBoxStation->setEnabled(enabled && ComboBoxStation->count() > 1);
    EditFrom->setEnabled(enabled);
    EditTo->setEnabled(enabled);
    EditUtcOffset->setEnabled(enabled);  // also for a file refused for want of it
    // The station and hourly controls come back only where the current source has them.
    SetHourlyControls(enabled && source_.Hourly);
}
