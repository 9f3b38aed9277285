#pragma once
// Taking typed values from a fuzzer's bytes, front to back; past the end everything is 0.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>

namespace krv::fuzz {

class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    size_t left() const { return m_size - m_pos; }

    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t word() { return uint16_t(byte() << 8 | byte()); }
    double real()
    {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // Up to `max` bytes.
    QByteArray bytes(size_t max)
    {
        const size_t n = std::min(max, left());
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    QByteArray rest() { return bytes(left()); }
    // A text of up to `max` bytes, as UTF-8 (invalid sequences become replacement characters).
    QString text(size_t max) { return QString::fromUtf8(bytes(max)); }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Stops the run with a message when an invariant does not hold (a finding).
[[noreturn]] void fail(const char *what);
#define KRV_FUZZ_CHECK(cond) ((cond) ? void(0) : ::krv::fuzz::fail(#cond))

} // namespace krv::fuzz
