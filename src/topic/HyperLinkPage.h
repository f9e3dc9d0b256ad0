#pragma once
// Modal editor of a topic's hyperlinks. Edits a copy of the topic's sheet;
// OK writes it back as one "Edit Hyperlink" undo step.
#include <QPointer>
#include <QStringList>
#include <QVector>

#include "CustomDialog.h"
#include "JXHyperlink.h"

class JXDocument;
class JXMMShape;
class JXOpeObject;
#include "JXPage.h"
class AppFrame;
class MdiView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

class HyperLinkPage : public CustomDialog
{
    Q_OBJECT
public:
    explicit HyperLinkPage(QWidget* parent);

    bool loadHyperlinks(JXOpeObject* object);
    void refreshControls();
    // Dialog size for the interface language ("fr", "it", "de", "pt").
    static QSize dialogSizeFor(const QString& language);

    JXHyperlinkSheet& workingSheet() { return m_sheet; }
    JXHyperlink* currentLink() const;
    QTableWidget* linkList() const { return m_linkList; }
    QTableWidget* kindList() const { return m_kindList; }
    QLineEdit* addressEdit() const { return m_addressEdit; }
    QLineEdit* descriptionEdit() const { return m_descriptionEdit; }
    QComboBox* pageBox() const { return m_pageBox; }
    QComboBox* shapeBox() const { return m_shapeBox; }
    QRadioButton* relativeButton() const { return m_relative; }
    QRadioButton* absoluteButton() const { return m_absolute; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }

    // The cloud file chosen for a cloud link: its link code and path. With
    // cloudFileOK the current cloud link takes them.
    QString cloudLinkCode;
    QString cloudFilePath;

signals:
    void cloudFileOK();

public slots:
    void typeChanged(int row);
    void addressChanged(const QString& text);
    void browsePath();
    void shapeChanged(int index);
    void pageChanged(int index);
    void savePathChanged();
    void descriptionChanged(const QString& text);
    void hyperListChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void moveUpHyperlink();
    void moveDownHyperlink();
    void newHyperLink();
    void deleteHyperLink();
    void currentTypeHyperLink(QTableWidgetItem* current, QTableWidgetItem* previous);
    void accepted();
    // The current cloud link (kind 5) takes the chosen cloud file.
    void takeCloudFile();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void fillKindList();
    void showLinkFields(bool showInternetAddress);
    void fillShapeList(JXPage* page);
    JXPage* pageAt(int index) const;
    // Entry of the topic chooser that a typed text names (entry text, topic
    // text, topic id, or the one entry containing it); -1 when none.
    int typedTopicEntry(const QString& typed) const;
    void takeTypedTopic();
    void refillLinkList();
    void updateArrows();
    bool findInvalidLink();
    bool isSheetChanged() const;
    void applyToTopic();
    JXDocument* document() const;
    JXMMShape* target() const;

    AppFrame* m_frame = nullptr;
    MdiView* m_view = nullptr;
    QPointer<JXPage> m_targetPage;
    uint m_targetId = 0;
    JXHyperlinkSheet m_sheet;
    int m_currentIndex = 0;
    bool m_undoRecorded = false;
    bool m_rebuilding = false;
    QString m_lastSubAddress;
    QString m_lastFileAddress;
    QString m_lastInternetAddress;
    QString m_lastFolderAddress;
    QString m_lastCloudAddress;
    QVector<uint> m_shapeIds;
    QStringList m_shapeTexts;
    int m_typedItemIndex = 0;

    QTableWidget* m_kindList = nullptr;
    QWidget* m_addressRow = nullptr;
    QWidget* m_pageRow = nullptr;
    QWidget* m_shapeRow = nullptr;
    QWidget* m_savePathRow = nullptr;
    QLabel* m_addressLabel = nullptr;
    QLabel* m_shapeLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QLineEdit* m_addressEdit = nullptr;
    QPushButton* m_browse = nullptr;
    QComboBox* m_pageBox = nullptr;
    QComboBox* m_shapeBox = nullptr;
    QRadioButton* m_relative = nullptr;
    QRadioButton* m_absolute = nullptr;
    QLineEdit* m_descriptionEdit = nullptr;
    QTableWidget* m_linkList = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_ok = nullptr;
};
