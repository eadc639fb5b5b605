/*
 * Creates, runs and evaluates studies that vary numeric settings of a base run, and keeps each
 * study in its own folder. InitStudy builds a design from a Morris, Saltelli or Latin hypercube
 * generator, or reads it from a given CSV, then rounds it to the value texts the files keep. It
 * writes the design CSV and a JSON definition whose id is a SHA-256 prefix of both, and LoadStudy
 * reads them back and rejects them when that id no longer matches. RunStudyPart runs one part's
 * rows on worker threads and appends one CSV line per finished row to a part file named by the id,
 * so a rerun resumes where it stopped. GatherStudyOutputs merges the part files into one column
 * per output, and StudyIndexLines and StudyPlotData compute indices from a column by the study's
 * method.
 */
#include "OrStudy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include <openssl/evp.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "OrExecPa.h"
#include "OrGaia.h"
#include "OrManage.h"
#include "OrMemoryRun.h"
#include "OrStudyIndices.h"
#include "OrVary.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#ifndef KEV_PROGRAM_VERSION
// A build without the define reports "0", and RunStudyPart refuses a study whose stored program
// version differs from this one.
#define KEV_PROGRAM_VERSION "0"
#endif

namespace fs = std::filesystem;

namespace {

// Marks an output that no part file supplied, or that could not be parsed; IndexNumber prints it
// as an empty field.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Written into every definition and checked by LoadStudy, so a JSON file of another kind is not
// read as a study.
constexpr const char* FormatName = "kevranot-study";
// Starts every part file name; GatherStudyOutputs picks part files by this prefix and a ".csv"
// ending.
constexpr const char* PartPrefix = "outputs-";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing or unreadable file becomes an EFileError naming the path, instead of an empty
    // string.
    if (!in) throw EFileError(Format("ファイル %s を読めません", {path}));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the first 8 bytes of the SHA-256 of the bytes as 16 lowercase hex digits, each byte
// split into its high and low nibble.
std::string Digest(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success; any other result is turned into an error rather than
    // yielding an id from an unfilled buffer.
    if (EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_sha256(), nullptr) != 1)
        throw EWynError("調査の識別子を計算できません");
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < 8 && i < length; ++i) {
        text += hex[md[i] >> 4];
        text += hex[md[i] & 15];
    }
    return text;
}

// A number of the indices and outputs: six significant digits of the indices, the
// outputs as FloatToStr gives them; empty for NaN.
std::string IndexNumber(double v) {
    return std::isfinite(v) ? GeneralTextByLibrary(v, 6) : std::string();
}

// The label of a setting: the editor's label, then its race and line.
std::string SettingLabel(const TVarySetting& s) {
    // Falls back to the raw key when the editor gives no label. A Name of "x:a:b" appends " a b",
    // so every colon after the first becomes a space.
    std::string label = s.Key->Labels.empty() ? s.Key->Key : s.Key->Labels[0];
    const std::size_t colon = s.Name.find(':');
    if (colon != std::string::npos) {
        std::string rest = s.Name.substr(colon + 1);
        std::replace(rest.begin(), rest.end(), ':', ' ');
        label += " " + rest;
    }
    return label;
}

// Shared by StudyId and the written definition, so the id covers exactly these fields. The id
// itself is left out because it is derived from this JSON, and InitStudy adds it only to the
// written copy.
nlohmann::json DefinitionJson(const TStudy& s) {
    nlohmann::json j;
    j["format"] = FormatName;
    j["format_version"] = StudyFormatVersion;
    j["program_version"] = s.ProgramVersion;
    j["base"] = s.Base;
    j["method"] = StudyMethodName(s.Method);
    j["n"] = s.N;
    j["levels"] = s.Levels;
    j["seed"] = s.Seed;
    j["rows"] = s.Design.Values.size();
    j["design"] = StudyDesignFileName;
    j["design_source"] = s.DesignSource;
    nlohmann::json params = nlohmann::json::array();
    for (const TStudyParam& p : s.Params)
        params.push_back({{"key", p.Name}, {"label", p.Label}, {"low", p.Low}, {"high", p.High}});
    j["params"] = params;
    j["lines"] = s.Lines;
    j["outputs"] = s.Outputs;
    return j;
}

std::string StudyId(const TStudy& s) {
    // The compact dump, a newline and the design CSV are hashed together, so a change to the
    // definition or to any design text changes the id, and with it the part file names.
    return Digest(DefinitionJson(s).dump() + "\n" + DesignCsvText(s.Design));
}

std::string PartHeader(const TStudy& s) {
    // The first line every part file must carry; ReadPart compares it byte for byte, so a changed
    // output list makes old part files unreadable for this study.
    std::string h = "row";
    for (const std::string& o : s.Outputs) h += "," + CommaItem(o);
    return h;
}

