#pragma once
// The editor's configuration beside another one: the controller's, a file's or the factory
// defaults; a table of caption, both values and unit, "only differences", CSV export.
#include "config/parametertext.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace krv {

class CompareDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Other { Controller, File, Defaults };

    CompareDialog(Language lang, QWidget *parent = nullptr);

    // The editor's registers (left) and the other configuration (right) with its name.
    void setConfigurations(const QVector<int> &editor, const QVector<int> &other, int version, const QString &otherName);
    void setOnlyDifferences(bool on);
    const QVector<CompareRow> &rows() const { return m_rows; }
    QTableWidget *table() const { return m_table; }
    QComboBox *otherCombo() const { return m_other; }
    // The CSV text of the rows shown.
    QByteArray csv() const;

    // The path chooser of the CSV export; replaceable for tests.
    using PathChooser = std::function<QString()>;
    void setCsvChooser(PathChooser chooser) { m_chooseCsv = std::move(chooser); }

signals:
    // The user picked what to compare with; the owner answers with setConfigurations().
    void otherRequested(krv::CompareDialog::Other other);

private:
    void fill();
    void exportCsv();

    Language m_lang;
    QVector<CompareRow> m_rows;
    QString m_otherName;
    QComboBox *m_other;
    QCheckBox *m_only;
    QTableWidget *m_table;
    QLabel *m_summary;
    PathChooser m_chooseCsv;
};

} // namespace krv
