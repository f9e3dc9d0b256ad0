// Precompiled headers shared by every target.
#pragma once
#ifdef __cplusplus
#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtWidgets/QtWidgets>
#include <QtXml/QDomDocument>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#endif
