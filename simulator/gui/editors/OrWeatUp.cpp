/*
 * Edits one day of weather_ at a time. ShowDay fills the date, amount fields and period grids from
 * the day at CurrentIndex, then keeps their texts in shownTexts_. StoreDay checks and reads the
 * edited texts against that snapshot, writes the day back, and tells the hub. Every move away from
 * the shown day stores it first: a new date typed in, F7/F8 or the Prev/Next buttons, and any
 * close through done. dateCheckBusy_ keeps FocusOut from rechecking the date while a message box
 * or a store takes focus.
 */
#include "OrWeatUp.h"

#include "OrEditField.h"
#include "OrLeaveCheck.h"

#include "IroBtn.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrWeatVw.h"
#include "OrWeath.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Cells of at most 5 characters; what is typed reaches the cell at once, so that a
// day stored by F7 or F8 while a cell is still being typed in takes it.
class TOrCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Editors are limited to 5 characters. Each edit is committed at once, so FieldTexts reads the
    // cell even while it is still being typed.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(5);
            auto* self = const_cast<TOrCellDelegate*>(this);
            connect(line, &QLineEdit::textEdited, self,
                    [self, line] { emit self->commitData(line); });
        }
        return editor;
    }
};

// Column headings of the period grids, in this order.
const char* const PeriodLabels[] = {"12", "15", "18", "21", "24", " 3", " 6", " 9"};

// Builds a one-row grid with one pre-made right-aligned item per period. SetCell can therefore
// call item() without a null check. The grid gets a fixed size of 50 pixels per column plus a
// frame and has no scroll bars.
QTableWidget* PeriodGrid(QWidget* parent, bool editable) {
    auto* grid = new QTableWidget(1, WeatherPeriodCount, parent);
    QStringList labels;
    for (const char* l : PeriodLabels) labels << QString::fromUtf8(l);
    grid->setHorizontalHeaderLabels(labels);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(24);
    for (int c = 0; c < WeatherPeriodCount; ++c) {
        grid->setColumnWidth(c, 50);
        auto* item = new QTableWidgetItem();
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(0, c, item);
    }
    grid->setFixedSize(50 * WeatherPeriodCount + 4,
                       grid->horizontalHeader()->sizeHint().height() + 24 + 4);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                   : QAbstractItemView::NoEditTriggers);
    grid->setItemDelegate(new TOrCellDelegate(grid));
    return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    grid->item(row, column)->setText(Q(text));
}

// A missing item reads as empty; cell text is trimmed.
std::string Cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? S(item->text().trimmed()) : std::string();
}

}  // namespace

