/*
 * Merges the days of a second weather set into a copy of the hub's set. The window shows the hub's
 * set (target_, only read) with a change-start date, and a source set picked through a list window
 * with a from–to range; each is drawn on its own TOrWeatBar. Leaving a date field, caught as
 * FocusOut in eventFilter, redraws that bar's mark or band. IroBtnSelectClick picks a title and
 * LoadSource reads it into Source. On "決定", IroBtnOkClick builds Merged, and the modal result
 * becomes mrOk only when that succeeded, so Execute returns true only with Merged filled.
 */
#include "OrWeatMG.h"

#include "IroBtn.h"
#include "OrBltmLS.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "OrWeatLS.h"
#include "OrWeath.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <QButtonGroup>

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A set whose start or end is 0 has no span and gets empty text; otherwise the two ends' month-day
// texts are joined by "～".
QString SpanText(const TWeather& w) {
    if (w.StartDate == 0 || w.EndDate == 0) return QString();
    return Q(DateToMonthDay(w.StartDate)) + QStringLiteral("～") + Q(DateToMonthDay(w.EndDate));
}

QLineEdit* DateField(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    // Leaving a field blank is allowed; RangeExit strips the '/' and spaces to tell an empty field
    // from a typed one.
    e->setInputMask(QStringLiteral("99/99; "));
    e->setFixedWidth(70);
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------------
// The bar

TOrWeatBar::TOrWeatBar(QWidget* parent) : QWidget(parent) {
    setMinimumSize(300, 26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Marks and band belong to the old span, so they are dropped with it.
void TOrWeatBar::SetSpan(double start, double end) {
    start_ = start;
    end_ = end;
    marks_.clear();
    bandFrom_ = bandTo_ = 0;
    update();
}

void TOrWeatBar::SetMarks(const std::vector<double>& dates) {
    marks_ = dates;
    update();
}

void TOrWeatBar::SetBand(double from, double to) {
    bandFrom_ = from;
    bandTo_ = to;
    update();
}

// Maps a date linearly onto the width between 8-pixel margins. Example: width 316 gives w = 300;
// with span 100..130, date 115 gives f = 0.5 and x = 8 + 150 = 158. Dates outside the span are
// clamped to its ends, and an empty or reversed span returns the left margin, which avoids
// dividing by zero.
double TOrWeatBar::XOf(double date) const {
    const double margin = 8;
    const double w = width() - 2 * margin;
    if (end_ <= start_) return margin;
    double f = (date - start_) / (end_ - start_);
    f = std::clamp(f, 0.0, 1.0);
    return margin + f * w;
}

void TOrWeatBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // Without a span only the white frame is drawn.
    if (start_ == 0 || end_ == 0) return;
    const double mid = height() / 2.0;
    // The band needs both ends set and in order. Its width is at least 1 pixel, so a one-day band
    // still shows.
    if (bandFrom_ != 0 && bandTo_ != 0 && bandTo_ >= bandFrom_) {
        const double x1 = XOf(bandFrom_), x2 = XOf(bandTo_);
        p.fillRect(QRectF(x1, 3, std::max(1.0, x2 - x1), height() - 6), QColor(255, 255, 0));
    }
    p.setPen(QPen(Qt::gray, 2));
    p.drawLine(QPointF(XOf(start_), mid), QPointF(XOf(end_), mid));
    p.setPen(Qt::blue);
    QFont f = WynGothicFont(14, true);
    p.setFont(f);
    const QFontMetricsF fm(f);
    // Each mark is centred on its date's x, using the glyph's own advance width.
    for (double d : marks_) {
        const QString mark = QStringLiteral("●");
        const double w = fm.horizontalAdvance(mark);
        p.drawText(QRectF(XOf(d) - w / 2, 0, w, height()), Qt::AlignCenter, mark);
    }
}

// ---------------------------------------------------------------------------------
// The window

TFormOrWeatMG::TFormOrWeatMG(TDMOrManage& manage, const TWeather& target, QWidget* parent)
    : TFormWynBase(parent, TWynBaseMenu::None), manage_(manage), target_(target) {
    setWindowTitle(QStringLiteral("気象データ合成"));
    SetFixedClientSize(640, 430);

    auto* v = new QVBoxLayout(Client());
    v->setContentsMargins(10, 10, 10, 10);

    auto* base = new QGroupBox(QStringLiteral("元になる気象データ"), Client());
    auto* bg = new QGridLayout(base);
    bg->addWidget(new QLabel(QStringLiteral("ファイル名"), base), 0, 0);
    LabelFileName = new QLabel(base);
    LabelFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bg->addWidget(LabelFileName, 0, 1, 1, 3);
    bg->addWidget(new QLabel(QStringLiteral("期間"), base), 1, 0);
    LabelSpan = new QLabel(base);
    bg->addWidget(LabelSpan, 1, 1, 1, 3);
    LabelBaseStart = new QLabel(base);
    LabelBaseEnd = new QLabel(base);
    ImageBase = new TOrWeatBar(base);
    bg->addWidget(LabelBaseStart, 2, 0);
    bg->addWidget(ImageBase, 2, 1, 1, 2);
    bg->addWidget(LabelBaseEnd, 2, 3);
    bg->addWidget(new QLabel(QStringLiteral("変更開始日"), base), 3, 0);
    MaskEditChangeStart = DateField(base);
    bg->addWidget(MaskEditChangeStart, 3, 1);
    bg->setColumnStretch(2, 1);
    v->addWidget(base);

    auto* source = new QGroupBox(QStringLiteral("合成データを取得する気象データ"), Client());
    auto* sg = new QGridLayout(source);
    auto* kinds = new QHBoxLayout;
    RadioButtonSimulation = new QRadioButton(QStringLiteral("シミュレーション"), source);
    RadioButtonMorvican = new QRadioButton(QStringLiteral("MORVICAN"), source);
    // The group keeps the two kinds exclusive; Simulation is checked at start.
    auto* group = new QButtonGroup(this);
    group->addButton(RadioButtonSimulation);
    group->addButton(RadioButtonMorvican);
    RadioButtonSimulation->setChecked(true);
    kinds->addWidget(RadioButtonSimulation);
    kinds->addWidget(RadioButtonMorvican);
    kinds->addSpacing(20);
    IroBtnSelect = new TIroBtn(QStringLiteral("気象データ選択"), source, IroColors::Yellow);
    IroBtnSelect->setFixedSize(130, 28);
    kinds->addWidget(IroBtnSelect);
    kinds->addStretch();
    sg->addLayout(kinds, 0, 0, 1, 4);
    sg->addWidget(new QLabel(QStringLiteral("ファイル名"), source), 1, 0);
    EditSourceFile = new QLineEdit(source);
    EditSourceFile->setReadOnly(true);
    sg->addWidget(EditSourceFile, 1, 1, 1, 3);
    sg->addWidget(new QLabel(QStringLiteral("期間"), source), 2, 0);
    LabelSourceSpan = new QLabel(source);
    sg->addWidget(LabelSourceSpan, 2, 1, 1, 3);
    LabelSourceStart = new QLabel(source);
    LabelSourceEnd = new QLabel(source);
    ImageSource = new TOrWeatBar(source);
    sg->addWidget(LabelSourceStart, 3, 0);
    sg->addWidget(ImageSource, 3, 1, 1, 2);
    sg->addWidget(LabelSourceEnd, 3, 3);
    sg->addWidget(new QLabel(QStringLiteral("対象期間"), source), 4, 0);
    auto* range = new QHBoxLayout;
    MaskEditFrom = DateField(source);
    MaskEditTo = DateField(source);
    range->addWidget(MaskEditFrom);
    range->addWidget(new QLabel(QStringLiteral("～"), source));
    range->addWidget(MaskEditTo);
    range->addStretch();
    sg->addLayout(range, 4, 1, 1, 3);
    sg->setColumnStretch(2, 1);
    v->addWidget(source);
    v->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    IroBtnOk = new TIroBtn(QStringLiteral("決定"), Client(), IroColors::Aqua);
    IroBtnCancel = new TIroBtn(QStringLiteral("キャンセル"), Client(), IroColors::Silver);
    for (TIroBtn* b : {IroBtnOk, IroBtnCancel}) {
        b->setFixedSize(100, 30);
        buttons->addWidget(b);
    }
    // Only Cancel closes by itself. "決定" has no modal result of its own and closes through the
    // lambda below, only when the merge succeeded.
    IroBtnCancel->SetModalResult(mrCancel);
    IroBtnCancel->SetCancel(true);
    v->addLayout(buttons);

    // The hub's set.
    LabelFileName->setText(Q(target_.FileName));
    // The hub's set is shown once here; nothing in this window changes target_.
    LabelSpan->setText(SpanText(target_));
    LabelBaseStart->setText(Q(DateToMonthDay(target_.StartDate)));
    LabelBaseEnd->setText(Q(DateToMonthDay(target_.EndDate)));
    ImageBase->SetSpan(target_.StartDate, target_.EndDate);

    connect(IroBtnSelect, &QAbstractButton::clicked, this, &TFormOrWeatMG::IroBtnSelectClick);
    connect(IroBtnOk, &QAbstractButton::clicked, this, [this] {
        // A refused merge leaves the window open, with its message already shown by IroBtnOkClick.
        if (IroBtnOkClick()) SetModalResult(mrOk);
    });
    // The filter turns leaving these three fields into the Exit handlers.
    for (QLineEdit* e : {MaskEditChangeStart, MaskEditFrom, MaskEditTo})
        e->installEventFilter(this);

    WynFormCreate();
}

TFormOrWeatMG::~TFormOrWeatMG() = default;

bool TFormOrWeatMG::Execute() { return ShowModal() == mrOk; }

bool TFormOrWeatMG::eventFilter(QObject* watched, QEvent* event) {
    // FocusOut is routed to the handler of the field that lost focus. The event itself still goes
    // on to the base filter.
    if (event->type() == QEvent::FocusOut) {
        if (watched == MaskEditChangeStart)
            MaskEditChangeStartExit();
        else if (watched == MaskEditFrom || watched == MaskEditTo)
            RangeExit();
    }
    return TFormWynBase::eventFilter(watched, event);
}

double TFormOrWeatMG::FieldDate(const QLineEdit* field) const {
    // The typed "mm/dd" gets manage_.CurrentYear added. TextToDate falls back to 0, so a blank or
    // impossible date yields 0, which every caller treats as "no date".
    return TextToDate(AddYear(S(field->text()), manage_.CurrentYear), 0);
}

void TFormOrWeatMG::IroBtnSelectClick() {
    // The radio button chooses the list: the MORVICAN list or the weather-set list.
    const bool morvican = RadioButtonMorvican->isChecked();
    std::unique_ptr<TFormOrDataLS> list;
    if (morvican)
        list = std::make_unique<TFormOrBltmLS>(manage_, this);
    else
        list = std::make_unique<TFormOrWeatLS>(manage_, this);
    // The list opens on the current source's title, taken from the file name shown.
    list->SelectedTitle = Q(ExtractFileTitle(S(EditSourceFile->text())));
    // If SelectTitle returns false, the window is left as it was.
    if (!list->SelectTitle()) return;
    const QString title = list->SelectedTitle;
    // The title is copied out first, so the list window is destroyed before the source is read.
    list.reset();
    // Reading runs inside OrGuarded, the same wrapper whose boolean IroBtnOkClick returns.
    OrGuarded(this, [&] { LoadSource(title, morvican); });
}

void TFormOrWeatMG::LoadSource(const QString& title, bool morvican) {
    // The title is checked before any file is opened.
    CheckTitle(S(title));
    // The set is read into a local object and moved into Source only after the read returned. A
    // read that throws leaves the earlier Source and its display untouched.
    auto source = std::make_unique<TWeather>(manage_);
    if (morvican)
        source->ImportMorvican(manage_.MorvicanFileName(S(title)));
    else
        source->LoadFromFile(manage_.WeatherFileName(S(title)));
    Source = std::move(source);
    // A range typed for the previous source no longer applies, so both fields are cleared before
    // the new span is shown.
    MaskEditFrom->clear();
    MaskEditTo->clear();
    EditSourceFile->setText(Q(Source->FileName));
    LabelSourceSpan->setText(SpanText(*Source));
    LabelSourceStart->setText(Q(DateToMonthDay(Source->StartDate)));
    LabelSourceEnd->setText(Q(DateToMonthDay(Source->EndDate)));
    ImageSource->SetSpan(Source->StartDate, Source->EndDate);
    MaskEditFrom->setFocus();
}

void TFormOrWeatMG::MaskEditChangeStartExit() {
    const double t = FieldDate(MaskEditChangeStart);
    // A valid date puts one mark on the hub's bar; a blank or invalid one clears it.
    ImageBase->SetMarks(t > 0 ? std::vector<double>{t} : std::vector<double>{});
}

void TFormOrWeatMG::RangeExit() {
    // With no source, or a source without days, there is no span to keep the range inside.
    if (!Source || Source->DayCount() == 0) return;
    QString fromText = MaskEditFrom->text(), toText = MaskEditTo->text();
    // The copies are stripped of '/' and blanks, so only fields with typed digits count.
    if (fromText.remove(QLatin1Char('/')).trimmed().isEmpty() ||
        toText.remove(QLatin1Char('/')).trimmed().isEmpty())
        return;  // both fields are needed
    double from = FieldDate(MaskEditFrom), to = FieldDate(MaskEditTo);
    // Kept inside the source's span (a text that is not a date stays as it is).
    if (from > 0 && from < Source->StartDate) {
        from = Source->StartDate;
        MaskEditFrom->setText(Q(DateToMonthDay(from)));
    }
    if (to > 0 && to > Source->EndDate) {
        to = Source->EndDate;
        MaskEditTo->setText(Q(DateToMonthDay(to)));
    }
    // Band and end marks are drawn only when both ends are real dates; otherwise the bar is
    // cleared.
    if (from > 0 && to > 0) {
        ImageSource->SetBand(from, to);
        ImageSource->SetMarks({from, to});
    } else {
        ImageSource->SetBand(0, 0);
        ImageSource->SetMarks({});
    }
}

bool TFormOrWeatMG::IroBtnOkClick() {
    return OrGuarded(this, [this] {
        // With no Source the merge is refused with this message, which OrGuarded shows.
        if (!Source) throw EWynError("合成データを取得する気象データが選択されていません");
        // These three dates are parsed with manage_.YearPrefix put before the field text, unlike
        // FieldDate's AddYear.
        const double t = StrToDate(manage_.YearPrefix + S(MaskEditChangeStart->text()));
        const double s1 = StrToDate(manage_.YearPrefix + S(MaskEditFrom->text()));
        const double s2 = StrToDate(manage_.YearPrefix + S(MaskEditTo->text()));
        // The merge works on a copy of target_, so the hub's own set stays as it was. Merged is
        // set only after MergeFrom returned.
        auto merged = std::make_unique<TWeather>(target_);
        merged->MergeFrom(*Source, t, s1, s2);
        Merged = std::move(merged);
    });
}
