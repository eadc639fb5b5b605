/*
 * Declares six Qt test classes, each a QObject whose private slots the Qt Test framework runs as
 * test functions. Q_OBJECT lets moc register those slots so the framework can find and call them
 * by name. Where a class declares init and cleanup, Qt Test calls them before and after every
 * other slot of that class, so each test starts from the state init prepares.
 */
#pragma once
#include <QObject>

class TestEarMain : public QObject {
    Q_OBJECT
private slots:
    /* Qt Test calls this before each test slot of this class, and cleanup after each one. */
    void init();
    void cleanup();
    void designTimeCurveThroughTheGraph();
    void refusedParametersOpenNoGraph();
    void keyFilterOfTheFields();
    void checkBoxEnablesTheCoefficient();
    void settingsFileAndLinkButton();
    void helpMenuListsPdfFiles();
    void lesionCountFromTheLinkWindow();
    void coefficientFromTheAMeDASWindow();
    void warningsBesideTheResult();
    void previousCalculationInTheGraph();
    void exportsFromTheMenu();
};

class TestEarAMeDASGet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsTheFileAndComputes();
    void periodChangeNeedsANewCalculation();
    void browsingByDay();
    void fileWithTooFewItemsKeepsTheWindowClosed();
    void keisuKeyFilter();
    void sampleStationFile();
    void utf8StationFilesAreReadOrRefused();
    void temperatureWarningBeforeComputing();
    void onlyTheCoefficientShownCanBeTaken();
};

class TestEarGerm5mmGet : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readsTheFixtureResultFolder();
    void reopensTheRememberedFolder();
    void errorsLeaveTheValues();
    void withoutKevranotIniTheWindowSaysWhy();
    void oneMessageForOneBadEntry();
    void longNumbersShowTheirBeginning();
};

/* Has no init or cleanup, so no per-test hook runs between these slots. */
class TestEarGraph : public QObject {
    Q_OBJECT
private slots:
    void drawsFrameThresholdAndCurve();
    void titlePanelOnlyWithATitle();
    void thresholdOverTheGridLines();
    void crowdedLabelsThinOut();
    void previousCurveOverlay();
    void tableAndCsv();
    void imagesAndPrintout();
};

class TestEarStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void versionTexts();
    void startOpensMainAndEndsWithIt();
    void aboutWindow();
    void qtTextsInJapanese();
};

class TestEarLayout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textsFitAndNothingOverlaps();
};
