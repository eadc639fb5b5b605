// The charts of the batch command: their JSON text, the helper kevranot-plot that draws
// them, and the batch command itself, which links no window library.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliTestUtil.h"
#include "OrChartSpec.h"
#include "OrCliPlot.h"
#include "WynError.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {

// Builds a series by moving in its name and x and y values; every other field of TChartSeries
// keeps the value it is constructed with.
TChartSeries Series(std::string name, std::vector<double> x, std::vector<double> y) {
    TChartSeries s;
    s.Name = std::move(name);
    s.X = std::move(x);
    s.Y = std::move(y);
    return s;
}

// Two date-scaled series of different lengths (3 and 2 points) with values such as 1e-300 and
// -0.25, which the JSON round trip must give back exactly because ExpectSame compares the vectors
// with ==.
TChartSpec LineChart() {
    TChartSpec c;
    c.Type = TChartType::Line;
    c.Title = "病斑数5mm累計";
    c.XTitle = "日付";
    c.YTitle = "病斑数";
    c.XScale = TChartScale::Date;
    c.Series = {Series("実行-1 (h-diff=300)", {40330, 40331, 40332}, {0, 1.5, 1e-300}),
                Series("実行-2", {40330, 40331}, {2, -0.25})};
    return c;
}

// The categories give the bars their x positions, so each series has an empty X and one y per
// category (three here). The fixed size of 800 by 600 is what the helper test reads back from the
// PNG header.
TChartSpec BarChart() {
    TChartSpec c;
    c.Type = TChartType::Bar;
    c.Title = "系統ごとの病斑数";
    c.XTitle = "系統";
    c.YTitle = "5mm病斑数";
    c.Categories = {"L1-Pia", "L2-Pii", "総合計"};
    c.YMin = 0;
    c.YMax = 50;
    c.Width = 800;
    c.Height = 600;
    // R-B's 40.5 stays inside the fixed y range of 0 to 50.
    c.Series = {Series("R-A", {}, {1, 2, 3}), Series("R-B", {}, {4, 0, 40.5})};
    return c;
}

// A page of three charts: observations as points with a curve over dates, labelled
// points with intervals of x, bars with intervals.
TChartSpec Page() {
    // The first panel is a copy of LineChart whose first series is drawn as points; the helper
    // test looks for these as black fills.
    TChartSpec observed = LineChart();
    observed.Title = "L1-Pia lesions_5mm";
    observed.Series[0].Points = true;
    // No Type is set here, so this panel has the type a default TChartSpec holds, and its x axis
    // is fixed to the range 0 to 12.5.
    TChartSpec morris;
    morris.Title = "Morris 法 μ* と σ";
    morris.XMin = 0;
    morris.XMax = 12.5;
    TChartSeries key;
    // A single labelled point at (10, 4) with an x interval from 7.5 to 11. XLow and XHigh are
    // given together with one value per point, as validation requires both ends as a pair.
    key.Name = key.Label = "h-diff";
    key.Points = true;
    key.X = {10};
    key.Y = {4};
    key.XLow = {7.5};
    key.XHigh = {11};
    morris.Series = {key};
    TChartSpec sobol = BarChart();
    sobol.Title = "Sobol 指数";
    // Only the first bar series gets intervals, one low and one high per category, so a chart may
    // mix series with and without intervals.
    sobol.Series[0].YLow = {0.5, 1.5, 2.5};
    sobol.Series[0].YHigh = {1.5, 2.5, 3.5};
    // The page gives no size of its own; its three panels lay out two to a row, giving two rows of
    // 560 pixels under a 60-pixel title (1600 by 1180).
    TChartSpec page;
    page.Title = "校正の結果";
    page.Panels = {observed, morris, sobol};
    return page;
}

