#pragma once
#include "JXItem.h"
#include <QByteArray>
#include <QImage>
#include <QPixmap>

class JXTable;

// A picture (25) or clip art (39), free or on a topic.
class JXImage : public JXItem
{
public:
    explicit JXImage(int kind = JXKind::Picture);
    ~JXImage() override;
    JXImage* objToImage() override { return this; }
    bool kindFits(int t) const override { return t == JXKind::Picture || t == JXKind::Clipart; }

    QByteArray originalBytes() const { return m_bytes; }
    QString suffix() const { return m_suffix; }
    void setBitmap(const QPixmap& pix, const QString& suffix, const QString& path = QString());
    void setImageData(const QByteArray& bytes, const QString& suffix);
    // >>> drops: replaces the picture keeping its display size; one undo step
    // "Replace Picture", or part of the undo record a caller has open
    bool changeBitmap(const QPixmap& pix, const QString& suffix, const QString& path = QString());
    // <<< drops
    QPixmap pixmap() const;          // decoded picture (cached)
    // The picture as an SVG image element (JXItem::saveToSvg).
    void saveImageToSvg(QDomElement& root, unsigned flags) const;
    QString imagePath() const { return m_path; }
    void setImagePath(const QString& p) { m_path = p; }
    QSizeF getResetSize() const;
    QPixmap bitmapOriginal(qint64 maxPixels, double factor) const;

    QString formula() const { return m_formula; }
    QString formulaSuffix() const { return m_formulaSuffix; }
    void setFormula(const QString& f, const QString& suffix) { m_formula = f; m_formulaSuffix = suffix; }
    bool isFormula() const { return !m_formula.isEmpty(); }

    JXTable* getTable() const { return m_table; }
    void setTable(JXTable* t);       // takes ownership
    bool isTable() const { return m_table != nullptr; }

    bool isLocked() const { return m_locked; }
    void setLocked(bool l) { m_locked = l; }
    bool canPreview() const { return !m_bytes.isEmpty(); }
    bool isImageBackMode() const;

    static QPixmap loadPixmapFromFile(const QString& path, qint64 maxPixels, double factor);
    static QImage loadImageFromFile(const QString& path, qint64 maxPixels, double factor);
    static void scalePixmap(QPixmap& pix, qint64 maxPixels);
    static bool saveImageToFile(const QImage& img, const QString& path);
    static QString suffixToFormat(const QString& suffix);
    static QString formatToSuffix(const QString& format);
    static QPixmap pixmapToTranslucent(const QPixmap& pix);
    static QString imageTempName(const QString& name, const QString& suffix);

private:
    // new bytes, old display size; the owning topic measures again
    void swapBitmapKeepingSize(JXItem* owner, const QPixmap& pix, const QString& suffix, const QString& path);
    QByteArray m_bytes;
    QString m_suffix;
    QString m_path;
    QString m_formula;
    QString m_formulaSuffix;
    JXTable* m_table = nullptr;
    mutable QPixmap m_cache;
    bool m_locked = false;
};
