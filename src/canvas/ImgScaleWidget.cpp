/*
 * Keeps a size bar in step with the picture at an editor's text cursor and writes new sizes back
 * into the document. Cursor moves enter through cursorChanged, which records on which side of the
 * cursor the picture lies; pictureCursor and the two-argument adjustImgSize depend on that flag to
 * find the same picture later. Sizes come from one reference, the first size recorded for the
 * picture's name or its natural size, so ratio and pixels convert both ways without drifting. A
 * slider press, its movements and its release then either resize a preview frame (note) or rewrite
 * the image format directly (canvas).
 */
#include "ImgScaleWidget.h"

#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QIntValidator>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "CustomLineEdit.h"
#include "CustomSlider.h"
#include "JXVersion.h"
#include "QtitanRibbon.h"
#include "UnitUtil.h"

namespace {

// Smallest picture area the slider gives, in square pixels.
constexpr double kMinArea = 240.0;

QString pathOfName(const QString& name)
{
    if (name.startsWith(QLatin1String("file:")))
        return QUrl(name).toLocalFile();
    return name;
}

} // namespace

// A table passed in is used in place, not copied, so it must outlive this widget. Without one the
// bar falls back on its own table, and the base sizes are lost with it.
ImgScaleWidget::ImgScaleWidget(QWidget* parent, QTextEdit* textEdit, bool isNote, QHash<QString, QSize>* baseSizes)
    : QWidget(parent), m_isNote(isNote), m_textEdit(textEdit), m_baseSizes(baseSizes ? baseSizes : &m_ownSizes)
{
    setObjectName(QStringLiteral("ImgScaleWidget"));
    if (textEdit) {
        connect(textEdit, &QTextEdit::textChanged, this, &ImgScaleWidget::rtextChanged);
        connect(textEdit, &QTextEdit::cursorPositionChanged, this, &ImgScaleWidget::cursorChanged);
        // The filter exists for the editor's Hide event, which no QTextEdit signal reports.
        textEdit->installEventFilter(this);
    }
    const double s = UnitUtil::dpiScale();
    const QFont font = JXVersion::menuFont();

    // The frame is a child of the parent, not of the bar, so it can lie over the picture without
    // being clipped to the bar. The price is that hiding the bar does not hide it; eventFilter and
    // the release handler do that themselves.
    m_previewFrame = new QLabel(parent);
    m_previewFrame->setObjectName(QStringLiteral("imgScalePreview"));
    m_previewFrame->setFixedSize(0, 0);
    QPalette framePalette = m_previewFrame->palette();
    framePalette.setColor(QPalette::Window, QColor(100, 100, 100, 100));
    m_previewFrame->setPalette(framePalette);
    m_previewFrame->setAutoFillBackground(true);
    // Mouse events pass through the frame to whatever lies beneath it.
    m_previewFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_previewFrame->hide();

    setFont(font);
    setAutoFillBackground(true);
    setFixedSize(int(160 * s), int(53 * s));

    m_ratioLabel = new QLabel(QStringLiteral("100%"), this);
    m_ratioLabel->setToolTip(tr("You can use the keyboard arrow to fine tune."));
    m_ratioLabel->setFont(font);

    m_ratioSlider = new CustomSlider(Qt::Horizontal, this);
    m_ratioSlider->setFocus(Qt::NoFocusReason);
    // The slider refuses focus, so dragging it does not take the keyboard away from the editor.
    m_ratioSlider->setFocusPolicy(Qt::NoFocus);
    m_ratioSlider->setRange(1, 200);
    m_ratioSlider->setSingleStep(1);
    m_ratioSlider->setValue(100);
    m_ratioSlider->setFixedSize(int(120 * s), int(23 * s));
    m_ratioSlider->setStyleSheet(CustomSlider::styleSheetFor(s));
    // Qt emits sliderMoved only while the handle is held down, so a value set by the program
    // resizes nothing. The note editor gets a preview during the drag, the canvas editor a
    // document change at each movement.
    if (m_isNote)
        connect(m_ratioSlider, &QSlider::sliderMoved, this, &ImgScaleWidget::adjustImgMarkSize);
    else
        connect(m_ratioSlider, &QSlider::sliderMoved, this, QOverload<int>::of(&ImgScaleWidget::adjustImgSize));
    connect(m_ratioSlider, &QSlider::valueChanged, this, &ImgScaleWidget::ratioVulueLable);
    connect(m_ratioSlider, &QSlider::sliderPressed, this, &ImgScaleWidget::emitSliderPressedSignal);
    connect(m_ratioSlider, &QSlider::sliderReleased, this, &ImgScaleWidget::emitSliderReleasedSignal);

    // The fields only display: they are disabled, and the setText calls that fill them do not emit
    // textEdited.
    auto makeField = [this, s, &font]() {
        auto* field = new CustomLineEdit(this);
        field->setFocusPolicy(Qt::NoFocus);
        field->setFixedSize(int(65 * s), int(23 * s));
        field->setValidator(new QIntValidator(field));
        field->setAlignment(Qt::AlignCenter);
        field->setFont(font);
        field->setEnabled(false);
        return field;
    };
    m_widthEdit = makeField();
    m_widthEdit->setObjectName(QStringLiteral("imgWidthEdit"));
    m_heightEdit = makeField();
    m_heightEdit->setObjectName(QStringLiteral("imgHeightEdit"));
    connect(m_widthEdit, &QLineEdit::textEdited, this, &ImgScaleWidget::imgWidthEdited);
    connect(m_heightEdit, &QLineEdit::textEdited, this, &ImgScaleWidget::imgHeightEdited);
    auto* times = new QLabel(QStringLiteral("x"), this);
    times->setFont(font);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->addWidget(m_ratioSlider);
    first->addSpacing(int(s));
    first->addWidget(m_ratioLabel);
    auto* second = new QHBoxLayout;
    second->setContentsMargins(0, 0, 0, 0);
    second->setSpacing(int(6 * s));
    second->addStretch();
    second->addWidget(m_widthEdit, 1);
    second->addSpacing(int(3 * s));
    second->addWidget(times);
    second->addSpacing(int(3 * s));
    second->addWidget(m_heightEdit, 1);
    second->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(int(3 * s), int(3 * s), int(3 * s), int(3 * s));
    column->setSpacing(int(s));
    column->addLayout(first);
    column->addLayout(second);

    const bool dark = Qtitan::OfficeStyle::s_isOffice2013Dark;
    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        pal.setColor(role, dark ? QColor(74, 76, 77) : QColor(Qt::white));
    setPalette(pal);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10 * s);
    shadow->setColor(dark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 110));
    shadow->setOffset(0.6 * s, 0.6 * s);
    setGraphicsEffect(shadow);
}

