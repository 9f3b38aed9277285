#pragma once
// The "History" window: the recorded events, filtered by date, kind and text, and exported
// as CSV.
#include "io/safefile.h"
#include "history/historystore.h"

#include <QWidget>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace krv {

class HistoryWindow : public QWidget
{
    Q_OBJECT
public:
    // `store` must outlive the window; it may be closed (the window then says why).
    HistoryWindow(HistoryStore &store, Language lang, QWidget *parent = nullptr);

    void setRange(const QDateTime &from, const QDateTime &to);
    void setKind(std::optional<EventKind> kind);
    void setText(const QString &text);
    HistoryFilter filter() const;
    // Reads the events again with the current filter.
    void reload();
    const QList<HistoryEvent> &events() const { return m_events; }
    // Saved all or nothing; `why` tells a failure.
    bool exportCsv(const QString &path, safefile::Result *why = nullptr) const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void exportAsked();

    HistoryStore &m_store;
    Language m_lang;
    QDateTimeEdit *m_from;
    QDateTimeEdit *m_to;
    QComboBox *m_kind;
    QLineEdit *m_text;
    QTableWidget *m_table;
    QLabel *m_count;
    QList<HistoryEvent> m_events;
};

} // namespace krv