// Field columns first, then the same quantities per named line. With lines {"A"} this gives
// final_1mm … outside_share followed by final_1mm:A … outside_share:A, ten columns whose order
// RunStudyPart writes its values in.
std::vector<std::string> OutputColumns(const std::vector<std::string>& lines) {
    std::vector<std::string> columns;
    for (const std::string& q : StudyQuantities()) columns.push_back(q);
    for (const std::string& line : lines)
        for (const std::string& q : StudyQuantities()) columns.push_back(q + ":" + line);
    return columns;
}

// Every byte at or below the space character counts as blank at either end, so tabs and CR are
// stripped too.
std::string Trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return text.substr(b, e - b);
}

// One "--param KEY=LOW:HIGH".
struct TParamText {
    std::string Key;
    std::string Low, High;
};

// Splits at the first '=' and then at the first ':' after it. "k = 1:2.5" gives key "k", low "1"
// and high "2.5", while text with no '=' or no later ':' is rejected.
TParamText SplitParam(const std::string& text) {
    const std::size_t eq = text.find('=');
    const std::size_t colon = eq == std::string::npos ? eq : text.find(':', eq + 1);
    if (eq == std::string::npos || colon == std::string::npos)
        throw EWynError(Format("--param は 項目=下限:上限 の形で指定します: %s", {text}));
    return {Trimmed(text.substr(0, eq)), Trimmed(text.substr(eq + 1, colon - eq - 1)),
            Trimmed(text.substr(colon + 1))};
}

// The bounds of a numeric setting, checked against its range as "vary" checks values.
void CheckBounds(const TDMOrManage& manage, const TVarySetting& s, const TParamText& p, double& low,
                 double& high) {
    // Bounds are parsed as long double, the type the range limits are compared in, and narrowed to
    // double only after every check has passed.
    long double lo = 0, hi = 0;
    if (!TryStrToFloat(p.Low, lo) || !TryStrToFloat(p.High, hi))
        throw EWynError(Format("%s の範囲 %s:%s は数値ではありません", {s.Name, p.Low, p.High}));
    // Equal bounds are rejected as well, since a range of zero width leaves nothing to vary or
    // scale.
    if (!(lo < hi))
        throw EWynError(
            Format("%s の下限 %s は上限 %s より小さくしてください", {s.Name, p.Low, p.High}));
    const TVaryNumber n = VaryNumber(*s.Key);
    for (const long double v : {lo, hi}) {
        // With MinOpen the minimum itself is excluded: for Min 0 and MinOpen, a low of 0 is
        // refused while 0.001 passes. Each bound is then also converted to the key's value text
        // and checked as a single vary value would be.
        if (v < n.Min || (n.MinOpen && v == n.Min) || v > n.Max)
            throw EWynError(Format("%s の範囲 %s:%s は項目の範囲外です（%s）",
                                   {s.Name, p.Low, p.High, s.Key->Range}));
        CheckVaryValue(manage, s, VaryValueText(*s.Key, v));
    }
    low = static_cast<double>(lo);
    high = static_cast<double>(hi);
}

// The design's values as the keys' value texts (rounded to what the files keep), each
// checked as "vary" checks it.
void RoundDesign(const TDMOrManage& manage, const std::vector<TVarySetting>& settings,
                 const TDesignMatrix& values, TDesignTable& table) {
    // Clears both tables first, so Texts and Values always hold one row per design row, in the
    // same order.
    table.Texts.clear();
    table.Values.clear();
    for (std::size_t r = 0; r < values.size(); ++r) {
        std::vector<std::string> texts;
        std::vector<double> numbers;
        for (std::size_t i = 0; i < settings.size(); ++i) {
            // Rounding through the value text means the run later uses exactly the text stored in
            // the design file.
            const std::string text = VaryValueText(*settings[i].Key, values[r][i]);
            try {
                CheckVaryValue(manage, settings[i], text);
            } catch (const EWynError& e) {
                // The failing design row is reported 1-based, and the setting's own message is
                // kept after it.
                throw EWynError(Format("計画の %d 行目: %s", {static_cast<int>(r + 1), e.what()}));
            }
            texts.push_back(text);
            // The number is read back from the rounded text, so Values matches Texts rather than
            // the unrounded generator value.
            numbers.push_back(static_cast<double>(StrToFloat(text)));
        }
        table.Texts.push_back(std::move(texts));
        table.Values.push_back(std::move(numbers));
    }
}

}  // namespace

std::string StudyProgramVersion() { return KEV_PROGRAM_VERSION; }

