#pragma once
// The configuration report: a printable document of one configuration in the chosen language.
//
// Identification (module type, version, station, date, tool version, source), every parameter
// by editor page with value and unit (values that differ from the factory defaults marked and
// the default given), the selected sender curves drawn as small charts, and the calibration
// coefficients when the configuration carries them (a read or a backup of a controller).
//
// Drawn with QPainter on any paged device: a PDF file (QPdfWriter) or a printer. Needs a
// QGuiApplication (the offscreen platform will do); no widgets. The text of a PDF file can be
// searched and copied in both languages (see pdftextmap.h).
#include "domain/language.h"

#include <QDateTime>
#include <QString>
#include <QVector>

class QPagedPaintDevice;

namespace krv {

struct ReportInput {
    QVector<int> registers; // the 190 configuration registers
    int version = 20;       // the controller's software version
    Language lang = Language::English;
    QString source;         // where the configuration came from (file name, "controller")
    // What `source` names, and how many parameters the editor now shows differently from it
    // (edited since the file was loaded or saved, or since the controller was read or written).
    enum class Origin { Other, File, Controller };
    Origin origin = Origin::Other;
    int editedSinceSource = 0;
    QDateTime when = QDateTime::currentDateTime();
};

// Lays the report out on `device` (already set to its page size); returns the page count.
int paintReport(QPagedPaintDevice *device, const ReportInput &input);
// Writes the report as a PDF file; false (and `error`) when the file cannot be written.
bool writeReportPdf(const ReportInput &input, const QString &path, QString *error = nullptr);

} // namespace krv
