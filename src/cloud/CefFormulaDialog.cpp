/*
 * Hosts the formula page in a modal dialog and carries its results out to a note, to the map of
 * the main window or to a file. Opening runs through setFormula, which hands the formula to
 * CefBridge and to the view; results come back through the view's signals into the slots here. The
 * formula in CefBridge and the edited key in CefFormulaView are shared state: they tell a new
 * picture from an edited one and an open editor from one that is finishing, so the order in which
 * they are read and cleared matters.
 */
#include "CefFormulaDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "CefBridge.h"
#include "CefFormulaView.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXRecentFileManager.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NoteDialog.h"
#include "UnitUtil.h"

namespace {

// Null while no configuration is loaded, so callers test the pointer and simply keep no geometry
// then.
QRect* storedRect()
{
    return JXDocument::s_config ? &JXDocument::s_config->formulaDialogRect : nullptr;
}

} // namespace

// Without an AppFrame behind the parent the constructor stops early and m_view stays null, which
// is why the other methods test it. The bridge is set before the view is built because the view
// starts loading its page in its own constructor.
CefFormulaDialog::CefFormulaDialog(const QString& formula, QWidget* parent, NoteDialog* owner) : FlatDialog(parent)
{
    if (AppFrame::ofWindow(parent))
        m_main = parent;
    if (!m_main)
        return;
    const double s = UnitUtil::dpiScale();
    m_owner = owner;
    m_screenCount = QGuiApplication::screens().size();
    if (!formula.isEmpty())
        CefBridge::setFormulaToEdit(formula);
    setMinimumSize(int(690 * s), int(360 * s));
    resize(int(750 * s), int(540 * s));
    setTitle(tr("Formula Editor Calcivo"));
    setModal(true);
    if (QRect* stored = storedRect(); stored && stored->isNull())
        *stored = defaultRect(m_main->geometry(), s);
    setResizable(true);
    m_view = new CefFormulaView(formula, QString(), this, m_main);
    // The view emits loadFinish at the start of jsCallHideDialog, so it means that the page wants
    // to close, not that loading has ended.
    connect(m_view, &CefFormulaView::loadFinish, this, [this] {
        m_loadFailed = false;
        closeNow();
    });
    connect(m_view, &CefFormulaView::loadError, this, [this] { m_loadFailed = true; });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(1, int(29 * s), 1, 1);
    layout->addWidget(m_view);
    setCursor(Qt::ArrowCursor);
}

// With scale 1, a main window 1600 wide at y 100 gives x (1600 - 730) / 2 = 435, y 300 and a size
// of 790 by 600.
QRect CefFormulaDialog::defaultRect(const QRect& mainWindow, double scale)
{
    return QRect(int((mainWindow.width() - 730 * scale) / 2), mainWindow.y() + int(200 * scale),
                 int((730 + 60) * scale), int((540 + 60) * scale));
}

// Null or a widget that is no NoteDialog clears the owner, and formulas then go to the map of the
// main window.
void CefFormulaDialog::setOwner(QWidget* owner)
{
    m_owner = qobject_cast<NoteDialog*>(owner);
}

void CefFormulaDialog::closeNow()
{
    emit beforeHide();
    QDialog::reject();
    emit closeClicked();
}

// The state is stored before the reload because loadFormulaFinished opens the formula again from
// it. The scripts sent right after the reload may reach a page that is not ready yet, where they
// do nothing.
void CefFormulaDialog::setFormula(const QString& formula, QString suffix, const QString& fontScript)
{
    CefBridge::setFormulaToEdit(formula);
    if (!m_view)
        return;
    m_view->setFormulaState(formula, suffix, fontScript);
    m_view->reloadUrl(formula);
    m_view->runJavaScript(fontScript);
    m_view->loadFormula(formula, suffix);
}

// Only grows: at scale 1 a stored 700 by 900 becomes 810 by 900, with the top left corner
// unchanged.
void CefFormulaDialog::placeOnScreen(QRect& stored)
{
    const double s = UnitUtil::dpiScale();
    stored.setWidth(qMax(stored.width(), int((750 + 60) * s)));
    stored.setHeight(qMax(stored.height(), int((540 + 60) * s)));
    if (QRect* kept = storedRect())
        *kept = stored;
    setGeometry(stored);
}

void CefFormulaDialog::whetherSaveChanges()
{
    if (!m_view)
        return;
    // The page asks about its changes; a page without its editor closes at once.
    QPointer<CefFormulaDialog> self(this);
    // The answer arrives later, when the dialog may be gone, hence the guarded pointer. A false or
    // invalid answer means that no editor could ask, and the dialog hides itself.
    m_view->runJavaScript(QStringLiteral("typeof math !== 'undefined' ? (math.$root.UI.hidePcDialog(), true) : false"),
                          [self](const QVariant& asked) {
                              if (self && !asked.toBool())
                                  self->hideDialog(QString());
                          });
}

void CefFormulaDialog::resetPageAndHide()
{
    if (m_view)
        m_view->runJavaScript(QStringLiteral("typeof JXMathUI !== 'undefined' && JXMathUI.view.openNewMml('')"));
    // The script runs asynchronously, so hiding waits 200 ms after it is sent.
    QTimer::singleShot(200, this, &QWidget::hide);
}

