#pragma once
// A picture loaded from a file and kept as 32-bit ARGB: sized for display, read pixel by
// pixel and written as JPEG. Dialog previews and page objects draw it; the code generator
// reads the project's pictures through it. The scaling is our own, so that the pixels a
// panel receives stay the same whatever Qt version reads the file.
#include <QImage>
#include <QSize>
#include <QString>

class QIODevice;
class QPainter;

class CPictureStatic {
public:
    // 0 and 1: drawn at the display size; 2: the display size is the image size;
    // 3: unscaled when it fits the preview, else shrunk keeping the aspect.
    enum Mode { ModeSized0 = 0, ModeSized = 1, ModeImageSize = 2, ModeFit = 3 };
    // Opaque colour under transparent pixels when they are read.
    static constexpr QRgb Background = 0xFF000008u;

    CPictureStatic() = default;
    virtual ~CPictureStatic() = default;

    virtual void FreeImage();
    // False when the file holds no picture of at least 1 x 1.
    virtual bool LoadImage(const QString& fileName);
    virtual bool DrawAt(QPainter& painter, int x, int y);
    virtual int GetImageWidth() const { return m_imageSize.width(); }
    virtual int GetImageHeight() const { return m_imageSize.height(); }
    // The colour at the display size; opaque black outside the picture.
    virtual QRgb GetPixel(int x, int y);
    virtual bool FitSize(int width, int height, bool keepAspect);
    virtual void SetMode(int mode);
    virtual void SetQuality(int quality);
    virtual int GetQuality() const { return m_nQuality; }
    // The picture at the display size as JPEG of the stored quality.
    virtual bool SaveJpeg(QIODevice& stream);

    int mode() const { return m_nMode; }
    QSize displaySize() const { return m_displaySize; }
    const QString& fileName() const { return m_strFileName; }
    bool hasImage() const { return !m_image.isNull(); }
    bool nearestNeighbour() const { return m_bNearest; }
    // The picture at its own size (premultiplied ARGB), and at the display size.
    const QImage& image() const { return m_image; }
    const QImage& scaledImage();

protected:
    // A change of the display size drops the scaled pictures.
    void setDisplaySize(QSize size);

private:
    int m_nMode = ModeImageSize;
    QString m_strFileName;
    QSize m_imageSize;
    QSize m_displaySize;
    int m_nQuality = 85;
    QImage m_image;
    QImage m_scaled;     // display size, transparency kept
    QImage m_opaque;     // display size, over the background colour
    bool m_bNearest = false;
};

// Our scaler: nearest neighbour, or bilinear with pixel centres at (x + 0.5) in integer
// steps of 1/256. Source and result are premultiplied ARGB.
QImage ScalePicture(const QImage& source, QSize size, bool nearest);
// The image format Qt writes for the MIME type ("image/jpeg" -> "jpg"); false when none.
bool GetEncoderClsid(const QString& mimeType, QByteArray* format);
