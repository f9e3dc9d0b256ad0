/*
 * Wraps QComboBox in themed colours, a drawn arrow and a custom popup, while the base still
 * handles items and selection. The constructor installs its own list view, makes the popup window
 * frameless and, where the screen composites, builds a second window that holds just the shadow.
 * Opening runs in a fixed order: state and signal, shadow window, list colours, the base's own
 * popup, and last placePopup, whose result moves list and shadow together.
 */
#include "CustomComboBox.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>

#include "JXVersion.h"
#include "ListView.h"
#include "MyItemDelegate.h"
#include "PopupScreenRect.h"
#include "StyleEnv.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"
#include "WidgetSkin.h"
#include "WindowTranslucency.h"

CustomComboBox::CustomComboBox(QWidget* parent) : QComboBox(parent)
{
    const double s = UnitUtil::dpiScale96();
    setFont(JXVersion::menuFont());

    m_listView = new ListView(this);
    setView(m_listView);
    m_listView->setWindowFlags(m_listView->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    m_listView->setIconSize(QSize(int(40 * s), int(20 * s)));
    m_listView->setStyleSheet(QStringLiteral("QListView{border:none; outline: 0px; border-radius: 4px;}QListView::item{height: %1px;}QListView::item:selected{background: #F3F3F3;}")
                                  .arg(StyleEnv::num(25 * s)));
    setItemDelegate(new MyItemDelegate(this));
    setMaxVisibleItems(8);

    // The shadow panel is all shadow: left out where the screen does not composite.
    if (WindowTranslucency::screenComposites()) {
        // The Popup flag makes this a window of its own although the combo box is its parent and
        // deletes it.
        m_shadowPanel = new QWidget(this, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        WindowTranslucency::setTranslucent(m_shadowPanel);
        auto* panelLayout = new QHBoxLayout(m_shadowPanel);
        panelLayout->setSpacing(0);
        panelLayout->setContentsMargins(int(10 * s), int(14 * s), int(10 * s), int(16 * s));
        m_innerPanel = new QWidget(m_shadowPanel);
        m_innerPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        panelLayout->addWidget(m_innerPanel, 1);
        auto* shadow = new QGraphicsDropShadowEffect(m_innerPanel);
        shadow->setOffset(1.0, s);
        shadow->setColor(QColor(0, 0, 0, 65));
        shadow->setBlurRadius(12 * s);
        m_innerPanel->setGraphicsEffect(shadow);
        m_shadowPanel->hide();
    }

    // Needs setView() to have run: that call creates the base's popup container and moves the list
    // into it. Before it, the list, itself a QFrame, would be a direct child and could be found
    // instead.
    m_popupFrame = findChild<QFrame*>();
    if (m_popupFrame) {
        m_popupFrame->setWindowFlags(m_popupFrame->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        WindowTranslucency::setTranslucent(m_popupFrame);
    }
}

void CustomComboBox::restyle()
{
    const bool dark = StyleEnv::dark();
    ComboBoxStyleParams params;
    // Look 0 keeps the defaults of the parameter struct; look 1 replaces four of its colours.
    if (lookVariant == 1) {
        params.backgroundColor = dark ? QStringLiteral("#323234") : QStringLiteral("#f2f2f5");
        params.borderColor = dark ? QStringLiteral("#515152") : QStringLiteral("#efefef");
        params.hoverBorderColor = dark ? QStringLiteral("#646466") : QStringLiteral("#e6e6e6");
        params.dropDown.backgroundColor = dark ? QStringLiteral("#49494b") : QStringLiteral("#ebebf5");
    }
    WidgetSkin::restyleWith(this, comboBoxStyleSheet(params));
    // lineEdit() is null unless the combo box is editable, so the edit is styled separately and
    // may appear later than the box.
    if (QLineEdit* edit = lineEdit()) {
        StyleSheetParams editParams(3);
        editParams.borderRadius = 6;
        editParams.textColor = dark ? QStringLiteral("#ffffff") : QStringLiteral("#000000");
        if (lookVariant == 1) {
            editParams.backgroundColor = dark ? QStringLiteral("#323234") : QStringLiteral("#f2f2f5");
        } else {
            editParams.backgroundColor = dark ? QStringLiteral("#353537") : QStringLiteral("#ffffff");
            editParams.disabledBackgroundColor = dark ? QStringLiteral("#353738") : QStringLiteral("#eeeeee");
        }
        WidgetSkin::restyleWith(edit, themeStyleSheet(editParams));
    }
}

bool CustomComboBox::event(QEvent* event)
{
    // When the helper reports the event as taken, the base does not see it.
    if (WidgetSkin::takeRestyleEvent(event, false, [this] { restyle(); }))
        return true;
    return QComboBox::event(event);
}

void CustomComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
    // A style may report no arrow width; 16 scaled units then keep the icon clear of the right
    // edge.
    if (arrow.width() == 0)
        arrow.setWidth(UnitUtil::dpiValue(16));
    const QPixmap& down = themePixmap(m_down, 2, QStringLiteral("down.png"));
    if (down.isNull())
        return;
    const int w = UnitUtil::pixValue(down.width());
    const int h = UnitUtil::pixValue(down.height());
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    // Centres the icon in an arrow area that ends at the right edge. With right() 119, an area of
    // 20 and an icon of 10, x is 119 - 15 = 104.
    const int x = rect().right() - (arrow.width() + w) / 2;
    const int y = (height() - h) / 2;
    painter.drawPixmap(QRect(x, y, w, h), down);
}

CustomComboBox::Placement CustomComboBox::placePopup(const QPoint& g, int comboHeight, const QSize& frameSize,
                                                     const QRect& screen, bool preferAbove)
{
    const double s = UnitUtil::dpiScale96();
    const int W = int(frameSize.width() + 20 * s);
    int H = frameSize.height();
    // The panel is 10 s wider than the list on both sides, so the clamp keeps the shadow on screen
    // as well. At s = 1, a 150 wide list at g.x 1850 gives W 170; with a right edge of 1919, x
    // becomes 1749 and the list starts at 1759.
    int x = int(g.x() - 10 * s);
    if (x + W > screen.right())
        x = screen.right() - W;
    else if (x < screen.left())
        x = screen.left();
    int y;
    const bool roomAbove = g.y() - int(H + 30 * s) >= screen.top();
    if (preferAbove && roomAbove) {
        y = int(g.y() - int(H + 30 * s) + 6 * s);
    } else if (g.y() + comboHeight + H <= screen.bottom()) {
        // Leaves 6 s between box and list, since the list sits 18 s below the panel's top. At s =
        // 1, g.y 200 and height 30 give y 218 and a list top of 236. Above the box the sums leave
        // the same gap: g.y 500 and H 200 give 276, so the list spans 294 to 494.
        y = int(g.y() + comboHeight - 8 * s - 4 * s);
    } else if (g.y() - int(H + 30 * s) >= screen.top()) {
        y = int(g.y() - int(H + 30 * s) + 6 * s);
    } else {
        // Neither side holds the full list, so it is shortened on the roomier one. On a screen
        // from 0 to 600 with s = 1, g.y 250, height 30 and H 400, 320 remain below: y is 280 and H
        // drops to 290.
        const int below = screen.height() - g.y() - comboHeight;
        if (g.y() < below) {
            y = g.y() + comboHeight;
            H = qMin(H, int(below - 30 * s));
        } else {
            y = 0;
            H = qMin(H, int(g.y() - 30 * s));
        }
    }
    Placement placement;
    placement.shadowPos = QPoint(x, y);
    placement.framePos = QPoint(int(x + 10 * s), int(18 * s + y));
    placement.frameHeight = H;
    return placement;
}

void CustomComboBox::showPopup()
{
    if (!m_popupFrame)
        return;
    m_popupOpen = true;
    // The flag is set first, so a slot can read isPopupOpen(); hidePopup() sends the same signal.
    emit comboxIsClicked();
    if (count() > 0 && m_shadowPanel && m_listView)
        m_shadowPanel->show();

    // The list takes its look before the popup is sized to its rows, so that
    // every row fits.
    const bool dark = StyleEnv::dark();
    StyleSheetParams panelParams(0);
    panelParams.borderRadius = 3;
    panelParams.backgroundColor = dark ? QStringLiteral("#353537") : QStringLiteral("#ffffff");
    if (m_innerPanel)
        m_innerPanel->setStyleSheet(themeStyleSheet(panelParams));
    StyleSheetParams listParams(12);
    listParams.borderRadius = 3;
    listParams.textColor = dark ? QStringLiteral("#ffffff") : QStringLiteral("#333333");
    listParams.backgroundColor = dark ? QStringLiteral("#38383c") : QStringLiteral("#ffffff");
    m_listView->setStyleSheet(themeStyleSheet(listParams));
    QComboBox::showPopup();

    const double s = UnitUtil::dpiScale96();
    // Runs after the base's showPopup(), which sizes the frame to its rows; that size is the input
    // here and the base's position is overruled.
    const Placement placement =
        placePopup(mapToGlobal(QPoint(0, 0)), height(), m_popupFrame->size(), popupScreenRect(this), preferPopupAbove);
    if (placement.frameHeight != m_popupFrame->height())
        m_popupFrame->resize(m_popupFrame->width(), placement.frameHeight);
    const bool blocked = m_popupFrame->blockSignals(true);
    m_popupFrame->show();
    m_popupFrame->move(placement.framePos);
    m_popupFrame->blockSignals(blocked);
    if (m_shadowPanel) {
        m_shadowPanel->move(placement.shadowPos);
        // The extra 38 s are 18 above the list and 20 below. With layout margins of 14 and 16, the
        // inner panel reaches 4 s past the list at top and bottom.
        m_shadowPanel->setFixedSize(int(m_popupFrame->width() + 20 * s), int(m_popupFrame->height() + 38 * s));
    }
}

void CustomComboBox::hidePopup()
{
    m_popupOpen = false;
    emit comboxIsClicked();
    if (m_shadowPanel)
        m_shadowPanel->hide();
    QComboBox::hidePopup();
}
