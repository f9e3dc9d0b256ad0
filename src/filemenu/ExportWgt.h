#pragma once
// Format pages of the Export page: each shows a title, a description, format
// cards and a few options, and runs its export when a card is clicked.
#include <QWidget>

class AppFrame;
class JXDocument;
class Line;
class MdiView;
class NkToolButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class QVBoxLayout;

class ExportWgt : public QWidget
{
    Q_OBJECT
public:
    explicit ExportWgt(QWidget* parent);

    virtual void createContent() {}
    virtual void updateSkin();

    void setupCardButton(NkToolButton* card, const QString& text, int iconArea, const QString& iconName);
    // The frame when the page is a child of the main window; null otherwise.
    AppFrame* frame() const { return m_frame; }
    QList<NkToolButton*> cards() const { return m_cards; }

protected:
    // The view and its active document after in-place editing ended; null when missing.
    JXDocument* activeDocument(MdiView** view = nullptr);
    // The save dialog of the sequence; "" when cancelled. remember stores the folder.
    QString askTarget(JXDocument* doc, const QString& filter, const QString& ext, QString* selectedFilter,
                      bool desktop = false, bool remember = true);
    QVBoxLayout* makeLayout();
    QLabel* addTitle(QVBoxLayout* v, const QString& text);
    QLabel* addDescription(QVBoxLayout* v, const QString& text);
    NkToolButton* addCard(const QString& text, const QString& icon);
    // A page of a title, a description and one card; returns the card.
    NkToolButton* singleCardContent(const QString& title, const QString& description, const QString& cardText,
                                    const QString& icon);
    void addSeparator(QVBoxLayout* v);
    // Success events, then the publish invitation when due.
    bool succeeded(const QString& label);   // whether the publish invitation came

    AppFrame* m_frame = nullptr;
    QWidget* m_main = nullptr;   // the frame's window, the parent of the dialogs
    QSize m_cardSize{172, 156};
    int m_spacing = 12;
    int m_groupGap = 32;
    int m_lineGap = 8;
    QList<QLabel*> m_titles;
    QList<QLabel*> m_descriptions;
    QList<QCheckBox*> m_checks;
    QList<QRadioButton*> m_radios;
    QList<NkToolButton*> m_cards;
};

class GraphicsPage : public ExportWgt
{
    Q_OBJECT
public:
    explicit GraphicsPage(QWidget* parent);
    void createContent() override;
public slots:
    void graphicsFormat();
    void tiffFormat();
};

class HtmlPage : public ExportWgt
{
    Q_OBJECT
public:
    explicit HtmlPage(QWidget* parent);
    void createContent() override;
    QCheckBox* titleBox = nullptr;
    QCheckBox* embedBox = nullptr;
    QCheckBox* curPageBox = nullptr;
public slots:
    void htmlFormat();
    void htmlTitleChecked(bool isChecked);
    void embedImgChecked(bool isChecked);
    void embedImgCurPage(bool isChecked);
};

class SvgPage : public ExportWgt
{
    Q_OBJECT
public:
    explicit SvgPage(QWidget* parent);
    void createContent() override;
    QRadioButton* branchRadio = nullptr;
    QRadioButton* allPagesRadio = nullptr;
    QRadioButton* curPageRadio = nullptr;
public slots:
    void SVGFormat();
    void svgSelectedBranchClick(bool checked);
    void svgAllPagesClick(bool checked);
    void svgCurPageClick(bool checked);
};

class OfficePage : public ExportWgt
{
    Q_OBJECT
public:
    explicit OfficePage(QWidget* parent);
    void createContent() override;
    QRadioButton* allPagesRadio = nullptr;
    QRadioButton* curPageRadio = nullptr;
    bool allPages = true;
public slots:
    void exportWord();
    void exportPowerPoint();
    void exportExcel();
private:
    void exportOffice(int kind);
};

class PdfPage : public ExportWgt
{
    Q_OBJECT
public:
    explicit PdfPage(QWidget* parent);
    void createContent() override;
public slots:
    void pdfVectorFormat();
    void psFormat();
    void epsFormat();
private:
    void postScript(bool encapsulated);
};

class MindManagerPage : public ExportWgt
{
    Q_OBJECT
public:
    explicit MindManagerPage(QWidget* parent);
    void createContent() override;
public slots:
    void mindMgerFormat();
};

// The note service needs its web service, which this build does not reach:
// the page shows its card disabled.
class YouDaoPage : public ExportWgt
{
    Q_OBJECT
public:
    explicit YouDaoPage(QWidget* parent);
    void createContent() override;
};
