/*
 * Builds message boxes on top of CustomDialog. A static show function creates the box, calls
 * setupHeader, adds the buttons, installs a body layout and runs it, or shows it without blocking
 * in showInformationAside. The list m_buttons ties the steps together: its order is the order on
 * screen, and the position of the clicked button plus one is the result, while closing the box
 * otherwise gives -1. Buttons must be added before the body is built, and the body before the
 * height is fitted.
 */
#include "CustomMsgBox.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "CustomCheckBox.h"
#include "CustomPushButton.h"
#include "JXVersion.h"
#include "UnitUtil.h"

namespace
{
// Unrounded counterpart of s, for comparisons.
double sc(double n)
{
    return n * UnitUtil::dpiScale96();
}
// Truncates to whole pixels: at a factor of 1.25, s(27) is int(33.75) = 33.
int s(double n)
{
    return int(n * UnitUtil::dpiScale96());
}

// Links in a box open in the browser; other schemes (file, scripts) never run.
void openSafeLink(const QString& link)
{
    const QUrl url(link);
    // A link without a scheme, such as a bare path, matches none of the three and is ignored.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}
}

// The sequence of this table decides the order of standard buttons and with it their result
// numbers, so moving an entry changes what callers get back. QT_TR_NOOP only marks the texts; the
// constructor translates them.
const QList<QPair<int, const char*>>& CustomMsgBox::standardButtons()
{
    static const QList<QPair<int, const char*>> table = {
        {QMessageBox::Ok, QT_TR_NOOP("OK")},
        {QMessageBox::Save, QT_TR_NOOP("Save")},
        {QMessageBox::SaveAll, QT_TR_NOOP("Save All")},
        {QMessageBox::Open, QT_TR_NOOP("Open")},
        {QMessageBox::Yes, QT_TR_NOOP("Yes")},
        {QMessageBox::YesToAll, QT_TR_NOOP("Yes to All")},
        {QMessageBox::No, QT_TR_NOOP("No")},
        {QMessageBox::NoToAll, QT_TR_NOOP("No to All")},
        {QMessageBox::Abort, QT_TR_NOOP("Abort")},
        {QMessageBox::Retry, QT_TR_NOOP("Retry")},
        {QMessageBox::Ignore, QT_TR_NOOP("Ignore")},
        {QMessageBox::Close, QT_TR_NOOP("Close")},
        {QMessageBox::Cancel, QT_TR_NOOP("Cancel")},
        {QMessageBox::Discard, QT_TR_NOOP("Discard")},
        {QMessageBox::Help, QT_TR_NOOP("Help")},
        {QMessageBox::Apply, QT_TR_NOOP("Apply")},
        {QMessageBox::Reset, QT_TR_NOOP("Reset")},
        {QMessageBox::RestoreDefaults, QT_TR_NOOP("Restore Defaults")},
    };
    return table;
}

// Lists the flags in table order, whichever mask they come from: buttons1 = Cancel with buttons2 =
// Yes gives Yes, Cancel. A flag set in two masks appears twice, just as addStandardButtons would
// create two buttons for it.
QList<int> CustomMsgBox::buttonOrder(int buttons1, int buttons2, int buttons3)
{
    QList<int> order;
    for (const auto& entry : standardButtons()) {
        for (int mask : {buttons1, buttons2, buttons3})
            if (mask & entry.first)
                order.append(entry.first);
    }
    return order;
}

// Line feeds turn into break tags because rich text treats a raw line feed as ordinary white
// space. Without conversion the text is returned unchanged.
QString CustomMsgBox::displayText(const QString& text, bool convertLineFeeds)
{
    if (!convertLineFeeds)
        return text;
    // A text without markup is plain: escape it whole so that names holding
    // "<" or "&" show as written.
    const QString body = Qt::mightBeRichText(text) ? text : text.toHtmlEscaped();
    QString result = body;
    result.replace(QLatin1Char('\n'), QLatin1String("<br/>"));
    return result;
}

// Inserts zero-width spaces so that word wrap can break long paths and names. Tags are copied
// without being counted or split. The characters of an entity do count, but nothing is inserted
// until it has ended, since a space inside would destroy it.
QString CustomMsgBox::withBreakChances(const QString& text)
{
    const QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + 16);
    bool inTag = false;
    bool inEntity = false;
    // Counts the characters since the last white space or inserted break; a tag in between does
    // not reset it.
    int run = 0;
    for (const QChar c : text) {
        out += c;
        if (inTag) {
            inTag = c != QLatin1Char('>');
            continue;
        }
        if (c == QLatin1Char('<')) {
            inTag = true;
            continue;
        }
        if (c.isSpace() || c == zeroWidthSpace) {
            run = 0;
            continue;
        }
        ++run;
        if (inEntity) {
            inEntity = c != QLatin1Char(';');
            continue;
        }
        if (c == QLatin1Char('&')) {
            inEntity = true;
            continue;
        }
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('_')
            || c == QLatin1Char('-') || c == QLatin1Char('.');
        // A separator allows a break from the 20th character on, any other character from the
        // 40th. A run of 100 letters gets breaks after 40 and 80; a slash in 25th place, with no
        // separator from the 20th on before it, gets one right behind it.
        if ((run >= 20 && separator) || run >= 40) {
            out += zeroWidthSpace;
            run = 0;
        }
    }
    return out;
}