// The first size seen for a name wins and later arguments are ignored. Otherwise each resize would
// become the new 100%: a picture recorded at 300 wide and drawn at 450 has to read 150%, not 100%.
// A format without a size records 0 x 0, which referenceSize can still replace by the natural
// size.
QSize ImgScaleWidget::baseSize(const QString& imageName, int width, int height)
{
    // A file is known by its path, whether the text names it by path or by URL.
    const QString name = pathOfName(imageName);
    auto it = m_baseSizes->constFind(name);
    if (it != m_baseSizes->constEnd())
        return it.value();
    const QSize size(width, height);
    m_baseSizes->insert(name, size);
    return size;
}

QTextCharFormat ImgScaleWidget::formatAt(const QTextCursor& cursor)
{
    // The document's own format there: the format an editor keeps for the
    // text typed next (which is never a picture's) does not count.
    if (cursor.isNull())
        return QTextCharFormat();
    // A fresh cursor carries only the position. Its charFormat describes the character before that
    // position, or the one after it at the start of a non-empty block.
    QTextCursor probe(cursor.document());
    probe.setPosition(cursor.position());
    return probe.charFormat();
}

bool ImgScaleWidget::isPicture(const QTextCursor& cursor)
{
    return formatAt(cursor).isImageFormat();
}

