// Calibration on the sample: twin experiments (observations made by an ordinary run of
// known values, without and with noise) recover the values from the base set's start;
// the saved data set runs, by the ordinary run path, to the values the fit reported;
// bad bounds are refused before anything is written.
#include "FitSample.h"
#include "OrCalibrate.h"
#include "OrEnvPa.h"
#include "OrStumPa.h"
#include "WynError.h"
#include "WynFormat.h"

#include <cmath>
#include <fstream>
#include <random>

namespace {

const std::string Field = "同質遺伝子系統:総合計";
std::string LineTotal(const std::string& line) {
    return "同質遺伝子系統:" + line + "、 いもち病菌レース:合計";
}

// Observations from the truth's tables: the field's 5 mm count every `step` days from
// the 21st day, two lines' every ten days from the 31st; `noise` is the relative
// standard deviation of a normal error (seeded).
std::string TwinObservations(const TFitTables& truth, double noise, std::size_t step = 7) {
    std::mt19937 random(20260615);
    std::normal_distribution<double> normal(0.0, 1.0);
    const auto value = [&](long double v) {
        const long double noisy = noise > 0 ? v * (1 + noise * normal(random)) : v;
        return FloatToStr(std::max(0.0L, noisy));
    };
    const std::vector<double>& dates = truth.Lesions5mm.front().Dates;
    std::string text = "date,line,race,lesions_5mm\n";
    for (std::size_t d = 20; d < dates.size(); d += step)
        text += FormatDateTime("yyyy-mm-dd", dates[d]) + ",,," +
                value(TableValue(truth.Lesions5mm, Field, d)) + "\n";
    for (const std::string line : {"L1-Pia", "L2-Pii"})
        for (std::size_t d = 30; d < dates.size(); d += 10)
            text += FormatDateTime("yyyy/mm/dd", dates[d]) + "," + line + ",," +
                    value(TableValue(truth.Lesions5mm, LineTotal(line), d)) + "\n";
    return text;
}

class CalibrateSample : public FitSample {
protected:
    TCalibrateRequest Request(const std::string& observed, const std::string& out) {
        const std::string path = Dir + "observed.csv";
        std::ofstream(path, std::ios::binary) << observed;
        TCalibrateRequest r;
        r.ExecTitle = "サンプル実行";
        r.ObservedPath = path;
        r.Fits = {"h-diff=100:3000", "lesions:R-A=1:12"};
        r.Job.OutFolder = Dir + out;
        return r;
    }
};

}  // namespace

TEST_F(CalibrateSample, TwinExperimentRecoversTheValuesAndTheSavedSetRunsToThem) {
    // Truth: h-diff 1000 and 6 initial lesions of R-A; the base set has 300 and 3.
    const TFitTables truth = OrdinaryRun({"h-diff=1000", "lesions:R-A=6"}, "真値");
    TCalibrateRequest request = Request(TwinObservations(truth, 0), "fit");
    request.Job.SaveAs = "合わせた実行";
    TCalibration c(*Manage, request);
    EXPECT_EQ(c.Keys()[0].Start, 300.0);
    EXPECT_EQ(c.Keys()[1].Start, 3.0);
    c.Run();
    const TFitResult& r = c.Result();
    const std::vector<std::string> best = c.ValueTexts(r.Best);
    // Within 8 % of the horizontal diffusion and 5 % of the lesions.
    EXPECT_NEAR(StrToFloat(best[0]), 1000.0L, 80.0L);
    EXPECT_NEAR(StrToFloat(best[1]), 6.0L, 0.3L);
    EXPECT_GT(r.StartValue, 20.0);
    EXPECT_LT(r.BestValue, r.StartValue / 50);
    EXPECT_LE(r.Runs, request.Job.Options.MaxRuns);

    const std::vector<std::string> files = c.WriteOutputs();
    EXPECT_EQ(files.size(), 4u);
    const std::vector<std::string> evaluations = ReadTextLines(Dir + "fit/evaluations.csv");
    EXPECT_EQ(evaluations.size(), static_cast<std::size_t>(r.Runs) + 1);
    EXPECT_EQ(evaluations[0], "run,h-diff,lesions:R-A,rmse");
    EXPECT_EQ(evaluations[1].substr(0, 10), "1,300.0,3,");
    EXPECT_EQ(ReadTextLines(Dir + "fit/observed_vs_simulated.csv").size(),
              c.Observations().size() + 1);

    // The saved set: its own cultivation and rice-hill sets with the fitted values, and
    // an ordinary run of it gives the values the fit reported, on every observation.
    EXPECT_EQ(c.SaveFitted(), "合わせた実行");
    TExecParams exec(*Manage);
    exec.LoadFromFile(Manage->ExecFileName("合わせた実行"));
    EXPECT_EQ(exec.EnvTitle, "合わせた実行");
    EXPECT_EQ(exec.StumpTitle, "合わせた実行");
    TEnvParams env(*Manage);
    env.LoadFromFile(Manage->EnvFileName("合わせた実行"));
    EXPECT_EQ(env.HorizontalDiffusion(), StrToFloat(best[0]));
    const TFitTables saved = RunTitle("合わせた実行");
    const std::vector<long double>& reported = c.BestValues();
    for (std::size_t i = 0; i < c.Observations().size(); ++i) {
        const long double v =
            SimulatedValue(saved, c.Observations()[i], {"L1-Pia", "L2-Pii", "L3-Pik", "L4-Pi+"});
        EXPECT_NEAR(v, reported[i], 1e-9L * std::max(1.0L, v));
    }
}

