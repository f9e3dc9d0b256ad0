// What the editing commands ask of the window: parts of other groups and the
// commands of the subsystems above the canvas.
#include "WindowFrame.h"
#include "FrameParts.h"
#include "JXMMShape.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "CustomRClickMenu.h"
#include "FormatCommands.h"
#include "MarkCommands.h"
#include "OutlineCommands.h"
#include "SlidesCommands.h"
#include "TopicCommands.h"
#include "GalleryMenu.h"
#include "SlidePreview.h"

using namespace Qtitan;
