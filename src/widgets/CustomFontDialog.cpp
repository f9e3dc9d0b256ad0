/*
 * Restyles the child widgets that QFontDialog builds for itself and reports which font properties
 * differ from a starting format. The constructor walks the direct children once and picks the
 * treatment by widget type. The frame comes from the inherited look member: showEvent refreshes it
 * for the skin and paintEvent draws it.
 */
#include "CustomFontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "StyleItemDelegate.h"
#include "ThemeStyle.h"
#include "WindowTranslucency.h"

namespace
{
// Used for the font lists and the size popup alike; the colours follow the dark flag at the time
// of the call.
QString listSheet()
{
    StyleSheetParams p(12);
    p.borderWidth = 1;
    p.itemRadius = 3;
    if (StyleEnv::dark()) {
        p.borderColor = "#5f5f5f";
        p.backgroundColor = "#38383c";
        p.textColor = "#ffffff";
        p.selectedBackgroundColor = "#505051";
    } else {
        p.borderColor = "#e0e0e0";
        p.backgroundColor = "#ffffff";
        p.textColor = "#333333";
    }
    return themeStyleSheet(p);
}

QString scrollSheet()
{
    return scrollBarStyleSheet(ScrollBarStyleParams(18));
}
}

CustomFontDialog::CustomFontDialog(QWidget* parent) : FramedDialog(parent)
{
    look.titleColor = QColor(255, 255, 255);
    // With the platform's own dialog, the Qt widgets styled below would not be the ones the user
    // sees.
    setOption(QFontDialog::DontUseNativeDialog, true);
    const double s = StyleEnv::S96();
    const QFont menu = StyleEnv::menuFont();
    const bool dark = StyleEnv::dark();
    const QString L = listSheet();
    const QString B = scrollSheet();

    // The margins leave room for the shadow on each side and for the title bar on top. A shadow
    // margin of 10 at s = 1.5 would give int(25 * 1.5) = 37 on the left.
    if (QLayout* lay = layout())
        lay->setContentsMargins(int((look.shadowMargin + 15) * s),
                                int((look.titleBarHeight + look.shadowMargin + 15) * s),
                                int((look.shadowMargin + 15) * s), int((look.shadowMargin + 10) * s));

    // The local variable hides the method of the same name inside its own initialiser, hence
    // this->. Only direct children are listed.
    const QObjectList children = this->children();
    for (QObject* child : children) {
        if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            edit->setMinimumHeight(int(24 * s));
            edit->setFont(menu);
            continue;
        }
        if (auto* list = qobject_cast<QListView*>(child)) {
            // Entries can still be picked with the mouse, but neither a click nor Tab moves the
            // keyboard focus into a list.
            list->setFocusPolicy(Qt::NoFocus);
            list->setStyleSheet(L);
            continue;
        }
        if (auto* grid = qobject_cast<QGridLayout*>(child)) {
            grid->setHorizontalSpacing(int(10 * s));
            grid->setVerticalSpacing(int(5 * s));
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(child)) {
            label->setFont(menu);
            label->setStyleSheet(QStringLiteral("QLabel{background-color: none; color:%1; font-family: %2; border: "
                                                "none; padding-right: %3px;}")
                                     .arg(dark ? "#e4e4e4" : "#3c3c3c", styleFontFamily(), StyleEnv::num(s)));
        }
        if (auto* group = qobject_cast<QGroupBox*>(child)) {
            group->setStyleSheet(QStringLiteral("QGroupBox {font-family: %1; border: 1px solid %2; margin-top: %3; "
                                                "border-radius: 3px;}QGroupBox::title { subcontrol-origin: margin; "
                                                "left: %4px; top: 0px;}")
                                     .arg(styleFontFamily(), dark ? "#5f6162" : "#E0E0E0",
                                          StyleEnv::num(QFontMetricsF(group->font()).height() / 2), "10"));
            group->setFont(menu);
            // Check boxes inside the group are not direct children of the dialog, so the outer
            // loop does not reach them.
            for (QCheckBox* check : group->findChildren<QCheckBox*>())
                check->setFont(menu);
        } else if (auto* combo = qobject_cast<QComboBox*>(child)) {
            // A further combo box among the children would overwrite these members, so they hold
            // the last one found.
            sizeCombo = combo;
            combo->setFont(menu);
            sizeComboView = createProgramListView(combo);
            sizeComboView->setFont(menu);
            sizeComboView->verticalScrollBar()->setStyleSheet(B);
            sizeComboView->setStyleSheet(L);
            // The combo box takes ownership of the view here and builds its popup around it, so
            // the search for the popup frame has to come later.
            combo->setView(sizeComboView);
            combo->setStyleSheet(skinComboBoxStyleSheet());
            installProgramItemDelegate(combo);
            // The popup container is the window; the view inside it stays a child.
            sizePopupFrame = combo->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly);
            if (sizePopupFrame) {
                // The new hints are added to the existing flags so that the frame keeps its popup
                // window type.
                sizePopupFrame->setWindowFlags(sizePopupFrame->windowFlags() | Qt::FramelessWindowHint |
                                               Qt::NoDropShadowWindowHint);
                WindowTranslucency::setTranslucent(sizePopupFrame);
                sizePopupFrame->raise();
            }
        } else if (auto* box = qobject_cast<QDialogButtonBox*>(child)) {
            box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            box->setFont(menu);
            const FramedDialogButtons styled = styleFramedDialogButtons(box, s, tr("Ok"), tr("Cancel"));
            for (QPushButton* button : {styled.ok, styled.cancel})
                if (button)
                    button->setFont(menu);
        }
    }

    setFont(menu);
    setAttribute(Qt::WA_MouseTracking, true);
    setSizeGripEnabled(false);
    // Replaces the whole flag set and so drops the native title bar; paintEvent draws the frame in
    // its place.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    WindowTranslucency::setTranslucent(this);
    // Style sheets cascade to child widgets, so the scroll bar rules also reach the bars inside
    // the lists.
    setStyleSheet(skinLineEditStyleSheet() + B);
    setMinimumSize(int(550 * s), int(550 * s));
}

