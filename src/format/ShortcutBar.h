#pragma once
// The mini toolbar: a frameless panel floating on the canvas next to the
// selection with the most used formats of its kind. Its buttons open the
// style panel's and the main window's menus and its font block is wired to
// the font section's slots, so it holds almost no format logic of its own:
// it chooses the row, places itself, follows the skin and switches between
// captions under the icons and icons only.
#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QVector>
#include <QWidget>

#include <optional>

class QAction;
class QBoxLayout;
class QFontMetrics;
class QHBoxLayout;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class CustomRClickMenu;
class JXFontComboBox;
class JXOpeObject;
class MdiView;
class QTimer;
class AppFrame;
class NewMapStyle;
class ShortcutBarShadow;
class SizeComboBox;
class StyleButton;

class ShortcutBar : public QWidget
{
    Q_OBJECT
public:
    // Object kinds; pages: topic (kinds 0, 1), boundary, summary, relationship.
    enum Kind { Topic = 0, Callout = 1, Summary = 2, Boundary = 3, Relationship = 4 };
    enum PageIndex { TopicPage = 0, BoundaryPage = 1, SummaryPage = 2, RelationshipPage = 3 };
    // A caption click opens its menu only this long after the menu closed.
    static constexpr qint64 ReopenPauseMs = 400;

    // parent: the canvas view.
    ShortcutBar(QWidget* parent, AppFrame* appFrame, QWidget* stylePanel);

    // Chooses the page for the selection, then has the main window place the bar.
    void setSelection(JXOpeObject* object, bool apply);
    // Places, shows or hides the bar next to the selection.
    void updatePosition(JXOpeObject* object);
    // Places the bar for the canvas's selection as the view shows it now; hidden
    // while the tool drags, resizes or picks the ends of a relationship.
    void follow();
    // The font block from the current text format (never applies a format).
    void refreshFontControls();
    // The colour swatches of the page of a kind.
    void updateButtonColors(int kind);
    // Swatches and font block from the selection as it is now (after a format change).
    void refreshContents(JXOpeObject* object);

    // Kind of a selection object; -1 keeps the page (a multiple selection of
    // nothing known); hide is set for no object or a picture.
    static int kindOf(JXOpeObject* object, bool* hide);
    // Page of a kind.
    static int pageOfKind(int kind);

    // A caption's text, tool tip and fixed width for a text `textWidth` wide.
    struct Caption
    {
        QString text;
        QString toolTip;
        int width = 0;
        bool wrap = false;
    };
    static Caption captionFor(const QString& text, const QFontMetrics& metrics, double d);

    // Where the bar goes for an item of `kind` (0 topic, 2 summary, 3 boundary,
    // 4 relationship, other: keeps its place) whose outline in the viewport is
    // `r` (`label` the relationship text's), in a viewport `view` large; none
    // when the item is out of sight.
    static std::optional<QPoint> placement(int kind, const QRect& bar, const QRectF& r, const QRectF& label,
                                           const QSize& view, double d);
    // Moves a bar that `first` would place over a topic (`topics`, viewport
    // rectangles) to the nearest spot above or below the item `item`, else beside
    // it, that covers none and lies inside the view; none when there is no such spot.
    static std::optional<QPoint> freePlacement(const QPoint& first, const QSize& bar, const QRectF& item,
                                               const QVector<QRect>& topics, const QSize& view, double d);
    // Viewport rectangles of the panels floating over the view's map.
    static QVector<QRect> panelsIn(MdiView* view);
    // Viewport rectangles of the shown topics of the view's page, of the given
    // panels (panelsIn), and of the item itself unless it is a relationship
    // (whose label counts instead).
    static QVector<QRect> obstaclesIn(MdiView* view, JXOpeObject* item, const QRectF& itemRect,
                                      const QRectF& label, const QVector<QRect>& panels);
    // Whether a caption click may open a menu that was hidden at `hiddenAt` (0: never).
    static bool menuMayOpen(qint64 hiddenAt, qint64 now);

