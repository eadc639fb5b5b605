/*
 * Builds, writes and reads the JSON record of a run and the copies of the files it read.
 * TRunRecorder captures the run's settings at construction. Its Inputs reads and hashes each input
 * file, keeping the bytes in memory. Finish writes those bytes into the inputs folder, then the
 * record with its end time. ReadRunRecord parses a record back into a TRunRecord, and
 * ClearRunInputs removes an earlier run's copies.
 */
#include "OrRunRecord.h"

#include "OrExecPa.h"
#include "OrManage.h"
#include "OrRunOptions.h"
#include "OrVersion.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynFunc.h"
#include "WynText.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

constexpr int RecordVersion = 1;
// ReadRunRecord refuses a file whose "record" field is not this name; RecordVersion is only
// written, never compared.
constexpr const char* RecordName = "kevranot run record";

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Failure to open throws EFileError naming the path; the contents are returned as raw bytes
    // with no text conversion.
    if (!in) throw EFileError(Format("%s を読み込めません", {path}));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string HostName() {
    char name[256] = {};
    // Only size minus one bytes are offered, so the zeroed last byte still terminates a truncated
    // name; a failure records an empty host.
    if (gethostname(name, sizeof name - 1) != 0) return std::string();
    return name;
}

// An argument as a POSIX shell takes it back: as it is when it holds nothing the shell
// reads in its own way, otherwise in single quotes.
std::string ShellWord(const std::string& arg) {
    // An empty argument is never plain, so it comes out as '' and stays an argument. Bytes of 0x80
    // and above count as plain, so non-ASCII text is left unquoted.
    bool plain = !arg.empty();
    for (const unsigned char c : arg)
        if (c < 0x80 && !std::isalnum(c) &&
            std::string("_-./=:,+@%").find(static_cast<char>(c)) == std::string::npos)
            plain = false;
    if (plain) return arg;
    std::string quoted = "'";
    // Inside single quotes only the quote itself is special, so each quote closes, adds an escaped
    // quote and reopens: it's becomes 'it'\''s'.
    for (const char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Any failing OpenSSL step throws; the unique_ptr frees the context on every path.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        throw EWynError("SHA-256 を計算できません");
    static const char hex[] = "0123456789abcdef";
    std::string text;
    // Each byte becomes two hex digits, high nibble first: 0xa5 gives "a5", and a 32-byte SHA-256
    // digest gives 64 characters.
    for (unsigned int i = 0; i < length; ++i) {
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 15];
    }
    return text;
}

std::string LocalTimeIso() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    // tm_gmtoff is seconds east of UTC, turned into minutes and split into hours and minutes with
    // the sign printed apart: 32400 s gives 540 min, +09:00; -16200 s gives -270, -04:30.
    const long offset = local.tm_gmtoff / 60;
    char zone[32];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+',
                  (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
    return std::string(text) + zone;
}

std::string TRunRecord::Command() const {
    // An empty argument list marks a run from the windows.
    if (Arguments.empty()) return "windows";
    std::string text;
    for (const std::string& a : Arguments) text += (text.empty() ? "" : " ") + ShellWord(a);
    return text;
}

const TRunInput* TRunRecord::Input(std::string_view kind) const {
    for (const TRunInput& i : Inputs)
        if (i.Kind == kind) return &i;
    return nullptr;
}

