#pragma once
// Options shown between choosing the target and writing an office-style
// export: map or document form, the elements, page size and range, the Excel
// layout, with a preview.
#include "CustomDialog.h"
#include "ExportPackage.h"

class CustomCheckBox;
class CustomComboBox;
class AppFrame;
class MdiView;
class JXPage;
class QGroupBox;
class QLabel;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QGridLayout;

// The switches of the export option word: the writers' element switches
// and the ones only the dialog and the map-form writers use.
struct ExportOptions : ExportElements
{
    ExportOptions();   // from JXConfig
    explicit ExportOptions(uint flags);
    // Bits 0-11 and 18-21 of flags replaced by these switches.
    uint applyTo(uint flags) const;
    ExportElements elements() const { return *this; }

    bool thumbnailCompanion = true;
    bool rowMode = false;
    bool taskInformation = false;
    bool background = true;
    bool toggleIcon = false;
    bool excelOutline = false;
};

class ExportDialog : public CustomDialog
{
    Q_OBJECT
public:
    enum Kind { PowerPoint = 0, Word = 1, Pdf = 2, Excel = 3, SlidePdf = 4, NoteService = 5 };

    ExportDialog(QWidget* parent, int kind, bool legacyXls);
    ~ExportDialog() override;

    void pageSizeAndOrientation(int& pageSizeIndex, bool& landscape) const;
    int rangeIndex() const;
    // LeadPublishDlg over the main window when the reminder is due.
    void showPublishInvitation();

    bool documentMode = false;
    ExportOptions options;

    int kind() const { return m_kind; }
    bool legacyXls() const { return m_legacyXls; }
    static QStringList pageSizeNames();
    static QString kindTitle(int kind);

    // Controls (for the callers' checks and tests).
    CustomComboBox* pageSizeCombo() const { return m_pageSize; }
    CustomComboBox* orientationCombo() const { return m_orientation; }
    CustomComboBox* rangeCombo() const { return m_range; }
    QRadioButton* mapRadio() const { return m_mapRadio; }
    QRadioButton* documentRadio() const { return m_docRadio; }
    QLabel* mapHint() const { return m_mapHint; }
    QLabel* documentHint() const { return m_docHint; }
    QRadioButton* hubRadio() const { return m_hubRadio; }
    QRadioButton* outlineRadio() const { return m_outlineRadio; }
    // The check box of that text ("Thumbnail", "Row Mode" ...), null when not made.
    CustomCheckBox* checkBox(const QString& text) const;
    QStackedWidget* previewStack() const { return m_previewStack; }
    QLabel* mapPreview() const { return m_mapLabel; }

public slots:
    void diagramRadioBtnClick(bool checked);
    void documentRadioBtnClick(bool checked);
    void bkgroundChecked(bool checked);
    void toggleChecked(bool checked);
    void thumbnailBoxChecked(bool checked);
    void hyperlinkBoxChecked(bool checked);
    void attachmentBoxChecked(bool checked);
    void tagBoxChecked(bool checked);
    void commentBoxChecked(bool checked);
    void summaryBoxChecked(bool checked);
    void floatingtBoxChecked(bool checked);
    void markBoxChecked(bool checked);
    void noteBoxChecked(bool checked);
    void imageBoxChecked(bool checked);
    void relationBoxChecked(bool checked);
    void taskInfoBoxChecked(bool checked);
    void rowModeBoxChecked(bool checked);
    void hubRadioBtnClick(bool checked);
    void outlineRadioBtnClick(bool checked);
    void indexClicked(int index);
    void pageSizeComboxChange(int index);
    void accept() override;

private:
    void buildOptionsPanel(QWidget* panel);
    void applyKind();
    void updatePreview();
    void paintMapPreview(JXPage* page = nullptr);
    void paintExcelPreview();
    void paintDocumentPreview();
    void buildOutlineSlidesPreview();
    void buildSlideDeckPreview();
    void stylePreviewLabels();
    CustomCheckBox* addCheck(const QString& text, bool checked, void (ExportDialog::*slot)(bool));

    AppFrame* m_frame = nullptr;
    QWidget* m_main = nullptr;   // the frame's window
    MdiView* m_view = nullptr;
    int m_kind = 0;
    bool m_legacyXls = false;
    double m_s = 1;

    QStackedWidget* m_optionStack = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    QLabel* m_docLabel = nullptr;
    QLabel* m_mapLabel = nullptr;
    QLabel* m_excelLabel = nullptr;
    QScrollArea* m_slidesArea = nullptr;
    QScrollArea* m_deckArea = nullptr;

    QRadioButton* m_mapRadio = nullptr;
    QRadioButton* m_docRadio = nullptr;
    QRadioButton* m_hubRadio = nullptr;
    QRadioButton* m_outlineRadio = nullptr;
    QGroupBox* m_mapGroup = nullptr;
    QGroupBox* m_docGroup = nullptr;
    QLabel* m_mapHint = nullptr;    // what "Export Map" writes
    QLabel* m_docHint = nullptr;    // what "Export Document" writes
    QLabel* m_rangeLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLabel* m_orientLabel = nullptr;
    CustomComboBox* m_pageSize = nullptr;
    CustomComboBox* m_orientation = nullptr;
    CustomComboBox* m_range = nullptr;
    QList<CustomCheckBox*> m_checks;
    QWidget* m_excelRow = nullptr;
};
