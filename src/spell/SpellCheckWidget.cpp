/*
 * Checks the spelling of the texts on the current page, or of one text handed in, against a
 * Hunspell dictionary and lets the user replace, ignore or add each doubtful word. startSpell
 * collects the objects to check, nextWord walks their words and pulls in further objects through
 * loadNextItem, and it stops at the first word the dictionary rejects. The word buttons act on
 * that word and then resume the walk through afterWordButton. The walk lets the event loop run, so
 * m_generation is raised by each start, stop and destruction, and callers compare it with their
 * own copy before touching the panel again. Words the user adds go to one file per dictionary,
 * apart from the main dictionary files.
 */
#include "SpellCheckWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSet>
#include <QScrollBar>
#include <QTextCodec>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <hunspell/hunspell.hxx>

#include "ActionManager.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXFilePathManager.h"
#include "JXItem.h"
#include "JXLayoutMindmap.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXVersion.h"
#include "JXView.h"
#include "AppFrame.h"
#include "MdiView.h"
#include "NoFocusDelegate.h"
#include "SkinStyleSheets.h"
#include "StyleEnv.h"
#include "TextReplaceAction.h"
#include "style/ThemeStyle.h"
#include "UnitUtil.h"

namespace {
// Falls back to the shared instance while no document config has been set, so the panel can read
// its settings either way.
JXConfig& spellConfig() { return JXDocument::s_config ? *JXDocument::s_config : JXConfig::instance(); }

// The position in this table is the dictionary index used throughout: in the combo box, in the
// config and in defaultDictionaryIndex. Reordering the entries would make a stored index select
// another language.
const char* const kCodes[SpellCheckWidget::DictionaryCount] = {"en_US", "en_GB", "fr_FR", "de_DE", "es_ANY", "it_IT"};

// The word loop hands the event loop a turn at least this often.
constexpr int kSliceMs = 10;
} // namespace

// An index outside the table falls back to 0, so -1 or 6 both give en_US and the array is never
// read out of bounds.
QString SpellCheckWidget::dictionaryCode(int index)
{
    if (index < 0 || index >= DictionaryCount)
        index = 0;
    return QString::fromLatin1(kCodes[index]);
}

// Maps the program's language id to a position in kCodes: 1 gives 2, which is fr_FR, 2 gives
// de_DE, 6 gives es_ANY, and other ids give en_US. British English and Italian are never
// preselected; the user has to choose them.
int SpellCheckWidget::defaultDictionaryIndex(int langId)
{
    switch (langId) {
    case 1: return 2;
    case 2: return 3;
    case 6: return 4;
    default: return 0;
    }
}

// Returns a path without extension. The program's own dic folder is tried before the system one,
// so a bundled dictionary wins over an installed one.
QString SpellCheckWidget::mainDictionaryBase(int index)
{
    const QString code = dictionaryCode(index);
    QStringList candidates{JXFilePathManager::dataFolder(QStringLiteral("dic")) + code,
                           QStringLiteral("/usr/share/hunspell/") + code};
    // Debian ships the Spanish dictionary for Spain only.
    if (code == QLatin1String("es_ANY"))
        candidates << QStringLiteral("/usr/share/hunspell/es_ES");
    for (const QString& base : candidates) {
        // Both files must be readable, as Hunspell needs the word list and the affix rules
        // together.
        if (QFileInfo(base + QStringLiteral(".dic")).isReadable() && QFileInfo(base + QStringLiteral(".aff")).isReadable())
            return base;
    }
    // With no usable pair the first candidate is returned all the same. The result is therefore no
    // proof that the files exist, and changeDictionary tests them again.
    return candidates.first();
}

// Each dictionary has its own user file, for example User_fr_FR.dic, so words added for one
// language don't become valid in another.
QString SpellCheckWidget::userDictionaryPath(int index)
{
    return JXFilePathManager::configPath() + QStringLiteral("/dic/User_") + dictionaryCode(index) + QStringLiteral(".dic");
}

