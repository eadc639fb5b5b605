// The hill editor's fields: the race checks with their messages, storing a race and
// its lines, the comparison before closing, and the line positions of a saved set.
#include "CondTestUtil.h"
#include "OrEditField.h"
#include "OrStumEdit.h"
#include "WynFormat.h"
#include "WynFunc.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using condtest::CondTest;

namespace {

// Each test's program directory gets a dynamics list; its first entry is what a default row shows,
// and DynamicsIndex 1 selects its second entry.
class StumEditTest : public CondTest {
protected:
    void PrepareProgramDir(const std::string& dir) override {
        // The file is written as CP932 lines, each holding a name and a number.
        condtest::WriteBytes(dir + "菌動態.txt", condtest::Cp932Lines({"面積比率,101", "半分,50"}));
    }
    // A race form of `lines` rows as a new race shows them, made valid.
    TStumpRaceForm Form(int lines) const {
        // Every row starts from StumpDefaultRow, so only the line name and the area differ from a
        // new race; the race name, date and leaf give a form that CheckStumpRace accepts.
        TStumpRaceForm f;
        f.RaceName = "R1";
        f.DateText = "07/15";
        f.LeafText = "6";
        for (int l = 0; l < lines; ++l) {
            TStumpRow row = StumpDefaultRow(*Manage);
            row.Cells[scLine] = "L" + IntToStr(l + 1);
            row.Cells[scArea] = "25";
            f.Rows.push_back(row);
        }
        return f;
    }
    // Gives the message CheckStumpRace raises, or "" when it accepts the form; 2010 is the year
    // the month/day text is read in.
    static std::string CheckRefusal(const TStumpRaceForm& f) {
        try {
            CheckStumpRace(f, 2010);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST(StumEdit, NewTitleFromTheDate) {
    // The date becomes year_month_day with a zero-padded month and day, followed by a fixed
    // suffix.
    EXPECT_EQ(StumpNewTitle(EncodeDate(2009, 3, 5)), "2009_03_05作成株情報");
    EXPECT_EQ(StumpNewTitle(EncodeDate(2026, 12, 31)), "2026_12_31作成株情報");
}

TEST_F(StumEditTest, RaceChecksAndTheirMessages) {
    struct Case {
        const char* what;
        std::function<void(TStumpRaceForm&)> change;
        const char* message;  // "": accepted
    };
    // Each case changes one field of a valid two-row form. An impossible date gets the same
    // message as a blank one, and leaf 0 the same as a blank leaf. An area or mutation above 100
    // is reported with the limit message, while a negative or non-numeric value gets the message
    // naming the 1-based row and its line.
    const Case cases[] = {
        {"valid", [](TStumpRaceForm&) {}, ""},
        {"no race", [](TStumpRaceForm& f) { f.RaceName = ""; }, "菌レースが選択されていません"},
        {"blank date", [](TStumpRaceForm& f) { f.DateText = "  /  "; },
         "感染日が入力されていません"},
        {"impossible date", [](TStumpRaceForm& f) { f.DateText = "13/40"; },
         "感染日が入力されていません"},
        {"leaf 0", [](TStumpRaceForm& f) { f.LeafText = "0"; }, "感染葉が入力されていません"},
        {"leaf blank", [](TStumpRaceForm& f) { f.LeafText = ""; }, "感染葉が入力されていません"},
        {"leaf beyond a byte", [](TStumpRaceForm& f) { f.LeafText = "300"; },
         "感染葉 には 1 から 255 の整数を入力してください（入力: 300）"},
        {"leaf not a number", [](TStumpRaceForm& f) { f.LeafText = "x"; },
         "感染葉 には 1 から 255 の整数を入力してください（入力: x）"},
        {"area 150", [](TStumpRaceForm& f) { f.Rows[1].Cells[scArea] = "150"; },
         "150 は 100.000000 以上です"},
        {"area 0", [](TStumpRaceForm& f) { f.Rows[0].Cells[scArea] = "0"; },
         "葉面積率 0 はエラーです"},
        {"area not a number", [](TStumpRaceForm& f) { f.Rows[1].Cells[scArea] = "abc"; },
         "2 行目（L2）の面積比率 には 0 から 100 の数値を入力してください（入力: abc）"},
        {"area negative", [](TStumpRaceForm& f) { f.Rows[0].Cells[scArea] = "-5"; },
         "1 行目（L1）の面積比率 には 0 から 100 の数値を入力してください（入力: -5）"},
        {"mutation 101", [](TStumpRaceForm& f) { f.Rows[0].Cells[scMutation] = "101"; },
         "101 は 100.000000 以上です"},
        {"mutation negative", [](TStumpRaceForm& f) { f.Rows[0].Cells[scMutation] = "-1"; },
         "1 行目（L1）の突然変異 には 0 から 100 の整数を入力してください（入力: -1）"},
        {"induced days not whole",
         [](TStumpRaceForm& f) { f.Rows[1].Cells[scInducedDays] = "2.5"; },
         "2 行目（L2）の誘導日数 には 0 から 100 の整数を入力してください（入力: 2.5）"},
        {"stabilizing above 1", [](TStumpRaceForm& f) { f.Rows[1].Cells[scStabilizing] = "1.5"; },
         "1.5 は 1.000000 以上です"},
        {"stabilizing not a number",
         [](TStumpRaceForm& f) { f.Rows[1].Cells[scStabilizing] = "a"; },
         "2 行目（L2）の安定化淘汰 には 0 から 1 の数値を入力してください（入力: a）"},
        {"lesions not a number", [](TStumpRaceForm& f) { f.Rows[0].Cells[scLesion] = "3個"; },
         "1 行目（L1）の病斑数 には 0 から 1000000 の数値を入力してください（入力: 3個）"},
        {"an empty lesion count is no 0", [](TStumpRaceForm& f) { f.Rows[0].Cells[scLesion] = ""; },
         "1 行目（L1）の病斑数 には 0 から 1000000 の数値を入力してください（未入力）"},
        {"limits themselves",
         [](TStumpRaceForm& f) {
             // The upper limits themselves, area 100, mutation 100 and stabilizing 1, are
             // accepted, so those bounds are inclusive.
             f.Rows[0].Cells[scArea] = "100";
             f.Rows[0].Cells[scMutation] = "100";
             f.Rows[0].Cells[scStabilizing] = "1";
         },
         ""},
    };
    for (const Case& c : cases) {
        // Each case starts again from a fresh form, so the changes never add up.
        TStumpRaceForm f = Form(2);
        c.change(f);
        EXPECT_EQ(CheckRefusal(f), c.message) << c.what;
    }
}

TEST_F(StumEditTest, AStoredRaceShowsItsValuesAgainAndComparesEqual) {
    TStumpParams p(*Manage);
    // Two races are added, and the form is stored into the second one, index 1, so that race 0 can
    // be checked as untouched.
    p.AddRace();
    p.AddRace();
    TStumpRaceForm f = Form(3);
    f.RaceName = "R2";
    f.Rows[1].Cells[scLesion] = "3";
    f.Rows[1].Cells[scSelf] = "1.1";
    f.Rows[2].Cells[scMutation] = "4";
    f.Rows[2].Cells[scInducedDays] = "7";
    f.Rows[0].Cells[scStabilizing] = "0.5";
    f.Rows[2].DynamicsIndex = 1;
    f.Rows[2].Cells[scDynamics] = "半分";
    CheckStumpRace(f, 2010);
    // Race-level and per-cell values go into race 1, while the area ratio and the dynamics kind
    // belong to the line position and are shared by every race.
    StoreStumpRace(f, 2010, p, 1);
    EXPECT_EQ(p.RaceName(1), "R2");
    EXPECT_EQ(p.InfectionDate(1), EncodeDate(2010, 7, 15));
    EXPECT_EQ(p.InfectionLeaf(1), 6);
    EXPECT_EQ(p.LesionCount(1, 1), 3);
    EXPECT_EQ(p.DistributionSelf(1, 1), 1.1L);
    // The other-distribution cell was left at the default row's "0.70000", so race 1 stores 0.7.
    EXPECT_EQ(p.DistributionOther(1, 1), 0.7L);
    EXPECT_EQ(p.Mutation(2, 1), 4);
    EXPECT_EQ(p.InducedDays(2, 1), 7);
    EXPECT_EQ(p.Stabilizing(0, 1), 0.5L);
    EXPECT_EQ(p.DynamicsKind(2), 1);
    EXPECT_EQ(p.AreaRatio(0), 25);
    // The other race is untouched.
    EXPECT_EQ(p.LesionCount(1, 0), 0);
    // Race 0 keeps the defaults: 0 lesions and a self distribution of 1.3.
    EXPECT_EQ(p.DistributionSelf(1, 0), 1.3L);

    // Comparing the form with what was just stored finds no difference, so closing the editor here
    // would not report unsaved changes.
    EXPECT_FALSE(StumpRaceDiffers(f, 2010, p, 1));
    for (int l = 0; l < 3; ++l) {
        // StumpRowOf rebuilds the shown row from the stored values, and the cells are compared
        // with SameValueText rather than as exact text, since stored values are shown formatted,
        // for example 1.3 as "1.30000".
        const TStumpRow shown = StumpRowOf(p, l, 1, *Manage);
        for (int c = scArea; c <= scDynamics; ++c)
            EXPECT_TRUE(oredit::SameValueText(shown.Cells[c], f.Rows[l].Cells[c])) << l << "," << c;
        EXPECT_EQ(shown.DynamicsIndex, f.Rows[l].DynamicsIndex);
    }
    EXPECT_EQ(StumpRowOf(p, 0, 1, *Manage).Cells[scSelf], "1.30000");
    EXPECT_EQ(StumpRowOf(p, 2, 1, *Manage).Cells[scDynamics], "半分");

    // Each change touches a single field, including a non-numeric "zz" in a cell, and each one
    // must be reported as a difference.
    const std::function<void(TStumpRaceForm&)> changes[] = {
        [](TStumpRaceForm& f) { f.RaceName = "R1"; },
        [](TStumpRaceForm& f) { f.DateText = "07/16"; },
        [](TStumpRaceForm& f) { f.LeafText = "7"; },
        [](TStumpRaceForm& f) { f.Rows[2].Cells[scInducedLength] = "0.1"; },
        [](TStumpRaceForm& f) { f.Rows[0].Cells[scArea] = "26"; },
        [](TStumpRaceForm& f) { f.Rows[0].DynamicsIndex = 1; },
        [](TStumpRaceForm& f) { f.Rows[1].Cells[scOther] = "zz"; },
    };
    for (const auto& change : changes) {
        TStumpRaceForm g = f;
        change(g);
        EXPECT_TRUE(StumpRaceDiffers(g, 2010, p, 1));
    }
    TStumpRaceForm noRace = f;
    // A blank race name makes StoreStumpRace itself raise EWynError, even when CheckStumpRace was
    // not called first.
    noRace.RaceName = " ";
    EXPECT_THROW(StoreStumpRace(noRace, 2010, p, 1), EWynError);
}

TEST_F(StumEditTest, LineRowsAndTheThirtyTwoPositions) {
    std::vector<std::string> names;
    for (int l = 0; l < 32; ++l) names.push_back("L" + IntToStr(l + 1));
    // Exactly 32 line names are accepted; a 33rd is refused with the line-limit message.
    EXPECT_NO_THROW(CheckStumpLines(names));
    names.push_back("L33");
    try {
        CheckStumpLines(names);
        ADD_FAILURE() << "33 lines accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "これ以上遺伝情報を追加することはできません");
    }
    // A lone empty name passes, but an empty name among named rows is refused with its 1-based row
    // number, 2 here.
    EXPECT_NO_THROW(CheckStumpLines({""}));  // the one empty row of a set without lines
    try {
        CheckStumpLines({"A", "", "C"});
        ADD_FAILURE() << "row without a line accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "2 行目の同質遺伝子系統が選択されていません");
    }

    TStumpParams p(*Manage);
    for (int l = 0; l < 5; ++l) {
        p.SetLineName(l, "X" + IntToStr(l));
        p.SetAreaRatio(l, 20);
    }
    // Five positions were filled beforehand; storing three names renames positions 0 to 2, and the
    // code below expects positions 3 to 31 to lose both their names and their area ratios.
    StoreStumpLines({"A", "B", "C"}, p);
    EXPECT_EQ(p.LineCount(), 3);
    EXPECT_EQ(p.LineName(2), "C");
    EXPECT_EQ(p.AreaRatio(2), 20);  // the row's ratio comes with the race
    for (int l = 3; l < 32; ++l) {
        EXPECT_EQ(p.LineName(l), "") << l;
        EXPECT_EQ(p.AreaRatio(l), 0) << l;
    }
}

// The editor deletes a line by moving the rows below up (DeleteLine) and saves all
// 32 positions: with 32 lines and three races, deleting the first, a middle and the
// last line keeps every value of the others at its line, through the file.
TEST_F(StumEditTest, DeletingLinesOfAFullSetKeepsTheOthersValues) {
    // Every value depends on the line, the race or both, so a value shifted to the wrong line
    // shows; for example, the lesion count of L17 in race 2 is 16 * 10 + 2 = 162.
    TStumpParams p(*Manage);
    p.InheritTitle = "i";
    for (int l = 0; l < 32; ++l) {
        p.SetLineName(l, "L" + IntToStr(l + 1));
        p.SetAreaRatio(l, 1 + l);
        p.SetDynamicsKind(l, static_cast<std::uint8_t>(l % 2));
    }
    for (int r = 0; r < 3; ++r) {
        p.AddRace();
        p.SetRaceName(r, "R" + IntToStr(r + 1));
        p.SetInfectionDate(r, EncodeDate(2010, 7, 1 + r));
        for (int l = 0; l < 32; ++l) {
            p.SetLesionCount(l, r, l * 10 + r);
            p.SetDistributionSelf(l, r, 1 + l * 0.01L);
            p.SetDistributionOther(l, r, 0.5L + r * 0.1L);
            p.SetMutation(l, r, static_cast<std::uint8_t>(l));
            p.SetInducedArea(l, r, 0.001L * l);
            p.SetInducedLesionLength(l, r, r + 0.5L);
            p.SetInducedDays(l, r, static_cast<std::uint8_t>(r + 2));
            p.SetStabilizing(l, r, 1.0L / (l + 2));
        }
    }
    // The values of line L<n> in race r as the file keeps them.
    auto valuesOf = [](const TStumpParams& s, int l, int r) {
        return std::vector<long double>{s.AreaRatio(l),
                                        static_cast<long double>(s.DynamicsKind(l)),
                                        s.LesionCount(l, r),
                                        s.DistributionSelf(l, r),
                                        s.DistributionOther(l, r),
                                        static_cast<long double>(s.Mutation(l, r)),
                                        s.InducedArea(l, r),
                                        s.InducedLesionLength(l, r),
                                        static_cast<long double>(s.InducedDays(l, r)),
                                        s.Stabilizing(l, r)};
    };
    std::map<std::pair<std::string, int>, std::vector<long double>> expected;
    // The expected values are read back from the saved file, keyed by line name and race, so any
    // rounding in the file is already applied before the comparison.
    p.SaveToFile(Path("s.OSP"));
    TStumpParams loaded(*Manage);
    loaded.LoadFromFile(Path("s.OSP"));
    for (int l = 0; l < 32; ++l)
        for (int r = 0; r < 3; ++r) expected[{loaded.LineName(l), r}] = valuesOf(loaded, l, r);

    // Each round loads the file the previous round saved, so the deletions add up: L1 from 32
    // lines, then L17 from 31, then L32 from 30.
    for (const char* gone : {"L1", "L17", "L32"}) {
        TStumpParams s(*Manage);
        s.LoadFromFile(Path("s.OSP"));
        // The grid as the editor shows race 0 (the tab shown when it opens).
        std::vector<std::string> names;
        // Only race 0 is shown and stored again; races 1 and 2 keep their values at the right
        // lines only through DeleteLine.
        TStumpRaceForm form;
        form.RaceName = s.RaceName(0);
        form.DateText = DateToMonthDay(s.InfectionDate(0));
        form.LeafText = IntToStr(s.InfectionLeaf(0));
        for (int l = 0; l < s.LineCount(); ++l) {
            names.push_back(s.LineName(l));
            form.Rows.push_back(StumpRowOf(s, l, 0, *Manage));
        }
        // "系統の削除" on the row of the line.
        const auto at = std::find(names.begin(), names.end(), gone) - names.begin();
        ASSERT_LT(at, static_cast<long>(names.size())) << gone;
        // DeleteLine moves the rows below up; the names and the form rows are erased at the same
        // index so that they stay aligned with the stored positions.
        ASSERT_TRUE(s.DeleteLine(static_cast<int>(at)));
        names.erase(names.begin() + at);
        form.Rows.erase(form.Rows.begin() + at);
        // SaveData.
        CheckStumpLines(names);
        CheckStumpRace(form, 2010);
        StoreStumpLines(names, s);
        StoreStumpRace(form, 2010, s, 0);
        s.SaveToFile(Path("s.OSP"));

        TStumpParams again(*Manage);
        again.LoadFromFile(Path("s.OSP"));
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.first == gone ? expected.erase(it) : std::next(it);
        // A name seen twice would mean a position was copied up instead of moved, for example a
        // last line left in place after the shift.
        std::set<std::string> seen;
        for (int l = 0; l < again.LineCount(); ++l) {
            EXPECT_TRUE(seen.insert(again.LineName(l)).second) << again.LineName(l) << " twice";
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(valuesOf(again, l, r), (expected[{again.LineName(l), r}]))
                    << gone << " " << again.LineName(l) << " race " << r;
        }
        // After deleting L1, 31 lines times 3 races leave 93 expected entries, and the count must
        // match exactly, so no line is lost and none is added.
        EXPECT_EQ(again.LineCount() * 3, static_cast<int>(expected.size())) << gone;
    }
}

TEST_F(StumEditTest, ANewLinePositionStartsFromTheDefaultsInEveryRace) {
    TStumpParams p(*Manage);
    p.AddRace();
    p.AddRace();
    for (int r = 0; r < 2; ++r) {
        // Non-default values are set at position 4 in both races, so that the reset is visible in
        // each of them.
        p.SetLesionCount(4, r, 9);
        p.SetDistributionSelf(4, r, 2);
        p.SetMutation(4, r, 9);
        p.SetStabilizing(4, r, 0.3L);
    }
    p.SetAreaRatio(4, 40);
    p.SetDynamicsKind(4, 1);
    // Resetting position 4 restores the per-race defaults in every race and zeroes the area ratio
    // and the dynamics kind of the line.
    ClearStumpLine(p, 4);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(p.LesionCount(4, r), 0);
        EXPECT_EQ(p.DistributionSelf(4, r), 1.3L);
        EXPECT_EQ(p.DistributionOther(4, r), 0.7L);
        EXPECT_EQ(p.Mutation(4, r), 0);
        EXPECT_EQ(p.Stabilizing(4, r), 0);
    }
    EXPECT_EQ(p.AreaRatio(4), 0);
    EXPECT_EQ(p.DynamicsKind(4), 0);
    // A default row shows the same defaults as text: five decimals for the distributions, and the
    // first entry of the dynamics list.
    const TStumpRow row = StumpDefaultRow(*Manage);
    EXPECT_EQ(row.Cells[scSelf], "1.30000");
    EXPECT_EQ(row.Cells[scOther], "0.70000");
    EXPECT_EQ(row.Cells[scDynamics], "面積比率");
}
