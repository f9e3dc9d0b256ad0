/*
 * Builds and runs the modal boxes of the update flow: a large page with a picture carousel,
 * release notes and buttons that depend on a mode, and a small text box with one or two buttons.
 * The static functions create a box on the stack, let buildPage or buildSmallBox fill it, and
 * reduce exec() to 1 for accept and 0 for anything else. Skipping a version also returns 0, so
 * that choice travels through the configuration instead. The carousel must get its paths before
 * start(), which makes the dots and the timer. Every box sets s_upgradeBoxShown while it is
 * visible.
 */
#include "UpgradeMsgBox.h"

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "CustomMsgBox.h"
#include "CustomToolBtn.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXImage.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "UnitUtil.h"

// One flag for the whole class, kept by showEvent and hideEvent, so code without a pointer to the
// box can ask whether one is open.
bool UpgradeMsgBox::s_upgradeBoxShown = false;
// Chooses the main button's text in modes 0 and 1, "Upgrade Now" or "Free Upgrade"; modes 2 to 5
// overwrite it.
bool UpgradeMsgBox::s_abUpgradeNowText = true;
// Even when true this shows the skip button in mode 0 only.
bool UpgradeMsgBox::s_abSkipVersion = true;
// Replaces the system clock in now() when set; while empty, the real time is used.
std::function<QDateTime()> UpgradeMsgBox::s_clock;

namespace upgradepage {
// Scales a design size to device pixels and cuts off the fraction: at a scale of 1.25, 15 becomes
// 18.75 and then 18. Sums of scaled parts can therefore differ by a few pixels from the scaled
// sum.
int upx(double v) { return int(v * UnitUtil::dpiScale()); }
// Same rule with the other scale factor; the small boxes and the dialog font use this one, the
// large page uses upx. Mixing them within one layout would misalign parts when the two factors
// differ.
int upx96(double v) { return int(v * UnitUtil::dpiScale96()); }
bool pageDark() { return Qtitan::OfficeStyle::s_isOffice2013Dark; }
// Prefers the configuration attached to the document class and falls back to the singleton while
// that pointer is null. It is looked up on each call, so don't cache the reference across a change
// of s_config.
JXConfig& pageConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }

QFont dialogFont(double pixels = 12)
{
    QFont font = JXVersion::menuFont();
    font.setPixelSize(upx96(pixels));
    return font;
}

QString scrollSheet()
{
    // The light colours double as search keys for the dark variant below, so a colour changed here
    // must be changed there too.
    QString bar = QStringLiteral(
        "QScrollBar{background-color: #ffffff; width: %1px;}QScrollBar::handle {background-color: #d3d3d3; "
        "border-radius: %2px;}QScrollBar::handle:hover {background-color: #bfbfbf;}QScrollBar::handle:pressed "
        "{background-color: #bfbfbf;}QScrollBar::add-line, QScrollBar::sub-line {background: #ffffff; height: 0px; "
        "width: 0px;}QScrollBar::add-page, QScrollBar::sub-page {background: #ffffff}QScrollBar::up-arrow, "
        "QScrollBar::down-arrow {background: #ffffff; height: 0px; width: 0px;}");
    // The replacements run one after another over the whole text. No new dark colour equals a
    // later search key, so nothing is replaced twice; keep that true when changing a colour.
    if (pageDark())
        bar.replace(QLatin1String("#ffffff"), QLatin1String("#353738"))
            .replace(QLatin1String("#d3d3d3"), QLatin1String("#252525"))
            .replace(QLatin1String("#bfbfbf"), QLatin1String("#5a5c5e"));
    bar = bar.arg(upx(9)).arg(upx(4));
    const QString area = pageDark() ? QStringLiteral("QScrollArea{background-color: #353738; border-radius: %1px;}").arg(upx(4))
                                : QStringLiteral("QScrollArea{background-color: #ffffff; border: none;}");
    return bar + area;
}

QString notesLabelSheet(const QString& family)
{
    // Placeholders are filled by number, not by position: the fifth value is the corner radius
    // although %5 stands last in the text. The final two-string call fills %7 and %8 in a single
    // pass, so a percent sign in the family name is not expanded again.
    return QStringLiteral("QLabel{padding-left: %1px; padding-right: %2px; padding-top: %3px; padding-bottom: %4px;"
                          "background-color: %6; color:%7; font-family: %8; border-radius: %5px;}")
        .arg(upx(17)).arg(upx(18)).arg(upx(15)).arg(upx(10)).arg(upx(pageDark() ? 4 : 8))
        .arg(pageDark() ? QStringLiteral("#353738") : QStringLiteral("#f9f9f9"))
        .arg(pageDark() ? QStringLiteral("#ffffff") : QStringLiteral("#3c3c3c"), family);
}

