/*
 * Styles a QLabel on restyle events: kind 1 takes a pixmap located through SkinIcon::path, kind 0
 * a style sheet with the text colour, and the menu font is applied in either case. The
 * constructors only store the kind; the look arrives through event and refreshSkin.
 */
#include "CustomLabelText.h"

#include "JXVersion.h"
#include "StyleEnv.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "SkinIcon.h"

CustomLabelText::CustomLabelText(const QString& text, QWidget* parent, Qt::WindowFlags flags)
    : QLabel(text, parent, flags), m_kind(0)
{
}

CustomLabelText::CustomLabelText(QWidget* parent, int kind) : QLabel(parent), m_kind(kind)
{
}

void CustomLabelText::refreshSkin()
{
    if (m_kind == 1) {
        const QPixmap picture = WidgetSkin::loadSkinPicture(SkinIcon::path(this));
        // A picture that fails to load leaves the previous pixmap in place.
        if (!picture.isNull())
            setPixmap(WidgetSkin::fitKitScale(picture, 132, 80));
    } else if (m_kind == 0) {
        setStyleSheet(QStringLiteral("QLabel{font-style: normal;}")
                      + (StyleEnv::dark() ? QStringLiteral("QLabel{background-color: none; color:#ffffff; font-family: ")
                                          : QStringLiteral("QLabel{background-color: none; color:#000000; font-family: "))
                      + WidgetSkin::fontFamily() + QStringLiteral(";}"));
    }
    QFont labelFont = JXVersion::menuFont();
    labelFont.setPointSize(UnitUtil::isMac() ? 14 : 10);
    // 75 is QFont::Bold on the 0 to 99 weight scale.
    labelFont.setWeight(75);
    setFont(labelFont);
}

bool CustomLabelText::event(QEvent* event)
{
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { refreshSkin(); }))
        return true;
    return QLabel::event(event);
}
