#pragma once
// What the canvas's drops ask of the web engine's Markdown page: loaded
// ahead while a Markdown file is dragged in.
class MarkdownForCanvas
{
public:
    virtual ~MarkdownForCanvas() = default;
    virtual void prepareMarkdownPage() = 0;
};
