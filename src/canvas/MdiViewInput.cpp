// Canvas view: mouse, key and wheel events handed to the model's current tool,
// the space key, edge scrolling, the cursor table, the dispatch of a
// right-button release, and drags handed to the import side.
#include "MdiView.h"

#include <optional>

#include "AppFrame.h"

#include "CanvasMenus.h"

#include "DoubleLinkTextTool.h"
#include "DoubleLinkedQueryDlg.h"

#include "CustomMsgBox.h"
#include "CustomRClickMenu.h"
#include "DataFormat.h"
#include "DropsForCanvas.h"
#include "FormatForCanvas.h"
#include "EditCommands.h"
#include "GCustomShortcut.h"
#include "IdeaPanel.h"
#include "JXDocument.h"
#include "JXFloat.h"
#include "JXVersion.h"
#include "JXImage.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXSelectTool.h"
#include "JXText.h"
#include "LinksForCanvas.h"
#include "IdeaPanel.h"
#include "PreviewImageLabel.h"
#include "QtitanRibbon.h"
#include "TextLabel.h"
#include "UnitUtil.h"
#include "ViewCommands.h"
#include "SlidesForCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>


namespace {
// The space-key state here is shared by the views, not kept per view. The timer measures from the
// last press or release, and the count tells a tap, which leaves it at 1, from a hold whose
// repeats raise it.
QElapsedTimer g_spacePress;
int g_spacePressCount = 0;
// False while updateScrollerCol runs from event(), to stop it from entering itself.
bool g_scrollColReentry = true;

// Builds a cursor from one of two picture sets. The small set is used at low scale and scaled by
// s, the other by half of s, so at s = 2 its pictures keep their size. A picture that cannot be
// loaded gives the fallback shape.
QCursor pictureCursor(const QString& name, double hx, double hy, Qt::CursorShape fallback)
{
    const double s = UnitUtil::dpiScale();
    const bool small = UnitUtil::dpiScale96() <= 1.2 && UnitUtil::s_pixelRatio <= 1.0;
    const double f = small ? s : s * 0.5;
    QPixmap pm(small ? QStringLiteral(":/cursor/image32/cursor/%1").arg(name)
                     : QStringLiteral(":/cursor/image/cursor/%1").arg(name));
    if (pm.isNull())
        return QCursor(fallback);
    if (UnitUtil::isScale())
        pm = pm.scaled(pm.size() * f, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A ratio of zero or less would be unusable here, so 1 takes its place.
    pm.setDevicePixelRatio(UnitUtil::s_pixelRatio > 0 ? UnitUtil::s_pixelRatio : 1.0);
    // The hot spot is given for scale 1 and grows with the interface scale. The cast cuts off the
    // fraction: 5 at a scale of 1.25 becomes 6.
    return QCursor(pm, int(hx * s), int(hy * s));
}
}

// Translates the keyboard state into the tool's own bits. It asks the application instead of the
// event, so it can be called from any handler. The Meta key has no bit here.
unsigned MdiView::modelModifiers()
{
    const Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers();
    unsigned out = 0;
    if (m & Qt::ShiftModifier)
        out |= JXTool::ModShift;
    if (m & Qt::ControlModifier)
        out |= JXTool::ModCtrl;
    if (m & Qt::AltModifier)
        out |= JXTool::ModAlt;
    return out;
}

// Goes back from viewport pixels through the inverted view transform to the scene, and from there
// to the page. The point stays in floating point all the way, so no precision is lost to whole
// pixels when zoomed.
QPointF MdiView::eventPagePoint(const QPointF& viewportPos) const
{
    return JXView::sceneToPage(viewportTransform().inverted().map(viewportPos));
}

// Fills the table that setToolCursor looks up by id. Some ids, such as 5, 14, 15 and 21, have no
// entry, so the lookup must cope with a missing one. Ids with a picture carry a system shape as
// fallback.
void MdiView::buildCursorTable()
{
    m_cursors[1] = QCursor(Qt::ArrowCursor);
    m_cursors[2] = QCursor(Qt::OpenHandCursor);
    m_cursors[3] = QCursor(Qt::ClosedHandCursor);
    m_cursors[4] = QCursor(Qt::PointingHandCursor);
    m_cursors[6] = QCursor(Qt::ForbiddenCursor);
    m_cursors[7] = QCursor(Qt::CrossCursor);
    m_cursors[8] = QCursor(Qt::SizeFDiagCursor);
    m_cursors[9] = QCursor(Qt::SizeVerCursor);
    m_cursors[10] = QCursor(Qt::SizeBDiagCursor);
    m_cursors[11] = QCursor(Qt::SizeHorCursor);
    m_cursors[12] = pictureCursor(QStringLiteral("moveshape.png"), 10, 10, Qt::SizeAllCursor);
    m_cursors[13] = pictureCursor(QStringLiteral("moveadd.png"), 1, 4, Qt::DragCopyCursor);
    m_cursors[16] = pictureCursor(QStringLiteral("brush.png"), 1, 1, Qt::PointingHandCursor);
    m_cursors[17] = pictureCursor(QStringLiteral("addrelation.png"), 5, 5, Qt::CrossCursor);
    m_cursors[18] = pictureCursor(QStringLiteral("addfloating.png"), 5, 5, Qt::CrossCursor);
    m_cursors[19] = pictureCursor(QStringLiteral("laser.png"), 12, 12, Qt::CrossCursor);
    m_cursors[20] = pictureCursor(QStringLiteral("pen.png"), 0, 15, Qt::CrossCursor);
    m_cursors[22] = pictureCursor(QStringLiteral("rect.png"), 3, 3, Qt::CrossCursor);
    m_cursors[23] = pictureCursor(QStringLiteral("ellipse.png"), 3, 3, Qt::CrossCursor);
    m_cursors[24] = pictureCursor(QStringLiteral("arrow.png"), 10, 10, Qt::CrossCursor);
    m_cursors[25] = QCursor(Qt::IBeamCursor);
    m_cursors[26] = pictureCursor(QStringLiteral("erase.png"), 10, 10, Qt::CrossCursor);
}

void MdiView::setToolCursor(int id)
{
    // Setting the same id again is skipped, except when the view still shows the horizontal resize
    // cursor although the id stands for another one. Then ids 1, 16, 17 and 18 are applied once
    // more.
    if (id == m_cursorId) {
        const bool sizeHor = cursor().shape() == Qt::SizeHorCursor;
        if (!(sizeHor && (id == 1 || id == 16 || id == 17 || id == 18)))
            return;
    }
    // Laser mode overrides whatever id was asked for, so callers need not know about it.
    if (m_tool && m_tool->mode() == JXTool::ModeLaser) {
        m_cursorId = 19;
        setCursor(m_cursors[19]);
        return;
    }
    m_cursorId = id;
    // An id without an entry is remembered in m_cursorId but leaves the visible cursor as it is.
    auto it = m_cursors.constFind(id);
    if (it != m_cursors.constEnd())
        setCursor(*it);
}

// ---- general hook ------------------------------------------------------------------

bool MdiView::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        // While a text is edited, focus that reaches the view is passed on to the editor, so
        // typing goes on there.
        if (isEditting() && JXText::s_richEdit)
            JXText::s_richEdit->setFocus(Qt::OtherFocusReason);
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        const int key = ke->key();
        // Qt uses Tab to move the focus before keyPressEvent is reached, so the key must be taken
        // here. Returning true keeps the focus in the view, also when the key does nothing, as
        // with Backtab or during a tool operation.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            if (isEditting())
                return true;
            if (!m_tool || m_tool->isToolOperating())
                return true;
            if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return QGraphicsView::event(e);
            if (key == Qt::Key_Tab && m_page)
                runReportedRepaintStep([this] { insertSubTopic(); });
            return true;
        }
        if (key == Qt::Key_Alt) {
            // On full screen the view is its own window: the hidden frame takes no focus.
            if (!isEditting() && m_frame && !isWindow()) {
                // The focus goes to the frame and straight back, so the view holds it again when
                // the key has been handled.
                m_frame->frameWindow()->setFocus(Qt::OtherFocusReason);
                setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        commitPendingInput();
        break;
    case QEvent::WindowActivate:
        if (m_document)
            armAutoSave(m_document);
        // Raises the count for a space held while the window is activated. With one press already
        // counted it reaches 2, and spaceReleased no longer takes the release for a tap.
        if (m_tool && m_tool->m_spacePressed)
            ++g_spacePressCount;
        break;
    case QEvent::Show:
    case QEvent::StyleChange:
        // Style changes other than a theme switch go on to the base class.
        if (e->type() == QEvent::StyleChange && !Qtitan::OfficeStyle::s_isThemeSwitch)
            break;
        // Updating the scroll bar colours can itself raise a style change. The guard lets that
        // inner event pass without a second update, which could otherwise recurse without end.
        if (g_scrollColReentry) {
            g_scrollColReentry = false;
            updateScrollerCol();
            g_scrollColReentry = true;
        }
        return true;
    default:
        break;
    }
    return QGraphicsView::event(e);
}

