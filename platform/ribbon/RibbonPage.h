#pragma once
// One tab of the ribbon: a row of groups. Groups that do not fit collapse,
// from the right, to a button that opens the group in a pop-up.
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QWidget>

namespace Qtitan {

class RibbonBar;
class RibbonButton;
class RibbonGroup;

class RibbonPage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    explicit RibbonPage(QWidget* parent = nullptr);
    RibbonPage(RibbonBar* bar, const QString& title);
    ~RibbonPage() override;

    RibbonBar* ribbonBar() const;
    QString title() const { return m_title; }
    void setTitle(const QString& title);

    RibbonGroup* addGroup(const QString& title);
    RibbonGroup* addGroup(const QIcon& icon, const QString& title);
    RibbonGroup* insertGroup(int index, const QIcon& icon, const QString& title);
    void addGroup(RibbonGroup* group);
    void removeGroup(RibbonGroup* group);
    void clearGroups();
    int groupCount() const { return m_groups.size(); }
    RibbonGroup* getGroup(int index) const;
    int groupIndex(RibbonGroup* group) const;
    QList<RibbonGroup*> groups() const;

    // Shows or hides the page's content while the page keeps its place.
    void setPageVisibleCustom(bool visible);
    bool isPageVisibleCustom() const { return m_customVisible; }

    bool isGroupReduced(RibbonGroup* group) const;
    RibbonButton* reducedButton(RibbonGroup* group) const { return m_reducedButtons.value(group); }
    void popupGroup(RibbonGroup* group);   // shows a collapsed group in its pop-up
    int fullWidth() const;                 // width with every group expanded

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    static int pageHeight(const QFont& font = QFont());

signals:
    void titleChanged(const QString& title);

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    friend class RibbonGroupPopup;
    void relayout();
    void restoreGroup(RibbonGroup* group);
    RibbonButton* ensureReducedButton(RibbonGroup* group);

    QString m_title;
    QList<QPointer<RibbonGroup>> m_groups;
    QHash<RibbonGroup*, RibbonButton*> m_reducedButtons;
    QHash<RibbonGroup*, bool> m_reduced;
    QPointer<QWidget> m_popup;
    bool m_customVisible = true;
    bool m_inLayout = false;
};

} // namespace Qtitan
