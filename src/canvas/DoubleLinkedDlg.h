#pragma once
// The topic-link search pop-up: while a link is typed in a topic's text it
// lists the matching cloud files and topics, or one of its messages (sign in,
// save to the cloud first, load failed, no results). It never takes the focus.
#include <QFrame>
#include <QListWidget>

#include "DLinkedNodeInfo.h"
#include "NkDialog.h"

class AppFrame;
class NkTextEdit;
class QLabel;
class QStackedWidget;
class RotateWgt;

// One row: an icon, the row's text and, when there is one, its path line.
class LinkedItem : public QFrame
{
    Q_OBJECT
public:
    explicit LinkedItem(const DLinkedData& data, QWidget* parent = nullptr);
    const DLinkedData& data() const { return m_data; }
    QString pathText() const;
    bool hasPathLine() const { return m_path != nullptr; }
    bool textElided() const { return m_textElided; }
    bool pathElided() const { return m_pathElided; }
    void updateStyle();
    void updateText();
    // The rows' looks, set once on their list.
    static QString rowStyleSheet();

signals:
    void sigClicked(const btdp::DoubleLinkedData& dLinkedData);

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    DLinkedData m_data;
    QLabel* m_icon = nullptr;
    NkTextEdit* m_text = nullptr;
    QLabel* m_path = nullptr;
    int m_textWidth = 0;
    bool m_textElided = false;
    bool m_pathElided = false;
};

class DoubleLinkedListWgt : public QListWidget
{
    Q_OBJECT
public:
    explicit DoubleLinkedListWgt(QWidget* parent = nullptr);
    void addLinkedItems(const QVector<DLinkedData>& records);
    void clearItems();
    void updateStyle();
    // The row widget at index, made when it was not yet.
    LinkedItem* row(int index);

signals:
    void sigTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData);

public slots:
    void slotTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LinkedItem* makeRow(int index);
    void makeVisibleRows();
};

class DoubleLinkedDlg : public NkDialog
{
    Q_OBJECT
public:
    enum Page { ResultPage, SignInPage, NetworkErrorPage, CloudOnlyPage, NoResultPage, NonePage };

    explicit DoubleLinkedDlg(AppFrame* frame, QWidget* parent = nullptr);
    // The clock of the wheel's append requests (milliseconds since the epoch).
    static qint64 (*s_clock)();

    void setQueryResult(bool networkError, const QVector<DLinkedData>& records, bool reset);
    void updatePage();
    void updateStyle();
    int currentPage() const;
    DoubleLinkedListWgt* list() const { return m_list; }
    bool isBusyShown() const;
    // The label of a page's message (page 2: the first of its two labels).
    QLabel* messageLabel(int page) const;
    QLabel* retryLabel() const { return m_retry; }
    // The message links' actions, as a click on them runs them.
    void activateLink(int page);

signals:
    void sigRetryNetwork();
    void sigDoubleLinkData(const btdp::DoubleLinkedData& dLinkedData);
    void sigAppendQuery();
    void sigHide();

public slots:
    void slotTransferLinkItemData(const btdp::DoubleLinkedData& dLinkedData);
    void slotInputChar();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setPage(int page);
    void replaceList();

    AppFrame* m_frame = nullptr;
    QLabel* m_header = nullptr;
    RotateWgt* m_busy = nullptr;
    QStackedWidget* m_stack = nullptr;
    DoubleLinkedListWgt* m_list = nullptr;
    QLabel* m_signIn = nullptr;
    QLabel* m_error = nullptr;
    QLabel* m_retry = nullptr;
    QLabel* m_cloudOnly = nullptr;
    QLabel* m_noResult = nullptr;
    bool m_networkError = false;
    bool m_hasResults = false;
    qint64 m_lastAppendMs = 0;
};
