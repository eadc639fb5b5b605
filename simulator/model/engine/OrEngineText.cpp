#include "OrEngineText.h"

#include "WynFormat.h"

namespace OrEngineText {

std::string DateText(double date) { return FormatDateTime("yyyy/mm/dd", date); }

std::string Num(long double value) { return FloatToStr(value); }

std::string IntText(long long value) { return IntToStr(value); }

}  // namespace OrEngineText
