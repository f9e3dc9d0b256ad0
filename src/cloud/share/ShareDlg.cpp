/*
 * Shows a finished share link and offers ways to pass it on. ShareDlg holds four tabs over a
 * stacked widget, and the tab number is directly the page number, so both lists must keep the same
 * order. The caller builds the dialog, then sets link, title and package; from these come the QR
 * picture, the embed code and the preview address that the buttons use. Network buttons first
 * check that a link exists, then build an address and open it, while WeChat and Line rely on the
 * QR picture instead. ShareDialog is a smaller variant that receives its values in the
 * constructor.
 */
#include "ShareDlg.h"
#include "PublishCommands.h"

#include "AppFrame.h"
#include "CoopSharePage.h"
#include "CustomMsgBox.h"
#include "DlgShadowWidget.h"
#include "DataFormat.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "QrCodeDlg.h"
#include "SensitiveData.h"
#include "ShareAddresses.h"
#include "../../widgets/style/ThemeStyle.h"
#include "UnitUtil.h"
#include "FileMenuForCanvas.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The value 4 selects the layout with WeChat, QQ, Weibo and QZone, the visible QR frame, the
// smaller dialog size and the "_cn" bucket; any other value selects Facebook, Twitter, Pinterest
// and Line.
bool shareDlgHome()
{
    return JXVersion::s_langPackingID == 4;
}

bool shareDlgDark()
{
    return Qtitan::OfficeStyle::s_isOffice2013Dark;
}

int sc(double v)
{
    return int(v * UnitUtil::dpiScale());
}

// Both folders have to hold the same file names, because makeShareButton() appends one icon name
// to whichever folder is returned.
QString shareIconFolder()
{
    return UnitUtil::isSmallImg() ? QStringLiteral(":/share/image32/share/") : QStringLiteral(":/share/image/share/");
}

const char* const kGreenStyle = "background-color:#00B67F; border-radius:6px; color:#ffffff;";

} // namespace

// ---- ShareTabLabel

ShareTabLabel::ShareTabLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setMouseTracking(true);
}

void ShareTabLabel::enterEvent(QEvent* event)
{
    // The colour is chosen in paintEvent() from this flag, so a change of the flag needs an
    // explicit repaint.
    hovered = true;
    update();
    QLabel::enterEvent(event);
}

void ShareTabLabel::leaveEvent(QEvent* event)
{
    hovered = false;
    update();
    QLabel::leaveEvent(event);
}

void ShareTabLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    QColor text;
    // The order of the tests sets the priority: a selected tab stays green and underlined even
    // under the pointer. Only the two resting states fill the background themselves.
    if (selected) {
        text = QColor(0, 182, 127);
        p.drawLine(r.bottomLeft(), r.bottomRight());
    } else if (hovered) {
        text = QColor(0, 182, 127);
    } else if (shareDlgDark()) {
        p.fillRect(r, QColor(QStringLiteral("#2c2c2e")));
        text = Qt::white;
    } else {
        p.fillRect(r, Qt::white);
        text = QColor(34, 34, 34);
    }
    p.setPen(text);
    p.setFont(font());
    p.drawText(r, int(alignment()), this->text());
}

// ---- ShareTabTitle

ShareTabTitle::ShareTabTitle(QWidget* parent) : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(sc(1), sc(1), sc(1), sc(1));
    m_layout->setSpacing(sc(2));
    // This trailing stretch takes up the spare width and keeps the tabs at the left; addTab()
    // relies on it being the last item.
    m_layout->addStretch();
}

void ShareTabTitle::addTab(const QString& text)
{
    auto* label = new ShareTabLabel(text, this);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setContentsMargins(sc(2), sc(2), sc(20), sc(2));
    label->setFixedHeight(sc(30));
    label->setFont(JXVersion::menuFont());
    // Inserting at count() - 1 places the label just before the stretch: the first tab goes to
    // position 0 with one item present, the second to 1. m_labels therefore matches the order on
    // screen.
    m_layout->insertWidget(m_layout->count() - 1, label);
    m_labels.append(label);
}

