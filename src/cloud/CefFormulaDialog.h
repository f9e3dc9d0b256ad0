#pragma once
// The formula editor: a frameless dialog around the formula page. Kept by the
// main window and reused; inserts the formula's picture on the selected topic
// or, for a note editor, into the note.
#include <QPointer>
#include <QRect>

#include "FlatDialog.h"
#include "NoteDialog.h"

class CefFormulaView;

class CefFormulaDialog : public FlatDialog
{
    Q_OBJECT
public:
    CefFormulaDialog(const QString& formula, QWidget* parent, NoteDialog* owner = nullptr);

    CefFormulaView* view() const { return m_view; }
    NoteDialog* ownerNote() const { return m_owner; }
    void setOwner(QWidget* owner);
    bool pageLoadFailed() const { return m_loadFailed; }

    // Opens another formula in this editor.
    void setFormula(const QString& formula, QString suffix, const QString& fontScript);
    // Grows the stored rectangle to the least size, keeps it and applies it.
    void placeOnScreen(QRect& stored);
    // The stored rectangle of a first opening beside a main window of that geometry.
    static QRect defaultRect(const QRect& mainWindow, double scale);

public slots:
    void whetherSaveChanges();
    void hideDialog(QString formula);
    void exportMathFormula(QString formula, const QString& imgData, QString suffix);
    void exportImageFormula(QPixmap pix, QString filiter);
    void saveOnlyFormula(QString formula, QString suffix);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void closeNow();
    void resetPageAndHide();

    // The window the editor serves (an AppFrame), else null.
    QPointer<QWidget> m_main;
    QPointer<NoteDialog> m_owner;
    int m_screenCount = 1;
    CefFormulaView* m_view = nullptr;
    bool m_loadFailed = false;
};
