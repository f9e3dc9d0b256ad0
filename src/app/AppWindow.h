#pragma once
// Makes the program's main window for tests and tools that reach it only as a
// frame (AppFrame::of(window) and its commands<T>()), without the window's header.
#include <memory>

class QMainWindow;
class QWidget;

std::unique_ptr<QMainWindow> makeMainWindow(QWidget* parent = nullptr);
