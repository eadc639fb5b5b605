/*
 * Declares the two QtTest classes that main runs one after the other. Each private slot is a test
 * case, and QtTest calls TestWynBase::cleanup after every one of its cases.
 */
#pragma once
#include <QObject>

class TestWynBase : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void looksAndPlace();
    void aChosenPlaceIsKeptInsideTheScreen();
    void keptOnScreen();
    void closeWithoutChangesNeverAsks();
    void closeWithChangesAsksOnlyWithoutAResult();
    void closeQuestionAnswers();
    void menuSaveAndExit();
    void menuLessVariant();
    void creationStepDisablesButtonsWithoutPurpose();
    void buttonRunsHandlerThenCloses();
    void enterMovesToNextControl();
    void enterInGridWalksTheCells();
    void escapeClicksTheCancelButton();
    void enterClicksTheDefaultButton();
    void failedSaveKeepsTheWindowOpen();
};

class TestVerDisp : public QObject {
    Q_OBJECT
private slots:
    void ownVersionBlock();
    void fileWithoutVersion();
    void blockInAnotherFile();
};
