#pragma once
// What the services ask of the help: the issue report dialog.
class QWidget;

class IssueReportForServices
{
public:
    virtual ~IssueReportForServices() = default;
    // False while no support service is set up: no report is offered.
    virtual bool issueReportAvailable() const = 0;
    // Runs the report dialog of that kind (0 an open failure, 2 a failed cloud save).
    virtual void runIssueReport(int kind, QWidget* parent) = 0;
};