TFormOrWeatUp::TFormOrWeatUp(TDMOrManage& manage, TWeather& weather, TFormOrWeatVw* hub)
    : TFormWynBase(hub, TWynBaseMenu::None), manage_(manage), weather_(weather), hub_(hub) {
    setWindowTitle(QStringLiteral("気象データ追加・修正"));
    SetFixedClientSize(760, 440);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(12, 10, 12, 10);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("日付"), Client()), row, 0);
    auto* dateRow = new QHBoxLayout;
    MaskEditDate = new QLineEdit(Client());
    MaskEditDate->setInputMask(QStringLiteral("00/00;_"));
    MaskEditDate->setFixedWidth(70);
    dateRow->addWidget(MaskEditDate);
    dateRow->addSpacing(12);
    dateRow->addWidget(
        new QLabel(QStringLiteral("日付を変更するとその日付のデータに飛びます"), Client()));
    dateRow->addStretch();
    g->addLayout(dateRow, row++, 1);

    g->addWidget(new QLabel(QStringLiteral("雨量"), Client()), row, 0);
    auto* amounts = new QHBoxLayout;
    EditRain = new QLineEdit(Client());
    EditRain->setFixedWidth(70);
    amounts->addWidget(EditRain);
    amounts->addSpacing(20);
    amounts->addWidget(new QLabel(QStringLiteral("日照"), Client()));
    EditSun = new QLineEdit(Client());
    EditSun->setFixedWidth(70);
    amounts->addWidget(EditSun);
    amounts->addStretch();
    g->addLayout(amounts, row++, 1);

    StringGridTemp = PeriodGrid(Client(), true);
    StringGridWind = PeriodGrid(Client(), true);
    // The rain grid is read-only and toggled by clicking. The wetness grid is disabled, since it
    // is computed when the day is stored.
    StringGridRain = PeriodGrid(Client(), false);
    StringGridWet = PeriodGrid(Client(), false);
    StringGridWet->setEnabled(false);
    for (int p = 0; p < WeatherPeriodCount; ++p)
        StringGridRain->item(0, p)->setTextAlignment(Qt::AlignCenter);
    const std::pair<const char*, QTableWidget*> grids[] = {{"気温", StringGridTemp},
                                                           {"風力", StringGridWind},
                                                           {"降雨の有無", StringGridRain},
                                                           {"水滴", StringGridWet}};
    for (const auto& [label, grid] : grids) {
        g->addWidget(new QLabel(QString::fromUtf8(label), Client()), row, 0);
        g->addWidget(grid, row++, 1);
    }
    g->addWidget(new QLabel(QStringLiteral("水滴は保存の際に自動計算されます"), Client()), row++,
                 1);

    // One row per dew slot, with three time columns.
    StringGridDew = new QTableWidget(WeatherDewSlotCount, 3, Client());
    StringGridDew->setHorizontalHeaderLabels(
        {QStringLiteral("結露"), QStringLiteral("多量"), QStringLiteral("消失")});
    QStringList slotLabels;
    for (int s = 1; s <= WeatherDewSlotCount; ++s) slotLabels << QString::number(s);
    StringGridDew->setVerticalHeaderLabels(slotLabels);
    StringGridDew->verticalHeader()->setDefaultSectionSize(24);
    for (int s = 0; s < WeatherDewSlotCount; ++s)
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem();
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            StringGridDew->setItem(s, c, item);
        }
    for (int c = 0; c < 3; ++c) StringGridDew->setColumnWidth(c, 56);
    StringGridDew->setFixedSize(
        StringGridDew->verticalHeader()->sizeHint().width() + 3 * 56 + 4,
        StringGridDew->horizontalHeader()->sizeHint().height() + 24 * WeatherDewSlotCount + 6);
    StringGridDew->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridDew->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    StringGridDew->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGridDew->setItemDelegate(new TOrCellDelegate(StringGridDew));

    auto* body = new QHBoxLayout;
    body->addLayout(g);
    auto* dew = new QVBoxLayout;
    dew->addWidget(new QLabel(QStringLiteral("結露情報（時刻）"), Client()));
    dew->addWidget(StringGridDew);
    dew->addStretch();
    body->addSpacing(12);
    body->addLayout(dew);
    body->addStretch();
    v->addLayout(body);
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    IroBtnPrev = new TIroBtn(QStringLiteral("前(F7)"), Client(), IroColors::Yellow);
    IroBtnNext = new TIroBtn(QStringLiteral("次(F8)"), Client(), IroColors::Yellow);
    IroBtnEnd = new TIroBtn(QStringLiteral("終了(&S)"), Client(), IroColors::Aqua);
    for (TIroBtn* b : {IroBtnPrev, IroBtnNext, IroBtnEnd}) {
        b->setFixedSize(100, 30);
        buttons->addWidget(b);
    }
    // "終了" closes with mrOk through done(), which first stores the shown day.
    IroBtnEnd->SetModalResult(mrOk);
    v->addLayout(buttons);

    connect(IroBtnPrev, &QAbstractButton::clicked, this, &TFormOrWeatUp::IroBtnPrevClick);
    connect(IroBtnNext, &QAbstractButton::clicked, this, &TFormOrWeatUp::IroBtnNextClick);
    connect(StringGridRain, &QTableWidget::cellClicked, this, [this](int r, int c) {
        QTableWidgetItem* item = StringGridRain->item(r, c);
        // A click flips the mark: a cell that MarkToBool reads as true gets BoolToMark(false), and
        // any other text gets BoolToMark(true).
        item->setText(MarkToBool(S(item->text())) ? Q(BoolToMark(false)) : Q(BoolToMark(true)));
    });
    MaskEditDate->installEventFilter(this);
    // What is typed is checked when its field is left.
    const auto dateText = [this] { return S(MaskEditDate->text()); };
    OrCheckOnLeaving(EditRain, [dateText](const std::string& t) {
        oredit::CheckWeatherDayText(WeatherColPrecipitation, t, dateText());
    });
    OrCheckOnLeaving(EditSun, [dateText](const std::string& t) {
        oredit::CheckWeatherDayText(WeatherColSunshine, t, dateText());
    });
    for (auto [grid, first] : {std::pair{StringGridTemp, int(WeatherColTemperature)},
                               {StringGridWind, int(WeatherColWind)}})
        OrCheckCellsOnLeaving(grid, [dateText, first](int, int col, const std::string& t) {
            oredit::CheckWeatherDayText(first + col, t, dateText());
        });
    OrCheckCellsOnLeaving(StringGridDew, [dateText](int row, int col, const std::string& t) {
        const int first[] = {WeatherColDewOnset, WeatherColDewHeavy, WeatherColDewEnd};
        // Dew cell (row, col) maps to that kind's first table column plus the slot row.
        oredit::CheckWeatherDayText(first[col] + row, t, dateText());
    });

    WynFormCreate();
    // The first day is shown only after the form is fully built.
    ShowDay();
}