bool MdiView::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture value is a fraction and zoomAtCursor takes percent points, so a pinch of
            // 0.05 zooms by 5. Changes below half a percent round to 0.
            zoomAtCursor(qRound(g->value() * 100), false);
            return true;
        }
    }
    return QGraphicsView::viewportEvent(e);
}

// ---- mouse -------------------------------------------------------------------------

void MdiView::mousePressEvent(QMouseEvent* e)
{
    if (m_frame)
        if (LinksForCanvas* links = m_frame->get<LinksForCanvas>())
            links->hideSearchPopup();
    DoubleLinkedQueryDlg::hideShown();
    // Stays set until Escape clears it. escKeyPressHandle uses it to decide how to leave the drop
    // preview mode.
    m_pressFlag = true;
    const unsigned mods = modelModifiers();
    const QPointF pt = eventPagePoint(e->localPos());
    if (m_tool && m_page) {
        // a click that only selects repaints the old and new frames
        std::optional<SelectionStep> step;
        // The step is built before the tool handles the press and destroyed at the end of this
        // block, so it spans the change of selection.
        if (isPlainClick())
            step.emplace(this);
        if (e->button() == Qt::LeftButton) {
            m_tool->mousePress(pt, mods);
        } else if (e->button() == Qt::RightButton) {
            m_tool->rightPress(pt, mods);
        } else if (e->button() == Qt::MiddleButton) {
            m_tool->setMiddleDown(true);
        }
    }
    // Brings the keyboard focus back to the input anchor after a click, unless the text editor has
    // it. Taking it from the editor would interrupt the typing.
    QWidget* focus = QApplication::focusWidget();
    if (focus != m_inputAnchor && focus != JXText::s_richEdit && m_inputAnchor)
        m_inputAnchor->setFocus(Qt::OtherFocusReason);
    QGraphicsView::mousePressEvent(e);
}