    // What the tests and the frame look at.
    bool captionsShown() const { return m_captionsShown; }
    QStackedWidget* pageStack() const { return m_stack; }
    QWidget* page(int index) const;
    // The button of a caption on a page ("Fill", "Border", ...), null if none.
    StyleButton* button(int page, const QString& caption) const;
    QLabel* captionOf(QToolButton* button) const;
    QList<QLabel*> captions() const { return m_captions; }
    QAction* iconsAction() const { return m_iconsAction; }
    QAction* turnOffAction() const { return m_turnOffAction; }
    QMenu* topicMoreMenu() const { return m_topicMoreMenu; }
    JXFontComboBox* familyBox() const { return m_familyBox; }
    SizeComboBox* sizeBox() const { return m_sizeBox; }
    QToolButton* boldButton() const { return m_bold; }
    QToolButton* italicButton() const { return m_italic; }
    QToolButton* growButton() const { return m_grow; }
    QToolButton* shrinkButton() const { return m_shrink; }
    StyleButton* highlightButton() const { return m_highlight; }
    StyleButton* textColorButton() const { return m_textColor; }
    QLayout* twoRowBlock() const;
    QLayout* compactRow() const;

public slots:
    void changeLayout();
    void closeShortBarShow();
    void recentFontColorClicked();
    void recentFontBkColorClicked();
    void applyTheme();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildMoreMenu();
    void buildPages();
    void buildTopicPage();
    void buildBoundaryPage();
    void buildSummaryPage();
    void buildRelationshipPage();
    void buildFontBlock();
    // A page's row: buttons in order, a button without caption standing for a separator.
    struct PageButton
    {
        const char* caption = nullptr;
        QMenu* menu = nullptr;
        int type = 2;
        const char* picture = "";
    };
    void buildRow(int page, const QVector<PageButton>& buttons);
    StyleButton* addPageButton(QHBoxLayout* row, int page, const QString& caption, QMenu* menu, int type,
                               const QString& picture);
    void addSeparator(QHBoxLayout* row);
    // The topic page's More menu: the main window's insert menu and the bar's entries.
    void ensureTopicMoreMenu();
    void offsetMenuOf(QToolButton* button);
    void showPage(int kind);
    void applyLayoutMode();
    QString pictureFolder(bool dark) const;
    void setButtonStyle(QToolButton* button, const QString& picture, const QString& checkedPicture, bool dark);

    AppFrame* m_frame = nullptr;
    NewMapStyle* m_stylePanel = nullptr;
    bool m_captionsShown = true;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_pages[4] = {};
    QHBoxLayout* m_topicLayout = nullptr;
    // font block
    JXFontComboBox* m_familyBox = nullptr;
    SizeComboBox* m_sizeBox = nullptr;
    QToolButton* m_bold = nullptr;
    QToolButton* m_italic = nullptr;
    QToolButton* m_grow = nullptr;
    QToolButton* m_shrink = nullptr;
    QVBoxLayout* m_twoRow = nullptr;
    QHBoxLayout* m_compact = nullptr;
    QHBoxLayout* m_twoRowFirst = nullptr;
    QHBoxLayout* m_twoRowSecond = nullptr;
    QWidget* m_fontBlock = nullptr;
    StyleButton* m_highlight = nullptr;
    StyleButton* m_textColor = nullptr;
    // page buttons: (page, caption) -> button, with their pictures
    QMap<QPair<int, QString>, StyleButton*> m_buttons;
    QMap<QToolButton*, QString> m_pictures;
    QMenu* m_topicMoreMenu = nullptr;
    QList<QLabel*> m_captions;
    QMap<QLabel*, QToolButton*> m_captionButtons;
    QWidget* m_lastPage = nullptr;
    QAction* m_iconsAction = nullptr;
    QAction* m_turnOffAction = nullptr;
    CustomRClickMenu* m_moreMenu = nullptr;
    ShortcutBarShadow* m_shadow = nullptr;
    // Hidden by the placement itself (no room, out of sight): a repaint of the
    // view may bring it back. Any other hide (scrolling, a busy tool) clears it.
    bool m_parked = false;
    QTimer* m_followTimer = nullptr;
    QPointer<QWidget> m_viewport;
    // Set while a repaint of the view asks for the place: an item that has not
    // moved in a view of the same size keeps the bar where it is.
    bool m_repaintOnly = false;
    QRectF m_placedFor;
    QSize m_placedIn;
    QVector<QRect> m_placedBeside;   // the floating panels it was placed beside
};