void TFormOrWeatUp::ShowDay() {
    shownIndex_ = weather_.CurrentIndex;
    const TWeatherDay day = weather_.GetDay(shownIndex_);
    const std::vector<std::string> t = WeatherDayTexts(day);
    // With no day to show (index < 0), the date field is left blank.
    MaskEditDate->setText(shownIndex_ >= 0 ? Q(t[WeatherColDate]) : QString());
    EditRain->setText(Q(t[WeatherColPrecipitation]));
    EditSun->setText(Q(t[WeatherColSunshine]));
    for (int p = 0; p < WeatherPeriodCount; ++p) {
        SetCell(StringGridTemp, 0, p, t[static_cast<std::size_t>(WeatherColTemperature + p)]);
        SetCell(StringGridWind, 0, p, t[static_cast<std::size_t>(WeatherColWind + p)]);
        SetCell(StringGridRain, 0, p, t[static_cast<std::size_t>(WeatherColRain + p)]);
        SetCell(StringGridWet, 0, p, t[static_cast<std::size_t>(WeatherColWetness + p)]);
    }
    for (int s = 0; s < WeatherDewSlotCount; ++s) {
        SetCell(StringGridDew, s, 0, t[static_cast<std::size_t>(WeatherColDewOnset + s)]);
        SetCell(StringGridDew, s, 1, t[static_cast<std::size_t>(WeatherColDewHeavy + s)]);
        SetCell(StringGridDew, s, 2, t[static_cast<std::size_t>(WeatherColDewEnd + s)]);
    }
    // This snapshot is what StoreDay compares the edited texts against.
    shownTexts_ = FieldTexts();
    // Prev and Next are enabled only when a day is shown and it is not the first or the last one.
    IroBtnPrev->setEnabled(shownIndex_ >= 0 && weather_.CurrentDate > weather_.StartDate);
    IroBtnNext->setEnabled(shownIndex_ >= 0 && weather_.CurrentDate < weather_.EndDate);
    EditRain->setFocus();
    EditRain->selectAll();
}

std::vector<std::string> TFormOrWeatUp::FieldTexts() const {
    std::vector<std::string> t(WeatherTableColumns);
    t[WeatherColDate] = S(MaskEditDate->text());
    t[WeatherColPrecipitation] = S(EditRain->text().trimmed());
    t[WeatherColSunshine] = S(EditSun->text().trimmed());
    for (int p = 0; p < WeatherPeriodCount; ++p) {
        t[static_cast<std::size_t>(WeatherColTemperature + p)] = Cell(StringGridTemp, 0, p);
        t[static_cast<std::size_t>(WeatherColWind + p)] = Cell(StringGridWind, 0, p);
        t[static_cast<std::size_t>(WeatherColRain + p)] = Cell(StringGridRain, 0, p);
        t[static_cast<std::size_t>(WeatherColWetness + p)] = Cell(StringGridWet, 0, p);
    }
    for (int s = 0; s < WeatherDewSlotCount; ++s) {
        t[static_cast<std::size_t>(WeatherColDewOnset + s)] = Cell(StringGridDew, s, 0);
        t[static_cast<std::size_t>(WeatherColDewHeavy + s)] = Cell(StringGridDew, s, 1);
        t[static_cast<std::size_t>(WeatherColDewEnd + s)] = Cell(StringGridDew, s, 2);
    }
    return t;
}

