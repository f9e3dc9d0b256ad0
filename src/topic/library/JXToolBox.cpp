/*
 * Stacks sections of which one is open at a time, each made of a button and a scroll area around
 * the caller's widget. m_sections holds the order and m_layout mirrors it as pairs of button and
 * scroll area. The open section is remembered by its widget, so it stays the same when indexes
 * shift. A click leads to setCurrentIndex(), which swaps the visible scroll area and emits
 * currentChanged. Removing a widget and destroying it both end in widgetDestroyed(), where a
 * section is taken apart.
 */
#include "JXToolBox.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include "CustomLineEdit.h"
#include "JXVersion.h"
#include "OfficeStyle.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"
#include "SkinIcon.h"

using Qtitan::OfficeStyle;

namespace {
// Shared by the buttons and set while one of them runs updateStyle(). Its setStyleSheet() call
// sends a StyleChange event, which would otherwise lead from event() straight back into
// updateStyle().
bool s_buttonStyling = false;
}

// ---- JXToolBoxButton -----------------------------------------------------------

JXToolBoxButton::JXToolBoxButton(QWidget* parent) : QPushButton(parent)
{
    setFont(JXVersion::menuFont());
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);

    m_close = new QToolButton(this);
    m_close->setMinimumSize(18, 18);
    m_close->setMaximumSize(18, 18);
    m_close->setIconSize(QSize(12, 12));
    m_close->setIcon(QIcon(UnitUtil::isSmallImg() ? QStringLiteral(":/dock/image32/dock/1_libclose.png")
                                                  : QStringLiteral(":/dock/image/dock/1_libclose.png")));
    m_close->setToolTip(tr("Close"));
    m_close->setAutoRaise(true);
    SkinIcon::set(m_close, QStringLiteral(":/dock/image32/dock/1_libclose.png"));
    connect(m_close, &QToolButton::clicked, this, &JXToolBoxButton::closeButtonClicked);

    // The expanding spacer pushes the close button to the far edge. Icon and text are not in this
    // layout; QPushButton paints them.
    m_spacer = new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QHBoxLayout;
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->addItem(m_spacer);
    m_layout->addWidget(m_close);
    setLayout(m_layout);
}

void JXToolBoxButton::closeButtonClicked()
{
    emit closeButton(this);
}

// Restyles the button when it is shown or its style changes. Both events end here, so QPushButton
// and a showEvent() override would not get them.
bool JXToolBoxButton::event(QEvent* e)
{
    if (e->type() == QEvent::Show || e->type() == QEvent::StyleChange) {
        if (!s_buttonStyling) {
            s_buttonStyling = true;
            updateStyle();
            s_buttonStyling = false;
        }
        return true;
    }
    return QPushButton::event(e);
}

void JXToolBoxButton::updateStyle()
{
    // The present style sheet stays when syncThemeCode() returns false, which spares a rebuild at
    // every showing.
    if (!syncThemeCode(m_themeCode))
        return;
    const bool dark = OfficeStyle::s_isOffice2013Dark;
    StyleSheetParams button(7);
    StyleSheetParams edit(3);
    if (dark) {
        button.borderWidth = 0;
        button.backgroundColor = QStringLiteral("#353537");
        button.textColor = QStringLiteral("#ffffff");
        button.hoverBackgroundColor = QStringLiteral("#49494b");
        button.pressedBackgroundColor = QStringLiteral("#5c5c5f");
        edit.borderWidth = 1;
        edit.borderColor = QStringLiteral("#dcdcdc");
        edit.backgroundColor = QStringLiteral("#353537");
        edit.textColor = QStringLiteral("#ffffff");
    } else {
        button.borderWidth = 1;
        button.borderColor = QStringLiteral("#dcdcdc");
        button.backgroundColor = QStringLiteral("#ffffff");
        button.textColor = QStringLiteral("#333333");
        button.hoverBackgroundColor = QStringLiteral("#f1f1f1");
        button.pressedBackgroundColor = QStringLiteral("#e6e6e6");
        edit.borderWidth = 0;
        edit.backgroundColor = QStringLiteral("#ffffff");
        edit.textColor = QStringLiteral("#333333");
    }
    button.fontFamily = edit.fontFamily = JXVersion::menuFont().family();
    button.fontWeight = edit.fontWeight = QStringLiteral("normal");
    button.textAlign = edit.textAlign = QStringLiteral("left");
    setStyleSheet(themeStyleSheet(button) + themeStyleSheet(edit));
}

// Adds the widths of icon and text and takes the larger height. A 16 pixel icon counts as 8 + 18 =
// 26 by 24 and a text of 60 by 15 as 60 by 23, which gives 86 by 24. The close button is not
// counted.
QSize JXToolBoxButton::sizeHint() const
{
    QSize iconSize(8, 8);
    if (!icon().isNull()) {
        const int m = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, parentWidget());
        iconSize += QSize(m + 2, m);
    }
    QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    textSize += QSize(0, 8);
    const QSize total(iconSize.width() + textSize.width(), qMax(iconSize.height(), textSize.height()));
    return total.expandedTo(QApplication::globalStrut());
}

