#pragma once
// The editor's "Modified" view: every parameter that differs from the factory defaults or from
// the last read from the controller, with the current, factory and last-read values side by
// side, its caption and its key. Rows that differ from the last read are marked. Double-click
// or Enter asks for the parameter on its page (parameterChosen).
//
// The rule is ModifiedParameters (core); this view follows the editor's model and its last read.
#include "config/modifiedparameters.h"

#include <QWidget>
#include <memory>

class QLabel;
class QTreeWidget;

namespace krv {

class ParameterModel;

class ModifiedView : public QWidget
{
    Q_OBJECT
public:
    // The values beside the caption; the key last, the first to scroll away on a small screen.
    enum Column { CaptionColumn, CurrentColumn, FactoryColumn, LastReadColumn, KeyColumn, ColumnCount };

    ModifiedView(ParameterModel &model, Language lang, QWidget *parent = nullptr);
    ~ModifiedView() override;

    void setLanguage(Language lang);
    // The rows as listed now (brought up to date first).
    const QVector<ModifiedParameter> &rows();
    QTreeWidget *table() const { return m_table; }
    QLabel *summary() const { return m_summary; }

signals:
    void parameterChosen(const QString &id);
    // The number of rows changed (after the model or the last read changed).
    void countChanged(int count);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void scheduleRefresh();
    void refresh();
    void fill();
    void applyCaptions();
    void rebuildReferences();

    ParameterModel &m_model;
    Language m_lang;
    std::unique_ptr<ModifiedParameters> m_rule;
    QVector<ModifiedParameter> m_rows;
    QLabel *m_summary;
    QTreeWidget *m_table;
    bool m_pending = false;
    bool m_stale = true; // the rows may be out of date
    int m_count = -1;
};

} // namespace krv
