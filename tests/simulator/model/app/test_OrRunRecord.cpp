// The run record: SHA-256 against the published test vectors, the record written and
// read back, the command line as a shell takes it, and folders without a record.
#include "OrRunRecord.h"
#include "WynError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

namespace fs = std::filesystem;

// The hex is lowercase with 64 digits.
TEST(OrRunRecord, Sha256OfTheStandardVectors) {
    // FIPS 180-2 examples, as sha256sum prints them.
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // This 56-byte input needs two blocks, because 56 bytes plus the 0x80 byte plus the 8-byte
    // length is 65, which is more than 64.
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes runs through many blocks, which checks the carry between blocks.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(OrRunRecord, WrittenAndReadBack) {
    TRunRecord r;
    r.Version = "1.0.0.0";
    r.Revision = "0123abc-dirty";
    // The path with a space and the word with an apostrophe exercise the shell quoting.
    r.Arguments = {"kevranot-cli", "--ini", "/data/my settings.ini", "run", "サンプル実行", "it's"};
    r.Title = "サンプル実行";
    r.SeasonYear = 2010;
    r.Threads = 3;
    r.RowMode = 6;
    r.Dumps = false;
    r.Tidy = true;
    r.Start = "2026-12-17T23:10:04+09:00";
    r.End = "2026-12-17T23:10:06+09:00";
    r.Host = "node1";
    r.Inputs.push_back(
        {"weather", "気象A", "/d/気象/気象A.OWE", std::string(64, 'a'), "run-inputs/気象A.OWE"});
    // Arguments are joined by spaces, and only those that need it are quoted. The apostrophe
    // closes the quote, is escaped, then reopens: 'it'\''s'. The Japanese title stays bare.
    EXPECT_EQ(r.Command(),
              "kevranot-cli --ini '/data/my settings.ini' run サンプル実行 'it'\\''s'");

    const fs::path dir = fs::temp_directory_path() / ("kev_record_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string folder = dir.string() + "/";
    { std::ofstream(folder + RunRecordFileName, std::ios::binary) << r.ToJson(); }
    const TRunRecord back = ReadRunRecord(folder);
    // Comparing the JSON of both records makes every field, the inputs included, survive the read.
    EXPECT_EQ(back.ToJson(), r.ToJson());
    // Input finds an entry by its kind, and a kind that is not present gives nullptr.
    EXPECT_EQ(back.Input("weather")->Title, "気象A");
    EXPECT_EQ(back.Input("growth"), nullptr);
    // Plain UTF-8 text, the names as they are.
    EXPECT_NE(r.ToJson().find("\"title\": \"サンプル実行\""), std::string::npos);
    EXPECT_NE(r.ToJson().find("\"command\": \"kevranot-cli --ini"), std::string::npos);

    TRunRecord windows;
    // A record with no arguments gives "windows" as its command.
    EXPECT_EQ(windows.Command(), "windows");

    // A record that is not one, and a folder without one.
    { std::ofstream(folder + RunRecordFileName, std::ios::binary) << "{\"record\": 1"; }
    try {
        ReadRunRecord(folder);
        ADD_FAILURE();
    } catch (const EWynError& e) {
        // rfind at 0 checks only the prefix; the parser's detail after the colon is not fixed.
        EXPECT_EQ(std::string(e.what()).rfind(
                      "実行記録 " + folder + RunRecordFileName + " を読み込めません: ", 0),
                  0u)
            << e.what();
    }
    fs::remove(folder + RunRecordFileName);
    try {
        ReadRunRecord(folder);
        ADD_FAILURE();
    } catch (const EWynError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "結果フォルダ " + folder +
                      " には実行記録 run-record.json がありません（実行記録を書く版より前の実行か、"
                      "結果フォルダではありません）");
    }
    fs::remove_all(dir);
}

TEST(OrRunRecord, LocalTimeHasTheOffset) {
    // The regex requires a [+-]hh:mm offset and whole seconds, so a "Z" suffix or fractions of a
    // second would fail.
    EXPECT_TRUE(std::regex_match(
        LocalTimeIso(), std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}[+-]\d{2}:\d{2})")))
        << LocalTimeIso();
}
