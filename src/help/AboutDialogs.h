#pragma once
#include "CustomDialog.h"

class LinkLabel;
class QLabel;
class QToolButton;

// The frame both About dialogs share: a white page with logo, version and links.
class AboutDialogBase : public CustomDialog
{
    Q_OBJECT
public:
    explicit AboutDialogBase(QWidget* parent);

    QLabel* versionLabel() const { return m_version; }
    QLabel* copyrightLabel() const { return m_copyright; }

    // A picture of the skin folder scaled into box (null when missing).
    static QPixmap skinPicture(const QString& file, const QSize& box);
    // A link label: rich text, opened in the browser.
    static QLabel* linkLabel(const QString& url, const QString& text, QWidget* parent);
    // K × s × s: the least width of the version line.
    static int versionWidth();

protected:
    void showEvent(QShowEvent* event) override;
    QLabel* m_version = nullptr;
    QLabel* m_copyright = nullptr;
};

// The home-market edition's About dialog.
class HomeAboutHalvexDlg : public AboutDialogBase
{
    Q_OBJECT
public:
    explicit HomeAboutHalvexDlg(QWidget* parent = nullptr);

    LinkLabel* logo() const { return m_logo; }
    // The partner edition's buttons (empty otherwise).
    QList<QToolButton*> partnerButtons() const { return m_partnerButtons; }
    // Releases of the logo since the last product-id box (process-wide).
    static int s_logoClicks;

private:
    void logoReleased();
    LinkLabel* m_logo = nullptr;
    QList<QToolButton*> m_partnerButtons;
};

// The international edition's About dialog.
class OverseasAboutHalvexDlg : public AboutDialogBase
{
    Q_OBJECT
public:
    explicit OverseasAboutHalvexDlg(QWidget* parent = nullptr);
};
