/*
 * Builds the publish form, checks what the user entered and hands the result to a
 * PublishNetWorkManager. The dialog creates the page and its own manager, whose signals bring hot
 * tags, the details of a published work and network errors back into the window. A click on
 * Publish runs the checks in order and accepts the dialog once they pass and, where there is a
 * main window, the user is signed in. Accepting copies nothing: collectForm moves the fields into
 * a manager and keeps the description and tags in two statics, from which a later dialog can be
 * prefilled. The home market adds copy choices, a price and a dialog height that follows the
 * visible rows.
 */
#include "UserPublishDialog.h"
#include "AccountService.h"

#include "AppFrame.h"
#include "CloudRequest.h"
#include "CustomCheckBox.h"
#include "CustomComboBox.h"
#include "CustomMsgBox.h"
#include "CustomRadioBtn.h"
#include "CustomToolBtn.h"
#include "DataFormat.h"
#include "JXCloudManager.h"
#include "JXVersion.h"
#include "PublishNetWorkManager.h"
#include "SensitiveData.h"
#include "UnitUtil.h"
#include "UserPublishTagWidget.h"
#include "style/SkinStyleSheets.h"
#include "style/ThemeStyle.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

// Static, so the text outlives the dialog. collectForm fills it; a later form shows it again for
// the same file, and the dialog constructor also uses it for a work that is already published.
QString UserPublishDialog::s_lastDescription;
QStringList UserPublishDialog::s_lastTags;

namespace {

// Returns an empty string when no site is configured, which the form takes as the sign to show the
// guidelines name without a link.
QString publishRulesAddress(bool home)
{
    QString site = home ? SensitiveData::s_cn_community : SensitiveData::s_com_community;
    // Both paths below begin with a slash, so trailing ones are cut first: "site//" becomes
    // "site". A value made of slashes alone ends up empty and counts as not configured.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    if (site.isEmpty())
        return QString();
    return site + (home ? QStringLiteral("/ramiflow/community-publish-regulations/")
                        : QStringLiteral("/community-guidelines.html"));
}

} // namespace

// The set is built on the first call and lives until the program ends, so the returned reference
// stays valid. The two warning texts spell the characters out by hand and must be changed together
// with this string.
const QString& UserPublishDialogTest::forbiddenTitleCharacters()
{
    static const QString chars = QStringLiteral("?*:\"<>\\/|$%^#&+");
    return chars;
}

// Decides which widgets exist: the four copy radios and the price field are created only when this
// is true. Code that uses them therefore tests this or the pointer first, and the answer must stay
// the same for the lifetime of the form.
bool UserPublishDialogTest::homeMarket()
{
    return JXVersion::s_langPackingID == 4;
}

