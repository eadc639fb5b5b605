/*
 * Tests the INI settings used by the calculator model. It covers how settings file paths are named
 * and how parameter texts, the title, the AMeDAS window, the lesion window, the About mail and the
 * kevranot exec folder are saved and loaded. Each fixture test writes files into its own scratch
 * folder, then loads them into structs whose fields already hold control texts. This shows which
 * fields a missing key keeps and which it resets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EarDamage.h"
#include "EarSettings.h"
#include "EarTestUtil.h"
#include "WynText.h"

namespace {
// Gives each test a fresh scratch folder through EarTempDir and adds no members.
class EarSettingsFile : public EarTempDir {};
}  // namespace

// The ini name replaces or adds the extension only in the program's own file name. A dot in a
// folder name is left alone, and a trailing slash on the folder is not doubled.
TEST(EarSettingsPaths, NamedAfterTheProgram) {
    EXPECT_EQ(EarIniPath("/opt/kev/halverin"), "/opt/kev/halverin.ini");
    EXPECT_EQ(EarIniPath("/opt/kev/HALVERIN.exe"), "/opt/kev/HALVERIN.ini");
    EXPECT_EQ(EarIniPath("/opt/kev.d/halverin"), "/opt/kev.d/halverin.ini");
    EXPECT_EQ(KevranotIniPath("/opt/kev"), "/opt/kev/kevranot.ini");
    EXPECT_EQ(KevranotIniPath("/opt/kev/"), "/opt/kev/kevranot.ini");
}

// Only [Params] is read, so a=9 under [Other] does not reach t.a, which keeps its text. The key
// Day_Max fills DayMax and title fills Title.
TEST_F(EarSettingsFile, ParamsAtStart) {
    Write("h.ini", {"[Params]", "K=abc", "z=3", "Day_Max=45", "title=試験区A", "[Other]", "a=9"});
    TBlastParamTexts t;
    t.b = "0.8";  // the field's current text stays when the key is missing
    LoadParamTexts(Path("h.ini"), t);
    EXPECT_EQ(t.K, "abc");
    EXPECT_EQ(t.z, "3");
    EXPECT_EQ(t.DayMax, "45");
    EXPECT_EQ(t.Title, "試験区A");
    EXPECT_EQ(t.a, "0.00002");
    EXPECT_EQ(t.b, "0.8");
    EXPECT_EQ(t.n, "1");
    // Letters in K: the calculation uses 70.
    EXPECT_EQ(ReadBlastParams(t).K, 70);

    TBlastParamTexts none;
    LoadParamTexts(Path("missing.ini"), none);
    EXPECT_EQ(none.K, "70");
    EXPECT_EQ(none.Title, "");
}

// SaveTitle rewrites only the title key and keeps the comment line and the other keys in their
// order. On a file that does not exist it creates one, and that file's other keys then load as
// defaults.
TEST_F(EarSettingsFile, OnlyTheTitleIsWritten) {
    Write("h.ini", {"; hand-edited", "[Params]", "K=60", "title=old"});
    SaveTitle(Path("h.ini"), "新しい題");
    TBlastParamTexts t;
    LoadParamTexts(Path("h.ini"), t);
    EXPECT_EQ(t.Title, "新しい題");
    EXPECT_EQ(t.K, "60");
    const auto lines = ReadTextLines(Path("h.ini"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"; hand-edited", "[Params]", "K=60", "title=新しい題"}));

    SaveTitle(Path("new.ini"), "x");
    TBlastParamTexts u;
    LoadParamTexts(Path("new.ini"), u);
    EXPECT_EQ(u.Title, "x");
    EXPECT_EQ(u.K, "70");
}

TEST_F(EarSettingsFile, AMeDASWindow) {
    TAMeDASState s;
    s.FileName = Dir() + "アメダス.csv";
    s.HeadingDate = "2008/08/05";
    s.FromDate = "2008/08/06";
    s.Period = 25;
    s.Coefficient = "1.12";
    SaveAMeDASSettings(Path("h.ini"), s);

    TAMeDASState r;
    r.HeadingDate = "    /  /  ";
    LoadAMeDASSettings(Path("h.ini"), r);
    EXPECT_EQ(r.FileName, s.FileName);
    EXPECT_EQ(r.HeadingDate, "2008/08/05");
    EXPECT_EQ(r.FromDate, "2008/08/06");
    EXPECT_EQ(r.Period, 25);
    EXPECT_EQ(r.Coefficient, "1.12");

    // Missing keys keep the controls' texts; the period stays within the spin range.
    Write("p.ini", {"[Params]", "低温計算期間=99"});
    TAMeDASState q;
    q.HeadingDate = "    /  /  ";
    q.FileName = "stale";
    LoadAMeDASSettings(Path("p.ini"), q);
    EXPECT_EQ(q.FileName, "");
    EXPECT_EQ(q.HeadingDate, "    /  /  ");
    EXPECT_EQ(q.Coefficient, "1");
    EXPECT_EQ(q.Period, 40);
    // A period text that is not a number leaves Period at the value it had.
    Write("p.ini", {"[Params]", "低温計算期間=x"});
    q.Period = 12;
    LoadAMeDASSettings(Path("p.ini"), q);
    EXPECT_EQ(q.Period, 12);
}

TEST_F(EarSettingsFile, LesionWindowAndAbout) {
    SaveLesionSettings(Path("h.ini"), {"run1", 1});
    TLesionSettings s;
    LoadLesionSettings(Path("h.ini"), s);
    EXPECT_EQ(s.ResultName, "run1");
    EXPECT_EQ(s.Index, 1);
    // A file without the lesion keys resets both fields rather than keeping the previous load's
    // values.
    Write("b.ini", {"[5mm]", "index=7"});
    LoadLesionSettings(Path("b.ini"), s);
    EXPECT_EQ(s.ResultName, "");
    EXPECT_EQ(s.Index, 0);

    EXPECT_EQ(ReadAboutMail(Path("b.ini")), "");
    Write("m.ini", {"[About]", "Mail=blast@example.jp"});
    EXPECT_EQ(ReadAboutMail(Path("m.ini")), "blast@example.jp");
}

TEST_F(EarSettingsFile, KevranotExecFolder) {
    EXPECT_FALSE(KevranotIniExists(Dir()));
    // The quotes around the [Path] value are removed when it is read.
    Write("kevranot.ini", {"[Path]", "実行=\"/data/実行条件/\"", "気象=/x"});
    EXPECT_TRUE(KevranotIniExists(Dir()));
    EXPECT_EQ(ReadKevranotExecFolder(KevranotIniPath(Dir())), "/data/実行条件/");
}
