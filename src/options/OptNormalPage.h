/*
 * Declares the General section as one OptionWgt. It starts empty: createContent makes the
 * controls, and updateFromConfig and updateSkin later refresh some of them in place. The public
 * slots take the edits from the controls, while the getters let other code reach single controls
 * without searching for them by name.
 */
#pragma once
// General options: undo depth, recent list, auto-save, program switches,
// transparency and the default date, time and currency formats.
#include "OptionWgt.h"

class CustomCheckBox;
class CustomComboBox;
class CustomSpinBox;
class MdiView;
class PixLabel;

class OptNormalPage : public OptionWgt
{
    Q_OBJECT
public:
    OptNormalPage(AppFrame* frame, MdiView* canvasView, QWidget* parent);

    void createContent() override;
    void updateFromConfig() override;
    void updateSkin() override;

    // Selects the date list entry (0 when out of range) without writing anything.
    void setDateFormatIndex(int index);

    // These getters return null until createContent has run. The page keeps ownership of what they
    // return.
    CustomComboBox* dateList() const { return m_dateList; }
    CustomComboBox* timeList() const { return m_timeList; }
    CustomComboBox* currencyList() const { return m_currencyList; }
    CustomSpinBox* transparencyBox() const { return m_transparencyBox; }
    CustomSpinBox* autoSaveBox() const { return m_autoSaveBox; }
    CustomCheckBox* compressionBox() const { return m_compressionBox; }
    CustomCheckBox* zoomBox() const { return m_zoomBox; }
    CustomCheckBox* miniToolbarBox() const { return m_miniToolbarBox; }
    PixLabel* backupTip() const { return m_backupTip; }
    PixLabel* autoSaveTip() const { return m_autoSaveTip; }

public slots:
    // Slots for check boxes get the new state, those for lists the chosen row and those for number
    // boxes the new value.
    void autoSaveFileChanged(bool on);
    void showFillColorBar(bool on);
    void setMultiOpenApp(bool on);
    void checkUpdateChanged(bool on);
    void compressImgChanged(bool on);
    void showAddSubFloatBtn(bool on);
    void viewEditZoomChanged(bool on);
    void allowClickAddFloat(bool on);
    void generalSaveAutoChanged(int minutes);
    // The three list slots ignore a row outside their DataFormat table.
    void generalDefUnitChanged(int index);
    void generalDefTimeFmtChanged(int index);
    void generalDefDataFmtChanged(int index);
    void generalUndoChanged(int value);
    void generalFileChanged(int value);
    void generalFuzzyGlassChanged(int value);

private:
    CustomSpinBox* spinBox(int minimum, int maximum, int value);
    CustomComboBox* formatList();
    QLayout* valueRow(const QString& label, QWidget* box, const QString& unit = QString());
    void showMiniToolbar(bool on);

    // Stands in when the frame is missing or has no view of its own.
    MdiView* m_canvasView = nullptr;
    // Children of the page, deleted with it by Qt, so there is no destructor here.
    PixLabel* m_backupTip = nullptr;
    PixLabel* m_autoSaveTip = nullptr;
    CustomCheckBox* m_compressionBox = nullptr;
    CustomCheckBox* m_zoomBox = nullptr;
    CustomCheckBox* m_miniToolbarBox = nullptr;
    CustomComboBox* m_dateList = nullptr;
    CustomComboBox* m_timeList = nullptr;
    CustomComboBox* m_currencyList = nullptr;
    CustomSpinBox* m_transparencyBox = nullptr;
    CustomSpinBox* m_autoSaveBox = nullptr;
};