// Asked before the tool gets the event, since the tool's handling can change the mode or end the
// operation that is tested here.
bool MdiView::isPlainClick() const
{
    // the select mode, with no drag, resize or pen under way (a rubber band
    // reports its area)
    return m_tool && m_tool->mode() == JXTool::ModeSelect
           && (!m_tool->isToolOperating() || m_tool->opeKind() == JXTool::OpeRubberBand) && !isEditting();
}

void MdiView::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    const unsigned mods = modelModifiers();
    const QPointF pt = eventPagePoint(e->localPos());
    JXView::s_isFullTravel = false;
    if (m_tool && m_page) {
        // the pointer passing over topics repaints their hover frames (a
        // large selection is left out: its frames are many)
        std::optional<SelectionStep> step;
        // Needs more than a plain click: with a button down or a rubber band under way no step is
        // taken.
        if (e->buttons() == Qt::NoButton && isPlainClick() && !m_tool->isToolOperating()
            && !(m_selection && m_selection->objToMultiSel()))
            step.emplace(this);
        m_tool->mouseMove(pt, mods);
    }
    // Kept in page coordinates for escKeyPressHandle, which has no pointer event to take a
    // position from.
    m_lastMousePagePt = pt;
    keepFloatPopupsVisible();
    // With a button held, a point far outside the page is passed, so no link is hit and the hand
    // cursor gives way during a drag.
    updateLinkHand(e->buttons() == Qt::NoButton ? pt : QPointF(-1e9, -1e9));
    if (isViewFullScreen())
        showOrHideExpandBtn(e->pos());
    QGraphicsView::mouseMoveEvent(e);
}

// Moves the mini toolbar out of the way of the painted pop-ups. It hides the toolbar when the two
// overlap, notes that in m_miniToolbarAside and, on a later move with no pop-up open, has the
// toolbar refreshed.
void MdiView::keepFloatPopupsVisible()
{
    if (!m_float)
        return;
    // The pop-ups are painted on the page, below every widget over it.
    QRectF popups;
    if (m_float->floatingMenu.isOpen())
        popups |= m_float->floatingMenu.rect;
    if (m_float->hoverNote.isOpen())
        popups |= m_float->hoverNote.rect;
    if (m_float->commentPopup.isOpen())
        popups |= m_float->commentPopup.rect;
    // A plain move with nothing open and nothing put aside ends here.
    if (popups.isEmpty() && !m_miniToolbarAside)
        return;
    FormatForCanvas* format = m_frame ? m_frame->get<FormatForCanvas>() : nullptr;
    QWidget* mini = format ? format->miniToolbarWidget() : nullptr;
    if (!mini)
        return;
    if (popups.isEmpty()) {
        // The toolbar comes back only if it was put aside here. One that was hidden for another
        // reason stays hidden.
        if (m_miniToolbarAside) {
            m_miniToolbarAside = false;
            refreshMiniToolbar();
        }
        return;
    }
    // The pop-up rectangles are in page coordinates and the toolbar is a widget, so both are
    // brought to global screen coordinates before they are compared.
    const QRect onScreen(viewport()->mapToGlobal(pageToViewport(popups.topLeft())),
                         viewport()->mapToGlobal(pageToViewport(popups.bottomRight())));
    if (mini->isVisible() && onScreen.intersects(QRect(mini->mapToGlobal(QPoint()), mini->size()))) {
        mini->hide();
        m_miniToolbarAside = true;
    }
}

// Shows a hand over a topic link and puts the former cursor back afterwards. The cursor is touched
// only when the state changes, so the saved cursor is not overwritten by the hand itself while the
// pointer moves along a link.
void MdiView::updateLinkHand(const QPointF& pagePt)
{
    JXOpeObject* hovered = m_tool && m_page && !isEditting() ? m_tool->hoveredObject() : nullptr;
    JXMMShape* topic = hovered ? hovered->objToMMShape() : nullptr;
    const bool onLink = topic && topic->text() && DoubleLinkTextTool::getIns()->hoverAt(topic->text(), pagePt);
    if (onLink == m_linkHand)
        return;
    m_linkHand = onLink;
    if (onLink) {
        m_cursorBeforeLinkHand = viewport()->cursor();
        // If something else has set another cursor in the meantime, that one is kept and the saved
        // one is not restored.
        viewport()->setCursor(Qt::PointingHandCursor);
    } else if (viewport()->cursor().shape() == Qt::PointingHandCursor) {
        viewport()->setCursor(m_cursorBeforeLinkHand);
    }
}