std::string TRunRecord::ToJson() const {
    json j;
    j["record"] = RecordName;
    j["record_version"] = RecordVersion;
    j["program"] = Program;
    j["version"] = Version;
    j["revision"] = Revision;
    j["command"] = Command();
    j["arguments"] = Arguments;
    j["title"] = Title;
    j["season_year"] = SeasonYear;
    j["threads"] = Threads;
    j["row_mode"] = RowMode;
    j["dumps"] = Dumps;
    j["tidy"] = Tidy;
    j["start"] = Start;
    j["end"] = End;
    j["host"] = Host;
    json sets = json::array();
    for (const TRunInput& i : Inputs) {
        json s;
        s["kind"] = i.Kind;
        s["title"] = i.Title;
        s["file"] = ExtractFileName(i.Path);
        s["path"] = i.Path;
        s["sha256"] = i.Sha256;
        s["copy"] = i.Copy;
        sets.push_back(std::move(s));
    }
    j["data_sets"] = std::move(sets);
    // Two-space indent; invalid UTF-8 in any string is replaced instead of making dump throw.
    return j.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

TRunRecord ReadRunRecord(const std::string& folder) {
    // The folder is joined without a separator, so it must already end in one.
    const std::string path = folder + RunRecordFileName;
    if (!FileExists(path))
        throw EWynError(
            Format("結果フォルダ %s には実行記録 %s がありません（実行記録を書く版より前の実行か、"
                   "結果フォルダではありません）",
                   {folder, RunRecordFileName}));
    TRunRecord r;
    try {
        const json j = json::parse(ReadBytes(path));
        // value with a default makes a file without the field fail this name check instead of
        // throwing from at().
        if (j.value("record", "") != RecordName) throw EWynError("実行記録ではありません");
        r.Program = j.at("program").get<std::string>();
        r.Version = j.at("version").get<std::string>();
        r.Revision = j.at("revision").get<std::string>();
        r.Arguments = j.at("arguments").get<std::vector<std::string>>();
        r.Title = j.at("title").get<std::string>();
        r.SeasonYear = j.at("season_year").get<int>();
        r.Threads = j.at("threads").get<int>();
        r.RowMode = j.at("row_mode").get<int>();
        r.Dumps = j.at("dumps").get<bool>();
        // tidy alone is optional and reads as false when absent; every other field is required,
        // and a missing one throws from at().
        r.Tidy = j.value("tidy", false);
        r.Start = j.at("start").get<std::string>();
        r.End = j.at("end").get<std::string>();
        r.Host = j.at("host").get<std::string>();
        for (const json& s : j.at("data_sets")) {
            TRunInput i;
            i.Kind = s.at("kind").get<std::string>();
            i.Title = s.at("title").get<std::string>();
            i.Path = s.at("path").get<std::string>();
            i.Sha256 = s.at("sha256").get<std::string>();
            i.Copy = s.at("copy").get<std::string>();
            r.Inputs.push_back(std::move(i));
        }
    } catch (const std::exception& e) {
        // Parse, type and missing-field errors are rewrapped with the record's path.
        throw EWynError(Format("実行記録 %s を読み込めません: %s", {path, e.what()}));
    }
    return r;
}

void ClearRunInputs(const std::string& folder) {
    std::error_code ec;
    // remove_all on a path that does not exist removes nothing and reports no error, so a folder
    // without copies is left alone.
    std::filesystem::remove_all(AddBackslash(folder) + RunInputsFolderName, ec);
    if (ec)
        throw EFileError(
            Format("フォルダ %s を削除できません", {AddBackslash(folder) + RunInputsFolderName}));
}

TRunRecorder::TRunRecorder(const TDMOrManage& manage, const TExecParams& params,
                           const TRunOptions& options)
    : manage_(manage), params_(params) {
    record_.Version = KevranotVersion();
    record_.Revision = KevranotRevision();
    record_.Arguments = options.CommandLine;
    record_.Title = params.Title;
    record_.SeasonYear = manage.CurrentYear;
    record_.Threads = RunThreadCount(options.Threads);
    record_.RowMode = manage.RowMode;
    record_.Dumps = options.WriteDumps;
    record_.Tidy = options.WriteTidy;
    // Start is the moment the recorder is built; End is set only in Finish.
    record_.Start = LocalTimeIso();
    record_.Host = HostName();
}

// The lines-and-races title comes from the caller; every other title comes from params_, each
// turned into its file path by the manager.
void TRunRecorder::Inputs(const std::string& inheritTitle) {
    const struct {
        const char* Kind;
        std::string Title;
        std::string Path;
    } files[] = {
        {"execution", params_.Title, params_.FileName},
        {"weather", params_.WeatherTitle, manage_.WeatherFileName(params_.WeatherTitle)},
        {"growth", params_.GrowTitle, manage_.GrowFileName(params_.GrowTitle)},
        {"cultivation", params_.EnvTitle, manage_.EnvFileName(params_.EnvTitle)},
        {"lines_races", inheritTitle, manage_.InheritFileName(inheritTitle)},
        {"rice_hills", params_.StumpTitle, manage_.StumpFileName(params_.StumpTitle)},
        {"fungus_dynamics", "", manage_.ProgramDir() + FungusDynamicsFileName},
    };
    // Both lists are cleared first, so a second call replaces them and keeps Inputs and bytes_
    // index-aligned, which Finish relies on.
    record_.Inputs.clear();
    bytes_.clear();
    for (const auto& f : files) {
        // A program without the fungus-dynamics table runs with an empty one.
        if (std::string(f.Kind) == "fungus_dynamics" && !FileExists(f.Path)) continue;
        // Any other missing or unreadable file throws from ReadBytes, leaving the lists filled
        // only up to that file.
        std::string bytes = ReadBytes(f.Path);
        TRunInput input;
        input.Kind = f.Kind;
        input.Title = f.Title;
        input.Path = f.Path;
        input.Sha256 = Sha256Hex(bytes);
        input.Copy = std::string(RunInputsFolderName) + "/" + ExtractFileName(f.Path);
        record_.Inputs.push_back(std::move(input));
        bytes_.push_back(std::move(bytes));
    }
}

void TRunRecorder::Finish(const std::string& folder) {
    // folder must end with a separator, since the copy and record paths are plain concatenations.
    const std::string copies = folder + RunInputsFolderName;
    std::error_code ec;
    std::filesystem::create_directories(copies, ec);
    if (ec) throw EFileError(Format("フォルダ %s を作成できません", {copies}));
    // The copies are written and their folder synced before the record, so a failure while copying
    // leaves no record.
    for (std::size_t i = 0; i < record_.Inputs.size(); ++i)
        WriteBytesBuffered(folder + record_.Inputs[i].Copy, bytes_[i]);
    SyncFolder(AddBackslash(copies));
    record_.End = LocalTimeIso();
    WriteBytesBuffered(folder + RunRecordFileName, record_.ToJson());
}
