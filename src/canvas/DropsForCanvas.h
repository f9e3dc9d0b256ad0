#pragma once
// What the canvas asks of the import side when something is dragged onto
// it: the live preview of the drag, the drop, the drop menu and the drop
// operations (documents opened or imported, topics from text, pictures on
// the page or in topics, hyperlinks and attachments), and the size check
// of inserted pictures.
#include <QPixmap>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>

class CustomRClickMenu;
class JXMMShape;
class MdiView;
class QAction;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QObject;

class DropsForCanvas
{
public:
    virtual ~DropsForCanvas() = default;
    // The view's drag events; viewHandling runs the view's base handling
    // (the scene's) where the drag takes it.
    virtual void dragEnter(MdiView& view, QDragEnterEvent* event, const std::function<void()>& viewHandling) = 0;
    virtual void dragMove(MdiView& view, QDragMoveEvent* event, const std::function<void()>& viewHandling) = 0;
    // The view's base handling follows.
    virtual void dragLeave(MdiView& view) = 0;
    // A drop of a drag started by source.
    virtual void drop(MdiView& view, QDropEvent* event, const QObject* source,
                      const std::function<void()>& viewHandling) = 0;
    // Classifies the dropped text: a drop operation, or the drop menu.
    virtual void handleUrlDrop(MdiView& view, QDropEvent* event) = 0;
    // An entry of the drop menu was chosen.
    virtual void dropMenuTriggered(MdiView& view, QAction* act) = 0;
    // Drop operation opeType on the paths (0 open or import documents, 1 topics
    // from text, 2 pictures on the page, 3 pictures in topics, 4 hyperlinks,
    // 5 attachments); curShape: the topic dropped on, else the previewed topics.
    virtual void runDropOperation(MdiView& view, const QStringList& paths, JXMMShape* curShape, int opeType) = 0;
    virtual void clearDropPreview(MdiView& view) = 0;
    // A picture about to be inserted, compressed when the user wants it; null: nothing is inserted.
    virtual QPixmap checkInsertPicture(MdiView& view, QPixmap picture) = 0;
    // The last text drop, the last drag position (page units), the drop menu (null before the first).
    virtual QString droppedText() const = 0;
    virtual QPointF dragPagePosition() const = 0;
    virtual CustomRClickMenu* dropMenu() const = 0;
};
