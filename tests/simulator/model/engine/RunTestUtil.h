/*
 * Writes the condition files of a small simulation run into the EngineTest temporary folder and
 * records what a presenter is asked to show. RunTest builds the weather, growth, environment,
 * stump and inherit files, and the exec file that names them by the titles "w", "g", "e" and "s".
 * Each file is saved under the path Manage gives for its title. WriteAll writes them in that order
 * with the default values. Lines must be set, as SetUp does, before WriteStump, because both the
 * inherit set and the stump set are built from them.
 */
#pragma once
// Condition files of small runs on disk, and a presenter that records what it is asked.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestUtil.h"
#include "OrEnvPa.h"
#include "OrExecPa.h"
#include "OrGrowPa.h"
#include "OrInheri.h"
#include "OrPresent.h"
#include "OrStumPa.h"
#include "OrWeath.h"
#include "WynText.h"

namespace enginetest {

// Each override appends one line naming the call and its main arguments, so a test can compare the
// whole sequence. Table and graph paths are cut to their file name, but OpenDocument keeps the
// full path.
struct RecordingPresenter : TResultPresenter {
    std::vector<std::string> Calls;
    void ShowMessage(const std::string& text) override { Calls.push_back("message " + text); }
    void ShowTable(const std::string& path, const std::string& title, int decimals) override {
        Calls.push_back("table " + std::filesystem::path(path).filename().string() + " " + title +
                        " " + std::to_string(decimals));
    }
    void PrintTable(const std::string& heading, const std::string&, const std::string&,
                    int decimals) override {
        Calls.push_back("print " + heading + " " + std::to_string(decimals));
    }
    void PrintConditions(const std::vector<std::string>& lines, const std::string& title) override {
        Calls.push_back("conditions " + title + " " + std::to_string(lines.size()));
    }
    void ShowGraph(const std::string& path) override {
        Calls.push_back("graph " + std::filesystem::path(path).filename().string());
    }
    void OpenDocument(const std::string& path) override { Calls.push_back("open " + path); }
};

// One line of a race's per-line values.
struct LineSpec {
    std::string Name;
    std::int32_t Value;
    long double Lesions;  // initial lesions of race 0
};

class RunTest : public EngineTest {
public:
    // Seven days from 7/1 at 26 degrees, wind 0, dry; leaf start age 5.6 (one leaf of
    // 10 cm2); lines L1 and L2 with race R1 on leaf 6 of L1.
    void SetUp() override {
        EngineTest::SetUp();
        // L1 carries the line value 1 and 10 initial lesions of race 0; L2 carries the value 2 and
        // none.
        Lines = {{"L1", 1, 10}, {"L2", 2, 0}};
    }

    // The days run from `first` to first + days - 1, with all eight periods at one temperature.
    // The set is kept in Weather so that a test can change it and save it again with SaveWeather.
    void WriteWeather(double first, int days, long double temperature) {
        TWeather w(*Manage);
        w.SetStartDate(first);
        w.SetEndDate(first + days - 1);
        w.GenerateDays();
        for (int d = 0; d < days; ++d) {
            w.SetCurrentDate(first + d);
            for (int p = 0; p < 8; ++p) w.SetTemperature(p, temperature);
        }
        Weather = std::make_unique<TWeather>(std::move(w));
        SaveWeather();
    }
    void SaveWeather() { Weather->SaveToFile(Manage->WeatherFileName("w")); }

    void WriteGrow(long double startAge = 5.6L, int leafCount = 1) {
        TGrowParams g;
        g.StartLeafAge = startAge;
        g.LeafCount = leafCount;
        // All 15 leaves get the same interval (100) and area (10), whatever leafCount is.
        for (int i = 0; i < 15; ++i) {
            g.SetLeafInterval(i, 100);
            g.SetLeafArea(i, 10);
        }
        g.SaveToFile(Manage->GrowFileName("g"));
    }

    void WriteEnv() {
        TEnvParams e(*Manage);
        e.LeafCount = 1;
        e.FertilizerLevel = 1;
        e.SetInfectableDays(40);
        e.SetVerticalDiffusion(3);
        e.SetHorizontalDiffusion(2);
        for (int i = 0; i < 15; ++i) e.SetSusceptibility(i, 1);
        e.SaveToFile(Manage->EnvFileName("e"));
    }

