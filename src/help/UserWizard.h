#pragma once
// Guided tours over a darkened picture of the main window: one bright
// rectangle per step, a small panel with the step's text, Previous, Next, Exit.
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "CustomDialog.h"

class AppFrame;
class QLabel;
class QListWidget;

struct UserWizardStep
{
    QPointer<QWidget> target;
    // 1: press the target button; 3: select the map's central topic.
    int kind = 1;
    QString text;
    // The ribbon page brought forward for a kind-1 step; -1 none.
    int ribbonPage = -1;
};

struct UserWizardTour
{
    QString name;
    QList<UserWizardStep> steps;
};

// The three tours of the main window.
QList<UserWizardTour> userWizardTours(AppFrame& frame);

class HoverButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
signals:
    void onHover();
    void onLeave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// A button with a disc that grows while hovered.
class RoundButton : public HoverButton
{
    Q_OBJECT
public:
    explicit RoundButton(const QString& text, QWidget* parent = nullptr);
    int radius() const { return m_radius; }

public slots:
    void asi_bgrad();
    void aso_bgrad();
    void hover();
    void leave();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_radius = 0;
    int m_step = 2;
    int m_interval = 15;
    QTimer m_grow;
    QTimer m_shrink;
};

class UserWizardFloatWidget : public CustomDialog
{
    Q_OBJECT
public:
    explicit UserWizardFloatWidget(QWidget* overlay);
    QLabel* label() const { return m_label; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }

signals:
    void prevWizard();
    void nextWizard();
    void exit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
};

// The overlay of one tour over the main window.
class UserWizardBackPixmap : public QWidget
{
    Q_OBJECT
public:
    UserWizardBackPixmap(AppFrame& frame, QWidget* mainWindow, const UserWizardTour& tour);

    int stepIndex() const { return m_index; }
    QRect brightRect() const { return m_bright; }
    UserWizardFloatWidget* panel() const { return m_panel; }
    // Where the panel goes for a bright rectangle, in overlay coordinates.
    QPoint panelPosition(const QRect& bright) const;
    // The rectangle the current step moves to.
    QRect stepRect() const;

public slots:
    void previewWizard();
    void nextWizard();
    void changeMainMenuIndex();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Tab steps through the tour instead of moving the focus.
    bool focusNextPrevChild(bool) override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showStep();
    void refit();
    void placePanel();
    AppFrame& m_frame;
    QPointer<QWidget> m_main;
    UserWizardTour m_tour;
    int m_index = 0;
    QRect m_bright;
    bool m_hover = false;
    QPixmap m_screenshot;
    UserWizardFloatWidget* m_panel = nullptr;
};

// The list of tours; a press on a row starts that tour.
class UserWizardDisplayDialog : public CustomDialog
{
    Q_OBJECT
public:
    UserWizardDisplayDialog(QWidget* parent, const QList<UserWizardTour>& tours);
    QListWidget* list() const { return m_list; }
    // Alternating row colours of the current skin.
    void recolour();

signals:
    void wizardClick(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_list = nullptr;
};
