/*
 * Turns typed or picked words into a row of tag chips after asking a suggestion service about them
 * over the network. Enter or a pick from the list leads to submitTagText, which splits the box
 * text, sends one request and waits in a nested event loop. changeReplyFinished runs inside that
 * wait and leaves its verdict in m_invalidReply and m_invalidTags; the words that remain go
 * through addTag, which applies the local limits. m_waiting both blocks a second pass and, when
 * still set after the wait, marks a timeout.
 */
#include "UserPublishTagWidget.h"

#include "CloudRequest.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "CustomToolBtn.h"
#include "JXVersion.h"
#include "RuningLog.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "style/SkinStyleSheets.h"
#include "style/ThemeStyle.h"

#include <QCompleter>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Characters outside Latin-1 become '?' in the conversion and so count as non-digits. "2024" gives
// true; "3d" and an empty text give false.
bool tagIsDigitsOnly(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    for (char c : latin)
        if (c < '0' || c > '9')
            return false;
    return !latin.isEmpty();
}

} // namespace

// ---- chip

PublishTagBtn::PublishTagBtn(QWidget* parent, quint8 kind, const QString& text)
    : QWidget(parent), m_kind(kind), m_text(text)
{
    // Without tracking, Qt sends move events only while a button is held, and the close mark would
    // not react to hovering.
    setMouseTracking(true);
    const double s = UnitUtil::dpiScale();
    const QFontMetrics metrics(JXVersion::menuFont());
    const QString shown = shownText();
    const int textWidth = metrics.horizontalAdvance(shown);
    const bool severalParts = text.split(QLatin1Char(' ')).size() > 1;
    // The width is that of the shortened text plus room for the close mark. At scale 1 a text such
    // as "a b" that measures 20 pixels gets 20 + 40 = 60, while a single word of the same width
    // gets 20 + 20 = 40.
    const int extra = severalParts && textWidth < 55 ? int(40 * s) : int(20 * s);
    setFixedSize(textWidth + extra, int(24 * s));
}

QString PublishTagBtn::shownText() const
{
    // The constructor sizes the chip from this text and paintEvent draws it, so both must keep
    // using the same shortening; text() still returns the whole tag.
    return QFontMetrics(JXVersion::menuFont()).elidedText(m_text, Qt::ElideRight, int(70 * UnitUtil::dpiScale()));
}

void PublishTagBtn::paintEvent(QPaintEvent*)
{
    const double t = UnitUtil::dpiScale96();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect().adjusted(0, 0, -1, -1)), 20, 20, Qt::RelativeSize);
    painter.fillPath(path, QColor(245, 245, 245));
    QFont font = JXVersion::menuFont();
    font.setPointSize(UnitUtil::fontSize(9));
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(QColor(20, 20, 20));
    painter.drawText(QRectF(2 * t, (height() - 15 * t) / 2, width() - 15 * t, 24 * t), Qt::AlignLeft | Qt::AlignTop,
                     shownText());
    const QPixmap mark(themeImagePathLight(2, m_closeHovered ? QStringLiteral("1_closeHover.png")
                                                             : QStringLiteral("1_close2.png")));
    if (!mark.isNull()) {
        const double side = 13 * t;
        painter.drawPixmap(QRectF(width() - 17 * t, (height() - side) / 2, side, side), mark, QRectF(mark.rect()));
    }
}

