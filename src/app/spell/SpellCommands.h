#pragma once
// The spelling panel's command.
#include <QPointer>
#include <QString>

#include "AppFrame.h"

class SpellCheckWidget;

class SpellCommands : public FrameCommands
{
    Q_OBJECT
public:
    // Adds its commands to the window's command table.
    explicit SpellCommands(AppFrame& frame);

    // The spelling panel, made hidden on first use; existingSpellPanel() makes none.
    SpellCheckWidget* spellCheckPanel();
    SpellCheckWidget* existingSpellPanel() const;

public slots:
    // Opens the panel at the top right of the map and checks the page, or word when given.
    void startSpellCheck(QString word = QString());

private:
    QPointer<SpellCheckWidget> m_spellPanel;
};
