/*
 * Routes each request for a file or folder through a replaceable function held at file scope,
 * falling back to the static QFileDialog call while that function is empty. The three functions
 * are plain globals without locking, so a replacement stays in force for later callers until an
 * empty function is set again.
 */
#include "TopicFileChooser.h"

#include <QFileDialog>

namespace topicfiles {
namespace {
OpenFile s_open;
SaveFile s_save;
Folder s_folder;
} // namespace

QString openFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return s_open ? s_open(parent, caption, dir, filter) : QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return s_save ? s_save(parent, caption, dir, filter) : QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString folder(QWidget* parent, const QString& caption, const QString& dir)
{
    return s_folder ? s_folder(parent, caption, dir)
                    : QFileDialog::getExistingDirectory(parent, caption, dir,
                                                        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void setOpenFile(OpenFile f) { s_open = std::move(f); }
void setSaveFile(SaveFile f) { s_save = std::move(f); }
void setFolder(Folder f) { s_folder = std::move(f); }

} // namespace topicfiles
