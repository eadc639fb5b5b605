// The calculator's hourly station files (its own layout and the download layout): the
// AMeDAS window's load, its browsing by day and the cooling-degree calculation from the
// proposed dates.
#include "EarAMeDAS.h"
#include "EarCooling.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = kevfuzz::WriteInput("fuzz.csv", data, size);
    kevfuzz::Expect([&] {
        TAMeDASState state;
        state.FileName = path;
        const TAMeDASLoad load = LoadAMeDASFile(state);
        kevfuzz::CheckText(load.Error, "error");
        kevfuzz::CheckText(load.Warning, "warning");
        for (const std::string& line : load.HeadLines) kevfuzz::CheckText(line, "head line");
        const int rows = static_cast<int>(load.Records.size());
        for (int row : {1, 2, rows / 2, rows - 1, rows}) {
            kevfuzz::Expect([&] { NextDayRow(load.Records, row); });
            kevfuzz::Expect([&] { PrevDayRow(load.Records, row); });
        }
        // The calculation from the first day of the file when the window proposed no date.
        if (IsBlankDateText(state.FromDate) && !load.Records.empty())
            state.FromDate = load.Records.front().Date;
        const TCoolingResult result =
            CalcCoefficient(load.Records, state.FromDate, state.Period, state.Coefficient);
        kevfuzz::CheckText(result.Error, "error");
        for (const std::string& line : result.Lines) kevfuzz::CheckText(line, "panel line");
    });
    return 0;
}
