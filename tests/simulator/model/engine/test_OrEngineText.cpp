// The writer of the result files: a value that is not finite stops the run with a
// message instead of being written.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "EngineTestUtil.h"
#include "OrEngineText.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

namespace {

using OrEngineTextTest = enginetest::EngineTest;

TEST_F(OrEngineTextTest, ResultLinesWithAValueThatIsNotFiniteAreNotWritten) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const struct {
        long double value;
        const char* item;
    } cases[] = {
        {inf, "INF"}, {-inf, "-INF"}, {std::numeric_limits<long double>::quiet_NaN(), "NAN"}};
    for (const auto& c : cases) {
        const std::string path = Dir + "t.CSV";
        std::filesystem::remove(path);
        std::string line = "2010/07/01,";
        OrEngineText::AddItem(line, OrEngineText::Num(1.5L));
        OrEngineText::AddItem(line, OrEngineText::Num(c.value));
        line += ":";
        try {
            OrEngineText::WriteResultLines(path, {"日付,値", line});
            ADD_FAILURE() << c.item << " written";
        } catch (const EWynError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("計算結果に数値でない値 ") + c.item +
                                                 " が出たため計算を中止しました（" + path +
                                                 " の 2 行目）");
        }
        EXPECT_FALSE(std::filesystem::exists(path)) << c.item;
        // A name in quotes that reads like one is a name, and a number with those
        // letters inside no value of that kind.
        OrEngineText::WriteResultLines(path, {"\"INF\",\"NAN\",1E308,INFO,:"});
        EXPECT_EQ(ReadTextLines(path), std::vector<std::string>{"\"INF\",\"NAN\",1E308,INFO,:"});
    }
}

}  // namespace

namespace {

// The text written straight into the file's bytes is the text of the lines formed and
// then added (AddResultLine), byte for byte, also with names outside ASCII.
TEST_F(OrEngineTextTest, TheResultTextWritesWhatTheLinesWould) {
    using namespace OrEngineText;
    const std::array<long double, 3> values = {0.1L, -2.5e-7L, 123456789012345.678L};
    const std::array<double, 2> doubles = {1.0 / 3.0, 0};
    std::string expected;
    const std::string path = Dir + "r.CSV";
    AddResultLine(expected, path, 1, GermHeader);
    for (int d = 0; d < 300; ++d) {
        std::string line;
        AddItem(line, DateText(40330 + d));
        AddItem(line, CommaItem("菌レース R-" + std::to_string(d)));
        AddItem(line, IntText(-d * 1000003LL));
        AddNum(line, d / 7.0L);
        AddItems(line, values);
        for (const double v : doubles) AddNum(line, v);
        line += ":";
        AddResultLine(expected, path, static_cast<std::size_t>(d + 2), line);
    }
    TResultText text(path);
    text.Line(GermHeader);
    for (int d = 0; d < 300; ++d) {
        text.Date(40330 + d);
        text.Item(CommaItem("菌レース R-" + std::to_string(d)));
        text.Int(-d * 1000003LL);
        text.Num(d / 7.0L);
        text.Nums(values);
        text.Nums(doubles);
        text.EndLine(":");
    }
    text.Write();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              expected);
}

TEST_F(OrEngineTextTest, TheResultTextStopsAtAValueThatIsNotFinite) {
    using namespace OrEngineText;
    const std::string path = Dir + "n.CSV";
    const long double inf = std::numeric_limits<long double>::infinity();
    for (const long double bad : {inf, -inf, std::numeric_limits<long double>::quiet_NaN()}) {
        TResultText text(path);
        text.Line("日付,値");
        text.Num(1.5L);
        try {
            text.Num(bad);
            ADD_FAILURE() << "accepted";
        } catch (const EWynError& e) {
            EXPECT_EQ(std::string(e.what()), "計算結果に数値でない値 " + FloatToStr(bad) +
                                                 " が出たため計算を中止しました（" + path +
                                                 " の 2 行目）");
        }
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    TResultText names(path);
    EXPECT_THROW(names.Item("NAN"), EWynError);  // as CheckResultLine reads the line
    names.Item("\"INF\"");
    names.Item("INFO");
    names.EndLine(":");
    names.Write();
    EXPECT_EQ(ReadTextLines(path), std::vector<std::string>{"\"INF\",INFO,:"});
}

}  // namespace
