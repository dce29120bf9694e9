/*
 * Turns a class ID and named streams into one flat block of bytes and back. ToBytes puts each
 * length ahead of its data, and FromBytes takes the same order through a ByteReader whose reads
 * yield nothing when too few bytes are left, so a bad block gives no storage at all, not a
 * half-filled one.
 */
#include "embedded_storage.h"

#include <QtEndian>

namespace zq {

namespace {

constexpr QByteArrayView kSignature("ZQSTORE1");
constexpr qsizetype kClassIdSize = 16;

void AppendNumber(QByteArray &out, quint32 value)
{
    // The byte order does not depend on the host: 258 is written as 02 01 00 00.
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Reads from the front of the bytes; every read fails once the bytes run out.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes)
        : m_bytes(bytes)
    { }

    std::optional<QByteArrayView> Take(qsizetype count)
    {
        // Compares with the bytes left, since adding count to the position could overflow. A
        // refused read does not move the position.
        if (count < 0 || count > m_bytes.size() - m_position)
            return std::nullopt;
        // The view borrows the input, so FromBytes copies what it keeps.
        const QByteArrayView taken = m_bytes.sliced(m_position, count);
        m_position += count;
        return taken;
    }
    std::optional<quint32> Number()
    {
        const std::optional<QByteArrayView> bytes = Take(4);
        if (!bytes)
            return std::nullopt;
        return qFromLittleEndian<quint32>(bytes->data());
    }
    bool AtEnd() const { return m_position == m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qsizetype m_position = 0;
};

}  // namespace

std::optional<QByteArray> EmbeddedStorage::OpenStream(const QString &name) const
{
    for (const Stream &stream : streams) {
        // With repeated names the first stream wins. An empty stream gives an empty array, not
        // nullopt.
        if (stream.name == name)
            return stream.bytes;
    }
    return std::nullopt;
}

QByteArray EmbeddedStorage::ToBytes() const
{
    QByteArray out(kSignature.data(), kSignature.size());
    out += classId.toRfc4122();
    AppendNumber(out, quint32(streams.size()));
    for (const Stream &stream : streams) {
        const QByteArray name = stream.name.toUtf8();
        AppendNumber(out, quint32(name.size()));
        out += name;
        AppendNumber(out, quint32(stream.bytes.size()));
        out += stream.bytes;
    }
    return out;
}

std::optional<EmbeddedStorage> EmbeddedStorage::FromBytes(QByteArrayView bytes)
{
    ByteReader reader(bytes);
    const std::optional<QByteArrayView> signature = reader.Take(kSignature.size());
    const std::optional<QByteArrayView> classId = reader.Take(kClassIdSize);
    const std::optional<quint32> count = reader.Number();
    if (!signature || *signature != kSignature || !classId || !count)
        return std::nullopt;
    EmbeddedStorage storage;
    storage.classId = QUuid::fromRfc4122(*classId);
    for (quint32 index = 0; index < *count; ++index) {
        const std::optional<quint32> nameSize = reader.Number();
        // Each read depends on the one before, so testing data alone covers all four.
        const std::optional<QByteArrayView> name =
            nameSize ? reader.Take(qsizetype(*nameSize)) : std::nullopt;
        const std::optional<quint32> size = name ? reader.Number() : std::nullopt;
        const std::optional<QByteArrayView> data =
            size ? reader.Take(qsizetype(*size)) : std::nullopt;
        if (!data)
            return std::nullopt;
        storage.streams.append({QString::fromUtf8(*name), data->toByteArray()});
    }
    // Leftover bytes refuse the block. One stream named "a" holding 3 bytes must total exactly 28
    // + 4 + 1 + 4 + 3 = 40.
    if (!reader.AtEnd())
        return std::nullopt;
    return storage;
}

}  // namespace zq
