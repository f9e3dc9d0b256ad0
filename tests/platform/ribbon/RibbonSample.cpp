/*
 * Builds a complete ribbon main window with made-up content, so that ribbon widgets can be
 * exercised without the real application. The constructor does all the work in one pass: window
 * and bar first, then backstage, quick-access bar, corner buttons, pages, canvas and status bar.
 * Pointers to some of the parts stay in members for the code that uses the sample. Icons and
 * gallery pictures are painted at run time, so no image files are needed. The window is sized but
 * not shown here, and the destructor deletes it.
 */
#include "RibbonSample.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qtitan;

// Paints at twice the requested size and marks the pixmap as double density, so it stays sharp on
// high-density screens. All measures are fractions of the pixel side: size 24 gives s = 48, a
// square inset by 4.8 with side 38.4, and a glyph int(20.16) = 20 pixels high.
QIcon sampleIcon(const QColor& color, const QString& glyph, int size)
{
    QPixmap pm(size * 2, size * 2);
    // A new QPixmap has undefined content; without this fill the area outside the rounded corners
    // could show garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size * 2;
    QPainterPath path;
    path.addRoundedRect(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8), s * 0.16, s * 0.16);
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, color.lighter(118));
    g.setColorAt(1, color.darker(108));
    p.fillPath(path, g);
    QFont f;
    f.setPixelSize(int(s * 0.42));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, glyph);
    p.end();
    // Set only after painting. Had the ratio been 2 when the painter started, its coordinates
    // would be doubled and the drawing would run off the pixmap.
    pm.setDevicePixelRatio(2.0);
    return QIcon(pm);
}

// Paints one gallery picture at exactly the given pixel size. The shape number wraps modulo 4, so
// a running index can be passed: 0 rounded box, 1 ellipse, 2 plain box, 3 lens, then 4 is a
// rounded box again.
QPixmap samplePicture(const QColor& color, int shape, const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves room for the outline, which straddles the edge of the shape. A 60 x 30 picture gets a
    // 52 x 18 shape area starting at (4, 6).
    const QRectF r = QRectF(pm.rect()).adjusted(4, 6, -4, -6);
    p.setPen(QPen(color.darker(130), 1.5));
    p.setBrush(color.lighter(150));
    switch (shape % 4) {
    case 0: p.drawRoundedRect(r, 6, 6); break;
    case 1: p.drawEllipse(r); break;
    case 2: p.drawRect(r); break;
    // Two curves between the left and right midpoints form the lens. A quadratic curve reaches
    // only halfway to its control point: for a 60 x 30 picture the middle is at y = 15, the
    // control point at y = 6, and the top of the lens at y = 10.5.
    default: {
        QPainterPath path;
        path.moveTo(r.left(), r.center().y());
        path.quadTo(r.center().x(), r.top(), r.right(), r.center().y());
        path.quadTo(r.center().x(), r.bottom(), r.left(), r.center().y());
        p.drawPath(path);
    }
    }
    p.setPen(color.darker(160));
    QFont f;
    // Integer division: height 30 gives 7 pixels. A height below 4 would give 0, which QFont does
    // not accept as a pixel size.
    f.setPixelSize(size.height() / 4);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("Abc"));
    return pm;
}

namespace {

// Makes an action owned by the given parent, with an icon in the default size of sampleIcon. With
// no tip the tooltip is left unset, and Qt then derives it from the action text.
QAction* act(QObject* parent, const QString& text, const QColor& color, const QString& glyph, const QString& tip = QString())
{
    auto* a = new QAction(sampleIcon(color, glyph), text, parent);
    if (!tip.isEmpty())
        a->setToolTip(tip);
    return a;
}

// Builds a backstage page with a large heading and one line of text. The title serves as both
// window title and heading, while the object name is a separate key that does not depend on the
// shown text. The page has no parent yet; the caller hands it to the backstage view.
QWidget* backstagePage(const QString& title, const QString& name)
{
    auto* page = new RibbonBackstagePage;
    page->setWindowTitle(title);
    page->setObjectName(name);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(40, 32, 40, 32);
    auto* head = new QLabel(title, page);
    QFont f = head->font();
    f.setPointSizeF(f.pointSizeF() * 2.0);
    head->setFont(f);
    l->addWidget(head);
    l->addWidget(new QLabel(QStringLiteral("Recent maps, places and templates appear here."), page));
    // Takes up the spare height, so both labels stay at the top of the page.
    l->addStretch(1);
    return page;
}

} // namespace

