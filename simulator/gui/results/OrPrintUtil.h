#pragma once
// Printing of KEVRANOT: the default printer, or, when the system has none, a PDF file
// in the printout folder beside the result folders (OrPrintFile) and a message saying
// where it went.
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;
class QWidget;

// Prepares the printer: the system's default printer when there is one, otherwise a
// PDF file at pdfPath, whose folder is created when missing (EWynError when it cannot
// be). Returns true when the output is the PDF file.
bool OrSetupPrinter(QPrinter& printer, const QString& pdfPath);
// The message after printing into a PDF file.
void OrReportPdf(QWidget* parent, const QString& pdfPath);
// The text that tells where printouts went as PDF files: the folder once, then the
// file names.
QString OrPdfListText(const QStringList& pdfPaths);
// Scales the painter so that one unit is one pixel of a 96-dpi screen; returns the
// page size in those units.
QSizeF OrScalePainter(QPainter& painter, QPrinter& printer);
// Forces the PDF path even when a printer exists (tests).
extern bool OrPrintToPdfOnly;