UserPublishDialogTest::UserPublishDialogTest(UserPublishDialog* dialog, const QString& token, bool sameFile)
    : QWidget(dialog), m_dialog(dialog)
{
    // Sizes are written for a scale of 1 and multiplied by this factor; int() drops the fraction,
    // so 14 at a scale of 1.25 gives 17.
    const double s = UnitUtil::dpiScale();
    const bool dark = isDarkSkin();
    const QString family = styleFontFamily();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(16 * s));

    auto* heading = new QLabel(tr("Publish Your Mind Map"), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFixedHeight(int(21 * s));
    heading->setMinimumWidth(int(112 * s));
    heading->setStyleSheet(QStringLiteral("QLabel{font-family: Microsoft YaHei; font-style: normal; font-weight: "
                                          "normal; font-size: %1px; line-height: %2px; color: %3;}")
                               .arg(int(14 * s))
                               .arg(int(21 * s))
                               .arg(dark ? QStringLiteral("#ffffff") : QStringLiteral("#222222")));
    layout->addWidget(heading);

    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setFixedSize(int(436 * s), int(32 * s));
    m_titleEdit->setStyleSheet(skinLineEditStyleSheet());
    m_titleEdit->setPlaceholderText(tr("Please write a title for this mind map (within 200 characters). *"));
    // editingFinished comes with Enter or loss of focus, not with each key, so the title is judged
    // when the user has finished with it.
    connect(m_titleEdit, &QLineEdit::editingFinished, this, &UserPublishDialogTest::titleWarning);
    layout->addWidget(m_titleEdit);

    m_titleWarning = new QLabel(this);
    // A hidden label takes no room in the layout. Showing it pushes the rows below down, which is
    // why the handlers call adjustDialogHeight after changing a warning in the home market.
    m_titleWarning->hide();
    m_titleWarning->setMinimumWidth(int(150 * s));
    m_titleWarning->setFixedHeight(int(14 * s));
    m_titleWarning->setStyleSheet(QStringLiteral("color : #f35634"));
    m_titleWarning->setFont(JXVersion::menuFont());
    layout->addWidget(m_titleWarning);

    m_descriptionEdit = new QTextEdit(this);
    m_descriptionEdit->setFixedSize(int(436 * s), int(60 * s));
    m_descriptionEdit->setAcceptRichText(false);
    m_descriptionEdit->setPlaceholderText(tr("Tell us more about this mind map."));
    // Breaks lines at any character, so a long run without spaces still wraps inside the fixed
    // width.
    m_descriptionEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    m_descriptionEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString boxSheet = dark
        ? QStringLiteral("QTextEdit{font-family: %4;color: #e4e4e4; background-color: #4d4f50; border: 1px solid "
                         "#7d7e7f; border-radius: %1px; padding-left: %2px; padding-bottom: %3px;}"
                         "QTextEdit::!enabled{background-color: #353738; border: 1px solid #68696a; border-radius: "
                         "%1px;}QTextEdit:hover{border: 1px solid #14af78; border-radius: %1px;}")
        : QStringLiteral("QTextEdit{font-family: %4;color: #3c3c3c; background-color: #ffffff; border: 1px solid "
                         "#d2d2d2; border-radius: %1px; padding-left: %2px; padding-bottom: %3px;}"
                         "QTextEdit:hover{border: 1px solid #14af78; border-radius: %1px;}");
    // The arguments fill the lowest remaining place marker in turn, and every occurrence of it:
    // radius, left padding, bottom padding, then the font family as %4. The bottom padding of 20
    // keeps text clear of the counter laid over the box.
    m_descriptionEdit->setStyleSheet(boxSheet.arg(int(3 * s)).arg(int(1 * s)).arg(int(20 * s)).arg(family));
    m_descriptionEdit->verticalScrollBar()->setStyleSheet(verticalScrollBarSheet());
    m_descriptionEdit->horizontalScrollBar()->setStyleSheet(horizontalScrollBarSheet());
    // Must stay before the connect below: setPlainText emits textChanged at once, and
    // descriptionCount uses the counter and warning labels, which are created further down.
    if (sameFile && !UserPublishDialog::s_lastDescription.isEmpty())
        m_descriptionEdit->setPlainText(UserPublishDialog::s_lastDescription);
    connect(m_descriptionEdit, &QTextEdit::textChanged, this, &UserPublishDialogTest::descriptionCount);
    layout->addWidget(m_descriptionEdit);

    m_counterLabel = new QLabel(QStringLiteral("0/500"), m_descriptionEdit);
    m_counterLabel->setFixedSize(int(60 * s), int(12 * s));
    m_counterLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counterLabel->setStyleSheet(QStringLiteral("QLabel{font-family: ") + family
                                  + (dark ? QStringLiteral(";background:#4d4f50; color:#e4e4e4}")
                                          : QStringLiteral(";background:#ffffff; color:#9d9d9d}")));
    // The counter is a child of the text box and is placed once, which is enough because the box
    // has a fixed size. At a scale of 1 it lands at x = 436 - 60 - 20 = 356 and y = 60 - 12 - 2 =
    // 46.
    m_counterLabel->move(m_descriptionEdit->width() - m_counterLabel->width() - int(20 * s),
                         m_descriptionEdit->height() - m_counterLabel->height() - int(2 * s));
    m_counterLabel->hide();

    m_descriptionWarning = new QLabel(this);
    m_descriptionWarning->hide();
    m_descriptionWarning->setMinimumWidth(int(150 * s));
    m_descriptionWarning->setFixedHeight(int(16 * s));
    m_descriptionWarning->setStyleSheet(QStringLiteral("color : #f35634; font-family: ") + family + QStringLiteral(";"));
    layout->addWidget(m_descriptionWarning);

    m_tagWidget = new UserPublishTagWidget(token, this);
    m_tagWidget->setFixedHeight(int(80 * s));
    if (sameFile && !UserPublishDialog::s_lastTags.isEmpty())
        m_tagWidget->setTags(UserPublishDialog::s_lastTags);
    layout->addWidget(m_tagWidget);

    if (homeMarket()) {
        const bool chinese = JXVersion::langBrev() == QLatin1String("cn") || JXVersion::langBrev() == QLatin1String("ch");
        auto* duplicateRow = new QHBoxLayout;
        duplicateRow->setSpacing(int((chinese ? 12 : 6) * s));
        const QString word = tr("Duplicate");
        auto* label = new QLabel(QStringLiteral("<font color=red>*</font>%1").arg(word), this);
        label->setMinimumWidth(QFontMetrics(JXVersion::menuFont()).horizontalAdvance(word) + int(5 * s));
        label->setFixedHeight(int(18 * s));
        label->setFont(JXVersion::menuFont());
        duplicateRow->addWidget(label);
        auto* group = new QButtonGroup(this);
        // Puts each button into the exclusive group, so checking one unchecks the others. That is
        // why the single connection to the pay button's toggled signal below is enough: it fires
        // when Pay is chosen and again when another choice replaces it.
        auto radio = [&](const QString& text) {
            auto* r = new CustomRadioBtn(text, this);
            r->setToolTip(text);
            group->addButton(r);
            duplicateRow->addWidget(r);
            return r;
        };
        m_publicRadio = radio(tr("Visible to the Public"));
        m_freeRadio = radio(tr("Duplicate for Free"));
        m_payRadio = radio(tr("Pay and Duplicate"));
        m_premiumRadio = radio(tr("Premium"));
        m_premiumRadio->setChecked(true);
        connect(m_payRadio, &QRadioButton::toggled, this, &UserPublishDialogTest::radioBtnStatus);
        duplicateRow->addStretch();
        layout->addLayout(duplicateRow);

        // Label, field and unit share one widget so that radioBtnStatus can show or hide them
        // together. It starts hidden because Premium is the initial choice.
        m_pricingRow = new QWidget(this);
        m_pricingRow->setFixedSize(int(436 * s), int(50 * s));
        auto* priceRow = new QHBoxLayout(m_pricingRow);
        priceRow->setContentsMargins(0, 0, 0, 0);
        priceRow->setSpacing(int(12 * s));
        auto* priceLabel = new QLabel(QStringLiteral("<font color=red>*</font>") + tr("Pricing"), m_pricingRow);
        priceLabel->setMinimumWidth(int(27 * s));
        priceLabel->setFixedHeight(int(18 * s));
        priceRow->addWidget(priceLabel);
        m_priceEdit = new QLineEdit(m_pricingRow);
        m_priceEdit->setFixedSize(int(129 * s), int(20 * s));
        m_priceEdit->setPlaceholderText(tr("Price range 1-10"));
        m_priceEdit->setMaxLength(3);
        m_priceEdit->setStyleSheet(skinLineEditStyleSheet());
        // Restricts the form of what is typed, not its range: with the length limit of 3, "9.5"
        // can be entered and so can "25". clampPrice then brings the value into range.
        m_priceEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^([1-9][0-9]*(\\.[0-9]{1,2})?|0|[0-9]\\.[0-9]{1,2})$")), m_priceEdit));
        connect(m_priceEdit, &QLineEdit::textChanged, this, &UserPublishDialogTest::clampPrice);
        priceRow->addWidget(m_priceEdit);
        priceRow->addWidget(new QLabel(tr("元"), m_pricingRow));
        priceRow->addStretch();
        m_pricingRow->hide();
        layout->addWidget(m_pricingRow);
    }

    auto* termsRow = new QHBoxLayout;
    termsRow->setContentsMargins(0, 0, 0, 0);
    termsRow->setSpacing(int(10 * s));
    m_termsCheck = new CustomCheckBox(this);
    m_termsCheck->setChecked(true);
    termsRow->addWidget(m_termsCheck);
    // The address is HTML-escaped before it goes into the href. It is passed to arg() together
    // with the link text, so a percent sequence inside the address is not mistaken for a place
    // marker.
    const QString rules = publishRulesAddress(homeMarket());
    // Without the community site the name is plain text, and its tip says why.
    const QString link = rules.isEmpty()
        ? tr("Community Guidelines")
        : QStringLiteral("<style> a {text-decoration: none} </style> <a style='color: "
                         "#00be84;'href=\"%1\">%2</a>")
              .arg(rules.toHtmlEscaped(), tr("Community Guidelines"));
    auto* terms = new QLabel(tr("I have read and agree to the %1.").arg(link), this);
    terms->setOpenExternalLinks(!rules.isEmpty());
    terms->setTextFormat(Qt::RichText);
    if (rules.isEmpty())
        terms->setToolTip(tr("The Community Guidelines page cannot be shown: no community site is set up "
                             "(endpoints.xml)."));
    m_termsLabel = terms;
    termsRow->addWidget(terms);
    termsRow->addStretch();
    layout->addLayout(termsRow);
    layout->addSpacing(int(8 * s));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(int(8 * s));
    buttons->addStretch();
    m_publishButton = new CustomToolBtn(true, tr("Publish"), this);
    m_closeButton = new CustomToolBtn(false, tr("Close"), this);
    for (CustomToolBtn* b : {m_publishButton, m_closeButton}) {
        b->setMinimumSize(int(80 * s), int(32 * s));
        b->setMaximumSize(int(110 * s), int(32 * s));
        buttons->addWidget(b);
    }
    connect(m_publishButton, &QToolButton::clicked, this, &UserPublishDialogTest::publishClicked);
    connect(m_closeButton, &QToolButton::clicked, this, &UserPublishDialogTest::closeClicked);
    layout->addLayout(buttons);
}

