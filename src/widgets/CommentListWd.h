#pragma once
#include <QListWidget>

// The list of comments of a topic.
class CommentListWd : public QListWidget
{
    Q_OBJECT
public:
    explicit CommentListWd(QWidget* parent = nullptr);

signals:
    void listFocus();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