// Since a format is read from the character before the cursor, a picture lying after the cursor is
// reached by stepping over it. This moves a copy; the editor's own cursor and selection stay put.
// Without an editor the cursor is null, and isPicture answers false for it.
QTextCursor ImgScaleWidget::pictureCursor() const
{
    QTextCursor cursor = m_textEdit ? m_textEdit->textCursor() : QTextCursor();
    if (m_pictureAfterCursor)
        cursor.movePosition(QTextCursor::NextCharacter);
    return cursor;
}

// Failure shows in two ways: an embedded image that cannot be decoded gives 0 x 0, which QSize
// counts as valid, while a missing file gives an invalid size. Callers therefore test the width or
// height as well as isValid.
QSize ImgScaleWidget::naturalSize(const QString& name)
{
    if (name.startsWith(QLatin1String("data:image"))) {
        const int comma = name.indexOf(QLatin1Char(','));
        QImage image;
        // The base64 payload starts after the first comma; without a comma the image stays null.
        if (comma >= 0)
            image.loadFromData(QByteArray::fromBase64(name.mid(comma + 1).toLatin1()));
        return image.size();
    }
    // Only the header of a regular file is read: never a device or a pipe.
    const QString path = pathOfName(name);
    if (!QFileInfo(path).isFile())
        return QSize();
    return QImageReader(path).size();
}

// Widths alone decide which size is larger. With a base of 300 x 200 and a file of 600 x 400 the
// reference is 600 x 400, so the picture at its base size reads 50%.
QSize ImgScaleWidget::referenceSize(const QTextImageFormat& format)
{
    const QSize base = baseSize(format.name(), int(format.width()), int(format.height()));
    const QSize natural = naturalSize(format.name());
    // One reference for the ratio shown and the sizes it gives: the larger of
    // the base size and the picture's own size.
    if (natural.isValid() && natural.width() > base.width() && natural.height() > 0)
        return natural;
    return base;
}

QSize ImgScaleWidget::sizeForRatio(int ratio) const
{
    const QTextCursor cursor = pictureCursor();
    if (!isPicture(cursor))
        return QSize();
    // The cast is needed because looking up the reference may record a base size on the first call
    // for a name.
    const QSize ref = const_cast<ImgScaleWidget*>(this)->referenceSize(formatAt(cursor).toImageFormat());
    if (ref.width() <= 0 || ref.height() <= 0)
        return QSize();
    int h = int(ref.height() * double(ratio) / 100.0);
    int w = int(double(ratio) * ref.width() / 100.0);
    // Below the minimum area the ratio gives way to a size of about that area with the same
    // proportions. For a 400 x 100 reference at 5%, 20 x 5 covers only 100; q is 4, g is about
    // 30.98, and the result is 30 x 7.
    if (double(w) * h < kMinArea) {
        const double q = double(ref.width()) / ref.height();
        const double g = std::sqrt(q * kMinArea);
        w = int(g);
        h = int(g / q);
    }
    return QSize(w, h);
}

void ImgScaleWidget::rtextChanged() {}