TEST_F(CalibrateSample, TwinExperimentWithNoiseStaysNearTheValues) {
    const TFitTables truth = OrdinaryRun({"h-diff=1000", "lesions:R-A=6"}, "真値");
    // The local search alone may stop in one of the small dips the day steps of the
    // engine make; the global one, refined, comes at least as close as the truth does.
    for (const TFitAlgorithm a : {TFitAlgorithm::Crs2}) {
        SCOPED_TRACE(FitAlgorithmName(a));
        TCalibrateRequest request =
            Request(TwinObservations(truth, 0.05, 2), "noisy-" + FitAlgorithmName(a));
        request.Job.Options.Algorithm = a;
        TCalibration c(*Manage, request);
        c.Run();
        const std::vector<std::string> best = c.ValueTexts(c.Result().Best);
        // The truth's distance from the noisy counts: the fit comes at least as close.
        std::vector<long double> observed, exact;
        for (const TObservation& o : c.Observations()) {
            observed.push_back(o.Value);
            exact.push_back(SimulatedValue(truth, o, {"L1-Pia", "L2-Pii", "L3-Pik", "L4-Pi+"}));
        }
        EXPECT_LE(c.Result().BestValue, FitMetricValue(TFitMetric::Rmse, observed, exact) * 1.02);
        // 5 % noise on every count: within 10 % of each value.
        EXPECT_NEAR(StrToFloat(best[0]), 1000.0L, 100.0L);
        EXPECT_NEAR(StrToFloat(best[1]), 6.0L, 0.6L);
        EXPECT_LT(c.Result().BestValue, c.Result().StartValue / 10);
    }
}

TEST_F(CalibrateSample, BadBoundsAreRefusedBeforeAnythingIsWritten) {
    const std::string observed = "date,lesions_5mm\n2010-07-10,5\n";
    const struct {
        std::vector<std::string> Fits;
        std::string Expected;
    } cases[] = {
        {{"h-diff=3000:100"}, "h-diff の下限 3000 が上限 100 より小さくありません"},
        {{"h-diff=500:500"}, "h-diff の下限 500 が上限 500 より小さくありません"},
        {{"h-diff=0:100"}, "h-diff の値 0 は範囲外です"},
        {{"h-diff=1:200000"}, "h-diff の値 200000 は範囲外です"},
        {{"h-diff=1.25:100"}, "小数第1位までしか保存できません"},
        {{"h-diff=a:100"}, "h-diff の値 a は数値ではありません"},
        {{"start=06/01:07/01"}, "start は数の項目ではないため --fit にできません"},
        {{"days=10:20"}, "days (計算日数) は観測日の範囲を変えるため --fit にできません"},
        {{"nosuch=1:2"}, "不明な項目です: nosuch"},
        {{"h-diff=1"}, "--fit は 項目=下限:上限 の形で指定します: h-diff=1"},
        {{"h-diff=1:2:3"}, "--fit は 項目=下限:上限 の形で指定します"},
        {{"h-diff=1:2", "水平拡散係数=3:4"}, "同じ値を変えます"},
        {{"lesions:R-Z=1:2"}, "レース R-Z はありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        TCalibrateRequest request = Request(observed, "out");
        request.Fits = c.Fits;
        request.Job.SaveAs = "新しい実行";
        try {
            TCalibration calibration(*Manage, request);
            ADD_FAILURE() << "accepted";
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Expected), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(Dir + "out"));
        EXPECT_FALSE(std::filesystem::exists(Manage->ExecFileName("新しい実行")));
    }
    // An output folder with files in it and a title that exists are refused too.
    std::filesystem::create_directories(Dir + "full");
    std::ofstream(Dir + "full/result.json") << "{}";
    TCalibrateRequest full = Request(observed, "full");
    EXPECT_THROW(TCalibration(*Manage, full), EWynError);
    TCalibrateRequest taken = Request(observed, "out");
    taken.Job.SaveAs = "サンプル実行";
    EXPECT_THROW(TCalibration(*Manage, taken), EWynError);
    EXPECT_FALSE(std::filesystem::exists(Dir + "out"));
}