void MdiView::mouseReleaseEvent(QMouseEvent* e)
{
    const bool korean = JXVersion::isKoSpecialProcessing();
    // In this mode a release ends the text editing. The release that follows a double click is
    // spared, because the double click may just have started the editing; the flag is then used
    // up.
    if (korean) {
        if (!m_doubleClickFlag)
            endEditing();
        m_doubleClickFlag = false;
        repaintChanged();
    }
    e->accept();
    const unsigned mods = modelModifiers();
    const QPointF pt = eventPagePoint(e->localPos());
    if (m_tool && m_page) {
        if (e->button() == Qt::LeftButton) {
            // Lives to the end of the left-button branch, so it also covers the float button and
            // the link click below.
            std::optional<SelectionStep> step;
            if (isPlainClick())
                step.emplace(this);
            // The tool must finish first: dispatchFloatButton discards the button while the tool
            // is still operating.
            m_tool->mouseRelease(pt, mods);
            dispatchFloatButton();
            // A click on the blue text of a topic link follows it.
            JXMMShape* clicked = m_selection && !isEditting() && mods == 0 ? m_selection->objToMMShape() : nullptr;
            if (clicked && clicked->text())
                DoubleLinkTextTool::getIns()->clickAt(clicked->text(), pt);
        } else if (e->button() == Qt::RightButton) {
            showCanvasContextMenu(pt, int(mods));
        } else if (e->button() == Qt::MiddleButton) {
            m_tool->setMiddleDown(false);
            m_tool->clearRightMouseStatus();
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != m_inputAnchor && focus != JXText::s_richEdit && m_inputAnchor)
        m_inputAnchor->setFocus(Qt::OtherFocusReason);
    QGraphicsView::mouseReleaseEvent(e);
}

void MdiView::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    if (e->button() == Qt::LeftButton) {
        // The modifiers are passed as 0, so a double click acts the same with Shift or Ctrl held.
        if (m_tool && m_page)
            m_tool->mouseDoubleClick(eventPagePoint(e->localPos()), 0);
        m_contextMenuSuppress = nullptr;
        // Read by the next mouseReleaseEvent, which then leaves the editing open.
        m_doubleClickFlag = true;
    }
    QGraphicsView::mouseDoubleClickEvent(e);
}

void MdiView::leaveEvent(QEvent* e)
{
    if (m_tool && m_page) {
        // The pointer has left the view, so a running drag is ended here and the whole client area
        // repainted.
        if (m_tool->isDragging()) {
            m_tool->finishOperation(QPointF(0, 0), 16);
            viewUpdateClient(true);
        }
        // Only the hover goes: its frame and the topic's toggle, around the
        // topic (a mark or picture hovered lies within its topic).
        const QScopedValueRollback<bool> narrow(m_repaintReportedOnly, true);
        JXOpeObject* hovered = m_tool->hoveredObject();
        // Grouped objects and topics with keepHover set keep their hover when the pointer leaves.
        if (hovered && !hovered->isGrouped()) {
            JXMMShape* topic = hovered->objToMMShape();
            if (!topic || !topic->keepHover) {
                // A mark or picture takes the rectangle of its topic, because the hover frame lies
                // around the topic. The 48 units on each side make room for what is drawn just
                // outside it.
                JXOpeObject* around = hovered;
                if (JXObject* parent = hovered->parentObj())
                    if (JXMMShape* owner = parent->objToMMShape())
                        around = owner;
                viewUpdateTool(around->rect().adjusted(-48, -48, 48, 48));
                m_tool->setHoveredObject(nullptr);
            }
        }
        // Must run inside this block, while the rollback object still holds the narrow repaint
        // flag.
        repaintChanged();
    }
    QWidget::leaveEvent(e);
}

// ---- wheel ----------------------------------------------------------------------------

void MdiView::wheelEvent(QWheelEvent* e)
{
    if (!m_page || !m_tool || m_tool->m_rightDown)
        return;
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (mods == Qt::ControlModifier || e->buttons() == Qt::RightButton) {
        e->accept();
        // The angle comes in eighths of a degree, so a usual wheel notch of 120 gives 15, used as
        // 15 percent points. Small deltas between -7 and 7 give 0 and are dropped.
        const int g = e->angleDelta().y() / 8;
        if (g == 0)
            return;
        const int f = qRound(m_page->zoomFactor() * 100);
        // Zooming stops at 10 and 400 percent, but from either limit the way back stays open.
        if ((f <= 10 && g < 0) || (f >= 400 && g > 0))
            return;
        // The limit is in KB, as checkMemory stores it. From 100 percent one notch leads to 115,
        // above 110, so the warning appears if memory is high. It does not stop the zoom.
        if (g > 0 && f + g > 110 && UnitUtil::s_usedMemory > 1000000)
            CustomMsgBox::showInformation(this, QStringLiteral("Ramiflow"),
                                          tr("It is detected that the program memory usage is too high. To prevent "
                                             "file abnormalities, please restart the software."),
                                          0x400);
        zoomAtCursor(g, false);
        return;
    }
    if (mods == Qt::ShiftModifier) {
        // A Qt slider takes a wheel turn with Shift as a page step, so the copy carries Alt
        // instead. sendEvent returns after delivery, which makes an event on the stack sufficient.
        QWheelEvent copy(e->position(), e->globalPosition(), e->pixelDelta(), e->angleDelta(), e->buttons(),
                         Qt::AltModifier, e->phase(), e->inverted(), e->source());
        const bool r = QCoreApplication::sendEvent(horizontalScrollBar(), &copy);
        e->setAccepted(r);
        return;
    }
    e->accept();
    // The base class gets the event twice, so one notch scrolls twice the usual distance.
    QGraphicsView::wheelEvent(e);
    QGraphicsView::wheelEvent(e);
}

// ---- keys --------------------------------------------------------------------------------

void MdiView::deleteSelectionOrIdeas()
{
    // The idea panel is considered only on full screen with nothing selected. In the other cases
    // the Delete command runs.
    if (!isViewFullScreen() || m_selection) {
        runCommand(QStringLiteral("Delete"));
        return;
    }
    if (m_ideaPanel && m_ideaPanel->isVisible())
        if (auto* panel = qobject_cast<IdeaPanel*>(m_ideaPanel.data()))
            panel->deleteSelectedIdeas();
}

