#pragma once
// The controller's configuration as the editor last read it, kept beside the editor's model
// (one per model: LastRead::of(model)) for the "Modified" view's comparison.
//
// A read sets it; a safe write reads the controller first (its snapshot), so after a write it
// is that snapshot with the registers the controller acknowledged: what the controller holds.
#include <QByteArray>
#include <QObject>
#include <QVector>
#include <optional>

namespace krv {

class ParameterModel;
struct SafeWriteOutcome;

class LastRead : public QObject
{
    Q_OBJECT
public:
    // The store of a model (made on first use, a child of the model); empty until a read.
    static LastRead &of(ParameterModel &model);

    // The 190 registers; none before the first read.
    const std::optional<QVector<int>> &registers() const { return m_registers; }
    // After a successful read: the image the controller answered.
    void configurationRead(const QByteArray &image);
    // After a safe write, whatever its end: its snapshot with what the controller acknowledged.
    // A write that never read the controller changes nothing here.
    void safeWriteFinished(const SafeWriteOutcome &outcome);

signals:
    void changed();

private:
    explicit LastRead(ParameterModel &model);
    void set(const QVector<int> &registers);

    std::optional<QVector<int>> m_registers;
};

} // namespace krv
