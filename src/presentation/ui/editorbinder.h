#pragma once
// Widgets of the configuration editor bound to the parameter model.
//
// The binder creates the editor of every control of the control table (presentation/controls.h)
// with the control's objectName, shows what the model holds (value, texts, list entries,
// ranges, visibility, colour) and hands every user action to the model (setValue, setText,
// commitText). It keeps no value rule of its own: after an action it shows what the model
// answered, so a refused value springs back.
//
// Visibility: every tracked widget is shown when the model shows its own name and, for the
// parts of a row (captions, end captions, units), the row's control.
//
// Every slider has a typed entry beside its value label (editor units, the parameter's
// decimals and unit), kept in step with the slider both ways. The mouse wheel changes a
// slider, entry or list only while it has the keyboard focus; otherwise it scrolls the page.
// Each editor carries its parameter's help as tooltip, a tint when it differs from the last
// read, load, write or save (the old value in the tooltip) and a red tint when the last read
// or load held a value outside its range.
//
// Typing: a number typed into a slider's entry or a spinner text box goes to the model when it
// is committed (Enter, leaving the box); one the model refuses (outside the range) leaves the
// value as it was and is shown as refused: the red tint and the reason in the tooltip, and
// refusalChanged() with one line for the page, until the value changes or the box is typed in.
// Number boxes select their text when they get the focus.
#include "config/parametermodel.h"
#include "config/typedvalue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QWidget;

namespace krv {

class NumberEntry;
class UpDown;

class EditorBinder : public QObject
{
    Q_OBJECT
public:
    explicit EditorBinder(ParameterModel &model, QObject *parent = nullptr);

    ParameterModel &model() const { return m_model; }

    // The parts of a slider row: the slider, its value label and the captions of its ends.
    struct SliderParts {
        QSlider *slider = nullptr;
        QLabel *value = nullptr;
        QLabel *minCaption = nullptr;
        QLabel *maxCaption = nullptr;
        QDoubleSpinBox *entry = nullptr; // typed entry, objectName "<slider>_Entry"
    };
    SliderParts createSlider(const ControlInfo &info);
    // Text box and its up-down (and the unit when the control has one) in one box.
    QWidget *createSpinner(const ControlInfo &info);
    QCheckBox *createCheck(const ControlInfo &info);
    QRadioButton *createOption(const ControlInfo &info);
    QComboBox *createList(const ControlInfo &info);
    // The editor of any control of the table; a slider gives its slider (see createSlider).
    QWidget *create(const ControlInfo &info);

    // Lets the model decide whether `w` is shown: by its objectName and, when given, the
    // control the widget belongs to.
    void track(QWidget *w, const QString &owner = QString());

    // Shows everything the model holds (after the widgets are in place).
    void syncAll();

    // The widget of a named item the binder made or tracks, nullptr when none.
    QWidget *widget(const QString &name) const;
    bool hasWidget(const QString &name) const { return widget(name) != nullptr; }

    // objectNames of the end captions of a slider. The mains rows carry the names the
    // module-type layout switches; the others get "<slider>_Min" and "<slider>_Max".
    static QString minimumCaptionName(const QString &slider);
    static QString maximumCaptionName(const QString &slider);
    // objectName of the typed entry of a slider.
    static QString entryName(const QString &slider);

    // The widgets that show a parameter (slider, its entry and value label; text box; list;
    // check box or option button).
    QList<QWidget *> parameterWidgets(const QString &id) const;
    // The widget that takes the keyboard focus for a parameter (a slider's entry).
    QWidget *focusWidget(const QString &id) const;

protected:
    // Lost focus of a spinner text box: the model normalises it, edited or not.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The parameter whose typed value was refused last, empty when none is shown.
    QString refusedId() const { return m_refusedId; }

signals:
    // The line saying which typed value was refused and why; empty when none is shown.
    void refusalChanged(const QString &notice);
    // A change of an item that has no widget here (items of other pages: the module-type tag,
    // the mains controls of the monitoring page...).
    void foreignChange(const QString &name, krv::ParameterModel::Prop what);

private:
    struct Tracked {
        QPointer<QWidget> widget;
        QString owner;
    };
    struct Slider {
        QSlider *slider;
        QLabel *minCaption;
        QLabel *maxCaption;
    };

    void onChanged(const QString &name, ParameterModel::Prop what);
    bool refreshValue(const QString &name);
    bool refreshText(const QString &name);
    void refreshEntries(const QString &name);
    void refreshRange(const QString &name);
    void refreshColor(const QString &name);
    bool refreshVisible(const QString &name);
    void refreshEndCaptions(const Slider &s, const QString &name);
    void applyVisible(const Tracked &t);
    void registerNamed(const QString &name, QWidget *w);
    void guardWheel(QWidget *w);
    void refreshEntry(const QString &name);
    void refreshEntryRange(const QString &name);
    void refreshMarks(const QString &id);
    int sensorKind() const;
    void commitTextBox(const QString &name);
    void showVerdict(const QString &id, const TypedValue &verdict);

    ParameterModel &m_model;
    int m_syncing = 0;
    QHash<QString, QSlider *> m_sliders;
    QHash<QString, Slider> m_sliderParts;
    QHash<QString, QLineEdit *> m_textBoxes;
    QHash<QString, UpDown *> m_upDowns;       // by the spinner's (text box's) name
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QRadioButton *> m_options;
    QHash<QString, QComboBox *> m_lists;
    QHash<QString, QLabel *> m_labels;        // value labels
    QHash<QString, NumberEntry *> m_entries;  // typed entries, by slider name
    QHash<QString, QWidget *> m_named;        // every named widget made or tracked here
    QVector<Tracked> m_tracked;
    QMultiHash<QString, int> m_byName;        // objectName -> m_tracked
    QMultiHash<QString, int> m_byOwner;       // owner control -> m_tracked
    QString m_refusedId;                      // the control whose typed value was refused
    QString m_refusal;                        // and why
};

} // namespace krv
