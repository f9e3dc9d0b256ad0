#pragma once
// Drops on the canvas: drags from the clip-art library, the idea panel and
// other programs. A drag shows a live preview that the model's tool moves; a
// drop commits it or is classified and turned into a drop operation (each
// one undo step), directly or through the drop menu.
#include <QPointer>
#include <QSize>

#include "AppFrame.h"
#include "DropsForCanvas.h"

class JXImage;
class JXMultiSel;

class CanvasDropHandler : public FrameCommands, public DropsForCanvas
{
    Q_OBJECT
public:
    using Provided = Provides<DropsForCanvas>;
    explicit CanvasDropHandler(AppFrame& frame) : FrameCommands(frame) {}

    // What the lines of a text drop hold.
    struct DropKinds
    {
        bool document = false;  // a map document to open or import
        bool picture = false;   // a picture file
        bool web = false;       // a web address (or the drag carried HTML)
        bool plain = true;      // no line was an address
    };
    static DropKinds classifyDroppedLines(const QStringList& lines, bool hasHtml);
    // Suggested size of a large picture: about 720 x 720 pixels, aspect kept, no side below 8.
    static QSize suggestedPictureSize(const QSize& size);

    void dragEnter(MdiView& view, QDragEnterEvent* event, const std::function<void()>& viewHandling) override;
    void dragMove(MdiView& view, QDragMoveEvent* event, const std::function<void()>& viewHandling) override;
    void dragLeave(MdiView& view) override;
    void drop(MdiView& view, QDropEvent* event, const QObject* source,
              const std::function<void()>& viewHandling) override;
    void handleUrlDrop(MdiView& view, QDropEvent* event) override;
    void dropMenuTriggered(MdiView& view, QAction* act) override;
    void runDropOperation(MdiView& view, const QStringList& paths, JXMMShape* curShape, int opeType) override;
    void clearDropPreview(MdiView& view) override;
    QPixmap checkInsertPicture(MdiView& view, QPixmap picture) override;
    QString droppedText() const override { return m_droppedText; }
    QPointF dragPagePosition() const override { return m_dragPos; }
    CustomRClickMenu* dropMenu() const override;

private:
    void dropOpenDocuments(MdiView& view, const QStringList& paths);
    void dropTextTopics(MdiView& view, const QStringList& lines, JXMMShape* curShape,
                        const QVector<JXMMShape*>& targets);
    void dropPagePictures(MdiView& view, const QStringList& paths);
    bool dropTopicPictures(MdiView& view, const QStringList& paths, JXMMShape* curShape,
                           const QVector<JXMMShape*>& targets);
    void dropLinks(MdiView& view, const QStringList& paths, JXMMShape* curShape, const QVector<JXMMShape*>& targets,
                   bool attachments);
    void closeDropRecord(MdiView& view, const QVector<JXMMShape*>& targets);
    // Forgets the multi-selection a drag made to hold its preview.
    void releaseDropSelection(MdiView& view);

    JXMultiSel* m_dropSelection = nullptr;
    QString m_droppedText;
    bool m_ideaDropFromPanel = false;
    QPointF m_dragPos;
    // Made on the first menu drop, a child of the view it was shown on.
    QPointer<CustomRClickMenu> m_dropMenu;
};