// Runs when editing of the title ends and again from publishClicked. Emptiness is judged on the
// trimmed text but length on the raw text, so leading and trailing spaces count towards the 80.
void UserPublishDialogTest::titleWarning()
{
    const QString text = m_titleEdit->text();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        m_titleWarning->setText(tr("Please enter mindmap title."));
        m_titleWarning->show();
        m_titleEdit->setFocus();
    } else if (text.size() <= 80) {
        m_titleWarning->hide();
        m_titleWarning->clear();
    } else {
        m_titleWarning->setText(tr("Mindmap title cannot exceed 80 characters."));
        m_titleWarning->show();
        m_titleEdit->setFocus();
    }
    if (homeMarket())
        adjustDialogHeight();
    // Comes after the length check, so this message replaces the one about length when both apply.
    // If the label was still hidden, the height is computed again because the earlier call did not
    // count it. The first match is enough, as the message lists the whole set.
    for (const QChar c : forbiddenTitleCharacters()) {
        if (!trimmed.contains(c))
            continue;
        m_titleWarning->setText(tr("The title can not contain the following characters:? * : \" < > \\ / | $ % ^ # & +"));
        if (m_titleWarning->isHidden()) {
            m_titleWarning->show();
            if (homeMarket())
                adjustDialogHeight();
        }
        m_titleEdit->setFocus();
        break;
    }
}

