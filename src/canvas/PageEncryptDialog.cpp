/*
 * Builds one of two password dialogs and runs its checks. The set or change form writes the new
 * password into the active document; the ask form passes the typed text to a verifier and keeps it
 * for takeAcceptedPassword. OK and the Return or Enter key lead to the same slot, setPassword or
 * checkPassword. In change use m_placeholderShown decides whether the first field counts as
 * untouched, and dropPlaceholder is the one way out of that state. The fields of the form that was
 * not built stay null, so shared code tests for them.
 */
#include "PageEncryptDialog.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include "CustomLineEdit.h"
#include "CustomMsgBox.h"
#include "CustomToolBtn.h"
#include "JXDocument.h"
#include "JXVersion.h"
#include "AppFrame.h"
#include "MdiTitle.h"
#include "MdiView.h"
#include "UnitUtil.h"

namespace {

int dialogPx(double v)
{
    return int(v * UnitUtil::dpiScale());
}

// Shown in place of the current password: the real one never enters the field.
const QString& placeholderText()
{
    static const QString text(8, QChar(0x25CF));
    return text;
}

// Tells keys that change the text from keys that only move or select, so arrows and Tab leave the
// placeholder alone. The shortcuts are tested first because the modifier test further down would
// turn Ctrl+V away. Shift is not among those modifiers, so capital letters count as editing.
bool isEditingKey(QKeyEvent* key)
{
    if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)
        || key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
        return true;
    switch (key->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    // Tab and Escape can carry a control character as text; isPrint keeps them out.
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

PageEncryptDialog::PageEncryptDialog(QWidget* parent, bool skipBuild)
    : CustomDialog(parent), m_frame(AppFrame::ofWindow(parent))
{
    // A parent without a frame leaves the dialog empty, and so does skipBuild below; the accessors
    // for the fields then return null.
    if (!m_frame)
        return;
    setFont(JXVersion::menuFont());
    connect(this, &CustomDialog::closeClicked, this, &QDialog::reject);
    if (!skipBuild)
        buildSetOrChange();
}

PageEncryptDialog::PageEncryptDialog(QWidget* parent, const QString& name, Verifier verifier)
    : CustomDialog(parent), m_frame(AppFrame::ofWindow(parent)), m_verifier(std::move(verifier))
{
    if (!m_frame)
        return;
    setFont(JXVersion::menuFont());
    connect(this, &CustomDialog::closeClicked, this, &QDialog::reject);
    buildAsk(name);
}

PageEncryptDialog::~PageEncryptDialog()
{
    // The fields are child widgets, still alive here and deleted later by the base class, so this
    // is the last chance to overwrite them. The two icons are plain heap objects without a parent
    // and have to be deleted by hand.
    wipe(m_newEdit);
    wipe(m_confirmEdit);
    wipe(m_askEdit);
    delete m_openEyeIcon;
    delete m_closedEyeIcon;
}

QString PageEncryptDialog::documentNameFromPath(const QString& path)
{
    // Both kinds of slash count as separators on every platform. "C:\maps\plan.v2.x" gives
    // "plan.v2", and a name without a dot is returned whole.
    QString name = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

// Hands the password over once: m_accepted is emptied here, so a second call returns an empty
// string.
QString PageEncryptDialog::takeAcceptedPassword()
{
    QString out = m_accepted;
    m_accepted.fill(QChar(0));
    m_accepted.clear();
    wipe(m_askEdit);
    return out;
}

void PageEncryptDialog::wipe(QLineEdit* edit)
{
    // Callers pass every field without checking which form was built.
    if (!edit)
        return;
    // Overwrite before clearing so the text does not linger in the buffer.
    const QSignalBlocker block(edit);
    edit->setText(QString(edit->text().size(), QChar(0)));
    edit->clear();
}

// The icons are made on first need and shared by all password fields of the dialog. showEye does
// nothing without them, so makePasswordEdit calls this before anything else.
void PageEncryptDialog::ensureIcons()
{
    if (!m_openEyeIcon)
        m_openEyeIcon = new QIcon(QStringLiteral(":/pro/image/pro/open-eye.svg"));
    if (!m_closedEyeIcon)
        m_closedEyeIcon = new QIcon(QStringLiteral(":/pro/image/pro/close-eye.svg"));
}

QLineEdit* PageEncryptDialog::makePasswordEdit(QToolButton** eye, bool eyeTakesFocus)
{
    ensureIcons();
    auto* edit = new CustomLineEdit(this);
    edit->setMaxLength(kMaxLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    // The filter gives eventFilter the key presses before the field handles them.
    edit->installEventFilter(this);
    edit->setMinimumSize(dialogPx(120), dialogPx(23));
    edit->setMaximumHeight(dialogPx(23));
    // The show-password button sits inside the field.
    auto* action = edit->addAction(*m_closedEyeIcon, QLineEdit::TrailingPosition);
    // QLineEdit creates the button for an added action internally and returns only the action, so
    // the button has to be searched for among the children. If none is tied to the action, the
    // last tool button found is taken; if there is none at all, the caller receives null.
    QToolButton* button = nullptr;
    for (QToolButton* b : edit->findChildren<QToolButton*>())
        if (b->defaultAction() == action || b->actions().contains(action))
            button = b;
    if (!button) {
        const auto all = edit->findChildren<QToolButton*>();
        button = all.isEmpty() ? nullptr : all.last();
    }
    if (button) {
        button->setAutoRaise(true);
        button->setCursor(Qt::ArrowCursor);
        // Without this, pressing the eye would take the focus away from the field. The ask form
        // passes true and keeps the button's default policy.
        if (!eyeTakesFocus)
            button->setFocusPolicy(Qt::NoFocus);
        // The text shows while the button is held.
        connect(button, &QToolButton::pressed, this, [this, edit, button] { showEye(edit, button, true); });
        connect(button, &QToolButton::released, this, [this, edit, button] { showEye(edit, button, false); });
    }
    *eye = button;
    return edit;
}

// The slot run by OK is a parameter because the two forms check different things. okOut must not
// be null, while cancelOut may be. The returned row has no parent until the caller adds it to a
// layout.
QHBoxLayout* PageEncryptDialog::makeButtonRow(int spacing, void (PageEncryptDialog::*onOk)(), CustomToolBtn** okOut,
                                              CustomToolBtn** cancelOut)
{
    auto* ok = new CustomToolBtn(true, tr("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    auto* cancel = new CustomToolBtn(false, tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    for (CustomToolBtn* b : {ok, cancel}) {
        b->setMinimumSize(dialogPx(80), dialogPx(25));
        b->setMaximumHeight(dialogPx(25));
    }
    connect(ok, &QToolButton::clicked, this, onOk);
    connect(cancel, &QToolButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    *okOut = ok;
    if (cancelOut)
        *cancelOut = cancel;
    return row;
}

// Switches the field between readable and masked text and changes the icon to match. Only
// revealing is refused while the placeholder shows; masking again goes through, so releasing the
// button cannot leave a field readable.
void PageEncryptDialog::showEye(QLineEdit* edit, QToolButton* eye, bool plain)
{
    if (!edit || !eye)
        return;
    QIcon* icon = plain ? m_openEyeIcon : m_closedEyeIcon;
    if (!icon)
        return;
    // The placeholder is not a password: nothing to reveal.
    if (plain && edit == m_newEdit && m_placeholderShown)
        return;
    edit->setEchoMode(plain ? QLineEdit::Normal : QLineEdit::Password);
    eye->setIcon(*icon);
    if (QAction* a = eye->defaultAction())
        a->setIcon(*icon);
}

void PageEncryptDialog::buildSetOrChange()
{
    MdiView* view = m_frame->mdiView();
    JXDocument* doc = view ? view->document() : nullptr;
    // Without a document no fields are made, and setPassword then returns at its null checks.
    if (!doc)
        return;
    // An existing password selects change use, which alters the wording and fills the first field
    // with the placeholder.
    m_changeUse = !doc->password.isEmpty();
    const bool chinese = JXVersion::s_langID == 4;
    setWindowTitle(m_changeUse ? tr("Change Password") : tr("Encrypt File"));
    if (!chinese) {
        setDialogMinimumHeight(dialogPx(220));
        setDialogSize(dialogPx(400), dialogPx(275));
    } else {
        setDialogSize(dialogPx(340), dialogPx(275));
    }

    auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        return l;
    };
    QLabel* intro = label(m_changeUse ? tr("<p>Change file password.</p>") : tr("<p>Set password to protect the file.</p>"));
    QLabel* note = label(tr("<p> Note: The password is case sensitive. Please keep the password properly. Once lost or "
                            "forgotten, the file cannot be recovered. </ p>"));
    QLabel* first = label(m_changeUse ? tr("<p>New Password\uFF1A</p>") : tr("<p>Password\uFF1A</p>"));
    QLabel* second = label(m_changeUse ? tr("<p>Comfirm New Password\uFF1A</p>") : tr("<p>Comfirm Password\uFF1A</p>"));
    // Both labels get the same minimum width, wider in change use because "New" makes their text
    // longer.
    if (!chinese) {
        const int w = dialogPx(m_changeUse ? 155 : 125);
        first->setMinimumWidth(w);
        second->setMinimumWidth(w);
    }

    m_newEdit = makePasswordEdit(&m_newEye, false);
    if (m_changeUse) {
        // The current password stays out of the field; a placeholder means "unchanged".
        m_newEdit->setText(placeholderText());
        m_newEdit->selectAll();
        m_placeholderShown = true;
        if (m_newEye)
            m_newEye->setEnabled(false);
        // textEdited is emitted for user edits but not for setText, so filling in the placeholder
        // does not count as a change. This also catches edits that bypass the key filter, such as
        // a paste from the context menu.
        connect(m_newEdit, &QLineEdit::textEdited, this, [this]() {
            if (m_placeholderShown)
                dropPlaceholder();
        });
    }
    m_confirmEdit = makePasswordEdit(&m_confirmEye, false);

    const int sp = dialogPx(10);
    CustomToolBtn* ok = nullptr;
    CustomToolBtn* cancel = nullptr;
    QHBoxLayout* buttons = makeButtonRow(sp, &PageEncryptDialog::setPassword, &ok, &cancel);
    // Cancel stays out of the keyboard path, which runs from the new password to its confirmation
    // and then to OK.
    cancel->setFocusPolicy(Qt::NoFocus);
    auto* labels = new QVBoxLayout;
    labels->setContentsMargins(0, 0, 0, 0);
    labels->setSpacing(sp);
    labels->addWidget(first);
    labels->addWidget(second);
    auto* fields = new QVBoxLayout;
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(sp);
    fields->addWidget(m_newEdit);
    fields->addWidget(m_confirmEdit);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(sp);
    fieldRow->addLayout(labels);
    fieldRow->addLayout(fields);
    auto* column = new QVBoxLayout;
    column->setSpacing(sp);
    column->addWidget(intro);
    column->addLayout(fieldRow);
    column->addWidget(note);
    column->addLayout(buttons);
    setContentLayout(column, QMargins(dialogPx(5), dialogPx(42), dialogPx(5), dialogPx(5)));
    setTabOrder(m_newEdit, m_confirmEdit);
    setTabOrder(m_confirmEdit, ok);
    m_newEdit->setFocus();
}

void PageEncryptDialog::buildAsk(const QString& name)
{
    const QFontMetrics fm(JXVersion::menuFont());
    // A title wider than 175 scaled pixels is cut at the right with an ellipsis. It is measured in
    // the menu font.
    setWindowTitle(fm.horizontalAdvance(name) > dialogPx(175) ? fm.elidedText(name, Qt::ElideRight, dialogPx(175)) : name);
    setDialogSize(dialogPx(300), dialogPx(200));

    auto* intro = new QLabel(tr("<p> This file is encrypted, please enter the password to open it. </p>"), this);
    intro->setWordWrap(true);
    auto* label = new QLabel(tr("<p>Password\uFF1A</p>"), this);
    label->setWordWrap(true);
    m_askEdit = makePasswordEdit(&m_askEye, true);

    const int sp = dialogPx(6);
    CustomToolBtn* ok = nullptr;
    QHBoxLayout* buttons = makeButtonRow(sp, &PageEncryptDialog::checkPassword, &ok, nullptr);
    // Key_Enter is the keypad key. The main Return key reaches checkPassword through eventFilter
    // while the field has the focus.
    ok->setShortcut(QKeySequence(Qt::Key_Enter));
    auto* fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(sp);
    fieldRow->addWidget(label);
    fieldRow->addWidget(m_askEdit);
    auto* column = new QVBoxLayout;
    column->setSpacing(sp);
    column->addWidget(intro);
    column->addLayout(fieldRow);
    column->addSpacing(dialogPx(15));
    column->addLayout(buttons);
    setContentLayout(column, QMargins(dialogPx(20), dialogPx(42), dialogPx(20), dialogPx(20)));
    m_askEdit->setFocus();
}

// Ends the "unchanged" state and enables the eye button. When eventFilter calls it the field is
// already empty; when textEdited does, dots may remain. If "ab" was pasted over five of the eight
// dots, the three left over are removed and "ab" stays.
void PageEncryptDialog::dropPlaceholder()
{
    if (!m_placeholderShown)
        return;
    // Cleared first, since setPassword and showEye treat the field as a real password from here
    // on.
    m_placeholderShown = false;
    if (m_newEdit) {
        // Whatever is left of the placeholder after an edit is not the user's.
        QString text = m_newEdit->text();
        text.remove(QChar(0x25CF));
        if (text != m_newEdit->text()) {
            const QSignalBlocker block(m_newEdit);
            m_newEdit->setText(text);
        }
    }
    if (m_newEye)
        m_newEye->setEnabled(true);
}

void PageEncryptDialog::message(const QString& title, const QString& text)
{
    CustomMsgBox::showInformationButtons(m_frame ? m_frame->frameWindow() : nullptr, title, text, tr("OK"));
}

// Stores the password in the document active at this moment; an empty one removes the encryption
// mark from the current tab. Without a document it returns early and the dialog stays open. The
// fields are overwritten before accept closes the dialog.
void PageEncryptDialog::applyPassword(const QString& password)
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc)
        return;
    doc->password = password;
    doc->setModified(true, false);
    doc->passwordChanged = true;
    if (MdiTitle* tabs = m_frame->tabStrip())
        tabs->setTabEncrypted(tabs->currentIndex(), !password.isEmpty());
    wipe(m_newEdit);
    wipe(m_confirmEdit);
    accept();
}

void PageEncryptDialog::setPassword()
{
    MdiView* view = m_frame ? m_frame->mdiView() : nullptr;
    JXDocument* doc = view ? view->document() : nullptr;
    if (!doc || !m_newEdit || !m_confirmEdit)
        return;
    const QString title = tr("Encrypt File ");
    const QString q = m_confirmEdit->text();
    // This comes before the text is read, or the eight dots would be taken for a new password. An
    // empty confirmation closes the dialog without a change; any text in it cannot match an
    // untouched first field.
    if (m_placeholderShown) {
        // The current password was left as it is.
        if (q.isEmpty())
            reject();
        else
            message(title, tr("Passwords do not match."));
        return;
    }
    const QString p = m_newEdit->text();
    if (p.isEmpty()) {
        // Emptying the first field of a protected document removes its password, whatever the
        // confirmation holds. A document without one has nothing to remove, so the user is asked
        // for input.
        if (!doc->password.isEmpty())
            applyPassword(QString());
        else
            message(title, tr("Please enter password."));
        return;
    }
    if (q.isEmpty()) {
        message(title, tr("Comfirm Password"));
        return;
    }
    // Equality is tested before length: "abc" with "abd" reports a mismatch, "abc" twice reports
    // that it is too short. The upper limit of 16 needs no test because the field itself enforces
    // it.
    if (p != q) {
        message(title, tr("Passwords do not match."));
        return;
    }
    if (p.size() < kMinLength) {
        message(title, tr("The password must contain at least 4 characters."));
        return;
    }
    // Static, so the pattern is built once. A single character from this range anywhere in the
    // password is enough to refuse it.
    static const QRegularExpression ideograph(QStringLiteral("[\u4E00-\u9FA5]"));
    if (ideograph.match(p).hasMatch()) {
        message(title, tr("Password can\u2018t contain Chinese characters."));
        return;
    }
    applyPassword(p);
}

void PageEncryptDialog::checkPassword()
{
    if (!m_askEdit)
        return;
    const QString typed = m_askEdit->text();
    const QString title = tr("Open Encrypted File");
    if (typed.isEmpty()) {
        message(title, tr("Please enter password."));
        return;
    }
    // The verifier runs synchronously and may take a while, so the wait cursor covers the call.
    setCursor(Qt::WaitCursor);
    // An empty std::function would throw when called; testing it first makes a missing verifier
    // count as a wrong password.
    const bool ok = m_verifier && m_verifier(typed);
    setCursor(Qt::ArrowCursor);
    if (!ok) {
        message(title, tr("The password is incorrect."));
        return;
    }
    // Stored before accept, so the caller finds it once the dialog has closed. After a wrong
    // password the dialog stays open for another try.
    m_accepted = typed;
    accept();
}

void PageEncryptDialog::showEvent(QShowEvent* event)
{
    // The base class goes first, otherwise its focus change would undo the one made below.
    CustomDialog::showEvent(event);
    // The keys go to the first field (the base gives the focus to the frame);
    // the placeholder is selected, so the first key replaces it.
    if (QLineEdit* first = m_askEdit ? m_askEdit : m_newEdit) {
        first->setFocus(Qt::ActiveWindowFocusReason);
        if (first == m_newEdit && m_placeholderShown)
            first->selectAll();
    }
}

bool PageEncryptDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched
        && (watched == m_newEdit || watched == m_confirmEdit || watched == m_askEdit)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Both keys confirm the form. Returning true consumes the press, so the dialog's own
        // Return handling does not act on it as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_askEdit)
                checkPassword();
            else
                setPassword();
            return true;
        }
        // Editing the placeholder starts a new password from an empty field.
        if (watched == m_newEdit && m_placeholderShown && isEditingKey(key)) {
            {
                // The signals are blocked so that this clearing is not announced as a change of
                // its own; dropPlaceholder then finds an empty field. The key itself goes on to
                // the field, so typing "a" over the placeholder leaves just "a".
                const QSignalBlocker block(m_newEdit);
                m_newEdit->clear();
            }
            dropPlaceholder();
            // Clearing already did what these two keys ask for, so they stop here.
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
                return true;
        }
    }
    return CustomDialog::eventFilter(watched, event);
}
