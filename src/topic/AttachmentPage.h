#pragma once
// Modal editor of a topic's attachments. Edits a copy of the topic's sheet;
// OK writes it back as one "Edit Attachment" undo step.
#include <QPointer>
#include <QSet>

#include "CustomDialog.h"
#include "JXAttachment.h"

class JXDocument;
class JXMMShape;
class JXOpeObject;
#include "JXPage.h"
class AppFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

class AttachmentPage : public CustomDialog
{
    Q_OBJECT
public:
    explicit AttachmentPage(QWidget* parent);

    void setFrame(AppFrame* frame) { m_frame = frame; }
    bool loadAttachments(JXOpeObject* object);
    void setTableStyleSheet(const QString& sheet);

    // Largest attachment of a cloud document.
    static constexpr qint64 kCloudLimit = 52428800;

    JXAttachmentSheet& workingSheet() { return m_sheet; }
    QTableWidget* table() const { return m_table; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QLineEdit* pathEdit() const { return m_pathEdit; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* copyButton() const { return m_copy; }

public slots:
    void fileNameChanged(const QString& text);
    void filePathChanged(const QString& text);
    void browseFilePath();
    void openSelFile();
    void copySelFile();
    void tableItemClicked();
    void moveUpAttachment();
    void moveDownAttachment();
    void newAttachment();
    void delAttachment();
    void accepted();

private:
    void showAttachmentFields();
    void refillTable();
    void updateArrows();
    void setRow(int row, const JXAttachment* attachment);
    QString resolvedPath(const QString& origin, const QString& name) const;
    bool findEmptyPath();
    void applyToTopic();
    JXDocument* document() const;
    JXMMShape* target() const;
    JXAttachment* currentAttachment() const;

    AppFrame* m_frame = nullptr;
    QPointer<JXPage> m_targetPage;
    uint m_targetId = 0;
    JXAttachmentSheet m_sheet;
    bool m_undoRecorded = false;
    bool m_rebuilding = false;
    // Files the user picked in this dialog; other paths come from the document.
    QSet<QString> m_pickedFiles;
    // Attachments whose name is still taken from the path being typed.
    QSet<const JXAttachment*> m_namedByPath;

    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_pathLabel = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_copy = nullptr;
    QToolButton* m_browse = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
};