// Runs on every text change, including those made by setPlainText in the code. The count is in
// QString's 16-bit units, so a character such as an emoji can count as two.
void UserPublishDialogTest::descriptionCount()
{
    m_counterLabel->show();
    const QString text = m_descriptionEdit->toPlainText();
    const int n = text.size();
    m_counterLabel->setText(QStringLiteral("%1/500").arg(n));
    if (n > 500) {
        const int cursor = m_descriptionEdit->textCursor().position();
        // Cuts the surplus just before the cursor, where new text has normally been inserted. With
        // 503 characters and the cursor at 203, start is 200 and positions 200 to 202 go; qMax
        // covers a cursor closer to the beginning than the surplus is long.
        const int start = qMax(0, cursor - (n - 500));
        QString shortened = text;
        shortened.remove(start, n - 500);
        // Emits textChanged, so this method runs again inside the call with exactly 500
        // characters, updates the counter and hides the warning. The warning must therefore be
        // shown after this line. setPlainText also resets the cursor, hence the repositioning to
        // the place of the cut.
        m_descriptionEdit->setPlainText(shortened);
        QTextCursor c = m_descriptionEdit->textCursor();
        c.setPosition(qMin(start, shortened.size()));
        m_descriptionEdit->setTextCursor(c);
        m_descriptionWarning->show();
        m_descriptionWarning->setText(tr("Mindmap description cannot exceed 500 characters."));
    } else {
        m_descriptionWarning->hide();
        m_descriptionWarning->clear();
    }
    if (homeMarket())
        adjustDialogHeight();
}

