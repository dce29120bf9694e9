#pragma once
// The start-up window shown while the program starts: a framed picture, the program's name
// and version, the library it is built on and a short notice. Modeless; it never waits.

#include <QAbstractButton>
#include <QDialog>
#include <QPixmap>

// The picture in a black frame with a dark shadow to the right and below.
class CFramedBitmap : public QAbstractButton {
    Q_OBJECT
public:
    explicit CFramedBitmap(QWidget *parent = nullptr);

    // Shows `bitmap` and takes its size plus 8 pixels each way.
    void SetBitmap(const QPixmap &bitmap);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_bitmap;
};

class CStartupDialog : public QDialog {
    Q_OBJECT
public:
    // A window without caption, centred on the screen; Create shows it.
    explicit CStartupDialog(QWidget *parent = nullptr);

    // Shows the window and paints it at once.
    void Create();
    CFramedBitmap *Picture() const { return m_picture; }

private:
    CFramedBitmap *m_picture;
};