void MdiView::keyPressEvent(QKeyEvent* e)
{
    if (!m_document || !m_page || !m_tool)
        return;
    const int key = e->key();
    const unsigned m = modelModifiers();
    // During an operation the editing keys are off: Ctrl and Shift reach the tool, and Escape ends
    // the operation.
    if (m_tool->isToolOperating()) {
        if (key == Qt::Key_Control || key == Qt::Key_Shift)
            m_tool->keyPress(key, 0);
        if (key == Qt::Key_Escape)
            escKeyPressHandle();
        QGraphicsView::keyReleaseEvent(e);
        return;
    }
    // Joins the application's state with that of the event, so a modifier known to just one of
    // them still counts. Meta is treated like Ctrl below.
    const Qt::KeyboardModifiers qm = QGuiApplication::keyboardModifiers() | e->modifiers();
    const bool ctrl = qm & (Qt::ControlModifier | Qt::MetaModifier);
    const bool alt = qm & Qt::AltModifier;
    const bool shift = qm & Qt::ShiftModifier;
    const bool editing = isEditting();

    // In the home-market pack these Alt keys are window shortcuts of full-screen mode.
    if (alt && JXVersion::s_langPackingID != 4 && !editing) {
        if (key == Qt::Key_A) {
            selectAllShapes(100);
        } else if (key == Qt::Key_D) {
            if (m_frame)
                m_frame->commands<ViewCommands>()->showOrHideBranch();
        } else if ((key == Qt::Key_Enter) && (e->modifiers() & Qt::KeypadModifier)) {
            insertCallout();
            DataFormat::data_event2("Home", "Topic", "Callout", 0);
        } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            // Digits 1 to 9 become levels 0 to 8, and 0 stands for the tenth, 9.
            const int index = key == Qt::Key_0 ? 9 : key - Qt::Key_1;
            // Another digit is ignored while an operation is marked as running.
            // copyOrPasteFinished follows 30 ms later through the timer.
            if (!m_operationInProgress) {
                m_operationInProgress = true;
                expandLevelChanged(index);
                QTimer::singleShot(30, this, &MdiView::copyOrPasteFinished);
            }
        }
    }

    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int sign = key == Qt::Key_PageUp ? -1 : 1;
        // Without Ctrl or Alt the view scrolls vertically and the key ends here. With one of them
        // it scrolls sideways by a page and goes on through the rest of the method.
        if (!ctrl && !alt) {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + sign * verticalScrollBar()->pageStep());
            return;
        }
        horizontalScrollBar()->setValue(horizontalScrollBar()->value()
                                        + sign * horizontalScrollBar()->pageStep());
        break;
    }
    case Qt::Key_Delete:
        runReportedRepaintStep([this, shift] {
            if (shift) {
                // Shift+Delete is handled here only while its shortcut has not been changed by the
                // user. After a change this key combination does nothing at this point.
                if (!GCustomShortcut::instance()->deleteSelectKeyChanged())
                    runCommand(QStringLiteral("DeleteSelect"));
            } else {
                deleteSelectionOrIdeas();
            }
            repaintChanged();
        });
        break;
    case Qt::Key_Space:
        m_tool->keyPress(Qt::Key_Space, m);
        break;
    case Qt::Key_Escape:
        escKeyPressHandle();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter adds a sibling topic after the selected one (before it with Shift).
        if (!editing && !ctrl && !alt && m_selection) {
            runCommand(shift ? QStringLiteral("AddTopicBefore") : QStringLiteral("AddTopic"));
            // Returns at once, so the key cannot also start editing or reach the base class.
            return;
        }
        break;
    default:
        break;
    }

    // A printable character on a selected topic starts editing with it.
    if (!ctrl && !alt && !editing && m_selection) {
        keyCharStartEditing(key, e->text());
        // The key has been used to open the editor, so it must not be handled a second time below.
        if (isEditting())
            return;
    }
    if (ctrl && !alt && !shift)
        insertPriorityMark(key);
    QGraphicsView::keyPressEvent(e);
}

void MdiView::keyReleaseEvent(QKeyEvent* e)
{
    if (!m_tool)
        return;
    const int key = e->key();
    const unsigned m = modelModifiers();
    if (key == Qt::Key_Escape)
        m_pressFlag = false;
    // During an operation only Ctrl and Shift releases are passed on, matching what keyPressEvent
    // passes. Otherwise Space and Alt are reported too.
    if (m_tool->isToolOperating()) {
        if (key == Qt::Key_Control || key == Qt::Key_Shift)
            m_tool->keyRelease(key, m);
    } else if (key == Qt::Key_Space || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) {
        // A held space repeats press/release pairs under X11; only the real release counts.
        if (!(key == Qt::Key_Space && e->isAutoRepeat()))
            m_tool->keyRelease(key, m);
    }
    QGraphicsView::keyReleaseEvent(e);
}

// ---- space key machine (fed by the view's key filter, MdiViewEditorKeys.cpp) ---------------

bool MdiView::isSpaceHeld() const
{
    return m_tool && m_tool->m_spacePressed;
}

// Handles a press of the space key, including the repeats of a held one. The clock restarts each
// time, so it measures from the latest press. The first press marks the key as held and starts the
// timer for spaceDownTimeout; with a modifier only the clock is touched.
void MdiView::spaceShortcutOverride(bool modifierHeld)
{
    g_spacePress.restart();
    if (modifierHeld || !m_tool)
        return;
    if (!m_tool->m_spacePressed && m_spaceDownTimer) {
        m_tool->m_spacePressed = true;
        // The first wait is long, to outlast the usual pause before the keyboard begins to repeat.
        // spaceDownTimeout then goes over to short waits.
        m_spaceDownTimer->start(505);
        if (!m_selection)
            setToolCursor(m_tool->cursorAt(m_tool->lastMousePt(), 0));
    }
    // Two counters with different uses: this one separates a tap from a hold at the release, while
    // m_spaceCount shows spaceDownTimeout whether presses are still coming in.
    ++g_spacePressCount;
    ++m_tool->m_spaceCount;
}