QLabel* notesLabel(const QString& title, const QString& content, int width, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The width must be fixed before adjustSize(), because the height of word-wrapped text follows
    // from the width. The style sheet comes before it as well, since its padding and font count
    // towards the size.
    label->setFixedWidth(width);
    label->setWordWrap(true);
    label->setTextFormat(Qt::RichText);
    label->setText(UpgradeMsgBox::notesHtml(title, content, pageDark()));
    label->setStyleSheet(notesLabelSheet(JXVersion::menuFont().family()));
    label->adjustSize();
    return label;
}
} // namespace upgradepage
using namespace upgradepage;

QDateTime UpgradeMsgBox::now()
{
    // Time source that a test can replace through s_clock.
    return s_clock ? s_clock() : QDateTime::currentDateTime();
}

// ---- carousel

imageTimeToChange::imageTimeToChange(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // As tall as the page: its dots stay above the bottom border.
    setFixedWidth(upx(305));
    setMinimumHeight(upx(300));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The timer is only connected here; start() sets it running, and only for two or more
    // pictures.
    connect(m_timer, &QTimer::timeout, this, &imageTimeToChange::imageChangeTimeout);
}

QPixmap imageTimeToChange::load(const QString& path)
{
    return JXImage::loadPixmapFromFile(path, 100000000000LL, 1.0);
}

// Call once, after all paths are appended: the number of dots is taken from the list here, and the
// column becomes this widget's layout, of which Qt allows one.
void imageTimeToChange::start()
{
    m_index = 0;
    m_next = QPixmap();
    m_nextIndex = -1;
    // A single picture gets neither dots nor a timer, as there is nothing to change to.
    if (m_paths.size() >= 2) {
        m_dots = new QButtonGroup(this);
        m_dots->setExclusive(true);
        auto* row = new QHBoxLayout;
        row->setSpacing(upx(10));
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch();
        const QString sheet = QStringLiteral("QPushButton{background-color: #ccccce; border-radius: %1px;}"
                                             "QPushButton:hover{background-color: #a4a4a6; border-radius: %1px;}"
                                             "QPushButton:checked{background-color: #14af78; border-radius: %1px;}")
                                  .arg(upx(4));
        for (int i = 0; i < m_paths.size(); ++i) {
            auto* dot = new QPushButton(this);
            dot->setCheckable(true);
            dot->setFixedSize(upx(8), upx(8));
            dot->setStyleSheet(sheet);
            // The button id is the index into m_paths; imageChangeTimeout and
            // imageSwitchButtonClicked both rely on that match.
            m_dots->addButton(dot, i);
            row->addWidget(dot);
        }
        row->addStretch();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, upx(20));
        column->addStretch();
        column->addLayout(row);
        connect(m_dots, QOverload<int>::of(&QButtonGroup::buttonClicked), this,
                &imageTimeToChange::imageSwitchButtonClicked);
        // Checking a dot from code does not emit buttonClicked, so this does not run the click
        // handler.
        m_dots->button(m_index)->setChecked(true);
        m_timer->start(kPeriodMs);
    }
    if (!m_paths.isEmpty()) {
        // The page opens first; the picture follows on the next turn.
        m_current = QPixmap();
        m_currentIndex = -1;
        QTimer::singleShot(0, this, [this] {
            // A dot clicked before this turn has already loaded pictures and set m_currentIndex;
            // loading again would put an outdated picture in m_current. Until one of the two
            // happens, the default face is painted. Having this widget as context cancels the call
            // if it is destroyed first.
            if (m_currentIndex >= 0 || m_paths.isEmpty())
                return;
            m_current = load(m_paths.at(m_index));
            m_currentIndex = m_index;
            update();
        });
    } else {
        m_current = QPixmap();
        m_currentIndex = -1;
    }
    update();
}

