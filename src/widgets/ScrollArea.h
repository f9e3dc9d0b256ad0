#pragma once
#include <QScrollArea>

// Frameless scroll area with the skin's scroll bars.
class ScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit ScrollArea(QWidget* parent = nullptr);

    // In the dark skin, take this class's own darker vertical bar.
    bool darkScrollBar = false;

    static QString darkVerticalSheet();

signals:
    void areaFocus();
    void scrollVisible(bool visible);

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshSkin();
};