void MdiView::spaceReleased()
{
    if (!m_tool)
        return;
    // A clock that was not started gives a large value, so the release cannot pass for a tap.
    const qint64 ms = g_spacePress.isValid() ? g_spacePress.elapsed() : 1000000;
    // A release 120 ms after a single press is a tap and starts editing. After a hold the time
    // since the last repeat may be short too, but the count is then 2 or more, so nothing is
    // opened.
    if (ms < 200 && g_spacePressCount < 2) {
        spaceStartEditing();
        g_spacePressCount = 0;
        m_tool->m_spaceCount = 0;
        m_tool->m_spacePressed = false;
        setToolCursor(m_tool->cursorAt(m_tool->lastMousePt(), 0));
        stopSpaceDownTime();
    } else {
        if (ms > 550)
            ++g_spacePressCount;
        // After a hold m_spacePressed is left set here; spaceDownTimeout clears it once no more
        // presses arrive.
        setToolCursor(m_tool->cursorAt(m_tool->lastMousePt(), 0));
    }
    g_spacePress.restart();
}

// Undoes one state after another: drawing or laser mode, otherwise full screen or brainstorming,
// then the picture preview, then text editing or the drop preview. Some branches return early, and
// the others end in the common finish and full repaint at the bottom.
void MdiView::escKeyPressHandle()
{
    if (!m_page || !m_tool)
        return;
    if (m_tool->isDrawingTrace() || m_tool->mode() == JXTool::ModeLaser) {
        m_tool->m_traceState = 0;
        setActiveTool(JXTool::eSelect);
        setToolCursor(1);
        // The first entry of the trace menu is checked so that the menu agrees with the select
        // tool just set.
        if (CustomRClickMenu* trace = traceMenu(); trace && !trace->actions().isEmpty())
            trace->actions().first()->setChecked(true);
    } else {
        // Leaves full-screen or brainstorming mode (nothing in the normal view).
        closeBrainstorming();
    }
    // Read after the tool may have been switched above, so the branches below see the new mode.
    const int mode = m_tool->mode();
    if (m_preview && m_preview->isVisible()) {
        PreviewImageLabel* p = m_preview;
        // The member is cleared before the label is hidden, so code that runs during the hiding
        // finds no preview. deleteLater lets pending events of the label finish first.
        m_preview = nullptr;
        p->hide();
        p->deleteLater();
    }
    clearRelationship();
    if (m_editText && isEditting()) {
        if (mode != JXTool::ModeSelect) {
            setActiveTool(JXTool::eSelect);
        } else {
            // The owner is fetched before endEditing, which may take the edited text away.
            // Selecting it afterwards leaves the topic selected when its editor closes.
            JXItem* owner = m_editText->owner();
            endEditing();
            m_tool->selectObject(owner, true);
        }
    } else if (!m_page->actSlidePage()) {
        // With a selection and no text under edit, leaving the drop preview returns to the select
        // tool and goes on to the common finish.
        if (!m_editText && m_selection && mode == JXTool::ModeDropPreview) {
            setActiveTool(JXTool::eSelect);
            setToolCursor(m_tool->cursorAt(m_lastMousePagePt, 0));
        } else if (mode == JXTool::ModeDropPreview && !m_pressFlag) {
            m_tool->finishOperation(QPointF(0, 0), 0);
            return;
        } else {
            // With nothing special to cancel, only the cursor and the press flag are reset. The
            // return spares the full repaint.
            setToolCursor(m_tool->cursorAt(m_lastMousePagePt, 0));
            m_pressFlag = false;
            return;
        }
    } else if (SlidesForCanvas* slides = m_frame ? m_frame->get<SlidesForCanvas>() : nullptr) {
        slides->setSlideTitleShow(false, nullptr);
    }
    m_tool->finishOperation(QPointF(0, 0), 0);
    viewUpdateClient(true);
    repaintChanged();
}

// ---- space key ---------------------------------------------------------------------------

void MdiView::spaceDownTimeout()
{
    // Finds out when a held space key has been let go. Each run sets m_spaceCount to 0, and
    // repeats of the key raise it again. If a later run still finds 0, no press came in between,
    // so the key counts as released and the timer stops.
    if (!m_tool || !m_spaceDownTimer)
        return;
    // An interval above 80 means the first long wait or the wait for the mouse button. While the
    // left button is down the check is put off by 200 ms, so panning with the space key is not cut
    // short; after that the interval drops to 50.
    if (m_spaceDownTimer->interval() > 80 || m_tool->m_leftDown) {
        if (m_tool->m_leftDown) {
            m_spaceDownTimer->start(200);
            return;
        }
        m_spaceDownTimer->start(50);
    }
    if (m_tool->m_spaceCount == 0 && !m_tool->m_leftDown) {
        if (m_tool->m_spacePressed) {
            g_spacePressCount = 0;
            m_tool->m_spacePressed = false;
            setToolCursor(m_tool->cursorAt(m_tool->lastMousePt(), 0));
        }
        stopSpaceDownTime();
    }
    m_tool->m_spaceCount = 0;
}