// Clicks are handled here for the whole bar: a QLabel with plain text ignores mouse releases, so
// Qt passes them on to this parent with the position in its coordinates.
void ShareTabTitle::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWidget::mouseReleaseEvent(event);
    const QPoint pos = event->pos();
    int index = -1;
    for (int k = 0; k < m_labels.size(); ++k)
        if (m_labels.at(k)->geometry().contains(pos))
            index = k;
    if (index < 0) {
        // The gaps between the tabs, and a thin band right of the last one.
        const int x = pos.x();
        // A click between two tabs counts for the right one. If one tab ends at x = 99 and the
        // next begins at 102, then 100 and 101 select the next. Height plays no part in this test.
        for (int k = 0; k + 1 < m_labels.size() && index < 0; ++k)
            if (x > m_labels.at(k)->geometry().right() && x < m_labels.at(k + 1)->geometry().left())
                index = k + 1;
        const int last = m_labels.size() - 1;
        if (index < 0 && last >= 0) {
            // At a scale of 1 the band is two pixels wide: with the right edge at 200, x = 201 and
            // 202 still select the last tab, and 203 selects nothing.
            const int edge = m_labels.at(last)->geometry().right();
            if (x > edge && x < edge + sc(3))
                index = last;
        }
    }
    if (index < 0)
        return;
    index = qMin(index, m_labels.size() - 1);
    // Every label is reset before the new one is marked, which keeps at most one tab selected.
    for (ShareTabLabel* l : qAsConst(m_labels)) {
        l->selected = false;
        l->update();
    }
    m_labels.at(index)->selected = true;
    m_labels.at(index)->update();
    // The new index is stored before the signal goes out. A click on the current tab emits too,
    // with both arguments equal, so a receiver must not take the signal as proof of a change.
    const int previous = m_current;
    m_current = index;
    emit currentChanged(previous, index);
    update();
}

// ---- RcodeDialog

RcodeDialog::RcodeDialog(const QPixmap& picture, QWidget* parent) : CustomDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    m_label = new QLabel(this);
    // The picture is enlarged by a fifth, so 100 x 100 becomes 120 x 120. A null picture is kept
    // null, and the label then shrinks to 0 x 0 instead of reserving space.
    const QPixmap scaled = picture.isNull()
        ? QPixmap()
        : picture.scaled(int(picture.width() * 1.2), int(picture.height() * 1.2), Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
    m_label->setPixmap(scaled);
    m_label->setFixedSize(scaled.isNull() ? QSize(0, 0) : scaled.size());
    const double s = UnitUtil::dpiScale96();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(int(6 * s), int(34 * s), int(6 * s), int(6 * s));
    row->addStretch();
    row->addWidget(m_label, 0, Qt::AlignCenter);
    row->addStretch();
    setContentLayout(row);
}

// ---- ShareDlg

ShareDlg::ShareDlg(QWidget* mainWindow, QWidget* parent) : CustomDialog(parent), m_mainWindow(mainWindow)
{
    // The whole interface is built before the constructor returns, so the setters can write to the
    // widgets straight away.
    initUi();
}

QString ShareDlg::publicBucket()
{
    return shareDlgHome() ? SensitiveData::s_sharePublicBucket_cn : SensitiveData::s_sharePublicBucket_com;
}

// With a minimum width the button keeps it while the text plus 10 fits, else it grows to the text
// plus 20. At a scale of 1 and a minimum of 144, a text of 100 gives 144 and a text of 140 gives
// 160. A minimum of 0 means text plus 20.
QToolButton* ShareDlg::makeGreenButton(const QString& text, int minWidth)
{
    auto* b = new QToolButton;
    QFont f = font();
    f.setPointSizeF(UnitUtil::fontSize(10.5));
    b->setFont(f);
    b->setText(text);
    const int textWidth = QFontMetrics(f).horizontalAdvance(text);
    const int width = minWidth > 0 && textWidth + sc(10) <= minWidth ? minWidth : textWidth + sc(20);
    b->setFixedSize(width, sc(36));
    b->setStyleSheet(QLatin1String(kGreenStyle));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void ShareDlg::initUi()
{
    setFont(JXVersion::menuFont());
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::Dialog);
    if (shareDlgHome())
        setDialogSize(sc(496), sc(402));
    else
        setDialogSize(sc(540), sc(420));
    setWindowTitle(tr("Share"));
    setTitleShown(true);

    // The pages are added in the order of the tabs below; inserting a page in one list alone would
    // make the tabs open the wrong pages.
    m_stack = new QStackedWidget;
    m_linkPage = makeLinkPage();
    m_publishPage = makePublishPage();
    m_embedPage = makeEmbedPage();
    m_stack->addWidget(m_linkPage);
    m_stack->addWidget(m_publishPage);
    m_stack->addWidget(m_embedPage);
    m_coopPage = new CoopSharePage(m_mainWindow);
    m_stack->addWidget(m_coopPage);

    m_tabBar = new ShareTabTitle;
    m_tabBar->addTab(tr("Share"));
    m_tabBar->addTab(tr("Publish to the Gallery"));
    m_tabBar->addTab(tr("Get Embed Code"));
    m_tabBar->addTab(tr("Edit Online"));
    // The first tab is marked by hand, because nobody has clicked yet and no signal is emitted;
    // the matching page is set further down.
    m_tabBar->labels().at(0)->selected = true;
    connect(m_tabBar, &ShareTabTitle::currentChanged, this, &ShareDlg::currentTabChanged);
    m_tabBar->setContentsMargins(sc(25), 0, 0, 0);

    auto* inner = new QWidget;
    auto* body = new QVBoxLayout(inner);
    body->setSpacing(sc(6));
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_tabBar);
    body->addWidget(m_stack);
    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(0, sc(5), 0, 0);
    outer->addWidget(inner);
    setContentLayout(outer, QMargins(0, sc(42), 0, 0));
    m_stack->setCurrentIndex(0);
    // The page background follows the dark theme on both the stack and the widget around it, so
    // the tab bar's surroundings match the page.
    if (shareDlgDark()) {
        m_stack->setStyleSheet(QStringLiteral("background-color: #2c2c2e"));
        inner->setStyleSheet(QStringLiteral("background-color: #2c2c2e;"));
    }
    setCloseButtonStyle(4);
    // The caller names the shared file in the title after the dialog is built.
    connect(this, &QWidget::windowTitleChanged, this, [this](const QString& title) {
        // The shadow frame carries its own title, and it may not exist, so it is tested before the
        // new text is passed on.
        if (shadowFrame()) {
            shadowFrame()->setWindowTitle(title);
            shadowFrame()->update();
        }
    });
}