CustomMsgBox::CustomMsgBox(QWidget* parent) : CustomDialog(parent)
{
    // Filled in table order, so an index into standardButtons also fits m_standardTexts.
    for (const auto& entry : standardButtons())
        m_standardTexts.append(QObject::tr(entry.second));
    // The boxes are created with new and delete themselves on closing, which is why no show
    // function frees one.
    setAttribute(Qt::WA_DeleteOnClose);
    setDialogMinimumSize(int(310 * UnitUtil::dpiScale()), int(180 * UnitUtil::dpiScale()));
    const bool french = JXVersion::langBrev() == QLatin1String("fr");
    setDialogMaximumSize(s(french ? 395 : 370), s(240));
}

// Message returns early with an empty label and is never used as an index; the values of the other
// kinds must match the order of names. The label keeps its fixed size even when no picture loads,
// so the layout does not shift.
QLabel* CustomMsgBox::makeIconLabel(Kind kind)
{
    static const char* names[] = {"4_information.png", "4_question.png", "4_warning.png"};
    auto* label = new QLabel(this);
    label->setFixedSize(s(32), s(32));
    if (kind == Message)
        return label;
    const QString folder = UnitUtil::isSmallImgReal() ? QStringLiteral(":/view/image32/view/")
                                                      : QStringLiteral(":/view/image/view/");
    QPixmap icon(folder + QLatin1String(names[kind]));
    if (icon.isNull())
        return label;
    icon.setDevicePixelRatio(UnitUtil::s_pixelRatio);
    // Half the picture's size is the base for scaling: 64 pixels at a factor of 1.5 become int(32
    // * 1.5) = 48.
    if (UnitUtil::isScale())
        icon = icon.scaled(int(icon.width() / 2.0 * UnitUtil::dpiScale96()),
                           int(icon.height() / 2.0 * UnitUtil::dpiScale96()), Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    label->setPixmap(icon);
    return label;
}

// Creates m_textLabel and sets m_wrapExcess, so it has to run before a body builder, which places
// the label and may add to the excess.
void CustomMsgBox::setupHeader(const QString& title, const QString& text, Kind, bool convertLineFeeds)
{
    connect(this, &QDialog::rejected, this, &CustomMsgBox::dlgExec);
    setWindowTitle(title);

    m_textLabel = new QLabel(this);
    m_textLabel->setFont(JXVersion::menuFont());
    // Has to agree with displayText: the break tags need rich text, while an unconverted text is
    // left to QLabel's own format detection.
    m_textLabel->setTextFormat(convertLineFeeds ? Qt::RichText : Qt::AutoText);
    m_textLabel->setText(withBreakChances(displayText(text, convertLineFeeds)));
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // With external links on, QLabel would open the address itself; off, it emits linkActivated
    // and openSafeLink decides.
    m_textLabel->setOpenExternalLinks(false);
    m_textLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(m_textLabel, &QLabel::linkActivated, this, &openSafeLink);
    m_textLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_textLabel->setMaximumWidth(s(240));

    m_wrapExcess = 0;
    const QFontMetrics metrics(JXVersion::menuFont());
    const int oneLine = metrics.horizontalAdvance(m_textLabel->text());
    // Text wider than 240 units is wrapped, and its height beyond 34 units is kept for fitHeight:
    // at factor 1, a height of 68 leaves 34 and a height of 30 leaves 0. Word wrap must be on
    // before heightForWidth so that the wrapped lines are counted.
    if (oneLine > sc(240)) {
        m_textLabel->setWordWrap(true);
        const int excess = m_textLabel->heightForWidth(s(240)) - s(34);
        m_wrapExcess = excess < 1 ? 0 : excess;
    }
}

// Only creates the button and appends it to m_buttons; buttonRow places and connects it later. The
// order of calls therefore fixes the result numbers.
QAbstractButton* CustomMsgBox::addButton(const QString& text, bool primary)
{
    auto* button = new CustomPushButton(primary, this);
    button->setFont(JXVersion::menuFont());
    button->setText(text);
    button->setMinimumSize(s(85), s(27));
    m_buttons.append(button);
    return button;
}

// Tests the three masks for each table entry, so the table and not the mask decides the position.
// With buttons1 = No and buttons2 = Yes, Yes comes first and returns 1, while No is the primary
// button and returns 2.
void CustomMsgBox::addStandardButtons(int buttons1, int buttons2, int buttons3, bool singleSpaceOk)
{
    const auto& table = standardButtons();
    for (int i = 0; i < table.size(); ++i) {
        const int flag = table.at(i).first;
        const QString& text = m_standardTexts.at(i);
        if (buttons1 & flag)
            addButton(singleSpaceOk && text == QLatin1String(" ") ? tr("OK") : text, true);
        if (buttons2 & flag)
            addButton(text, false);
        if (buttons3 & flag)
            addButton(text, false);
    }
}

// Returns null when there are no buttons, so callers test the result before adding it. Buttons are
// connected here, and one appended afterwards would be neither placed nor connected. Without the
// trailing stretch, the leading one pushes the buttons to the end of the row.
QBoxLayout* CustomMsgBox::buttonRow(bool centred)
{
    if (m_buttons.isEmpty())
        return nullptr;
    auto* row = new QHBoxLayout;
    row->setSpacing(s(10));
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(0);
    for (QAbstractButton* button : qAsConst(m_buttons)) {
        row->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &CustomMsgBox::buttonClicked);
    }
    if (centred)
        row->addStretch(0);
    return row;
}

