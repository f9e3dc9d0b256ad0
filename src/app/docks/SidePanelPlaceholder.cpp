/*
 * Shows a page title and records each refresh call as text instead of acting on it. Every slot
 * passes its own name, with any arguments in brackets, to log(), which appends to one list in call
 * order. Repeated calls are kept as separate entries, and the list grows until clearCalls()
 * empties it.
 */
#include "SidePanelPlaceholder.h"

#include <QLabel>
#include <QVBoxLayout>

SidePanelPlaceholder::SidePanelPlaceholder(const QString& panelClass, const QString& title, QWidget* parent)
    : QWidget(parent)
{
    // The object name is the class name given by the caller, so the widget can be looked up or
    // styled under that name.
    setObjectName(panelClass);
    // title() reads the window title back, so this is the stored copy of the title as well as a
    // label.
    setWindowTitle(title);
    setProperty("placeholder", true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_label = new QLabel(title, this);
    m_label->setObjectName(QStringLiteral("placeholderTitle"));
    m_label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(m_label);
    // The stretch takes the spare height and keeps the title at the top.
    layout->addStretch(1);
}

void SidePanelPlaceholder::updateForSelection(bool refresh)
{
    // The flag is written as a number, so true is logged as updateForSelection(1).
    log(QStringLiteral("updateForSelection(%1)").arg(refresh));
}

void SidePanelPlaceholder::updateQuickBar()
{
    log(QStringLiteral("updateQuickBar"));
}

void SidePanelPlaceholder::updateFormatPart()
{
    log(QStringLiteral("updateFormatPart"));
}

void SidePanelPlaceholder::updateFromPage()
{
    log(QStringLiteral("updateFromPage"));
}

void SidePanelPlaceholder::setPageMargins(double first, double second)
{
    // Margins of 1.5 and 2 are logged as setPageMargins(1.5,2).
    log(QStringLiteral("setPageMargins(%1,%2)").arg(first).arg(second));
}

void SidePanelPlaceholder::initPage()
{
    log(QStringLiteral("initPage"));
}

void SidePanelPlaceholder::setDocument(bool rebuild)
{
    log(QStringLiteral("setDocument(%1)").arg(rebuild));
}

void SidePanelPlaceholder::showSelectionMarks()
{
    log(QStringLiteral("showSelectionMarks"));
}

void SidePanelPlaceholder::fillGalleries()
{
    log(QStringLiteral("fillGalleries"));
}

void SidePanelPlaceholder::clearRememberedMark()
{
    log(QStringLiteral("clearRememberedMark"));
}

void SidePanelPlaceholder::relayout()
{
    log(QStringLiteral("relayout"));
}

void SidePanelPlaceholder::loadLibraries(bool closeAll)
{
    log(QStringLiteral("loadLibraries(%1)").arg(closeAll));
}

void SidePanelPlaceholder::updateFromSelection(bool refresh)
{
    log(QStringLiteral("updateFromSelection(%1)").arg(refresh));
}

void SidePanelPlaceholder::refresh()
{
    log(QStringLiteral("refresh"));
}

void SidePanelPlaceholder::rebuildPageItems()
{
    log(QStringLiteral("rebuildPageItems"));
}

void SidePanelPlaceholder::updatePreview(int arg)
{
    log(QStringLiteral("updatePreview(%1)").arg(arg));
}

void SidePanelPlaceholder::refreshThumbnails()
{
    log(QStringLiteral("refreshThumbnails"));
}

void SidePanelPlaceholder::updateSlideList(int height)
{
    log(QStringLiteral("updateSlideList(%1)").arg(height));
}
