#pragma once

#include <QByteArray>
#include <QImage>

namespace zq::rtf {

// A \pict group's picture: the kind its control words name and its bytes (hex decoded).
struct Picture {
    enum class Kind { Unknown, Png, Jpeg, DeviceIndependentBitmap, Metafile };

    Kind kind = Kind::Unknown;
    QByteArray bytes;
    int goalWidth = 0;  // \picwgoal and \pichgoal in twips; 0 when not given
    int goalHeight = 0;
    int scaleX = 100;  // \picscalex and \picscaley in percent
    int scaleY = 100;
};

// The picture as an image; null for the kinds Qt cannot draw (metafiles, device-dependent
// bitmaps) and for damaged bytes.
QImage decodePicture(const Picture &picture);

}  // namespace zq::rtf