void CustomMsgBox::buildStandardBody(QLabel* icon)
{
    auto* top = new QHBoxLayout;
    top->setSpacing(s(10));
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    top->addWidget(icon, 1);
    top->addWidget(m_textLabel, 20);
    top->addStretch(1);

    auto* body = new QVBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    // The stretches 2, 7 and 1 share out the spare height: of 100 spare pixels, about 20 go above
    // the text, 70 between text and buttons and 10 below.
    body->addStretch(2);
    body->addLayout(top);
    body->addStretch(7);
    if (QBoxLayout* row = buttonRow(true))
        body->addLayout(row);
    body->addStretch(1);
    setContentLayout(body, QMargins(s(25), s(50), s(25), s(25)));
}

// The flag behind remember is both request and answer: true on entry asks for the check box, and
// from then on it holds the checked state. A null pointer or a false flag gives a box without it.
void CustomMsgBox::buildRememberBody(QLabel* icon, bool* remember)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(s(6));
    grid->setContentsMargins(s(20), 0, 0, 0);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(m_textLabel, 0, 1);
    if (remember && *remember) {
        m_rememberBox = new CustomCheckBox(tr("Remember my choice"), this);
        m_rememberBox->setFont(JXVersion::menuFont());
        grid->addWidget(m_rememberBox, 1, 1);
        *remember = m_rememberBox->isChecked();
        // The handler writes through the caller's pointer, which must stay valid while the box is
        // open; the callers ensure this by blocking in run.
        connect(m_rememberBox, &QAbstractButton::clicked, this, [remember](bool checked) { *remember = checked; });
        // Room for the check box row, which fitHeight adds to the minimum height.
        m_wrapExcess += s(25);
    } else if (remember) {
        *remember = false;
    }

    auto* body = new QVBoxLayout;
    body->setSpacing(0);
    body->setContentsMargins(0, 0, 0, 0);
    body->addStretch(2);
    body->addLayout(grid);
    if (QBoxLayout* row = buttonRow(true)) {
        body->addStretch(10);
        body->addLayout(row);
        body->addStretch(1);
    }
    setContentLayout(body, QMargins(s(25), s(50), s(25), s(25)));
}

