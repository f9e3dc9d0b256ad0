/*
 * Declares the widget that keeps a list of cards in step with the document's idea sheet. Callers
 * fill it with loadIdeaSheet or addIdeaLabel and take ideas away by text, while the slots serve
 * the menus and the in-place editor. Loading does not place the cards; layoutIdeaLabels has to
 * follow before new ones show. The mouse handlers share the press, band and edit fields below, and
 * paintEvent reads the band from them.
 */
#pragma once
#include "IdeaLabel.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

class CustomLineEdit;
class CustomRClickMenu;
class JXDocument;
class JXIdeaSheet;
class MdiView;
class QMimeData;
class QScrollArea;

// The card area of the idea panel: the document's ideas as cards, grouped
// by colour, with selection, rubber band, in-place editing, deletion and
// dragging onto the map.
class DragWidget : public QWidget, public IdeaCardHost
{
    Q_OBJECT
public:
    static const char* const MimeType; // "halvex/idea-item"

    DragWidget(MdiView* view, QScrollArea* parent);

    // What a card's look takes from the chosen font size; height and margin are in scaled pixels.
    struct CardMetrics
    {
        QFont font;
        int height;
        int margin;
    };
    static CardMetrics ideaCardMetrics();

    IdeaLabel* addIdeaLabel(const QString& text, int groupIndex);
    void loadIdeaSheet(JXDocument* doc);
    // A width of 0 stands for the area's present width. Returns the height the area was given, or
    // its present height if there is no scroll area.
    int layoutIdeaLabels(int width, bool checkScrollBar);
    void applyIdeaFontSize();
    void clearSelection();
    void clearHover();
    bool removeIdeaLabel(const QString& text);
    bool removeIdeaLabels(const QStringList& texts);

    const QList<IdeaLabel*>& cards() const { return m_cards; }
    QList<IdeaLabel*> selectedCards() const;
    JXDocument* document() const { return m_document; }
    CustomLineEdit* ideaEditor() const { return m_editor; }
    IdeaLabel* editedCard() const { return m_editing; }
    // Opens the in-place editor on a card.
    void editCard(IdeaLabel* card);

    // The text a drag of `pressed` carries and the cards it shows: the pressed
    // card alone unless it is one of several selected cards.
    QString dragText(IdeaLabel* pressed, QList<IdeaLabel*>* dragged = nullptr) const;
    static QMimeData* ideaMimeData(const QString& text);
    static QStringList ideaTexts(const QMimeData* data);

    // Null points while no press or band is under way.
    QPoint ideaBandStart() const override { return m_pressPoint; }
    QPoint ideaBandEnd() const override { return m_bandEnd; }

public slots:
    void responseBlackRightMenu(const QPoint& pos);
    void responseIdeaRightMenu(const QPoint& pos);
    void deleteIdeaLabels();
    void deleteSameColorAll();
    void deleteIdeaLabelAll();
    void editingIdeaLabel();
    void editingIdeaChanged(const QString& text);
    void editingIdeaFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    IdeaLabel* makeCard(const QString& colorName, const QString& text, const CardMetrics& m);
    IdeaLabel* cardAt(const QPoint& pos) const;
    JXIdeaSheet* sheet() const;
    void deleteCard(IdeaLabel* card);
    void relayout();
    void placeCard(IdeaLabel* card, const QRect& rect);
    void startDrag(IdeaLabel* pressed, const QPoint& pointer);
    void clearMapSelection();
    void handleDrag(QDropEvent* event);

    QPointer<MdiView> m_view;
    // Replaced only by a non-null document passed to loadIdeaSheet. Not owned, and it must stay
    // alive while the area uses its sheet.
    JXDocument* m_document = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    CustomLineEdit* m_editor = nullptr;
    // Guarded pointers, since a card can be deleted between the event that stores it and the one
    // that uses it.
    QPointer<IdeaLabel> m_editing;
    QPointer<IdeaLabel> m_rightClicked;
    QPointer<IdeaLabel> m_pressed;
    // In display order, which layout, drag text and deletion all follow. The cards are children of
    // this widget.
    QList<IdeaLabel*> m_cards;
    bool m_banding = false;
    QPoint m_pressPoint;
    QPoint m_bandEnd;
    CustomRClickMenu* m_cardMenu = nullptr;
    CustomRClickMenu* m_areaMenu = nullptr;
};