    // Races R1.. with the given infection dates; race 0 carries the lesions of Lines.
    void WriteStump(const std::vector<std::pair<std::string, double>>& races,
                    std::uint8_t infectionLeaf = 6, std::uint8_t dynamicsKind = 4,
                    const std::string& title = "s", const std::string& inheritTitle = "i") {
        TInherit inherit;
        for (const LineSpec& l : Lines) inherit.Lines.push_back({l.Name, l.Value});
        for (const auto& race : races) {
            std::vector<std::string> row{race.first};
            // Each race row is the race name followed by "1" for every line, so every race carries
            // every line. With L1 and L2, the row for R1 reads "R1,1,1".
            row.resize(Lines.size() + 1, "1");
            inherit.RaceRows.push_back(JoinCommaText(row));
        }
        inherit.RebuildRaceNames();
        inherit.SaveToFile(Manage->InheritFileName(inheritTitle));

        TStumpParams s(*Manage);
        s.InheritTitle = inheritTitle;
        for (std::size_t l = 0; l < Lines.size(); ++l) {
            s.SetLineName(static_cast<int>(l), Lines[l].Name);
            s.SetAreaRatio(static_cast<int>(l), 100);
            s.SetDynamicsKind(static_cast<int>(l), dynamicsKind);
        }
        for (std::size_t r = 0; r < races.size(); ++r) {
            const int ri = static_cast<int>(r);
            s.AddRace();
            s.SetRaceName(ri, races[r].first);
            s.SetInfectionDate(ri, races[r].second);
            s.SetInfectionLeaf(ri, infectionLeaf);
            for (std::size_t l = 0; l < Lines.size(); ++l) {
                const int li = static_cast<int>(l);
                // Only the first race gets the lesions of Lines; every later race starts with 0 on
                // each line.
                s.SetLesionCount(li, ri, r == 0 ? Lines[l].Lesions : 0);
                s.SetDistributionSelf(li, ri, 1.3L);
                s.SetDistributionOther(li, ri, 0.7L);
                s.SetStabilizing(li, ri, 1);
            }
        }
        s.SaveToFile(Manage->StumpFileName(title));
    }

    void WriteAll(int days = 7) {
        // Ten days of weather from 7/1, so runs of up to 10 days find weather for each day.
        WriteWeather(Date(7, 1), 10, 26);
        WriteGrow();
        WriteEnv();
        WriteStump({{"R1", Date(7, 1)}});
        WriteExec(days);
    }

    void WriteExec(int days, const std::string& title = "run") {
        Exec = std::make_unique<TExecParams>(*Manage);
        Exec->StartDate = Date(7, 1);
        Exec->Days = days;
        Exec->WeatherTitle = "w";
        Exec->EnvTitle = "e";
        Exec->GrowTitle = "g";
        Exec->StumpTitle = "s";
        // The result folder of the title is created before the exec file is saved.
        std::filesystem::create_directories(Manage->ResultFolderName(title));
        Exec->SaveToFile(Manage->ExecFileName(title));
        Exec->Title = title;
    }

    // Replaces item `item` of line 2 of a condition file (items of plain numbers).
    static void PatchItem(const std::string& path, std::size_t item, const std::string& value) {
        std::vector<std::string> lines = ReadTextLines(path);
        std::vector<std::string> items;
        std::stringstream ss(lines.at(1));
        std::string it;
        while (std::getline(ss, it, ',')) items.push_back(it);
        items.at(item) = value;
        std::string joined;
        for (std::size_t i = 0; i < items.size(); ++i) joined += (i ? "," : "") + items[i];
        lines[1] = joined;
        WriteTextLines(path, lines);
    }

    // Always the folder of "run", the default title of WriteExec.
    std::string ResultDir() const { return Manage->ResultFolderName("run") + "/"; }
    std::vector<std::string> Result(const std::string& name) const {
        return ReadTextLines(ResultDir() + name);
    }

    std::vector<LineSpec> Lines;
    std::unique_ptr<TWeather> Weather;
    std::unique_ptr<TExecParams> Exec;
};

}  // namespace enginetest
