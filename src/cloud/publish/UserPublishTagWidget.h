#pragma once
// The tag entry of the publish dialog: comma-separated words in an editable
// combo box, checked by the gallery's suggestion service and turned into
// removable chips (at most five).
#include <QList>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class CustomComboBox;
class CustomToolBtn;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QSpacerItem;
class UserPublishTagWidget;

// One tag: keeps the whole text, shortened only when painted.
class PublishTagBtn : public QWidget
{
    Q_OBJECT
public:
    PublishTagBtn(QWidget* parent, quint8 kind, const QString& text);
    QString text() const { return m_text; }
    // The text as painted: shortened at its end to fit 70 × scale pixels.
    QString shownText() const;

signals:
    void clicked(PublishTagBtn* chip);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    quint8 m_kind = 0;
    bool m_closeHovered = false;
    QString m_text;
};

class UserPublishTagWidgetPrivate : public QWidget
{
    Q_OBJECT
public:
    explicit UserPublishTagWidgetPrivate(UserPublishTagWidget* owner);

    CustomComboBox* m_combo = nullptr;
    QWidget* m_chipArea = nullptr;
    QLabel* m_messageLabel = nullptr;
    QSpacerItem* m_spacer = nullptr;
    bool m_openOnClick = true;
    UserPublishTagWidget* m_owner = nullptr;
    CustomToolBtn* m_chooseButton = nullptr;

public slots:
    void comboxClickTurn(bool checked);
    void btnComboxTurn();
    void comboxItemChanged(int index);
};

class UserPublishTagWidget : public QWidget
{
    Q_OBJECT
public:
    // Longest wait for the suggestion service, in milliseconds.
    static constexpr int kSuggestionWaitMs = 10100;

    UserPublishTagWidget(const QString& token, QWidget* parent = nullptr);
    ~UserPublishTagWidget() override;

    void addTag(const QString& text);
    void setTags(const QStringList& tags);
    QStringList tags() const;
    void setHotTags(const QStringList& tags);
    // The suggestion pass for the box's text (Enter, or a choice from the list).
    void submitTagText();
    // The suggestion request for the given words.
    static QUrl suggestionUrl(const QStringList& names);
    // The words of a box text: split at ",", trimmed, inner blanks simplified.
    static QStringList splitTagText(const QString& text);

    CustomComboBox* comboBox() const;
    QLabel* messageLabel() const;
    CustomToolBtn* chooseButton() const;
    QList<PublishTagBtn*> chips() const { return m_chips; }
    bool isWaiting() const { return m_waiting; }

public slots:
    void changeReplyFinished(QNetworkReply* reply);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void removeChip(PublishTagBtn* chip);
    void refreshPlaceholder();
    void showMessage(const QString& text);

    QString m_token;
    bool m_waiting = false;
    bool m_invalidReply = false;
    QStringList m_invalidTags;
    QNetworkAccessManager* m_suggestManager = nullptr;
    QList<PublishTagBtn*> m_chips;
    UserPublishTagWidgetPrivate* m_private = nullptr;
    QNetworkReply* m_pendingReply = nullptr;
};