// Picks the height from the pay choice and the visible messages. Without a tag message the base is
// 427, or 493 with the price row, and a description warning adds 35. Outside the home market the
// height set by the dialog constructor stays.
void UserPublishDialogTest::adjustDialogHeight()
{
    if (!homeMarket() || !m_payRadio)
        return;
    const bool pay = m_payRadio->isChecked();
    // isHidden() reports the label's own state, so the result is also right while the dialog
    // itself is not on screen yet, when isVisible() would be false.
    const bool descriptionShown = !m_descriptionWarning->isHidden();
    const bool titleShown = !m_titleWarning->isHidden();
    int h = descriptionShown ? (pay ? 528 : 462) : (pay ? 493 : 427);
    // With the tag message showing, one further warning gives 462, or 528 with Pay, and both give
    // 483 or 568. A title warning without the tag message does not change the height.
    if (!m_tagWidget->messageLabel()->isHidden()) {
        if (descriptionShown || titleShown)
            h = pay ? 528 : 462;
        if (descriptionShown && titleShown)
            h = pay ? 568 : 483;
    }
    m_dialog->setDialogFixedHeight(int(h * UnitUtil::dpiScale()));
}

void UserPublishDialogTest::radioBtnStatus()
{
    if (!homeMarket() || !m_payRadio)
        return;
    const double s = UnitUtil::dpiScale();
    if (m_payRadio->isChecked()) {
        m_pricingRow->show();
        m_dialog->setDialogFixedHeight(int(493 * s));
    } else {
        m_pricingRow->hide();
        m_dialog->setDialogFixedHeight(int(427 * s));
    }
    // Has the last word on the height, since the values set above ignore warnings: with Pay chosen
    // and a description warning visible, 493 becomes 528.
    adjustDialogHeight();
}

// Runs on every change of the price text. "25" becomes "10", and while Pay is chosen "0" becomes
// "1"; an emptied field reads as 0 and also becomes "1". setText triggers this method again, but
// the corrected value passes both tests, so it ends there.
void UserPublishDialogTest::clampPrice()
{
    if (!m_priceEdit)
        return;
    const double value = m_priceEdit->text().toDouble();
    if (value > 10)
        m_priceEdit->setText(QStringLiteral("10"));
    else if (value < 1 && m_payRadio && m_payRadio->isChecked())
        m_priceEdit->setText(QStringLiteral("1"));
}