// height() contains the shadow margins and setDialogMinimumHeight adds them again, so they are
// subtracted here. With height 220, excess 34, margin 10 and factor 1, the value passed is 220 +
// 34 + 20 - 20 = 254.
void CustomMsgBox::fitHeight()
{
    setDialogMinimumHeight(height() + m_wrapExcess + (s(20) - 2 * shadowMargin()));
}

// Blocks until the box closes. exec deletes the box before it returns the result, so neither this
// method nor its callers may touch the box afterwards.
int CustomMsgBox::run()
{
    fitHeight();
    return exec();
}

// Turns the sender's position into a result counted from 1, so the second button returns 2. A
// sender that is not in m_buttons is ignored.
void CustomMsgBox::buttonClicked()
{
    const int index = m_buttons.indexOf(qobject_cast<QAbstractButton*>(sender()));
    if (index >= 0)
        done(index + 1);
}

// Runs on rejected, for instance after Escape, and replaces the result 0 with -1 before exec reads
// it. As -1 is not QDialog::Rejected, done does not emit rejected again and the slot is not
// re-entered.
void CustomMsgBox::dlgExec()
{
    done(-1);
}

void CustomMsgBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A left release on the close zone ends the box here and does not reach the base class; other
    // releases do.
    if (event->button() == Qt::LeftButton && updateHoverZone(event->pos()) == ZoneClose) {
        emit closeClicked();
        done(-1);
        return;
    }
    CustomDialog::mouseReleaseEvent(event);
}

int CustomMsgBox::runStandard(QWidget* parent, const QString& title, const QString& text, Kind kind, int buttons1,
                              int buttons2, int buttons3)
{
    auto* box = new CustomMsgBox(parent);
    // A warning keeps its text as given, line feeds included; the other kinds have theirs
    // converted.
    box->setupHeader(title, text, kind, kind != Warning);
    QLabel* icon = box->makeIconLabel(kind);
    box->addStandardButtons(buttons1, buttons2, buttons3, kind == Information);
    box->buildStandardBody(icon);
    return box->run();
}

// Returns at once instead of waiting for an answer. The box deletes itself when closed, so the
// returned pointer is valid only until then.
CustomMsgBox* CustomMsgBox::showInformationAside(QWidget* parent, const QString& title, const QString& text)
{
    auto* box = new CustomMsgBox(parent);
    box->setupHeader(title, text, Information, true);
    QLabel* icon = box->makeIconLabel(Information);
    box->addStandardButtons(QMessageBox::Ok, 0, 0, true);
    box->buildStandardBody(icon);
    box->fitHeight();
    box->setModal(false);
    // Together with the NoFocus buttons, this leaves the keyboard focus in the window the user is
    // working in.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    for (QAbstractButton* button : qAsConst(box->m_buttons))
        button->setFocusPolicy(Qt::NoFocus);
    box->show();
    return box;
}

int CustomMsgBox::showInformation(QWidget* parent, QString title, QString text, int buttons1, int buttons2,
                                  int buttons3)
{
    return runStandard(parent, title, text, Information, buttons1, buttons2, buttons3);
}

int CustomMsgBox::showQuestion(QWidget* parent, QString title, QString text, int buttons1, int buttons2, int buttons3)
{
    return runStandard(parent, title, text, Question, buttons1, buttons2, buttons3);
}