namespace {

// Per method: the default N and the smallest N taken.
struct TMethodSizes {
    TStudyMethod Method;
    int Default, Minimum;
};
// Morris defaults to 10 and needs at least 2, Sobol defaults to 256 and needs at least 8, and LHS
// defaults to 100 and needs at least 10.
constexpr TMethodSizes MethodSizes[] = {
    {TStudyMethod::Morris, 10, 2}, {TStudyMethod::Sobol, 256, 8}, {TStudyMethod::Lhs, 100, 10}};

const TMethodSizes& SizesOf(TStudyMethod method) {
    for (const TMethodSizes& m : MethodSizes)
        if (m.Method == method) return m;
    // A method that is not in the table gets the LHS sizes.
    return MethodSizes[2];
}

}  // namespace

int DefaultStudyN(TStudyMethod method) { return SizesOf(method).Default; }
int MinimumStudyN(TStudyMethod method) { return SizesOf(method).Minimum; }

const std::vector<std::string>& StudyQuantities() {
    // The per-row outputs in the order RunStudyPart writes them; OutputColumns and the part file
    // layout both depend on this order.
    static const std::vector<std::string> q = {"final_1mm", "final_5mm", "audpc_5mm",
                                               "peak_area_ratio", "outside_share"};
    return q;
}

TStudy InitStudy(const TDMOrManage& manage, const TStudyInit& init, const std::string& folder) {
    if (folder.empty()) throw EWynError("調査フォルダを指定してください");
    const std::string dir = AddBackslash(folder);
    // The definition file is written last, so its presence marks a study that was fully created;
    // any other contents of the folder are not checked.
    if (FileExists(dir + StudyFileName))
        throw EWynError(Format("%s には既に調査があります", {dir + StudyFileName}));
    if (FileExists(folder) && !DirectoryExists(folder))
        throw EWynError(Format("%s はフォルダではありません", {folder}));

    TStudy study;
    study.Folder = dir;
    study.ProgramVersion = StudyProgramVersion();
    study.Base = init.Base;
    study.Seed = init.Seed;
    study.DesignSource = init.DesignFile;

    std::vector<TParamText> params;
    for (const std::string& p : init.Params) params.push_back(SplitParam(p));
    std::optional<TDesignTable> given;
    std::vector<std::string> keys;
    // A given design supplies both the keys (its column names) and the values; without one,
    // --method and at least one --param are both required.
    if (!init.DesignFile.empty()) {
        CheckFileExists(init.DesignFile);
        given = ParseDesignCsv(ReadBytes(init.DesignFile), init.DesignFile);
        keys = given->Names;
    } else {
        if (!init.Method) throw EWynError("--method か --design を指定してください");
        if (params.empty())
            throw EWynError("変える項目を --param 項目=下限:上限 で指定してください");
        for (const TParamText& p : params) keys.push_back(p.Key);
    }
    // The method is stored as LHS when neither --method nor a default is given, which happens only
    // with a design file.
    study.Method = init.Method.value_or(TStudyMethod::Lhs);

    // Resolves the keys into settings against the base run and loads its conditions, which are
    // used later for the line names.
    const TMemoryRunBase base(manage, init.Base, keys);
    const std::vector<TVarySetting>& settings = base.Settings();
    const int k = static_cast<int>(settings.size());
    for (const TVarySetting& s : settings)
        if (!VaryNumber(*s.Key).Numeric)
            throw EWynError(Format("%s は数値の項目ではないため調査では変えられません", {s.Name}));
    // The bounds of each key: from --param; for a given design, where --param does not
    // name the column, the column's smallest and largest value.
    std::vector<double> low(static_cast<std::size_t>(k)), high(static_cast<std::size_t>(k));
    std::vector<bool> bounded(static_cast<std::size_t>(k), false);
    // Without a design, the n-th --param is taken as the n-th setting, which relies on the
    // settings following the order of the keys. With a design, the key is resolved to a setting
    // name and matched against the design's columns.
    for (std::size_t n = 0; n < params.size(); ++n) {
        std::size_t i = n;
        if (given) {
            const std::vector<TVarySetting> one =
                ResolveVaryKeys(manage, base.Exec(), {params[n].Key});
            i = 0;
            while (i < settings.size() && settings[i].Name != one[0].Name) ++i;
            if (i == settings.size())
                throw EWynError(Format("--param の %s は計画 %s の列にありません",
                                       {one[0].Name, init.DesignFile}));
        }
        // Two --param entries that resolve to the same setting are rejected, even when they were
        // written with different key texts.
        if (bounded[i])
            throw EWynError(Format("%s の範囲が二度指定されています", {settings[i].Name}));
        CheckBounds(manage, settings[i], params[n], low[i], high[i]);
        bounded[i] = true;
    }

    TDesignMatrix values;
    if (given) {
        values = given->Values;
        for (std::size_t i = 0; i < settings.size(); ++i) {
            // Bounds not named by --param become the column's observed minimum and maximum. Named
            // bounds must enclose every value in the column.
            double lo = values[0][i], hi = values[0][i];
            for (const auto& row : values) {
                lo = std::min(lo, row[i]);
                hi = std::max(hi, row[i]);
            }
            if (bounded[i] && (lo < low[i] || hi > high[i]))
                throw EWynError(Format(
                    "計画 %s の %s の値が --param の範囲 %s から %s の外にあります",
                    {init.DesignFile, settings[i].Name, FloatToStr(low[i]), FloatToStr(high[i])}));
            if (!bounded[i]) {
                low[i] = lo;
                high[i] = hi;
            }
        }
        // Integer division gives the number of complete groups; trailing rows that do not fill a
        // group add nothing to N.
        study.N = static_cast<int>(values.size()) / StudyGroupSize(study.Method, k);
    } else {
        study.N = init.N.value_or(DefaultStudyN(study.Method));
        if (study.N < MinimumStudyN(study.Method))
            throw EWynError(
                Format("%s 法の N %d は小さすぎます（%d 以上）",
                       {StudyMethodName(study.Method), study.N, MinimumStudyN(study.Method)}));
        // Only Morris uses levels, with a default of 4; other methods store 0.
        study.Levels = study.Method == TStudyMethod::Morris ? init.Levels.value_or(4) : 0;
        TDesignMatrix unit;
        switch (study.Method) {
            case TStudyMethod::Morris:
                unit = MorrisUnitDesign(k, study.N, study.Levels, study.Seed);
                break;
            case TStudyMethod::Sobol:
                unit = SaltelliUnitDesign(k, study.N);
                break;
            case TStudyMethod::Lhs:
                unit = LatinHypercubeUnitDesign(k, study.N, study.Seed);
                break;
        }
        // The generators work in the unit cube, and ScaleDesign maps each column onto its low and
        // high bounds.
        values = ScaleDesign(unit, low, high);
    }
    for (std::size_t i = 0; i < settings.size(); ++i) {
        study.Params.push_back({settings[i].Name, SettingLabel(settings[i]), low[i], high[i]});
        study.Design.Names.push_back(settings[i].Name);
    }
    RoundDesign(manage, settings, values, study.Design);
    // Rounding can break the structure a method needs, so the structure is checked after
    // RoundDesign, on the values that will actually be stored.
    const std::string problem = DesignStructureProblem(study.Method, study.Design.Values);
    if (!problem.empty())
        throw EWynError(given ? init.DesignFile + ": " + problem
                              : "値をファイルに保存できる桁に丸めると計画が成り立ちません（範囲を"
                                "広げてください）: " +
                                    problem);

    const TStumpParams& stump = base.Conditions().Stump;
    // Unnamed lines are skipped, so Lines, and with them the output columns, cover only named
    // lines.
    for (int l = 0; l < stump.LineCount(); ++l)
        if (!stump.LineName(l).empty()) study.Lines.push_back(stump.LineName(l));
    study.Outputs = OutputColumns(study.Lines);
    study.Id = StudyId(study);

    std::error_code ec;
    // Directories are created only after every check has passed, so a failed init leaves no new
    // folder behind.
    fs::create_directories(folder, ec);
    if (ec) throw EFileError(Format("フォルダ %s を作成できません: %s", {folder, ec.message()}));
    // Both files go through WriteFileBytesAtomic, and the design is written before the definition
    // that makes the folder count as a study.
    WriteFileBytesAtomic(dir + StudyDesignFileName, DesignCsvText(study.Design));
    nlohmann::json j = DefinitionJson(study);
    j["id"] = study.Id;
    WriteFileBytesAtomic(dir + StudyFileName, j.dump(2) + "\n");
    return study;
}

