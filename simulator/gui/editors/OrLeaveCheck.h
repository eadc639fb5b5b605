#pragma once
// The check of a field when it is left: the field's rule (one of the model's, raising
// its message) runs on the text as soon as the focus moves on, by Tab, Enter or the
// mouse; a text it refuses is named in a message and the focus returns to the field,
// its text selected. A field left empty is named when saving, which checks every field
// again.
#include <functional>
#include <string>

class QLineEdit;
class QTableWidget;

void OrCheckOnLeaving(QLineEdit* edit, std::function<void(const std::string& text)> check);
// The cells of a grid: the rule gets the row, column and text of a cell whose editor
// closes; the cell refused becomes the current one and is
// opened again.
void OrCheckCellsOnLeaving(QTableWidget* grid,
                           std::function<void(int row, int col, const std::string& text)> check);
