/*
 * Builds a tool bar button whose caption, style sheet and tool tip are made here instead of by the
 * base class. The constructor fixes fonts, sizes and caption; colours come later, when event()
 * hands a restyle event to WidgetSkin and restyle() asks the owner's callback for the theme code.
 * The button is also its own event filter, which lets it replace the tool tip before event() sees
 * the request. The icon path stored by SkinIcon picks the shortcut shown there.
 */
#include "OutlineToolBtn.h"

#include <QEvent>
#include <QHash>

#include "JXVersion.h"
#include "OfficeStyle.h"
#include "RibbonToolTip.h"
#include "StyleEnv.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "SkinIcon.h"

OutlineToolBtn::OutlineToolBtn(const QString& text, QWidget* owner, std::function<int()> themeCode)
    : Qtitan::RibbonButton(owner), m_owner(owner), m_themeCode(std::move(themeCode))
{
    const double d = UnitUtil::dpiScale();
    // The font must be set before the caption is measured below.
    setFont(JXVersion::menuFont());
    setIconSize(QSize(int(24 * d), int(24 * d)));
    // At a scale of 1 the minimum is 50 x 52 for short languages and 45 x 58 for the others;
    // fractions are cut off, so 45 at 1.25 gives 56.
    if (JXVersion::isShortLang())
        setMinimumSize(int(50 * d), int(52 * d));
    else
        setMinimumSize(int(45 * d), int(58 * d));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    installEventFilter(this);

    // A caption of two words stands on two lines, the button as wide as the
    // longer; "&" is a character here, not a mnemonic.
    QString first, second;
    Qtitan::CommonStyle::splitString(text, first, second);
    if (!second.isEmpty()) {
        setText(QString(first + QLatin1Char('\n') + second).replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QFontMetrics metrics(font());
        // The words are measured before their "&" is doubled, since "&&" is drawn as a single
        // character. The fixed width also replaces the minimum width set above, so a short
        // two-word caption can make the button narrower than that.
        setFixedWidth(qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second)) + 10);
    } else {
        setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    }
}

QSize OutlineToolBtn::sizeHint() const
{
    return Qtitan::RibbonButton::sizeHint();
}

// Each tail begins with the semicolon that ends the font-family declaration. The %1 in it is the
// hover radius, 3 times the scale, so 6 at a scale of 2. Only the tail goes through arg(), which
// keeps a percent sign in the font name out of the substitution.
QString OutlineToolBtn::styleSheetFor(int themeCode)
{
    const char* tail;
    if (themeCode == 8)
        tail = "; background-color: #f2f2f7; color: #3b3b3b; border:none;}QToolButton:hover{background-color: #e6e6ea; border-radius: %1px;}QToolButton:pressed{background-color: #d9d9d9;}QToolButton:checked{background-color: #d9d9d9;}QToolButton:!enabled{color: #a0a0a0;}";
    else if (themeCode == 10)
        tail = "; background-color: #18181a; color: #eeeeee; border:none;}QToolButton:hover{background-color: #2b2d2e; border-radius: %1px;}QToolButton:pressed{background-color: #252627;}QToolButton:checked{background-color: #252627;}QToolButton:!enabled{color: #969798;}";
    else
        tail = "; background-color: #f1f1f1; color: #1e1e1e; border:none;}QToolButton:hover{background-color: #e5e5e5; border-radius: %1px;}QToolButton:pressed{background-color: #cdcdcd;}QToolButton:checked{background-color: #cdcdcd;}QToolButton:!enabled{color: #a0a0a0;}";
    return QStringLiteral("QToolButton{font-family: ") + WidgetSkin::fontFamily()
        + QString::fromLatin1(tail).arg(StyleEnv::num(3 * UnitUtil::dpiScale()));
}

// The path has to match a key exactly. Any other path gives an empty string, so the tool tip title
// then stands without a hint.
QString OutlineToolBtn::shortcutHint(const QString& iconPath)
{
    static const QHash<QString, QString> hints = {
        {QStringLiteral(":/home/image32/home/2_out_ramiFlow.png"), QStringLiteral("（Ctrl+Shift+M, F10）")},
        {QStringLiteral(":/home/image32/home/2_outline.png"), QStringLiteral("（Ctrl+Shift+M, F10）")},
        {QStringLiteral(":/home/image32/home/2_out_retract.png"), QStringLiteral("（Tab）")},
        {QStringLiteral(":/home/image32/home/2_out_cancelRetract.png"), QStringLiteral("（Shift+Tab）")},
        {QStringLiteral(":/home/image32/home/2_out_pic.png"), QStringLiteral("（Ctrl+Shift+P）")},
        {QStringLiteral(":/home/image32/home/2_out_annotation.png"), QStringLiteral("（Ctrl+T）")},
        {QStringLiteral(":/home/image32/home/2_out_link.png"), QStringLiteral("（Ctrl+K）")},
        {QStringLiteral(":/home/image32/home/2_out_attachment.png"), QStringLiteral("（Ctrl+H）")},
        {QStringLiteral(":/home/image32/home/2_out_commit.png"), QStringLiteral("（Ctrl+Shift+T）")},
        {QStringLiteral(":/home/image32/home/2_out_findReplace.png"), QStringLiteral("（Ctrl+F）")},
    };
    return hints.value(iconPath);
}

void OutlineToolBtn::restyle()
{
    // Without a callback the code is 0, which selects the last set of colours in styleSheetFor().
    const int code = m_themeCode ? m_themeCode() : 0;
    setStyleSheet(styleSheetFor(code));
    reloadSkinIcon(this);
}

bool OutlineToolBtn::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { restyle(); }))
        return true;
    return Qtitan::RibbonButton::event(event);
}

bool OutlineToolBtn::eventFilter(QObject* watched, QEvent* event)
{
    // A filter runs before the object's own event(), so returning true here keeps the standard
    // tool tip from appearing as well.
    if (watched == this && event->type() == QEvent::ToolTip) {
        // The tip starts at the button's left edge, below it: a button 58 high at a scale of 1
        // puts it 71 pixels under the top edge.
        const QPoint at = mapToGlobal(QPoint(0, height() + int(13 * UnitUtil::dpiScale())));
        Qtitan::RibbonToolTip::showToolTip(at, text() + shortcutHint(SkinIcon::path(this)), toolTip(), icon(), m_owner);
        return true;
    }
    return Qtitan::RibbonButton::eventFilter(watched, event);
}
