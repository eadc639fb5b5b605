#pragma once
// The fifteen result tables of a run, built from the field's records after the run:
// one description per table kind (its file-name stem, the decimals the table window
// and the printout show, the value it takes of each population, leaf or plant), and
// the builder of a table's lines. The run driver writes each as "<stem>.CSV".
#include <array>
#include <memory>
#include <string>
#include <vector>

class TOrGaia;

// What a table shows for a leaf position on a day.
enum class TTableValue {
    None,  // index 0: the conditions report, not a table
    // the populations' daily values, summed over the races
    Produced,
    Released,
    Attached,
    Established,
    Outside,
    NewLesions1mm,
    Lesions1mm,
    NewLesions5mm,
    Lesions5mm,
    ResistantNewLesions1mm,
    ResistantLesions1mm,
    ResistantNewLesions5mm,
    ResistantLesions5mm,
    // the leaf's lesion area over its calculation area (not per race)
    LesionRatio,
    // the plant's penetration ratio by wet-run index, eight columns (only per line)
    PenetrationRatio,
};

struct TTableKind {
    const char* Stem;  // file-name stem and caption
    int Decimals;
    TTableValue Value;
};

// Index 0 stands for the conditions report; 1..15 are the tables.
inline constexpr std::array<TTableKind, 16> TableKinds = {{
    {"", 0, TTableValue::None},
    {"分生胞子数", 0, TTableValue::Produced},
    {"離脱胞子数", 0, TTableValue::Released},
    {"付着胞子数", 0, TTableValue::Attached},
    {"侵入定着数", 2, TTableValue::Established},
    {"別系統侵入", 0, TTableValue::Outside},
    {"病斑面積率", 4, TTableValue::LesionRatio},
    {"病斑数1mm日別", 2, TTableValue::NewLesions1mm},
    {"病斑数1mm累計", 2, TTableValue::Lesions1mm},
    {"病斑数5mm日別", 2, TTableValue::NewLesions5mm},
    {"病斑数5mm累計", 2, TTableValue::Lesions5mm},
    {"突然変異1mm日別", 9, TTableValue::ResistantNewLesions1mm},
    {"突然変異1mm累計", 9, TTableValue::ResistantLesions1mm},
    {"突然変異5mm日別", 9, TTableValue::ResistantNewLesions5mm},
    {"突然変異5mm累計", 9, TTableValue::ResistantLesions5mm},
    {"侵入率比", 9, TTableValue::PenetrationRatio},
}};

inline constexpr int TableKindCount = 15;

// Row modes of the result tables: which groups a table has.
bool RowModeHasRaceRows(int rowMode);
bool RowModeHasLineRows(int rowMode);
bool RowModeHasFieldRow(int rowMode);

// The tables of a field that has run, with the rows of the row mode (0..6): a field that
// has not run raises "ExecParams (実行条件)オブジェクトが設定されていません". The tables read
// the run's records; what several tables share is read once.
class TResultTables {
public:
    TResultTables(TOrGaia& field, int rowMode);
    ~TResultTables();
    TResultTables(const TResultTables&) = delete;
    TResultTables& operator=(const TResultTables&) = delete;

    // The lines of table `kind` (1..15).
    std::vector<std::string> Make(int kind);

private:
    void SumRaces();

    TOrGaia& field_;
    int rowMode_;
    // the populations' values summed over the races, per kind, plant, day and leaf
    bool summed_ = false;
    std::vector<long double> raceSums_;
    // the working memory of a table, kept for the next
    struct TBuffers;
    std::unique_ptr<TBuffers> buffers_;
};

// One table of the field (a TResultTables for it alone).
std::vector<std::string> MakeResultTable(TOrGaia& field, int rowMode, int kind);