// Compares field by field and recurses into the panels. ASSERT_EQ on a count mismatch returns only
// from this helper, so its element checks are skipped but the calling test goes on.
void ExpectSame(const TChartSpec& a, const TChartSpec& b) {
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.XTitle, b.XTitle);
    EXPECT_EQ(a.YTitle, b.YTitle);
    EXPECT_EQ(a.XScale, b.XScale);
    EXPECT_EQ(a.Categories, b.Categories);
    EXPECT_EQ(a.YMin, b.YMin);
    EXPECT_EQ(a.YMax, b.YMax);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    ASSERT_EQ(a.Series.size(), b.Series.size());
    for (std::size_t i = 0; i < a.Series.size(); ++i) {
        EXPECT_EQ(a.Series[i].Name, b.Series[i].Name);
        EXPECT_EQ(a.Series[i].X, b.Series[i].X);  // every value exactly
        EXPECT_EQ(a.Series[i].Y, b.Series[i].Y);
        EXPECT_EQ(a.Series[i].Points, b.Series[i].Points);
        EXPECT_EQ(a.Series[i].Label, b.Series[i].Label);
        EXPECT_EQ(a.Series[i].YLow, b.Series[i].YLow);
        EXPECT_EQ(a.Series[i].YHigh, b.Series[i].YHigh);
        EXPECT_EQ(a.Series[i].XLow, b.Series[i].XLow);
        EXPECT_EQ(a.Series[i].XHigh, b.Series[i].XHigh);
    }
    EXPECT_EQ(a.XMin, b.XMin);
    EXPECT_EQ(a.XMax, b.XMax);
    ASSERT_EQ(a.Panels.size(), b.Panels.size());
    for (std::size_t i = 0; i < a.Panels.size(); ++i) ExpectSame(a.Panels[i], b.Panels[i]);
}

}  // namespace

