#pragma once
// A configuration as a listing shows it: every parameter with its caption in the chosen
// language, its value as the editor shows it, its unit and the editor page it is on.
// Used by the write preview, the compare view and the configuration report.
#include "domain/language.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <memory>

namespace krv {

class ParameterModel;

// The editor page (tab of the configuration editor, 0..6) a register is set on.
int editorPage(int k);
// The page's tab caption, without the padding blanks.
QString editorPageCaption(int page, Language lang);
// Registers a listing shows (every register with an editor, then the curve points), ordered
// by editor page and then by register.
QVector<int> listedRegisters();

class ConfigurationText
{
public:
    // A configuration given by its register values (file, controller, defaults).
    ConfigurationText(const QVector<int> &registers, int version, Language lang);
    ~ConfigurationText();

    // The value as the editor shows it, without the unit ("276", "Close to activate");
    // a register value the editor would refuse is shown as the number itself.
    QString value(int k) const;
    // The unit of a parameter ("V", "s", "Hz"), "" when it has none or the value names it.
    QString unit(int k) const;
    int registerValue(int k) const { return m_registers.value(k); }
    const ParameterModel &model() const { return *m_model; }

private:
    QVector<int> m_registers;
    Language m_lang;
    std::unique_ptr<ParameterModel> m_model;
};

// The registers of an editor (what a write would send; calibration and unused registers 0).
QVector<int> editorRegisters(const ParameterModel &model);
// The registers of an image laid out like a read response.
QVector<int> imageRegisters(const QByteArray &image);

struct CompareRow {
    int k = 0;
    int page = 0;
    QString key;     // the keys of the register's parameters (registerKeyText), "" for curve points
    QString caption;
    QString left;
    QString right;
    QString unit;
    bool differs = false;
};

// Every listed parameter of two configurations, side by side.
QVector<CompareRow> compareConfigurations(const QVector<int> &left, const QVector<int> &right, int version,
                                          Language lang);
// CSV text (UTF-8, comma separated, quoted where needed) with a header line; the key is the
// last column.
QByteArray compareCsv(const QVector<CompareRow> &rows, const QString &leftName, const QString &rightName,
                      Language lang);

} // namespace krv
