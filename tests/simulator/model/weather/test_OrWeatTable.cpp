// The day table of the weather editors: its headings, the texts of a day and the
// taking back of edited texts without rounding the others.
#include <gtest/gtest.h>

#include "OrWeath.h"
#include "WeatherTestUtil.h"

using wtest::D;

namespace {

// Values chosen so that their one-decimal texts differ from what is stored (12.34, 19.33333,
// -0.04, the half-way 7.75), with 999 in Sunshine and Wind[3] and Copied set to 1, so that reading
// texts back can be checked against values that the texts have rounded.
TWeatherDay SampleDay() {
    TWeatherDay d;
    d.Date = D(7, 2);
    d.Precipitation = 12.34L;
    d.Sunshine = 999;
    d.Temperature = {19.33333L, 20.05L, -0.04L, 0, 1, 2, 3, 4};
    d.Wind = {1, 2, 3, 999, 0, 0, 0, 5};
    d.Rain = {1, 0, 0, 0, 0, 0, 0, 1};
    d.Wetness = {0, 0, 0, 1, 2, 3, 0, 0};
    d.DewOnset = {19.25L, 0, 0, 0, 0};
    d.DewHeavy = {2, 0, 0, 0, 0};
    d.DewEnd = {7.75L, 0, 0, 0, 0};
    d.Copied = 1;
    return d;
}

}  // namespace

// Temperature, wind, rain and wetness each take eight columns, headed by clock hour in three-hour
// steps from noon (12, 15, ... 0 ... 9), starting at columns 3, 11, 19 and 27; the three dew
// groups take five numbered slot columns each, from 35, 40 and 45.
TEST(WeatherTable, HeadingsAndTextsOfADay) {
    const std::vector<std::string> h = WeatherTableHeadings();
    ASSERT_EQ(h.size(), static_cast<std::size_t>(WeatherTableColumns));
    const std::pair<int, const char*> labels[] = {
        {0, "日付"}, {1, "雨量"},    {2, "日照"},    {3, "気温12"},  {4, "15"}, {7, "0"},
        {10, "9"},   {11, "風力12"}, {19, "降雨12"}, {27, "水滴12"}, {34, "9"}, {35, "結露1"},
        {36, "2"},   {40, "多量1"},  {45, "消失1"},  {49, "5"},
    };
    for (const auto& [c, text] : labels) EXPECT_EQ(h[static_cast<std::size_t>(c)], text) << c;

    const std::vector<std::string> t = WeatherDayTexts(SampleDay());
    ASSERT_EQ(t.size(), static_cast<std::size_t>(WeatherTableColumns));
    // Figures show with one decimal, so 20.05 gives 20.1 and -0.04 gives 0.0 without a sign; wind
    // shows as a whole number, rain 1 and 0 show as ○ and ×, and the date shows as mm/dd.
    const std::pair<int, const char*> texts[] = {
        {WeatherColDate, "07/02"},           {WeatherColPrecipitation, "12.3"},
        {WeatherColSunshine, "999.0"},       {WeatherColTemperature, "19.3"},
        {WeatherColTemperature + 1, "20.1"}, {WeatherColTemperature + 2, "0.0"},
        {WeatherColWind + 3, "999"},         {WeatherColRain, "○"},
        {WeatherColRain + 1, "×"},           {WeatherColWetness + 5, "3"},
        {WeatherColDewOnset, "19.3"},        {WeatherColDewHeavy, "2.0"},
        {WeatherColDewEnd, "7.8"},           {WeatherColDewEnd + 4, "0.0"},
    };
    for (const auto& [c, text] : texts) EXPECT_EQ(t[static_cast<std::size_t>(c)], text) << c;
}

TEST(WeatherTable, TextsLeftAsShownKeepTheirValuesAndEditedOnesAreTaken) {
    const TWeatherDay original = SampleDay();
    const std::vector<std::string> shown = WeatherDayTexts(original);

    TWeatherDay same = original;
    // With edited equal to shown, no text is taken back, so values that the texts had rounded keep
    // their full precision.
    ReadWeatherDayTexts(same, shown, shown);
    EXPECT_EQ(same, original);  // 12.34, 19.33333, -0.04 and the copied mark survive

    std::vector<std::string> edited = shown;
    edited[WeatherColTemperature + 1] = "15.0";
    edited[WeatherColWind] = "4";
    edited[WeatherColRain] = "×";
    edited[WeatherColRain + 1] = "○";
    edited[WeatherColDewOnset + 1] = "abc";  // not a number: 0
    edited[WeatherColDewHeavy + 1] = "3.5";
    edited[WeatherColDate] = "12/31";  // never taken back
    TWeatherDay d = original;
    // Only texts that differ from shown are read. The date column is excluded, and "abc" reads as
    // 0, which equals the stored DewOnset[1], so expected leaves that slot unchanged.
    ReadWeatherDayTexts(d, edited, shown);
    TWeatherDay expected = original;
    expected.Temperature[1] = 15.0L;
    expected.Wind[0] = 4;
    expected.Rain[0] = 0;
    expected.Rain[1] = 1;
    expected.DewHeavy[1] = 3.5L;
    EXPECT_EQ(d, expected);
}