// The second argument of ChartFromJson is the name that error messages use for the source;
// WhatIsMissingOrWrongIsNamed shows it as "f.json".
TEST(OrChartSpec, TheJsonTextGivesTheSameChartBack) {
    for (const TChartSpec& chart : {LineChart(), BarChart(), Page()})
        ExpectSame(ChartFromJson(ChartToJson(chart), "t"), chart);
    // a page's size: two charts in a row, 560 pixels per row
    EXPECT_EQ(ChartWidth(Page()), 1600);
    EXPECT_EQ(ChartHeight(Page()), 60 + 560 * 2);
    // With a single panel in its row, the width drops from 1600 to 1100, and the height is the
    // title plus one row: 60 + 560 = 620.
    TChartSpec one = Page();
    one.Panels.resize(1);
    EXPECT_EQ(ChartWidth(one), 1100);
    EXPECT_EQ(ChartHeight(one), 60 + 560);
    // As the README shows it, written by hand.
    const TChartSpec read = ChartFromJson(
        R"({"type":"line","title":"T","x":{"title":"X","scale":"number"},"y":{"title":"Y"},)"
        R"("series":[{"name":"a","x":[1,2],"y":[3,4]}]})",
        "t");
    EXPECT_EQ(read.XScale, TChartScale::Number);
    EXPECT_EQ(read.Series[0].Y, (std::vector<double>{3, 4}));
    // A chart that gives no width or height in its JSON gets 1500 by 700.
    EXPECT_EQ(ChartWidth(read), 1500);
    EXPECT_EQ(ChartHeight(read), 700);
    TChartSpec many = read;
    many.Series.resize(30);
    // With 30 series the height becomes 120 + 720 = 840, above the default 700, so a long legend
    // makes the chart taller.
    EXPECT_EQ(ChartHeight(many), 120 + 24 * 30);  // a legend line per series

    // A NaN y value is refused on writing as well: ChartToJson throws EWynError rather than
    // producing text that the reader would reject.
    TChartSpec bad = LineChart();
    bad.Series[0].Y[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(ChartToJson(bad), EWynError);
}

// Each case pairs an input with the whole message expected for it; the source name "f.json" passed
// to ChartFromJson appears in every message.
TEST(OrChartSpec, WhatIsMissingOrWrongIsNamed) {
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {"{", "グラフの指定 f.json を JSON として読めません（2 バイト目）"},
        {"[]", "グラフの指定 f.json の 全体 はオブジェクトではありません"},
        {R"({"series":[]})", "グラフの指定 f.json の type がありません"},
        {R"({"type":"pie","series":[]})",
         "グラフの指定 f.json の type は line か bar か panels です: pie"},
        {R"({"type":"panels","panels":[]})",
         "グラフの指定 f.json の panels （グラフの並び）がありません"},
        {R"({"type":"panels","panels":[{"type":"panels","panels":[]}]})",
         "グラフの指定 f.json の panels[0].type は line か bar です: panels"},
        {R"({"type":"panels","panels":[{"type":"line","series":[{"x":[1],"y":[]}]}]})",
         "グラフの指定 f.json の panels[0].series[0] の x (1 個) と y (0 個) の数が違います"},
        {R"({"type":"line","series":[{"x":[1],"y":[1],"points":1}]})",
         "グラフの指定 f.json の series[0].points は true か false です"},
        {R"({"type":"line","series":[{"x":[1,2],"y":[1,2],"ylow":[0],"yhigh":[3]}]})",
         "グラフの指定 f.json の series[0].ylow は値ごとに 1 個 (2 個) です: 1 個あります"},
        {R"({"type":"line","series":[{"x":[1],"y":[1],"xlow":[0]}]})",
         "グラフの指定 f.json の series[0] の区間は下端と上端が対です"},
        {R"({"type":"line","x":{"min":2,"max":1},"series":[]})",
         "グラフの指定 f.json の x.min が x.max 以上です"},
        {R"({"type":"line"})", "グラフの指定 f.json の series （系列の並び）がありません"},
        {R"({"type":"line","x":{"scale":"log"},"series":[]})",
         "グラフの指定 f.json の x.scale は number か date です: log"},
        {R"({"type":"line","series":[{"name":"a","x":[1],"y":[1,2]}]})",
         "グラフの指定 f.json の series[0] の x (1 個) と y (2 個) の数が違います"},
        {R"({"type":"line","series":[{"name":"a","x":[1],"y":["1"]}]})",
         "グラフの指定 f.json の series[0].y に数でない値があります"},
        {R"({"type":"line","series":[{"name":3,"x":[],"y":[]}]})",
         "グラフの指定 f.json の series[0].name は文字列ではありません"},
        {R"({"type":"bar","series":[]})",
         "グラフの指定 f.json の x.categories （棒グラフの項目名の並び）がありません"},
        {R"({"type":"bar","x":{"categories":["a","b"]},"series":[{"y":[1]}]})",
         "グラフの指定 f.json の series[0] の y は項目ごとに 1 個 (2 個) です: 1 個あります"},
        {R"({"type":"line","width":50,"series":[]})",
         "グラフの指定 f.json の width は 100 から 10000 の整数です"},
        {R"({"type":"line","height":700.5,"series":[]})",
         "グラフの指定 f.json の height は 100 から 10000 の整数です"},
        {R"({"type":"line","y":{"min":5,"max":5},"series":[]})",
         "グラフの指定 f.json の y.min が y.max 以上です"},
    };
    // ADD_FAILURE records an accepted input without leaving the loop, and EXPECT_STREQ compares
    // the entire message, so any change of wording fails the case.
    for (const auto& c : cases) {
        try {
            ChartFromJson(c.json, "f.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const EWynError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.json;
        }
    }
}

// readelf -d lists the shared libraries the executable depends on as NEEDED entries. Requiring at
// least one such entry first keeps the libQt check from passing on empty or failed output.
TEST(OrChart, TheBatchCommandLinksNoWindowLibrary) {
    const TResult needed = RunCommand(std::string("readelf -d '") + KEV_CLI_EXE + "'");
    ASSERT_EQ(needed.Status, 0) << needed.Out;
    ASSERT_TRUE(Contains(needed.Out, "(NEEDED)")) << needed.Out;
    EXPECT_FALSE(Contains(needed.Out, "libQt")) << needed.Out;
}

// FindChartHelper returns an empty string when the folder holds no helper. DrawChart must then
// throw before writing, and its message must name the folder that was searched.
TEST(OrChart, WithoutTheHelperNothingIsDrawnAndTheMessageSaysWhere) {
    TCliEnvironment env = Environment();
    EXPECT_EQ(FindChartHelper("/nonexistent-kevcli/"), "");
    try {
        DrawChart(env, LineChart(), "/tmp/x.png");
        ADD_FAILURE() << "drawn without a helper";
    } catch (const EWynError& e) {
        EXPECT_TRUE(Contains(e.what(),
                             "この kevranot-cli はグラフを描けません（グラフを描く "
                             "kevranot-plot が /nonexistent-kevcli/ にありません"))
            << e.what();
    }
}

#if KEV_CLI_CAN_PLOT
// Each test process gets its own temporary folder named after its pid, which is emptied first and
// removed afterwards. The helper is looked up beside the CLI executable, and each test asserts
// that it was found before drawing.
class OrChartHelper : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = (fs::temp_directory_path() / ("kevplot-" + std::to_string(getpid()))).string() + "/";
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Env.ExecutableDir = fs::path(KEV_CLI_EXE).parent_path().string() + "/";
        Env.ChartHelper = FindChartHelper(Env.ExecutableDir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    // Reads a big-endian 32-bit number. Each byte is cast to unsigned char first so that bytes of
    // 0x80 and above do not sign-extend. In a PNG the width is at offset 16 and the height at
    // offset 20, after the 8-byte signature and the header chunk's length and type.
    static std::uint32_t Be32(const std::string& bytes, std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    }
    // The texts of a drawing joined (a text is split where its script changes).
    static std::string SvgTexts(const std::string& svg) {
        // Keeps only the characters outside tags and drops newlines, so
        // "<text>L1-</text><text>Pia</text>" gives "L1-Pia".
        std::string texts;
        bool inside = false;
        for (const char c : svg) {
            if (c == '<') inside = true;
            if (!inside && c != '\n') texts.push_back(c);
            if (c == '>') inside = false;
        }
        return texts;
    }
    std::string Dir;
    TCliEnvironment Env = Environment();
};

// Draws the bar chart to PNG and SVG and the line chart to SVG. The ".SVG" in upper case is
// accepted like ".svg".
TEST_F(OrChartHelper, BarAndLineChartsAsPngAndSvg) {
    ASSERT_NE(Env.ChartHelper, "") << "kevranot-plot beside " << KEV_CLI_EXE;
    DrawChart(Env, BarChart(), Dir + "bars.png");
    const std::string png = ReadBytes(Dir + "bars.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(Be32(png, 16), 800u);  // the size asked for
    EXPECT_EQ(Be32(png, 20), 600u);

    DrawChart(Env, BarChart(), Dir + "bars.SVG");
    const std::string bars = ReadBytes(Dir + "bars.SVG");
    for (const char* text : {"系統ごとの病斑数", "L1-Pia", "総合計", "R-A", "R-B", "5mm病斑数"})
        EXPECT_TRUE(Contains(SvgTexts(bars), text)) << text;
    for (const char* colour : {"#1f77b4", "#ff7f0e"})
        EXPECT_TRUE(Contains(bars, std::string("fill=\"") + colour + "\"")) << colour;
    // A third colour would mean the drawing gave colours to more series than there are.
    EXPECT_FALSE(Contains(bars, "#2ca02c"));  // a third colour for two series

    DrawChart(Env, LineChart(), Dir + "lines.svg");
    const std::string lines = ReadBytes(Dir + "lines.svg");
    for (const char* text : {"実行-1 (h-diff=300)", "実行-2", "日付"})
        EXPECT_TRUE(Contains(SvgTexts(lines), text)) << text;
    // dates on the x axis: 2010/06/01 is the value 40330
    EXPECT_TRUE(Contains(lines, ">06/01<")) << "no date labels";
    for (const char* colour : {"#1f77b4", "#ff7f0e"})
        EXPECT_TRUE(Contains(lines, std::string("stroke=\"") + colour + "\"")) << colour;
}

TEST_F(OrChartHelper, APageOfChartsWithPointsAndIntervals) {
    ASSERT_NE(Env.ChartHelper, "");
    DrawChart(Env, Page(), Dir + "page.png");
    const std::string png = ReadBytes(Dir + "page.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(Be32(png, 16), 1600u);  // two charts in a row, two rows
    // 1180 = 60 + 560 * 2, the same height that ChartHeight computes for the page.
    EXPECT_EQ(Be32(png, 20), 1180u);

    DrawChart(Env, Page(), Dir + "page.svg");
    const std::string svg = ReadBytes(Dir + "page.svg");
    const std::string texts = SvgTexts(svg);
    for (const char* text :
         {"校正の結果", "L1-Pia lesions_5mm", "Sobol 指数", "h-diff", "実行-2", "L2-Pii"})
        EXPECT_TRUE(Contains(texts, text)) << text;
    // the observations as black points, the intervals as black segments
    EXPECT_TRUE(Contains(svg, "fill=\"#000000\"")) << "no black points";
    EXPECT_TRUE(Contains(svg, "stroke=\"#000000\"")) << "no intervals";
}

// Runs the helper directly: a successful draw prints nothing, no arguments gives status 2 and a
// usage text, and a bad or missing spec gives status 1 and one line naming the file, with no image
// written.
TEST_F(OrChartHelper, TheHelpersMessagesAndExitStatus) {
    ASSERT_NE(Env.ChartHelper, "");
    const std::string helper = "'" + Env.ChartHelper + "' ";
    // from standard input
    std::ofstream(Dir + "c.json") << ChartToJson(BarChart());
    // With no spec file argument, the helper reads the JSON from standard input.
    const TResult piped = RunCommand(helper + "'" + Dir + "p.png' < '" + Dir + "c.json'");
    EXPECT_EQ(piped.Status, 0) << piped.Out;
    EXPECT_EQ(piped.Out, "");  // no notes of the platform
    EXPECT_TRUE(fs::exists(Dir + "p.png"));

    const TResult usage = RunCommand(helper);
    EXPECT_EQ(usage.Status, 2);
    EXPECT_TRUE(Contains(usage.Out, "使い方: kevranot-plot")) << usage.Out;
    std::ofstream(Dir + "bad.json") << R"({"type":"line","series":[{"x":[1]}]})";
    const TResult bad = RunCommand(helper + "'" + Dir + "q.png' '" + Dir + "bad.json'");
    EXPECT_EQ(bad.Status, 1);
    EXPECT_EQ(bad.Out, "グラフの指定 " + Dir + "bad.json の series[0].y がありません\n");
    EXPECT_FALSE(fs::exists(Dir + "q.png"));
    const TResult missing = RunCommand(helper + "'" + Dir + "q.png' '" + Dir + "none.json'");
    EXPECT_EQ(missing.Status, 1);
    EXPECT_EQ(missing.Out, "グラフの指定 " + Dir + "none.json ファイルが見つかりません\n");

    // The batch command passes on what the helper says (here: the folder is not there),
    // and leaves no temporary file behind.
    try {
        DrawChart(Env, LineChart(), Dir + "no-folder/x.png");
        ADD_FAILURE() << "written into a missing folder";
    } catch (const EWynError& e) {
        EXPECT_TRUE(Contains(e.what(), Dir + "no-folder/x.png")) << e.what();
    }
    // The failed draw must not create the missing folder on its way.
    EXPECT_FALSE(fs::exists(Dir + "no-folder"));
}
#endif