SpellCheckWidget::SpellCheckWidget(QWidget* parent)
    : CustomDialog(parent)
{
    // Made only as a panel of the window.
    m_frame = AppFrame::ofWindow(parent);
    // Without a frame the panel stays an empty shell with no controls. The null checks in setIdle,
    // resetCheck and updateSkin cover this case.
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setThinShadow(true);
    // The flag carries no window type, so the panel stays a child inside its parent instead of
    // becoming a window of its own.
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(tr("Spelling Check"));
    // Neither the panel nor its controls take focus on a click, so the keyboard stays with
    // whatever had it before.
    setFocusPolicy(Qt::NoFocus);
    resizeDialog(int(370 * s), int(356 * s));
    QFont font = StyleEnv::menuFont();
    setFont(font);
    QFont bold = font;
    bold.setWeight(75);

    m_wordLabel = new QLabel(this);
    m_wordLabel->setObjectName(QStringLiteral("spellWordLabel"));
    m_wordLabel->setFont(bold);
    m_wordLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    m_list = new QListWidget(this);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_list->setMovement(QListView::Static);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setItemDelegate(new NoFocusDelegate(m_list));
    m_list->setFont(font);

    m_accept = makeButton(tr("Accept"));
    m_ignoreOnce = makeButton(tr("Ignore once"));
    m_ignore = makeButton(tr("Ignore"));
    m_addToDictionary = makeButton(tr("Add to dictionary"));
    m_start = makeButton(tr("Start"));
    m_stop = makeButton(tr("Stop"));
    connect(m_accept, &QPushButton::clicked, this, &SpellCheckWidget::spellAccept);
    connect(m_ignoreOnce, &QPushButton::clicked, this, &SpellCheckWidget::ignoreOnce);
    connect(m_ignore, &QPushButton::clicked, this, &SpellCheckWidget::ignore);
    connect(m_addToDictionary, &QPushButton::clicked, this, &SpellCheckWidget::addToDictionary);
    // An empty word asks startSpell for the whole page.
    connect(m_start, &QPushButton::clicked, this, [this] { startSpell(QString()); });
    connect(m_stop, &QPushButton::clicked, this, &SpellCheckWidget::stopSpell);

    m_dictionaryBox = new CustomComboBox(this);
    m_dictionaryBox->setFocusPolicy(Qt::NoFocus);
    m_dictionaryBox->setFixedHeight(int(23 * s));
    m_dictionaryBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    for (int i = 0; i < DictionaryCount; ++i)
        m_dictionaryBox->addItem(tr(kCodes[i]));
    JXConfig& config = spellConfig();
    // A config value outside the table counts as not chosen yet and is replaced by the default for
    // the program language.
    if (config.spellDictionaryIndex < 0 || config.spellDictionaryIndex >= DictionaryCount)
        config.spellDictionaryIndex = defaultDictionaryIndex(JXVersion::s_langID);
    // Set before the signal is connected, so this doesn't load a dictionary; the explicit
    // changeDictionary call below does. That call can't be left to the signal, which stays silent
    // when the index is already current.
    m_dictionaryBox->setCurrentIndex(config.spellDictionaryIndex);
    connect(m_dictionaryBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SpellCheckWidget::changeDictionary);

    auto* row1 = new QHBoxLayout;
    row1->setSpacing(6);
    row1->addWidget(m_accept);
    row1->addWidget(m_ignoreOnce);
    row1->addWidget(m_ignore);
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(6);
    row2->addWidget(m_addToDictionary);
    row2->addWidget(m_dictionaryBox);
    auto* row3 = new QHBoxLayout;
    row3->setSpacing(6);
    row3->addWidget(m_start);
    row3->addWidget(m_stop);
    auto* body = new QVBoxLayout;
    body->setSpacing(6);
    body->addWidget(m_wordLabel);
    body->addWidget(m_list);
    body->addSpacing(3);
    body->addLayout(row1);
    body->addLayout(row2);
    body->addLayout(row3);
    setContentLayout(body, QMargins(5, 42, 5, 5));

    changeDictionary(m_dictionaryBox->currentIndex());
    resetCheck();
    setIdle(true);
    updateSkin();
}

// The words must be saved before the dictionary is deleted, because saveUserDictionary does
// nothing without one. Raising the generation marks a walk that is still running as outdated.
SpellCheckWidget::~SpellCheckWidget()
{
    ++m_generation;
    saveUserDictionary();
    delete m_dictionary;
}

QPushButton* SpellCheckWidget::makeButton(const QString& text)
{
    auto* b = new QPushButton(text, this);
    // The object name is the translated caption, so button() finds a button only by the text in
    // the language it was made with.
    b->setObjectName(text);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    b->setFixedHeight(int(23 * UnitUtil::dpiScale96()));
    b->setFont(StyleEnv::menuFont());
    return b;
}

