/*
 * Groups widgets into titled sections and lets the owner reach each one by position or by the
 * widget itself. The list m_sections keeps the order, while the current section is remembered as a
 * widget pointer, so currentIndex has to be worked out from it. Requests to close a section leave
 * through closeItem; the libraries page answers them later with removeItem.
 */
#pragma once
// Collapsible column of sections: a title button (icon, name, close button)
// above a scroll area holding the section's widget; only the current
// section's scroll area is shown.
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPushButton>

class CustomLineEdit;
class QHBoxLayout;
class QScrollArea;
class QSpacerItem;
class QToolButton;
class QVBoxLayout;

class JXToolBoxButton : public QPushButton
{
    Q_OBJECT
public:
    explicit JXToolBoxButton(QWidget* parent);

    QToolButton* closeBtn() const { return m_close; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void updateStyle();

signals:
    void closeButton(JXToolBoxButton* button);

public slots:
    void closeButtonClicked();

protected:
    bool event(QEvent* e) override;

private:
    QSpacerItem* m_spacer = nullptr;
    QHBoxLayout* m_layout = nullptr;
    QToolButton* m_close = nullptr;
    int m_themeCode = -1;
};

class JXToolBox : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentChanged)
    Q_PROPERTY(int count READ count)
public:
    explicit JXToolBox(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~JXToolBox() override;

    // The libraries page passes -1 as the index and then treats the new section as the last one,
    // at count() - 1.
    int insertItem(int index, QWidget* widget, const QIcon& icon, const QString& text);
    // The libraries page deletes the widget itself right after this call, so the removal must
    // leave the widget alive.
    void removeItem(int index);
    int indexOf(QWidget* widget) const;
    QWidget* widget(int index) const;
    QWidget* currentWidget() const;
    int currentIndex() const;
    int count() const { return m_sections.size(); }
    JXToolBoxButton* button(int index) const;
    QScrollArea* scrollArea(int index) const;

    virtual void itemInserted(int index);
    virtual void itemRemoved(int index);

signals:
    void currentChanged(int index);
    void closeItem(QWidget* widget);
    void editFinished(QString str, QWidget* w);

public slots:
    // Callers may pass -1: the libraries page does so when it finishes a rebuild with no section
    // open.
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget* widget);
    void buttonClicked();
    void closeButtonClicked(JXToolBoxButton* button);
    void widgetDestroyed(QObject* object);
    void editBtnFinished();

protected:
    void changeEvent(QEvent* e) override;

private:
    struct Section
    {
        JXToolBoxButton* button = nullptr;
        QScrollArea* scroll = nullptr;
        QWidget* widget = nullptr;
    };
    int sectionIndex(const QObject* widget) const;
    void relayout();
    void updateTabs();

    QList<Section> m_sections;
    QVBoxLayout* m_layout = nullptr;
    // A pointer stays valid as a marker when sections before it come or go, where a stored index
    // would shift.
    QWidget* m_current = nullptr;       // widget of the current section
    QWidget* m_editSection = nullptr;   // widget of the section under name edit
    CustomLineEdit* m_nameEdit = nullptr;
};
