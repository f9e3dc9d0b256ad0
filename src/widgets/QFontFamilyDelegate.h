#pragma once
#include <QAbstractItemDelegate>
#include <QFontDatabase>
#include <QIcon>

// Draws one family of the font list in its own typeface, with an outline or
// bitmap font icon and a script sample for families without Latin.
class QFontFamilyDelegate : public QAbstractItemDelegate
{
    Q_OBJECT
public:
    explicit QFontFamilyDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The script a family is shown with: Any for plain Latin families.
    static QFontDatabase::WritingSystem familyWritingSystem(const QString& family, bool* hasLatin = nullptr);
    // The script of the interface language.
    static QFontDatabase::WritingSystem interfaceWritingSystem();

    QIcon truetype;
    QIcon bitmap;
    QFontDatabase::WritingSystem writingSystem = QFontDatabase::Any;
};