void MdiView::stopSpaceDownTime()
{
    if (m_spaceDownTimer && m_spaceDownTimer->isActive())
        m_spaceDownTimer->stop();
}

// Acts on a tap of the space key. An open preview is only closed, so the key works as a toggle; a
// selected picture goes to its preview or formula editor, and in the remaining cases the select
// tool starts editing.
void MdiView::spaceStartEditing()
{
    if (m_preview && m_preview->isVisible()) {
        PreviewImageLabel* p = m_preview;
        m_preview = nullptr;
        p->hide();
        p->deleteLater();
        return;
    }
    if (!m_tool || m_tool->isToolOperating())
        return;
    JXOpeObject* sel = m_selection;
    if (sel && sel->type() == JXKind::Picture) {
        prevPictureOrEditFormula(dynamic_cast<JXImage*>(sel));
        return;
    }
    if (auto* t = selectTool())
        t->spaceStartEditing(0);
}

void MdiView::shiftSpaceStartEditing()
{
    if (m_tool && !m_tool->isToolOperating())
        if (auto* t = selectTool())
            t->spaceStartEditing(0x200);
}

// ---- edge scrolling ------------------------------------------------------------------------

double MdiView::edgeScrollStep(double d, double base, double farFactor, double nearExtra, double s)
{
    const double step = d < 50 * s ? std::min(6 * s, base) : std::max(nearExtra + base, (d - 50 * s) * farFactor);
    return std::max(s, std::min(step, 10 * s));
}

void MdiView::autoScrollAtEdge()
{
    if (!m_tool || !scene())
        return;
    // Text editing counts as an operation of its own here, whatever the tool reports.
    const int kind = isEditting() ? 2 : m_tool->opeKind();
    if (kind == JXTool::OpeSpacePan || m_tool->isDragging())
        return;
    // Scrolling needs a held left button, except for a drag coming from outside, whose button the
    // tool does not see.
    if (!m_tool->m_leftDown && kind != JXTool::OpeExternalDrag)
        return;
    // Taken from the global cursor, not from an event, so scrolling can go on while the pointer
    // rests.
    const QPoint c = viewport()->mapFromGlobal(QCursor::pos());
    const int W = viewport()->width(), H = viewport()->height();
    const double s = UnitUtil::dpiScale();
    // Positive values mean the pointer is in the edge zone or beyond it. At scale 1 in a viewport
    // 1000 wide, x = 990 gives dr = 18 and x = -20 gives dl = 30. The zones at the right and
    // bottom are wider than those at the left and top.
    const double dl = 10 * s - c.x(), dr = c.x() - (W - 28 * s);
    const double dt = 10 * s - c.y(), db = c.y() - (H - 28 * s);
    const QSizeF ss = scene()->sceneRect().size();
    // The size is a divisor below, so an empty one is replaced by a common screen size.
    const QSize screen = UnitUtil::s_screenSize.isEmpty() ? QSize(1920, 1080) : UnitUtil::s_screenSize;
    auto stepFor = [s](double d, double base, double farFactor, double nearExtra) {
        return edgeScrollStep(d, base, farFactor, nearExtra, s);
    };
    QScrollBar* hb = horizontalScrollBar();
    if (hb->isVisible()) {
        const double SW = screen.width();
        // Larger scenes scroll faster. With a viewport and screen 1920 wide, a scene of 3840 and a
        // scroll maximum of 1920, base is 2.2 * 2 + 0.3 + 0.3 = 5.
        const double base = (W * 2.2 / SW) * (ss.width() / SW) + (hb->maximum() / SW) * 0.3 + 0.3;
        if (dl > 0)
            hb->setValue(hb->value() - qRound(stepFor(dl, base, 0.15, 0.5 * s)));
        else if (dr > 0)
            hb->setValue(hb->value() + qRound(stepFor(dr, base, 0.15, 0)));
    }
    QScrollBar* vb = verticalScrollBar();
    if (vb->isVisible()) {
        const double SH = screen.height();
        const double base = (H * 1.5 / SH) * (ss.height() / SH) + (vb->maximum() / SH) * 0.3 + 0.3;
        if (dt > 0)
            vb->setValue(vb->value() - qRound(stepFor(dt, base, 0.2, 0)));
        else if (db > 0)
            vb->setValue(vb->value() + qRound(stepFor(db, base, 0.2, 0)));
    }
    // The page has moved under a pointer that may be at rest, so the tool is told the new page
    // position. Otherwise the dragged object or selection would lag behind the scrolling.
    if (dl > 0 || dr > 0 || dt > 0 || db > 0)
        m_tool->mouseMove(eventPagePoint(c), 0);
}

