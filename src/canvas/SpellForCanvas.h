#pragma once
// What the canvas's text editor asks of the spelling panel above it.
class QString;

class SpellForCanvas
{
public:
    virtual ~SpellForCanvas() = default;
    // The spelling panel opened on that word.
    virtual void startSpellCheck(QString word) = 0;
};
