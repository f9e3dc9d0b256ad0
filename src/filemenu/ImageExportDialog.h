#pragma once
// "Export Graphics": size, scope, resolution and drawing options of a picture
// export, with a preview; exportImages() writes the file or the page folder.
#include <QPixmap>

#include "CustomDialog.h"

class JXOpeObject;
class JXPage;
class AppFrame;
class MdiView;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class ImagePropertyDialog : public CustomDialog
{
    Q_OBJECT
public:
    ImagePropertyDialog(QWidget* parent, const QString& path);

    // Renders and writes the chosen scope; true when every page was written.
    bool exportImages(const QString& path);

    // The folder that a multi-page export writes into ("" for one file).
    static QString pageFolderFor(const QString& path);

    int sizeMode() const { return m_sizeMode; }
    int scope() const { return m_scope; }
    double imageWidth() const { return m_width; }
    double imageHeight() const { return m_height; }
    double aspectRatio() const { return m_ratio; }
    double zoom() const { return m_zoom; }
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    // Sets the pixel size and ratio directly (as computed from content).
    void setImageSize(double w, double h);

    // Form widgets, named as in the form.
    QRadioButton *originalBtn = nullptr, *zoomBtn = nullptr, *fitSizeBtn = nullptr;
    QComboBox *zoomCombo = nullptr, *unitCombo = nullptr;
    QLineEdit *fitWEdit = nullptr, *fitHEdit = nullptr;
    QLabel *product2 = nullptr, *product = nullptr, *unit = nullptr, *previewLab = nullptr;
    QCheckBox *keepRatioBox = nullptr, *trans = nullptr, *bkgnd = nullptr, *toggle = nullptr;
    QRadioButton *curPageBtn = nullptr, *pagesBtn = nullptr, *selBranchBtn = nullptr, *selShapeBtn = nullptr;
    // Where "Export All Pages" writes several pages: a folder of its own.
    QLabel* pagesHint = nullptr;
    QRadioButton *screenBtn = nullptr, *sourceBtn = nullptr, *printerBtn = nullptr, *customBtn = nullptr;
    QSpinBox *wSpinBox = nullptr, *hSpinBox = nullptr;
    QGroupBox *groupBox = nullptr, *groupBox_2 = nullptr, *groupBox_3 = nullptr;
    QFrame* previewFrame = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

public slots:
    void accept() override;

private slots:
    void on_originalBtn_clicked();
    void on_zoomBtn_clicked();
    void on_fitSizeBtn_clicked();
    void on_unitCombo_currentIndexChanged(int index);
    void on_zoomCombo_currentIndexChanged(int index);
    void on_pagesBtn_clicked();
    void on_curPageBtn_clicked();
    void on_selShapeBtn_clicked();
    void on_screenBtn_clicked();
    void on_printerBtn_clicked();
    void on_sourceBtn_clicked();
    void on_customBtn_clicked();
    void on_fitWEdit_textChanged(const QString& text);
    void on_fitHEdit_textChanged(const QString& text);
    void on_hSpinBox_valueChanged(int value);
    void on_wSpinBox_valueChanged(int value);
    void on_keepRatioBox_clicked(bool checked);
    void on_selBranchBtn_clicked();
    void on_toggle_clicked(bool checked);
    void on_bkgnd_clicked(bool checked);
    void on_trans_clicked(bool checked);

private:
    void setupUi();
    void retranslateUi();
    void applySizes();
    void applyStyles();
    void computeImageSize(JXPage* page);
    void updatePreview();
    void setScope(int scope);
    void updatePagesHint();
    void setResolution(int mode, int x, int y);
    void showSize();
    int unitCode() const;
    // Object rendered for the scope on that page (null: nothing to draw).
    JXOpeObject* renderObject(JXPage* page, unsigned& flags) const;

    QString m_path;
    AppFrame* m_frame = nullptr;
    QWidget* m_main = nullptr;   // the frame's window
    MdiView* m_view = nullptr;
    QPixmap m_preview;
    int m_sizeMode = 0;
    int m_scope = 0;
    int m_resolutionMode = 0;
    int m_dpiX = 96;
    int m_dpiY = 96;
    int m_unit = 0;
    double m_width = 0;
    double m_height = 0;
    double m_ratio = 0;
    double m_zoom = 1.0;
};