// Moves on by one picture and leaves the new one in m_next, which is what gets shown. With three
// paths and m_index 0, path 0 goes to m_current, path 1 to m_next, and dot 1 is checked. From
// m_index 2 the index wraps to 0. m_index thus names the picture on show, not the one to come.
void imageTimeToChange::imageChangeTimeout()
{
    if (m_paths.isEmpty())
        return;
    m_current = load(m_paths.value(m_index));
    m_currentIndex = m_index;
    m_index = m_index + 1 >= m_paths.size() ? 0 : m_index + 1;
    m_next = load(m_paths.at(m_index));
    m_nextIndex = m_index;
    if (m_dots && m_dots->button(m_index))
        m_dots->button(m_index)->setChecked(true);
    update();
}

void imageTimeToChange::imageSwitchButtonClicked(int buttonId)
{
    // Steps back to the picture before the clicked one, because imageChangeTimeout then advances
    // by one and lands on it. With three pictures, a click on dot 0 sets m_index to 2, which wraps
    // to 0; a click on dot 2 sets it to 1, which advances to 2.
    m_index = buttonId == 0 ? m_paths.size() - 1 : buttonId - 1;
    imageChangeTimeout();
    // Restarting the running timer gives the chosen picture a full period instead of what was left
    // of the last one.
    m_timer->start(kPeriodMs);
    update();
}

QPixmap imageTimeToChange::shownPixmap() const
{
    // m_next is null before the first change and when its file could not be loaded; then the
    // preceding picture in m_current stays up. If both are null, paintEvent draws the default
    // face.
    if (m_paths.size() >= 2 && !m_next.isNull())
        return m_next;
    return m_current;
}

QString imageTimeToChange::shownPath() const
{
    // Must test the same condition as shownPixmap, or the reported path would no longer belong to
    // the picture on screen. With nothing loaded the result is an empty string.
    if (m_paths.size() >= 2 && !m_next.isNull())
        return m_paths.value(m_nextIndex);
    return m_current.isNull() ? QString() : m_paths.value(m_currentIndex);
}

void imageTimeToChange::paintDefaultFace(QPainter& painter, const QRect& area)
{
    const QString art = UnitUtil::isSmallImgReal() ? QStringLiteral(":/backstage/image32/backstage/5_iconChange.png")
                                                   : QStringLiteral(":/backstage/image/backstage/5_iconChange.png");
    const QPixmap face(art);
    // If the resource cannot be loaded, a diagonal gradient is painted instead, so the white text
    // below still has a coloured ground.
    if (face.isNull()) {
        QLinearGradient fill(area.topLeft(), area.bottomRight());
        fill.setColorAt(0, QColor(0x14, 0xaf, 0x78));
        fill.setColorAt(1, QColor(0x0b, 0x6e, 0x8c));
        painter.fillRect(area, fill);
    } else {
        painter.drawPixmap(area, face);
    }
    // The texts are drawn after the background because they lie on top of it. Their rectangles
    // scale with upx while the font sizes are in points, so a longer translation has to fit the
    // 270 unit width; only the last text wraps.
    painter.setPen(Qt::white);
    QFont font = JXVersion::menuFont();
    font.setBold(true);
    font.setPointSize(22);
    painter.setFont(font);
    painter.drawText(QRect(upx(24), upx(64), upx(270), upx(72)), Qt::AlignLeft, tr("Unleash the"));
    font.setPointSize(17);
    painter.setFont(font);
    painter.drawText(QRect(upx(24), upx(104), upx(270), upx(72)), Qt::AlignLeft, tr("power of ideas"));
    font.setBold(false);
    font.setPointSize(10);
    painter.setFont(font);
    painter.drawText(QRect(upx(24), upx(146), upx(270), upx(72)), Qt::AlignLeft | Qt::TextWordWrap,
                     tr("Ramiflow is a full-featured collaborative mind mapping, brainstorming, and outlining "
                        "tool. Easy. Safe. Connected."));
}

void imageTimeToChange::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect area = rect();
    const QPixmap shown = shownPixmap();
    if (shown.isNull()) {
        paintDefaultFace(painter, area);
        return;
    }
    // Fits the whole picture inside the widget without distortion and places it at the top left. A
    // 610 x 400 picture in an area 305 wide and 500 high becomes 305 x 200, and the rest below it
    // stays unpainted.
    const QPixmap scaled = shown.scaled(area.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap(area.topLeft(), scaled);
}

// ---- the page

