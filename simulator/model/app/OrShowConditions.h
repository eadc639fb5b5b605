#pragma once
// Everything a run of an execution data set uses, as one document: the execution,
// growth, cultivation, lines/races, rice-hill and weather sets, every value with the
// label the editors give it and its unit, so that a methods section or a script can
// state the inputs exactly. The document is JSON (UTF-8); the same content as text.
//
// Shape: one object per data set ("execution", "growth", "cultivation",
// "lines_races", "rice_hills", "weather"), each with "label" (the kind), "title",
// "file", "items" (key: {"label", "unit", "value"}) and "tables" (key: {"label",
// "columns": [{"key", "label", "unit"}], "rows": [[...]]}). Dates are yyyy-mm-dd.
#include <string>

class TDMOrManage;
class TExecParams;

// Loads the sets the conditions name as a run loads them (the loaders' messages pass
// on) and describes them.
std::string ConditionsJson(const TDMOrManage& manage, const TExecParams& params);
// The same document as readable text (labels, values and units; tables as columns
// separated by tabs).
std::string ConditionsText(const TDMOrManage& manage, const TExecParams& params);
