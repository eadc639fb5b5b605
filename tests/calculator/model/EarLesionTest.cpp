#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EarConsts.h"
#include "EarLesion.h"
#include "EarTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"

namespace {

const std::string Data = KEV_TEST_DATA;

class EarLesionFolder : public EarTempDir {
protected:
    // A result folder "r.OXP" in the scratch folder holding the table lines.
    void Table(const std::vector<std::string>& lines) { Write("r.OXP/病斑数5mm累計.CSV", lines); }
    TLesionCount Read(TLesionLeaves l) { return ReadLesionFile(Dir(), "r", l); }
    std::string Message(TLesionLeaves l) {
        try {
            Read(l);
        } catch (const EWynError& e) {
            return e.what();
        }
        return "no error";
    }
};

}  // namespace

TEST_F(EarLesionFolder, ListsResultFoldersOnly) {
    Write("kevranot.ini", {"[Path]", "実行=" + Data + "/exec"});
    const TResultFolders f = ListResultFolders(Dir());
    ASSERT_TRUE(f.Available);
    EXPECT_EQ(f.ExecFolder, Data + "/exec/");
    // plain.OXP is a file (an execution-conditions file), not a result folder.
    EXPECT_EQ(f.Names, (std::vector<std::string>{"run1", "run2"}));
}

TEST_F(EarLesionFolder, NoLinkage) {
    // No kevranot.ini, or no execution folder in it: not available, and why.
    TResultFolders none = ListResultFolders(Dir());
    EXPECT_FALSE(none.Available);
    EXPECT_EQ(none.Reason, "KEVRANOT の設定ファイルがありません：" + Dir() + "kevranot.ini");
    Write("kevranot.ini", {"[Path]", "実行="});
    none = ListResultFolders(Dir());
    EXPECT_FALSE(none.Available);
    EXPECT_EQ(none.Reason,
              "KEVRANOT の設定ファイルに実行条件のフォルダ（[Path] の 実行）がありません：" +
                  Dir() + "kevranot.ini");
    Write("kevranot.ini", {"[Path]", "実行=" + Dir() + "none"});
    const TResultFolders f = ListResultFolders(Dir());
    EXPECT_TRUE(f.Available);  // opens with an empty list
    EXPECT_EQ(f.Reason, "");
    EXPECT_TRUE(f.Names.empty());
}

TEST(EarLesionFixture, TopThreeAndAllLeaves) {
    const std::string exec = Data + "/exec/";
    const TLesionCount top = ReadLesionFile(exec, "run1", TLesionLeaves::TopThree);
    EXPECT_EQ(top.X, 6);
    EXPECT_EQ(top.XText, "6");
    const TLesionCount all = ReadLesionFile(exec, "run1", TLesionLeaves::All);
    EXPECT_EQ(all.X, 40);
    EXPECT_EQ(all.XText, "40");
    EXPECT_EQ(LesionFilePath(exec, "run1"), exec + "run1.OXP/病斑数5mm累計.CSV");
}

TEST_F(EarLesionFolder, HeaderTests) {
    struct Case {
        std::vector<std::string> lines;
        const char* top;
        const char* all;
    };
    const std::string ok = "no error";
    const Case cases[] = {
        // seven fields, three leaf columns: passes both
        {{"H,日付,合,(1)葉,(2)葉,(3)葉,合計", "D,2008/07/01,0,1.5,2,3,40"}, "no error", "no error"},
        // four fields whose first names a leaf: too short for three leaves only
        {{"葉,a,b,c", "D,1,2,7"}, EarMsgLesionNoThreeLeaves, "no error"},
        // four fields without a leaf
        {{"H,日付,合,合計", "D,1,2,7"}, EarMsgLesionNoThreeLeaves, EarMsgLesionUnknown},
        // fewer than four fields: nothing to test, not a lesion table
        {{"(1)葉,合計", "D,7"}, EarMsgLesionNoThreeLeaves, EarMsgLesionUnknown},
        {{}, EarMsgLesionNoThreeLeaves, EarMsgLesionUnknown},
        // fourth field from the end is not a leaf
        {{"H,日付,合,x,(1)葉,(2)葉,合計", "D,1,0,1,2,3,4"},
         EarMsgLesionUnknown,
         EarMsgLesionUnknown},
        // last line with another field count: only the top three leaves need it
        {{"H,日付,合,(1)葉,(2)葉,(3)葉,合計", "D,2008/07/01,0,2,3,40"},
         EarMsgLesionLastLine,
         "no error"},
        // an empty last line has no total
        {{"H,日付,合,(1)葉,(2)葉,(3)葉,合計", ""}, EarMsgLesionLastLine, EarMsgLesionUnknown},
    };
    for (const Case& c : cases) {
        Table(c.lines);
        EXPECT_EQ(Message(TLesionLeaves::TopThree), c.top) << (c.lines.empty() ? "" : c.lines[0]);
        EXPECT_EQ(Message(TLesionLeaves::All), c.all) << (c.lines.empty() ? "" : c.lines[0]);
    }
    Table(cases[0].lines);
    EXPECT_EQ(Read(TLesionLeaves::TopThree).XText, "6.5");
}

TEST_F(EarLesionFolder, MissingFileAndBadCounts) {
    EXPECT_EQ(Message(TLesionLeaves::All), EarMsgLesionNoFile);
    Table({"H,日付,合,(1)葉,(2)葉,(3)葉,合計", "D,2008/07/01,0,1,x,3,40"});
    EXPECT_THROW(Read(TLesionLeaves::TopThree), EConvertError);
    EXPECT_EQ(Read(TLesionLeaves::All).X, 40);
}

TEST(EarLesionIndex, Relation) {
    const long double a = 5.0029L, b = -1.5007L;
    EXPECT_NEAR(static_cast<double>(CalcLesionIndex(a, 6, b)), 7.463293448601037, 1e-12);
    EXPECT_NEAR(static_cast<double>(CalcLesionIndex(a, 40, b)), 16.954395020986613, 1e-12);
    EXPECT_EQ(CalcLesionIndex(a, 2, b), 2);  // no logarithm up to 2
    EXPECT_EQ(CalcLesionIndex(a, 0, b), 0);
    EXPECT_EQ(CalcLesionIndex(a, 1.5L, b), 1.5L);

    EXPECT_NEAR(static_cast<double>(StrToFloat(CalcLesionIndexText("5.0029", "6", "-1.5007"))),
                7.463293448601037, 1e-13);
    EXPECT_EQ(CalcLesionIndexText("5.0029", "0", "-1.5007"), "0");
    EXPECT_THROW(CalcLesionIndexText("5.0029", "abc", "-1.5007"), EConvertError);

    EXPECT_EQ(GetLesionIndex(CalcLesionIndexText("5.0029", "40", "-1.5007")), 15);
    EXPECT_EQ(GetLesionIndex("-1.5007"), -1.5007L);  // no lower limit here
    EXPECT_EQ(GetLesionIndex("15"), 15);
    EXPECT_THROW(GetLesionIndex(""), EConvertError);
}
