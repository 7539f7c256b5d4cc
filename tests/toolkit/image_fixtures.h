#pragma once

// Small picture files for the image label tests. Qt writes no GIF, so the
// animated one is encoded here by hand.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

namespace fixtures {

// An animated GIF of solid frames, one per colour (at most three), each shown
// for delayCs hundredths of a second, looping forever.
inline QByteArray animatedGif(int width, int height, const QList<QColor> &frames, int delayCs = 5)
{
    QByteArray out("GIF89a");
    auto word = [&out](int v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    word(width);
    word(height);
    out.append(char(0x91)); // global table of 4 colours
    out.append(char(0));
    out.append(char(0));
    QList<QColor> table{QColor(Qt::black)};
    table += frames.mid(0, 3);
    while (table.size() < 4)
        table.append(QColor(Qt::black));
    for (const QColor &c : table) {
        out.append(char(c.red()));
        out.append(char(c.green()));
        out.append(char(c.blue()));
    }
    out.append(QByteArray::fromHex("21FF0B"));
    out.append("NETSCAPE2.0");
    out.append(QByteArray::fromHex("0301000000")); // loop forever

    for (int f = 0; f < frames.size() && f < 3; ++f) {
        out.append(QByteArray::fromHex("21F904"));
        out.append(char(0x04)); // keep the frame; no transparency
        word(delayCs);
        out.append(char(0));
        out.append(char(0));

        out.append(char(0x2C));
        word(0);
        word(0);
        word(width);
        word(height);
        out.append(char(0));

        // 2-bit colours: 3-bit codes, a clear code before every pixel keeps
        // the code size from growing.
        out.append(char(2));
        QByteArray data;
        quint32 acc = 0;
        int bits = 0;
        auto code = [&](int c) {
            acc |= quint32(c) << bits;
            bits += 3;
            while (bits >= 8) {
                data.append(char(acc & 0xff));
                acc >>= 8;
                bits -= 8;
            }
        };
        for (int i = 0; i < width * height; ++i) {
            code(4);
            code(f + 1);
        }
        code(5);
        if (bits > 0)
            data.append(char(acc & 0xff));
        for (int i = 0; i < data.size(); i += 255) {
            const QByteArray block = data.mid(i, 255);
            out.append(char(block.size()));
            out.append(block);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

// Left half `left`, right half `right`.
inline QImage twoColourImage(int width, int height, const QColor &left, const QColor &right)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(right);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, left);
    return image;
}

} // namespace fixtures