QPushButton* SpellCheckWidget::button(const QString& name) const
{
    return findChild<QPushButton*>(name);
}

// Swaps the loaded dictionary: stores the choice, saves the old user words, loads the new pair of
// files and adds the user file on top. If the files are unreadable m_dictionary stays null, which
// the other methods take as "nothing to check against".
void SpellCheckWidget::changeDictionary(int index)
{
    spellConfig().spellDictionaryIndex = index;
    // Has to come before m_dictionaryIndex changes, since the save path is built from it; later,
    // the old words would land in the new language's file.
    if (index >= 0 && m_dictionary)
        saveUserDictionary();
    if (index < 0 || index >= DictionaryCount)
        index = 0;
    m_dictionaryIndex = index;
    m_dictionaryBase = mainDictionaryBase(index);
    delete m_dictionary;
    m_dictionary = nullptr;
    const QByteArray aff = QFile::encodeName(m_dictionaryBase + QStringLiteral(".aff"));
    const QByteArray dic = QFile::encodeName(m_dictionaryBase + QStringLiteral(".dic"));
    // Hunspell accepts missing files but then rejects every word: without the
    // files the panel checks nothing and says so.
    if (QFileInfo(QString::fromLocal8Bit(aff)).isReadable() && QFileInfo(QString::fromLocal8Bit(dic)).isReadable())
        m_dictionary = new Hunspell(aff.constData(), dic.constData());
    m_codec = QTextCodec::codecForName("utf-8");
    // The user file is added to the loaded dictionary at run time, so its words pass the spell
    // call like those of the main list.
    const QString user = userDictionaryPath(index);
    if (m_dictionary && QFileInfo(user).isReadable())
        m_dictionary->add_dic(QFile::encodeName(user).constData());
    // These words belonged to the previous dictionary. Those in the new user file needn't be read
    // here, as saveUserDictionary merges them in when it writes.
    m_userWords.clear();
}

// Merges the words in the file with those in memory and rewrites the file with its count line. If
// the file holds 2, cat, dog and memory holds emu, the result is 3, emu, cat, dog. Duplicates and
// empty lines are dropped.
void SpellCheckWidget::saveUserDictionary()
{
    if (!m_dictionary)
        return;
    const QString path = userDictionaryPath(m_dictionaryIndex);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        QTextStream stream(&in);
        stream.setCodec("UTF-8");
        // The first line is the word count, not a word, and must not get into the list.
        stream.readLine();
        while (!stream.atEnd()) {
            const QString line = stream.readLine();
            if (!line.isEmpty() && !m_userWords.contains(line))
                m_userWords.append(line);
        }
        in.close();
    }
    // QSaveFile writes to a temporary file and replaces the old one on commit, so a failed write
    // leaves the earlier user words intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray data = QByteArray::number(m_userWords.size()) + '\n';
    for (const QString& w : m_userWords)
        data += w.toUtf8() + '\n';
    out.write(data);
    out.commit();
}

// Takes the word by value because it strips line breaks and outer blanks before the lookup.
// Without a dictionary every word counts as correct, so a check finds nothing instead of
// everything.
bool SpellCheckWidget::isWordCorrect(QString word)
{
    word.remove(QStringLiteral("\r\n"));
    word.remove(QLatin1Char('\n'));
    if (word == QLatin1String(" "))
        return true;
    word = word.trimmed();
    // Empty words and single characters pass without a lookup, except the lower-case vowels. So
    // "t", "7" and "A" are accepted here, while "e" goes to the dictionary.
    if (word.size() <= 1) {
        static const QString vowels = QStringLiteral("aeiou");
        if (word.isEmpty() || !vowels.contains(word.at(0)))
            return true;
    }
    if (!m_dictionary)
        return true;
    const QByteArray utf8 = m_codec ? m_codec->fromUnicode(word) : word.toUtf8();
    return m_dictionary->spell(std::string(utf8.constData(), size_t(utf8.size())));
}

