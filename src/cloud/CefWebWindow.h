#pragma once
class QWidget;

// Makes the native window of a top-level that will hold a web page now, able
// to show OpenGL content, while other windows stay plain raster windows.
void makeWindowForWebPage(QWidget* window);