CustomFontDialog::~CustomFontDialog() = default;

// Rebuilds changedMask from zero on each call, so read the mask after the call it belongs to.
// Going from 10 pt normal to 12 pt bold in the same family gives 0x10 | 0x40 = 0x50.
JXTextFormat CustomFontDialog::currentTextFormat()
{
    changedMask = 0;
    JXTextFormat format;
    format.charFormat.setFont(currentFont());
    const QTextCharFormat& now = format.charFormat;
    const QTextCharFormat& before = initialFormat.charFormat;
    // Compared as raw properties, so an initial format without a point size differs from one that
    // has any size set.
    if (now.property(QTextFormat::FontPointSize) != before.property(QTextFormat::FontPointSize))
        changedMask |= PointSizeChanged;
    if (now.fontFamily() != before.fontFamily())
        changedMask |= FamilyChanged;
    // A missing weight counts as 50, the value of QFont::Normal on the 0 to 99 scale, so an unset
    // weight and a normal one compare equal.
    const int weightBefore = before.hasProperty(QTextFormat::FontWeight) ? before.fontWeight() : 50;
    const int weightNow = now.hasProperty(QTextFormat::FontWeight) ? now.fontWeight() : 50;
    if (weightNow != weightBefore)
        changedMask |= WeightChanged;
    if (now.fontItalic() != before.fontItalic())
        changedMask |= ItalicChanged;
    if (now.fontUnderline() != before.fontUnderline())
        changedMask |= UnderlineChanged;
    if (now.fontStrikeOut() != before.fontStrikeOut())
        changedMask |= StrikeOutChanged;
    return format;
}

void CustomFontDialog::showEvent(QShowEvent* event)
{
    // The skin can change between two shows, so the look and the dialog's sheet are renewed before
    // the base class handles the event.
    look.applySkin(QColor(255, 255, 255));
    setStyleSheet(skinLineEditStyleSheet() + scrollSheet());
    QFontDialog::showEvent(event);
}

void CustomFontDialog::paintEvent(QPaintEvent* event)
{
    QFontDialog::paintEvent(event);
    QPainter painter(this);
    // The frame covers what the base class painted on the dialog itself; child widgets are painted
    // later and stay on top.
    look.frame().paint(painter, this);
}
