#pragma once
// The list of execution data sets: the result folders "<title>.OXP" in the execution
// folder. Management only; from here the execution editor is opened and runs start.
#include "OrDataLS.h"

class TFormOrExecLS : public TFormOrDataLS {
    Q_OBJECT
public:
    explicit TFormOrExecLS(TDMOrManage& manage, QWidget* parent = nullptr);

protected:
    std::vector<TDataSetEntry> ListEntries() const override;
    bool EditNew() override;
    bool EditUpdate(const QString& title) override;
    bool EditDelete(const QString& title) override;
    // Removes the whole data set: its folder's files, then the folder.
    void DeleteNow(const QString& title) override;
    std::string DataFileName(const std::string& title) const override;
    std::string Extension() const override { return "OXP"; }
};