void UserPublishDialogTest::publishClicked()
{
    DataFormat::data_event2("Publish", "SL046_Click_Publish");
    DataFormat::data_eventShence("S_Click_Publish");
    // Has to be read before the focus moves to the button, because afterwards the title field no
    // longer reports it.
    const bool titleHadFocus = m_titleEdit->hasFocus();
    m_publishButton->setFocus();
    if (titleHadFocus)
        titleWarning();
    const QString title = m_titleEdit->text();
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        m_titleWarning->setText(tr("The field with * cannot be empty."));
        m_titleEdit->setFocus();
        return;
    }
    if (title.size() > 80) {
        m_titleWarning->setText(tr("Mindmap title cannot exceed 80 characters."));
        m_titleEdit->setFocus();
        m_titleWarning->show();
        return;
    }
    m_titleWarning->hide();
    m_titleWarning->clear();
    // Repeats the test of titleWarning because a title can also be set from code, by setTitleText
    // or applyWorkInfo, without editingFinished being emitted.
    for (const QChar c : forbiddenTitleCharacters()) {
        if (trimmed.contains(c)) {
            CustomMsgBox::showWarning(this, tr("Notice"),
                                      tr("The title can not contain the following characters:\n"
                                         "? * : \" < > \\ / | $ % ^ # & +"),
                                      0, 0, QMessageBox::Ok);
            m_titleEdit->setFocus();
            return;
        }
    }
    // Here a visible description warning stops publishing only outside the home market; the home
    // market goes on to the remaining checks.
    if (!homeMarket() && !m_descriptionWarning->isHidden()) {
        CustomMsgBox::showWarning(this, tr("Notice"), m_descriptionWarning->text(), 0, 0, QMessageBox::Ok);
        return;
    }
    // Text typed into the tag box but not yet added is taken as a tag when the list is empty; with
    // tags already present it is ignored. The list is read again afterwards, so publishing
    // continues only if a tag really arrived.
    if (m_tagWidget->tags().isEmpty() && !m_tagWidget->comboBox()->currentText().isEmpty())
        m_tagWidget->addTag(m_tagWidget->comboBox()->currentText());
    if (m_tagWidget->tags().isEmpty()) {
        m_tagWidget->messageLabel()->setText(tr("Please enter at least 1 tag."));
        m_tagWidget->messageLabel()->show();
        if (homeMarket())
            adjustDialogHeight();
        return;
    }
    if (!m_termsCheck->isChecked()) {
        CustomMsgBox::showWarning(this, tr("Notice"),
                                  homeMarket() ? tr("Please agree to the Community Guidelines.")
                                               : tr("Please select the Terms of Service. "),
                                  0, 0, QMessageBox::Ok);
        return;
    }
    if (homeMarket()) {
        if (m_payRadio->isChecked() && m_priceEdit->text().isEmpty()) {
            CustomMsgBox::showWarning(this, tr("Notice"), tr("The price can not be empty."), 0, 0, QMessageBox::Ok);
            return;
        }
        m_descriptionWarning->clear();
    }
    // The sign-in state is read again after userSignIn, so a cancelled or failed sign-in leaves
    // the dialog open with its contents and the user can click again. Without a main window there
    // is no sign-in step and the form is accepted directly.
    AppFrame* frame = m_dialog->mainWindow();
    if (frame && !JXCloudManager::isSignedIn())
        AccountService::userSignIn(frame);
    if (!frame || JXCloudManager::isSignedIn())
        m_dialog->accept();
}

void UserPublishDialogTest::closeClicked()
{
    const int answer = CustomMsgBox::showWarning(this, tr("Publish"), tr("Are you sure you want to cancel publishing?"),
                                                 QMessageBox::Ok, QMessageBox::Cancel, 0);
    if (answer == 1)
        m_dialog->reject();
}

// Slot for publishInfo, which arrives some time after the request, so it replaces whatever the
// fields hold by then, including the description the dialog constructor put in.
void UserPublishDialogTest::applyWorkInfo(const QString& title, const QString& description, bool allowCopy,
                                          bool memberFree, const QStringList& tags, double price)
{
    m_titleEdit->setText(title);
    m_descriptionEdit->setPlainText(description);
    if (homeMarket()) {
        // The price counts only together with allowCopy: allowCopy with a price of 5 selects Pay,
        // with 0 it selects the free copy. The radio is set before the price text because
        // clampPrice looks at the pay button, so a 0 for a free work stays "0".
        if (allowCopy && price > 0)
            m_payRadio->setChecked(true);
        else if (allowCopy)
            m_freeRadio->setChecked(true);
        else if (memberFree)
            m_premiumRadio->setChecked(true);
        else
            m_publicRadio->setChecked(true);
        m_priceEdit->setText(QString::number(price, 'g', 6));
    }
    m_tagWidget->setTags(tags);
}