UpgradeMsgBox::UpgradeMsgBox(QWidget* parent)
    : CustomDialog(parent)
{
    setObjectName(QStringLiteral("UpgradeMsgBox"));
    setWindowTitle(JXVersion::productName());
    setFont(dialogFont());
}

QString UpgradeMsgBox::notesHtml(const QString& title, const QString& content, bool isDark)
{
    const QString colour = isDark ? QStringLiteral("#ffffff") : QStringLiteral("#333333");
    QString body = content;
    // HTML treats a newline as a space, so the breaks of the plain notes are turned into tags
    // first.
    body.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    // The title and body are %1 in their templates, with size and colour as %2 and %3. The percent
    // sign in the 150% line height is not followed by a digit, so arg() leaves it alone.
    return QStringLiteral("<font style = 'font-size:%2px; color: %3; font-weight: 500;'>%1</font>")
               .arg(title).arg(upx(14)).arg(colour)
        + QStringLiteral("<p style='line-height:150%'><font style = 'font-size:%2px; color: %3; font-weight: 400;'>"
                         "%1</font></p>")
              .arg(body).arg(upx(12)).arg(colour);
}

// Modes 0 and 1 offer a version, 0 with a skip button; 2 and 3 offer to install a downloaded
// package and differ in the second button; 4 offers to go on with a download; 5 reports a finished
// installation. The version is used only as the one to skip when offeredVersion is empty.
void UpgradeMsgBox::buildPage(int mode, const QString& version, const QString& title, const QString& content,
                              const QStringList& historyTitles, const QStringList& historyContents,
                              const QStringList& featurePaths, const QString& offeredVersion)
{
    m_mode = mode;
    const QString family = JXVersion::menuFont().family();
    // At the scale of its parts, with room for rounding: nothing reaches the card's border.
    setDialogSize(upx(840), upx(560));
    connect(this, &CustomDialog::closeClicked, this, [] { DataFormat::data_eventShence("S_Close_UpgradeInfoPage"); });

    m_carousel = new imageTimeToChange(this);
    for (const QString& path : featurePaths)
        m_carousel->append(path);
    // Has to follow the loop above, since start() reads the finished path list.
    m_carousel->start();
    auto* carouselColumn = new QVBoxLayout;
    carouselColumn->setContentsMargins(0, 0, 0, 0);
    carouselColumn->setSpacing(0);
    carouselColumn->addWidget(m_carousel);

    if (mode == 0 || mode == 1)
        DataFormat::data_eventShence("S_UpgradeInfoPage");
    else if (mode == 2)
        DataFormat::data_eventShence("S_InstallInfoPage");
    else if (mode == 5)
        DataFormat::data_eventShence("S_InstallSuccess");

    // Indexed by mode, so the order is fixed. The macro only marks the texts for translation; tr()
    // looks them up when the header is made.
    static const char* const kHeaders[] = {
        QT_TR_NOOP("NEW VERSION DETECTED"),
        QT_TR_NOOP("NEW VERSION DETECTED"),
        QT_TR_NOOP("The following versions have been downloaded, please click the button to install it."),
        QT_TR_NOOP("The following versions have been downloaded, please click the button to install it."),
        QT_TR_NOOP("The installer package has not been downloaded yet, do you want to continue downloading?"),
        QT_TR_NOOP("The new version is already installed!")};
    // The bound keeps the index inside the table: a mode of 7 would show the last header, a
    // negative one the first.
    m_header = new QLabel(tr(kHeaders[qBound(0, mode, 5)]), this);
    m_header->setMinimumHeight(upx(24));
    // The short headers fit on one line in the larger font. Modes 2 to 4 have full sentences,
    // which get a smaller font, a fixed width and wrapping.
    const bool wide = mode == 0 || mode == 1 || mode == 5;
    m_header->setStyleSheet(QStringLiteral("QLabel{padding-left: %1px;font-family: %3;font-style: normal; "
                                           "font-weight: 400; font-size: %2px; line-height: %2px; color: %4;}")
                                .arg(upx(14)).arg(upx(wide ? 22 : 20)).arg(family)
                                .arg(pageDark() ? QStringLiteral("#ffffff") : QStringLiteral("#333333")));
    if (!wide) {
        m_header->setFixedWidth(upx(445));
        m_header->setWordWrap(true);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setFixedWidth(upx(460));
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The notes keep the size they compute for themselves, which is why adjustSize() has to run
    // before setWidget(). At scale 1 their 450 pixels fit beside the 9 pixel scroll bar in the 460
    // pixel area.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(scrollSheet());
    auto* notes = new QWidget;
    notes->setFixedWidth(upx(450));
    notes->setStyleSheet(pageDark() ? QStringLiteral("QWidget{background-color: #353738; border-radius: 8px;}")
                                : QStringLiteral("QWidget{background-color: #ffffff;}"));
    auto* notesColumn = new QVBoxLayout(notes);
    notesColumn->setContentsMargins(upx(3), upx(5), upx(10), 0);
    notesColumn->setSpacing(0);
    notesColumn->addWidget(notesLabel(title, content, upx(440), notes));
    notes->adjustSize();
    m_scroll->setWidget(notes);

    // Built along with the page but kept hidden; showHistory later moves it into the scroll area.
    // Without the explicit hide it would appear together with the dialog.
    m_history = new QWidget(this);
    m_history->hide();
    // as wide as the current notes: both fit the area beside its scroll bar
    m_history->setFixedWidth(upx(450));
    m_history->setStyleSheet(pageDark() ? QStringLiteral("QWidget{background-color: #4d4f50;}")
                                    : QStringLiteral("QWidget{background-color: #ffffff;}"));
    QStringList titles = historyTitles;
    QStringList contents = historyContents;
    // Without a history the current notes stand in for it, so the link never leads to an empty
    // list.
    if (titles.isEmpty())
        titles << title;
    if (contents.isEmpty())
        contents << content;
    auto* historyColumn = new QVBoxLayout(m_history);
    historyColumn->setSpacing(upx(8));
    historyColumn->setContentsMargins(upx(3), upx(5), upx(10), 0);
    // The titles decide the number of entries. With three titles and two contents, the third entry
    // gets an empty body, because value() returns an empty string past the end.
    for (int i = 0; i < titles.size(); ++i)
        historyColumn->addWidget(notesLabel(titles.at(i), contents.value(i), upx(440), m_history));
    m_history->adjustSize();

    // The address only makes the text a link. The label does not open external links by default,
    // so a click just emits linkActivated.
    m_link = new QLabel(tr("<style> a {text-decoration: none} </style> <a style='color: #00be84;' href = www.> View "
                           "release notes of previous versions >> </a>"),
                        this);
    m_link->setFixedHeight(upx(16));
    m_link->setStyleSheet(QStringLiteral("QLabel{padding-left: %1px;font-family: %4; font-style: normal; font-weight: "
                                         "400; font-size: %2px; line-height: %3px; color: #00be84;}")
                              .arg(upx(17)).arg(upx(12)).arg(upx(12)).arg(family));
    connect(m_link, &QLabel::linkActivated, this, &UpgradeMsgBox::showHistory);

    // Captured by value in the click handler, as the version to remember can differ from the one
    // the page was opened for.
    const QString skipped = offeredVersion.isEmpty() ? version : offeredVersion;
    auto* skip = new CustomToolBtn(false, tr("Skip this version"), this);
    skip->hide();
    connect(skip, &QAbstractButton::clicked, this, [this, skipped] {
        DataFormat::data_eventShence("S_ClickSkipVersion");
        JXConfig& config = pageConfig();
        // Both values are written before the dialog closes, so a caller can read them as soon as
        // exec() returns. The result 0 is the same as for a rejected page; these fields are what
        // tells the two apart.
        config.showUpgradePrompt = false;
        config.skippedVersion = skipped;
        done(0);
    });
    QString mainText = s_abUpgradeNowText ? tr("Upgrade Now") : tr("Free Upgrade");
    if (mode == 2 || mode == 3)
        mainText = tr("Install it");
    else if (mode == 4)
        mainText = tr("Continue downloading");
    else if (mode == 5)
        mainText = tr("Continue to use");
    auto* main = new CustomToolBtn(true, mainText, this);
    connect(main, &QAbstractButton::clicked, this, [this, mode] {
        if (mode == 0 || mode == 1)
            DataFormat::data_eventShence("S_ClickUpgradeNow");
        else if (mode == 2 || mode == 3)
            DataFormat::data_eventShence("S_ClickInstallNow");
        accept();
    });
    // Stays empty in modes 0, 1 and 5, which hides the second button; those pages are declined
    // with the skip button, where shown, or by closing the dialog.
    QString secondText;
    if (mode == 2)
        secondText = tr("Maybe next time");
    else if (mode == 3)
        secondText = tr("Turn off the app");
    else if (mode == 4)
        secondText = tr("Maybe later");
    auto* second = new CustomToolBtn(false, secondText, this);
    second->setVisible(!secondText.isEmpty());
    connect(second, &QAbstractButton::clicked, this, &QDialog::reject);
    for (CustomToolBtn* b : {skip, main, second}) {
        b->setMinimumSize(upx(88), upx(30));
        b->setMaximumSize(upx(200), upx(30));
        b->setFont(font());
    }
    skip->setVisible(mode == 0 && s_abSkipVersion);
    m_link->setVisible(mode == 0 || mode == 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(upx(16));
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(skip);
    buttons->addWidget(main);
    buttons->addWidget(second);

    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, upx(25), upx(25), upx(24));
    right->setSpacing(upx(13));
    right->addWidget(m_header);
    right->addSpacing(upx(3));
    right->addWidget(m_scroll);
    right->addWidget(m_link);
    right->addSpacing(upx(10));
    right->addStretch();
    right->addLayout(buttons);

    auto* page = new QHBoxLayout;
    page->setSpacing(upx(24));
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(carouselColumn);
    page->addStretch();
    page->addLayout(right);
    setContentLayout(page, QMargins(0, upx(40), 0, 0));
}

// Swaps the current notes for the prebuilt history. Hiding the link makes this a one-way step: on
// a second run takeWidget() would return m_history itself, which would then be scheduled for
// deletion.
void UpgradeMsgBox::showHistory()
{
    m_link->hide();
    m_history->show();
    // Setting a new widget makes the scroll area delete the old one at once. Taking it out first
    // hands ownership to this function, which frees it later from the event loop.
    QWidget* notes = m_scroll->takeWidget();
    m_scroll->setWidget(m_history);
    if (notes)
        notes->deleteLater();
    m_scroll->setFixedHeight(upx(355));
    DataFormat::data_eventShence("S_ShowHistory");
}

int UpgradeMsgBox::execPage(QWidget* parent, int mode, const QString& version, const QString& title,
                            const QString& content, const QStringList& historyTitles,
                            const QStringList& historyContents, const QStringList& featurePaths,
                            const QString& offeredVersion)
{
    UpgradeMsgBox box(parent);
    box.buildPage(mode, version, title, content, historyTitles, historyContents, featurePaths, offeredVersion);
    // Normalises the result: only accept() gives 1, while the second button, skipping and
    // rejecting the dialog give 0.
    return box.exec() == 1 ? 1 : 0;
}

// kind: 0 up to date, 1 download started, 2 forced upgrade advice.
void UpgradeMsgBox::buildSmallBox(const QString& text, int kind)
{
    const QString family = JXVersion::menuFont().family();
    setDialogSize(upx96(400), upx96(188));
    auto* label = new QLabel(text, this);
    auto* column = new QVBoxLayout;
    if (kind == 0) {
        QFont f = font();
        f.setPixelSize(upx96(14));
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        column->addStretch();
        column->addWidget(label);
        column->addStretch();
        // Reserves room at the bottom for the button, which is not part of the layout, so the
        // centred text cannot run under it.
        column->addSpacing(upx96(40));
        auto* ok = new CustomToolBtn(true, tr("OK"), this);
        ok->setFixedSize(upx96(88), upx96(32));
        ok->setFont(font());
        connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
        setContentLayout(column, QMargins(upx96(28), upx96(34), upx96(28), upx96(10)));
        // Placed over the body, not in the column.
        ok->move(upx96(186), upx96(152));
        // The content is laid over the same area, so the button has to be brought to the front to
        // be visible and clickable.
        ok->raise();
        return;
    }
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel {font-family: \"%1\";font-size: %2px;}").arg(family).arg(upx96(12)));
    column->addSpacing(upx96(13));
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    row->setSpacing(upx96(15));
    row->addStretch();
    if (kind == 1) {
        column->addStretch();
        auto* ok = new CustomToolBtn(true, tr("OK"), this);
        ok->setFixedSize(upx96(88), upx96(32));
        connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
        row->addWidget(ok);
    } else {
        // Any kind other than 0 and 1 ends up here with two buttons; the result of exec() then
        // tells upgrade from later.
        column->addSpacing(upx96(25));
        auto* go = new CustomToolBtn(true, tr("Upgrade Now"), this);
        auto* later = new CustomToolBtn(false, tr("Maybe next time"), this);
        for (CustomToolBtn* b : {go, later}) {
            b->setMinimumSize(upx96(88), upx96(32));
            b->setMaximumSize(upx96(180), upx96(32));
            row->addWidget(b);
        }
        connect(go, &QAbstractButton::clicked, this, &QDialog::accept);
        connect(later, &QAbstractButton::clicked, this, &QDialog::reject);
    }
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    setContentLayout(column, QMargins(upx96(28), upx96(34), upx96(28), 0));
}

