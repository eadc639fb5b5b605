#pragma once
// The lines/races editor: the matrix of one lines/races set, the line names down the
// left, the race names along the top and in each cell "0" (shown "Ｒ", the line resists
// the race) or the race's stabilizing coefficient on the line ("1" shown "Ｓ").
#include "OrCondUp.h"

#include "OrInheEdit.h"
#include "OrInheri.h"

#include <memory>

class QTableWidget;
class QTableWidgetItem;

class TFormOrInheUp : public TFormOrCondUp {
    Q_OBJECT
public:
    explicit TFormOrInheUp(TDMOrManage& manage, QWidget* parent = nullptr);
    ~TFormOrInheUp() override;

    std::unique_ptr<TInherit> Inherit;

    QWidget* PanelTop = nullptr;
    QTableWidget* StringGridInherit = nullptr;

    void LoadData() override;
    void SaveData() override;
    void CheckModified() override;
    void TakeBaseline() override;

    // The matrix as the window holds it.
    const TInheritGrid& Grid() const { return grid_; }
    // Double click on a cell: a matrix cell toggles, a name cell is edited.
    void StringGridDblClick(int row, int col);

protected:
    std::string DataFileName(const std::string& title) const override;
    std::string LoadedTitle() const override;
    void PrepareNew() override;
    void PrepareUpdate() override;
    void PrepareDelete() override;
    bool FormKeyPress(QWidget* target, QKeyEvent* event) override;

private:
    void ShowGrid();
    void CellChanged(QTableWidgetItem* item);
    void SetEditable(bool editable);
    TInheritGrid grid_;
    TInheritGrid baseline_;
    std::string baselineTitle_;
    bool showing_ = false;
};
