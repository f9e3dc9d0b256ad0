#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include "CustomDialog.h"
#include "JXPage.h"
#include "JXText.h"

class CustomComboBox;
class Hunspell;
class JXPage;
class AppFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QTextCodec;

// The floating "Spelling Check" panel: walks the words of the page's texts (or
// of a given text) and offers the dictionary's suggestions for each word the
// dictionary of the chosen language and the user's own words reject.
class SpellCheckWidget : public CustomDialog
{
    Q_OBJECT
public:
    // Dictionary box rows; their codes name the dictionary files.
    static constexpr int DictionaryCount = 6;
    static QString dictionaryCode(int index);
    // The row for an interface language id (1 French, 2 German, 6 Spanish, else English).
    static int defaultDictionaryIndex(int langId);
    // Base path (no extension) of the main dictionary of a row: the program's
    // "dic" folder first, then the system's Hunspell folder.
    static QString mainDictionaryBase(int index);
    // "User_<code>.dic" in the "dic" folder of the configuration.
    static QString userDictionaryPath(int index);

    explicit SpellCheckWidget(QWidget* parent);
    ~SpellCheckWidget() override;

    void setPage(JXPage* page) { m_page = page; }
    JXPage* page() const { return m_page; }

    bool isWordCorrect(QString word);
    bool checkText(const QString& text);
    bool nextWord();
    bool loadNextItem();
    QStringList suggestions(const QString& word);
    void setIdle(bool idle);
    void resetCheck();
    void updateSkin();

    bool hasDictionary() const { return m_dictionary != nullptr; }
    QString currentWord() const { return m_currentWord; }
    QStringList userWords() const { return m_userWords; }
    QLabel* wordLabel() const { return m_wordLabel; }
    QListWidget* suggestionList() const { return m_list; }
    CustomComboBox* dictionaryBox() const { return m_dictionaryBox; }
    QPushButton* button(const QString& name) const;

public slots:
    void spellAccept();
    void ignoreOnce();
    void ignore();
    void addToDictionary();
    void changeDictionary(int index);
    void saveUserDictionary();
    void startSpell(QString word);
    void startSpell() { startSpell(QString()); }
    void stopSpell();
    void spellingFinished();

private:
    void afterWordButton();
    void showFinished(const QString& text);
    QPushButton* makeButton(const QString& text);

    AppFrame* m_frame = nullptr;
    QPointer<JXPage> m_page;
    QLabel* m_wordLabel = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_accept = nullptr;
    QPushButton* m_ignore = nullptr;
    QPushButton* m_ignoreOnce = nullptr;
    QPushButton* m_addToDictionary = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    CustomComboBox* m_dictionaryBox = nullptr;
    int m_objectIndex = 0;
    int m_wordPos = 0;
    JXText* m_currentText = nullptr;
    QString m_currentWord;
    QStringList m_words;
    QVector<JXText::SpellCheckItem> m_objects;
    QString m_dictionaryBase;
    int m_dictionaryIndex = 0;
    QStringList m_userWords;
    Hunspell* m_dictionary = nullptr;
    QTextCodec* m_codec = nullptr;
    // Bumped by every reset: a word loop that sees it change stops.
    int m_generation = 0;
};
