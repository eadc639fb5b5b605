#pragma once
// The day editor: one day of the hub's weather set (the day of its cursor) with its
// amounts, the eight periods' temperature, wind class, rain and wetness, and the five
// dew slots. "前(F7)" and "次(F8)" store the day and move to the day before or after;
// another date typed into "日付" moves there. A field left as it was shown keeps the
// value it stood for; the values typed are stored into the day they were shown for.
#include "WynBase.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTableWidget;
class TDMOrManage;
class TFormOrWeatVw;
class TIroBtn;
class TWeather;

class TFormOrWeatUp : public TFormWynBase {
    Q_OBJECT
public:
    // hub: the hub whose table follows the editor (may be null).
    TFormOrWeatUp(TDMOrManage& manage, TWeather& weather, TFormOrWeatVw* hub = nullptr);

    QLineEdit* MaskEditDate = nullptr;       // "日付", mm/dd
    QLineEdit* EditRain = nullptr;           // "雨量"
    QLineEdit* EditSun = nullptr;            // "日照"
    QTableWidget* StringGridTemp = nullptr;  // "気温"
    QTableWidget* StringGridWind = nullptr;  // "風力"
    QTableWidget* StringGridRain = nullptr;  // "降雨の有無" (a click toggles ○ and ×)
    QTableWidget* StringGridWet = nullptr;   // "水滴" (not editable)
    QTableWidget* StringGridDew = nullptr;   // slots 1..5 x "結露", "多量", "消失"
    TIroBtn* IroBtnPrev = nullptr;           // "前(F7)"
    TIroBtn* IroBtnNext = nullptr;           // "次(F8)"
    TIroBtn* IroBtnEnd = nullptr;            // "終了(&S)"

    // Shows the day of the cursor.
    void ShowDay();
    // Stores the fields into the day they show; raises the message of the first field
    // that holds what the day cannot take (nothing stored then).
    void StoreDay();
    // Index of the day shown.
    int ShownIndex() const { return shownIndex_; }
    // "日付" left: another date of the set moves there (the fields are stored first);
    // a date outside the set is refused and the field shows the day again.
    bool MaskEditDateExit();

    void IroBtnPrevClick();
    void IroBtnNextClick();

    void done(int result) override;

protected:
    bool FormKeyPress(QWidget* target, QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(int days);
    // StoreDay with its message shown; false when a field was refused.
    bool StoreShownDay();
    // The 50 texts of the table row the fields stand for.
    std::vector<std::string> FieldTexts() const;

    TDMOrManage& manage_;
    TWeather& weather_;
    TFormOrWeatVw* hub_;
    int shownIndex_ = -1;
    // The texts the fields showed (or held when the day was last stored).
    std::vector<std::string> shownTexts_;
    bool dateCheckBusy_ = false;
};
