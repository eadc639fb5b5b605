#pragma once
// Fixed texts of HALVERIN: file names, settings sections and keys, the design-time
// texts of the parameter fields, and the messages the calculator raises.
// All texts are UTF-8.

// ---- files -------------------------------------------------------------------
extern const char* const EarIniExt;           // ".ini" (settings file beside the program)
extern const char* const EarKevranotIniName;  // "kevranot.ini"
extern const char* const EarResultFolderExt;  // ".OXP"
extern const char* const EarLesionFileName;   // "病斑数5mm累計.CSV"

// ---- settings file of the calculator ------------------------------------------
extern const char* const EarSecParams;       // "Params"
extern const char* const EarSecFiles;        // "Files"
extern const char* const EarSec5mm;          // "5mm"
extern const char* const EarSecAbout;        // "About"
extern const char* const EarKeyK;            // "K"
extern const char* const EarKeya;            // "a"
extern const char* const EarKeyb;            // "b"
extern const char* const EarKeyEIL;          // "EIL"
extern const char* const EarKeyDayMax;       // "Day_Max"
extern const char* const EarKeyDayInterval;  // "Day_Interval"
extern const char* const EarKeyz;            // "z"
extern const char* const EarKeyf;            // "f"
extern const char* const EarKeyh;            // "h"
extern const char* const EarKeyj;            // "j"
extern const char* const EarKeym;            // "m"
extern const char* const EarKeyTitle;        // "title"
extern const char* const EarKeyHeadingDate;  // "出穂日"
extern const char* const EarKeyFromDate;     // "計算開始日"
extern const char* const EarKeyPeriod;       // "低温計算期間"
extern const char* const EarKeyCoefficient;  // "低温係数"
extern const char* const EarKeyAMeDAS;       // "AMeDAS"   (section Files)
extern const char* const EarKey5mm;          // "5mm"      (section Files)
extern const char* const EarKeyIndex;        // "index"    (section 5mm)
extern const char* const EarKeyMail;         // "Mail"     (section About)

// ---- KEVRANOT's settings file (read only) --------------------------------------
extern const char* const EarKevSecPath;  // "Path"
extern const char* const EarKevKeyExec;  // "実行"

// ---- design-time texts of the main window's fields ------------------------------
extern const char* const EarDefK;            // "70"
extern const char* const EarDefa;            // "0.00002"
extern const char* const EarDefb;            // "0.9"
extern const char* const EarDefDayMax;       // "50"
extern const char* const EarDefDayInterval;  // "10"
extern const char* const EarDefEIL;          // "69.43"
extern const char* const EarDefz;            // "15.00"
extern const char* const EarDeff;            // "1"  (also h, j, m, n)

// ---- AMeDAS window ------------------------------------------------------------
// Titles of grid row 0, columns 0..4.
extern const char* const EarAMeDASColumnTitles[5];  // "年月日","時","降水量","気温","日照"
// Field prefixes of the title line that name the columns 0..4.
extern const char* const EarAMeDASColumnNames[5];  // "年月日","時","降水量","気温","日照時間"
constexpr int EarPeriodMin = 10;                   // cooling period, days
constexpr int EarPeriodMax = 40;
constexpr int EarPeriodDefault = 10;
extern const char* const EarDefKeisu;       // "0.01"
extern const char* const EarDefTeion;       // "1"
constexpr int EarMissingTemperature = 999;  // station files' mark of a missing hour
// Temperatures a growing season can have; a column without any such value (0 aside)
// is not a temperature column.
constexpr long double EarTemperatureLow = -30;
constexpr long double EarTemperatureHigh = 45;

// ---- lesion window ------------------------------------------------------------
extern const char* const EarDefLesiona;        // "5.0029"
extern const char* const EarDefLesionx;        // "1"
extern const char* const EarDefLesionb;        // "-1.5007"
extern const char* const EarDefLesiony;        // "-1.5007"
extern const char* const EarLesionChoices[2];  // "上位３葉", "全ての葉"
constexpr long double EarLesionMax = 15.0L;    // highest lesion count handed over

// ---- messages -----------------------------------------------------------------
extern const char* const
    EarMsgAMeDASFewItems;  // "指定されたAMeDASデータは項目数が少ないため使用できません"
extern const char* const EarMsgAMeDASNoTemperature;  // the temperature column holds no temperature
extern const char* const
    EarMsgAMeDASFileMissing;                   // Format pattern, %s = path of the remembered file
extern const char* const EarMsgAMeDASAskCalc;  // question after EarMsgAMeDASNoTemperature
extern const char* const EarMsgLesionNoKevranotIni;  // Format pattern, %s = path of kevranot.ini
extern const char* const EarMsgLesionNoExecFolder;   // Format pattern, %s = path of kevranot.ini
extern const char* const
    EarMsgLesionNoFile;  // "指定されたフォルダには5mm病斑数のファイルが存在しません"
extern const char* const
    EarMsgLesionNoThreeLeaves;  // "指定されたフォルダには３葉分のデータが存在しません"
extern const char* const
    EarMsgLesionUnknown;  // "指定されたフォルダには5mm病斑数と認識できないデータが存在します"
extern const char* const
    EarMsgLesionLastLine;  // "指定された5mm病斑数ファイルには３葉分のデータが存在しません"
// Refusals of the damage calculation (the day sequence would never end; bases of the
// real powers that are not positive; a result the graph cannot show).
extern const char* const EarMsgIntervalZero;
extern const char* const EarMsgDaysWrap;
extern const char* const EarMsgBasePositive;  // Format pattern, %s = field label
extern const char* const EarMsgRateTooLarge;
// Warnings beside a result (Format patterns).
extern const char* const EarMsgNoteEmpty;      // %s label, %s value used
extern const char* const EarMsgNoteNotNumber;  // %s label, %s text, %s value used
extern const char* const EarMsgNoteWrapped;    // %s label, %s text, %s value used
extern const char* const EarMsgRateOver100;    // %s largest rate
