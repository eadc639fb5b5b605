// Sweeps over condition values on a copy of the sample data set: the files of the
// variants against hand-made ones, the keys and their selectors, and every refusal
// before anything is written.
#include "OrDataList.h"
#include "OrExecPa.h"
#include "OrManage.h"
#include "OrStumPa.h"
#include "OrVary.h"
#include "SampleTestUtil.h"
#include "WynError.h"
#include "WynFormat.h"
#include "WynText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Cp932File(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& l : lines) bytes += Utf8ToCp932(l) + "\r\n";
    return bytes;
}

// The items of a line as the text has them (none of these files holds a comma inside
// a quoted item), so that a hand-made file differs from its base in one item only.
std::vector<std::string> RawItems(const std::string& line) {
    std::vector<std::string> items;
    std::size_t start = 0;
    for (std::size_t pos; (pos = line.find(',', start)) != std::string::npos; start = pos + 1)
        items.push_back(line.substr(start, pos - start));
    items.push_back(line.substr(start));
    return items;
}

std::string JoinItems(const std::vector<std::string>& items) {
    std::string line;
    for (std::size_t i = 0; i < items.size(); ++i) line += (i ? "," : "") + items[i];
    return line;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
        text.replace(pos, from.size(), to);
}

class VaryTest : public SampleFolderTest {
protected:
    // Every file under the working folder with its content.
    std::map<std::string, std::string> Tree() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(root))
            files[e.path().string()] =
                e.is_regular_file() ? ReadBytes(e.path().string()) : "<folder>";
        return files;
    }

    TVaryPlan Vary(const std::vector<std::string>& sets, const std::string& prefix = "P",
                   int limit = DefaultVariantLimit) {
        TVaryPlan plan = PlanVariants(*Manage, "サンプル実行", sets, prefix, limit);
        WriteVariants(*Manage, plan);
        return plan;
    }

    std::string Sample(const std::string& path) const {
        return Cp932ToUtf8(ReadBytes(std::string(KEV_SAMPLES) + "/" + path));
    }
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    return lines;
}

}  // namespace

TEST_F(VaryTest, VariantFilesEqualHandMadeOnesForASmallGrid) {
    const TVaryPlan plan = Vary({"h-diff=500,1000", "lesions:R-A=5,7.5"});
    ASSERT_EQ(plan.Variants.size(), 4u);

    const std::vector<std::string> baseEnv = Lines(Sample("栽培/サンプル栽培.OEP"));
    const std::vector<std::string> baseStump = Lines(Sample("株情報/サンプル株.OSP"));
    const struct {
        const char* title;
        const char* diffusion;  // as the file writes it
        const char* lesions;
    } grid[] = {{"P-1", "500.0", "5"},
                {"P-2", "500.0", "7.5"},
                {"P-3", "1000.0", "5"},
                {"P-4", "1000.0", "7.5"}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& g = grid[i];
        SCOPED_TRACE(g.title);
        EXPECT_EQ(plan.Variants[i].Title, g.title);

        // Cultivation: item 4 is the horizontal diffusion coefficient. Loading moves the
        // unset spray dates (day 0, 1899/12/30) into the season year, as the editor's
        // load and save does.
        std::vector<std::string> env = baseEnv;
        std::vector<std::string> items = RawItems(env[1]);
        items[4] = g.diffusion;
        env[1] = JoinItems(items);
        ReplaceAll(env[1], "1899/12/30", "2010/12/30");
        EXPECT_EQ(ReadBytes(Dir + "栽培/" + g.title + ".OEP"), Cp932File(env));

        // Rice hills: race R-A (line 3) has its initial lesions on L1 and L4 (items 3
        // and 6); L2 and L3 keep their 0.
        std::vector<std::string> stump = baseStump;
        ASSERT_EQ(stump[3].rfind("\"R-A\",", 0), 0u);
        items = RawItems(stump[3]);
        ASSERT_EQ(items[3], "3");
        ASSERT_EQ(items[6], "3");
        items[3] = items[6] = g.lesions;
        stump[3] = JoinItems(items);
        EXPECT_EQ(ReadBytes(Dir + "株情報/" + g.title + ".OSP"), Cp932File(stump));

        // Execution conditions: the new cultivation and rice-hill sets, the rest as in
        // the base.
        EXPECT_EQ(ReadBytes(Dir + "実行/" + g.title + ".OXP/" + g.title + ".OXP"),
                  Cp932File({"計算開始日,計算日数,気象ファイル,生育条件ファイル,栽培条件ファイル,"
                             "株情報ファイル",
                             std::string("2010/06/10,80,\"") + g.title + "\",\"サンプル生育\",\"" +
                                 g.title + "\",\"サンプル気象\""}));
    }
    // The growth and weather sets are shared; the base sets are untouched.
    EXPECT_FALSE(fs::exists(Dir + "生育/P-1.OGP"));
    EXPECT_EQ(ReadBytes(Dir + "栽培/サンプル栽培.OEP"),
              ReadBytes(std::string(KEV_SAMPLES) + "/栽培/サンプル栽培.OEP"));
    EXPECT_EQ(ReadBytes(Dir + "株情報/サンプル株.OSP"),
              ReadBytes(std::string(KEV_SAMPLES) + "/株情報/サンプル株.OSP"));

    EXPECT_EQ(ReadBytes(Dir + "実行/P_変化条件.CSV"),
              Cp932File({"\"タイトル\",\"元の実行条件\",\"h-diff\",\"lesions:R-A\"",
                         "\"P-1\",\"サンプル実行\",500,5", "\"P-2\",\"サンプル実行\",500,7.5",
                         "\"P-3\",\"サンプル実行\",1000,5", "\"P-4\",\"サンプル実行\",1000,7.5"}));
}

