// The font symbol dialog and the model's symbol insertion.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include "ActionManager.h"
#include "CharacterWidget.h"
#include "FontSymbolDialog.h"
#include "JXDocument.h"
#include "JXFontComboBox.h"
#include "JXMMShape.h"
#include "JXPage.h"
#include "JXText.h"
#include "JXView.h"
#include "UnitUtil.h"

namespace {
// Stands in for a real view: repaints are only counted, and the visible page is a fixed 1920 x
// 1080 rectangle centred on the origin.
class PlainView : public JXView
{
public:
    int repaints = 0;
    void repaintView() override { ++repaints; }
    QRect visiblePageRect(bool) override { return QRect(-960, -540, 1920, 1080); }
};
} // namespace

// Each test starts with its own view, document and selected root topic reading "Idea", and the
// dialog inserts into the view's selected topic. Undo steps are compared with a count taken within
// the test, as the setup may leave steps of its own.
class TestSymbolDialog : public QObject
{
    Q_OBJECT
private:
    PlainView* m_view = nullptr;
    JXDocument* m_doc = nullptr;
    JXMMShape* m_root = nullptr;

    int undoCount() { return m_doc->actionManager()->undoCount(); }
    // Uses the grid's current cell size rather than a fixed 32, since the dialog's font can change
    // it. With 32 px cells, row 2 and column 1 give (48, 80).
    QPoint cellCentre(const CharacterWidget* grid, int row, int column)
    {
        const int size = grid->squareSize();
        return QPoint(column * size + size / 2, row * size + size / 2);
    }

private slots:
    void init()
    {
        UnitUtil::initScreen(96, 1.0, QSize(1920, 1080));
        m_view = new PlainView;
        m_doc = m_view->newDocument(false, -1);
        // The document is made the active one before addMainIdea(), which takes no document and
        // has to find it through the view.
        m_view->setActDocument(m_doc, false);
        m_view->addMainIdea();
        m_root = m_view->page()->centerTopic(true);
        m_root->text()->setPlainText(QStringLiteral("Idea"));
        // Without a selected topic an insertion does nothing, as insertWithoutTopicOrKey() shows.
        m_view->selectObject(m_root, false);
    }
    void cleanup()
    {
        // The document is taken out while its view still exists.
        m_view->removeDocument(m_doc);
        delete m_view;
        m_view = nullptr;
        // This list is static and outlives the view, so it is emptied for the next test.
        JXView::s_documents.clear();
    }

    void form()
    {
        FontSymbolDialog dialog(m_view);
        QCOMPARE(dialog.objectName(), QStringLiteral("FontSymbolDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Font Symbol"));
        // QCOMPARE needs both sides to have the same type, hence the cast to the QWidget* that
        // widget() returns.
        QCOMPARE(dialog.scrollArea()->widget(), static_cast<QWidget*>(dialog.characterWidget()));
        QCOMPARE(dialog.insertButton()->text(), QStringLiteral("Insert"));
        // A button with ApplyRole neither accepts nor rejects the dialog, which lets it stay open
        // after an insertion.
        QCOMPARE(dialog.buttonBox()->buttonRole(dialog.insertButton()), QDialogButtonBox::ApplyRole);
        QVERIFY(dialog.buttonBox()->button(QDialogButtonBox::Cancel));
        // Without "Wingdings" the box keeps a family of its own.
        QVERIFY(!dialog.fontBox()->currentFont().family().isEmpty());
    }

