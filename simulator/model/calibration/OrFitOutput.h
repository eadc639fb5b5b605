#pragma once
// What calibration and mixture optimisation share: the parsing of their bounds and
// options, the output folder (refused when it holds files already, so that no earlier
// result is lost), its UTF-8 CSV and JSON files, and the curves of its plot.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OrFitDriver.h"

// How a search is run and where its results go, the same for both commands.
struct TFitJob {
    TFitOptions Options;
    std::string OutFolder;
    std::string SaveAs;    // empty: no data set is saved
    bool PlotSvg = false;  // the plot as SVG, otherwise PNG

    // "plot.png" or "plot.svg" in the output folder.
    std::string PlotPath() const;
};

// The search's part of result.json: algorithm, seed, most runs, runs, why it ended.
void AddSearchJson(nlohmann::ordered_json& json, const TFitOptions& options,
                   const TFitResult& result);

// A curve or a set of points of the plot: dates (days since 1899-12-30) and values.
struct TFitPlotSeries {
    std::string Label;
    bool Points = false;  // observations: points, not a line
    std::vector<double> Dates;
    std::vector<double> Values;
};

// One chart of the plot.
struct TFitPlotPanel {
    std::string Title;
    std::string ValueLabel;
    std::vector<TFitPlotSeries> Series;
};

// Checks the output folder before anything is computed: a folder that exists and is not
// empty, a path that is a file, or one whose parent cannot hold it are refused with
// EWynError. Nothing is created.
void CheckFitOutFolder(const std::string& folder);
// Creates the folder (and its parents) and gives it with its trailing separator.
std::string MakeFitOutFolder(const std::string& folder);

// Writes the lines as UTF-8 text, each ended with LF, through a temporary file.
void WriteUtf8Lines(const std::string& path, const std::vector<std::string>& lines);

// One item of a UTF-8 CSV line: quoted where it holds a comma, a quote, a line end or
// leading or trailing blanks.
std::string CsvItem(const std::string& text);
// A number as the CSV files give it ("." decimal point, 15 significant digits).
std::string CsvNumber(long double value);
std::string IsoDate(double date);

// The table of every evaluation: run, one column per parameter (the value texts the run
// was given), the value.
std::vector<std::string> EvaluationLines(const TFitResult& result,
                                         const std::vector<std::string>& names,
                                         const std::vector<std::vector<std::string>>& texts,
                                         const std::string& valueName);

// Options shared by both commands, as texts from the command line; checked here.
TFitOptions ParseFitOptions(const std::string& algorithm, const std::string& maxRuns,
                            const std::string& seed, TFitAlgorithm defaultAlgorithm);