int UpgradeMsgBox::showUpToDate(QWidget* parent)
{
    UpgradeMsgBox box(parent);
    box.buildSmallBox(tr("You are running the latest version."), 0);
    return box.exec() == 1 ? 1 : 0;
}

int UpgradeMsgBox::showDownloadStarted(QWidget* parent)
{
    UpgradeMsgBox box(parent);
    box.buildSmallBox(tr("The latest version has started to download automatically. After the download is "
                         "complete, follow the instructions to install it."),
                      1);
    return box.exec() == 1 ? 1 : 0;
}

int UpgradeMsgBox::askForcedUpgrade(QWidget* parent)
{
    UpgradeMsgBox box(parent);
    box.buildSmallBox(tr("To ensure the normal use of Ramiflow, it is recommended that you upgrade to the latest "
                         "version."),
                      2);
    return box.exec() == 1 ? 1 : 0;
}

// Shows the page in mode 5 with texts from a JSON file. A file that is absent, unreadable or not a
// JSON object does not stop it: the title and content are then empty and the version is this
// build's.
int UpgradeMsgBox::showWhatsNew(QWidget* parent, const QString& descriptionPath)
{
    QString version = JXVersion::versionText();
    QString title;
    QString content;
    QFile file(descriptionPath);
    // Files over 1 MiB (1048576 bytes) are not read, which bounds what readAll() takes into
    // memory. A missing file reports size 0, passes that test and then fails to open.
    if (!descriptionPath.isEmpty() && file.size() <= 1024 * 1024 && file.open(QIODevice::ReadOnly)) {
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        title = o.value(QStringLiteral("whats_new_title")).toString();
        content = o.value(QStringLiteral("whats_new_content")).toString();
        // The present value serves as the default, so a missing or non-string "version" leaves the
        // build's own version in place.
        version = o.value(QStringLiteral("version")).toString(version);
    }
    return execPage(parent, 5, version, title, content, {}, {}, {});
}

