#pragma once
// What is checked of a run before anything of an earlier run is touched, and what the
// user is told before it starts.
#include <string>

class TDMOrManage;
class TExecParams;
class TWeather;

// The title of the execution data set and the titles of the four data sets it names go
// through CheckTitle (a title is a file name: no separator, no "..", no control
// character, CP932 only), and the conditions must be those of the data set's own file
// in the execution folder, so that the result folder follows from the checked title
// alone. An empty title of the four is left to the loader's missing-file message.
void CheckRunTitles(const TDMOrManage& manage, const TExecParams& params);

// The result folder the run clears must be a folder of the execution folder itself: a
// symbolic link there, or a folder whose real path lies elsewhere, is refused before
// anything is locked or deleted (the message names the data set and the folder).
void CheckResultFolder(const TDMOrManage& manage, const TExecParams& params);

// A run of more than ExecMaxDays days (a year) is refused; the message names the file
// and the value.
void CheckRunDays(const TExecParams& params);

// The simulated days the run's weather set does not hold (read as days of 0 °C without
// rain, wind, sunshine or dew): a message naming them and the set's span; empty when
// every day is held, or when the set cannot be read (the run reports that).
std::string WeatherSpanWarning(const TDMOrManage& manage, const TExecParams& params);
// The same of a weather set already loaded (the run's own).
std::string WeatherSpanWarning(const TWeather& weather, const TExecParams& params);