// Gives Hunspell's proposals in its own order. The list is empty for a correct word, without a
// dictionary, or when Hunspell has no idea, so callers must cope with no entries.
QStringList SpellCheckWidget::suggestions(const QString& word)
{
    QStringList out;
    if (!m_dictionary)
        return out;
    const QByteArray utf8 = word.toUtf8();
    const std::string w(utf8.constData(), size_t(utf8.size()));
    if (m_dictionary->spell(w))
        return out;
    for (const std::string& s : m_dictionary->suggest(w))
        out.append(QString::fromUtf8(s.data(), int(s.size())));
    return out;
}

// Moves on to the next object that still exists and has a text, and splits that text into m_words.
// Returns false once the objects run out, with the word list empty and m_currentText null.
bool SpellCheckWidget::loadNextItem()
{
    m_words.clear();
    m_wordPos = 0;
    m_currentText = nullptr;
    if (!m_page)
        return false;
    JXText* text = nullptr;
    while (m_objectIndex < m_objects.size()) {
        const uint id = m_objects.at(m_objectIndex).objectId;
        // Advanced before the lookup, so an object deleted since the start is skipped and not
        // tried again.
        ++m_objectIndex;
        JXItem* item = m_page->getItemByID(id);
        if (!item)
            continue;
        JXView* view = item->getView();
        // Selects the object in the view so the user sees where the word stands; an object already
        // selected is left as it is.
        if (view && view->tool() && view->selection() != item) {
            view->selectObject(item, true);
            view->updateOperatingCpts(false);
            view->viewUpdateClient(true);
        }
        text = item->text();
        if (text)
            break;
    }
    if (!text)
        return false;
    m_currentText = text;
    QString plain = text->plainText();
    // Punctuation becomes a blank so that it doesn't stick to words: "Hello, world!" gives "Hello"
    // and "world". An apostrophe splits too, so "don't" is checked as "don" and "t", and the "t"
    // passes as a single letter.
    for (QChar c : {QChar(','), QChar('.'), QChar('?'), QChar('!'), QChar('\''), QChar('"'), QChar(')'), QChar('('),
                    QChar('\n')})
        plain.replace(c, QLatin1Char(' '));
    m_words = plain.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return true;
}

// Returns true with the word and its suggestions on display, or false at the end of the texts.
// False also comes back when the check was stopped or restarted, or the panel destroyed, during
// processEvents, so callers must compare the generation before they report an end.
bool SpellCheckWidget::nextWord()
{
    const int generation = m_generation;
    QPointer<SpellCheckWidget> self(this);
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        while (m_wordPos < m_words.size()) {
            m_currentWord = m_words.at(m_wordPos);
            if (isWordCorrect(m_currentWord)) {
                ++m_wordPos;
                // Give the window a turn now and then so typing and Stop act at once.
                if (slice.elapsed() >= kSliceMs) {
                    QCoreApplication::processEvents();
                    // The pointer is tested first, because m_generation can't be read once the
                    // panel is gone.
                    if (!self || generation != m_generation)
                        return false;
                    slice.restart();
                }
                continue;
            }
            m_wordLabel->setText(tr("Not in dictionary: ") + m_currentWord);
            m_list->clear();
            const int h = int(23 * UnitUtil::dpiScale96());
            for (const QString& s : suggestions(m_currentWord)) {
                auto* item = new QListWidgetItem(s, m_list);
                item->setSizeHint(QSize(0, h));
            }
            if (m_list->count())
                m_list->setCurrentRow(0);
            // Steps past the word just reported, so the next call goes on behind it: a word found
            // at position 4 leaves m_wordPos at 5.
            ++m_wordPos;
            return true;
        }
        // A text passed in is checked alone.
        if (m_objects.isEmpty() || !loadNextItem())
            return false;
    }
}

// Checks a single text. startSpell has emptied m_objects before, which makes nextWord stop at the
// end of these words and not go on to the page.
bool SpellCheckWidget::checkText(const QString& text)
{
    m_words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    m_wordPos = 0;
    ++m_objectIndex;
    return nextWord();
}