// Creates one icon button and connects it to the given slot. The tip arrives untranslated, marked
// by QT_TR_NOOP for the translation tools, and tr() looks it up here at run time.
QToolButton* ShareDlg::makeShareButton(const char* icon, const char* tip, void (ShareDlg::*slot)())
{
    auto* b = new QToolButton;
    b->setFixedSize(sc(32), sc(32));
    b->setIconSize(QSize(sc(32), sc(32)));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setAutoRaise(true);
    QFont f = b->font();
    f.setPointSize(9);
    b->setFont(f);
    b->setToolTip(tr(tip));
    // Two pictures are needed per icon: "1_line" uses "1_line.png" at rest and "1_lineHover.png"
    // under the pointer. The style sheet switches between them, so no hover code is required.
    const QString normal = shareIconFolder() + QLatin1String(icon) + QStringLiteral(".png");
    const QString hover = shareIconFolder() + QLatin1String(icon) + QStringLiteral("Hover.png");
    b->setStyleSheet(QStringLiteral("QToolButton{border-image: url(%1); background-color: none; border-radius: none;}"
                                    "QToolButton:hover{border-image: url(%2);}")
                         .arg(normal, hover));
    b->setCursor(Qt::PointingHandCursor);
    connect(b, &QToolButton::clicked, this, slot);
    return b;
}

