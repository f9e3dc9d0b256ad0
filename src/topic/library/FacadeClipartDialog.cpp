/*
 * Puts a library page into a modal dialog with OK and Cancel, and marks through the page's
 * facadeInsert flag that inserts come from this chooser. prepare() raises the flag before a
 * showing, and each way out lowers it. OK inserts the current shape itself, while after a
 * double-click the shape is in place before the slot runs. Without a frame the constructor stops
 * early and m_page stays null, so the methods test it.
 */
#include "FacadeClipartDialog.h"

#include <QVBoxLayout>
#include <cmath>

#include "DialogButtonBox.h"
#include "JXVersion.h"
#include "LibrariesPage.h"
#include "AppFrame.h"
#include "UnitUtil.h"

FacadeClipartDialog::FacadeClipartDialog(AppFrame* frame) : CustomDialog(frame ? frame->frameWindow() : nullptr), m_frame(frame)
{
    if (!m_frame)
        return;
    const double s = UnitUtil::dpiScale96();
    setWindowTitle(tr("Choose a Clipart"));
    setModal(true);
    setFont(JXVersion::menuFont());
    m_page = new LibrariesPage(m_frame, this);
    m_page->dialogMode = true;
    m_page->setObjectName(QStringLiteral("LibFrame"));
    m_page->setStyleSheet(
        QStringLiteral("#LibFrame{border-width: 1px; border-style: solid; border-color: rgb(220, 220, 220);}"));
    auto* buttons = new DialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    if (auto* row = qobject_cast<QHBoxLayout*>(buttons->layout()))
        row->setSpacing(int(std::lround(6 * s)));
    connect(buttons, &DialogButtonBox::accepted, this, &FacadeClipartDialog::accept);
    connect(buttons, &DialogButtonBox::rejected, this, &FacadeClipartDialog::reject);
    connect(m_page, &LibrariesPage::doubleClickedFinished, this, &FacadeClipartDialog::libDoubleClickedFinished);
    auto* layout = new QVBoxLayout;
    const QMargins margins(int(13 * s), int(42 * s), int(13 * s), int(15 * s));
    layout->setContentsMargins(margins);
    layout->setSpacing(int(10 * s));
    layout->addWidget(m_page);
    layout->addWidget(buttons);
    setContentLayout(layout, margins);
    setDialogSize(int(686 * s), int(458 * s));
}

void FacadeClipartDialog::prepare()
{
    if (!m_page)
        return;
    m_page->createGallery();
    m_page->loadLibraries(true);
    m_page->facadeInsert = true;
}

void FacadeClipartDialog::accept()
{
    if (m_page) {
        m_page->createGallery();
        // The insert ends with doubleClickedFinished; it must not insert twice.
        const QSignalBlocker blocker(m_page);
        m_page->libAddCurrentShape();
        m_page->facadeInsert = false;
    }
    CustomDialog::accept();
}

void FacadeClipartDialog::reject()
{
    if (m_page)
        m_page->facadeInsert = false;
    CustomDialog::reject();
}

void FacadeClipartDialog::libDoubleClickedFinished()
{
    // The double-click has inserted the clip art already.
    if (m_page)
        m_page->facadeInsert = false;
    // The base class is called directly, because this class's accept() would insert the shape
    // again.
    CustomDialog::accept();
}