// Starts a fresh check, of the whole page for an empty word and otherwise of the given text alone.
// It returns at the first doubtful word; the word buttons carry the check on from there.
void SpellCheckWidget::startSpell(QString word)
{
    // Outdates a walk still waiting in processEvents. If this makes the number 4 and Stop then
    // raises it to 5, the comparison after nextWord fails and this call leaves the panel alone.
    const int generation = ++m_generation;
    QPointer<SpellCheckWidget> self(this);
    m_start->setEnabled(false);
    m_dictionaryBox->setEnabled(false);
    // Enabled before the search begins, since nextWord lets events through and Stop must already
    // react by then.
    for (QWidget* w : {static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_accept),
                       static_cast<QWidget*>(m_ignore), static_cast<QWidget*>(m_ignoreOnce),
                       static_cast<QWidget*>(m_addToDictionary), static_cast<QWidget*>(m_list)})
        w->setEnabled(true);
    m_list->clear();
    m_objects.clear();
    m_words.clear();
    m_objectIndex = 0;
    m_wordPos = 0;
    m_currentText = nullptr;

    if (!m_dictionary) {
        // Hunspell without its files would reject every word.
        setIdle(true);
        m_wordLabel->setText(tr("The %1 dictionary is not installed.").arg(dictionaryCode(m_dictionaryIndex)));
        return;
    }
    // The page shown now (it may have changed since the panel was bound).
    if (m_frame && m_frame->mdiView() && m_frame->mdiView()->page())
        m_page = m_frame->mdiView()->page();
    bool found = false;
    if (word.isEmpty() && m_page) {
        // Each object once (a topic's note comes as a second item of the same object).
        QSet<uint> seen;
        QVector<JXText::SpellCheckItem> items;
        m_page->forEachTopic([&items](JXMMShape* topic) { topic->getSpellCheckTexts(items); });
        // Topics were gathered by the loop above, so here they are left out and the other top
        // shapes are added.
        for (JXItem* item : m_page->topShapesAll()) {
            if (!item->objToMMShape())
                item->getSpellCheckTexts(items);
        }
        for (const JXText::SpellCheckItem& it : items) {
            if (it.textId != 0 && !seen.contains(it.objectId)) {
                seen.insert(it.objectId);
                m_objects.append(it);
            }
        }
        // The word list is still empty and the object index 0, so nextWord begins by loading the
        // first object.
        found = nextWord();
    } else if (!word.isEmpty()) {
        MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
        // Gives Accept a text to write to, as loadNextItem, which sets it otherwise, isn't run for
        // a passed-in text.
        if (view && view->selection())
            m_currentText = view->selection()->text();
        found = checkText(word);
    }
    // Whoever raised the generation has already set the panel's state, and going on would
    // overwrite it with a "Finished" message.
    if (!self || generation != m_generation)
        return;
    if (!found) {
        showFinished(tr("Finished, nothing suspicious found."));
        // The box opens from the event loop after this call has returned. With the panel as
        // context object, the timer does nothing if the panel is destroyed first.
        QTimer::singleShot(300, this, &SpellCheckWidget::spellingFinished);
    }
}

void SpellCheckWidget::spellingFinished()
{
    CustomMsgBox::showInformation(m_frame ? static_cast<QWidget*>(m_frame->frameWindow()) : this, tr("Spelling Check"),
                                  m_wordLabel->text());
}

// setIdle clears the list but not the label, so the message stays readable until the next word or
// reset.
void SpellCheckWidget::showFinished(const QString& text)
{
    setIdle(true);
    m_wordLabel->setText(text);
}

// Common end of the word buttons: looks for the next doubtful word and, unlike startSpell, reports
// the end in the label alone without a message box.
void SpellCheckWidget::afterWordButton()
{
    const int generation = m_generation;
    QPointer<SpellCheckWidget> self(this);
    const bool found = nextWord();
    if (!self || generation != m_generation)
        return;
    if (!found)
        showFinished(tr("Finished!"));
}

// Replaces the reported word with the selected suggestion, then goes on. With no suggestion
// selected or no text to change it does nothing, and the check stays at the same word.
void SpellCheckWidget::spellAccept()
{
    QListWidgetItem* suggestion = m_list->currentItem();
    if (!m_currentText || !suggestion || m_currentWord.isEmpty())
        return;
    JXText* text = m_currentText;
    JXItem* owner = text->owner();
    JXMMShape* topic = owner ? owner->objToMMShape() : nullptr;
    JXPage* page = owner ? owner->page() : nullptr;
    JXDocument* doc = page ? page->document() : nullptr;
    if (owner && page && doc)
        doc->actionManager()->addUndoAction(
            new TextReplaceAction(doc->page(), {owner}, tr("Edit Text")), true);
    text->replaceTextStr(m_currentWord, suggestion->text(), true, true, true);
    // A replaced word can change the size of a topic, so the topic is measured first, then the map
    // is laid out, and the page is extended to the result.
    if (topic && page) {
        topic->calcLayout();
        JXLayoutMindmap::reLayoutMindMap(page);
        page->extendPage();
    }
    if (JXView* view = page ? page->getView() : nullptr) {
        view->updateFloatingsAsNeed();
        view->viewUpdateClient(true);
        view->raiseEvent(24);
    }
    afterWordButton();
}

