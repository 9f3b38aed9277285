#pragma once
// What the user changed since the configuration was last read, loaded, written or saved, and
// which values of the last read or loaded configuration lay outside their parameter's range.
//
// One tracker belongs to each ParameterModel (ChangeTracker::of(model)); the editor page marks
// the controls from it and the configuration manager sets its reference after each transfer.
#include "config/parameterdefs.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <optional>

namespace krv {

class ParameterModel;

// A register value of a configuration image that lies outside the range of the parameter
// that shows it (the decoder refuses it or, for a text box, shows it as it is).
struct OutOfRangeValue {
    QString id; // the parameter's id
    int k;
    int raw;    // the value as the parameter would hold it (signed for sliders, a byte for halves)
};

// Every parameter of an image whose value lies outside its range. `registersRead`: registers
// the image holds.
QVector<OutOfRangeValue> outOfRangeValues(const QByteArray &image, int registersRead = cfg::RegisterCount);

class ChangeTracker : public QObject
{
    Q_OBJECT
public:
    // The tracker of a model (made on first use, a child of the model). Its reference is the
    // state of the model at that moment.
    static ChangeTracker &of(ParameterModel &model);

    // The values shown now become the reference: after a read, load, write or save.
    void setBaseline();
    // After a read or a load: marks the values of the image outside their range and makes
    // the decoded state the reference.
    void configurationDecoded(const QByteArray &image, int registersRead = cfg::RegisterCount);

    bool isModified(const QString &id) const { return m_modified.contains(id); }
    int modifiedCount() const { return int(m_modified.size()); }
    bool hasUnsavedChanges() const { return !m_modified.isEmpty(); }
    QStringList modifiedIds() const;
    // The reference value as the listings show it ("264 V", "checked", the list entry).
    QString baselineText(const QString &id) const;
    // The current value the same way.
    QString currentText(const QString &id) const;

    // The value of the last read or load outside the range, until the control is changed.
    std::optional<int> outOfRange(const QString &id) const;
    QStringList outOfRangeIds() const { return m_outOfRange.keys(); }

signals:
    void modifiedChanged(const QString &id, bool modified);
    void modifiedCountChanged(int count);
    void outOfRangeChanged(const QString &id, bool outside);

private:
    explicit ChangeTracker(ParameterModel &model);
    QString state(const QString &id) const;
    void recheck(const QString &id);
    void recheckAll();

    ParameterModel &m_model;
    QHash<QString, QString> m_baseline;   // id -> state at the reference
    QHash<QString, QString> m_baseText;   // id -> shown text at the reference
    QSet<QString> m_modified;
    QHash<QString, int> m_outOfRange;     // id -> raw value
};

} // namespace krv