TStudy LoadStudy(const std::string& folder) {
    TStudy s;
    s.Folder = AddBackslash(folder);
    const std::string path = s.Folder + StudyFileName;
    if (!FileExists(path))
        throw EFileError(Format("%s がありません（調査フォルダではありません）", {path}));
    const std::string designPath = s.Folder + StudyDesignFileName;
    try {
        const nlohmann::json j = nlohmann::json::parse(ReadBytes(path));
        // A missing "format" field reads as empty and fails this check the same way a wrong value
        // does.
        if (j.value("format", "") != FormatName)
            throw EWynError(Format("%s は調査の定義ではありません", {path}));
        const int version = j.at("format_version").get<int>();
        if (version != StudyFormatVersion)
            throw EWynError(Format("%s は形式の版 %d の調査です（このプログラムは版 %d）",
                                   {path, version, StudyFormatVersion}));
        s.Id = j.at("id").get<std::string>();
        s.ProgramVersion = j.at("program_version").get<std::string>();
        s.Base = j.at("base").get<std::string>();
        s.Method = ParseStudyMethod(j.at("method").get<std::string>());
        s.N = j.at("n").get<int>();
        s.Levels = j.at("levels").get<int>();
        // The seed is read as uint32, so a negative or oversized value raises a JSON error, which
        // is reported below with the file path.
        s.Seed = j.at("seed").get<std::uint32_t>();
        s.DesignSource = j.value("design_source", "");
        for (const auto& p : j.at("params"))
            s.Params.push_back({p.at("key").get<std::string>(), p.at("label").get<std::string>(),
                                p.at("low").get<double>(), p.at("high").get<double>()});
        s.Lines = j.at("lines").get<std::vector<std::string>>();
        s.Outputs = j.at("outputs").get<std::vector<std::string>>();
        if (!FileExists(designPath)) throw EFileError(Format("%s がありません", {designPath}));
        s.Design = ParseDesignCsv(ReadBytes(designPath), designPath);
        // A design whose row count differs from the recorded "rows" is rejected before the id
        // comparison.
        if (s.Design.Values.size() != j.at("rows").get<std::size_t>())
            throw EWynError(Format("%s の行数が %s と合いません", {designPath, path}));
    } catch (const nlohmann::json::exception& e) {
        throw EWynError(Format("%s を読めません: %s", {path, e.what()}));
    }
    std::vector<std::string> names;
    for (const TStudyParam& p : s.Params) names.push_back(p.Name);
    // The design columns must match the parameter keys in count and order, because later steps
    // pair column i with Params[i].
    if (names != s.Design.Names)
        throw EWynError(Format("%s の列が %s の項目と合いません", {designPath, path}));
    // Recomputing the id from what was loaded detects any edit to the definition fields or the
    // design text after creation.
    if (StudyId(s) != s.Id)
        throw EWynError(Format("%s か %s が調査の作成後に変えられています", {path, designPath}));
    return s;
}