RibbonSample::RibbonSample()
{
    // Must come first: the bar is fetched from the window, and the actions and menus below take
    // the window as parent.
    window = new RibbonMainWindow;
    window->setWindowTitle(QStringLiteral("Project plan.rmfx - Ramiflow"));
    bar = window->ribbonBar();
    const QColor blue("#3b7dd8"), green("#1f9d6b"), orange("#e3852b"), purple("#8a5cc7"), red("#d9534f"), teal("#1d9aa5"), gray("#6b7280");

    // System button and backstage.
    QAction* file = bar->addSystemButton(QStringLiteral("File"));
    file->setToolTip(QStringLiteral("Open, save, print and share"));
    // The view is filled with its pages first and attached to the system button at the end of this
    // block.
    backstage = new RibbonBackstageView(bar);
    backstage->addPage(backstagePage(QStringLiteral("Open"), QStringLiteral("OpenToMenu")), sampleIcon(blue, QStringLiteral("O"), 24));
    // The what's-this text goes on the object that addPage returns, not on the page widget itself.
    backstage->addPage(backstagePage(QStringLiteral("New"), QStringLiteral("NewToMenu")), sampleIcon(green, QStringLiteral("+"), 24))
        ->setWhatsThis(QStringLiteral("newShowMenu"));
    backstage->addPage(backstagePage(QStringLiteral("Save"), QStringLiteral("SaveToMenu")), sampleIcon(teal, QStringLiteral("S"), 24));
    backstage->addPage(backstagePage(QStringLiteral("Save As"), QStringLiteral("SaveAsToMenu")), sampleIcon(teal, QStringLiteral("A"), 24));
    backstage->addSeparator();
    backstage->addPage(backstagePage(QStringLiteral("Export"), QStringLiteral("ExportToMenu")), sampleIcon(orange, QStringLiteral("E"), 24));
    backstage->addPage(backstagePage(QStringLiteral("Print"), QStringLiteral("PrintToMenu")), sampleIcon(gray, QStringLiteral("P"), 24));
    backstage->addPage(backstagePage(QStringLiteral("Options"), QStringLiteral("OptionsToMenu")), sampleIcon(purple, QStringLiteral("⚙"), 24));
    bar->getSystemButton()->setBackstage(backstage);

    // Quick-access bar.
    RibbonQuickAccessBar* qab = bar->quickAccessBar();
    undo = qab->addAction(sampleIcon(blue, QStringLiteral("↶"), 16), QStringLiteral("Undo"));
    // Each quick-access action carries a data string as well as its label, so it can be identified
    // without reading the visible text.
    undo->setData(QStringLiteral("Undo"));
    QAction* redo = qab->addAction(sampleIcon(blue, QStringLiteral("↷"), 16), QStringLiteral("Redo"));
    redo->setData(QStringLiteral("Redo"));
    save = qab->addAction(sampleIcon(teal, QStringLiteral("S"), 16), QStringLiteral("Save"));
    save->setData(QStringLiteral("Save"));
    QAction* print = qab->addAction(sampleIcon(gray, QStringLiteral("P"), 16), QStringLiteral("Print"));
    print->setData(QStringLiteral("Print"));
    // Print is added like the others and then switched off, so the bar also has an action that
    // starts hidden.
    qab->setActionVisible(print, false);
    bar->showQuickAccess(true);
    bar->setFrameThemeEnabled(true);

    // Corner buttons.
    QAction* help = new QAction(sampleIcon(gray, QStringLiteral("?"), 16), QString(), window);
    help->setWhatsThis(QStringLiteral("actHelp"));
    help->setToolTip(QStringLiteral("Help"));
    bar->addAction(help, Qt::ToolButtonIconOnly);
    QAction* share = new QAction(sampleIcon(green, QStringLiteral("↗"), 16), QStringLiteral("Share"), window);
    bar->addAction(share, Qt::ToolButtonTextBesideIcon);
    QAction* signin = new QAction(sampleIcon(purple, QStringLiteral("U"), 16), QStringLiteral("Sign In"), window);
    signin->setWhatsThis(QStringLiteral("signin"));
    bar->addAction(signin, Qt::ToolButtonTextBesideIcon);

    // Home page.
    home = bar->addPage(QStringLiteral("Home"));
    clipboard = home->addGroup(QStringLiteral("Clipboard"));
    clipboard->setControlsCentering(true);
    auto* pasteMenu = new QMenu(window);
    pasteMenu->addAction(QStringLiteral("Paste"));
    pasteMenu->addAction(QStringLiteral("Paste Special..."));
    paste = act(window, QStringLiteral("Paste"), orange, QStringLiteral("P"), QStringLiteral("Insert clipboard contents."));
    paste->setShortcut(QKeySequence::Paste);
    // With MenuButtonPopup a click on the button triggers Paste itself, and only the arrow part
    // opens the menu.
    clipboard->addAction(paste, Qt::ToolButtonTextUnderIcon, pasteMenu, QToolButton::MenuButtonPopup);
    clipboard->addAction(act(window, QStringLiteral("Cut"), red, QStringLiteral("✂")), Qt::ToolButtonTextBesideIcon);
    clipboard->addAction(act(window, QStringLiteral("Copy"), blue, QStringLiteral("C")), Qt::ToolButtonTextBesideIcon);
    clipboard->addAction(act(window, QStringLiteral("Format Painter"), purple, QStringLiteral("F")), Qt::ToolButtonTextBesideIcon);

    RibbonGroup* topic = home->addGroup(QStringLiteral("Topic"));
    auto* topicMenu = new QMenu(window);
    topicMenu->addAction(QStringLiteral("Topic"));
    topicMenu->addAction(QStringLiteral("Topic Before"));
    topicMenu->addAction(QStringLiteral("Parent Topic"));
    // The tags in the tip make Qt show it as rich text, with the key name in bold.
    topic->addAction(act(window, QStringLiteral("Topic"), blue, QStringLiteral("T"),
                         QStringLiteral("<b>Enter</b>: Insert a topic after a selected topic.")),
                     Qt::ToolButtonTextUnderIcon, topicMenu, QToolButton::MenuButtonPopup);
    topic->addAction(act(window, QStringLiteral("Subtopic"), blue, QStringLiteral("S")), Qt::ToolButtonTextUnderIcon);
    topic->addAction(act(window, QStringLiteral("Floating Topic"), teal, QStringLiteral("F")), Qt::ToolButtonTextUnderIcon);
    topic->addAction(act(window, QStringLiteral("Multiple Topics"), teal, QStringLiteral("M")), Qt::ToolButtonTextUnderIcon);

    RibbonGroup* insert = home->addGroup(QStringLiteral("Insert"));
    // The menu has no entries; it is passed so that the group also contains a large button in the
    // split menu style.
    insert->addAction(act(window, QStringLiteral("Relationship"), orange, QStringLiteral("R")), Qt::ToolButtonTextUnderIcon,
                      new QMenu(window), QToolButton::MenuButtonPopup);
    insert->addAction(act(window, QStringLiteral("Callout"), green, QStringLiteral("C")), Qt::ToolButtonTextUnderIcon);
    insert->addAction(act(window, QStringLiteral("Boundary"), purple, QStringLiteral("B")), Qt::ToolButtonTextUnderIcon);
    insert->addAction(act(window, QStringLiteral("Summary"), red, QStringLiteral("}")), Qt::ToolButtonTextUnderIcon);
    insert->addSeparator();
    insert->addAction(act(window, QStringLiteral("Note"), orange, QStringLiteral("N")), Qt::ToolButtonTextBesideIcon);
    insert->addAction(act(window, QStringLiteral("Hyperlink"), blue, QStringLiteral("L")), Qt::ToolButtonTextBesideIcon);
    auto* moreMenu = new QMenu(window);
    moreMenu->addAction(QStringLiteral("Table"));
    // InstantPopup differs from the split buttons above: pressing anywhere on the button opens the
    // menu.
    insert->addAction(act(window, QStringLiteral("More"), gray, QStringLiteral("…")), Qt::ToolButtonTextBesideIcon, moreMenu,
                      QToolButton::InstantPopup);

    RibbonGroup* styles = home->addGroup(QStringLiteral("Topic Styles"));
    galleryGroup = RibbonGalleryGroup::createGalleryGroup(window);
    // Each cell is slightly larger than the 60 x 30 pictures added below, leaving 4 pixels spare
    // across and 3 down.
    galleryGroup->setSize(QSize(64, 33));
    // The loop below runs to a literal 10, so this array must keep at least ten entries. Item i =
    // 5 becomes "Style 6", teal, with shape 5 % 4 = 1, an ellipse.
    const QColor colors[] = {blue, green, orange, purple, red, teal, gray, QColor("#c2410c"), QColor("#0f766e"), QColor("#4338ca")};
    for (int i = 0; i < 10; ++i)
        galleryGroup->addItem(QStringLiteral("Style %1").arg(i + 1), samplePicture(colors[i], i, QSize(60, 30)));
    gallery = new RibbonGallery;
    gallery->setGalleryGroup(galleryGroup);
    gallery->setBorderVisible(true);
    // The width is four cells of 64 plus 12 extra pixels, 268 in all; the height follows that of a
    // large ribbon button.
    gallery->setBaseSize(QSize(64 * 4 + 12, RibbonButton::largeHeight()));
    // Pins the gallery to its base size, so the layout can neither stretch nor shrink it.
    gallery->setFixedSize(gallery->baseSize());
    gallery->setCheckedIndex(1);
    styles->addWidget(gallery);

    RibbonGroup* find = home->addGroup(QStringLiteral("Find"));
    find->setControlsCentering(true);
    // A single & in action text marks a shortcut letter, so it is doubled to show one real
    // ampersand.
    find->addAction(act(window, QStringLiteral("Find && Replace"), gray, QStringLiteral("⌕")), Qt::ToolButtonTextUnderIcon);

    // Other pages.
    style = bar->addPage(QStringLiteral("Page Style"));
    RibbonGroup* theme = style->addGroup(QStringLiteral("Theme Style"));
    // The first letter of each label serves as its glyph, so "Custom Theme" gets C and the other
    // three get T.
    for (const auto& t : {QStringLiteral("Theme"), QStringLiteral("Custom Theme"), QStringLiteral("Theme Font"), QStringLiteral("Theme Color")})
        theme->addAction(act(window, t, purple, t.left(1)), Qt::ToolButtonTextUnderIcon, new QMenu(window), QToolButton::InstantPopup);
    RibbonGroup* background = style->addGroup(QStringLiteral("Background"));
    background->addAction(act(window, QStringLiteral("Background Color"), orange, QStringLiteral("B")), Qt::ToolButtonTextUnderIcon);
    background->addAction(act(window, QStringLiteral("Watermark"), gray, QStringLiteral("W")), Qt::ToolButtonTextUnderIcon);
    bar->addPage(QStringLiteral("Slideshow"))->addGroup(QStringLiteral("Slide"))
        ->addAction(act(window, QStringLiteral("New Slide"), red, QStringLiteral("+")), Qt::ToolButtonTextUnderIcon);
    RibbonPage* advanced = bar->addPage(QStringLiteral("Advanced"));
    // Unlike the other groups, this one is given an icon of its own.
    RibbonGroup* gantt = advanced->addGroup(sampleIcon(green, QStringLiteral("G")), QStringLiteral("Gantt"));
    gantt->addAction(act(window, QStringLiteral("Gantt Chart"), green, QStringLiteral("G")), Qt::ToolButtonTextUnderIcon);
    gantt->addAction(act(window, QStringLiteral("Export Gantt Chart"), green, QStringLiteral("E")), Qt::ToolButtonTextUnderIcon);
    view = bar->addPage(QStringLiteral("View"));
    RibbonGroup* zoom = view->addGroup(QStringLiteral("Zoom"));
    zoom->addAction(act(window, QStringLiteral("Whole Page"), blue, QStringLiteral("W")), Qt::ToolButtonTextUnderIcon);
    zoom->addAction(act(window, QStringLiteral("Page Width"), blue, QStringLiteral("↔")), Qt::ToolButtonTextUnderIcon);

    // Canvas stand-in.
    auto* canvas = new QLabel(QStringLiteral("Central Topic"));
    canvas->setAlignment(Qt::AlignCenter);
    // A label normally leaves its background unpainted; filling it with the Base colour makes it
    // look like a document area.
    canvas->setAutoFillBackground(true);
    canvas->setBackgroundRole(QPalette::Base);
    window->setCentralWidget(canvas);

    // Status bar.
    statusBar = new RibbonStatusBar;
    window->setStatusBar(statusBar);
    statusBar->addWidget(new QLabel(QStringLiteral("  Page 1  ")));
    statusBar->addSeparator();
    statusBar->addWidget(new QLabel(QStringLiteral("Topics: 12")));
    auto* switches = new RibbonStatusBarSwitchGroup;
    switches->addAction(act(window, QStringLiteral("Traverse Topics"), teal, QStringLiteral("▶"), QStringLiteral("Traverse topics")));
    switches->addAction(act(window, QStringLiteral("Full Screen"), gray, QStringLiteral("⛶"), QStringLiteral("Full screen")));
    statusBar->addPermanentWidget(switches, 0);
    slider = new RibbonSliderPane;
    slider->setScrollButtons(true);
    // The range is set before the position, so that 100 already lies within the limits when it is
    // applied.
    slider->setRange(10, 400);
    slider->setSingleStep(10);
    slider->setSliderPosition(100);
    // Equal maximum and minimum sizes fix the slider at 130 x 16.
    slider->setMaximumSize(130, 16);
    slider->setMinimumSize(130, 16);
    statusBar->addPermanentWidget(slider, 1);
    // Fixed text that matches the slider's starting position of 100; change the two together.
    statusBar->addPermanentWidget(new QLabel(QStringLiteral("100%  ")), 1);

    // Selects Home, the first page added.
    bar->setCurrentPage(0);
    window->resize(1280, 720);
}

// Qt deletes children with their parent, so the actions and menus created on the window go with
// it. Pointers taken from this object must not be used afterwards, and the sample must be
// destroyed while the application object still exists.
RibbonSample::~RibbonSample()
{
    delete window;
}
