#pragma once
// The topic-size dialogs of the Advanced page: inner margins and text width of
// the active topic, applied to the selected topics or to every topic of the
// same type (the text width also to all topics) as one undo step.
#include <QString>

#include "CustomDialog.h"

class QAbstractButton;
class QPushButton;
class QRadioButton;
class CustomComboBox;
class CustomSpinBox;
class DialogButtonBox;
class JXMMShape;
class AppFrame;

class TopicMarginsDialog : public CustomDialog
{
    Q_OBJECT
public:
    // The parent must be the main window.
    explicit TopicMarginsDialog(QWidget* parent);

    // Margin values meaning "follow the defaults of the topic's type".
    static constexpr double FollowDefaults = -6.0;
    // The default margin shown for a kind of topic and side: the custom one, else the built-in one.
    static double marginShown(int kind, int side);

    CustomSpinBox* marginBox(int side) const; // 0 left, 1 top, 2 right, 3 bottom
    QRadioButton* selectedRadio() const { return m_selectedRadio; }
    QRadioButton* sameTypeRadio() const { return m_sameTypeRadio; }
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* defaultButton() const { return m_defaultButton; }
    DialogButtonBox* buttonBox() const { return m_buttons; }
    JXMMShape* topic() const { return m_topic; }

public slots:
    void curResetMarginClicked();
    void defaultMarginClicked();
    void apply();
    void accepted();
    void rejected();
    void reject() override;

private:
    QString signature() const;
    bool differsFromOpening() const;

    AppFrame* m_frame = nullptr;
    CustomSpinBox* m_boxes[4] = {};
    QRadioButton* m_selectedRadio = nullptr;
    QRadioButton* m_sameTypeRadio = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
    DialogButtonBox* m_buttons = nullptr;
    bool m_changed = false;
    double m_originalMargins[4] = {0, 0, 0, 0};
    QString m_lastApplied;
    JXMMShape* m_topic = nullptr;
};

class TopicTextWidthDialog : public CustomDialog
{
    Q_OBJECT
public:
    // The parent must be the main window.
    explicit TopicTextWidthDialog(QWidget* parent);

    static constexpr int MinimumWidth = 50;
    static constexpr int MaximumWidth = 1500;
    // The wrap width of a topic that follows the default.
    static constexpr double DefaultWidth = 500.0;

    CustomComboBox* modeCombo() const { return m_modeCombo; }
    CustomSpinBox* widthBox() const { return m_widthBox; }
    QRadioButton* scopeRadio(int scope) const; // 0 selected, 1 same type, 2 all
    QPushButton* defaultButton() const { return m_defaultButton; }
    DialogButtonBox* buttonBox() const { return m_buttons; }
    JXMMShape* topic() const { return m_topic; }

public slots:
    void defaultTextWidthClicked();
    void wrapWidthTypeChange(int index);
    void textWidthEditFinish();
    void apply();
    void accepted();
    void rejected();
    void reject() override;

private:
    QString signature() const;
    int scope() const;

    AppFrame* m_frame = nullptr;
    JXMMShape* m_topic = nullptr;
    CustomComboBox* m_modeCombo = nullptr;
    CustomSpinBox* m_widthBox = nullptr;
    QRadioButton* m_radios[3] = {};
    QPushButton* m_defaultButton = nullptr;
    DialogButtonBox* m_buttons = nullptr;
    double m_originalWidth = 0;
    QString m_lastApplied;
};
