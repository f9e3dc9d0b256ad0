/*
 * Paints a strip holding at most one document tab, drawn by hand in paintEvent instead of with
 * child widgets. addDocumentTab discards the old tab, builds a new one, watches the document's
 * destroyed signal and calls layoutTabs, which measures the title and sets the rectangle
 * paintEvent reads. documentGone takes the tab out when its document dies. Colours come from two
 * places: applyTheme sets the palette, and themeBackground is asked again at each paint.
 */
#include "MdiOutline.h"

#include <QPainter>
#include <QVBoxLayout>

#include "JXDocument.h"
#include "JXVersion.h"
#include "Line.h"
#include "AppFrame.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"
#include "WindowTheme.h"

using Qtitan::OfficeStyle;

namespace {

QColor themeBackground(int code)
{
    // Codes 8 and 9 are tested first, so they win over the dark flag. With no match the colour is
    // invalid, which tells paintEvent to leave the palette background as it is.
    if (code == 8)
        return QColor(242, 242, 247);
    if (code == 9)
        return QColor(241, 241, 241);
    if (OfficeStyle::s_isOffice2013Dark)
        return QColor(24, 24, 26);
    return QColor();
}

QPixmap scaledIcon(const QString& path)
{
    QPixmap pix(path);
    // A ratio of zero or less falls back to 1.0.
    pix.setDevicePixelRatio(UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    return pix;
}

} // namespace

MdiOutline::MdiOutline(QWidget* mainWindow, QWidget* parent) : QWidget(parent), m_mainWindow(mainWindow)
{
    const double s = UnitUtil::dpiScale96();
    setFont(JXVersion::menuFont());
    setMouseTracking(true);
    m_docPix = scaledIcon(UnitUtil::isSmallImgReal() ? QStringLiteral(":/dock/image32/dock/6_doc.png")
                                                     : QStringLiteral(":/dock/image/dock/6_doc.png"));
    m_lockPix = scaledIcon(UnitUtil::isSmallImg() ? QStringLiteral(":/pro/image32/pro/5_encryption.png")
                                                  : QStringLiteral(":/pro/image/pro/5_encryption.png"));
    m_dotPix = MdiTitle::makeDotPixmap();
    // Qt fills the widget with the palette's Window colour before paintEvent runs; applyTheme
    // chooses that colour.
    setAutoFillBackground(true);
    setFixedHeight(int(24 * s));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_line = new Line(this);
    m_line->kind = 0;
    m_line->colour = QColor(230, 230, 230);
    m_line->setMinimumSize(int(200 * s), 1);
    m_line->setFixedHeight(1);
    m_line->hide();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The stretch takes the free height and pushes the line to the bottom edge.
    outer->addStretch();
    outer->addWidget(m_line);
}

MdiOutline::~MdiOutline()
{
    clearTabs();
}

void MdiOutline::clearTabs()
{
    // The watches go first, so a document replaced here no longer calls documentGone when it dies
    // later. The tabs are created without an owner, so they are deleted here.
    for (const QMetaObject::Connection& c : m_documentWatch)
        disconnect(c);
    m_documentWatch.clear();
    qDeleteAll(m_tabs);
    m_tabs.clear();
}

// A closed document's tab goes with it: the strip may paint while the tabs close.
void MdiOutline::documentGone(QObject* document)
{
    // Counting down keeps the remaining indexes valid while takeAt shortens the list. The pointers
    // are compared by address, as the document is already being destroyed.
    for (int i = m_tabs.size() - 1; i >= 0; --i)
        if (static_cast<QObject*>(m_tabs[i]->document) == document)
            delete m_tabs.takeAt(i);
    if (m_tabs.isEmpty()) {
        m_line->hide();
        setToolTip(QString());
    }
    layoutTabs();
}

void MdiOutline::addDocumentTab(JXDocument* document)
{
    if (!document)
        return;
    // A null document returned above, so it leaves the present tab in place.
    clearTabs();
    m_line->show();
    auto* tab = new MdiButton;
    // Lock, title and path are read once here, so a change to them needs another call. The
    // modified state is read at each paint instead.
    tab->encrypted = !document->password.isEmpty();
    tab->document = document;
    tab->title = MdiButton::elidedTitle(document);
    tab->filePath = document->filePath();
    tab->checked = true;
    m_tabs.append(tab);
    m_documentWatch << connect(document, &QObject::destroyed, this, &MdiOutline::documentGone);
    setToolTip(tab->filePath);
    layoutTabs();
    update();
}

// The minimum is 110 units, and the lock adds its width only when the title leaves no room for it.
// At scale 1 with a lock of 16, a title of 20 needs 82 + 16 = 98 and stays at 110, while a title
// of 40 needs 102 + 16 = 118 and gets 110 + 16 = 126.
int MdiOutline::tabWidth(int titleWidth, bool locked, int lockWidth, double scale)
{
    const int natural = titleWidth + int(62 * scale);
    int width = qMax(int(110 * scale), natural);
    if (locked && int(110 * scale) < lockWidth + natural)
        width += lockWidth;
    return width;
}

void MdiOutline::layoutTabs()
{
    const double s = UnitUtil::dpiScale();
    const QFontMetrics metrics(JXVersion::menuFont());
    const int lockWidth = int(16 * s);
    int x = 0;
    for (MdiButton* tab : m_tabs) {
        tab->width = tabWidth(metrics.horizontalAdvance(tab->title), tab->encrypted, lockWidth, s);
        tab->layoutRect = tab->drawnRect = QRect(x, 0, tab->width, int(23 * s));
        x += tab->width;
    }
    update();
}

void MdiOutline::applyTheme()
{
    const QString family = JXVersion::menuFont().family();
    QPalette palette;
    if (OfficeStyle::s_isOffice2013Dark) {
        palette.setColor(QPalette::Window, QColor(QStringLiteral("#1f1f21")));
        setStyleSheet(QStringLiteral("QToolTip{font-family: %1;background-color:rgb(24, 24, 26);color:rgba(255, 255, "
                                     "255, 0.8);}")
                          .arg(family));
    } else {
        palette.setColor(QPalette::Window, QColor(QStringLiteral("#ffffff")));
        setStyleSheet(QStringLiteral("QToolTip{font-family: %1; background-color:rgb(242, 242, 247);color:rgba(0, 0, "
                                     "0, 0.72);}")
                          .arg(family));
    }
    setPalette(palette);
    m_dotPix = MdiTitle::makeDotPixmap();
    update();
}

void MdiOutline::paintEvent(QPaintEvent* event)
{
    if (!m_mainWindow || m_tabs.isEmpty()) {
        QWidget::paintEvent(event);
        return;
    }
    const double s = UnitUtil::dpiScale();
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    const WindowTheme* theme = AppFrame::of(m_mainWindow)->get<WindowTheme>();
    const QColor background = themeBackground(theme ? theme->currentTheme() : -1);
    const MdiButton* tab = m_tabs.first();
    const QRect r = tab->layoutRect;
    QPainter p(this);
    if (background.isValid())
        p.fillRect(rect(), background);
    // The fill stops one pixel short to leave a column for the separator. A tab of width 110 at x
    // 0 is filled from 0 to 108, and the line is drawn at r.right(), which is 109.
    p.fillRect(QRect(r.left(), 0, tab->width - 1, int(24 * s)), dark ? QColor(89, 91, 92) : QColor(217, 217, 217));
    p.setPen(QColor(dark ? QStringLiteral("#2b2d2e") : QStringLiteral("#dcdcdc")));
    p.drawLine(r.right(), 0, r.right(), int(23 * s));
    const int icon = int(14 * s);
    p.drawPixmap(QRect(r.left() + int(8 * s), r.center().y() - icon / 2, icon, icon), m_docPix);
    p.setFont(JXVersion::menuFont());
    p.setPen(QColor(dark ? QStringLiteral("#e4e4e4") : QStringLiteral("#3c3c3c")));
    p.drawText(QRect(r.left() + int(30 * s), 0, tab->width, int(23 * s)), Qt::AlignLeft | Qt::AlignVCenter, tab->title);
    if (tab->encrypted) {
        const int lock = int(16 * s);
        p.drawPixmap(QRect(r.right() - int(40 * s), r.center().y() - lock / 2, lock, lock), m_lockPix);
    }
    if (tab->document && tab->document->isModified()) {
        const int dot = int(11 * s);
        p.drawPixmap(QRect(r.right() - int(22 * s), r.center().y() - dot / 2, dot, dot), m_dotPix);
    }
    // Painted last, so the right end of the strip covers a tab that reaches that far.
    if (background.isValid())
        p.fillRect(QRect(width() - int(43 * s), 0, int(43 * s), height()), background);
    p.end();
    QWidget::paintEvent(event);
}
