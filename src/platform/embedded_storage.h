// An embedded object's storage as it travels in the "Embedded Object" format: the class ID of
// the program that owns it and its named streams. This platform has no compound files; the
// storage is written as a small byte layout of its own:
//   8 bytes "ZQSTORE1", 16 bytes class ID (RFC 4122 order), 32-bit stream count, then per
//   stream a 32-bit name length, the name in UTF-8, a 32-bit size and the bytes;
//   numbers little-endian.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace zq {

struct EmbeddedStorage {
    struct Stream {
        QString name;
        QByteArray bytes;
    };

    QUuid classId;
    QList<Stream> streams;

    // The bytes of the stream called `name`, or nothing when the storage has none.
    std::optional<QByteArray> OpenStream(const QString &name) const;

    // The storage as bytes. Cannot fail.
    QByteArray ToBytes() const;
    // Reads bytes made by ToBytes; nothing for anything else, cut short or damaged
    // (sizes are checked against the bytes there are).
    static std::optional<EmbeddedStorage> FromBytes(QByteArrayView bytes);
};

}  // namespace zq
