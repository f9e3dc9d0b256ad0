#pragma once
// A titled group of controls on a ribbon page: large buttons take the full
// height, small buttons and small widgets stack three to a column.
#include <QHash>
#include <QIcon>
#include <QLayout>
#include <QToolButton>
#include <QWidget>

class QMenu;

namespace Qtitan {

class RibbonButton;
class RibbonPage;

class RibbonGroupLayout : public QLayout
{
    Q_OBJECT
public:
    enum Kind { Large, Small, Separator };
    explicit RibbonGroupLayout(QWidget* parent = nullptr);
    ~RibbonGroupLayout() override;

    void insertWidget(int index, QWidget* w, Kind kind);
    int indexOf(QWidget* w) const;
    Kind kindAt(int index) const;
    void setCentering(bool on) { m_centering = on; invalidate(); }
    bool centering() const { return m_centering; }

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;

private:
    struct Entry { QLayoutItem* item; Kind kind; };
    int doLayout(const QRect& r, bool apply) const;
    QList<Entry> m_items;
    bool m_centering = false;
};

class RibbonGroup : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    explicit RibbonGroup(QWidget* parent = nullptr);
    RibbonGroup(RibbonPage* page, const QString& title);
    ~RibbonGroup() override;

    RibbonPage* ribbonPage() const;
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QIcon icon() const { return m_icon; }
    void setIcon(const QIcon& icon);

    void setControlsCentering(bool controlsCentering = true);
    bool isControlsCentering() const;

    // Places an action as a button and returns the button. The last argument
    // is the icon's path in its normal-size light folder ("image32").
    RibbonButton* addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu = nullptr,
                            QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup,
                            const QString& iconPath = QString());
    RibbonButton* addAction(QAction* action, Qt::ToolButtonStyle style, QMenu* menu, const QString& iconPath);
    QAction* addAction(const QIcon& icon, const QString& text, Qt::ToolButtonStyle style,
                       QMenu* menu = nullptr, QToolButton::ToolButtonPopupMode mode = QToolButton::MenuButtonPopup);
    using QWidget::addAction;
    // Adds any widget: tall ones span the group height, short ones stack.
    QAction* addWidget(QWidget* widget);
    QAction* addSeparator();
    void remove(QWidget* widget);
    void clear();

    RibbonButton* buttonForAction(QAction* action) const;
    QList<QWidget*> controls() const;
    RibbonGroupLayout* groupLayout() const { return m_layout; }

    bool isReduced() const { return m_reduced; }
    static int titleHeight(const QFont& font = QFont());
    static int contentHeight(const QFont& font = QFont());
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void titleChanged(const QString& title);
    void actionTriggered(QAction* action);

protected:
    void actionEvent(QActionEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class RibbonPage;
    void insertControl(QWidget* w, RibbonGroupLayout::Kind kind, QAction* action);
    void setReduced(bool reduced) { m_reduced = reduced; }

    QString m_title;
    QIcon m_icon;
    RibbonGroupLayout* m_layout = nullptr;
    QHash<QAction*, QWidget*> m_widgets;   // action -> its control
    int m_insertHint = -1;                 // slot of the last removed control
    bool m_adding = false;
    bool m_reduced = false;
};

} // namespace Qtitan