void MdiView::showCanvasContextMenu(QPointF pagePoint, int modifiers)
{
    JXTool* tool = m_tool;
    if (!tool)
        return;
    const unsigned mods = unsigned(modifiers);
    // Editing takes precedence over the state the tool reports, and the branch below then ends it.
    const int state = isEditting() ? JXTool::MouseEditing : tool->mouseState();
    if (state == JXTool::MouseIdle) {
        // The wheel zooms with a held right button; the release ends that.
        tool->clearRightMouseStatus();
        return;
    }
    // Gives the tool its release in a fixed order: the right-button state and hot object go first,
    // and the cursor is worked out last, from the state the release leaves behind.
    auto releaseToTool = [&] {
        tool->clearRightMouseStatus();
        tool->setHotObject(nullptr);
        tool->mouseRelease(pagePoint, mods);
        setToolCursor(tool->cursorAt(pagePoint, mods));
    };

    // The branches go from special to general, and the first match wins. A running mode or
    // operation therefore uses up the right click, and the context menu appears only when none is
    // active.
    if (tool->mode() == JXTool::ModePencil) {
        releaseToTool();
        onViewEvent(JXViewEvent::MiniToolbarRefresh, NOPOS, NOPOS);
    } else if (m_formatPainterSource || tool->kind() == JXTool::ModeFormatPainter) {
        // The right button ends the format painter.
        m_formatPainterSource = nullptr;
        setActiveTool(0);
        releaseToTool();
    } else if (tool->isDrawingTrace()) {
        tool->clearRightMouseStatus();
        tool->setHotObject(nullptr);
        if (CustomRClickMenu* trace = traceMenu())
            trace->exec(QCursor::pos());
    } else if (tool->isToolOperating() || tool->kind() == JXTool::ModeRelationship) {
        // A right click cancels the running operation: the tool is switched first and then gets
        // the release that ends it.
        setActiveTool(0);
        tool->mouseRelease(pagePoint, mods);
        viewUpdateClient(true);
    } else if (state != JXTool::MouseOnObject && state != JXTool::MouseOnPage) {
        // The pointer is on neither an object nor the page, so no menu opens. A click during
        // editing just closes the editor.
        tool->clearRightMouseStatus();
        if (state == JXTool::MouseEditing)
            endEditing();
    } else if (CanvasMenus* menus = m_frame ? m_frame->commands<CanvasMenus>() : nullptr) {
        menus->execContextMenu(pagePoint);
    } else {
        tool->clearRightMouseStatus();
    }
    // Collects the repaints of the branches above in one place; the idle case has already
    // returned.
    repaintChanged();
}

// ---- drops: the import side handles them ---------------------------------------

QString MdiView::s_libraryDragContent;
// Both strings are static, so the views share one set of library drag data.
QString MdiView::s_libraryDragName;

// Null without a frame or when the frame has no drop handler. The methods below ask for it on each
// call and fall back to the base class, do nothing or return a neutral value.
DropsForCanvas* MdiView::drops() const
{
    return m_frame ? m_frame->get<DropsForCanvas>() : nullptr;
}

void MdiView::dragEnterEvent(QDragEnterEvent* e)
{
    // The base handler goes along as a callback, so the import side can choose whether it runs. It
    // holds the raw event pointer and must be called before this method returns, not stored.
    if (DropsForCanvas* drops = this->drops())
        drops->dragEnter(*this, e, [this, e] { QGraphicsView::dragEnterEvent(e); });
    else
        QGraphicsView::dragEnterEvent(e);
}

void MdiView::dragMoveEvent(QDragMoveEvent* e)
{
    if (DropsForCanvas* drops = this->drops())
        drops->dragMove(*this, e, [this, e] { QGraphicsView::dragMoveEvent(e); });
    else
        QGraphicsView::dragMoveEvent(e);
}

void MdiView::dragLeaveEvent(QDragLeaveEvent* e)
{
    if (DropsForCanvas* drops = this->drops())
        drops->dragLeave(*this);
    // Runs in either case, since dragLeave is given no callback to call the base class with.
    QGraphicsView::dragLeaveEvent(e);
}

void MdiView::dropEvent(QDropEvent* e)
{
    dropFrom(e, e->source());
}

// Takes the source apart from the event, so a caller can hand on a drop and name a different
// origin. dropEvent passes the event's own source.
void MdiView::dropFrom(QDropEvent* e, const QObject* source)
{
    if (DropsForCanvas* drops = this->drops())
        drops->drop(*this, e, source, [this, e] { QGraphicsView::dropEvent(e); });
    else
        QGraphicsView::dropEvent(e);
}

// False when there is no idea panel, as qobject_cast gives null for a null pointer.
bool MdiView::isOwnIdeaDrag(const QObject* source) const
{
    const auto* panel = qobject_cast<const IdeaPanel*>(m_ideaPanel.data());
    return panel && panel->isOwnCardDrag(source);
}

void MdiView::handleUrlDrop(QDropEvent* e)
{
    if (DropsForCanvas* drops = this->drops())
        drops->handleUrlDrop(*this, e);
}

void MdiView::dragMenuTriggered(QAction* act)
{
    if (DropsForCanvas* drops = this->drops())
        drops->dropMenuTriggered(*this, act);
}

void MdiView::dragOprationHandle(QStringList paths, JXMMShape* curShape, int opeType)
{
    if (DropsForCanvas* drops = this->drops())
        drops->runDropOperation(*this, paths, curShape, opeType);
}

void MdiView::clearDropPreview()
{
    if (DropsForCanvas* drops = this->drops())
        drops->clearDropPreview(*this);
}

// Without a drop handler the picture comes back unchanged, so insertion goes on without the check.
QPixmap MdiView::checkInsertPicture(QPixmap picture)
{
    DropsForCanvas* drops = this->drops();
    return drops ? drops->checkInsertPicture(*this, picture) : picture;
}

CustomRClickMenu* MdiView::dropMenu() const
{
    DropsForCanvas* drops = this->drops();
    return drops ? drops->dropMenu() : nullptr;
}

QString MdiView::droppedText() const
{
    DropsForCanvas* drops = this->drops();
    return drops ? drops->droppedText() : QString();
}

// Without a drop handler this is the page origin, which a caller cannot tell from a real drag at
// that point.
QPointF MdiView::dragPagePosition() const
{
    DropsForCanvas* drops = this->drops();
    return drops ? drops->dragPagePosition() : QPointF();
}