// Builds the first page: the copy row on top, and below it the area with the network buttons and
// the QR frame. Which buttons and whether the QR label exist depends on shareDlgHome(), so code
// using them has to allow for null.
QWidget* ShareDlg::makeLinkPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(sc(8));

    auto* header = new QHBoxLayout;
    header->setContentsMargins(sc(28), 0, sc(28), 0);
    auto* title = new QLabel(tr("Sharing Link"));
    title->setStyleSheet(QStringLiteral("font-size:%1px; font-weight:bold;").arg(sc(14)));
    title->setFixedHeight(sc(18));
    header->addWidget(title);
    header->addStretch();
    m_linkCopiedIcon = new QLabel;
    m_linkCopiedIcon->setPixmap(themePixmap(7, QStringLiteral("select.png")));
    m_linkCopiedLabel = new QLabel(tr("Copied Successfully"));
    m_linkCopiedLabel->setStyleSheet(QStringLiteral("color:#00B67F; font-size:%1px;").arg(sc(12)));
    header->addWidget(m_linkCopiedIcon);
    header->addWidget(m_linkCopiedLabel);
    // Fills the message up to a width of 124 so that it begins at about the same place for
    // differing text lengths: label 90 and icon 16 leave 18. A longer translation would give a
    // negative value, which is raised to 0.
    header->addSpacing(qMax(0, sc(124) - m_linkCopiedLabel->sizeHint().width() - m_linkCopiedIcon->sizeHint().width()));
    m_linkCopiedIcon->hide();
    m_linkCopiedLabel->hide();
    v->addLayout(header);

    auto* linkRow = new QHBoxLayout;
    linkRow->setContentsMargins(sc(28), 0, sc(28), 0);
    auto* permission = new QLineEdit(tr("Can View (Anyone with the link can view)"));
    permission->setReadOnly(true);
    permission->setFixedHeight(sc(36));
    // The first arg() fills both %1 marks with the padding and the second fills the three %2
    // marks, giving white or black for the border; swapping the calls would mix up the two.
    permission->setStyleSheet(
        QStringLiteral("QLineEdit{border:1px solid rgba(%2, %2, %2, 0.15);border-radius:4px;padding-left: %1px; "
                       "padding-right: %1px;}")
            .arg(sc(4))
            .arg(shareDlgDark() ? 255 : 0));
    linkRow->addWidget(permission);
    m_copyLink = makeGreenButton(tr("Copy Link"), 0);
    connect(m_copyLink, &QToolButton::clicked, this, &ShareDlg::copyLinkBtnClick);
    linkRow->addWidget(m_copyLink);
    v->addLayout(linkRow);
    v->addStretch();

    auto* area = new QWidget;
    area->setFixedHeight(sc(186));
    // The object name lets the style sheet address this widget alone; a rule without the selector
    // would also colour the labels and buttons inside. The QR frame below uses the same method for
    // its border.
    area->setObjectName(QStringLiteral("shareArea"));
    area->setStyleSheet(shareDlgDark() ? QStringLiteral("#shareArea{background-color:#333335}")
                                       : QStringLiteral("#shareArea{background-color:rgba(0, 0, 0, 0.04)}"));
    auto* areaRow = new QHBoxLayout(area);
    areaRow->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(sc(20), sc(20), sc(20), 0);
    left->setSpacing(0);
    auto* shareTo = new QLabel(tr("Share to:"));
    shareTo->setStyleSheet(QStringLiteral("font-weight:bold; font-size:%1px; background-color:none;").arg(sc(14)));
    left->addWidget(shareTo);
    auto* buttons = new QHBoxLayout;
    if (shareDlgHome()) {
        buttons->setSpacing(sc(2));
        // The array position is a button's fixed identity and not its place on screen: the loop
        // shows 0, 2, 1, 3, so QQ stands before Weibo. Positions 4 to 7 belong to the other
        // layout.
        m_buttons[0] = makeShareButton("1_new_weixin", QT_TR_NOOP("WeChat"), &ShareDlg::weChatBtnClicked);
        m_buttons[2] = makeShareButton("1_new_qq", QT_TR_NOOP("QQ"), &ShareDlg::qqBtnClicked);
        m_buttons[1] = makeShareButton("1_new_weibo", QT_TR_NOOP("Weibo"), &ShareDlg::weiboBtnClicked);
        m_buttons[3] = makeShareButton("1_new_qzone", QT_TR_NOOP("QQ空间"), &ShareDlg::qZoneBtnClicked);
        for (int i : {0, 2, 1, 3}) {
            buttons->addWidget(m_buttons[i], 0, Qt::AlignVCenter);
            // The gap follows each button but QZone, the last one shown, so the row has no
            // trailing space.
            if (i != 3)
                buttons->addSpacing(sc(24));
        }
        m_qrLabel = new QLabel;
        m_qrLabel->setMinimumSize(sc(99), sc(99));
        m_qrLabel->setStyleSheet(QStringLiteral("QLabel{border-radius: 3px;}"));
    } else {
        buttons->setSpacing(sc(24));
        m_buttons[4] = makeShareButton("1_facebook", QT_TR_NOOP("Facebook"), &ShareDlg::facebookBtnClicked);
        m_buttons[5] = makeShareButton("1_twitter", QT_TR_NOOP("Twitter"), &ShareDlg::twitterBtnClicked);
        m_buttons[6] = makeShareButton("1_pinterest", QT_TR_NOOP("Pinterest"), &ShareDlg::pinterestBtnClicked);
        m_buttons[7] = makeShareButton("1_line", QT_TR_NOOP("Line"), &ShareDlg::lineBtnClicked);
        for (int i = 4; i < 8; ++i)
            buttons->addWidget(m_buttons[i]);
        buttons->addStretch();
    }
    left->addLayout(buttons);
    auto* spacer = new QWidget;
    spacer->setFixedSize(sc(50), sc(50));
    spacer->setStyleSheet(QStringLiteral("background-color:transparent;"));
    left->addWidget(spacer);
    areaRow->addLayout(left);
    areaRow->addStretch(5);

    // The frame is built in both layouts, since m_qrFrame is used without a test, but it is shown
    // only in the layout that also has a QR label.
    m_qrFrame = new QWidget;
    m_qrFrame->setObjectName(QStringLiteral("qrFrame"));
    m_qrFrame->setFixedSize(sc(125), sc(156));
    m_qrFrame->setStyleSheet(
        QStringLiteral("#qrFrame{border: %1px solid rgba(0, 0, 0, 0.1); border-radius: %2px;background-color:rgb(255, 255, 255);}")
            .arg(sc(1))
            .arg(sc(4)));
    auto* qr = new QVBoxLayout(m_qrFrame);
    qr->setContentsMargins(2, 2, 2, 2);
    qr->setSpacing(1);
    if (m_qrLabel)
        qr->addWidget(m_qrLabel, 0, Qt::AlignHCenter);
    auto* scan = new QLabel(QStringLiteral("扫码打开微信小程序"));
    scan->setStyleSheet(QStringLiteral("font-weight:bold; font-size:%1px; border:none; color:#222222").arg(sc(10)));
    auto* anywhere = new QLabel(QStringLiteral("随时随地查看"));
    anywhere->setStyleSheet(QStringLiteral("font-size:%1px; border:none; color:#7A7A7A").arg(sc(9)));
    anywhere->setAlignment(Qt::AlignCenter);
    qr->addWidget(scan, 0, Qt::AlignHCenter);
    qr->addWidget(anywhere);
    areaRow->addWidget(m_qrFrame, 0, Qt::AlignVCenter);
    areaRow->addStretch(2);
    m_qrFrame->setVisible(shareDlgHome());
    v->addWidget(area);
    return page;
}

