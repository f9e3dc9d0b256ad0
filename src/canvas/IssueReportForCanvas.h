#pragma once
// What the documents ask of the issue report: a failure box whose OK offers it.
#include <QString>

class IssueReportForCanvas
{
public:
    virtual ~IssueReportForCanvas() = default;
    // kind 0 an open failure, 2 a failed cloud save.
    virtual void showReportIssueBox(int kind, const QString& title, const QString& text) = 0;
};
