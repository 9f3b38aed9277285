#pragma once
// The custom sender-curve editors for pressure curves and for temperature and fuel
// level): modal dialogs around the curve chart, the spinner UpDown1 with Display_PIS, the
// read-outs and OK / Cancel.
//
// Entry point for the configuration page: openCurveEditorForButton() with the name of the
// clicked curve button. The dialog disables the main window while it is open and enables
// it again however it closes.
#include "curves/curveedit.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace krv {

class CurveChart;
class ParameterModel;

class CurveDialog : public QDialog
{
    Q_OBJECT
public:
    ~CurveDialog() override;

    CurveEditModel &model() { return *m_model; }
    CurveChart *chart() const { return m_chart; }

    // OK: stores column 1 and selects "User defined resistive type"; then closes.
    void accept() override;
    // Cancel: closes; the curve store and the type list stay as they were.
    void reject() override;
    void done(int r) override;

protected:
    CurveDialog(ParameterModel &model, const CurveTarget &target, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void build();
    void refresh();
    bool arrowKey(int key);
    int textIndex(QObject *o) const;
    void stepSpinner(int direction);
    void enableOwner();

    std::unique_ptr<CurveEditModel> m_model;
    CurveCaptions m_captions;
    CurveChart *m_chart = nullptr;
    QLineEdit *m_value = nullptr;      // Display_PIS
    QWidget *m_upDown = nullptr;       // UpDown1
    QLabel *m_ohms = nullptr;          // display_Ohms
    QLabel *m_read1 = nullptr;         // Label3 / OFPSI
    QLabel *m_read2 = nullptr;         // Label4 / OFBAR
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPointer<QWidget> m_owner;         // the main window, disabled while the editor is open
};

class PressureCurveDialog : public CurveDialog
{
    Q_OBJECT
public:
    // targetNumber 1: oil pressure; 2: configurable sensor of kind pressure.
    PressureCurveDialog(ParameterModel &model, int targetNumber, QWidget *parent = nullptr);
};

class TemperatureCurveDialog : public CurveDialog
{
    Q_OBJECT
public:
    // targetNumber 1: engine temperature; 2: fuel level; 3 and 4: configurable sensor of kind
    // temperature or fuel level.
    TemperatureCurveDialog(ParameterModel &model, int targetNumber, QWidget *parent = nullptr);
};

// Opens the editor of `target` modally (QDialog::open) over `parent`'s window; the dialog
// deletes itself when it closes. nullptr when targetNumber is unknown.
CurveDialog *openCurveEditor(QWidget *parent, ParameterModel &model, CurveEditorKind editor, int targetNumber);
// The click of a curve button: OPCurve_Command, TemFuelCurve_Command, Analog1_Command or
// Analog2_Command (by Comb_Sensor_Type). nullptr when the button opens nothing.
CurveDialog *openCurveEditorForButton(QWidget *parent, ParameterModel &model, const QString &button);

} // namespace krv