QWidget* ShareDlg::makePublishPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(sc(5), sc(5), sc(6), sc(6));
    auto* picture = new QLabel;
    const QPixmap art(QStringLiteral(":/share/image32/share/Frame 48095775.png"));
    // If the resource is missing the label simply stays empty. The picture is stretched to exactly
    // 448 x 130 scaled units without regard to its own proportions.
    if (!art.isNull())
        picture->setPixmap(art.scaled(sc(448), sc(130), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    v->addWidget(picture, 0, Qt::AlignHCenter);
    auto* text = new QLabel(tr("Explore our huge selection of public mind map examples and templates created by "
                               "Ramiflow users worldwide. Publish your work to the Gallery, share your mind, and get "
                               "inspired here."));
    QFont f = text->font();
    f.setPixelSize(sc(12));
    // Qt 5 weights run from 0 to 99; 60 lies between Medium (57) and DemiBold (63).
    f.setWeight(60);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setFixedSize(sc(420), sc(80));
    text->setStyleSheet(shareDlgDark() ? QStringLiteral("color:#ffffff;") : QStringLiteral("color:#222222;"));
    v->addWidget(text, 0, Qt::AlignHCenter);
    m_publish = makeGreenButton(tr("Publish to the Ramiflow Gallery"), sc(144));
    m_publish->setStyleSheet(QStringLiteral("background-color:#00b67f; border-radius:6px; color:#ffffff;"));
    connect(m_publish, &QToolButton::clicked, this, [this] {
        // The share dialog is modal, so it is closed before the publish command starts; otherwise
        // that command would run with this dialog still open. The frame is looked up from the main
        // window, and without one nothing more happens.
        close();
        if (AppFrame* frame = m_mainWindow ? AppFrame::of(m_mainWindow) : nullptr) {
            frame->commands<PublishCommands>()->userPublishDocument();
            DataFormat::data_event2("Publish", "SL045_Publish", "Publish_from_Share");
            DataFormat::data_eventShence("S_Publish", "S_Publish_Method", "From_Share");
        }
    });
    v->addWidget(m_publish, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // The href only turns the text into a link. The label does not open links by itself, so a
    // click emits linkActivated and the handler below decides what happens.
    m_gallery = new QLabel(tr("<a style='color: #00BE84;' href=\"www.\">Visit Ramiflow Gallery</a>"));
    m_gallery->setTextFormat(Qt::RichText);
    connect(m_gallery, &QLabel::linkActivated, this, [this] {
        close();
        if (AppFrame* frame = m_mainWindow ? AppFrame::of(m_mainWindow) : nullptr) {
            // The file menu is an optional service of the frame and is asked for by its interface;
            // without it the gallery step is skipped.
            if (FileMenuForCanvas* fileMenu = frame->get<FileMenuForCanvas>())
                fileMenu->showFileMenuNew();
            DataFormat::data_eventShence("S_Community", "S_Community_Method", "Share_Community");
        }
    });
    row->addWidget(m_gallery);
    auto* go = new QLabel;
    go->setPixmap(QPixmap(QStringLiteral(":/share/image32/share/go.png")));
    row->addWidget(go);
    row->addStretch();
    v->addLayout(row);
    return page;
}

QWidget* ShareDlg::makeEmbedPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(sc(28), 0, sc(28), 0);
    v->setSpacing(sc(12));
    auto* label = new QLabel(tr("Embed image as SVG to view easier:"));
    label->setStyleSheet(QStringLiteral("font-size:%1px; color:%2;").arg(sc(14)).arg(shareDlgDark() ? "#ffffff" : "#222222"));
    v->addWidget(label);
    // The text field is just a display of m_embedCode. The copy button below takes the stored
    // string, so the clipboard does not depend on what the widget shows or on a selection.
    m_embedText = new QTextEdit;
    m_embedText->setReadOnly(true);
    m_embedText->setFixedSize(shareDlgHome() ? sc(420) : sc(460), sc(182));
    m_embedText->setStyleSheet(
        (shareDlgDark() ? tr("border: 1px solid rgba(0, 0, 0, 0.15); border-radius: 3px; font-size:%1px;"
                             "background-color:#1f1f20;color: rgba(255,255,255,0.8);")
                        : tr("border: 1px solid rgba(0, 0, 0, 0.15); border-radius: 3px; font-size:%1px;"
                             "background-color:#FFFFFF;"))
            .arg(sc(12)));
    v->addWidget(m_embedText, 0, Qt::AlignHCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_embedCopiedIcon = new QLabel;
    m_embedCopiedIcon->setPixmap(themePixmap(7, QStringLiteral("select.png")));
    row->addWidget(m_embedCopiedIcon);
    row->addSpacing(sc(3));
    m_embedCopiedLabel = new QLabel(tr("Copied Successfully"));
    m_embedCopiedLabel->setStyleSheet(QStringLiteral("color:#00B67F; font-size:%1px;").arg(sc(12)));
    row->addWidget(m_embedCopiedLabel);
    row->addSpacing(sc(8));
    m_copyEmbed = makeGreenButton(tr("Copy Embed Code"), sc(144));
    connect(m_copyEmbed, &QToolButton::clicked, this, [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        clipboard->setText(m_embedCode);
        m_embedCopiedIcon->show();
        m_embedCopiedLabel->show();
    });
    row->addWidget(m_copyEmbed);
    v->addLayout(row);
    v->addStretch();
    // The message widgets are hidden last but keep their place in the layout, ready for the copy
    // button to show them.
    m_embedCopiedIcon->hide();
    m_embedCopiedLabel->hide();
    return page;
}

// Returns just the buttons of the active layout, by array position and not by place on screen:
// WeChat, Weibo, QQ, QZone in one layout, Facebook, Twitter, Pinterest, Line in the other.
QList<QToolButton*> ShareDlg::shareButtons() const
{
    QList<QToolButton*> out;
    for (QToolButton* b : m_buttons)
        if (b)
            out.append(b);
    return out;
}

bool ShareDlg::linkCopiedShown() const
{
    // isHidden() reports the explicit hide() state. isVisible() would also be false while the
    // dialog is not shown or another tab is in front, even though the message had been switched
    // on.
    return !m_linkCopiedLabel->isHidden() && !m_linkCopiedIcon->isHidden();
}

bool ShareDlg::embedCopiedShown() const
{
    return !m_embedCopiedLabel->isHidden() && !m_embedCopiedIcon->isHidden();
}

void ShareDlg::setShareLink(const QString& link)
{
    m_shareLink = link;
    // The QR picture is derived from the link, so it is renewed with it; otherwise Line and WeChat
    // would hand on the previous address.
    updateQrCode(link);
}

void ShareDlg::setShareTitle(const QString& title)
{
    m_title = title;
}

void ShareDlg::setSharePackage(const QString& packageKey, int pageCount)
{
    // The key is joined to the bucket without a separator, and file names are added to the result
    // the same way. The key therefore has to end with its own "/": "a/b/" leads to "a/b/main.svg"
    // and "a/b/preview.jpg".
    m_packageAddress = publicBucket() + packageKey;
    m_pageCount = pageCount;
    updateEmbedCode();
    m_previewAddress = m_packageAddress + QStringLiteral("preview.jpg");
}

void ShareDlg::updateQrCode(const QString& link)
{
    const double s = UnitUtil::dpiScale96();
    QPixmap picture = QrCodeDlg::makeQrPixmap(link);
    // At a scale of 1 the code is fitted into 108 x 108 pixels and the label becomes 120 x 120,
    // leaving room for border and margins. A null picture skips the scaling and leaves a label of
    // 12 x 12.
    if (!picture.isNull())
        picture = picture.scaled(int(108 * s), int(108 * s), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (m_qrLabel) {
        m_qrLabel->setFixedSize(picture.size() + QSize(12, 12));
        m_qrLabel->setPixmap(picture);
        m_qrLabel->setContentsMargins(3, 3, 3, 3);
        m_qrLabel->setStyleSheet(QStringLiteral("QLabel{border: 5px solid #e6e6e6;border-radius: 3px;}"));
        m_qrLabel->show();
    }
    // Kept in both layouts, because the Line button shows this picture in a dialog of its own
    // where no QR label exists.
    m_qrPicture = picture;
}

// Produces one iframe per page, placed one after another without line breaks. It uses nothing but
// its arguments, so equal input gives equal code.
QString ShareDlg::embedCodeFor(const QString& packageAddress, int pageCount, int width, int height)
{
    const QString q = QStringLiteral("\"");
    // The head ends inside the open src attribute, right after the package address; the loop adds
    // the file name and then the closing quote.
    const QString head = QStringLiteral("<iframe frameborder= ") + q + QStringLiteral("no") + q
        + QStringLiteral(" border= ") + q + QStringLiteral("0") + q + QStringLiteral(" marginwidth= ") + q
        + QStringLiteral("0") + q + QStringLiteral(" marginheight= ") + q + QStringLiteral("0") + q
        + QStringLiteral(" width=%1 height=%2").arg(width).arg(height) + QStringLiteral(" src= ") + q + packageAddress;
    QString code;
    // The first page is called "main" and the following ones are numbered from 1: three pages give
    // main.svg, page1.svg and page2.svg. A count of 0 or less still gives the main page.
    for (int i = 0; i < qMax(1, pageCount); ++i)
        code += head + (i == 0 ? QStringLiteral("main") : QStringLiteral("page%1").arg(i)) + QStringLiteral(".svg") + q
            + QStringLiteral("></iframe>");
    return code;
}

void ShareDlg::updateEmbedCode()
{
    m_embedCode = embedCodeFor(m_packageAddress, m_pageCount, m_embedWidth, m_embedHeight);
    // Set as plain text so that the iframe tags appear literally instead of being read as rich
    // text.
    if (m_embedText)
        m_embedText->setPlainText(m_embedCode);
}

// Clears the copy messages on all tabs at once, including the online editing page, so that an old
// message does not seem to confirm a later action.
void ShareDlg::hideCopied()
{
    m_linkCopiedIcon->hide();
    m_linkCopiedLabel->hide();
    m_embedCopiedIcon->hide();
    m_embedCopiedLabel->hide();
    if (m_coopPage)
        m_coopPage->hideCopied();
}

bool ShareDlg::checkShareLink()
{
    // The messages are cleared whether or not a link exists, since this check opens the handlers
    // of the network buttons.
    hideCopied();
    if (!m_shareLink.isEmpty())
        return true;
    // The user is told here, so a handler that gets false can simply return without a message of
    // its own.
    CustomMsgBox::showInformationButtons(
        this, tr("Ramiflow"),
        tr("Unable to generate the share link. Please check your internet connection and try again."), tr("OK"));
    return false;
}

// Does its own checks instead of calling checkShareLink(), because its messages speak of a failed
// copy. The success message appears only after the text has been handed to the clipboard.
void ShareDlg::copyLinkBtnClick()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        CustomMsgBox::showInformationButtons(this, tr("Ramiflow"),
                                             tr("Copy failed. Unable to open the clipboard. Please try again."), tr("OK"));
        return;
    }
    if (m_shareLink.isEmpty()) {
        CustomMsgBox::showInformationButtons(
            this, tr("Ramiflow"),
            tr("Copy failed. Unable to generate the share link. Please check your internet connection and try again."),
            tr("OK"));
        return;
    }
    clipboard->setText(m_shareLink);
    m_linkCopiedIcon->show();
    m_linkCopiedLabel->show();
}

// The previous index is not needed. Clicking the current tab also arrives here and has the sole
// effect of clearing the copy messages.
void ShareDlg::currentTabChanged(int, int index)
{
    hideCopied();
    m_stack->setCurrentIndex(index);
}

// WeChat has no address to open: the text asks the user to scan the QR code at the right of the
// page, so the link check guards against pointing to a code made from an empty link.
void ShareDlg::weChatBtnClicked()
{
    if (!checkShareLink())
        return;
    CustomMsgBox::showInformationButtons(this, tr("Ramiflow"), tr("请扫描右侧二维码分享至微信"), tr("OK"));
}

void ShareDlg::weiboBtnClicked()
{
    if (checkShareLink())
        ShareAddresses::open(ShareAddresses::weibo(m_shareLink, m_title));
}

void ShareDlg::qqBtnClicked()
{
    if (checkShareLink())
        ShareAddresses::open(ShareAddresses::qq(m_shareLink, m_title));
}

void ShareDlg::qZoneBtnClicked()
{
    if (checkShareLink())
        ShareAddresses::open(ShareAddresses::qzone(m_shareLink, m_title));
}

void ShareDlg::facebookBtnClicked()
{
    if (checkShareLink())
        ShareAddresses::open(ShareAddresses::facebook(m_shareLink));
}

void ShareDlg::twitterBtnClicked()
{
    if (checkShareLink())
        ShareAddresses::open(ShareAddresses::twitter(m_shareLink, m_title));
}

void ShareDlg::pinterestBtnClicked()
{
    if (checkShareLink())
        ShareAddresses::open(ShareAddresses::pinterest(m_shareLink, m_previewAddress));
}

void ShareDlg::lineBtnClicked()
{
    if (!checkShareLink())
        return;
    // Shows the stored picture enlarged in a window of its own, since this layout keeps the QR
    // frame hidden. exec() blocks until the user closes it.
    RcodeDialog dialog(m_qrPicture, this);
    dialog.setWindowTitle(tr("Share to Line"));
    dialog.exec();
}

// ---- ShareDialog

ShareDialog::ShareDialog(const QString& link, const QString& htmlLink, const QString& title, const QString& picture,
                         QWidget* parent)
    : CustomDialog(parent), m_link(link), m_htmlLink(htmlLink), m_title(title), m_picture(picture)
{
    // The values are fixed by the constructor, so the handlers below read the members directly and
    // have no setters to wait for.
    setWindowTitle(tr("Share"));
    auto* v = new QVBoxLayout;
    m_copied = new QLabel(tr("Copied Successfully"));
    m_copied->hide();
    v->addWidget(m_copied);
    setContentLayout(v);
}

void ShareDialog::openShareLink()
{
    // The link is a complete address already, so it is parsed as it stands and not passed through
    // encodeShareUrlPart(), which would encode its "/" and ":" as well. An empty link is turned
    // down by open().
    ShareAddresses::open(QUrl(m_link, QUrl::TolerantMode));
}

void ShareDialog::openHTMLLink()
{
    ShareAddresses::open(QUrl(m_htmlLink, QUrl::TolerantMode));
}

void ShareDialog::copyShareLink()
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(m_link);
    m_copied->show();
    // The message goes away after three seconds. Giving this dialog as receiver means the timer
    // does not call into it once it has been destroyed.
    QTimer::singleShot(3000, this, &ShareDialog::copyLink);
}

