#pragma once
// The style panel's numbering button shows the numbering style the topic
// commands gave the selection.
class QString;

class FormatPanelForTopic
{
public:
    virtual ~FormatPanelForTopic() = default;
    virtual void showNumberingText(const QString& text) = 0;
};