// Nothing is remembered: nextWord has already stepped past the word, so moving on is enough, and
// the same word is reported again where it next occurs.
void SpellCheckWidget::ignoreOnce()
{
    afterWordButton();
}

// Adds the word to the loaded Hunspell object but not to m_userWords. It is therefore accepted in
// all texts until the dictionary is loaded again, and never reaches the user file.
void SpellCheckWidget::ignore()
{
    if (m_dictionary && !m_currentWord.isEmpty())
        m_dictionary->add(m_currentWord.toUtf8().toStdString());
    afterWordButton();
}

void SpellCheckWidget::addToDictionary()
{
    if (m_dictionary && !m_currentWord.isEmpty()) {
        m_dictionary->add(m_currentWord.toUtf8().toStdString());
        if (!m_userWords.contains(m_currentWord))
            m_userWords.append(m_currentWord);
        // Written at once: a crash or a killed program keeps the word.
        saveUserDictionary();
    }
    afterWordButton();
}

// resetCheck raises the generation, so a walk that was handling events when Stop was clicked ends
// without a "Finished" message.
void SpellCheckWidget::stopSpell()
{
    resetCheck();
    setIdle(true);
}

// Start and the dictionary box are enabled exactly when the other controls are not. This keeps the
// user from switching dictionaries, which deletes the Hunspell object, in the middle of a check.
// The list is emptied in both cases.
void SpellCheckWidget::setIdle(bool idle)
{
    if (!m_start)
        return;
    m_start->setEnabled(idle);
    m_dictionaryBox->setEnabled(idle);
    for (QWidget* w : {static_cast<QWidget*>(m_stop), static_cast<QWidget*>(m_accept),
                       static_cast<QWidget*>(m_ignore), static_cast<QWidget*>(m_ignoreOnce),
                       static_cast<QWidget*>(m_addToDictionary), static_cast<QWidget*>(m_list)})
        w->setEnabled(!idle);
    m_list->clear();
}

// Drops everything that belongs to the running check but keeps the page, the dictionary and the
// user words. The buttons are left alone, so stopSpell calls setIdle as well.
void SpellCheckWidget::resetCheck()
{
    ++m_generation;
    m_objects.clear();
    m_words.clear();
    m_objectIndex = 0;
    m_wordPos = 0;
    if (m_list)
        m_list->clear();
    if (m_wordLabel)
        m_wordLabel->clear();
    m_currentWord.clear();
    m_currentText = nullptr;
}

// Reapplies the colours for the light or dark skin. The list's font size is scaled by hand, 12
// becoming 18 pixels at a scale of 1.5, as the style sheet gives it in pixels.
void SpellCheckWidget::updateSkin()
{
    if (!m_list)
        return;
    const bool dark = isDarkSkin();
    // the card and its title bar, shown or not
    updateShadowStyle();
    m_list->setStyleSheet(commonItemViewStyleSheet(QStringLiteral("QListWidget"), !dark)
                          + QStringLiteral("QListWidget{font-size:%1px;border:1px solid %2;}")
                                .arg(int(12 * UnitUtil::dpiScale96()))
                                .arg(dark ? QStringLiteral("#363636") : QStringLiteral("#f1f1f1")));
    m_list->verticalScrollBar()->setStyleSheet(verticalScrollBarSheet(dark));
    m_wordLabel->setStyleSheet(skinLabelStyleSheet(dark)
                               + QStringLiteral("QLabel{color:%1;}").arg(dark ? QStringLiteral("#ffffff")
                                                                             : QStringLiteral("#000000")));
    const QString buttons = pushButtonStyleSheet(0);
    for (QPushButton* b : {m_accept, m_ignoreOnce, m_ignore, m_addToDictionary, m_start, m_stop})
        b->setStyleSheet(buttons);
}
