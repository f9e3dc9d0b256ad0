#pragma once
// The floating find and replace panel over the map: Topic (live search with
// a completer, find next, replace), Tag and Note/Comment tabs.
#include <QPointer>
#include <QString>
#include <QVector>

#include "CustomDialog.h"
#include "TextFindResult.h"

class Completer;
class CustomCheckBox;
class CustomLineEdit;
class FindItemModel;
class JXDocument;
class JXMMShape;
class JXPage;
class AppFrame;
class MdiView;
class QLabel;
class QModelIndex;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;
class TabTitle;
class TableView;

Q_DECLARE_METATYPE(TextFindResult)

class FindReplaceWidget : public CustomDialog
{
    Q_OBJECT
public:
    // Pages above this many objects get no completer list; a scope above it
    // no live search (400,000; lowered only by tests).
    static int s_scopeLimit;
    enum Tab { TopicTab = 0, TagTab = 1, NoteTab = 2 };
    // Whether a canvas that wide takes the floating panels (opening and placing alike).
    static bool fitsCanvas(int width) { return width > 416; }

    FindReplaceWidget(AppFrame* frame, QWidget* parent);

    // Options word: 1 whole words, 2 case sensitive, 16 including hidden, 32 all pages.
    unsigned findFlags() const;
    Q_INVOKABLE void setCurrentTab(int index);
    int currentTab() const;
    void updateResultLabel(bool keepFocus, JXMMShape* shape);
    void selectResultOfShape(JXMMShape* shape, bool keepFocus);
    void refreshResults(bool skipSearch);
    // Drops the tag highlights (and, without "All pages", the tag hits).
    void clearFoundMarks();
    // Another map is shown: without "All pages" the Tag and Note/Comment
    // lists and their counts, which were of the map left, are emptied.
    void forgetPageResults();
    void updateSkin();

    // Parts the main window and the tests reach.
    CustomLineEdit* findEdit() const { return m_findEdit; }
    CustomLineEdit* replaceEdit() const { return m_replaceEdit; }
    CustomLineEdit* tagEdit() const { return m_tagEdit; }
    CustomLineEdit* noteEdit() const { return m_noteEdit; }
    QLabel* resultLabel(int tab) const;
    CustomCheckBox* caseBox() const { return m_caseBox; }
    CustomCheckBox* wholeWordBox() const { return m_wholeWordBox; }
    CustomCheckBox* hiddenBox() const { return m_hiddenBox; }
    CustomCheckBox* allPagesBox() const { return m_allPagesBox; }
    QToolButton* findButton() const { return m_findButton; }
    QToolButton* replaceButton() const { return m_replaceButton; }
    QToolButton* replaceAllButton() const { return m_replaceAllButton; }
    QToolButton* tagFindButton() const { return m_tagFindButton; }
    QToolButton* noteFindButton() const { return m_noteFindButton; }
    QTableWidget* tagTable() const { return m_tagTable; }
    QTableWidget* noteTable() const { return m_noteTable; }
    Completer* completer() const { return m_completer; }
    FindItemModel* completerModel() const { return m_model; }
    TableView* completerPopup() const { return m_popup; }
    TabTitle* tabTitle() const { return m_tabs; }
    const QVector<TextFindResult>& tagHits() const { return m_tag.hits; }
    const QVector<TextFindResult>& noteHits() const { return m_note.hits; }
    int tagHitNumber() const { return m_tag.current; }
    int noteHitNumber() const { return m_note.current; }
    QString lastTagText() const { return m_tag.lastText; }

signals:
    void findText(QString find, bool isClicked, TextFindResult target);
    void replaceText(QString find, QString replace, bool isAll);

public slots:
    void currentTabChanged(int previous, int current);
    void caseSensitiveClicked(bool checked);
    void includeHiddenClicked(bool checked);
    void textFindChanged(const QString& text);
    void completerActivated(const QModelIndex& index);
    void focusFindEdit();
    void findBtnClicked(bool isClicked = true, TextFindResult target = TextFindResult());
    void replaceButtonClicked();
    void replaceAllButtonClicked();
    void currentItemChanged(QTableWidgetItem* current, QTableWidgetItem* previous);
    void tagFindChanged(const QString& text);
    void findTagBtnClicked();
    void noteFindChanged(const QString& text);
    void findNoteBtnClicked();
    // Follows the canvas selection (the side-panel refresh calls it).
    void selectActiveTopicRow();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct ListState
    {
        int current = 0;                  // 1-based hit number, 0 none
        QString lastText;
        unsigned lastFlags = 0;
        QVector<TextFindResult> hits;
        QVector<int> rowOfHit;            // table row of each hit, -1 when it has none
    };

    QWidget* createTopicPage();
    QWidget* createTagPage();
    QWidget* createNotePage();
    QWidget* createListPage(bool tag);
    QToolButton* toolButton(const QString& icon, const QString& tip);
    QLabel* newResultLabel(QWidget* parent);
    void storeFlags(unsigned flags);
    MdiView* view() const;
    QVector<JXPage*> scopePages(unsigned flags) const;
    void rebuildCompleterItems();
    void listSearch(bool tag, const QString& text);
    void listAndStep(bool tag);
    void clearTagHighlights();
    ListState& state(bool tag) { return tag ? m_tag : m_note; }

    AppFrame* m_frame = nullptr;
    QWidget* m_topicPage = nullptr;
    QWidget* m_tagPage = nullptr;
    QWidget* m_notePage = nullptr;
    QStackedWidget* m_stack = nullptr;
    TabTitle* m_tabs = nullptr;
    QLabel* m_findLabel = nullptr;
    QLabel* m_replaceLabel = nullptr;
    QLabel* m_resultLabel = nullptr;
    QLabel* m_tagFindLabel = nullptr;
    QLabel* m_tagResultLabel = nullptr;
    QLabel* m_noteFindLabel = nullptr;
    QLabel* m_noteResultLabel = nullptr;
    CustomLineEdit* m_findEdit = nullptr;
    CustomLineEdit* m_replaceEdit = nullptr;
    CustomLineEdit* m_tagEdit = nullptr;
    CustomLineEdit* m_noteEdit = nullptr;
    TableView* m_popup = nullptr;
    Completer* m_completer = nullptr;
    FindItemModel* m_model = nullptr;
    QString m_lastLiveText;
    CustomCheckBox* m_caseBox = nullptr;
    CustomCheckBox* m_wholeWordBox = nullptr;
    CustomCheckBox* m_hiddenBox = nullptr;
    CustomCheckBox* m_allPagesBox = nullptr;
    QTableWidget* m_tagTable = nullptr;
    QTableWidget* m_noteTable = nullptr;
    QToolButton* m_findButton = nullptr;
    QToolButton* m_replaceButton = nullptr;
    QToolButton* m_replaceAllButton = nullptr;
    QToolButton* m_tagFindButton = nullptr;
    QToolButton* m_noteFindButton = nullptr;
    ListState m_tag;
    ListState m_note;
};