std::string StudyPartFileName(const TStudy& study, int part, int parts) {
    // Part 2 of 4 is written to the study folder as "outputs-<id>-2-of-4.csv", so parts with the
    // same id but a different split do not collide.
    return study.Folder + PartPrefix + study.Id + "-" + std::to_string(part) + "-of-" +
           std::to_string(parts) + ".csv";
}

namespace {

// The finished rows of a part file: its complete lines (a line cut by a killed run,
// one without its line end or with too few items, is left out). `good` gets the text
// of the header and those lines.
std::map<int, std::vector<std::string>> ReadPart(const TStudy& study, const std::string& path,
                                                 std::string* good) {
    // Keyed by the 1-based design row. A std::map keeps the rows sorted, which GatherStudyOutputs
    // relies on for first-seen order.
    std::map<int, std::vector<std::string>> rows;
    const std::string text = ReadBytes(path);
    const std::string header = PartHeader(study);
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Text after the last newline is ignored; a file with no newline at all yields no rows and
        // no header, and `good` stays empty.
        if (end == std::string::npos) break;  // cut off
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            if (line != header)
                throw EWynError(Format("%s の列がこの調査のものではありません", {path}));
            first = false;
            if (good) *good += line + "\n";
            continue;
        }
        // numbers only: split at every comma
        std::vector<std::string> items(1);
        // Splits on every comma with no quoting, so an empty field stays as an empty item and
        // keeps the column count intact.
        for (const char c : line) {
            if (c == ',')
                items.emplace_back();
            else
                items.back() += c;
        }
        int row = 0;
        // A line with the wrong number of items, a row number that is not an integer, or a row
        // outside 1 to the design size is skipped without being kept in `good`.
        if (items.size() != study.Outputs.size() + 1) continue;
        if (!TryStrToInt(items[0], row) || row < 1 ||
            row > static_cast<int>(study.Design.Values.size()))
            continue;
        // Only the first line for a row is kept; later duplicates are dropped from both the result
        // and `good`.
        if (rows.count(row)) continue;
        rows[row] = items;
        if (good) *good += line + "\n";
    }
    return rows;
}

}  // namespace

