/*
 * Builds the dialog shown after an export and keeps the reminder choice in the shared config. The
 * constructor stamps today's date, remembers the stored period and lays out the controls.
 * Afterwards the check box and the period list both write through storeChoice, so a choice takes
 * effect at once and not on closing. Two static functions convert between list entries and stored
 * values.
 */
#include "LeadPublishDlg.h"

#include <QCheckBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "CustomComboBox.h"
#include "CustomToolBtn.h"
#include "DataFormat.h"
#include "JXConfig.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "ThemeStyle.h"
#include "UnitUtil.h"

// An index other than 0 or 1 gives NeverRemind, so the third entry (2) is stored as 2.
int LeadPublishDlg::choiceForEntry(int index)
{
    switch (index) {
    case 0: return 0;
    case 1: return 1;
    default: return NeverRemind;
    }
}

int LeadPublishDlg::entryForChoice(int choice)
{
    // -1 is the initial value of m_choiceBefore and stays there when no config exists; it shows
    // the first entry just as 0 does.
    if (choice == -1 || choice == 0)
        return 0;
    if (choice == 1)
        return 1;
    return 2;
}

LeadPublishDlg::LeadPublishDlg(QWidget* parent, QWidget* owner) : CustomDialog(parent), m_owner(owner)
{
    // Without an owner nothing is recorded and the control pointers stay null, which is why the
    // slots test them.
    if (!m_owner)
        return;
    const double d = UnitUtil::dpiScale();
    JXConfig* config = JXDocument::s_config;

    DataFormat::data_event2("Export", "SL167_To_Publish");
    // The period is read before a slot can overwrite it, so that unticking can put it back.
    if (config) {
        config->publishReminderDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        m_choiceBefore = config->publishReminderPeriod;
    }

    const QString lang = JXVersion::langBrev();
    const bool chinese = lang == QLatin1String("cn") || lang == QLatin1String("ch");
    // At a scale of 1.5 the height is 360 for Chinese and 408 otherwise. The split into one or two
    // rows is decided separately below.
    setDialogSize(int(440 * d), int((chinese ? 240 : 272) * d));
    setWindowTitle(tr("Export"));

    auto* message = new QLabel(this);
    message->setWordWrap(true);
    message->setText(tr("<html><head/><body><p style='line-height:22px'> The export is successful!<br>You can also publish the map to the community to share your knowledge and experience with the world.</p></body></html>"));

    m_checkBox = new QCheckBox(this);
    m_checkBox->setChecked(false);
    m_checkBox->setStyleSheet(radioCheckStyleSheet(CheckStyleParams(21)));
    connect(m_checkBox, &QCheckBox::clicked, this, &LeadPublishDlg::checkBoxChecked);

    m_combo = new CustomComboBox(this);
    m_combo->setFixedHeight(int(32 * d));
    m_combo->setMinimumWidth(int(123 * d));
    m_combo->addItems({tr("Don't remind me again for 7 days"), tr("Don't remind me again for 30 days"),
                       tr("Don't remind me again")});
    m_combo->setCurrentIndex(entryForChoice(m_choiceBefore));
    // activated reports user choices only, so preselecting the stored entry above writes nothing
    // to the config.
    connect(m_combo, QOverload<int>::of(&QComboBox::activated), this, &LeadPublishDlg::comboxChecked);

    const QString publishText = tr("Publish it now!");
    const QSize buttonSize(int(fontMetrics().horizontalAdvance(publishText) + 30 * d), int(32 * d));
    m_publishButton = new CustomToolBtn(true, publishText, this);
    m_publishButton->setFixedSize(buttonSize);
    connect(m_publishButton, &QToolButton::clicked, this, [this] {
        // The dialog is closed before the signal goes out, so directly connected slots run with it
        // already hidden; the usage events follow once they return.
        close();
        emit publishRequested();
        if (m_owner) {
            DataFormat::data_event2("Publish", "SL045_Publish", "Publish_from_Publish");
            DataFormat::data_eventShence("S_Publish", "S_Publish_Method", "From_ExportSuccess");
        }
    });
    m_closeButton = new CustomToolBtn(false, tr("Close"), this);
    m_closeButton->setFixedSize(buttonSize);
    connect(m_closeButton, &QToolButton::clicked, this, &QWidget::close);

    auto* row1 = new QHBoxLayout;
    row1->setContentsMargins(0, 0, 0, 0);
    row1->setSpacing(int(8 * d));
    row1->addWidget(m_checkBox);
    row1->addSpacing(int(9 * d));
    row1->addWidget(m_combo);
    row1->addStretch(0);
    QHBoxLayout* row2 = nullptr;
    // In a short language the buttons share the row of the check box. Otherwise they get their own
    // row, and row2 is no longer null when the body is assembled.
    if (JXVersion::isShortLang()) {
        row1->addWidget(m_publishButton);
        row1->addWidget(m_closeButton);
    } else {
        row2 = new QHBoxLayout;
        row2->setContentsMargins(0, 0, 0, 0);
        row2->setSpacing(int(9 * d));
        row2->addStretch(0);
        row2->addWidget(m_publishButton);
        row2->addWidget(m_closeButton);
    }
    auto* body = new QVBoxLayout;
    body->setSpacing(int(24 * d));
    body->addWidget(message);
    body->addLayout(row1);
    if (row2)
        body->addLayout(row2);
    setContentLayout(body, QMargins(int(32 * d), int(47 * d), int(24 * d), int(24 * d)));
}

void LeadPublishDlg::storeChoice(int choice)
{
    if (JXDocument::s_config)
        JXDocument::s_config->publishReminderPeriod = choice;
}

void LeadPublishDlg::comboxChecked(int index)
{
    // A period picked while the box is unticked is not stored yet; ticking the box later reads the
    // current entry. Picking entry 1 and then ticking stores 1.
    if (m_checkBox && m_checkBox->isChecked())
        storeChoice(choiceForEntry(index));
}

void LeadPublishDlg::checkBoxChecked()
{
    if (!m_checkBox || !m_combo)
        return;
    // Unticking cancels the postponement: the choice held before the dialog returns.
    storeChoice(m_checkBox->isChecked() ? choiceForEntry(m_combo->currentIndex()) : m_choiceBefore);
}
