#pragma once
// "Print Setup": zoom or fit-to sheets, margins, background and toggle icons
// of the active page's print set-up, with a picture of the tiling.
#include "CustomDialog.h"
#include "JXPrintConfig.h"

class AppFrame;
class JXPage;
class PrintZoomView;
class Ui_PrintSetupDialog;

class PrintSetupDialog : public CustomDialog
{
    Q_OBJECT
public:
    // The page whose set-up is edited; without one, the canvas's active page.
    explicit PrintSetupDialog(QWidget* parent, JXPage* page = nullptr);
    ~PrintSetupDialog() override;

    // orientation 0 portrait, 1 landscape; paperIndex among the Print page printer's sizes.
    void updatePaperInfo(int orientation, int paperIndex);
    bool isApplyToAllChecked() const;
    const JXPrintConfig& config() const { return m_config; }
    PrintZoomView* zoomView() const { return m_zoomView; }

public slots:
    void accept() override;

private slots:
    void on_adjustBtn_clicked(bool checked);
    void on_fitBtn_clicked(bool checked);
    void on_toggleicon_clicked(bool checked);
    void on_bkgnd_clicked(bool checked);
    void on_sizeCombo_currentTextChanged(const QString& zoomStr);
    void on_hSheetSpinBox_valueChanged(int value);
    void on_vSheetSpinBox_valueChanged(int value);

private:
    JXPrintConfig m_config;
    Ui_PrintSetupDialog* ui = nullptr;
    AppFrame* m_frame = nullptr;
    PrintZoomView* m_zoomView = nullptr;
    JXPage* m_page = nullptr;
};
