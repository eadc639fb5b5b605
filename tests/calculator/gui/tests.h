#pragma once
#include <QObject>

class TestEarMain : public QObject {
    Q_OBJECT
private slots:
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

class TestEarGraph : public QObject {
    Q_OBJECT
private slots:
    void drawsFrameThresholdAndCurve();
    void titlePanelOnlyWithATitle();
};

class TestEarStart : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void versionTexts();
    void startOpensMainAndEndsWithIt();
    void aboutWindow();
};

class TestEarLayout : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textsFitAndNothingOverlaps();
};