TStudyRunResult RunStudyPart(const TDMOrManage& manage, const TStudy& study, int part, int parts,
                             int jobs, int threads,
                             const std::function<void(const TStudyProgress&)>& onRow,
                             const std::atomic<bool>* cancel) {
    // Outputs computed by a different program version would mix into the same part files, so such
    // a study cannot be run.
    if (study.ProgramVersion != StudyProgramVersion())
        throw EWynError(
            Format("%s はプログラムの版 %s で作られた調査です（このプログラムは版 %s）",
                   {study.Folder + StudyFileName, study.ProgramVersion, StudyProgramVersion()}));
    if (parts < 1 || part < 1 || part > parts)
        throw EWynError(Format("--part K/N は 1 <= K <= N です: %d/%d", {part, parts}));
    std::vector<std::string> keys;
    for (const TStudyParam& p : study.Params) keys.push_back(p.Name);
    // Built once and shared read-only by every worker, each of which creates its own TMemoryRun
    // from it.
    const TMemoryRunBase base(manage, study.Base, keys);

    const std::string path = StudyPartFileName(study, part, parts);
    const std::string header = PartHeader(study);
    std::set<int> done;
    if (FileExists(path)) {
        std::string good;
        const auto rows = ReadPart(study, path, &good);
        for (const auto& [row, items] : rows) done.insert(row);
        // An empty or headerless file that still passed ReadPart is restored to just the header.
        if (good.empty()) good = header + "\n";
        // What a killed run left half written is dropped before the file grows again.
        if (good != ReadBytes(path)) WriteFileBytesAtomic(path, good);
    } else {
        WriteFileBytesAtomic(path, header + "\n");
    }

    std::vector<int> pending;  // from 1
    TStudyRunResult result;
    // Rows are dealt round-robin: with 10 design rows, part 2 of 3 gets rows 2, 5 and 8, so the
    // parts together cover each row exactly once.
    for (int row = part; row <= static_cast<int>(study.Design.Values.size()); row += parts) {
        ++result.Progress.Total;
        if (done.count(row))
            ++result.Progress.Done;
        else
            pending.push_back(row);
    }
    // Resumed is how many of this part's rows were already in the file before this run started.
    result.Progress.Resumed = result.Progress.Done;
    if (pending.empty()) return result;

    // Opened for appending only after the file has been trimmed to complete lines, so new lines
    // follow a line end.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) throw EFileError(Format("ファイル %s に書き込めません", {path}));
    std::mutex mutex;
    // Workers claim pending rows by index through this counter, so no row is run twice; setting it
    // to the end stops all workers.
    std::atomic<std::size_t> next{0};
    std::string writeError;
    const auto work = [&] {
        std::unique_ptr<TMemoryRun> run;
        try {
            // Each worker owns its run; a worker whose run cannot be built records the error and
            // leaves the remaining rows to the other workers.
            run = std::make_unique<TMemoryRun>(base, 2, threads);
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(mutex);
            result.Failures.push_back(e.what());
            return;
        }
        while (true) {
            // Cancel is checked only before a row is claimed, so a row already running finishes
            // and is still written.
            if (cancel && cancel->load()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= pending.size()) return;
            const int row = pending[i];
            std::string line;
            std::string failure;
            try {
                run->Run(study.Design.Texts[static_cast<std::size_t>(row - 1)]);
                const TRunSummary summary = run->Summary();
                std::map<std::string, const TSummaryRow*> byLine;
                // Summary rows are indexed by line name so that each study line can be looked up;
                // a line missing from the summary writes empty fields.
                for (const TSummaryRow& r : summary.Rows) byLine[r.Line] = &r;
                line = std::to_string(row);
                const auto add = [&](const std::optional<long double>& v) {
                    line += ",";
                    if (v) line += FloatToStr(*v);
                };
                // Index 0 is the field row and is followed by the study lines, with five
                // quantities each, in the order OutputColumns names them.
                for (std::size_t l = 0; l <= study.Lines.size(); ++l) {
                    const std::string name = l == 0 ? FieldRowName : study.Lines[l - 1];
                    const auto it = byLine.find(name);
                    const TSummaryRow* r = it == byLine.end() ? nullptr : it->second;
                    add(r ? r->Final1mm : std::nullopt);
                    add(r ? r->Final5mm : std::nullopt);
                    // Audpc5mm is always present when the row exists; the peak area ratio is
                    // written only if it has a value.
                    add(r ? std::optional<long double>(r->Audpc5mm) : std::nullopt);
                    add(r && r->PeakAreaRatio ? std::optional<long double>(r->PeakAreaRatio->Value)
                                              : std::nullopt);
                    add(r ? r->OutsideShare : std::nullopt);
                }
                line += "\n";
            } catch (const std::exception& e) {
                failure = Format("%d 行目: %s", {row, e.what()});
            }
            // The lock covers the failure list, the file writes and onRow, so lines are never
            // interleaved and progress counts stay consistent.
            std::lock_guard<std::mutex> lock(mutex);
            if (!failure.empty()) {
                result.Failures.push_back(failure);
                // A failed row is reported but not written, so it stays pending and a later run of
                // this part will try it again.
                continue;
            }
            // Each line is flushed as soon as it is written, so a killed run loses at most a
            // partly written line, which ReadPart later drops.
            if (std::fputs(line.c_str(), file) < 0 || std::fflush(file) != 0) {
                writeError = Format("ファイル %s に書き込めません", {path});
                next = pending.size();
                return;
            }
            ++result.Progress.Done;
            if (onRow) onRow(result.Progress);
        }
    };
    // No more workers than pending rows and at least one; the calling thread serves as one of
    // them, so jobs - 1 extra threads are started.
    const int workers = std::max(1, std::min<int>(jobs, static_cast<int>(pending.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    // The file is synced after every worker has joined; write and sync errors are raised only once
    // the file is closed.
    const bool synced = fsync(fileno(file)) == 0;
    std::fclose(file);
    if (!writeError.empty()) throw EFileError(writeError);
    if (!synced) throw EFileError(Format("ファイル %s をディスクに書き込めません", {path}));
    return result;
}

TStudyOutputs GatherStudyOutputs(const TStudy& study) {
    TStudyOutputs out;
    const std::size_t rows = study.Design.Values.size();
    // Every output column starts as NaN for every row, so rows that no part supplied remain NaN.
    for (const std::string& o : study.Outputs) out.Values[o].assign(rows, NaN);
    std::vector<bool> seen(rows, false);
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(study.Folder, ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(PartPrefix, 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".csv") == 0)
            files.push_back(e.path().string());
    }
    // Sorting fixes the order in which files are read, which decides which file's value wins when
    // two files hold the same row.
    std::sort(files.begin(), files.end());
    const std::string own = std::string(PartPrefix) + study.Id + "-";
    for (const std::string& file : files) {
        // Any part file with the prefix but another id stops the gather instead of being skipped,
        // so outputs of different designs are never mixed.
        if (fs::path(file).filename().string().rfind(own, 0) != 0)
            throw EWynError(
                Format("%s は別の調査の出力です（この調査の識別子は %s）", {file, study.Id}));
        for (const auto& [row, items] : ReadPart(study, file, nullptr)) {
            const std::size_t r = static_cast<std::size_t>(row - 1);
            if (seen[r]) continue;
            seen[r] = true;
            for (std::size_t i = 0; i < study.Outputs.size(); ++i) {
                long double v = 0;
                // An empty or unparsable field leaves that output NaN for the row; the other
                // outputs of the row are still taken.
                if (i + 1 < items.size() && TryStrToFloat(items[i + 1], v))
                    out.Values[study.Outputs[i]][r] = static_cast<double>(v);
            }
        }
        out.Files.push_back(file);
    }
    for (std::size_t r = 0; r < rows; ++r)
        if (!seen[r]) out.MissingRows.push_back(static_cast<int>(r));
    return out;
}

// Turns sorted 0-based rows into 1-based ranges: {0, 1, 2, 5} gives "1-3, 6". Only consecutive
// ascending neighbours are merged.
std::string RowRangesText(const std::vector<int>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        text += (text.empty() ? "" : ", ") + std::to_string(rows[i] + 1);
        if (j > i) text += "-" + std::to_string(rows[j] + 1);
        i = j + 1;
    }
    return text;
}

namespace {

std::vector<std::string> ChosenOutputs(const TStudy& study, const std::string& output) {
    // "all" selects every output in study order; any other text must be exactly one output name,
    // and the error lists the valid names.
    if (output == "all") return study.Outputs;
    if (std::find(study.Outputs.begin(), study.Outputs.end(), output) == study.Outputs.end()) {
        std::string names;
        for (const std::string& o : study.Outputs) names += (names.empty() ? "" : ", ") + o;
        throw EWynError(Format("出力 %s はありません（%s, all）", {output, names}));
    }
    return {output};
}

// The bootstrap seed comes from the study, so the confidence bounds come out the same on every
// evaluation.
TBootstrap StudyBootstrap(const TStudy& study) {
    TBootstrap b;
    b.Seed = study.Seed;
    return b;
}

std::vector<double> Lows(const TStudy& s) {
    std::vector<double> v;
    for (const TStudyParam& p : s.Params) v.push_back(p.Low);
    return v;
}
std::vector<double> Highs(const TStudy& s) {
    std::vector<double> v;
    for (const TStudyParam& p : s.Params) v.push_back(p.High);
    return v;
}

}  // namespace

namespace {

// The indices of one output by the study's method (the others stay empty).
struct TOutputIndices {
    std::vector<TMorrisIndex> Morris;
    TSobolResult Sobol;
    TUncertainty Uncertainty;
};

TOutputIndices IndicesOf(const TStudy& study, const std::vector<double>& y) {
    TOutputIndices r;
    switch (study.Method) {
        case TStudyMethod::Morris:
            // The design is mapped back into the unit cube with the stored bounds, so elementary
            // effects are measured on the scale the generator used.
            r.Morris = MorrisIndices(UnitDesign(study.Design.Values, Lows(study), Highs(study)), y,
                                     StudyBootstrap(study));
            break;
        case TStudyMethod::Sobol:
            // Only the parameter count is passed, since the outputs are read in the row order of
            // the Saltelli design.
            r.Sobol = SobolIndices(static_cast<int>(study.Params.size()), y, StudyBootstrap(study));
            break;
        case TStudyMethod::Lhs:
            // LHS uses the design values as stored, giving output statistics and rank correlations
            // against each setting.
            r.Uncertainty = UncertaintyOf(study.Design.Values, y);
            break;
    }
    return r;
}

}  // namespace

std::vector<std::string> StudyIndexLines(const TStudy& study, const TStudyOutputs& outputs,
                                         const std::string& output) {
    const std::vector<std::string> chosen = ChosenOutputs(study, output);
    std::vector<std::string> lines;
    switch (study.Method) {
        case TStudyMethod::Morris:
            lines.push_back("output,key,label,mu,mu_star,sigma,mu_star_low,mu_star_high,effects");
            break;
        case TStudyMethod::Sobol:
            lines.push_back("output,key,label,S1,S1_low,S1_high,ST,ST_low,ST_high");
            break;
        case TStudyMethod::Lhs:
            lines.push_back("output,statistic,key,label,value");
            break;
    }
    // outputs.Values.at throws for an output that was not gathered, which cannot happen for
    // outputs taken from the same study.
    for (const std::string& o : chosen) {
        const TOutputIndices indices = IndicesOf(study, outputs.Values.at(o));
        const std::string lead = CommaItem(o) + ",";
        const auto key = [&](std::size_t i) {
            return CommaItem(study.Params[i].Name) + "," + CommaItem(study.Params[i].Label);
        };
        switch (study.Method) {
            case TStudyMethod::Morris: {
                const auto& m = indices.Morris;
                for (std::size_t i = 0; i < m.size(); ++i)
                    lines.push_back(lead + key(i) + "," + IndexNumber(m[i].Mu) + "," +
                                    IndexNumber(m[i].MuStar) + "," + IndexNumber(m[i].Sigma) + "," +
                                    IndexNumber(m[i].MuStarLow) + "," +
                                    IndexNumber(m[i].MuStarHigh) + "," +
                                    std::to_string(m[i].Effects));
                break;
            }
            case TStudyMethod::Sobol: {
                for (std::size_t i = 0; i < indices.Sobol.Indices.size(); ++i) {
                    const TSobolIndex& s = indices.Sobol.Indices[i];
                    lines.push_back(lead + key(i) + "," + IndexNumber(s.S1) + "," +
                                    IndexNumber(s.S1Low) + "," + IndexNumber(s.S1High) + "," +
                                    IndexNumber(s.ST) + "," + IndexNumber(s.STLow) + "," +
                                    IndexNumber(s.STHigh));
                }
                break;
            }
            case TStudyMethod::Lhs: {
                const TUncertainty& u = indices.Uncertainty;
                lines.push_back(lead + "runs,,," + std::to_string(u.Runs));
                lines.push_back(lead + "mean,,," + IndexNumber(u.Mean));
                lines.push_back(lead + "sd,,," + IndexNumber(u.Sd));
                for (std::size_t q = 0; q < u.Quantiles.size(); ++q) {
                    // The level is written as a whole percent padded to two digits: a level of
                    // 0.05 gives "q05" and 0.5 gives "q50".
                    const int percent = static_cast<int>(std::lround(QuantileLevels[q] * 100));
                    lines.push_back(lead + (percent < 10 ? "q0" : "q") + std::to_string(percent) +
                                    ",,," + IndexNumber(u.Quantiles[q]));
                }
                for (std::size_t i = 0; i < u.RankCorrelations.size(); ++i)
                    lines.push_back(lead + "spearman," + key(i) + "," +
                                    IndexNumber(u.RankCorrelations[i]));
                break;
            }
        }
    }
    return lines;
}

TStudyPlotData StudyPlotData(const TStudy& study, const TStudyOutputs& outputs,
                             const std::string& output) {
    const std::vector<std::string> chosen = ChosenOutputs(study, output);
    TStudyPlotData data;
    data.Method = study.Method;
    // Only one output is plotted; with "all" this is the study's first output.
    data.Output = chosen.front();
    const TOutputIndices indices = IndicesOf(study, outputs.Values.at(data.Output));
    // Only the method's own index set is filled, so just one of these three loops adds bars. For
    // Morris the second value triple holds sigma, with no interval.
    for (std::size_t i = 0; i < indices.Morris.size(); ++i) {
        const TMorrisIndex& m = indices.Morris[i];
        data.Bars.push_back({study.Params[i].Label, m.MuStar, m.MuStarLow, m.MuStarHigh, m.Sigma,
                             m.Sigma, m.Sigma});
    }
    for (std::size_t i = 0; i < indices.Sobol.Indices.size(); ++i) {
        const TSobolIndex& s = indices.Sobol.Indices[i];
        data.Bars.push_back(
            {study.Params[i].Label, s.S1, s.S1Low, s.S1High, s.ST, s.STLow, s.STHigh});
    }
    for (std::size_t i = 0; i < indices.Uncertainty.RankCorrelations.size(); ++i) {
        const double c = indices.Uncertainty.RankCorrelations[i];
        // Correlation bars repeat the value as their own bounds and carry zeros as the second
        // value triple.
        data.Bars.push_back({study.Params[i].Label, c, c, c, 0, 0, 0});
    }
    return data;
}
