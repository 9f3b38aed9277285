#pragma once
// The backups folder: every snapshot taken before a write (date, module, station, size), with
// Load (into the editor) and Restore (write it back to the controller).
#include "config/backupstore.h"
#include "domain/language.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace krv {

class BackupsDialog : public QDialog
{
    Q_OBJECT
public:
    BackupsDialog(const QString &folder, Language lang, QWidget *parent = nullptr);

    // Lists the folder again.
    void refresh();
    QString selectedPath() const;
    QTableWidget *table() const { return m_table; }

signals:
    void loadRequested(const QString &path);
    void restoreRequested(const QString &path);

private:
    BackupStore m_store;
    Language m_lang;
    QVector<BackupEntry> m_entries;
    QTableWidget *m_table;
    QLabel *m_empty;
    QPushButton *m_load;
    QPushButton *m_restore;
};

} // namespace krv
