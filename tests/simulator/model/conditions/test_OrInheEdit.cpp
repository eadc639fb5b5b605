// The lines/races editor's matrix: loading and saving without losing a line or race,
// the 32-line limit, deleting lines, the name and cell rules and the save checks.
#include "CondTestUtil.h"
#include "OrInheEdit.h"
#include "WynFormat.h"

#include <map>

using condtest::CondTest;

namespace {

constexpr int F = TInheritGrid::First;

// Lines L1..Ln and races R1..Rm; the cell of line l and race r is "0" when l + r is a
// multiple of three, otherwise a coefficient of its own.
TInherit MakeSet(int lines, int races) {
    TInherit set;
    for (int l = 0; l < lines; ++l)
        set.Lines.push_back(
            {"L" + IntToStr(l + 1), static_cast<std::int32_t>(std::uint32_t{1} << (l % 32))});
    for (int r = 0; r < races; ++r) {
        std::vector<std::string> row{"R" + IntToStr(r + 1)};
        for (int l = 0; l < lines; ++l)
            row.push_back((l + r) % 3 == 0
                              ? "0"
                              : FormatFloat("0.###", 0.01L * ((l * 7 + r * 13) % 100 + 1)));
        set.RaceRows.push_back(JoinCommaText(row));
    }
    set.RebuildRaceNames();
    return set;
}

// Every (line, race) cell of the set, by name.
std::map<std::pair<std::string, std::string>, std::string> Cells(const TInherit& set) {
    std::map<std::pair<std::string, std::string>, std::string> out;
    for (const std::string& row : set.RaceRows) {
        const std::vector<std::string> items = SplitCommaText(row);
        for (std::size_t l = 0; l < set.Lines.size(); ++l)
            out[{set.Lines[l].Name, items[0]}] = l + 1 < items.size() ? items[l + 1] : "<missing>";
    }
    return out;
}

std::string StoreRefusal(const TInheritGrid& g) {
    TInherit set;
    try {
        g.Store(set);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

int RowOf(const TInheritGrid& g, const std::string& line) {
    for (int r = F; r < g.RowCount(); ++r)
        if (g.Cell(r, 0) == line) return r;
    return -1;
}

}  // namespace

TEST_F(CondTest, ThirtyTwoLinesLoadAndSaveUnchangedThroughTheFile) {
    TInherit original = MakeSet(32, 5);
    original.SaveToFile(Path("i.OIH"));
    TInherit loaded;
    loaded.LoadFromFile(Path("i.OIH"));
    TInheritGrid g;
    g.Load(loaded);
    EXPECT_EQ(g.LineCount(), 32);
    EXPECT_EQ(g.RaceCount(), 5);
    EXPECT_EQ(g.RowCount(), F + 32);  // no room for a 33rd line
    EXPECT_EQ(g.ColCount(), F + 6);   // one spare race column

    TInherit saved;
    g.Store(saved);
    saved.SaveToFile(Path("j.OIH"));
    TInherit again;
    again.LoadFromFile(Path("j.OIH"));
    ASSERT_EQ(again.Lines.size(), 32u);
    for (int l = 0; l < 32; ++l) {
        EXPECT_EQ(again.Lines[l].Name, original.Lines[l].Name);
        EXPECT_EQ(static_cast<std::uint32_t>(again.Lines[l].Value), std::uint32_t{1} << l);
    }
    EXPECT_EQ(again.Lines[31].Value, INT32_MIN);
    EXPECT_EQ(again.RaceNames, original.RaceNames);
    EXPECT_EQ(Cells(again), Cells(original));
    EXPECT_EQ(again.RaceValue("R1"), original.RaceValue("R1"));
}

TEST(InheEdit, DeletingALineKeepsEveryValueOfTheOthersAtTheirLine) {
    const TInherit original = MakeSet(32, 4);
    auto expected = Cells(original);
    TInheritGrid g;
    g.Load(original);
    // The first, a middle and the last line, in turn; each save is loaded again.
    for (const char* gone : {"L1", "L17", "L32"}) {
        const int row = RowOf(g, gone);
        ASSERT_GT(row, 0) << gone;
        g.SetCell(row, 0, "");
        g.NameLeft(row, 0);
        TInherit saved;
        g.Store(saved);
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.first == gone ? expected.erase(it) : std::next(it);
        EXPECT_EQ(Cells(saved), expected) << gone;
        // The values are the bits of the remaining lines in order, each line once.
        for (std::size_t l = 0; l < saved.Lines.size(); ++l)
            EXPECT_EQ(static_cast<std::uint32_t>(saved.Lines[l].Value), std::uint32_t{1} << l);
        g = TInheritGrid();
        g.Load(saved);
    }
    EXPECT_EQ(g.LineCount(), 29);
    EXPECT_EQ(g.RowCount(), F + 30);  // room for one more line again
}

TEST(InheEdit, AnySetThatLoadsIsHeldAndMoreThan32LinesAreNotSaved) {
    TInherit big = MakeSet(40, 45);
    TInheritGrid g;
    g.Load(big);
    EXPECT_EQ(g.LineCount(), 40);
    EXPECT_EQ(g.RaceCount(), 45);
    EXPECT_EQ(g.Cell(F + 39, F + 44), SplitCommaText(big.RaceRows[44])[40]);
    EXPECT_EQ(StoreRefusal(g),
              "これ以上遺伝情報を追加することはできません（同質遺伝子系統は 32 系統までです。40 "
              "系統あります）");
    // A row with fewer cells than lines reads as resistant to the missing ones.
    TInherit shortRow = MakeSet(3, 1);
    shortRow.RaceRows[0] = "R1,1";
    g.Load(shortRow);
    EXPECT_EQ(g.Cell(F + 2, F), "0");
    TInherit saved;
    g.Store(saved);
    EXPECT_EQ(saved.RaceValue("R1"), shortRow.RaceValue("R1"));
}

TEST(InheEdit, NamesFillAndClearTheirCells) {
    TInheritGrid g;  // a new set
    EXPECT_EQ(g.RowCount(), F + 2);
    EXPECT_EQ(g.ColCount(), F + 2);
    g.SetCell(F, 0, "A");
    g.NameLeft(F, 0);
    EXPECT_EQ(g.Cell(F, F), "");  // no race yet
    EXPECT_EQ(g.RowCount(), F + 2);
    g.SetCell(0, F, "R1");
    g.NameLeft(0, F);
    EXPECT_EQ(g.Cell(F, F), "0");  // shown as resistant
    g.SetCell(F + 1, 0, "B");
    g.NameLeft(F + 1, 0);
    EXPECT_EQ(g.Cell(F + 1, F), "0");
    EXPECT_EQ(g.RowCount(), F + 3);  // a spare row beyond B
    EXPECT_EQ(g.ColCount(), F + 2);

    // Renaming a line keeps its cells, even when its first race column is empty.
    g.Toggle(F + 1, F);
    EXPECT_EQ(g.Cell(F + 1, F), "1");
    g.SetCell(0, F + 1, "R2");
    g.NameLeft(0, F + 1);
    g.SetCell(0, F, "");
    g.NameLeft(0, F);
    EXPECT_EQ(g.Cell(F + 1, F), "");  // the cleared race column is emptied
    g.SetCell(F + 1, F + 1, "0.5");
    g.SetCell(F + 1, 0, "B2");
    g.NameLeft(F + 1, 0);
    EXPECT_EQ(g.Cell(F + 1, F + 1), "0.5");

    // Clearing a line empties its row.
    g.SetCell(F, 0, "");
    g.NameLeft(F, 0);
    EXPECT_EQ(g.Cell(F, F + 1), "");
    TInherit saved;
    g.Store(saved);
    ASSERT_EQ(saved.Lines.size(), 1u);
    EXPECT_EQ(saved.Lines[0].Name, "B2");
    EXPECT_EQ(saved.Lines[0].Value, 1);
    EXPECT_EQ(saved.RaceRows, std::vector<std::string>{"R2,0.5"});
}

TEST(InheEdit, DoubleClickAndCellCheck) {
    TInheritGrid g;
    g.Load(MakeSet(2, 2));
    const struct {
        const char* before;
        const char* after;
    } toggles[] = {{"0", "1"}, {"1", "0"}, {"0.5", "0"}, {"", "0"}};
    for (const auto& t : toggles) {
        g.SetCell(F, F, t.before);
        g.Toggle(F, F);
        EXPECT_EQ(g.Cell(F, F), t.after) << t.before;
    }
    g.SetCell(F + 2, F, "1");  // the spare row: outside the used area
    g.Toggle(F + 2, F);
    EXPECT_EQ(g.Cell(F + 2, F), "");

    g.SetCell(F, F, "1.5");
    try {
        g.CheckCell(F, F);
        ADD_FAILURE() << "1.5 accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "安定化淘汰係数は １ 以下です");
    }
    g.SetCell(F, F, "1");
    EXPECT_NO_THROW(g.CheckCell(F, F));
    g.SetCell(F + 2, F, "7");  // outside the used area
    EXPECT_NO_THROW(g.CheckCell(F + 2, F));
}

TEST(InheEdit, SavingRefusesBadCellsAndNamesUsedTwice) {
    const struct {
        int row, col;
        const char* text;
        const char* message;
    } cases[] = {
        {F, F, "1.2", "安定化淘汰係数は １ 以下です"},
        {F, F + 1, "abc",
         "同質遺伝子系統 L1 と菌レース R2 の値には 0 から 1 の数値を入力してください（入力: abc）"},
        {F + 1, F, "",
         "同質遺伝子系統 L2 と菌レース R1 の値には 0 から 1 の数値を入力してください（未入力）"},
        {F + 1, F + 1, "-0.1",
         "同質遺伝子系統 L2 と菌レース R2 の値には 0 から 1 の数値を入力してください（入力: "
         "-0.1）"},
        {F + 1, 0, "l1", "同質遺伝子系統 l1 が二度入力されています"},
        {0, F + 1, "R1", "菌レース R1 が二度入力されています"},
    };
    for (const auto& c : cases) {
        TInheritGrid g;
        g.Load(MakeSet(2, 2));
        g.SetCell(c.row, c.col, c.text);
        EXPECT_EQ(StoreRefusal(g), c.message) << c.text;
    }
    // A cell of a line or race whose name was cleared is not saved, whatever it holds.
    TInheritGrid g;
    g.Load(MakeSet(2, 2));
    g.SetCell(F + 1, 0, "");
    g.SetCell(F + 1, F, "abc");
    EXPECT_EQ(StoreRefusal(g), "");
}

TEST(InheEdit, SameContentIgnoresEmptiedRowsAndFindsChangedCells) {
    TInheritGrid a;
    a.Load(MakeSet(3, 2));
    TInheritGrid b = a;
    EXPECT_TRUE(a.SameContent(b));
    b.SetCell(F + 2, F + 1, b.Cell(F + 2, F + 1) == "0" ? "1" : "0");
    EXPECT_FALSE(a.SameContent(b));
    b = a;
    b.SetCell(F + 5, 0, "");  // beyond the lines
    b.KeepSpare();
    EXPECT_TRUE(a.SameContent(b));
    b.SetCell(0, F, "R9");
    EXPECT_FALSE(a.SameContent(b));
}