void ShareDialog::copyHTMLLink()
{
    if (QClipboard* c = QGuiApplication::clipboard())
        c->setText(m_htmlLink);
    m_copied->show();
    QTimer::singleShot(3000, this, &ShareDialog::copyHTML);
}

void ShareDialog::reject()
{
    CustomDialog::reject();
}

void ShareDialog::accept()
{
    CustomDialog::accept();
}

void ShareDialog::weChatBtnClicked()
{
    // The code is made from the link on each click, as this dialog stores no QR picture;
    // lineBtnClicked() works the same way.
    RcodeDialog dialog(QrCodeDlg::makeQrPixmap(m_link), this);
    dialog.setWindowTitle(tr("Share to WeChat"));
    dialog.exec();
}

void ShareDialog::weiboBtnClicked()
{
    // The final true includes the picture field even if m_picture is empty, unlike the Weibo and
    // QQ buttons of ShareDlg, which leave it out.
    ShareAddresses::open(ShareAddresses::weibo(m_link, m_title, m_picture, true));
}

void ShareDialog::qqBtnClicked()
{
    ShareAddresses::open(ShareAddresses::qq(m_link, m_title, m_picture, true));
}

void ShareDialog::qZoneBtnClicked()
{
    ShareAddresses::open(ShareAddresses::qzone(m_link, m_title));
}