TEST_F(VaryTest, VariantsAreOrdinaryDataSetsAndTheirListReadsBack) {
    Vary({"weather=サンプル気象", "days=30,40"});
    // The execution list window shows them; no other kind was written.
    std::vector<std::string> titles;
    for (const auto& e : ListDataSets(Dir + "実行/", "OXP", TDataListKind::ExecFolders))
        titles.push_back(e.Title);
    EXPECT_EQ(titles, (std::vector<std::string>{"P-1", "P-2", "サンプル実行"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir + "栽培"), fs::directory_iterator()), 1);
    TExecParams p(*Manage);
    p.LoadFromFile(Manage->ExecFileName("P-2"));
    EXPECT_EQ(p.Days, 40);
    EXPECT_EQ(p.EnvTitle, "サンプル栽培");
    EXPECT_EQ(p.StumpTitle, "サンプル株");

    const auto records = ReadVariantLists(Dir + "実行/");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Title, "P-2");
    EXPECT_EQ(records[1].BaseTitle, "サンプル実行");
    EXPECT_EQ(records[1].Values, (std::vector<std::pair<std::string, std::string>>{
                                     {"weather", "サンプル気象"}, {"days", "40"}}));
    EXPECT_TRUE(ReadVariantLists(Dir + "none/").empty());
}

