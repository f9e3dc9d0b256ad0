#pragma once
// The share dialog: the share link with Copy Link, the social share buttons
// and (home market) the link's QR code; the invitation to publish to the
// gallery; the embed code of the shared pages. Its tab bar and the QR window.
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "CustomDialog.h"

class QStackedWidget;
class QTextEdit;
class QToolButton;
class QHBoxLayout;
class CoopSharePage;

// One tab of the share dialog's tab bar.
class ShareTabLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ShareTabLabel(const QString& text, QWidget* parent = nullptr);
    bool selected = false;
    bool hovered = false;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

class ShareTabTitle : public QWidget
{
    Q_OBJECT
public:
    explicit ShareTabTitle(QWidget* parent = nullptr);
    void addTab(const QString& text);
    int currentIndex() const { return m_current; }
    const QList<ShareTabLabel*>& labels() const { return m_labels; }

signals:
    void currentChanged(int previous, int current);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<ShareTabLabel*> m_labels;
    int m_current = 0;
    QHBoxLayout* m_layout = nullptr;
};

// Shows one picture (the QR code of the link) in a frameless window.
class RcodeDialog : public CustomDialog
{
    Q_OBJECT
public:
    RcodeDialog(const QPixmap& picture, QWidget* parent = nullptr);
    QLabel* pictureLabel() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};

class ShareDlg : public CustomDialog
{
    Q_OBJECT
public:
    ShareDlg(QWidget* mainWindow, QWidget* parent = nullptr);

    void setShareLink(const QString& link);
    void setShareTitle(const QString& title);
    void setSharePackage(const QString& packageKey, int pageCount);

    QString shareLink() const { return m_shareLink; }
    QString shareTitle() const { return m_title; }
    QString embedCode() const { return m_embedCode; }
    QString packageAddress() const { return m_packageAddress; }
    QString previewAddress() const { return m_previewAddress; }
    QPixmap qrPicture() const { return m_qrPicture; }
    QLabel* qrLabel() const { return m_qrLabel; }
    QWidget* qrFrame() const { return m_qrFrame; }
    ShareTabTitle* tabBar() const { return m_tabBar; }
    QStackedWidget* pages() const { return m_stack; }
    QTextEdit* embedText() const { return m_embedText; }
    QToolButton* copyLinkButton() const { return m_copyLink; }
    QToolButton* copyEmbedButton() const { return m_copyEmbed; }
    QToolButton* publishButton() const { return m_publish; }
    QLabel* galleryLabel() const { return m_gallery; }
    // The page for editing the map together online (position 3).
    CoopSharePage* coopPage() const { return m_coopPage; }
    bool linkCopiedShown() const;
    bool embedCopiedShown() const;
    // The share buttons made for this build, by tool tip order of the row.
    QList<QToolButton*> shareButtons() const;

    // The embed code of a package address for that many pages (800 x 800 each).
    static QString embedCodeFor(const QString& packageAddress, int pageCount, int width = 800, int height = 800);
    // The public bucket of share packages for this build.
    static QString publicBucket();

public slots:
    void weChatBtnClicked();
    void weiboBtnClicked();
    void qqBtnClicked();
    void qZoneBtnClicked();
    void facebookBtnClicked();
    void twitterBtnClicked();
    void pinterestBtnClicked();
    void lineBtnClicked();
    void copyLinkBtnClick();
    void currentTabChanged(int oldIndex, int index);

private:
    void initUi();
    QWidget* makeLinkPage();
    QWidget* makePublishPage();
    QWidget* makeEmbedPage();
    QToolButton* makeShareButton(const char* icon, const char* tip, void (ShareDlg::*slot)());
    QToolButton* makeGreenButton(const QString& text, int minWidth);
    void updateQrCode(const QString& link);
    void updateEmbedCode();
    void hideCopied();
    bool checkShareLink();

    QStackedWidget* m_stack = nullptr;
    QWidget* m_linkPage = nullptr;
    QWidget* m_publishPage = nullptr;
    QWidget* m_embedPage = nullptr;
    QTextEdit* m_embedText = nullptr;
    ShareTabTitle* m_tabBar = nullptr;
    QPointer<QWidget> m_mainWindow;
    QLabel* m_qrLabel = nullptr;
    QWidget* m_qrFrame = nullptr;
    QString m_shareLink;
    QString m_previewAddress;
    QString m_title;
    QString m_embedCode;
    QString m_packageAddress;
    int m_pageCount = 1;
    int m_embedWidth = 800;
    int m_embedHeight = 800;
    QToolButton* m_buttons[10] = {};
    QPixmap m_qrPicture;
    QLabel* m_linkCopiedLabel = nullptr;
    QLabel* m_linkCopiedIcon = nullptr;
    QLabel* m_embedCopiedLabel = nullptr;
    QLabel* m_embedCopiedIcon = nullptr;
    QToolButton* m_copyLink = nullptr;
    QToolButton* m_copyEmbed = nullptr;
    QToolButton* m_publish = nullptr;
    QLabel* m_gallery = nullptr;
    CoopSharePage* m_coopPage = nullptr;
};

// The earlier share dialog with the same social buttons; the program opens ShareDlg.
class ShareDialog : public CustomDialog
{
    Q_OBJECT
public:
    ShareDialog(const QString& link, const QString& htmlLink, const QString& title, const QString& picture,
                QWidget* parent = nullptr);

public slots:
    void openShareLink();
    void openHTMLLink();
    void copyShareLink();
    void copyHTMLLink();
    void reject() override;
    void accept() override;
    void weChatBtnClicked();
    void weiboBtnClicked();
    void qqBtnClicked();
    void qZoneBtnClicked();
    void twitterBtnClicked();
    void facebookBtnClicked();
    void lineBtnClicked();
    void pinterestBtnClicked();
    void googleBtnClicked();
    void linkinBtnClicked();
    void emailBtnClicked();
    void copyLink();
    void copyHTML();

private:
    QString m_link;
    QString m_htmlLink;
    QString m_title;
    QString m_picture;
    QLabel* m_copied = nullptr;
};
