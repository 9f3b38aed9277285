/*
 * Lists the snapshot files that BackupStore finds in one folder, in a four-column table, and asks
 * the owner to load or restore the selected one through two signals. refresh fills m_entries and
 * the table together, so a table row index is also an index into m_entries. selectedPath maps the
 * selection back to a file path. Load and Restore are enabled only while that path is non-empty.
 */
#include "config/ui/backupsdialog.h"
#include "config/safewritetexts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace krv {

using namespace safewritetext;

BackupsDialog::BackupsDialog(const QString &folder, Language lang, QWidget *parent)
    : QDialog(parent), m_store(folder), m_lang(lang)
{
    setObjectName(QStringLiteral("BackupsDialog"));
    setWindowTitle(BackupsTitle.text(lang));
    auto *layout = new QVBoxLayout(this);
    auto *where = new QLabel(BackupsFolder.text(lang).arg(QDir::toNativeSeparators(folder)), this);
    where->setObjectName(QStringLiteral("BackupsFolder_Label"));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(where);
    // Four columns, in the order the header labels and refresh's cells use: date, module, station,
    // size.
    m_table = new QTableWidget(0, 4, this);
    m_table->setObjectName(QStringLiteral("Backups_Table"));
    m_table->setAccessibleName(windowTitle());
    m_table->setHorizontalHeaderLabels({BackupsDate.text(lang), BackupsModule.text(lang), BackupsStation.text(lang),
                                        BackupsSize.text(lang)});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at most, so selectedPath only has to look at the first selected row.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(m_table, 1);
    m_empty = new QLabel(BackupsEmpty.text(lang), this);
    m_empty->setObjectName(QStringLiteral("BackupsEmpty_Label"));
    layout->addWidget(m_empty);

    auto *row = new QHBoxLayout;
    m_load = new QPushButton(BackupsLoad.text(lang), this);
    m_load->setObjectName(QStringLiteral("BackupLoad_Command"));
    m_restore = new QPushButton(BackupsRestore.text(lang), this);
    m_restore->setObjectName(QStringLiteral("BackupRestore_Command"));
    auto *close = new QPushButton(Close.text(lang), this);
    close->setObjectName(QStringLiteral("BackupsClose_Command"));
    row->addWidget(m_load);
    row->addWidget(m_restore);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    // The selection is checked again on click, so an empty path is never emitted.
    connect(m_load, &QPushButton::clicked, this, [this] {
        if (!selectedPath().isEmpty())
            emit loadRequested(selectedPath());
    });
    connect(m_restore, &QPushButton::clicked, this, [this] {
        if (!selectedPath().isEmpty())
            emit restoreRequested(selectedPath());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Keeps both buttons in step with the selection while the user moves through the list.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool any = !selectedPath().isEmpty();
        m_load->setEnabled(any);
        m_restore->setEnabled(any);
    });
    // Runs last because it uses the table, the empty label and both buttons built above.
    refresh();
    resize(560, 360);
}

void BackupsDialog::refresh()
{
    m_entries = m_store.list();
    m_table->setRowCount(int(m_entries.size()));
    // English uses the C locale; any other language uses its own code for the size figure.
    const QLocale locale = m_lang == Language::English ? QLocale::c() : QLocale(m_lang.code());
    for (int i = 0; i < m_entries.size(); ++i) {
        const BackupEntry &e = m_entries.at(i);
        const QString module = moduleTypeName(e.moduleType);
        const QString cells[] = {e.taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), module,
                                 QString::number(e.station), locale.toString(e.size) + QStringLiteral(" B")};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Station and size are right-aligned.
            if (c >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(i, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // With an empty folder the table has no rows and the empty-folder label shows instead.
    m_empty->setVisible(m_entries.isEmpty());
    // The first backup is preselected so Load and Restore work at once.
    if (!m_entries.isEmpty())
        m_table->selectRow(0);
    // Set directly as well, because an empty list may not raise itemSelectionChanged.
    const bool any = !selectedPath().isEmpty();
    m_load->setEnabled(any);
    m_restore->setEnabled(any);
}

QString BackupsDialog::selectedPath() const
{
    const auto rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return {};
    // QVector::value gives a default entry with an empty path for a row outside m_entries.
    return m_entries.value(rows.first().row()).path;
}

} // namespace krv