TEST_F(VaryTest, KeysByShortKeyLabelOrNumberAndTheirFields) {
    // An editor's label, races and lines by number, one line of a race, a line's ratio.
    const TVaryPlan plan = Vary(
        {"水平拡散係数(標準：2826)=2826", " 感染数 :2:L4-Pi+=4", "area-ratio:2=40",
         "感染日:R-C=07/05", "infection-leaf:1=9", "stabilizing:R-C:L2-Pii=0.5", "施肥水準=1.5",
         "葉身の感染可能日数=20", "v-diff=2.5", "start=06/01", "induced-days:R-A=7"});
    std::vector<std::string> names;
    for (const auto& s : plan.Settings) names.push_back(s.Name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "h-diff", "lesions:R-B:L4-Pi+", "area-ratio:L2-Pii", "infection-date:R-C",
                         "infection-leaf:R-A", "stabilizing:R-C:L2-Pii", "fertilizer",
                         "infect-days", "v-diff", "start", "induced-days:R-A"}));
    ASSERT_EQ(plan.Variants.size(), 1u);

    TStumpParams s(*Manage);
    s.LoadFromFile(Manage->StumpFileName("P-1"));
    EXPECT_EQ(s.LesionCount(3, 1), 4.0L);
    EXPECT_EQ(s.LesionCount(1, 1), 3.0L);  // the other line of R-B as it was
    EXPECT_EQ(s.AreaRatio(1), 40.0L);
    EXPECT_EQ(s.AreaRatio(0), 25.0L);
    EXPECT_EQ(s.InfectionDate(2), EncodeDate(2010, 7, 5));
    EXPECT_EQ(s.InfectionLeaf(0), 9);
    EXPECT_EQ(s.Stabilizing(1, 2), 0.5L);
    EXPECT_EQ(s.Stabilizing(0, 2), 1.0L);
    // Without a line: the lines where R-A's value was not 0 (the resistant L2 and L3).
    EXPECT_EQ(s.InducedDays(1, 0), 7);
    EXPECT_EQ(s.InducedDays(2, 0), 7);
    EXPECT_EQ(s.InducedDays(0, 0), 0);
    EXPECT_EQ(s.InducedDays(3, 0), 0);

    const auto env = Cp932ToUtf8(ReadBytes(Dir + "栽培/P-1.OEP"));
    EXPECT_EQ(RawItems(Lines(env)[1])[1], "1.5");
    EXPECT_EQ(RawItems(Lines(env)[1])[2], "20");
    EXPECT_EQ(RawItems(Lines(env)[1])[3], "2.5");
    EXPECT_EQ(RawItems(Lines(env)[1])[4], "2826.0");
    TExecParams p(*Manage);
    p.LoadFromFile(Manage->ExecFileName("P-1"));
    EXPECT_EQ(p.StartDate, EncodeDate(2010, 6, 1));
}

TEST_F(VaryTest, TitlesArePaddedToTheCountAndTheLastSettingChangesFastest) {
    const TVaryPlan plan = Vary({"days=10,20", "v-diff=1,2,3,4,5"}, "幅");
    ASSERT_EQ(plan.Variants.size(), 10u);
    EXPECT_EQ(plan.Variants[0].Title, "幅-01");
    EXPECT_EQ(plan.Variants[9].Title, "幅-10");
    EXPECT_EQ(plan.Variants[1].Values, (std::vector<std::string>{"10", "2"}));
    EXPECT_EQ(plan.Variants[5].Values, (std::vector<std::string>{"20", "1"}));
    EXPECT_TRUE(fs::exists(Dir + "実行/幅-10.OXP/幅-10.OXP"));
}