void TFormOrWeatUp::StoreDay() {
    // With no valid shown day there is nothing to store.
    if (shownIndex_ < 0 || shownIndex_ >= weather_.DayCount()) return;
    const std::vector<std::string> texts = FieldTexts();
    // Nothing of the day is stored while a field holds what the day cannot take.
    oredit::CheckWeatherDayTexts(texts, shownTexts_);
    TWeatherDay day = weather_.GetDay(shownIndex_);
    ReadWeatherDayTexts(day, texts, shownTexts_);
    weather_.SetDay(shownIndex_, day);
    // What the fields show now is stored: storing again changes nothing.
    shownTexts_ = texts;
    if (hub_) hub_->ShowDay(shownIndex_);
}

// Returns true when the shown day stays or when the move to the typed date succeeded.
bool TFormOrWeatUp::MaskEditDateExit() {
    if (shownIndex_ < 0) return true;
    const TWeatherDay shown = weather_.GetDay(shownIndex_);
    const double typed = TextToDate(AddYear(S(MaskEditDate->text()), manage_.CurrentYear), 0);
    // The same date as shown needs no move.
    if (typed == shown.Date) return true;
    // A date that is blank, invalid or outside the set gives index -1.
    const int index = typed > 0 ? weather_.IndexOfDate(typed) : -1;
    if (index < 0) {
        // The flag keeps the focus change from the message box from starting this check again.
        dateCheckBusy_ = true;
        WynShowError(this, Q(Format("日付 %s は気象データの期間（%s～%s）にありません",
                                    {S(MaskEditDate->text()), DateToMonthDay(weather_.StartDate),
                                     DateToMonthDay(weather_.EndDate)})));
        MaskEditDate->setText(Q(DateToMonthDay(shown.Date)));
        dateCheckBusy_ = false;
        return false;
    }
    // The values typed belong to the day they were shown for.
    if (!StoreShownDay()) {
        MaskEditDate->setText(Q(DateToMonthDay(shown.Date)));
        return false;
    }
    // The index counts days from StartDate. Example: index 3 means StartDate + 3.
    weather_.SetCurrentDate(weather_.StartDate + index);
    if (hub_) hub_->SelectDay(index);
    ShowDay();
    return true;
}

void TFormOrWeatUp::Step(int days) {
    // The date field is settled first, since it may already have moved to another day; only then
    // is the shown day stored.
    if (!MaskEditDateExit() || !StoreShownDay()) return;
    const int index = shownIndex_ + days;
    // Example: stepping -1 from index 0 gives -1 and nothing moves.
    if (index < 0 || index >= weather_.DayCount()) return;
    weather_.SetCurrentDate(weather_.StartDate + index);
    if (hub_) hub_->SelectDay(index);
    ShowDay();
}

bool TFormOrWeatUp::StoreShownDay() {
    // The busy flag stops date checks caused by focus changes while errors are shown. The result
    // is OrGuarded's: false when storing threw.
    dateCheckBusy_ = true;
    const bool stored = OrGuarded(this, [this] { StoreDay(); });
    dateCheckBusy_ = false;
    return stored;
}

void TFormOrWeatUp::IroBtnPrevClick() { Step(-1); }

void TFormOrWeatUp::IroBtnNextClick() { Step(1); }

void TFormOrWeatUp::done(int result) {
    // However the editor is closed, the day shown is stored; a field it cannot take
    // keeps the editor open.
    if (!StoreShownDay()) return;
    TFormWynBase::done(result);
}

bool TFormOrWeatUp::FormKeyPress(QWidget* target, QKeyEvent* event) {
    if (event->key() == Qt::Key_F7 || event->key() == Qt::Key_F8) {
        TIroBtn* button = event->key() == Qt::Key_F7 ? IroBtnPrev : IroBtnNext;
        if (button->isEnabled()) button->click();
        // F7 and F8 are consumed even when their button is disabled.
        return true;
    }
    return TFormWynBase::FormKeyPress(target, event);
}

bool TFormOrWeatUp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == MaskEditDate && !dateCheckBusy_)
        QTimer::singleShot(0, this, [this] { MaskEditDateExit(); });
    return TFormWynBase::eventFilter(watched, event);
}
