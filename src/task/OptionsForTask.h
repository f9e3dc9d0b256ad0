#pragma once
// What the Gantt chart asks of the Options page: its date list follows the
// default date format the chart changed.
class OptionsForTask
{
public:
    virtual ~OptionsForTask() = default;
    // Builds the page's sections when not yet and selects that date format.
    virtual void showDefaultDateFormat(int index) = 0;
};