int UpgradeMsgBox::execNoServiceNotice(QWidget* parent)
{
    return CustomMsgBox::showInformation(parent, JXVersion::productName(),
                                         tr("No update service is set up, so %1 cannot check for updates. New "
                                            "versions come with your system's packages.")
                                             .arg(JXVersion::productName()));
}

// A reason given by the caller replaces the general network text entirely; it is not appended to
// it.
int UpgradeMsgBox::execCheckFailedNotice(QWidget* parent, const QString& reason)
{
    return CustomMsgBox::showInformation(parent, JXVersion::productName(),
                                         reason.isEmpty() ? tr("Could not reach the update service. Please check the "
                                                               "network and try again.")
                                                          : reason);
}

int UpgradeMsgBox::askSkippedVersion(QWidget* parent, const QString& version)
{
    // The version is escaped so that a character such as < in it shows as text where the message
    // is rendered as rich text. The result of the two-button box is handed back unchanged.
    return CustomMsgBox::showInformationButtons(parent, JXVersion::productName(),
                                                tr("Version %1 is available. You chose to skip this version.")
                                                    .arg(version.toHtmlEscaped()),
                                                tr("Show Update"), tr("Keep Skipping"));
}

void UpgradeMsgBox::showEvent(QShowEvent* event)
{
    CustomDialog::showEvent(event);
    // Runs for the small boxes as well as the page, since they are the same class. The flag is a
    // plain bool, not a count, so it assumes one box at a time.
    s_upgradeBoxShown = true;
}

void UpgradeMsgBox::hideEvent(QHideEvent* event)
{
    CustomDialog::hideEvent(event);
    // Hiding happens on every way of closing, by button or otherwise, so the flag is cleared here
    // instead of in the button handlers.
    s_upgradeBoxShown = false;
}
