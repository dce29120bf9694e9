/*
 * Turns a picture's bytes into a QImage. PNG and JPEG data goes to Qt's loaders as it is, while a
 * bitmap first gets a file header built from its own info header; the remaining kinds give a null
 * image.
 */
#include "platform/rtf/rtf_picture.h"

#include <QtEndian>

namespace zq::rtf {

namespace {

constexpr int fileHeaderSize = 14;
constexpr quint32 bitFieldsCompression = 3;

// A device-independent bitmap is a bitmap file without its file header; the header's one
// useful field is where the pixels start, after the info header and the colour table.
QImage decodeBitmap(const QByteArray &bitmap)
{
    if (bitmap.size() < 40)
        return {};
    const auto *data = reinterpret_cast<const uchar *>(bitmap.constData());
    const quint32 infoSize = qFromLittleEndian<quint32>(data);
    const quint16 bitCount = qFromLittleEndian<quint16>(data + 14);
    const quint32 compression = qFromLittleEndian<quint32>(data + 16);
    const quint32 coloursUsed = qFromLittleEndian<quint32>(data + 32);
    if (infoSize < 40 || infoSize > quint32(bitmap.size()) || coloursUsed > 256)
        return {};
    // The table takes four bytes per colour. A count of 0 stands for the full palette at 8 bits or
    // fewer, so 4 bits give 4 << 4 = 64 bytes, and for no table above that.
    quint32 tableSize = coloursUsed != 0 ? coloursUsed * 4 : (bitCount <= 8 ? (4u << bitCount) : 0);
    // After a 40-byte header the three colour masks stand apart, 12 bytes ahead of the pixels;
    // longer headers hold them inside.
    if (infoSize == 40 && compression == bitFieldsCompression)
        tableSize += 12;
    QByteArray file("BM");
    char number[4];
    qToLittleEndian(quint32(fileHeaderSize + bitmap.size()), number);
    file.append(number, 4);
    file.append(4, '\0');
    qToLittleEndian(quint32(fileHeaderSize + infoSize + tableSize), number);
    file.append(number, 4);
    file += bitmap;
    return QImage::fromData(file, "BMP");
}

}  // namespace

QImage decodePicture(const Picture &picture)
{
    switch (picture.kind) {
    case Picture::Kind::Png:
        return QImage::fromData(picture.bytes, "PNG");
    case Picture::Kind::Jpeg:
        return QImage::fromData(picture.bytes, "JPEG");
    case Picture::Kind::DeviceIndependentBitmap:
        return decodeBitmap(picture.bytes);
    default:
        return {};
    }
}

}  // namespace zq::rtf
