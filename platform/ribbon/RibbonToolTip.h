/*
 * Declares a framed tool tip holding title, text and icon labels, which callers drive through
 * static functions because the constructor is protected; the wrap mode is one static value shared
 * by the whole class.
 */
#pragma once
// Ribbon tool tip: a bold title over a text, optional icon.
#include <QFrame>
#include <QIcon>
#include <QPointer>

class QLabel;

namespace Qtitan {

class RibbonToolTip : public QFrame
{
    Q_OBJECT
public:
    enum WrapMode { NoWrap = 0, NativeWrap = 1 };

    static void showToolTip(const QPoint& pos, const QString& title, const QString& text,
                            const QIcon& icon = QIcon(), QWidget* w = nullptr);
    static void hideToolTip();
    static bool isToolTipVisible();
    static RibbonToolTip* instance();   // the one shown, or null
    static void setWrapMode(int mode);
    static int wrapMode();

    QString title() const;
    QString text() const;

protected:
    explicit RibbonToolTip(QWidget* parent = nullptr);
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setContent(const QString& title, const QString& text, const QIcon& icon);
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_icon = nullptr;
    // The QPointer turns null by itself when the widget is deleted, so this never dangles if the
    // owner goes first.
    QPointer<QWidget> m_owner;
    static int s_wrapMode;
};

} // namespace Qtitan
