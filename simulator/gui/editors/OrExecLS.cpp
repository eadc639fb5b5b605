/*
 * Connects the execution data-set list to its folder and its editor. Entries are the "OXP" data
 * sets under manage.ExecDir. New, update and delete each build a fresh TFormOrExecUp that lives
 * only for that call, and DeleteNow removes a set through the editor's static DeleteDataSet
 * without opening a window.
 */
#include "OrExecLS.h"

#include "OrExecUp.h"
#include "OrGuiUtil.h"
#include "OrManage.h"
#include "WynFunc.h"

TFormOrExecLS::TFormOrExecLS(TDMOrManage& manage, QWidget* parent)
    : TFormOrDataLS(manage, manage.ExecDir, QStringLiteral("シミュレーション実行条件データ一覧"),
                    QStringLiteral("実行条件データフォルダ"), QColor(0xFF, 0xFF, 0x9B), parent) {}

std::vector<TDataSetEntry> TFormOrExecLS::ListEntries() const {
    return ListDataSets(folder_, "OXP", TDataListKind::ExecFolders);
}

std::string TFormOrExecLS::DataFileName(const std::string& title) const {
    return manage_.ExecFileName(title);
}

bool TFormOrExecLS::EditNew() {
    TFormOrExecUp editor(manage_, this);
    return editor.ExecuteNew();
}

bool TFormOrExecLS::EditUpdate(const QString& title) {
    TFormOrExecUp editor(manage_, this);
    return editor.ExecuteUpdate(title);
}

bool TFormOrExecLS::EditDelete(const QString& title) {
    TFormOrExecUp editor(manage_, this);
    return editor.ExecuteDelete(title);
}

void TFormOrExecLS::DeleteNow(const QString& title) {
    TFormOrExecUp::DeleteDataSet(manage_, title);
}