// Writes to the manager passed in, which need not be the dialog's own; a null target changes
// nothing, not even the remembered values. Checks are not repeated here, so it relies on
// publishClicked having accepted the form.
void UserPublishDialogTest::collectForm(PublishNetWorkManager* target)
{
    if (!target)
        return;
    const QString title = m_titleEdit->text().trimmed();
    target->m_title = title;
    if (homeMarket()) {
        // Public gives no copying, and the other three choices allow it. Premium also sets
        // memberFree, and Pay is the one choice that sends a price, the others sending 0.
        target->m_allowCopy = !m_publicRadio->isChecked();
        target->m_memberFree = m_premiumRadio->isChecked();
    } else {
        // Outside the home market memberFree and the price are left untouched, so the target keeps
        // the values it already had.
        target->m_allowCopy = true;
    }
    // An empty description is replaced by a sentence built from the title. It goes into the text
    // box first, so the lines below read, send and remember the same text the user would see.
    if (m_descriptionEdit->toPlainText().isEmpty())
        m_descriptionEdit->setPlainText(QStringLiteral("这是一篇关于%1的思维导图").arg(title));
    target->m_description = m_descriptionEdit->toPlainText();
    target->m_tags = m_tagWidget->tags();
    if (homeMarket())
        target->m_price = m_payRadio->isChecked() ? m_priceEdit->text().toDouble() : 0.0;
    UserPublishDialog::s_lastDescription = target->m_description;
    UserPublishDialog::s_lastTags = target->m_tags;
}

// ---- dialog

UserPublishDialog::UserPublishDialog(QWidget* parent, const QString& userId, const QString& token,
                                     const QString& workId, const QString& obj, bool isPublished, bool sameFile)
    : CustomDialog(parent), m_publishManager(new PublishNetWorkManager(this)), m_mainWindow(AppFrame::ofWindow(parent))
{
    setFont(JXVersion::menuFont());
    // The form is built for any parent; only the sign-in step needs the main window.
    setMouseTracking(true);
    setWindowTitle(tr("Publish to the Gallery"));
    // Created before the connections below, which use the page and its tag widget directly.
    m_page = new UserPublishDialogTest(this, token, sameFile);
    const double s = UnitUtil::dpiScale();
    auto* content = new QVBoxLayout;
    content->addWidget(m_page);
    setContentLayout(content, QMargins(int(32 * s), int(29 * s), int(32 * s), int(17 * s)));
    setDialogSize(int(520 * s), int(427 * s));
    setTitleBarMode(true);
    setMoveAnywhere(true);
    setTitleShown(false);
    // The remembered description fills the box while the request is running; applyWorkInfo
    // overwrites it once the reply has been read.
    if (isPublished) {
        m_publishManager->requestWorkInfo(userId, token, workId, obj);
        if (!s_lastDescription.isEmpty())
            m_page->m_descriptionEdit->setPlainText(s_lastDescription);
    }
    connect(m_publishManager, &PublishNetWorkManager::hotTag, m_page->m_tagWidget, &UserPublishTagWidget::setHotTags);
    connect(m_publishManager, &PublishNetWorkManager::publishInfo, m_page, &UserPublishDialogTest::applyWorkInfo);
    connect(m_publishManager, &PublishNetWorkManager::netWorkError, this, &UserPublishDialog::networkError);
}

// setText does not emit editingFinished, so a title set here brings up no warning until the user
// leaves the field or clicks Publish.
void UserPublishDialog::setTitleText(const QString& text)
{
    if (m_page)
        m_page->m_titleEdit->setText(text);
}

void UserPublishDialog::collectForm(PublishNetWorkManager* target)
{
    if (m_page)
        m_page->collectForm(target);
}

void UserPublishDialog::showEvent(QShowEvent* event)
{
    // Asks for the hot tags on the first show only; hiding the dialog and showing it again sends
    // no second request.
    if (!m_hotTagsRequested) {
        m_hotTagsRequested = true;
        m_publishManager->requestHotTags();
    }
    CustomDialog::showEvent(event);
}

void UserPublishDialog::networkError(int code)
{
    // Codes 10000 and 200 are passed over silently. Any other code is shown, including the 0 the
    // manager reports when a handler finds no reply.
    if (code != 10000 && code != 200)
        showNetworkError(tr("Network"), CloudRequest::failureText(code));
}
