#pragma once
// File and folder choosers of the topic content editors; tests replace them.
#include <QString>
#include <functional>

class QWidget;

namespace topicfiles {

using OpenFile = std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                                       const QString& filter)>;
using SaveFile = OpenFile;
using Folder = std::function<QString(QWidget* parent, const QString& caption, const QString& dir)>;

QString openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter);
QString folder(QWidget* parent, const QString& caption, const QString& dir);

// Empty functions restore the file dialogs.
void setOpenFile(OpenFile f);
void setSaveFile(SaveFile f);
void setFolder(Folder f);

} // namespace topicfiles
