/*
 * Fills an editable combo box with the font families that pass the filters and keeps m_currentFont
 * in step with the selected row. Most changes run through updateModel(), which rebuilds the list
 * and selects a row; the index change then reaches currentChanged(), which stores the family and
 * emits currentFontChanged(). Pointer movement in the list is passed on as separate signals and
 * leaves the current font alone.
 */
#include "JXFontComboBox.h"

#include "JXVersion.h"
#include "ListView.h"
#include "QFontFamilyDelegate.h"
#include "UnitUtil.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QFontInfo>
#include <QScreen>
#include <QStringListModel>

JXFontComboBox::JXFontComboBox(QWidget* parent)
    : CustomComboBox(parent)
    , m_currentFont(font())
{
    setEditable(true);
    // m_currentFont was copied before this, so the menu font affects how the box is written and
    // not which family it starts with.
    setFont(JXVersion::menuFont());

    setModel(new QStringListModel(this));
    auto* delegate = new QFontFamilyDelegate(this);
    view()->setItemDelegate(delegate);
    view()->setFixedWidth(int(236 * UnitUtil::dpiScale96()));
    delegate->writingSystem = QFontDatabase::Any;

    updateModel();

    connect(this, QOverload<const QString&>::of(&QComboBox::currentIndexChanged),
            this, &JXFontComboBox::currentChanged);
    connect(qApp, &QGuiApplication::fontDatabaseChanged, this, &JXFontComboBox::updateModel);
    connect(view(), &QAbstractItemView::entered, this, &JXFontComboBox::itemHover);
    if (auto* list = qobject_cast<ListView*>(view()))
        connect(list, &ListView::leaveView, this, &JXFontComboBox::leavePupopMenu);
}

void JXFontComboBox::setFontFilters(FontFilters filters)
{
    m_filters = filters;
    updateModel();
}

QFontDatabase::WritingSystem JXFontComboBox::writingSystem() const
{
    // The delegate holds the writing system, so with a delegate of another type there is none to
    // report and Any is returned.
    if (auto* delegate = qobject_cast<QFontFamilyDelegate*>(view()->itemDelegate()))
        return delegate->writingSystem;
    return QFontDatabase::Any;
}

void JXFontComboBox::setWritingSystem(QFontDatabase::WritingSystem system)
{
    if (auto* delegate = qobject_cast<QFontFamilyDelegate*>(view()->itemDelegate()))
        delegate->writingSystem = system;
    updateModel();
}

void JXFontComboBox::updateModel()
{
    auto* m = qobject_cast<QStringListModel*>(model());
    if (!m)
        return;

    const FontFilters scalableMask = ScalableFonts | NonScalableFonts;
    const FontFilters spacingMask = MonospacedFonts | ProportionalFonts;
    const QString current = QFontInfo(m_currentFont).family();

    QStringList result;
    int offset = 0;
    for (const QString& family : qAsConst(JXVersion::s_fontFamilyList)) {
        // A pair of flags filters only when exactly one of the two is set; neither or both let
        // every family through. MonospacedFonts alone, for example, drops families that are not
        // fixed pitch.
        if ((m_filters & scalableMask) && (m_filters & scalableMask) != scalableMask) {
            if (bool(m_filters & ScalableFonts) != m_fontDatabase.isSmoothlyScalable(family))
                continue;
        }
        if ((m_filters & spacingMask) && (m_filters & spacingMask) != spacingMask) {
            if (bool(m_filters & MonospacedFonts) != m_fontDatabase.isFixedPitch(family))
                continue;
        }
        result += family;
        // A family listed with a suffix, such as "Courier [Name]", matches "Courier" too. Without
        // a match the offset stays 0 and the first row is selected.
        if (family == current || family.startsWith(current + QLatin1String(" [")))
            offset = result.count() - 1;
    }

    // Blocked so that the combo box does not react to the model reset and change its index before
    // the wanted row is known.
    const bool old = m->blockSignals(true);
    m->setStringList(result);
    m->blockSignals(old);

    if (result.isEmpty()) {
        if (m_currentFont != QFont()) {
            m_currentFont = QFont();
            emit currentFontChanged(m_currentFont);
        }
    } else {
        setCurrentIndex(offset);
    }
}

void JXFontComboBox::currentChanged(const QString& text)
{
    if (m_currentFont.family() != text) {
        // Only the family is replaced; size, weight and style carry over.
        m_currentFont.setFamily(text);
        emit currentFontChanged(m_currentFont);
    }
}

void JXFontComboBox::setCurrentFont(const QFont& font)
{
    if (font == m_currentFont)
        return;
    m_currentFont = font;
    updateModel();
    // Selecting a row may already have changed the font and emitted the signal through
    // currentChanged(). Emitting only while the font is still the requested one avoids a second
    // signal.
    if (m_currentFont == font)
        emit currentFontChanged(m_currentFont);
}

void JXFontComboBox::itemHover(const QModelIndex& index)
{
    emit itemHovered(index.row());
}

void JXFontComboBox::leavePupopMenu()
{
    emit leavePupop();
}

QSize JXFontComboBox::sizeHint() const
{
    QSize size = CustomComboBox::sizeHint();
    // A fixed 14 letters wide, so long family names do not stretch the box.
    size.setWidth(fontMetrics().horizontalAdvance(QLatin1Char('m')) * 14);
    return size;
}

void JXFontComboBox::resizeEvent(QResizeEvent* event)
{
    QWidget* popup = view()->window();
    // If the view has no window of its own, window() is the one holding this box, and its width
    // must not be fixed.
    if (popup && popup != window()) {
        const QScreen* screen = view()->screen();
        const int available = screen ? screen->availableGeometry().width() : 0;
        int width = int(260 * UnitUtil::dpiScale());
        // At scale 2 the popup wants 520, but a screen 1000 wide limits it to 500.
        if (available > 0)
            width = qMin(width, available / 2);
        popup->setFixedWidth(width);
    }
    CustomComboBox::resizeEvent(event);
}