// Clears both the key and the bridge, so a caller that still has to export an edited picture must
// put the key back afterwards, as jsCallHideDialog does.
void CefFormulaDialog::hideDialog(QString formula)
{
    Q_UNUSED(formula)
    CefFormulaView::setEditedFormulaKey(QString());
    CefBridge::setFormulaToEdit(QString());
    resetPageAndHide();
}

// An empty bridge means that the editor is finishing, so the page is reset and hidden. The key is
// read before it is cleared: empty means a new picture, and a key equal to formula plus suffix
// means nothing changed. Key "x^2png" with formula "x^2" and suffix "png" therefore inserts
// nothing.
void CefFormulaDialog::exportMathFormula(QString formula, const QString& imgData, QString suffix)
{
    if (CefBridge::formulaToEdit().isEmpty())
        resetPageAndHide();
    const QString key = CefFormulaView::editedFormulaKey();
    const bool newPicture = key.isEmpty();
    CefBridge::setFormulaToEdit(QString());
    const bool unchanged = key == formula + suffix;
    CefFormulaView::setEditedFormulaKey(QString());
    if (unchanged || formula.isEmpty())
        return;
    CefFormulaView::setRememberedKind(CefFormulaView::formulaType(formula) == QLatin1String("latex") ? 1 : 0);
    if (m_owner) {
        m_owner->insertFormulaImage(formula, imgData, suffix);
        return;
    }
    if (AppFrame* frame = AppFrame::ofWindow(m_main.data()); frame && frame->mdiView())
        frame->mdiView()->insertMathFormula(formula, imgData, suffix, newPicture);
}

void CefFormulaDialog::exportImageFormula(QPixmap pix, QString filiter)
{
    const QString name = QFileDialog::getSaveFileName(this, tr("Save Image"), CefFormulaView::recentFolder(), filiter);
    if (name.isEmpty())
        return;
    CefFormulaView::rememberFolder(name);
    // The format follows from the extension of the chosen name, so an unknown extension ends in
    // the warning too.
    if (!pix.save(name))
        CustomMsgBox::showWarning(this, tr("Save Image"),
                                  tr("\"%1\" could not be written.").arg(CustomMsgBox::escaped(QFileInfo(name).fileName())));
}

void CefFormulaDialog::saveOnlyFormula(QString formula, QString suffix)
{
    // Markup without any text in it counts as empty; otherwise the file gets the formula itself,
    // not its plain text.
    if (CefFormulaView::plainText(formula).isEmpty())
        return;
    const QString name = QFileDialog::getSaveFileName(this, tr("Save Formula"), CefFormulaView::recentFolder(),
                                                      CefFormulaView::formulaFileFilter(suffix));
    if (name.isEmpty())
        return;
    CefFormulaView::rememberFolder(name);
    if (!CefFormulaView::writeFormulaFile(name, formula))
        CustomMsgBox::showWarning(this, tr("Save Formula"),
                                  tr("\"%1\" could not be written.").arg(CustomMsgBox::escaped(QFileInfo(name).fileName())));
}

void CefFormulaDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Without a web engine the page never loads: the close button closes at once.
    const bool failed = m_loadFailed || (m_view && !m_view->hasBrowserHost());
    if (!m_view || (!m_view->isPageLoaded() && !failed)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool overClose = isCloseHovered();
    m_dragging = false;
    if (overClose && event->button() == Qt::LeftButton) {
        if (failed)
            closeNow();
        else
            whetherSaveChanges();
        return;
    }
    update();
}

// Keeps part of the dialog reachable on a single screen and stores its position. At scale 1, a
// dialog 750 wide whose right edge falls below 50 is moved until that edge is at 50, so its left
// is -699. The move calls this handler again, but the position is then within the limits and the
// second pass moves nothing.
void CefFormulaDialog::moveEvent(QMoveEvent* event)
{
    FlatDialog::moveEvent(event);
    if (m_screenCount > 1 || !isVisible())
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double s = UnitUtil::dpiScale();
    const QRect avail = screen->availableGeometry();
    const int m = int(50 * s);
    QRect g = geometry();
    const QPoint was = g.topLeft();
    if (g.right() < m)
        g.moveRight(m);
    if (g.left() > avail.width() - m)
        g.moveLeft(avail.width() - m);
    if (g.top() < 0)
        g.moveTop(0);
    if (g.top() + int(30 * s) > avail.bottom())
        g.moveTop(avail.bottom() - int(30 * s));
    if (g.topLeft() != was)
        move(g.topLeft());
    if (QRect* stored = storedRect())
        stored->moveTopLeft(g.topLeft());
}

void CefFormulaDialog::resizeEvent(QResizeEvent* event)
{
    FlatDialog::resizeEvent(event);
    const double s = UnitUtil::dpiScale();
    // At scale 1 the 2 and 30 are the sums of the layout margins: 1 and 1 across, 29 and 1 down.
    if (m_view)
        m_view->resize(width() - int(2 * s), height() - int(30 * s));
}

// The size is stored on hiding, while the position is stored during moves.
void CefFormulaDialog::hideEvent(QHideEvent* event)
{
    if (QRect* stored = storedRect())
        stored->setSize(size());
    FlatDialog::hideEvent(event);
}
