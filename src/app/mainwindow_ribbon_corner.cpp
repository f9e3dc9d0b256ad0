// Corner buttons of the main window's ribbon (the skin menu) and the
// frosted-glass colour command.
#include "MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>

#include "CustomRClickMenu.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "UnitUtil.h"

using namespace Qtitan;

namespace {

JXConfig& config()
{
    return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance();
}

// The ribbon font sizes; the entry's object name is what optionsFont compares.
const char* const kRibbonFontSizes[] = {
    QT_TRANSLATE_NOOP("QObject", "System Default"),
    QT_TRANSLATE_NOOP("QObject", "Normal"),
    QT_TRANSLATE_NOOP("QObject", "Large"),
    QT_TRANSLATE_NOOP("QObject", "Extra Large"),
};

QAction* addChoice(QMenu* menu, QActionGroup* group, const QString& text, const QString& name)
{
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setCheckable(true);
    a->setFont(JXVersion::menuFont());
    group->addAction(a);
    return a;
}

} // namespace

void MainWindow::createSkinMenu()
{
    if (!m_backstageView || m_skinMenu)
        return;
    QPixmap picture(UnitUtil::isSmallImg() ? QStringLiteral(":/skin/image32/skin.png")
                                           : QStringLiteral(":/skin/image/skin.png"));
    if (UnitUtil::isScale() && !picture.isNull()) {
        const int side = int(16 * BaseEventArgs::s_dpiRate);
        picture = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    auto* skinAction = new QAction(QIcon(picture), QString(), this);
    skinAction->setToolTip(tr("Skin"));
    skinAction->setWhatsThis(QStringLiteral("SoftSkin"));
    skinAction->setObjectName(QStringLiteral(":/skin/image32/skin.png"));

    m_skinMenu = new CustomRClickMenu(this);
    m_skinMenu->setObjectName(QStringLiteral("skinMenu"));
    if (RibbonButton* button = m_backstageView->addRightTopBtns(skinAction, Qt::ToolButtonIconOnly, m_skinMenu))
        button->setIconPath(skinAction->objectName());   // follows the skin

    auto* skins = new QActionGroup(m_skinMenu);
    skins->setExclusive(true);
    QAction* white = addChoice(m_skinMenu, skins, tr("White"), QStringLiteral("WhiteSkin"));
    QAction* dark = addChoice(m_skinMenu, skins, tr("Dark"), QStringLiteral("DarkSkin"));
    connect(skins, &QActionGroup::triggered, this, &MainWindow::options);

    // The ribbon font sizes share the menu: one place for the window's look.
    m_skinMenu->addSeparator();
    auto* fontMenu = new CustomRClickMenu(tr("Ribbon Font Size"), m_skinMenu);
    fontMenu->setObjectName(QStringLiteral("ribbonFontMenu"));
    m_skinMenu->setSubmenuArrow(true);
    auto* sizes = new QActionGroup(fontMenu);
    sizes->setExclusive(true);
    for (const char* size : kRibbonFontSizes) {
        const QString text = QObject::tr(size);
        addChoice(fontMenu, sizes, text, text);
    }
    sizes->actions().first()->setChecked(true);
    connect(sizes, &QActionGroup::triggered, this, &MainWindow::optionsFont);
    m_skinMenu->addMenu(fontMenu);

    // The ticks follow the stored skin, however it was last changed.
    auto tick = [white, dark]() {
        white->setChecked(config().skin == 0);
        dark->setChecked(config().skin == 2);
    };
    tick();
    connect(m_skinMenu, &QMenu::aboutToShow, this, tick);
}

void MainWindow::changeFuzzyglassColor()
{
    const QColor chosen = QColorDialog::getColor(Qt::white, nullptr, QString());
    // A cancelled choice clears the colour: the window goes back to no frosted glass.
    const QString name = chosen.isValid() ? chosen.name() : QString();
    config().frostedGlassColor = name;
    OfficeStyle::s_fuzzyglassColor = name;
    if (m_backstageView)
        m_backstageView->menuUpdate();
}