    // The cells give 32 + 16 * 2 + 1 = 65 for "A", 32 + 6 = 38 for "&" and 32 + 16 * 12 + 9 = 233
    // = 0xE9 for the accented e. The ampersand is special in HTML and must still arrive as one
    // plain character.
    void doubleClickInsertsAndStaysOpen_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("character");
        QTest::newRow("A") << 2 << 1 << QStringLiteral("A");
        QTest::newRow("ampersand") << 0 << 6 << QStringLiteral("&");
        QTest::newRow("e acute") << 12 << 9 << QString(QChar(0xE9));
    }
    void doubleClickInsertsAndStaysOpen()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, character);
        FontSymbolDialog dialog(m_view);
        dialog.show();
        CharacterWidget* grid = dialog.characterWidget();
        // Gives the grid its full hinted size, so that the rows clicked lie inside it.
        grid->resize(grid->sizeHint());
        const int before = undoCount();
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, row, column));
        QCOMPARE(grid->selectedKey(), 32 + 16 * row + column);
        QCOMPARE(m_root->text()->plainText(), QStringLiteral("Idea") + character);
        // One insertion must make exactly one undo step, or the single undo below would not
        // restore the text.
        QCOMPARE(undoCount(), before + 1);
        QVERIFY(dialog.isVisible());
        // The name is escaped before the search because it stands in HTML, where a raw "&" or
        // quote would be written differently.
        QVERIFY(m_root->text()->htmlText().contains(dialog.fontBox()->currentFont().family().toHtmlEscaped()));

        // One undo step takes it out again.
        m_doc->actionManager()->undo(1);
        QCOMPARE(m_root->text()->plainText(), QStringLiteral("Idea"));
    }

    void singleClickOnlySelects()
    {
        FontSymbolDialog dialog(m_view);
        CharacterWidget* grid = dialog.characterWidget();
        grid->resize(grid->sizeHint());
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, 2, 1));
        QCOMPARE(grid->selectedKey(), 65);
        // The key is selected, but the text must not change until "Insert" is pressed.
        QCOMPARE(m_root->text()->plainText(), QStringLiteral("Idea"));
        // "Insert" inserts the selected key.
        dialog.insertButton()->click();
        QCOMPARE(m_root->text()->plainText(), QStringLiteral("IdeaA"));
    }

    void insertWithoutTopicOrKey()
    {
        FontSymbolDialog dialog(m_view);
        const int before = undoCount();
        dialog.insertButton()->click();   // no key selected yet
        QCOMPARE(undoCount(), before);
        CharacterWidget* grid = dialog.characterWidget();
        grid->resize(grid->sizeHint());
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, 2, 1));
        // Key 65 stays selected in the grid, so now only the topic is missing.
        m_view->selectObject(nullptr, false);
        dialog.insertButton()->click();
        QCOMPARE(undoCount(), before);
        QCOMPARE(m_root->text()->plainText(), QStringLiteral("Idea"));

        // The dialog must also cope with a null view. There is nothing to compare: the click only
        // has to return.
        FontSymbolDialog noView(nullptr);
        noView.insertButton()->click();
    }

    // For the family "Symbol" a code is a position in that font and is turned into the matching
    // Unicode character, so 0x61 becomes alpha, while digits stay the same. Other families keep
    // the code. 0xD800 is half of a surrogate pair and no character by itself, so the result is
    // empty.
    void symbolFontMapping_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Symbol alpha") << QStringLiteral("Symbol") << 0x61 << QString(QChar(0x03B1));
        QTest::newRow("Symbol Omega") << QStringLiteral("Symbol") << 0x57 << QString(QChar(0x03A9));
        QTest::newRow("Symbol infinity") << QStringLiteral("Symbol") << 0xA5 << QString(QChar(0x221E));
        QTest::newRow("Symbol digit") << QStringLiteral("Symbol") << 0x31 << QStringLiteral("1");
        QTest::newRow("other font keeps code") << QStringLiteral("Wingdings") << 0x61 << QStringLiteral("a");
        QTest::newRow("surrogate refused") << QStringLiteral("Sans") << 0xD800 << QString();
    }
    void symbolFontMapping()
    {
        QFETCH(QString, family);
        QFETCH(int, code);
        QFETCH(QString, expected);
        QCOMPARE(JXText::symbolCharacter(family, code), expected);
    }

    void familyNameCannotBreakMarkup()
    {
        JXText* text = m_root->text();
        // The family name holds both kinds of quote and a tag, so unescaped it would end an
        // attribute whichever quote encloses it.
        QVERIFY(text->appendSymbolText(QStringLiteral("Evil'\"><b>x</b>"), 0x41));
        // Only the "A" of 0x41 is added: nothing of the family name may turn up as text.
        QCOMPARE(text->plainText(), QStringLiteral("IdeaA"));
        QVERIFY(!text->htmlText().contains(QStringLiteral("<b>")));
    }

    void emptyTextGetsParagraph()
    {
        // Leaves no paragraph to append to, so appendSymbolText() has to supply one. Code 0x70 of
        // "Symbol" is the Greek pi.
        m_root->text()->setHtmlText(QString());
        QVERIFY(m_root->text()->appendSymbolText(QStringLiteral("Symbol"), 0x70));
        QCOMPARE(m_root->text()->plainText(), QString(QChar(0x03C0)));
    }
};

QTEST_MAIN(TestSymbolDialog)
#include "test_widgets_symboldialog.moc"
