/*
 * Defines the fixed UTF-8 texts that EarConsts.h declares: file names, settings sections and keys,
 * the parameter fields' starting texts, and the messages. The patterns with %s are Format patterns
 * whose arguments fill each %s in order; the header's constexpr limits need no definition here.
 */
#include "EarConsts.h"

const char* const EarIniExt = ".ini";
const char* const EarKevranotIniName = "kevranot.ini";
const char* const EarResultFolderExt = ".OXP";
const char* const EarLesionFileName = "病斑数5mm累計.CSV";

const char* const EarSecParams = "Params";
const char* const EarSecFiles = "Files";
const char* const EarSec5mm = "5mm";
const char* const EarSecAbout = "About";
const char* const EarKeyK = "K";
const char* const EarKeya = "a";
const char* const EarKeyb = "b";
const char* const EarKeyEIL = "EIL";
const char* const EarKeyDayMax = "Day_Max";
const char* const EarKeyDayInterval = "Day_Interval";
const char* const EarKeyz = "z";
const char* const EarKeyf = "f";
const char* const EarKeyh = "h";
const char* const EarKeyj = "j";
const char* const EarKeym = "m";
const char* const EarKeyTitle = "title";
const char* const EarKeyHeadingDate = "出穂日";
const char* const EarKeyFromDate = "計算開始日";
const char* const EarKeyPeriod = "低温計算期間";
const char* const EarKeyCoefficient = "低温係数";
const char* const EarKeyAMeDAS = "AMeDAS";
const char* const EarKey5mm = "5mm";
const char* const EarKeyIndex = "index";
const char* const EarKeyMail = "Mail";

const char* const EarKevSecPath = "Path";
const char* const EarKevKeyExec = "実行";

// These are the same texts TBlastParamTexts starts from, so keep the two in step.
const char* const EarDefK = "70";
const char* const EarDefa = "0.00002";
const char* const EarDefb = "0.9";
const char* const EarDefDayMax = "50";
const char* const EarDefDayInterval = "10";
const char* const EarDefEIL = "69.43";
const char* const EarDefz = "15.00";
const char* const EarDeff = "1";

// Row-0 titles and title-line names share column order 0..4 and differ only in the last entry:
// "日照" is shown, while a title-line field must begin with "日照時間".
const char* const EarAMeDASColumnTitles[5] = {"年月日", "時", "降水量", "気温", "日照"};
const char* const EarAMeDASColumnNames[5] = {"年月日", "時", "降水量", "気温", "日照時間"};
// CalcCoefficient falls back to 0.01 for a factor that is not a number, the same value as this
// text.
const char* const EarDefKeisu = "0.01";
// TAMeDASState's Coefficient also starts as "1", which leaves "係数を取りこむ" disabled.
const char* const EarDefTeion = "1";

const char* const EarDefLesiona = "5.0029";
const char* const EarDefLesionx = "1";
const char* const EarDefLesionb = "-1.5007";
const char* const EarDefLesiony = "-1.5007";
const char* const EarLesionChoices[2] = {"上位３葉", "全ての葉"};

const char* const EarMsgAMeDASFewItems = "指定されたAMeDASデータは項目数が少ないため使用できません";
// The adjacent literals join into one string at compile time.
const char* const EarMsgAMeDASNoTemperature =
    "気温の列に気温と見なせる値がありません（すべて 0 か -30～45 ℃ "
    "の範囲外です）。列の並びを確かめてください";
const char* const EarMsgAMeDASFileMissing = "前回のファイルが見つかりません：%s";
const char* const EarMsgAMeDASAskCalc = "このまま計算しますか？";
const char* const EarMsgLesionNoKevranotIni = "KEVRANOT の設定ファイルがありません：%s";
const char* const EarMsgLesionNoExecFolder =
    "KEVRANOT の設定ファイルに実行条件のフォルダ（[Path] の 実行）がありません：%s";
const char* const EarMsgLesionNoFile = "指定されたフォルダには5mm病斑数のファイルが存在しません";
const char* const EarMsgLesionNoThreeLeaves = "指定されたフォルダには３葉分のデータが存在しません";
const char* const EarMsgLesionUnknown =
    "指定されたフォルダには5mm病斑数と認識できないデータが存在します";
const char* const EarMsgLesionLastLine =
    "指定された5mm病斑数ファイルには３葉分のデータが存在しません";

const char* const EarMsgIntervalZero = "日付間隔 は 1 以上の値を入力してください";
// The 65535 here is the 0xFFFF bound that CheckBlastParams tests against the last day plus
// Interval.
const char* const EarMsgDaysWrap =
    "最大日数 と 日付間隔 が大きすぎます（最後の日 + 日付間隔 が 65535 "
    "を超えないようにしてください）";
const char* const EarMsgBasePositive =
    "%s は 0 以上の値にしてください（設定ファイルの値を確かめてください）";
const char* const EarMsgRateTooLarge =
    "被害籾率の計算結果が大きすぎるためグラフを描けません（係数(a)と定数項(b)を確かめてください）";

const char* const EarMsgNoteEmpty = "%s が空欄のため %s として計算しました";
const char* const EarMsgNoteNotNumber = "%s の「%s」は数値として読めないため %s として計算しました";
const char* const EarMsgNoteWrapped = "%s の %s は 65535 を超えるため %s として計算しました";
// "%%" gives a literal percent sign, so the single %s takes the only argument, the largest rate.
const char* const EarMsgRateOver100 =
    "被害籾率が 100 %% を超えています（最大 %s %%）。入力値を確かめてください";