int CustomMsgBox::showWarning(QWidget* parent, QString title, QString text, int buttons1, int buttons2, int buttons3)
{
    return runStandard(parent, title, text, Warning, buttons1, buttons2, buttons3);
}

// Empty texts get no button, and the result counts created buttons only: with text2 empty, the
// button for text3 returns 2. The first button always exists, because an empty or single-space
// text1 becomes OK.
int CustomMsgBox::showInformationButtons(QWidget* parent, QString title, QString text, QString text1, QString text2,
                                         QString text3)
{
    auto* box = new CustomMsgBox(parent);
    box->setupHeader(title, text, Information, true);
    QLabel* icon = box->makeIconLabel(Information);
    if (text1.isEmpty() || text1 == QLatin1String(" "))
        text1 = tr("OK");
    for (const QString& label : {text1, text2, text3})
        if (!label.isEmpty())
            box->addButton(label, box->m_buttons.isEmpty());
    box->buildStandardBody(icon);
    return box->run();
}

// primaryIndex counts the text parameters from 1, while the result counts created buttons. With
// text1 empty and primaryIndex 2, the button for text2 is primary but returns 1.
int CustomMsgBox::showQuestionButtons(QWidget* parent, QString title, QString text, QString text1, QString text2,
                                      QString text3, int primaryIndex)
{
    auto* box = new CustomMsgBox(parent);
    box->setupHeader(title, text, Question, true);
    QLabel* icon = box->makeIconLabel(Question);
    const QString texts[3] = {text1, text2, text3};
    for (int i = 0; i < 3; ++i)
        if (!texts[i].isEmpty())
            box->addButton(texts[i], i + 1 == primaryIndex);
    box->buildStandardBody(icon);
    return box->run();
}

// The primary look belongs to text1 itself, so an empty text1 leaves the box without a primary
// button.
int CustomMsgBox::showQuestionRemember(QWidget* parent, QString title, QString text, bool* remember, QString text1,
                                       QString text2, QString text3)
{
    auto* box = new CustomMsgBox(parent);
    box->setupHeader(title, text, Question, true);
    QLabel* icon = box->makeIconLabel(Question);
    const QString texts[3] = {text1, text2, text3};
    for (int i = 0; i < 3; ++i)
        if (!texts[i].isEmpty())
            box->addButton(texts[i], i == 0);
    box->buildRememberBody(icon, remember);
    return box->run();
}

int CustomMsgBox::showQuestionRememberStandard(QWidget* parent, QString title, QString text, bool* remember,
                                               int buttons1, int buttons2, int buttons3)
{
    auto* box = new CustomMsgBox(parent);
    box->setupHeader(title, text, Question, true);
    QLabel* icon = box->makeIconLabel(Question);
    box->addStandardButtons(buttons1, buttons2, buttons3, false);
    box->buildRememberBody(icon, remember);
    return box->run();
}

int CustomMsgBox::showMessage(QWidget* parent, QString title, QString text, int buttons)
{
    auto* box = new CustomMsgBox(parent);
    box->setupHeader(title, text, Message, true);
    const auto& table = standardButtons();
    for (int i = 0; i < table.size(); ++i) {
        if (!(buttons & table.at(i).first))
            continue;
        auto* button = new QPushButton(box->m_standardTexts.at(i), box);
        button->setFont(JXVersion::menuFont());
        button->setMinimumSize(s(85), s(27));
        button->setStyleSheet(QStringLiteral("QPushButton{color: #ffffff; border-radius: 3px; background-color: #00be84;}QPushButton:hover{background: #0ac98e;}"));
        // These buttons bypass addButton, but being in this list lets buttonRow connect them and
        // buttonClicked number them like the others.
        box->m_buttons.append(button);
    }
    auto* top = new QHBoxLayout;
    top->setSpacing(s(10));
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(box->m_textLabel);
    auto* body = new QVBoxLayout;
    body->setSpacing(s(20));
    body->addLayout(top);
    if (QBoxLayout* row = box->buttonRow(false))
        body->addLayout(row);
    box->setContentLayout(body, QMargins(s(25), s(50), s(25), s(25)));
    return box->run();
}
