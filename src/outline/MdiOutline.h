#pragma once
// The outline's one-tab document strip: the outlined document's icon, name,
// lock and unsaved dot. Paint only; it takes no clicks.
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "MdiTitle.h"

class JXDocument;
class Line;

class MdiOutline : public QWidget
{
    Q_OBJECT
public:
    MdiOutline(QWidget* mainWindow, QWidget* parent);
    ~MdiOutline() override;

    void addDocumentTab(JXDocument* document);
    void applyTheme();
    const QList<MdiButton*>& tabs() const { return m_tabs; }
    // The tab width for a title of the given width, locked or not.
    static int tabWidth(int titleWidth, bool locked, int lockWidth, double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clearTabs();
    void layoutTabs();

    void documentGone(QObject* document);

    QPointer<QWidget> m_mainWindow;
    QList<MdiButton*> m_tabs;
    QList<QMetaObject::Connection> m_documentWatch;
    QPixmap m_dotPix;
    QPixmap m_docPix;
    QPixmap m_lockPix;
    Line* m_line = nullptr;
};