QSize JXToolBoxButton::minimumSizeHint() const
{
    if (icon().isNull())
        return QSize();
    const int m = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, parentWidget());
    return QSize(m + 8, m + 8);
}

// ---- JXToolBox -------------------------------------------------------------------

JXToolBox::JXToolBox(QWidget* parent, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(6);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setBackgroundRole(QPalette::Button);
    // One line edit serves all sections. It is not part of m_layout, so relayout() never touches
    // it.
    m_nameEdit = new CustomLineEdit(this);
    m_nameEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_nameEdit->setFrame(false);
    connect(m_nameEdit, &QLineEdit::editingFinished, this, &JXToolBox::editBtnFinished);
    m_nameEdit->hide();
    setFocusPolicy(Qt::NoFocus);
}

// The scroll areas die in the base class destructor, when m_sections is already gone;
// widgetDestroyed() running then would read dead members.
JXToolBox::~JXToolBox()
{
    // widgets still held go with their scroll areas; no signals from them now
    for (const Section& s : qAsConst(m_sections))
        if (s.widget)
            disconnect(s.widget, &QObject::destroyed, this, &JXToolBox::widgetDestroyed);
}

// Takes a QObject because widgetDestroyed() passes one whose widget part is already destroyed; the
// pointer is compared and not dereferenced. Null gives -1, so currentIndex() is -1 when no section
// is open.
int JXToolBox::sectionIndex(const QObject* widget) const
{
    if (!widget)
        return -1;
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].widget == widget)
            return i;
    return -1;
}

// Adds a section and returns its index, or -1 for a null widget; an index out of range appends.
// The scroll area owns the widget from here until removeItem() takes it out. A new section starts
// closed, except that the first one opens itself.
int JXToolBox::insertItem(int index, QWidget* widget, const QIcon& icon, const QString& text)
{
    if (!widget)
        return -1;
    connect(widget, &QObject::destroyed, this, &JXToolBox::widgetDestroyed);

    Section s;
    s.widget = widget;
    s.button = new JXToolBoxButton(this);
    connect(s.button, &QPushButton::clicked, this, &JXToolBox::buttonClicked);
    connect(s.button, &JXToolBoxButton::closeButton, this, &JXToolBox::closeButtonClicked);
    s.scroll = new QScrollArea(this);
    s.scroll->setWidget(widget);
    s.scroll->setWidgetResizable(true);
    s.scroll->hide();
    s.scroll->setFrameStyle(0);
    s.scroll->setFocusPolicy(Qt::NoFocus);
    s.button->setText(text);
    s.button->setIcon(icon);
    SkinIcon::set(s.button, QStringLiteral(":/dock/image32/dock/1_libicon.png"));

    if (index < 0 || index >= m_sections.size()) {
        index = m_sections.size();
        m_sections.append(s);
        m_layout->addWidget(s.button);
        m_layout->addWidget(s.scroll);
        // index now holds the old count, so 0 means the box was empty.
        if (index == 0)
            setCurrentIndex(index);
    } else {
        m_sections.insert(index, s);
        relayout();
        if (m_current) {
            const int j = sectionIndex(m_current);
            if (j >= index) {
                // setCurrentIndex() returns early for the widget that is already current, so
                // m_current is cleared to make it report the shifted index. Inserting at 0 while
                // section 2 is open emits currentChanged(3).
                m_current = nullptr;
                setCurrentIndex(j);
            }
        }
    }
    // A child created after its parent became visible stays hidden until it is shown.
    s.button->show();
    updateTabs();
    itemInserted(index);
    return index;
}

// Refills the layout in the order of m_sections after an insertion in the middle. Deleting what
// takeAt() returns frees only the layout item; the widgets live on.
void JXToolBox::relayout()
{
    while (m_layout->count() > 0)
        delete m_layout->takeAt(0);
    for (const Section& s : qAsConst(m_sections)) {
        m_layout->addWidget(s.button);
        m_layout->addWidget(s.scroll);
    }
}

// Takes a section out and keeps its widget, which becomes a child of the tool box. The signal is
// disconnected first, so deleting the widget later does not come back here.
void JXToolBox::removeItem(int index)
{
    QWidget* w = widget(index);
    if (!w)
        return;
    disconnect(w, &QObject::destroyed, this, &JXToolBox::widgetDestroyed);
    // This has to precede widgetDestroyed(), which gets rid of the scroll area and would take the
    // widget with it.
    m_sections[index].scroll->takeWidget();
    w->setParent(this);
    widgetDestroyed(w);
    itemRemoved(index);
}

