// The observations file: both encodings, both date forms, field and line rows, and
// every refusal naming the line of the file.
#include "OrObserved.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// Every refusal case below is checked against this scope. It sets a calculation period of
// 2026-06-10 to 2026-08-28, two lines, two races and two quantity columns. The expected messages
// quote these bounds and lists word for word, so changing them changes those texts.
TObservedScope Scope() {
    TObservedScope s;
    s.FirstDate = EncodeDate(2026, 6, 10);
    s.LastDate = EncodeDate(2026, 8, 28);
    s.Lines = {"L1-Pia", "L2-Pii"};
    s.Races = {"R-A", "R-B"};
    s.Quantities = {"lesions_5mm", "lesion_area_ratio"};
    return s;
}

// Returns the error text, or "(accepted)" when parsing succeeds. A case that ought to be refused
// then fails the substring check instead of ending the test. Only EWynError is caught here.
std::string Message(const std::string& text) {
    try {
        ParseObservations(text, "obs.csv", Scope());
    } catch (const EWynError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(Observed, RowsOfTheFieldOfLinesAndOfRaces) {
    // This text mixes CRLF endings, a blank line, the slash date form with an unpadded month, a
    // quoted line name and a value padded with blanks. Empty line and race items stand for the
    // field as a whole.
    const std::string text =
        "date,line,race,lesions_5mm,lesion_area_ratio\r\n"
        "2026-07-01,,,12.5,\r\n"
        "2026/7/15,L1-Pia,,30,0.01\r\n"
        "\r\n"
        "2026-08-01,\"L2-Pii\",R-B, 4 ,\r\n";
    // Each non-empty value cell gives one observation. Row 2 gives one, because its area ratio is
    // empty. Row 3 gives two and row 5 gives one, which makes four.
    const auto o = ParseObservations(text, "obs.csv", Scope());
    ASSERT_EQ(o.size(), 4u);
    EXPECT_EQ(o[0].Date, EncodeDate(2026, 7, 1));
    EXPECT_EQ(o[0].Line, "");
    EXPECT_EQ(o[0].Race, "");
    EXPECT_EQ(o[0].Quantity, "lesions_5mm");
    EXPECT_EQ(o[0].Value, 12.5L);
    EXPECT_EQ(o[0].FileLine, 2);
    EXPECT_EQ(o[1].Date, EncodeDate(2026, 7, 15));
    EXPECT_EQ(o[1].Line, "L1-Pia");
    EXPECT_EQ(o[1].Value, 30.0L);
    EXPECT_EQ(o[2].Quantity, "lesion_area_ratio");
    EXPECT_EQ(o[2].Value, 0.01L);
    // Both values of one row carry that row's FileLine.
    EXPECT_EQ(o[2].FileLine, 3);
    EXPECT_EQ(o[3].Line, "L2-Pii");
    EXPECT_EQ(o[3].Race, "R-B");
    EXPECT_EQ(o[3].Value, 4.0L);
    EXPECT_EQ(o[3].FileLine, 5);
}

TEST(Observed, Cp932AndUtf8WithOrWithoutMarkReadTheSame) {
    TObservedScope scope = Scope();
    scope.Lines = {"早生系統"};
    const std::string utf8 = "date,line,lesions_5mm\n2026-07-01,早生系統,3\n";
    // The same table as UTF-8, as UTF-8 behind a byte-order mark, and converted to CP932 must all
    // give the same UTF-8 line name.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, Utf8ToCp932(utf8)}) {
        const auto o = ParseObservations(bytes, "obs.csv", scope);
        ASSERT_EQ(o.size(), 1u);
        EXPECT_EQ(o[0].Line, "早生系統");
        EXPECT_EQ(o[0].Value, 3.0L);
    }
    // The file on disk, and one that is not there.
    const std::string path = testing::TempDir() + "obs-cp932.csv";
    // Binary mode keeps the CP932 bytes unchanged on disk.
    std::ofstream(path, std::ios::binary) << Utf8ToCp932(utf8);
    EXPECT_EQ(ReadObservations(path, scope).size(), 1u);
    std::remove(path.c_str());
    // Once the file is removed, reading the same path must throw EFileError.
    EXPECT_THROW(ReadObservations(path, scope), EFileError);
}

TEST(Observed, RefusalsNameTheLine) {
    const std::string head = "date,line,race,lesions_5mm\n";
    const struct {
        std::string Text;
        std::string Expected;
    } cases[] = {
        {head + "2026-07-01,,,1\n2026-06-09,,,2\n",
         "観測値 obs.csv (3 行目): 日付 2026-06-09 は計算期間 2026-06-10～2026-08-28 の外です"},
        {head + "2026-08-29,,,2\n", "(2 行目): 日付 2026-08-29 は計算期間"},
        {head + "07/01,,,2\n",
         "(2 行目): 日付 07/01 は yyyy-mm-dd か yyyy/mm/dd の日付ではありません"},
        {head + "2026-02-30,,,2\n", "(2 行目): 日付 2026-02-30 は"},
        {head + "2026-07-01,L9,,2\n", "(2 行目): 系統 L9 はありません（系統: L1-Pia, L2-Pii）"},
        {head + "2026-07-01,L1-Pia,R-Z,2\n", "(2 行目): レース R-Z はありません"},
        {head + "2026-07-01,,,abc\n", "(2 行目): lesions_5mm の値 abc は数値ではありません"},
        {head + "2026-07-01,,,nan\n", "(2 行目): lesions_5mm の値 nan は数値ではありません"},
        {head + "2026-07-01,,,-1\n", "(2 行目): lesions_5mm の値 -1 は負の数です"},
        {head + "2026-07-01,,,1\n2026/07/01,,,2\n",
         "(3 行目): 2026/07/01 圃場全体 の lesions_5mm は二度目です"},
        {head + "2026-07-01,L1-Pia,R-A,1\n2026-07-01,L1-Pia,R-A,2\n",
         "(3 行目): 2026-07-01 系統 L1-Pia、レース R-A の lesions_5mm は二度目です"},
        {head + "2026-07-01,,1\n", "(2 行目): 項目の数が 3 です（見出しは 4 項目）"},
        {"date,line,count\n2026-07-01,,1\n",
         "(1 行目): 不明な列 count です（列: date, line, race, lesions_5mm, lesion_area_ratio）"},
        {"line,lesions_5mm\n,1\n", "(1 行目): 列 date がありません"},
        {"date,line\n2026-07-01,\n", "(1 行目): 観測値の列がありません"},
        {"date,lesions_5mm,lesions_5mm\n", "(1 行目): 列 lesions_5mm が二度あります"},
        {head, "観測値 obs.csv に観測値がありません"},
        {head + "2026-07-01,,,\n", "観測値 obs.csv に観測値がありません"},
        {"", "観測値 obs.csv に見出し行がありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Expected texts are fragments found anywhere in the message, so most cases pin only the
        // line number and the reason. The first case spells out the full prefix with the file
        // name.
        EXPECT_NE(Message(c.Text).find(c.Expected), std::string::npos) << Message(c.Text);
    }
}

TEST(Observed, CsvItemsAsSpreadsheetsWriteThem) {
    // Blanks around items are trimmed, quoted items keep their commas, and a doubled quote becomes
    // one. The two trailing commas give two empty items, six items in all.
    EXPECT_EQ(SplitCsvRow("a, b ,\"c,d\",\"e\"\"f\",,"),
              (std::vector<std::string>{"a", "b", "c,d", "e\"f", "", ""}));
    // A blank inside an unquoted item is kept.
    EXPECT_EQ(SplitCsvRow("L1 Pia,2"), (std::vector<std::string>{"L1 Pia", "2"}));
    // Bytes that are no UTF-8 are read as CP932 and never stop the reader.
    EXPECT_EQ(ObservedText("\x82\xa0"), "あ");
    // The explicit length keeps the NUL byte in the input.
    EXPECT_NO_THROW(ObservedText(std::string("\xff\xfe\x80\x00", 4)));
    // A byte-order mark before bytes that are no UTF-8 (a finding of the fuzz target):
    // the names in the message are well-formed all the same.
    EXPECT_EQ(ObservedText("\xEF\xBB\xBF"
                           "a\xff"),
              "a\xEF\xBF\xBD");
    // Each malformed byte after the mark comes out as U+FFFD in the column name that the
    // unknown-column message echoes.
    EXPECT_NE(Message("\xEF\xBB\xBF"
                      "date,le\xff\xffs\n")
                  .find("不明な列 le\xEF\xBF\xBD\xEF\xBF\xBDs です"),
              std::string::npos);
}
