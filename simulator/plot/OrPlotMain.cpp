// kevranot-plot: the chart helper of the batch command. Reads a chart (JSON, the
// README's "Charts") from a file or standard input and draws it into a PNG or SVG file
// without a display.
//
//   kevranot-plot OUTPUT.png|OUTPUT.svg [CHART.json|-]
//
// Exit status 0 when the file was written, 1 when the chart could not be read or drawn
// (message on the error stream), 2 on a usage error.
#include <QApplication>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "OrChartSpec.h"
#include "OrPlotDraw.h"
#include "WynError.h"
#include "WynFunc.h"

namespace {

std::string ReadAll(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr,
                     "使い方: kevranot-plot OUTPUT.png|OUTPUT.svg [CHART.json|-]\n"
                     "（グラフの指定 JSON をファイルか標準入力から読み、PNG か SVG に描きます）\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::string output = argv[1];
    const std::string input = argc == 3 ? argv[2] : "-";
    // No display is needed, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Notes of the platform (no runtime folder and the like) are not the user's concern.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    try {
        std::string text;
        if (input == "-") {
            text = ReadAll(std::cin);
        } else {
            if (!FileExists(input))
                throw EWynError("グラフの指定 " + input + " ファイルが見つかりません");
            std::ifstream in(input, std::ios::binary);
            if (!in) throw EWynError("グラフの指定 " + input + " を開けません");
            text = ReadAll(in);
        }
        const TChartSpec chart = ChartFromJson(text, input == "-" ? "（標準入力）" : input);
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        DrawChartFile(chart, output);
    } catch (const EWynError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "グラフを描けません: %s\n", e.what());
        return 1;
    }
    return 0;
}
