/*
 * Shows the editor's registers beside another configuration as a table of rows built by
 * compareConfigurations, with a filter to show only differences and CSV export. The dialog does
 * not fetch the other side itself. Picking an entry in the combo emits otherRequested, and the
 * owner replies with setConfigurations, which stores the rows and calls fill. fill and csv apply
 * the same filter, so the export matches what the table shows.
 */
#include "config/ui/comparedialog.h"
#include "presentation/ui/accessiblenames.h"
#include "io/safefile.h"
#include "widgets/messages.h"
#include "config/safewritetexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace krv {

using namespace safewritetext;

CompareDialog::CompareDialog(Language lang, QWidget *parent) : QDialog(parent), m_lang(lang)
{
    setObjectName(QStringLiteral("CompareDialog"));
    setWindowTitle(CompareTitle.text(lang));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *with = new QLabel(CompareWith.text(lang), this);
    top->addWidget(with);
    m_other = new QComboBox(this);
    labelFields(with, {m_other});
    m_other->setObjectName(QStringLiteral("CompareOther_Combo"));
    // The item order must match the Other enum, because the activated index is cast to it
    // directly.
    m_other->addItems({CompareController.text(lang), CompareFile.text(lang), CompareDefaults.text(lang)});
    // Starts with nothing chosen, so even the first entry is a real pick that raises activated.
    m_other->setCurrentIndex(-1);
    top->addWidget(m_other);
    top->addStretch();
    m_only = new QCheckBox(CompareOnlyDifferences.text(lang), this);
    m_only->setObjectName(QStringLiteral("CompareOnly_Check"));
    // Starts with only differences shown; each toggle rebuilds the table.
    m_only->setChecked(true);
    top->addWidget(m_only);
    layout->addLayout(top);

    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("Compare_Table"));
    m_table->setAccessibleName(windowTitle());
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table, 1);

    auto *bottom = new QHBoxLayout;
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("CompareSummary_Label"));
    bottom->addWidget(m_summary, 1);
    auto *exportButton = new QPushButton(CompareExport.text(lang), this);
    exportButton->setObjectName(QStringLiteral("CompareExport_Command"));
    auto *close = new QPushButton(Close.text(lang), this);
    close->setObjectName(QStringLiteral("CompareClose_Command"));
    bottom->addWidget(exportButton);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // The default chooser is a save dialog filtered to CSV; tests swap it through setCsvChooser.
    m_chooseCsv = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("CSV (*.csv)"));
    };
    // activated fires only on user picks, not on setCurrentIndex.
    connect(m_other, &QComboBox::activated, this, [this](int i) { emit otherRequested(Other(i)); });
    connect(m_only, &QCheckBox::toggled, this, &CompareDialog::fill);
    connect(exportButton, &QPushButton::clicked, this, &CompareDialog::exportCsv);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The first fill shows no rows and "-" over the other configuration's column.
    fill();
    resize(760, 480);
}

void CompareDialog::setConfigurations(const QVector<int> &editor, const QVector<int> &other, int version,
                                      const QString &otherName)
{
    m_otherName = otherName;
    m_rows = compareConfigurations(editor, other, version, m_lang);
    fill();
}

void CompareDialog::setOnlyDifferences(bool on)
{
    m_only->setChecked(on);
}

void CompareDialog::fill()
{
    // The third header names the other configuration, or "-" before setConfigurations has given
    // one.
    m_table->setHorizontalHeaderLabels({PreviewParameter.text(m_lang), CompareEditor.text(m_lang),
                                        m_otherName.isEmpty() ? QStringLiteral("-") : m_otherName,
                                        PreviewUnit.text(m_lang)});
    // These pointers into m_rows stay valid because m_rows is not changed while fill runs.
    QVector<const CompareRow *> shown;
    int differ = 0;
    for (const CompareRow &r : m_rows) {
        // Every row counts toward the summary, including rows the filter hides.
        differ += r.differs;
        if (r.differs || !m_only->isChecked())
            shown << &r;
    }
    m_table->setRowCount(int(shown.size()));
    for (int i = 0; i < shown.size(); ++i) {
        const CompareRow &r = *shown.at(i);
        // A caption reads "page: parameter", so equal captions on different pages can be told
        // apart.
        const QString cells[] = {editorPageCaption(r.page, m_lang) + QStringLiteral(": ") + r.caption, r.left, r.right,
                                 r.unit};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Only the two value cells of a differing row are bold.
            if (r.differs && (c == 1 || c == 2)) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            m_table->setItem(i, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // For example, 3 differing rows out of 120 give the arguments 3 and 120. With no rows the
    // summary is blank.
    m_summary->setText(m_rows.isEmpty() ? QString() : CompareSummary.text(m_lang).arg(differ).arg(m_rows.size()));
}

QByteArray CompareDialog::csv() const
{
    // The same filter as fill, but the rows are copied because compareCsv takes a vector of rows.
    QVector<CompareRow> shown;
    for (const CompareRow &r : m_rows)
        if (r.differs || !m_only->isChecked())
            shown << r;
    return compareCsv(shown, CompareEditor.text(m_lang), m_otherName, m_lang);
}

void CompareDialog::exportCsv()
{
    const QString path = m_chooseCsv();
    // An empty path means the chooser was cancelled: nothing is written.
    if (path.isEmpty())
        return;
    // The file is saved atomically. On failure a warning explains why, using the chosen path.
    const safefile::Result r = safefile::saveFileAtomically(path, csv());
    if (!r.ok())
        showMessage(this, MsgIcon::Warning, CompareTitle.text(m_lang), safefile::message(r, path, m_lang));
}

} // namespace krv