void ShareDialog::twitterBtnClicked()
{
    ShareAddresses::open(ShareAddresses::twitter(m_link, m_title));
}

void ShareDialog::facebookBtnClicked()
{
    ShareAddresses::open(ShareAddresses::facebook(m_link));
}

void ShareDialog::lineBtnClicked()
{
    RcodeDialog dialog(QrCodeDlg::makeQrPixmap(m_link), this);
    dialog.setWindowTitle(tr("Share to Line"));
    dialog.exec();
}

void ShareDialog::pinterestBtnClicked()
{
    ShareAddresses::open(ShareAddresses::pinterest(m_link, m_picture));
}

void ShareDialog::googleBtnClicked()
{
    ShareAddresses::open(ShareAddresses::google(m_link));
}

void ShareDialog::linkinBtnClicked()
{
    ShareAddresses::open(ShareAddresses::linkedIn(m_link));
}

void ShareDialog::emailBtnClicked()
{
    // The title comes first here, while the network builders take the link first; both are
    // strings, so the compiler would not notice a swap.
    ShareAddresses::open(ShareAddresses::mail(m_title, m_link));
}

// Copies nothing despite its name: it is the timer's target after copyShareLink() and takes the
// message away. copyHTML() does the same for copyHTMLLink().
void ShareDialog::copyLink()
{
    m_copied->hide();
}

void ShareDialog::copyHTML()
{
    m_copied->hide();
}