// Takes apart the section of object, called by the destroyed signal and directly by removeItem().
// On the first path object is nearly gone and serves only as a key.
void JXToolBox::widgetDestroyed(QObject* object)
{
    const int i = sectionIndex(object);
    if (i < 0)
        return;
    // A copy, since the entry is removed from the list while its pointers are still in use.
    const Section s = m_sections[i];
    m_layout->removeWidget(s.button);
    m_layout->removeWidget(s.scroll);
    // The scroll area may be in the middle of deleting this very widget, so its own deletion is
    // left to the event loop.
    s.scroll->deleteLater();
    delete s.button;
    const bool wasCurrent = m_current == object;
    // Going backwards keeps removeAt() from shifting entries not yet visited.
    for (int k = m_sections.size() - 1; k >= 0; --k)
        if (m_sections[k].widget == object)
            m_sections.removeAt(k);
    if (m_editSection == object)
        m_editSection = nullptr;
    // An emptied box reports -1, and losing the open section opens the first one. Removing another
    // section emits nothing: with section 2 open, removing section 0 makes currentIndex() 1, so a
    // listener that stores the index has to ask again.
    if (m_sections.isEmpty()) {
        m_current = nullptr;
        emit currentChanged(-1);
    } else if (wasCurrent) {
        m_current = nullptr;
        setCurrentIndex(0);
    }
}

// Opens one section and closes the one open before. An index out of range or the section already
// open changes nothing and emits nothing.
void JXToolBox::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_sections.size())
        return;
    const Section& next = m_sections[index];
    if (next.widget == m_current)
        return;
    next.button->update();
    const int old = sectionIndex(m_current);
    // old is -1 when m_current was cleared by insertItem() or widgetDestroyed(), and then there is
    // nothing to hide.
    if (old >= 0) {
        m_sections[old].scroll->hide();
        m_sections[old].button->update();
    }
    m_current = next.widget;
    next.scroll->show();
    // updateTabs() colours the buttons by m_current, so it follows the assignment. The signal
    // comes last, when listeners find the new state complete.
    updateTabs();
    emit currentChanged(index);
}

void JXToolBox::setCurrentWidget(QWidget* widget)
{
    const int i = indexOf(widget);
    if (i < 0) {
        qWarning("JXoolBox::setCurrentWidget: widget not contained in tool box");
        return;
    }
    setCurrentIndex(i);
}

int JXToolBox::indexOf(QWidget* widget) const
{
    return sectionIndex(widget);
}

QWidget* JXToolBox::widget(int index) const
{
    return index >= 0 && index < m_sections.size() ? m_sections[index].widget : nullptr;
}

QWidget* JXToolBox::currentWidget() const
{
    return m_current;
}

int JXToolBox::currentIndex() const
{
    return sectionIndex(m_current);
}

JXToolBoxButton* JXToolBox::button(int index) const
{
    return index >= 0 && index < m_sections.size() ? m_sections[index].button : nullptr;
}

QScrollArea* JXToolBox::scrollArea(int index) const
{
    return index >= 0 && index < m_sections.size() ? m_sections[index].scroll : nullptr;
}

// insertItem() calls this last, with list and layout already up to date.
void JXToolBox::itemInserted(int) {}

// removeItem() calls this last, when the index already belongs to the section that followed, if
// there was one.
void JXToolBox::itemRemoved(int) {}

void JXToolBox::buttonClicked()
{
    // While the name is being edited, a click on a section button only ends the edit and does not
    // switch sections.
    if (m_nameEdit->isVisible()) {
        m_nameEdit->hide();
        m_nameEdit->setFocus();
        return;
    }
    for (int i = 0; i < m_sections.size(); ++i) {
        // The section is looked up by its button at each click, because an index stored with the
        // button would go stale after insertions and removals.
        if (m_sections[i].button == sender()) {
            setCurrentIndex(i);
            return;
        }
    }
}

// Only announces the wish to close; the section stays until a listener calls removeItem() or
// deletes the widget. A button that is not in the list gives a null widget.
void JXToolBox::closeButtonClicked(JXToolBoxButton* button)
{
    QWidget* w = nullptr;
    for (const Section& s : qAsConst(m_sections))
        if (s.button == button)
            w = s.widget;
    emit closeItem(w);
}

void JXToolBox::editBtnFinished()
{
    // Without a section under edit the signal is ignored. widgetDestroyed() clears m_editSection,
    // so editFinished does not carry a widget already removed.
    if (!m_editSection)
        return;
    m_nameEdit->hide();
    emit editFinished(m_nameEdit->text(), m_editSection);
}

// Gives the button right below the open section the background colour of its own widget and
// returns the others to the default palette. With section 1 of four open, only button 2 is
// coloured.
void JXToolBox::updateTabs()
{
    bool after = false;
    for (const Section& s : qAsConst(m_sections)) {
        JXToolBoxButton* b = s.button;
        if (after) {
            QPalette p = b->palette();
            p.setBrush(b->backgroundRole(), QBrush(s.widget->palette().color(s.widget->backgroundRole())));
            b->setPalette(p);
            b->update();
        } else {
            if (b->backgroundRole() != QPalette::Window)
                b->setBackgroundRole(QPalette::Window);
            if (b->testAttribute(Qt::WA_SetPalette))
                b->setPalette(QPalette());   // a colour taken earlier goes
            b->update();
        }
        // Set at the end of a pass, so it takes effect for the next button.
        after = s.widget == m_current;
    }
}

void JXToolBox::changeEvent(QEvent* e)
{
    // A new style can bring other palettes, so the colour copied into a button has to be taken
    // afresh.
    if (e->type() == QEvent::StyleChange)
        updateTabs();
    QFrame::changeEvent(e);
}