TEST_F(VaryTest, RefusalsComeBeforeAnythingIsWritten) {
    const auto before = Tree();
    const struct {
        std::vector<std::string> sets;
        std::string message;  // a part of it
        std::string prefix = "P";
        int limit = DefaultVariantLimit;
    } cases[] = {
        {{"diffusion=1"},
         "不明な項目です: diffusion（kevranot-cli vary --list-keys で一覧を表示します）"},
        {{"h-diff"}, "--set は 項目=値1,値2,… の形で指定します: h-diff"},
        {{"h-diff=300,0"},
         "h-diff の値 0 は範囲外です（0 より大きく 100000 以下の数（小数第1位まで））"},
        {{"h-diff=100000.1"}, "h-diff の値 100000.1 は範囲外です"},  // a run would refuse it
        {{"h-diff=300.25"}, "h-diff の値 300.25 はファイルに小数第1位までしか保存できません"},
        {{"h-diff=abc"}, "h-diff の値 abc は数値ではありません"},
        {{"fertilizer=-0.5"}, "fertilizer の値 -0.5 は範囲外です"},
        {{"infect-days=0"}, "infect-days の値 0 は範囲外です（1 から 65535 までの整数）"},
        {{"infect-days=65536"}, "infect-days の値 65536 は範囲外です"},
        {{"infect-days=1.5"}, "infect-days の値 1.5 は整数ではありません"},
        {{"days=367"}, "days の値 367 は範囲外です"},
        {{"start=13/40"}, "start の値 13/40 は日付 (月/日) ではありません"},
        {{"start=2010/06/01"}, "start の値 2010/06/01 は日付 (月/日) ではありません"},
        {{"weather=なし"}, "weather の値 なし: 気象データ"},
        {{"weather=../気象/サンプル気象"}, "「/」や「\\」は使えません"},
        {{"lesions=3"}, "lesions にはレースを指定してください（例: lesions:R-A）"},
        {{"lesions:R-X=3"}, "株情報 サンプル株 にレース R-X はありません"},
        {{"lesions:4=3"}, "株情報 サンプル株 にレース 4 はありません"},
        {{"lesions:R-A:L9=3"}, "株情報 サンプル株 に系統 L9 はありません"},
        {{"lesions:R-A:L1-Pia:x=3"}, "lesions の指定が多すぎます"},
        {{"lesions:R-A=-1"}, "lesions:R-A の値 -1 は範囲外です（0 以上 1000000 以下の数）"},
        {{"lesions:R-A=1e7"}, "lesions:R-A の値 1e7 は範囲外です"},
        {{"fertilizer=100.5"},
         "fertilizer の値 100.5 は範囲外です（0 以上 100 以下の数（小数第1位まで））"},
        {{"stabilizing:R-A=1.5"}, "stabilizing:R-A の値 1.5 は範囲外です（0 以上 1 以下の数）"},
        {{"mutation:R-A=101"}, "mutation:R-A の値 101 は範囲外です"},
        {{"area-ratio:L1-Pia=0"},
         "area-ratio:L1-Pia の値 0 は範囲外です（0 より大きく 100 以下の数）"},
        {{"area-ratio=30"}, "area-ratio には系統を指定してください（例: area-ratio:L1-Pia）"},
        {{"h-diff:R-A=300"}, "h-diff にはレースや系統を指定できません: h-diff:R-A"},
        {{"h-diff=300,,500"}, "h-diff の値に空のものがあります: 300,,500"},
        {{"h-diff=300, 300"}, "h-diff の値 300 が二度指定されています"},
        {{"h-diff=300", "水平拡散係数=500"}, "h-diff と h-diff は同じ値を変えます"},
        {{"lesions:R-A=3,6", "lesions:1:L4-Pi+=1"},
         "lesions:R-A と lesions:R-A:L4-Pi+ は同じ値を変えます"},
        {{"v-diff=1,2,3", "days=1,2,3"},
         "組み合わせの数 9 が上限 8 を超えています（--limit N で上限を変えられます）",
         "P",
         8},
        {{"v-diff=1"}, "「/」や「\\」は使えません", "a/b"},
        {{"v-diff=1"}, "「..」は使えません", ".."},
        {{"v-diff=1"}, "シフトJISで保存できない", "\xF0\x9F\x98\x80"},
        {{}, "変える項目を --set 項目=値1,値2,… で指定してください"},
    };
    for (const auto& c : cases) {
        std::string all;
        for (const auto& s : c.sets) all += s + " ";
        try {
            PlanVariants(*Manage, "サンプル実行", c.sets, c.prefix, c.limit);
            ADD_FAILURE() << "accepted: " << all;
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << all << "\n"
                                                                                << e.what();
        }
    }
    EXPECT_EQ(Tree(), before);
    // At the limit the sweep is made.
    EXPECT_EQ(PlanVariants(*Manage, "サンプル実行", {"v-diff=1,2,3", "days=1,2,3"}, "P", 9)
                  .Variants.size(),
              9u);
}

