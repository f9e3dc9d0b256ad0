#pragma once
// Every class of the ribbon kit.
#include "OfficeStyle.h"
#include "RibbonBackstageView.h"
#include "RibbonBar.h"
#include "RibbonButton.h"
#include "RibbonGallery.h"
#include "RibbonGroup.h"
#include "RibbonMainWindow.h"
#include "RibbonPage.h"
#include "RibbonQuickAccessBar.h"
#include "RibbonStatusBar.h"
#include "RibbonToolTip.h"