void PublishTagBtn::mouseMoveEvent(QMouseEvent* event)
{
    const double s = UnitUtil::dpiScale();
    const bool over = QRectF(width() - 17 * s, 1 * s, 30, height()).contains(event->pos());
    if (over != m_closeHovered) {
        m_closeHovered = over;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void PublishTagBtn::mousePressEvent(QMouseEvent* event)
{
    const double s = UnitUtil::dpiScale();
    const double side = 16 * s;
    const QRectF closeArea(width() - 20 * s, (height() - side) / 2, side, side);
    if (closeArea.contains(event->pos())) {
        // removeChip runs within this emit, and hide() and the base handler still use the chip
        // afterwards, so a slot connected here must not delete it directly.
        emit clicked(this);
        hide();
    }
    QWidget::mousePressEvent(event);
}

// ---- controls

UserPublishTagWidgetPrivate::UserPublishTagWidgetPrivate(UserPublishTagWidget* owner) : m_owner(owner)
{
    const double t = UnitUtil::dpiScale96();
    m_messageLabel = new QLabel(owner);
    m_messageLabel->setStyleSheet(QStringLiteral("color : #f35634; font-family: ") + styleFontFamily()
                                  + QStringLiteral(";"));
    m_messageLabel->setMinimumHeight(int(16 * t));
    m_messageLabel->setFont(JXVersion::menuFont());
    m_messageLabel->hide();

    m_chipArea = new QWidget(owner);
    auto* chipRow = new QHBoxLayout(m_chipArea);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(int(6 * t));
    m_chipArea->setMinimumSize(int(419 * t), int(23 * t));

    m_combo = new CustomComboBox(owner);
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setCurrentIndex(-1);
    m_combo->setFixedWidth(int(348 * t));
    m_combo->setFixedHeight(int(32 * t));
    // Below it are the terms check box and the dialog's buttons.
    m_combo->preferPopupAbove = true;
    m_combo->lineEdit()->setPlaceholderText(tr("Add relevant tags. PS: Press ENTER to save your tag. *"));
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &UserPublishTagWidgetPrivate::comboxItemChanged);
    connect(m_combo, &CustomComboBox::comboxIsClicked, this, &UserPublishTagWidgetPrivate::btnComboxTurn);

    m_chooseButton = new CustomToolBtn(false, tr("Choose"), owner);
    m_chooseButton->setFixedHeight(int(32 * t));
    m_chooseButton->setMinimumWidth(int(80 * t));
    // Enabled once the gallery service suggested tags.
    m_chooseButton->setEnabled(false);
    m_chooseButton->setToolTip(tr("Waiting for the gallery service's suggested tags..."));
    connect(m_chooseButton, &QToolButton::clicked, this, &UserPublishTagWidgetPrivate::comboxClickTurn);

    m_spacer = new QSpacerItem(int(400 * t), int(17 * t), QSizePolicy::Maximum, QSizePolicy::Minimum);
    chipRow->addSpacerItem(m_spacer);

    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(5 * t));
    auto* chips = new QHBoxLayout;
    chips->addWidget(m_chipArea);
    chips->addStretch();
    layout->addLayout(chips);
    auto* box = new QHBoxLayout;
    box->addWidget(m_combo);
    box->addSpacing(int(8 * t));
    box->addWidget(m_chooseButton);
    layout->addLayout(box);
    layout->addWidget(m_messageLabel, 0, Qt::AlignLeft);
}

void UserPublishTagWidgetPrivate::comboxClickTurn(bool)
{
    if (m_openOnClick) {
        m_combo->showPopup();
        m_chooseButton->setText(tr("Collapse"));
        m_openOnClick = false;
    } else {
        m_combo->hidePopup();
        m_chooseButton->setText(tr("Choose"));
        m_openOnClick = true;
    }
}

void UserPublishTagWidgetPrivate::btnComboxTurn()
{
    if (m_combo->isPopupOpen()) {
        m_chooseButton->setText(tr("Collapse"));
        m_openOnClick = true;
    } else {
        m_chooseButton->setText(tr("Choose"));
        m_openOnClick = false;
    }
}

void UserPublishTagWidgetPrivate::comboxItemChanged(int index)
{
    m_openOnClick = true;
    if (index < 0)
        return;
    // submitTagText reads the box, so the picked entry must be put there first; a pick then takes
    // the same path as typed text.
    m_combo->setEditText(m_combo->itemText(index));
    m_owner->submitTagText();
}

// ---- tag entry

UserPublishTagWidget::UserPublishTagWidget(const QString& token, QWidget* parent)
    : QWidget(parent), m_token(token)
{
    m_private = new UserPublishTagWidgetPrivate(this);
    setFont(JXVersion::menuFont());
    m_suggestManager = new QNetworkAccessManager(this);
    connect(m_suggestManager, &QNetworkAccessManager::finished, this, &UserPublishTagWidget::changeReplyFinished);
    refreshPlaceholder();
}

UserPublishTagWidget::~UserPublishTagWidget()
{
    // The helper was created without a parent, so Qt would not delete it; the controls it points
    // to are children of this widget and go with it.
    delete m_private;
}

