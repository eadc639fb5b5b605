// The writer of the result files: a value that is not finite stops the run with a
// message instead of being written.
#include <gtest/gtest.h>

#include <filesystem>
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
