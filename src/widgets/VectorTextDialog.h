#pragma once
// A block of formatted text with a family box, a size box and bold, italic
// and underline buttons. Every format command applies to the whole text.
#include <QTextCharFormat>

#include "CustomDialog.h"

class QAbstractButton;
class QComboBox;
class QTextEdit;

class VectorTextDialog : public CustomDialog
{
    Q_OBJECT
public:
    explicit VectorTextDialog(QWidget* parent = nullptr);

    QTextEdit* editor() const { return m_editor; }
    QComboBox* familyBox() const { return m_family; }
    QComboBox* sizeBox() const { return m_size; }
    QAbstractButton* boldButton() const { return m_bold; }
    QAbstractButton* italicButton() const { return m_italic; }
    QAbstractButton* underlineButton() const { return m_underline; }

public slots:
    void textFamily(const QString& f);
    void textSize(const QString& p);
    void textBold();
    void textItalic();
    void textUnderline();
    void currentCharFormatChanged(const QTextCharFormat& format);

private:
    void mergeFormatOnWholeText(const QTextCharFormat& format);

    QTextEdit* m_editor = nullptr;
    QComboBox* m_family = nullptr;
    QComboBox* m_size = nullptr;
    QAbstractButton* m_bold = nullptr;
    QAbstractButton* m_italic = nullptr;
    QAbstractButton* m_underline = nullptr;
};