CustomComboBox* UserPublishTagWidget::comboBox() const
{
    return m_private->m_combo;
}

QLabel* UserPublishTagWidget::messageLabel() const
{
    return m_private->m_messageLabel;
}

CustomToolBtn* UserPublishTagWidget::chooseButton() const
{
    return m_private->m_chooseButton;
}

void UserPublishTagWidget::showMessage(const QString& text)
{
    m_private->m_messageLabel->setText(text);
    m_private->m_messageLabel->setVisible(!text.isEmpty());
}

QStringList UserPublishTagWidget::tags() const
{
    QStringList out;
    for (const PublishTagBtn* chip : m_chips)
        out.append(chip->text());
    return out;
}

void UserPublishTagWidget::addTag(const QString& text)
{
    // Empty parts, as from "red,,blue", and repeated tags are dropped without a message. The
    // comparison is case-sensitive, so "Red" and "red" are two tags.
    if (text.isEmpty() || tags().contains(text))
        return;
    const int limit = JXVersion::s_langPackingID == 4 ? 20 : 50;
    if (text.size() > limit) {
        showMessage(tr("The tag is too long."));
        return;
    }
    if (m_chips.size() >= 5) {
        showMessage(tr("You can add no more than 5 tags."));
        return;
    }
    if (tagIsDigitsOnly(text)) {
        showMessage(tr("It cannot be pure numbers."));
        return;
    }
    auto* chip = new PublishTagBtn(this, 0, text);
    m_chips.append(chip);
    QLayout* row = m_private->m_chipArea->layout();
    // removeItem only detaches the spacer and leaves its ownership to the caller; adding it again
    // after the chip keeps the chips packed to the left.
    row->removeItem(m_private->m_spacer);
    static_cast<QHBoxLayout*>(row)->addWidget(chip, 0, Qt::AlignLeft);
    row->addItem(m_private->m_spacer);
    chip->show();
    connect(chip, &PublishTagBtn::clicked, this, &UserPublishTagWidget::removeChip);
    // A success clears the message, so submitTagText has to show its timeout text after its last
    // call here.
    showMessage(QString());
}

void UserPublishTagWidget::removeChip(PublishTagBtn* chip)
{
    // Only detaches the chip: it is still inside its mousePressEvent and hides itself there. Off
    // the list, it no longer counts towards the five tags or blocks adding the same text again.
    m_private->m_chipArea->layout()->removeWidget(chip);
    m_chips.removeOne(chip);
}

void UserPublishTagWidget::setTags(const QStringList& tags)
{
    // Adds to the chips already shown rather than replacing them, under the same limits as typed
    // tags.
    for (const QString& tag : tags)
        addTag(tag);
    m_private->m_combo->setEditText(QString());
    refreshPlaceholder();
}

void UserPublishTagWidget::refreshPlaceholder()
{
    m_private->m_combo->lineEdit()->setPlaceholderText(m_chips.isEmpty() ? tr("Tag *") : tr("Continue to add tag"));
}

void UserPublishTagWidget::setHotTags(const QStringList& tags)
{
    CustomComboBox* combo = m_private->m_combo;
    combo->addItems(tags);
    auto* completer = new QCompleter(tags, combo);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    combo->setCompleter(completer);
    combo->setEditable(true);
    // Filling an empty combo box selects its first entry; this undoes it so that no suggestion
    // stands in the box as if typed.
    combo->setCurrentIndex(-1);
    const bool any = combo->count() > 0;
    m_private->m_chooseButton->setEnabled(any);
    m_private->m_chooseButton->setToolTip(any ? QString()
                                              : tr("No suggested tags to choose from: the gallery service sent none. "
                                                   "Type your own tags."));
}

QStringList UserPublishTagWidget::splitTagText(const QString& text)
{
    QStringList parts;
    // "red, light   blue ," gives "red", "light blue" and an empty part; empty parts are kept here
    // and dropped by addTag.
    for (const QString& part : text.split(QLatin1Char(',')))
        parts.append(part.simplified());
    return parts;
}