bool ImgScaleWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The bar goes with its editor. An editor being destroyed is no longer a
    // QTextEdit and is not compared with m_textEdit (a cast to QTextEdit).
    QTextEdit* edit = event->type() == QEvent::Hide ? qobject_cast<QTextEdit*>(watched) : nullptr;
    if (edit && edit == m_textEdit) {
        // The preview frame has to be hidden separately, as it is not a child of the bar. The
        // event itself is still passed on.
        hide();
        m_previewFrame->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void ImgScaleWidget::cursorChanged()
{
    if (!m_textEdit)
        return;
    QTextCursor c = m_textEdit->textCursor();
    // This covers the plain cursor with no picture, whose branch below has no hide of its own. A
    // selection made backwards may be hidden here and shown again a few lines on.
    if (!isPicture(c))
        hide();
    // The cursor stands at the front of its selection, so a selected picture begins after it. The
    // flag must be set before showForImage, which reads it through pictureCursor.
    if (c.hasSelection() && c.selectionStart() == c.position()) {
        c.movePosition(QTextCursor::NextCharacter);
        if (isPicture(c)) {
            m_pictureAfterCursor = true;
            showForImage();
        } else {
            hide();
        }
    } else if (c.hasSelection()) {
        m_pictureAfterCursor = false;
        if (isPicture(c))
            showForImage();
        else
            hide();
    } else {
        m_pictureAfterCursor = false;
        if (isPicture(c))
            showForImage();
    }
}

void ImgScaleWidget::hideWidgetSlot()
{
    hide();
}

void ImgScaleWidget::showForImage()
{
    if (!m_textEdit)
        return;
    const double s96 = UnitUtil::dpiScale96();
    const QRect r = m_textEdit->cursorRect(m_textEdit->textCursor());
    if (m_isNote) {
        const QScrollBar* bar = m_textEdit->verticalScrollBar();
        const int v = bar && bar->isVisible() ? bar->width() : 0;
        // The bar keeps a fixed column in the note editor unless that would push it past the right
        // edge or under the scroll bar. With both scales at 1, a 700 wide editor and no scroll
        // bar, 160 + 565 exceeds 700, so x becomes 700 - 160 - 1 = 539.
        const int x0 = int(565 * s96);
        if (width() + x0 > m_textEdit->width() - v)
            move(int(m_textEdit->width() - width() - s96 - v), int(s96));
        else
            move(x0, int(s96));
    } else if (QWidget* view = parentWidget(); view && m_textEdit->parentWidget() == view) {
        // Adding the editor's position to the cursor rectangle is meaningful only when the editor
        // is a direct child of the bar's parent, hence the test above.
        const QPoint e = m_textEdit->pos();
        int x = e.x() + r.x();
        int y = e.y() + r.y();
        if (e.x() + r.x() + width() > view->width())
            x = int(view->width() - width() - 19 * s96);
        if (e.y() + height() < 0)
            y = 0;
        move(x, y);
    }

    const QTextImageFormat format = formatAt(pictureCursor()).toImageFormat();
    const QSize natural = naturalSize(format.name());
    const int storedWidth = int(format.width());
    const int storedHeight = int(format.height());
    // A format may leave out its width or height, stored as 0, and the natural size then fills the
    // gap. If that is unknown too, there is nothing to show.
    if (natural.width() <= 0 && (storedWidth == 0 || storedHeight == 0)) {
        hide();
        return;
    }
    // The fields show the picture's size now; the slider its ratio to the
    // reference the slider's sizes come from.
    const QSize ref = referenceSize(format);
    const QSize shown(storedWidth > 0 ? storedWidth : natural.width(), storedHeight > 0 ? storedHeight : natural.height());
    m_widthEdit->setText(QString::number(shown.width()));
    m_heightEdit->setText(QString::number(shown.height()));
    int ratio = 100;
    if (ref.width() > 0)
        ratio = qRound(shown.width() / double(ref.width()) * 100.0);
    {
        // With signals blocked the label is set by hand below. It also gets the unclamped ratio: a
        // picture three times its reference reads 300% while the slider stops at 200.
        const QSignalBlocker block(m_ratioSlider);
        m_ratioSlider->setValue(ratio);
    }
    ratioVulueLable(ratio);
    show();
    raise();
}

void ImgScaleWidget::ratioVulueLable(int ratio)
{
    // Padding to three characters keeps the text length constant, so 7 becomes "  7%".
    m_ratioLabel->setText(QStringLiteral("%1%").arg(ratio, 3, 10, QLatin1Char(' ')));
}

// Only the frame and the fields follow the drag here; the document waits for
// emitSliderReleasedSignal, which takes its size from this frame.
void ImgScaleWidget::adjustImgMarkSize(int ratio)
{
    if (!isPicture(pictureCursor()) || !m_previewFrame)
        return;
    const QSize size = sizeForRatio(ratio);
    if (!size.isValid())
        return;
    m_previewFrame->setFixedSize(size);
    m_widthEdit->setText(QString::number(size.width()));
    m_heightEdit->setText(QString::number(size.height()));
}

void ImgScaleWidget::adjustImgSize(int ratio)
{
    if (!isPicture(pictureCursor()))
        return;
    const QSize size = sizeForRatio(ratio);
    if (!size.isValid())
        return;
    adjustImgSize(size.width(), size.height());
    m_widthEdit->setText(QString::number(size.width()));
    m_heightEdit->setText(QString::number(size.height()));
}

void ImgScaleWidget::adjustImgSize(int width, int height)
{
    if (!m_textEdit)
        return;
    // Selects exactly the picture's one character on a copy of the cursor. With the cursor at 5
    // behind the picture it steps back to 4 and selects 4 to 5; with the picture after a cursor at
    // 4 the step back is skipped. At position 0 the step back does nothing, and a picture opening
    // the text is still selected.
    QTextCursor c = m_textEdit->textCursor();
    c.clearSelection();
    if (!m_pictureAfterCursor)
        c.movePosition(QTextCursor::PreviousCharacter);
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    // setCharFormat would otherwise turn ordinary text into an image format.
    if (!c.charFormat().isImageFormat())
        return;
    QTextImageFormat format = c.charFormat().toImageFormat();
    format.setWidth(width);
    format.setHeight(height);
    {
        // A picture opening the text changes without the editor's signals.
        const QSignalBlocker block(c.position() == 1 ? m_textEdit.data() : nullptr);
        c.setCharFormat(format);
    }
    // Emitted explicitly because the editor's own signals may just have been blocked.
    emit pictureResized();
}

void ImgScaleWidget::emitSliderPressedSignal()
{
    m_pressed = true;
    emit sliderPressed();
    if (!m_isNote || !m_textEdit)
        return;
    const QTextCursor cursor = pictureCursor();
    if (!isPicture(cursor))
        return;
    const QSize ref = referenceSize(formatAt(cursor).toImageFormat());
    const int value = m_ratioSlider->value();
    const QSize size(int(ref.width() * value / 100.0), int(ref.height() * value / 100.0));
    m_previewFrame->setFixedSize(size);
    // cursorRect is relative to the viewport, so its offset is added to get the editor's
    // coordinates.
    const QRect r = m_textEdit->cursorRect(cursor).translated(m_textEdit->viewport()->pos());
    // Behind the picture, the cursor marks its right edge, so the frame starts one picture width
    // to the left. At position 0 the cursor is already at the left edge.
    if (cursor.position() != 0)
        m_previewFrame->move(r.x() - size.width(), r.y());
    else
        m_previewFrame->move(r.x(), r.y());
    m_previewFrame->show();
    m_previewFrame->raise();
}

void ImgScaleWidget::emitSliderReleasedSignal()
{
    // The previewed size after a drag; otherwise the slider's value (a click on
    // the groove moves no handle and shows no preview).
    const bool previewed = m_isNote && m_previewFrame->isVisibleTo(m_previewFrame->parentWidget());
    const QSize size = previewed ? m_previewFrame->size() : sizeForRatio(m_ratioSlider->value());
    if (m_isNote)
        m_previewFrame->hide();
    const QTextCursor cursor = pictureCursor();
    const QTextImageFormat format = formatAt(cursor).toImageFormat();
    // Comparing with the stored size keeps a press without movement from touching the document.
    // After a canvas drag the last movement has already written this size, so it is not written
    // twice.
    if (isPicture(cursor) && size.width() > 0 && size.height() > 0
        && size != QSize(int(format.width()), int(format.height()))) {
        // A change the press did not announce is announced now, as a press would.
        if (!m_pressed)
            emit sliderPressed();
        adjustImgSize(size.width(), size.height());
        m_widthEdit->setText(QString::number(size.width()));
        m_heightEdit->setText(QString::number(size.height()));
    }
    m_pressed = false;
    emit sliderReleased();
}

void ImgScaleWidget::imgWidthEdited(const QString&) {}

void ImgScaleWidget::imgHeightEdited(const QString&) {}
