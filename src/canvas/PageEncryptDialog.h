#pragma once
// The document password dialog. Set or change use: edits the password of the
// main window's active document (an empty first field removes it). Ask use:
// asks for the password of a file being opened; the typed text is handed to
// a verifier that tries to decrypt the file, so no password is compared here.
#include <QIcon>
#include <QPointer>
#include <functional>

#include "CustomDialog.h"

class AppFrame;
class QLineEdit;
class CustomToolBtn;
class QHBoxLayout;
class QToolButton;
class QLabel;

class PageEncryptDialog : public CustomDialog
{
    Q_OBJECT
public:
    using Verifier = std::function<bool(const QString&)>;

    // Set or change use (built for the main window's active document).
    PageEncryptDialog(QWidget* parent, bool skipBuild);
    // Ask use: name is the document's name, verifier says whether a typed
    // password opens the file.
    PageEncryptDialog(QWidget* parent, const QString& name, Verifier verifier);
    ~PageEncryptDialog() override;

    // The name of a file as the ask use shows it: the last path element up
    // to its last ".".
    static QString documentNameFromPath(const QString& path);

    // Ask use: the accepted password; the field is wiped once it is taken.
    QString takeAcceptedPassword();

    // Change use: the first field still holds the "unchanged" placeholder.
    bool isPlaceholderShown() const { return m_placeholderShown; }
    bool isChangeUse() const { return m_changeUse; }

    QLineEdit* newPasswordEdit() const { return m_newEdit; }
    QLineEdit* confirmPasswordEdit() const { return m_confirmEdit; }
    QLineEdit* askPasswordEdit() const { return m_askEdit; }
    QToolButton* newEyeButton() const { return m_newEye; }
    QToolButton* confirmEyeButton() const { return m_confirmEye; }
    QToolButton* askEyeButton() const { return m_askEye; }

    static constexpr int kMaxLength = 16;
    static constexpr int kMinLength = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void setPassword();
    void checkPassword();

private:
    void buildSetOrChange();
    void buildAsk(const QString& name);
    QLineEdit* makePasswordEdit(QToolButton** eye, bool eyeTakesFocus);
    // OK (calling onOk) and Cancel, right-aligned.
    QHBoxLayout* makeButtonRow(int spacing, void (PageEncryptDialog::*onOk)(), CustomToolBtn** okOut,
                               CustomToolBtn** cancelOut);
    void ensureIcons();
    void showEye(QLineEdit* edit, QToolButton* eye, bool plain);
    void dropPlaceholder();
    void applyPassword(const QString& password);
    void message(const QString& title, const QString& text);
    static void wipe(QLineEdit* edit);

    AppFrame* m_frame = nullptr;
    QLineEdit* m_newEdit = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QLineEdit* m_askEdit = nullptr;
    QToolButton* m_newEye = nullptr;
    QToolButton* m_confirmEye = nullptr;
    QToolButton* m_askEye = nullptr;
    QIcon* m_openEyeIcon = nullptr;
    QIcon* m_closedEyeIcon = nullptr;
    Verifier m_verifier;
    QString m_accepted;
    bool m_changeUse = false;
    bool m_placeholderShown = false;
};