QUrl UserPublishTagWidget::suggestionUrl(const QStringList& names)
{
    QString site = SensitiveData::s_cn_community;
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // submitTagText takes an empty address as no service set up and adds the words unchecked.
    if (site.isEmpty())
        return QUrl();
    CloudRequest::Pairs query;
    for (const QString& name : names)
        query.append({QStringLiteral("names[]"), name});
    query.append({QStringLiteral("lang"), JXVersion::langBrev().toUpper()});
    return CloudRequest::address(site, QStringLiteral("/viewer/public/api/tag/suggestion"), query);
}

void UserPublishTagWidget::submitTagText()
{
    if (m_waiting)
        return;
    QStringList parts = splitTagText(m_private->m_combo->currentText());
    const QUrl url = suggestionUrl(parts);
    // A timeout, a network error or unreadable JSON sets no new verdict, so that of the previous
    // pass must go first.
    m_invalidReply = false;
    m_invalidTags.clear();
    if (url.isValid() && !url.isEmpty()) {
        QNetworkRequest request = CloudRequest::build(url, CloudRequest::Content::Form, m_token);
        // Set before the event loop starts, because Enter or a pick can call this method again
        // while it runs.
        m_waiting = true;
        QPointer<UserPublishTagWidget> self(this);
        QPointer<QNetworkReply> reply = m_suggestManager->get(request);
        m_pendingReply = reply;
        // Waits for the answer with the window responsive; a second Enter is ignored meanwhile.
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Both this quit and changeReplyFinished hang on the end of the reply; exec() returns only
        // after both have run, so the verdict is ready below.
        connect(reply.data(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        limit.start(kSuggestionWaitMs);
        loop.exec();
        // The widget can be destroyed while the loop runs; after that no member may be touched.
        if (!self)
            return;
        // A late answer says nothing about this pass.
        m_pendingReply = nullptr;
        // abort() emits finished at once. With m_pendingReply already cleared, changeReplyFinished
        // only schedules the reply's deletion and leaves m_waiting set, which is what marks the
        // timeout further down.
        if (m_waiting && reply)
            reply->abort();
    } else {
        RuningLog::errorLog(QStringLiteral("tag suggestion: no community site"));
    }
    if (m_invalidReply && !m_invalidTags.isEmpty()) {
        m_waiting = false;
        const QString joined = m_invalidTags.join(QStringLiteral(", "));
        if (!joined.isEmpty())
            CustomMsgBox::showInformation(this, tr("Tag"),
                                          tr("Tag ") + joined + tr(" is invaild"),
                                          QMessageBox::Ok);
        // With every word refused the text stays in the box for correction. Otherwise only the
        // refused ones go: "red,xx,blue" with "xx" refused still adds "red" and "blue".
        if (m_invalidTags.size() == parts.size())
            return;
        for (const QString& bad : qAsConst(m_invalidTags))
            parts.removeAll(bad);
    }
    // Reached also after a timeout, a failed request or with no service address: the words are
    // then added without a verdict.
    for (const QString& part : qAsConst(parts))
        addTag(part);
    if (m_waiting) {
        showMessage(tr("Timeout"));
    } else {
        m_private->m_combo->setEditText(QString());
        refreshPlaceholder();
    }
    m_waiting = false;
}

void UserPublishTagWidget::changeReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // A reply of a pass that gave up says nothing about the running one.
    if (reply != m_pendingReply)
        return;
    m_waiting = false;
    // m_waiting is already cleared, so a failed request counts as answered without objection, not
    // as a timeout.
    if (reply->error() != QNetworkReply::NoError)
        return;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(reply->readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return;
    const QStringList parts = json.object().value(QStringLiteral("msg")).toString().split(QLatin1Char(','));
    // An answer of "invalid,foo,bar" refuses "foo" and "bar". split() returns at least one part
    // even for an empty text, so first() has an element.
    if (parts.first().trimmed() == QLatin1String("invalid")) {
        m_invalidReply = true;
        m_invalidTags = parts.mid(1);
    }
}

void UserPublishTagWidget::keyPressEvent(QKeyEvent* event)
{
    // While the user types, the combo box reports the focus, because it is the focus proxy of its
    // line edit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !m_waiting
        && m_private->m_combo->hasFocus())
        submitTagText();
    // Keys that reach the entry go no further (never to the dialog).
    event->accept();
}