TEST_F(VaryTest, ExistingTitlesAndMissingBasesAreRefused) {
    Vary({"v-diff=1,2"});
    const auto refused = [&](const std::vector<std::string>& sets, const std::string& exec,
                             const std::string& part) {
        try {
            PlanVariants(*Manage, exec, sets, "P");
            ADD_FAILURE() << part;
        } catch (const EWynError& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    };
    // The same prefix again: the execution folder of P-1 exists (and its cultivation set).
    refused({"v-diff=3,4"}, "サンプル実行",
            "同じ名前のタイトルが存在します: " + Dir + "実行/P-1.OXP");
    // A rice-hill set of that title alone is enough to refuse.
    fs::remove_all(Dir + "実行/P-1.OXP");
    fs::remove_all(Dir + "実行/P-2.OXP");
    fs::copy_file(Dir + "株情報/サンプル株.OSP", Dir + "株情報/P-2.OSP");
    refused({"lesions:R-A=1,2"}, "サンプル実行",
            "同じ名前のタイトルが存在します: " + Dir + "株情報/P-2.OSP");
    refused({"v-diff=3"}, "なし", Dir + "実行/なし.OXP/なし.OXP ファイルが見つかりません");
    fs::remove(Dir + "株情報/P-2.OSP");
    fs::remove(Dir + "栽培/サンプル栽培.OEP");
    refused({"v-diff=3"}, "サンプル実行", Dir + "栽培/サンプル栽培.OEP ファイルが見つかりません");
}

TEST_F(VaryTest, AFailedWriteLeavesNoPartOfTheSweep) {
    const auto before = Tree();
    const TVaryPlan plan =
        PlanVariants(*Manage, "サンプル実行", {"v-diff=1,2,3", "lesions:R-B=1"}, "P");
    // Something that is no data set takes the place of the second variant's file.
    fs::create_directory(Dir + "株情報/P-2.OSP");
    EXPECT_THROW(WriteVariants(*Manage, plan), EWynError);
    fs::remove(Dir + "株情報/P-2.OSP");
    EXPECT_EQ(Tree(), before);
}

TEST_F(VaryTest, AVariantIsABaseForTheNextSweep) {
    // R-A's lesions set to 0 on both lines it was placed on: a race-wide key then has
    // no line to change and asks for one.
    Vary({"lesions:R-A:L1-Pia=0", "lesions:R-A:L4-Pi+=0"}, "零");
    try {
        PlanVariants(*Manage, "零-1", {"lesions:R-A=3"}, "Q");
        FAIL();
    } catch (const EWynError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "株情報 零-1 のレース R-A の lesions はどの系統でも 0 "
                  "です。系統を指定してください（例: lesions:R-A:L1-Pia）");
    }
    const TVaryPlan plan = PlanVariants(*Manage, "零-1", {"lesions:R-A:L2-Pii=2"}, "Q");
    WriteVariants(*Manage, plan);
    TStumpParams s(*Manage);
    s.LoadFromFile(Manage->StumpFileName("Q-1"));
    EXPECT_EQ(s.LesionCount(0, 0), 0.0L);
    EXPECT_EQ(s.LesionCount(1, 0), 2.0L);
    EXPECT_EQ(s.LesionCount(3, 0), 0.0L);
}

TEST(VaryKeys, EveryKeyIsFoundByItsNameAndLabelsAndListed) {
    const auto listing = VaryKeyListing();
    for (const TVaryKey& k : VaryKeys()) {
        EXPECT_EQ(FindVaryKey(k.Key), &k);
        for (const std::string& label : k.Labels) EXPECT_EQ(FindVaryKey(label), &k) << label;
        bool listed = false;
        for (const std::string& l : listing) listed = listed || l.rfind("  " + k.Key, 0) == 0;
        EXPECT_TRUE(listed) << k.Key;
    }
    EXPECT_EQ(FindVaryKey("nothing"), nullptr);
    EXPECT_EQ(FindVaryKey("分配率"), nullptr);  // self and other are told apart
}
